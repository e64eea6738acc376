"""Editor with a screen reader listening: on the desktop's accessibility bus the text area is
an editable multi-line text named "Text", with the typed text, the caret, the line and the
word at the caret and the selection as the user sees them; a caret the reader moves is where
the next typed character goes."""

import json
import os
import subprocess
import time
from e2e import Failure, run

SYSTEM_PYTHON = "/usr/bin/python3"   # the one with the AT-SPI bindings
PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def start_accessibility_bus(s):
    """A session bus of the test's own with the accessibility bus on it, as a desktop
    session has them."""
    # The buses find their settings in the system's data folders, which the programs do not see.
    bus_env = dict(s.env, XDG_DATA_DIRS="/usr/local/share:/usr/share")
    daemon = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                            env=bus_env, capture_output=True, text=True)
    if daemon.returncode != 0:
        raise Failure("no session bus: " + daemon.stderr)
    address, pid = daemon.stdout.split("\n")[:2]
    s.env["DBUS_SESSION_BUS_ADDRESS"] = bus_env["DBUS_SESSION_BUS_ADDRESS"] = address.strip()
    s.bus_pid = int(pid)
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=bus_env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.processes.append(launcher)
    launcher.log_path = os.devnull
    # A screen reader that runs says so on the bus; the programs read it at start.
    s.wait_for(lambda: subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                       "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                      env=s.env, capture_output=True).returncode == 0, 10, "the accessibility bus")
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:IsEnabled", "variant:boolean:true"], env=s.env, capture_output=True)


def probe(s, *args):
    out = subprocess.run([SYSTEM_PYTHON, PROBE, "Editor", *args], env=s.env, capture_output=True, text=True,
                         timeout=30)
    if out.returncode != 0:
        raise Failure("the screen reader's probe failed:\n" + out.stderr[-2000:])
    return json.loads(out.stdout)


def expect(view, **wanted):
    for key, value in wanted.items():
        if view.get(key) != value:
            raise Failure("a screen reader is told %s = %r, not %r (all: %r)" % (key, view.get(key), value, view))


def editor_screen_reader(s):
    start_accessibility_bus(s)
    try:
        s.start("Editor")
        main = s.wait_window(name="^Text Editor$")
        s.click_middle(main)
        s.type(main, "Dear Ms Brandt")
        s.key(main, "Return")
        s.type(main, "twelve boxes")
        s.key(main, "Left", "Left", "Left", "Left", "Left")

        text = "Dear Ms Brandt\ntwelve boxes"
        view = s.wait_for(lambda: (lambda v: v if v.get("found") and v.get("text") == text else None)(
            probe(s, "text", "Text")), 15, "the text area on the accessibility bus")
        expect(view, role="text", characters=len(text), caret=len(text) - 5, editable=True, multi_line=True,
               focused=True, editable_interface=True, selections=[],
               line=["twelve boxes", 15, 27], word=["boxes", 22, 27])

        s.key(main, "shift+Home")
        view = probe(s, "text", "Text")
        expect(view, caret=15, selections=[[15, 22]])

        # The reader puts the caret after "Dear"; the next key goes there.
        view = probe(s, "caret", "Text", "4")
        expect(view, caret=4, line=["Dear Ms Brandt\n", 0, 15])
        s.type(main, ",")
        view = s.wait_for(lambda: (lambda v: v if v.get("characters") == len(text) + 1 else None)(
            probe(s, "text", "Text")), 5, "the typed comma")
        expect(view, text="Dear, Ms Brandt\ntwelve boxes", caret=5)
    finally:
        for p in s.processes:
            if p.args[0] == BUS_LAUNCHER and p.poll() is None:
                p.terminate()   # it ends the accessibility bus it started
                p.wait()
        subprocess.run(["kill", str(getattr(s, "bus_pid", 0))], capture_output=True)


if __name__ == "__main__":
    run(editor_screen_reader)
