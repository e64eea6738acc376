/*
 * Talks to the X server through Qt's xcb connection for what Qt does not expose: the frame extents
 * the window manager publishes, whether a manager is running, a frame-extents request, the client
 * area's screen position, and the Motif and EWMH function hints. Each public function first
 * fetches the connection; off the xcb platform it returns nullopt or false, or does nothing.
 * Requests are synchronous round trips, atoms are cached by name, and each reply is held by a
 * Reply so it is freed on every return path.
 */
#include "forms/x11window.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace forms::x11 {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t *connectionOf(const QWindow *window)
{
    if (!window || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(key.size()), key.constData()), nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // Only a real atom is cached, so a failed lookup is asked again next time. only_if_exists is 0
    // above, so the server creates a name it does not know.
    if (value != XCB_ATOM_NONE)
        known.insert(key, value);
    return value;
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, std::uint32_t longs)
{
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), nullptr));
}

std::optional<QMargins> readFrameExtents(xcb_connection_t *c, xcb_window_t window)
{
    const auto reply = property(c, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    // The property must be four 32-bit values (16 bytes). If it is absent, not yet set by the
    // manager, or of another shape, the result is nullopt.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool managerSupports(xcb_connection_t *c, xcb_window_t root, const char *what)
{
    // Reads at most the first 1024 atoms of the list.
    const auto reply = property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!reply || reply->format != 32)
        return false;
    const xcb_atom_t wanted = atom(c, what);
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so with format 32 each atom takes four.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

// The window manager's check window, as EWMH has it: named on the root and naming itself.
// A manager that has gone leaves the root naming a window that is no more.
bool managerAlive(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = property(c, root, check, XCB_ATOM_WINDOW, 1);
    if (!onRoot || onRoot->format != 32 || xcb_get_property_value_length(onRoot.get()) != 4)
        return false;
    const xcb_window_t child = *static_cast<const xcb_window_t *>(xcb_get_property_value(onRoot.get()));
    const auto onChild = property(c, child, check, XCB_ATOM_WINDOW, 1);
    return onChild && onChild->format == 32 && xcb_get_property_value_length(onChild.get()) == 4
        && *static_cast<const xcb_window_t *>(xcb_get_property_value(onChild.get())) == child;
}

} // namespace

bool isX11(const QWindow *window) { return connectionOf(window) != nullptr; }

std::optional<QMargins> frameExtents(const QWindow *window)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return std::nullopt;
    return readFrameExtents(c, xcb_window_t(window->winId()));
}

bool windowManagerRuns(const QWindow *window)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return false;
    return managerAlive(c, rootOf(c, xcb_window_t(window->winId())));
}

std::optional<QMargins> requestFrameExtents(const QWindow *window, int timeoutMs)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (!managerAlive(c, root) || !managerSupports(c, root, "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    // An answer left from an earlier showing of the same window is no answer to this request.
    xcb_delete_property(c, id, atom(c, "_NET_FRAME_EXTENTS"));
    // A _NET_REQUEST_FRAME_EXTENTS client message with zeroed data. It is sent to the root with
    // the substructure masks so that the window manager, which listens there, receives it.
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    // Qt's own thread reads the connection's events, so the answer is looked for in the
    // property itself; a manager answers within a few milliseconds.
    QElapsedTimer waited;
    waited.start();
    // Because this is a do-while, the property is read at least once even with timeoutMs 0. With
    // 250 ms it is polled about every millisecond until it appears, and the result is nullopt if
    // it never does.
    do {
        if (auto extents = readFrameExtents(c, id))
            return extents;
        QThread::usleep(1000);
    } while (waited.elapsed() < timeoutMs);
    return std::nullopt;
}

std::optional<QRect> clientGeometry(const QWindow *window)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    // get_geometry gives the size, but its x and y are relative to the parent, which is the
    // manager's frame once the window is reparented. Translating 0,0 to the root gives the
    // client's corner on the screen, in device pixels.
    Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!size)
        return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, size->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, size->width, size->height);
}

void setFunctions(const QWindow *window, std::uint32_t motifFunctions, const QStringList &allowedActions)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    // flags, functions, decorations, input mode, status: the decorations stay as Qt wrote them.
    constexpr std::uint32_t FunctionsGiven = 1;
    // The five 32-bit fields of _MOTIF_WM_HINTS. Without an existing 20-byte value, all five start
    // at zero.
    std::uint32_t hints[5] = {0, 0, 0, 0, 0};
    const xcb_atom_t motifHints = atom(c, "_MOTIF_WM_HINTS");
    const auto old = property(c, id, motifHints, motifHints, 5);
    if (old && old->format == 32 && xcb_get_property_value_length(old.get()) == 20)
        std::memcpy(hints, xcb_get_property_value(old.get()), sizeof hints);
    // Adds the functions-present flag to any flag bits read above, then replaces the functions
    // field wholesale.
    hints[0] |= FunctionsGiven;
    hints[1] = motifFunctions;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motifHints, motifHints, 32, 5, hints);

    std::vector<xcb_atom_t> actions;
    for (const QString &name : allowedActions)
        actions.push_back(atom(c, name.toLatin1().constData()));
    // An empty allowedActions list writes a zero-length property.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 32,
                        std::uint32_t(actions.size()), actions.data());
    // Flushed so both properties reach the server before the caller goes on to map the window.
    xcb_flush(c);
}

} // namespace forms::x11
