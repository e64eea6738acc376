"""Windows as a desktop user meets them: a window comes back where and as large as it was
closed, frame included; a centred window is centred with its frame; a window hosting web pages keeps its one native window from show to
close; a modal window keeps clicks from its owner; a window that cannot be moved stays put
when dragged by its title bar; and keyboard focus returns to where it was after a dialog or a message box.

Runs on the bare display too, where there is no frame, no title bar to drag and no window
manager to hand the focus back."""

import os
import time
from dvd_windows import PANEL_TITLE, PANEL_SIZE, VIDEO_TITLE, close_box, set_device
from e2e import Failure, px, run

# Launcher main window, client twips: left, top, width, height.
GAMING_PROGRAMS = (1680, 4800, 5535, 615)
LOGO = (6960, 285, 1830, 390)
MARKETPLACE_CENTER = (6960, 1080, 1860, 255)


def editor_comes_back_unchanged(s):
    # The default placement first, then each closing stores what the next start shows.
    expected = (px(1000), px(1000), px(6500), px(6500))
    for cycle in range(10):
        editor = s.start("Editor")
        main = s.wait_window(name="^Text Editor$")
        # The window manager frames the window a moment after it appears.
        try:
            s.wait_for(lambda: s.outer_geometry(main) == expected, 3, "")
        except Failure:
            raise Failure("start %d: the editor is at %s, it was closed at %s"
                          % (cycle + 1, s.outer_geometry(main), expected))
        close_box(s, main)
        s.wait_for(lambda: editor.poll() is not None, 10, "Editor to end")


def centred_with_the_frame(s):
    game = s.start("Gridlark")
    board = s.wait_window(name="^Tic Tac Toe$")
    screen_w, screen_h = s.screen_size()

    def centred():
        x, y, w, h = s.outer_geometry(board)
        return abs(x + w / 2 - screen_w / 2) <= 1 and abs(y + h / 2 - screen_h / 2) <= 1
    try:
        s.wait_for(centred, 3, "")
    except Failure:
        raise Failure("the game's window, frame included, is at %s on a %dx%d screen"
                      % (s.outer_geometry(board), screen_w, screen_h))
    game.kill()


def focus_returns_after_dialogs(s):
    if not s.window_manager:
        # Giving the focus back to the owner when a dialog goes is the window manager's
        # part: on a bare display the keyboard goes nowhere until the user clicks.
        return
    editor = s.start("Editor")
    main = s.wait_window(name="^Text Editor$")
    s.click_middle(main)
    s.type(main, "ab")
    # A dialog that is cancelled hands the keyboard back to the text.
    s.key(main, "ctrl+o")
    dialog = s.wait_window(name="^Open$")
    s.x("key", "Escape")
    s.wait_for(lambda: not s.windows(name="^Open$"), 5, "the Open dialog to close")
    s.x("type", "--delay", "20", "cd")
    # So does a message box: the one that refuses a document longer than the computer's memory
    # (sparse: it costs no disk; where the file system refuses such a size, a folder, which
    # cannot be read as a document either).
    huge = os.path.join(s.home, "huge.qlt")
    try:
        with open(huge, "wb") as f:
            f.truncate(15 * 1000 ** 4)
    except OSError:
        os.remove(huge)
        os.mkdir(huge)
    s.x("key", "ctrl+o")
    dialog = s.wait_window(name="^Open$")
    s.type(dialog, huge)
    s.x("key", "Return")
    s.wait_for(lambda: not s.windows(name="^Open$"), 5, "the Open dialog to close")
    refusal = s.wait_for(lambda: [w for w in s.windows_of(editor.pid)
                                  if w != main and s.title(w) == "Text Editor"], 10, "the refusal")[0]
    time.sleep(0.3)   # let the box take the keyboard before it is answered
    s.key(refusal, "Return")
    s.wait_for(lambda: refusal not in s.windows_of(editor.pid), 5, "the refusal to close")
    s.x("type", "--delay", "20", "ef")
    target = os.path.join(s.home, "focus.qlt")
    s.x("key", "ctrl+s")
    dialog = s.wait_window(name="^Save$")
    s.type(dialog, target)
    s.key(dialog, "Return")
    s.wait_for(lambda: os.path.exists(target), 5, "the saved file")
    time.sleep(0.3)
    with open(target, "rb") as f:
        content = f.read()
    if content != b'"abcdef"\r\n':
        raise Failure("after the dialog the typing went elsewhere: the document holds %r" % content)
    close_box(s, main)
    s.wait_for(lambda: editor.poll() is not None, 10, "Editor to end")


