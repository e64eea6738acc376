"""A window manager that starts after the window is on the screen (a desktop session still
coming up, a window manager replaced): the window the user has moved and resized in the
meantime stays where the user put it, as large as the user made it, once it is framed."""

import time
from e2e import Failure, Session, px, run

MOVED_TO = (300, 200)
RESIZED_TO = (500, 400)


def window_stays_where_the_user_put_it(s):
    editor = s.start("Editor")
    main = s.wait_window(name="^Text Editor$")
    # The first run's place: left 1000, top 1000, 6500 x 6500 twips, and no frame yet.
    if s.geometry(main) != (px(1000), px(1000), px(6500), px(6500)):
        raise Failure("before any window manager the editor is at %s" % (s.geometry(main),))
    s.x("windowmove", "--sync", str(main), *map(str, MOVED_TO))
    s.x("windowsize", "--sync", str(main), *map(str, RESIZED_TO))
    s.wait_for(lambda: s.geometry(main) == MOVED_TO + RESIZED_TO, 5, "the editor to be moved and resized")
    time.sleep(1.5)
    s.start_window_manager()
    s.wait_for(lambda: any(s.frame_extents(main)), 10, "the window manager to frame the editor")
    time.sleep(1.5)
    x, y, w, h = s.geometry(main)
    left, _, top, _ = s.frame_extents(main)
    # The window manager keeps either the client's corner or the frame's where it was.
    if (w, h) != RESIZED_TO or (x, y) not in (MOVED_TO, (MOVED_TO[0] + left, MOVED_TO[1] + top)):
        raise Failure("framed late, the editor went from %s to %s (frame %s)"
                      % (MOVED_TO + RESIZED_TO, (x, y, w, h), s.frame_extents(main)))
    editor.kill()


if __name__ == "__main__":
    run(window_stays_where_the_user_put_it,
        session_class=lambda build_dir, prefix: Session(build_dir, prefix, window_manager_later=True))
