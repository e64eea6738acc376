"""The programs on an X server that offers no OpenGL at all, as remote X and some VNC servers
do: the server runs without GLX, and EGL finds no driver. The launcher's typical run works
(the category view lists its folder and starts the game), and the Browser and the MarketPlace
window show their controls and draw their pages in software."""

import subprocess
from e2e import Failure, Session, run
from launcher_typical_run import typical_run
from page_pixels import ColourPages, browser_shows_its_start_page, marketplace_shows_its_page


class NoOpenGLSession(Session):
    server_args = ("-extension", "GLX")
    own_server = True

    def __init__(self, build_dir, prefix=None):
        super().__init__(build_dir, prefix)
        self.env["__EGL_VENDOR_LIBRARY_FILENAMES"] = "/nonexistent/egl_vendor.json"


def without_opengl(s):
    extensions = subprocess.run(["xdpyinfo", "-queryExtensions"], env=s.env, capture_output=True, text=True).stdout
    if "GLX" in extensions:
        raise Failure("the X server offers GLX after all")
    pages = ColourPages()
    try:
        # No flags of ours for the engine: it finds out for itself what it can use.
        s.env["QTWEBENGINE_CHROMIUM_FLAGS"] = pages.engine_flags()
        browser_shows_its_start_page(s, pages)
        marketplace_shows_its_page(s)
    finally:
        pages.close()
    typical_run(s)


if __name__ == "__main__":
    run(without_opengl, session_class=NoOpenGLSession)
