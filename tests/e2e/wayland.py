"""A Wayland session for the end-to-end tests: weston with XWayland, in which the programs
run as they would on a user's Wayland desktop.

weston shows its output in a window of a private Xvfb (its X11 backend): that gives its
seat a pointer and a keyboard. Its headless backend has no input devices, and XWayland
(22.1) crashes on the first synthetic pointer motion when the seat has no pointer.

The programs run on X (XWayland): xdotool finds and reads their windows there. The mouse
and the keys come as a user's would, through weston: xdotool presses them on the Xvfb
that shows weston's output, where weston's window covers the screen, so weston sends them
on to the window it shows under the pointer. Synthetic input inside XWayland would go
by X's own stacking order, which weston does not keep in step with what it shows. Pixels
are read from the windows themselves (XWayland's root window has no picture);
screenshots are weston's output as the Xvfb shows it."""

import os
import re
import subprocess
import time

from e2e import Failure, Session, run

SCREEN = (1280, 1024)
TITLE_BAR = 24   # weston's title bars are a little taller: a point this far up is on one
# xdotool commands that press keys and move the mouse, as opposed to finding windows.
INPUT_COMMANDS = {"mousemove", "click", "mousedown", "mouseup", "key", "keydown", "keyup", "type"}


class WestonSession(Session):
    """A Session whose display is weston's XWayland, not an X server of its own."""

    def __init__(self, build_dir, prefix=None):
        self.weston = None
        self.output_xvfb = None
        super().__init__(build_dir, prefix)
        try:
            self._start_weston()
        except Exception:
            self.close()
            raise

    def _start_xvfb(self):
        pass   # weston brings the display

    def _start_output_xvfb(self):
        for n in range(141, 150):
            if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
                break
        else:
            raise Failure("no free X display for weston's output")
        self.output_display = ":%d" % n
        self.output_xvfb = subprocess.Popen(
            ["Xvfb", self.output_display, "-screen", "0", "%dx%dx24" % (SCREEN[0] + 8, SCREEN[1] + 8),
             "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.output_env = dict(self.env, DISPLAY=self.output_display)
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.output_env, capture_output=True).returncode == 0,
                      5, "the X server for weston's output")

    def _start_weston(self):
        self._start_output_xvfb()
        runtime = self.env["XDG_RUNTIME_DIR"]   # private to this session, mode 0700
        socket = next("tavolin-wl-%d" % n for n in range(1, 10)
                      if not os.path.exists(os.path.join(runtime, "tavolin-wl-%d" % n)))
        self.weston_log = os.path.join(self.root, "weston.log")
        # What XWayland says (it writes to weston's output) tells why it went away.
        with open(os.path.join(self.root, "weston-output.log"), "wb") as output:
            self.weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman",
                 "--socket=" + socket, "--width=%d" % SCREEN[0], "--height=%d" % SCREEN[1],
                 "--xwayland", "--no-config", "--log=" + self.weston_log],
                env=self.output_env, stdout=output, stderr=subprocess.STDOUT, cwd=self.root)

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
        # weston follows the pointer once it has entered weston's window: the Xvfb is a
        # little larger than that window, so the pointer can come in from outside.
        self.x("mousemove", "--sync", str(SCREEN[0] + 4), str(SCREEN[1] + 4))
        self.x("mousemove", "--sync", str(SCREEN[0] // 2), str(SCREEN[1] // 2))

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
        if self.output_xvfb:
            self.output_xvfb.terminate()   # lets it take its lock file away
            try:
                self.output_xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.output_xvfb.kill()
                self.output_xvfb.wait()
            self.output_xvfb = None

    # ---- input through weston, and what XWayland cannot show through the root window

    def x(self, *args):
        env = self.output_env if args and args[0] in INPUT_COMMANDS else self.env
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()

    def geometry(self, wid):
        """The window's client area where weston shows it. weston does not keep the X
        side's positions in step with its own, so the window's picture is looked up on
        weston's output; a window that is not shown keeps its X position."""
        x, y, width, height = super().geometry(wid)
        deadline = time.time() + 2
        while True:
            found = self._find_on_screen(wid, width, height)
            if found or time.time() > deadline:
                return (found or (x, y)) + (width, height)
            time.sleep(0.1)   # weston shows the window's latest picture on its next repaint

    def _rgb(self, env, window):
        return subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                              env=env, capture_output=True).stdout

    def _find_on_screen(self, wid, width, height):
        picture = self._rgb(self.env, str(wid))
        screen = self._rgb(self.output_env, "root")
        stride, row_bytes = (SCREEN[0] + 8) * 3, width * 3
        if len(picture) != row_bytes * height or len(screen) != stride * (SCREEN[1] + 8):
            return None
        rows = [picture[r * row_bytes:(r + 1) * row_bytes] for r in range(height)]
        samples = range(0, height, max(1, height // 16))

        def shows_window_at(sx, sy):
            # Most rows, not all: the pointer or a half-finished repaint may cover a few.
            same = sum(screen[(sy + q) * stride + sx * 3:(sy + q) * stride + (sx + width) * 3] == rows[q]
                       for q in samples)
            return same * 4 >= len(samples) * 3

        # Rows with the most colours are the least likely to match anywhere else.
        colourful = sorted(range(height), key=lambda r: -len({rows[r][i:i + 3] for i in range(0, row_bytes, 3)}))
        for r in colourful[:8]:
            at = screen.find(rows[r])
            while at >= 0:
                sx, sy = (at % stride) // 3, at // stride - r
                if at % 3 == 0 and sx * 3 + row_bytes <= stride and 0 <= sy and sy + height <= SCREEN[1] \
                        and shows_window_at(sx, sy):
                    return sx, sy
                at = screen.find(rows[r], at + 1)
        return None

    def pixels(self, wid, rect, inset=0):
        left, top, width, height = (int(round(v / 15)) for v in rect)
        crop = "%dx%d+%d+%d" % (width - 2 * inset, height - 2 * inset, left + inset, top + inset)
        out = subprocess.run(["import", "-window", str(wid), "-crop", crop, "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True).stdout
        if not out:
            raise Failure("could not read the window's pixels")
        return out

    def activate(self, wid):
        """Makes the window the active one, as weston shows it and as X stacks it."""
        self.x("windowactivate", str(wid))
        deadline = time.time() + 3
        while self.x("getactivewindow") != str(wid) and time.time() < deadline:
            self.x("windowactivate", str(wid))
            time.sleep(0.2)

    def click(self, wid, *args, **kwargs):
        # A click goes to the window XWayland finds at that spot by X's own stacking;
        # the window that weston shows there is raised on the X side once it is active.
        self.activate(wid)
        super().click(wid, *args, **kwargs)

    def move_window(self, wid, x, y):
        """Drags the window by its title bar, as a user moves a window in weston: weston 10
        ignores a program's own requests to move its window."""
        # Raised first: another window may lie over its title bar.
        self.activate(wid)
        left, top, width, _ = self.geometry(wid)
        y = max(y, 2 * TITLE_BAR + 32)   # the title bar stays below weston's panel
        self.x("mousemove", "--sync", str(left + width // 2), str(top - TITLE_BAR // 2))
        self.x("mousedown", "1")
        for step in range(1, 11):
            self.x("mousemove", "--sync", str(left + width // 2 + (x - left) * step // 10),
                   str(top - TITLE_BAR // 2 + (y - top) * step // 10))
            time.sleep(0.03)
        self.x("mouseup", "1")
        self.wait_for(lambda: abs(self.geometry(wid)[0] - x) < 40, 5, "the window to be dragged aside")

    def screenshot(self, path):
        """weston's output as the user would see it."""
        subprocess.run(["import", "-window", "root", path], env=self.output_env, capture_output=True)


def run_in_weston(test):
    run(test, session_class=WestonSession)
