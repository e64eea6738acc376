"""Browser: what pages ask of the browser besides showing them, against pages on 127.0.0.1.
A link with target=_blank, window.open() and a form sent to a new window each open a window
of their own (the form's data and the opener kept, the first page staying); a page that opens
alert() after alert() can be stopped after the second and the program left; a site's question
for notifications or the location names the site, and the answer holds for the run; full
screen, left with Escape; print, find and zoom from the keyboard; a mailto: address typed and
opened with Go goes to the desktop's mail program; and the launcher's MarketPlace window opens
its page's new window just the same."""

import os
import time
from e2e import Failure, px, run
from webpages import Browser, Server


def new_windows(b):
    s, server = b.s, b.server
    b.open("/blank-link")
    b.click_page()
    popup = b.window_named("^Popup page$", "the target=_blank link's window")
    s.wait_for(lambda: server.count("/popup") == 1, 10, "the new window's page")
    s.key(popup, "ctrl+w")
    s.wait_for(lambda: not s.windows(name="^Popup page$"), 5, "Ctrl+W to close the page's window")

    b.open("/open-script")
    b.click_page()
    b.window_named("^Popup page$", "the window window.open() asked for")
    s.wait_for(lambda: server.reported("popup-opener=1"), 10, "the new window to know its opener")
    s.wait_for(lambda: server.reported("opened=1"), 10, "window.open() to return the window")
    s.key(b.s.windows(name="^Popup page$")[0], "ctrl+w")

    # window.open('') and document.write: the new window holds what was written; the first
    # page stays where it was.
    b.open("/open-written")
    b.click_page()
    b.window_named("^Written by the opener$", "the window the opener wrote into")
    s.wait_for(lambda: server.reported("first=Written"), 10, "the first page to stay")
    s.key(b.s.windows(name="^Written by the opener$")[0], "ctrl+w")

    # A form sent to a new window: a POST with its data, shown in a window of its own.
    b.open("/post-form")
    b.click_page()
    b.window_named("^Posted$", "the window of the form's answer")
    posted = server.seen("POST", "/posted")
    if len(posted) != 1 or posted[0]["body"] != b"secret=abc+123&second=z":
        raise Failure("the form reached the server as %s" % [(r["method"], r["body"]) for r in posted])
    if server.count("/posted"):
        raise Failure("the form was also sent as a GET")
    s.key(b.s.windows(name="^Posted$")[0], "ctrl+w")
    s.wait_for(lambda: not s.windows(name="^Posted$"), 5, "the form's window to close")


def dialogs_without_end(b):
    s = b.s
    b.open("/alerts")
    b.click_page()
    first = b.window_named("^The page at 127.0.0.1:%d says$" % b.server.http.server_port, "the page's first alert")
    s.key(first, "Return")
    s.wait_for(lambda: s.windows(name="says$") and s.windows(name="says$")[0] != first, 5, "the second alert")
    second = s.windows(name="says$")[0]
    # From the second on, the dialog offers to stop the page's dialogs.
    s.key(second, "alt+s")
    s.key(second, "Return")
    s.never(lambda: s.windows(name="says$"), 2, "the page went on opening dialogs after they were stopped")


def permissions(b):
    s, server = b.s, b.server
    b.open("/notify")
    b.click_page()
    b.answer_box("alt+y")
    s.wait_for(lambda: server.reported("notify=granted"), 10, "the page to hear it may show notifications")
    # Asked once for the run: the same question again gets the same answer without a box.
    b.open("/notify")
    b.click_page()
    s.wait_for(lambda: server.reports.count("notify=granted") == 2, 10, "the answer to hold")
    if b.boxes():
        raise Failure("the site was asked about notifications twice")

    b.open("/locate")
    b.click_page()
    b.answer_box("alt+n")
    s.wait_for(lambda: server.reported("geo=1"), 10, "the page to hear it may not know the location")


def full_screen(b):
    s, server = b.s, b.server
    b.open("/fullscreen")
    b.click_page()
    s.wait_for(lambda: server.reported("fs=on"), 10, "the page to go full screen")
    width, height = s.screen_size()
    filled = lambda: any(s.geometry(w)[2:] == (width, height) for w in s.windows(name="."))
    s.wait_for(filled, 5, "a window filling the screen")
    s.x("key", "Escape")
    s.wait_for(lambda: server.reported("fs=off"), 10, "Escape to leave full screen")
    s.wait_for(lambda: not filled(), 5, "the full-screen window to go")


def red_share(b, rect):
    data = b.s.pixels(b.window, rect)
    pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
    return sum(1 for p in pixels if p == b"\xff\x00\x00") / max(1, len(pixels))


