#pragma once
// How web pages reach the screen. The page engine draws with OpenGL in a context of its own
// and hands its frames as textures to the window that shows the page; the window's own
// context can use them only if it was made in the same share group, that is after the
// program's shared context exists. Where no OpenGL context can be made at all (an X server
// without GLX and no EGL driver, as on remote X and some VNC servers) the windows stay plain
// software windows and the engine draws its pages in software.

namespace webview::graphics {

// Makes the program's shared OpenGL context the first time it is asked for and says whether
// there is one. Tried once: the answer stands for the whole run. A window that will show
// pages must ask before it is first painted, since its own context is made at that paint.
bool provideSharedContext();

} // namespace webview::graphics
