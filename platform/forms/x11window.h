#pragma once
// What the placement needs to say to and ask of an X window manager, over the X connection
// that Qt's xcb platform opened. Every function does nothing (or answers nothing) on other
// platforms: offscreen, a native Wayland session.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWindow;

namespace forms::x11 {

// Whether the window lives on an X server.
bool isX11(const QWindow *window);

// The frame the window manager puts (or will put) around the window, in device pixels:
// _NET_FRAME_EXTENTS as it stands now.
std::optional<QMargins> frameExtents(const QWindow *window);

// Asks the window manager, before the window is mapped, which frame it will get
// (_NET_REQUEST_FRAME_EXTENTS), and waits a moment for the answer. Nothing when no window
// manager runs, when it does not offer the request, or when it does not answer in time.
std::optional<QMargins> requestFrameExtents(const QWindow *window, int timeoutMs);

// Where the window's client area is on the screen now and how large it is, in device
// pixels, read from the server rather than from what Qt last heard.
std::optional<QRect> clientGeometry(const QWindow *window);

// Whether a window manager looks after the windows of this screen at all.
bool windowManagerRuns(const QWindow *window);

// Tells the window manager which functions it may offer for the window: the Motif hints'
// functions (keeping the decorations Qt wrote) and the EWMH allowed actions.
void setFunctions(const QWindow *window, std::uint32_t motifFunctions, const QStringList &allowedActions);

} // namespace forms::x11
