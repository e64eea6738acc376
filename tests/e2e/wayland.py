"""A Wayland session for the end-to-end tests: a headless weston with XWayland, in which
the programs run as they would on a user's Wayland desktop.

The programs run there on X (XWayland), so xdotool finds their windows. Pixels are read
from the windows themselves (XWayland's root window has no picture); screenshots are
weston's own output.

weston's headless backend has no input devices, and XWayland 22.1 crashes on the first
synthetic pointer motion when the seat has no pointer: tests in this session look and
do not click."""

import glob
import os
import re
import subprocess

from e2e import Failure, Session, run

SCREEN = (1280, 1024)


class WestonSession(Session):
    """A Session whose display is weston's XWayland, not an X server of its own."""

    def __init__(self, build_dir):
        self.weston = None
        super().__init__(build_dir)
        try:
            self._start_weston()
        except Exception:
            self.close()
            raise

    def _start_xvfb(self):
        pass   # weston brings the display

    def _start_weston(self):
        runtime = self.env["XDG_RUNTIME_DIR"]   # private to this session, mode 0700
        socket = next("tavolin-wl-%d" % n for n in range(1, 10)
                      if not os.path.exists(os.path.join(runtime, "tavolin-wl-%d" % n)))
        self.weston_log = os.path.join(self.root, "weston.log")
        # What XWayland says (it writes to weston's output) tells why it went away.
        with open(os.path.join(self.root, "weston-output.log"), "wb") as output:
            # Pixman draws the output so that weston can take a screenshot of it; --debug
            # lets weston-screenshooter ask for one.
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                 "--socket=" + socket, "--width=%d" % SCREEN[0], "--height=%d" % SCREEN[1],
                 "--xwayland", "--no-config", "--log=" + self.weston_log],
                env=self.env, stdout=output, stderr=subprocess.STDOUT, cwd=self.root)

        def x_display():
            if self.weston.poll() is not None:
                raise Failure("weston ended at start-up:\n" + self._weston_log_tail())
            try:
                with open(self.weston_log) as log:
                    found = re.search(r"xserver listening on display (:\d+)", log.read())
            except FileNotFoundError:
                return None
            return found and found.group(1)
        display = self.wait_for(x_display, 10, "weston's XWayland display")
        self.env.update({
            "WAYLAND_DISPLAY": socket,
            "DISPLAY": display,
            "XDG_SESSION_TYPE": "wayland",
        })
        # weston starts XWayland on the first X client; xdpyinfo is that client.
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
                      15, "XWayland to start")

    def _weston_log_tail(self):
        try:
            with open(self.weston_log, errors="replace") as log:
                return log.read()[-2000:]
        except FileNotFoundError:
            return "(no log)"

    def close(self):
        super().close()   # the programs go first, then their display
        weston, self.weston = self.weston, None
        if weston and weston.poll() is None:
            weston.terminate()
            try:
                weston.wait(10)
            except subprocess.TimeoutExpired:
                weston.kill()
                weston.wait()

    # ---- what XWayland cannot show through the root window

    def pixels(self, wid, rect, inset=0):
        left, top, width, height = (int(round(v / 15)) for v in rect)
        crop = "%dx%d+%d+%d" % (width - 2 * inset, height - 2 * inset, left + inset, top + inset)
        out = subprocess.run(["import", "-window", str(wid), "-crop", crop, "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True).stdout
        if not out:
            raise Failure("could not read the window's pixels")
        return out

    def screenshot(self, path):
        """weston's output as the user would see it."""
        before = set(glob.glob(os.path.join(self.root, "wayland-screenshot-*.png")))
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.root, capture_output=True, timeout=10)
        made = set(glob.glob(os.path.join(self.root, "wayland-screenshot-*.png"))) - before
        if made:
            os.replace(made.pop(), path)


def run_in_weston(test):
    run(test, session_class=WestonSession)
