"""In a Wayland session (weston with XWayland) every program starts on X, shows its
windows at their sizes with something drawn in them, and keeps running; none complains
about a missing Wayland platform plugin."""

import time
from e2e import Failure, px
from wayland import run_in_weston

# Program: its windows' titles and, where the window has a fixed size, its client size.
# The first window has controls drawn in it (the DVD video window stays black without a disc).
WINDOWS = {
    "Tavolin": [("^Tavolin$", (px(9000), px(7770)))],
    "Gridlark": [("^Tic Tac Toe$", None)],
    "Editor": [("^Text Editor$", None)],
    "Mp3": [("^Mp3 Player$", (px(4425), px(1230)))],
    "Browser": [("^Internet Browser$", None)],
    "DVD": [("^Controls--MOVIE$", (px(4680), px(1320))), ("^Varrow's DVD Player$", (px(9465), px(6840)))],
}


def drawn(s, title):
    """Whether the window shows more than one colour. The window is looked up each time:
    the web engine's first page makes the browser's window anew."""
    for wid in s.windows(name=title):
        try:
            _, _, width, height = s.geometry(wid)
            picture = s.pixels(wid, (0, 0, width * 15, height * 15))
        except (AttributeError, Failure):
            continue   # gone while it was read
        if len({picture[i:i + 3] for i in range(0, len(picture), 3)}) > 1:
            return True
    return False


def every_program_starts(s):
    for program, windows in WINDOWS.items():
        proc = s.start(program)
        for index, (title, size) in enumerate(windows):
            try:
                s.wait_window(name=title, size=size, timeout=20)
            except Failure:
                raise Failure("%s showed no window %s%s in the Wayland session" %
                              (program, title, "" if size is None else " of %dx%d" % size))
            if index == 0:
                s.wait_for(lambda: drawn(s, title), 10, "%s to draw its window %s" % (program, title))
        time.sleep(1.0)
        if proc.poll() is not None:
            raise Failure("%s ended (code %s) in the Wayland session" % (program, proc.returncode))
        proc.terminate()
        proc.wait(10)
        with open(proc.log_path, "rb") as log:
            said = log.read()
        if b"platform plugin" in said:
            raise Failure("%s looked for a platform plugin:\n%s" % (program, said.decode(errors="replace")))


if __name__ == "__main__":
    run_in_weston(every_program_starts)
