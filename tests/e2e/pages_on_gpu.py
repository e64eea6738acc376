"""Web pages drawn by the page engine on its hardware path, as on a desktop with a working
graphics driver: the engine is told to use the GPU even where it would not trust the driver
(Xvfb's software OpenGL), so it draws through OpenGL in a context of its own. The Browser's
start page and the MarketPlace page are seen on screen in their colours, and the Browser
keeps its one native window."""

import subprocess
from e2e import Failure, run
from page_pixels import ColourPages, browser_shows_its_start_page, marketplace_shows_its_page


def pages_on_gpu(s):
    extensions = subprocess.run(["xdpyinfo", "-queryExtensions"], env=s.env, capture_output=True, text=True).stdout
    if "GLX" not in extensions:
        raise Failure("this X server has no GLX: the engine's hardware path cannot be tried here")
    pages = ColourPages()
    try:
        s.env["QTWEBENGINE_CHROMIUM_FLAGS"] = pages.engine_flags("--ignore-gpu-blocklist")
        browser_shows_its_start_page(s, pages)
        marketplace_shows_its_page(s)
    finally:
        pages.close()


if __name__ == "__main__":
    run(pages_on_gpu)
