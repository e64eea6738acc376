"""Drives the installed programs as a user would: real executables on an X display,
xdotool for the mouse and keys, and checks of what a user sees (windows, message boxes,
files written, the settings store).

Each test gets its own $HOME and XDG folders and its own installation of the suite,
made by `cmake --install` from the build folder, or one it was handed (the package's
unpacked files).

With TAVOLIN_E2E_DESKTOP=openbox (or metacity, GNOME's classic window manager) the test runs
where our users are: on a display of its own with that window manager framing, placing and
focusing the windows, and in the de_DE.UTF-8 locale (made in the build folder's locales/). Without it, the programs run on the
bare display they are given, in the locale they are given."""

import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

TWIPS_PER_PIXEL = 15
# The test runner stops a test at 240 s and prints only what the test printed so far; a test
# still going at this mark fails itself first, saying where it was and what the programs said.
TIME_LIMIT = 210
DESKTOP = os.environ.get("TAVOLIN_E2E_DESKTOP", "")
# How each window manager the tests know is started on the test's display.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "metacity": ["metacity", "--sm-disable"],
    "icewm": ["icewm"],   # not among the test command's passes: for a look by hand
}
# What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer write when they find a
# fault in a program built with them (the test command's sanitizer pass); it fails the test
# even where the program went on or its end was not checked.
SANITIZER_REPORT = re.compile(rb"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: ")


class PageProxy:
    """The stand-in for the web, as the page engine's proxy on 127.0.0.1: every request gets
    the page that body(path) gives, and the paths asked for are kept in order in requests."""

    def __init__(self, body):
        self.requests = []
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                proxy.requests.append(self.path)
                page = body(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(page)))
                self.end_headers()
                self.wfile.write(page)

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def engine_flags(self, *flags):
        """The page engine's flags with this proxy among them."""
        return " ".join(flags + ("--proxy-server=http://127.0.0.1:%d" % self.server.server_port,))

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def px(twips):
    return int(round(twips / TWIPS_PER_PIXEL))


class Failure(Exception):
    pass


