"""Web pages as the user sees them. A proxy on 127.0.0.1 answers every request of the page
engine with a page of one solid colour, and the checks read that colour off the screen in the
middle of the web view of the Browser and of the MarketPlace window. A view that loaded its
page but could not draw it shows something else there: black, on a display where the engine's
frames never reach the window."""

import time
from e2e import Failure, PageProxy, px

START_PAGE = "http://www.brambleton.example/"
MARKET_PAGE = "http://www.brambleton.example/market/"
PAGE_COLOURS = {START_PAGE: (0xd0, 0x20, 0x30), MARKET_PAGE: (0x20, 0x50, 0xc0)}

# Launcher main window and MarketPlace window, client twips: left, top, width, height.
LOGO = (6960, 285, 1830, 390)
MARKETPLACE_CENTER = (6960, 1080, 1860, 255)
MARKET_VIEW = (120, 120, 5295, 4695)
MARKET_CLOSE = (3840, 5520, 1335, 255)
# Browser window, client twips below its menu bar.
BROWSER_VIEW = (240, 1080, 12615, 8775)
BROWSER_GO = (240 + 7320, 120 + 120, 735, 615)


class ColourPages(PageProxy):
    """The stand-in for the web: each page one solid colour."""

    def __init__(self):
        super().__init__(lambda path: b"<html><body style='margin:0;background:#%02x%02x%02x'></body></html>"
                         % PAGE_COLOURS.get(path, (0xff, 0xff, 0xff)))


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def colours_in_middle(s, wid, rect):
    """The colours of the 60 x 60 pixels in the middle of a rectangle of client twips."""
    left, top, width, height = rect
    middle = (left + width / 2 - 450, top + height / 2 - 450, 900, 900)
    data = s.pixels(wid, middle)
    return {tuple(data[i:i + 3]) for i in range(0, len(data), 3)}


def wait_for_page_colour(s, wid, rect, page, what):
    expected = PAGE_COLOURS[page]
    close = lambda c: all(abs(a - b) <= 3 for a, b in zip(c, expected))
    seen = set()
    deadline = time.time() + 25
    while time.time() < deadline:
        seen = colours_in_middle(s, wid, rect)
        if all(close(c) for c in seen):
            return
        time.sleep(0.2)
    raise Failure("%s shows %s in the middle of its web view, not the page's %s"
                  % (what, ", ".join(sorted(hex_colour(c) for c in seen)[:4]), hex_colour(expected)))


def browser_menu_twips(s, wid):
    _, _, _, h = s.geometry(wid)
    return (h - px(10800)) * 15


def browser_shows_its_start_page(s, pages):
    """Starts the Browser, waits for its start page to be drawn in its view, and checks that
    its controls are drawn and that it kept one native window all along."""
    watch = s.watch_windows("^Internet Browser$")
    try:
        browser = s.start("Browser")
        wid = s.wait_window(name="^Internet Browser$", timeout=20)
        s.wait_for(lambda: START_PAGE in pages.requests, 20, "the start page request")
        menu = browser_menu_twips(s, wid)
        left, top, width, height = BROWSER_VIEW
        wait_for_page_colour(s, wid, (left, top + menu, width, height), START_PAGE, "the Browser")
        # The Go picture: a dark grey square with white letters.
        left, top, width, height = BROWSER_GO
        go = colours_in_middle(s, wid, (left, top + menu, width, height))
        if not any(max(c) < 0x80 for c in go) or (0xff, 0xff, 0xff) not in go:
            raise Failure("the Browser's Go button is not drawn: %s" % sorted(go)[:6])
        if browser.poll() is not None:
            raise Failure("the Browser ended with code %s" % browser.returncode)
        seen = watch.stop()
        if len(seen) != 1:
            raise Failure("the browser's window was replaced: native windows %s" % seen)
    finally:
        watch.stop()
    browser.kill()
    browser.wait()


def marketplace_shows_its_page(s):
    """Opens the MarketPlace from the launcher, waits for the market page to be drawn in its
    view, and closes it with its Close button."""
    tavolin = s.start("Tavolin")
    main = s.wait_window(name="^Tavolin$", size=(px(9000), px(7770)))
    s.click(main, *LOGO)
    s.click(main, *MARKETPLACE_CENTER)
    market = s.wait_window(name="^Tavolin Online MarketPlace$", timeout=10)
    wait_for_page_colour(s, market, MARKET_VIEW, MARKET_PAGE, "the MarketPlace window")
    s.click(market, *MARKET_CLOSE)
    s.wait_for(lambda: not s.windows(name="^Tavolin Online MarketPlace$"), 5, "the MarketPlace window to close")
    if tavolin.poll() is not None:
        raise Failure("Tavolin ended with code %s" % tavolin.returncode)
    tavolin.kill()
    tavolin.wait()