def marketplace_keeps_its_window_and_its_owner_waits(s):
    tavolin = s.start("Tavolin")
    main = s.wait_window(name="^Tavolin$", size=(px(9000), px(7770)))
    watch = s.watch_windows("^Tavolin Online MarketPlace$")
    try:
        s.click(main, *LOGO)
        s.click(main, *MARKETPLACE_CENTER)
        market = s.wait_window(name="^Tavolin Online MarketPlace$", timeout=10)
        # The page engine starts in the window, and shows the market page (or says it
        # cannot be reached: there is no web here).
        time.sleep(4)

        # The main window waits while the modal window is open: a click on a category opens nothing.
        s.click(main, *GAMING_PROGRAMS)
        time.sleep(1)
        if os.path.exists(s.config_file("Norvel")):
            raise Failure("a click on the main window went through the modal MarketPlace window")

        close_box(s, market)
        s.wait_for(lambda: not s.windows(name="^Tavolin Online MarketPlace$"), 5, "the MarketPlace window to close")
        seen = watch.stop()
        if len(seen) != 1:
            raise Failure("the MarketPlace window was replaced: native windows %s" % seen)
    finally:
        watch.stop()
    # Once it is closed, the main window answers again.
    s.click(main, *GAMING_PROGRAMS)
    s.wait_for(lambda: os.path.exists(s.config_file("Norvel")), 5, "the category to be stored")
    tavolin.kill()


def immovable_windows_stay_put(s):
    set_device(s, os.path.join(s.root, "no-disc"))
    player = s.start("DVD")
    panel = s.wait_window(name=PANEL_TITLE, size=PANEL_SIZE, timeout=15)
    # The player says that there is no disc; that box is not what this is about.
    time.sleep(1)
    for box in [w for w in s.windows_of(player.pid) if s.title(w) == "DVD Player"]:
        s.key(box, "Return")
    for title in (PANEL_TITLE, VIDEO_TITLE):
        wid = s.wait_window(name=title, timeout=10)
        before = s.outer_geometry(wid)
        left, _, top, _ = s.frame_extents(wid)
        if top:
            # Drag the title bar 150 pixels right and 100 down, as a user would.
            x, y = before[0] + before[2] // 2, before[1] + top // 2
            s.x("mousemove", "--sync", str(x), str(y))
            s.x("mousedown", "1")
            for step in range(1, 11):
                s.x("mousemove", "--sync", str(x + 15 * step), str(y + 10 * step))
                time.sleep(0.03)
            s.x("mouseup", "1")
        else:
            # No window manager, no title bar: the desktop moves the window itself.
            s.x("windowmove", str(wid), str(before[0] + 150), str(before[1] + 100))
        try:
            s.wait_for(lambda: s.outer_geometry(wid) == before, 3, "")
        except Failure:
            raise Failure("%s moved from %s to %s" % (title, before, s.outer_geometry(wid)))
    player.kill()


def desktop_windows(s):
    editor_comes_back_unchanged(s)
    centred_with_the_frame(s)
    focus_returns_after_dialogs(s)
    marketplace_keeps_its_window_and_its_owner_waits(s)
    immovable_windows_stay_put(s)


if __name__ == "__main__":
    run(desktop_windows)
