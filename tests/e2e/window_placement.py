"""Where the windows land under a window manager, start after start: the game's window
centred with its frame, System Control centred on each opening, the DVD panel's frame a
quarter of the way across and two thirds down, the video window wherever the manager puts
new windows but the same place every time. Each window is looked at as soon as it is on the
screen and again a moment later: it lands in its place and stays there, from its first frame.

Geometry comes from the X server (xwininfo) and the frame the window manager publishes."""

import time
from dvd_windows import PANEL_SIZE, PANEL_TITLE, VIDEO_SIZE, VIDEO_TITLE, close_box, set_device
from e2e import Failure, px, run

STARTS = 20
# Launcher main window, client twips: the "System Control" entry of the bottom bar.
SYSTEM_CONTROL = (720, 7440, 1215, 255)


def framed(s, name, size, timeout=15):
    """The window and its outer rectangle as soon as it is mapped and framed."""
    def find():
        for wid in s.windows(name=name):
            if s.geometry(wid)[2:] == tuple(size) and any(s.frame_extents(wid)):
                return wid
        return None
    wid = s.wait_for(find, timeout, "window %s" % name)
    return wid, s.outer_geometry(wid)


def landing(s, name, size):
    """The window's outer rectangle as soon as it is framed, and a moment later: a correction,
    where there is one, comes within milliseconds of the first frame."""
    wid, first = framed(s, name, size)
    time.sleep(0.3)
    return wid, first, s.outer_geometry(wid)


def centred(outer, screen):
    x, y, w, h = outer
    return abs(x + w / 2 - screen[0] / 2) <= 1 and abs(y + h / 2 - screen[1] / 2) <= 1


def same_place_every_time(what, places):
    corners = sorted(set(p[:2] for p in places))
    print("%s: %s" % (what, ", ".join("(%d,%d) x%d" % (c + (sum(1 for p in places if p[:2] == c),))
                                      for c in corners)))
    if len(set(places)) != 1:
        raise Failure("%s landed at different places over %d starts: %s" % (what, len(places), places))


def game_centred_every_start(s):
    screen = s.screen_size()
    places = []
    for start in range(STARTS):
        game = s.start("Gridlark")
        _, first, final = landing(s, "^Tic Tac Toe$", (px(5940), px(4800)))
        game.kill()
        game.wait()
        if first != final or not centred(final, screen):
            raise Failure("start %d: the game's frame came up at %s and is at %s on a %dx%d screen"
                          % (start + 1, first, final, screen[0], screen[1]))
        places.append(final)
    same_place_every_time("Gridlark's frame", places)


def dvd_windows_in_place_every_start(s):
    screen = s.screen_size()
    panel_corner = (round(screen[0] / 4), round(screen[1] / 1.5))
    set_device(s, "/nonexistent/dvd")
    panels, videos = [], []
    for start in range(STARTS):
        player = s.start("DVD")
        video_wid, video_first = framed(s, VIDEO_TITLE, VIDEO_SIZE)
        panel_wid, panel_first = framed(s, PANEL_TITLE, PANEL_SIZE)
        time.sleep(0.3)
        video, panel = s.outer_geometry(video_wid), s.outer_geometry(panel_wid)
        player.kill()
        player.wait()
        if panel_first != panel or panel[:2] != panel_corner:
            raise Failure("start %d: the panel's frame came up at %s and is at %s, not at %s"
                          % (start + 1, panel_first, panel, panel_corner))
        if video_first != video:
            raise Failure("start %d: the video window came up at %s and went to %s" % (start + 1, video_first, video))
        panels.append(panel)
        videos.append(video)
    same_place_every_time("the DVD panel's frame", panels)
    same_place_every_time("the DVD video window's frame", videos)


def system_control_centred_each_opening(s):
    screen = s.screen_size()
    tavolin = s.start("Tavolin")
    main = s.wait_window(name="^Tavolin$", size=(px(9000), px(7770)))
    places = []
    for opening in range(3):
        s.click(main, *SYSTEM_CONTROL)
        wid, first, final = landing(s, "^System Control$", (px(5040), px(2910)))
        if first != final or not centred(final, screen):
            raise Failure("opening %d: System Control came up at %s and is at %s on a %dx%d screen"
                          % (opening + 1, first, final, screen[0], screen[1]))
        places.append(final)
        close_box(s, wid)
        s.wait_for(lambda: not s.windows(name="^System Control$"), 5, "System Control to close")
    same_place_every_time("System Control's frame", places)
    tavolin.kill()


def window_placement(s):
    if not s.window_manager:
        raise Failure("this test runs under a window manager (TAVOLIN_E2E_DESKTOP)")
    game_centred_every_start(s)
    system_control_centred_each_opening(s)
    dvd_windows_in_place_every_start(s)


if __name__ == "__main__":
    run(window_placement)