class Session:
    # Arguments for an X server of the session's own, and whether the session needs one even
    # where it was given a display (a server without OpenGL, say).
    server_args = ()
    own_server = False

    def __init__(self, build_dir, prefix=None, window_manager_later=False):
        self.build_dir = os.path.abspath(build_dir)
        self.root = tempfile.mkdtemp(prefix="tavolin-e2e-")
        self.prefix = prefix or os.path.join(self.root, "prefix")
        self.home = os.path.join(self.root, "home")
        for sub in ("home", "config", "data", "runtime", "cache"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "XDG_DATA_DIRS": os.path.join(self.root, "no-system-data"),
        })
        self.env.pop("QT_QPA_PLATFORM", None)   # a real X display
        self.processes = []
        self.xvfb = None
        self.window_manager = None
        if DESKTOP:
            self._start_desktop(window_manager_later)
        elif not self.env.get("DISPLAY") or self.own_server:
            self._start_xvfb()
        if prefix is None:
            self._install()

    # ---- set-up and tear-down

    def _start_xvfb(self):
        # The server picks a free display itself and says which: two tests (or two people)
        # starting a server at the same moment can never pick the same one.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp", "-maxclients", "512", *self.server_args],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
                      5, "the X server")

    def _start_desktop(self, window_manager_later=False):
        if DESKTOP not in WINDOW_MANAGERS:
            raise Failure("unknown desktop %r" % DESKTOP)
        self._start_xvfb()
        for key in ("LC_ALL", "LANGUAGE", "LC_NUMERIC", "LC_MESSAGES"):
            self.env.pop(key, None)
        self.env["LANG"] = "de_DE.UTF-8"
        self.env["LOCPATH"] = os.path.join(self.build_dir, "locales")
        if not os.path.exists(os.path.join(self.env["LOCPATH"], "de_DE.UTF-8", "LC_NUMERIC")):
            raise Failure("the build made no de_DE.UTF-8 locale in " + self.env["LOCPATH"])
        if not window_manager_later:
            self.start_window_manager()

    def start_window_manager(self):
        """Starts the desktop's window manager on the test's display and waits until it
        manages the screen (a test that asked for it later calls this itself)."""
        # The manager finds its themes in the system's data folders, which the programs do not see.
        wm_env = dict(self.env, XDG_DATA_DIRS="/usr/local/share:/usr/share")
        self.wm_log = os.path.join(self.root, DESKTOP + ".log")
        supported = lambda: "_NET_FRAME_EXTENTS" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTED"], env=self.env, capture_output=True, text=True).stdout
        # A server that has only just started can still turn away a client now and then;
        # a manager that could not reach it is started again.
        for _ in range(3):
            with open(self.wm_log, "ab") as log:
                self.window_manager = subprocess.Popen(WINDOW_MANAGERS[DESKTOP], env=wm_env,
                                                       stdout=log, stderr=subprocess.STDOUT)
            deadline = time.time() + 20
            while time.time() < deadline and self.window_manager.poll() is None and not supported():
                time.sleep(0.05)
            if supported():
                return
            if self.window_manager.poll() is None:
                break
            time.sleep(0.5)
        with open(self.wm_log, "rb") as log:
            said = log.read()[-2000:].decode(errors="replace")
        self.close()
        raise Failure("the window manager did not come up:\n" + said)

    def _install(self):
        result = subprocess.run(["cmake", "--install", self.build_dir, "--prefix", self.prefix],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure("cmake --install failed:\n" + result.stdout + result.stderr)

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        # Programs that the programs started (the game from the launcher's folder view).
        subprocess.run(["pkill", "-KILL", "-f", self.prefix + "/bin/"], capture_output=True)
        if self.window_manager:
            self.window_manager.kill()
            self.window_manager.wait()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def sanitizer_reports(self):
        reports = []
        for p in self.processes:
            with open(p.log_path, "rb") as log:
                said = log.read()
            found = SANITIZER_REPORT.search(said)
            if found:
                reports.append("--- %s\n%s" % (p.args[0], said[found.start():found.start() + 4000].decode(errors="replace")))
        return reports

    # ---- programs

    def start(self, program):
        p = self._start_once(program)
        # A program that could not reach the X server at once (it was busy accepting other
        # clients) gets one more try; anything else it says stands.
        time.sleep(0.3)
        if p.poll() is not None:
            with open(p.log_path, "rb") as log:
                if b"could not connect to display" in log.read():
                    time.sleep(1)
                    p = self._start_once(program)
        return p

    def _start_once(self, program):
        # The program's output goes to a file: a pipe nobody drains would stop a talkative
        # program (the web engine's start-up report, say) once it filled up.
        log_path = os.path.join(self.root, "%s-%d.log" % (program, len(self.processes)))
        with open(log_path, "wb") as log:
            p = subprocess.Popen([os.path.join(self.prefix, "bin", program)], env=self.env,
                                 stdout=log, stderr=subprocess.STDOUT, cwd=self.home)
        p.log_path = log_path
        self.processes.append(p)
        return p

    def pids_of(self, program):
        out = subprocess.run(["pgrep", "-f", os.path.join(self.prefix, "bin", program)],
                             capture_output=True, text=True).stdout
        return [int(x) for x in out.split()]

    # ---- windows

    def x(self, *args):
        # Bounded: xdotool's --sync waits for what the window manager may never do.
        try:
            return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                  timeout=20).stdout.strip()
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s did not come back within 20 s" % " ".join(args)) from None

    def windows(self, name=None, cls=None, visible=True):
        args = ["search"]
        if visible:
            args.append("--onlyvisible")
        if name is not None:
            args += ["--name", name]
        else:
            args += ["--class", cls]
        return [int(w) for w in self.x(*args).split()]

    def windows_of(self, pid):
        """The process's visible windows that have a title. xdotool's own --pid test lets
        through windows that name no process, such as a window manager's check window."""
        out = self.x("search", "--onlyvisible", "--pid", str(pid), "--name", ".")
        return [int(w) for w in out.split() if self.x("getwindowpid", w) == str(pid)]

    def title(self, wid):
        return self.x("getwindowname", str(wid))

    def geometry(self, wid):
        out = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True, text=True).stdout
        grab = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return grab("Absolute upper-left X"), grab("Absolute upper-left Y"), grab("Width"), grab("Height")

    def frame_extents(self, wid):
        """The frame the window manager put around the window, as it publishes it: left,
        right, top, bottom; nothing without a window manager or for a window without a frame."""
        out = subprocess.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], env=self.env,
                             capture_output=True, text=True).stdout
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def outer_geometry(self, wid):
        """The window as the user sees it, frame included: left, top, width, height."""
        x, y, w, h = self.geometry(wid)
        left, right, top, bottom = self.frame_extents(wid)
        return x - left, y - top, w + left + right, h + top + bottom

    def screen_size(self):
        return tuple(int(v) for v in self.x("getdisplaygeometry").split())

    def watch_windows(self, name):
        """Starts recording every native window titled `name` until the watch's stop():
        a window that keeps its identity from show to close is the only one it sees."""
        return WindowWatch(self, name)

    def wait_for(self, condition, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise Failure("timed out waiting for " + what)

    def never(self, condition, seconds, what):
        """Fails with `what` if the condition comes true within the given time."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                raise Failure(what)
            time.sleep(0.1)

    def wait_window(self, name=None, cls=None, size=None, timeout=10):
        def find():
            for w in self.windows(name=name, cls=cls):
                if size is None or self.geometry(w)[2:] == tuple(size):
                    return w
            return None
        wid = self.wait_for(find, timeout, "window %s" % (name or cls))
        time.sleep(0.4)   # let the program finish its first paint before input arrives
        return wid

    def click(self, wid, left_twips, top_twips, width_twips=0, height_twips=0, double=False):
        """Clicks the centre of a rectangle given in the window's client twips."""
        x, y, _, _ = self.geometry(wid)
        cx = x + px(left_twips + width_twips / 2)
        cy = y + px(top_twips + height_twips / 2)
        self.x("mousemove", "--sync", str(cx), str(cy))
        time.sleep(0.05)
        self.x("click", "--repeat", "2" if double else "1", "--delay", "80", "1")
        time.sleep(0.1)

    def click_middle(self, wid):
        """Clicks the middle of a window, as a user puts the caret into its text."""
        x, y, w, h = self.geometry(wid)
        self.x("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        self.x("click", "1")

    def move_window(self, wid, x, y, timeout=5):
        """Moves a window as a user would drag it aside, and waits until it has moved.
        (xdotool's own --sync would wait for ever on a window the window manager keeps where
        it is.)"""
        before = self.geometry(wid)[:2]
        if before == (x, y):
            return
        self.x("windowmove", str(wid), str(x), str(y))
        self.wait_for(lambda: self.geometry(wid)[:2] != before, timeout, "the window to move to %d,%d" % (x, y))

    def key(self, wid, *keys):
        self.x("windowactivate", "--sync", str(wid))
        self.x("windowfocus", "--sync", str(wid))
        self.x("key", "--clearmodifiers", *keys)
        time.sleep(0.1)

    def type(self, wid, text):
        self.x("windowfocus", "--sync", str(wid))
        self.x("type", "--delay", "20", text)

    def pixels(self, wid, rect, inset=0):
        """The screen's pixels in a rectangle of the window's client twips (left, top, width,
        height), less `inset` pixels on each side."""
        x, y, _, _ = self.geometry(wid)
        left, top, width, height = (px(v) for v in rect)
        crop = "%dx%d+%d+%d" % (width - 2 * inset, height - 2 * inset, x + left + inset, y + top + inset)
        out = subprocess.run(["import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True).stdout
        if not out:
            raise Failure("could not read the screen")
        return out

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)

    # ---- files

    def config_file(self, application):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "tavolin", application + ".ini")


class WindowWatch:
    """Polls the display every few milliseconds for the windows with a title, in a thread of
    its own, so that a window replaced between two steps of a test is seen all the same."""

    def __init__(self, session, name):
        self.session = session
        self.name = name
        self.seen = []          # every window id, in the order first seen
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._poll, daemon=True)
        self._thread.start()

    def _poll(self):
        while not self._stop.is_set():
            out = subprocess.run(["xdotool", "search", "--name", self.name], env=self.session.env,
                                 capture_output=True, text=True).stdout
            for wid in (int(w) for w in out.split()):
                if wid not in self.seen:
                    self.seen.append(wid)
            time.sleep(0.02)

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.seen


def run(test, build_dir=None, prefix=None, session_class=Session):
    """Runs test(session); prints one closing line for the test runner."""
    build_dir = build_dir or (sys.argv[1] if len(sys.argv) > 1 else "build")
    session = session_class(build_dir, prefix)

    def out_of_time(signum, frame):
        here = os.path.dirname(os.path.abspath(__file__))
        ours = [f for f in traceback.extract_stack(frame) if os.path.dirname(os.path.abspath(f.filename)) == here]
        where = "".join(traceback.format_list(ours[-5:]))
        raise Failure("still going after %d s, at:\n%s" % (TIME_LIMIT, where))
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(TIME_LIMIT)
    try:
        test(session)
        reports = session.sanitizer_reports()
        if reports:
            raise Failure("the sanitizers reported faults:\n" + "\n".join(reports))
    except Exception as error:
        signal.alarm(0)
        shot = os.path.join(tempfile.gettempdir(), "tavolin-e2e-failure-%s.png" % test.__name__)
        session.screenshot(shot)
        print("FAIL %s: %s (screen: %s)" % (test.__name__, error, shot))
        for p in session.processes:
            with open(p.log_path, "rb") as log:
                tail = log.read()[-2000:].decode(errors="replace")
            print("--- %s (%s)\n%s" % (p.args[0], "running" if p.poll() is None else "ended %s" % p.returncode, tail))
        if session.window_manager:
            with open(session.wm_log, "rb") as log:
                print("--- %s\n%s" % (DESKTOP, log.read()[-2000:].decode(errors="replace")))
        print("0 passed, 1 failed")
        session.close()
        sys.exit(1)
    signal.alarm(0)
    session.close()
    print("PASS %s" % test.__name__)
    print("1 passed, 0 failed")