def print_find_zoom(b):
    s, server = b.s, b.server
    b.open("/red")
    s.wait_for(lambda: any(r.startswith("w=") for r in server.reports), 10, "the page's width")
    width = [r for r in server.reports if r.startswith("w=")][-1]
    b.click_page()

    b.page_key("ctrl+plus")
    s.wait_for(lambda: [r for r in server.reports if r.startswith("w=")][-1] != width, 5, "Ctrl+plus to zoom in")
    b.page_key("ctrl+0")
    s.wait_for(lambda: [r for r in server.reports if r.startswith("w=")][-1] == width, 5, "Ctrl+0 to zoom back")
    b.page_key("ctrl+minus")
    s.wait_for(lambda: [r for r in server.reports if r.startswith("w=")][-1] != width, 5, "Ctrl+minus to zoom out")
    b.page_key("ctrl+0")

    # The find bar covers the bottom of the page while it is open.
    bottom = (240 + 300, 1080 + 8775 - 300 + b.menu_height * 15, 12615 - 600, 300)
    if red_share(b, bottom) < 0.9:
        raise Failure("the page's bottom is not red before Ctrl+F")
    b.page_key("ctrl+f")
    s.wait_for(lambda: red_share(b, bottom) < 0.5, 5, "Ctrl+F to show the find bar")
    s.x("type", "needle")
    b.page_key("Escape")
    s.wait_for(lambda: red_share(b, bottom) > 0.9, 5, "Escape to close the find bar")

    b.click_page()
    b.page_key("ctrl+p")
    dialog = b.window_named("^Print$", "Ctrl+P to open the print dialog")
    s.key(dialog, "Escape")
    s.wait_for(lambda: not s.windows(name="^Print$"), 5, "the print dialog to close")

    b.open("/print")
    b.click_page()
    dialog = b.window_named("^Print$", "window.print() to open the print dialog")
    s.key(dialog, "Escape")
    s.wait_for(lambda: not s.windows(name="^Print$"), 5, "the print dialog to close")


def mail_address(b, log):
    b.go("mailto:someone@example.org?subject=Hello")
    b.s.wait_for(lambda: os.path.exists(log) and "mailto:someone@example.org" in open(log).read(), 10,
                 "the desktop's mail program to be asked")


def marketplace_new_window(s, server):
    """The launcher's MarketPlace, modal over the main window, gets the same: its page's
    new window opens over it and takes the keyboard."""
    tavolin = s.start("Tavolin")
    main = s.wait_window(name="^Tavolin$", size=(px(9000), px(7770)))
    s.click(main, 6960, 285, 1830, 390)      # the logo opens the Advantage Center panel
    s.click(main, 6960, 1080, 1860, 255)     # MarketPlace Center
    market = s.wait_window(name="^Tavolin Online MarketPlace$", timeout=10)
    s.wait_for(lambda: server.count("http://www.brambleton.example/market/"), 20, "the market page")
    time.sleep(1.5)
    s.click(market, 120, 120, 5295, 4695)    # the page's link
    popup = s.wait_for(lambda: (s.windows(name="^Popup page$") or [None])[0], 10, "the market page's new window")
    s.wait_for(lambda: server.reported("popup-opener=0") or server.reported("popup-opener=1"), 10,
               "the new window's page")
    time.sleep(0.4)
    s.key(popup, "ctrl+w")
    s.wait_for(lambda: not s.windows(name="^Popup page$"), 5, "Ctrl+W to close it")
    s.click(market, 3840, 5520, 1335, 255)   # Close
    s.wait_for(lambda: not s.windows(name="^Tavolin Online MarketPlace$"), 5, "the MarketPlace window to close")
    tavolin.kill()


def browser_page_requests(s):
    server = Server(s.root)
    # The desktop's opener, as the programs find it: it writes down what it was handed.
    fake = os.path.join(s.root, "desktop-bin")
    os.makedirs(fake)
    log = os.path.join(s.root, "opened.txt")
    for tool in ("xdg-open", "xdg-email"):
        with open(os.path.join(fake, tool), "w") as f:
            f.write("#!/bin/sh\necho \"$@\" >> %s\n" % log)
        os.chmod(os.path.join(fake, tool), 0o755)
    s.env["PATH"] = fake + ":" + s.env["PATH"]
    try:
        b = Browser(s, server)
        new_windows(b)
        dialogs_without_end(b)
        permissions(b)
        full_screen(b)
        print_find_zoom(b)
        mail_address(b, log)
        if s.windows(name="^Popup page$|^Posted$|^Written"):
            raise Failure("a page's window outlived its close")
        b.exit()
        marketplace_new_window(s, server)
    finally:
        server.shutdown()


if __name__ == "__main__":
    run(browser_page_requests)
