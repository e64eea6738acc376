#include "forms/placement.h"
#include "forms/x11window.h"
#include <QEvent>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace forms {

namespace {

// The last frame seen around a window of each kind in this program, by its window flags:
// the guess for the next one where the window manager does not say beforehand.
QHash<int, QMargins> &framesSeen()
{
    static QHash<int, QMargins> seen;
    return seen;
}

int logical(int devicePixels, qreal ratio) { return int(std::lround(devicePixels / ratio)); }

} // namespace

Placement::Placement(QWidget *window) : QObject(window), m_window(window) {}

void Placement::setKind(const WindowKind &kind) { m_hints = windowHints(kind); }

void Placement::placeFrameAt(const QPoint &topLeft) { request(Request::FramePosition, QRect(topLeft, QSize())); }
void Placement::placeOuterRect(const QRect &outer) { request(Request::OuterRect, outer); }
void Placement::centreIn(const QRect &area) { request(Request::Centred, area); }
void Placement::placeClientAt(const QPoint &topLeft) { request(Request::ClientPosition, QRect(topLeft, QSize())); }

void Placement::request(Request kind, const QRect &target)
{
    m_request = kind;
    m_target = target;
    if (!m_window->isVisible())
        return;   // said to the window manager just before the window is mapped
    // A window on the screen already has its frame, or never gets one.
    m_window->setGeometry(expectedClient(frame()));
    if (m_settled) {
        m_request = Request::None;
        m_settledClient = m_window->geometry().topLeft();
    }
}

QMargins Placement::toLogical(const QMargins &device) const
{
    const QWindow *handle = m_window->windowHandle();
    const qreal ratio = handle ? handle->devicePixelRatio() : 1.0;
    return QMargins(logical(device.left(), ratio), logical(device.top(), ratio), logical(device.right(), ratio),
                    logical(device.bottom(), ratio));
}

QMargins Placement::frame() const
{
    const QWindow *handle = m_window->windowHandle();
    if (!handle || !m_window->isVisible())
        return QMargins();
    if (x11::isX11(handle))
        return toLogical(x11::frameExtents(handle).value_or(QMargins()));
    return handle->frameMargins();
}

QMargins Placement::expectedFrame() const
{
    const QWindow *handle = m_window->windowHandle();
    if (!x11::isX11(handle))
        return handle ? handle->frameMargins() : QMargins();
    if (!x11::windowManagerRuns(handle))
        return QMargins();
    // A frame seen on a window of the same kind is what this one gets. The window manager's
    // answer comes next: some answer with the frame of an ordinary window for every kind
    // (metacity's title bar of a tool window is two pixels lower than it says).
    const auto seen = framesSeen().constFind(int(m_hints.flags));
    if (seen != framesSeen().constEnd())
        return *seen;
    return toLogical(x11::requestFrameExtents(handle, FrameAnswerMs).value_or(QMargins()));
}

QRect Placement::expectedClient(const QMargins &frame) const
{
    const QPoint inside(frame.left(), frame.top());
    const QSize client = m_window->size();
    switch (m_request) {
    case Request::None:
        return m_window->geometry();
    case Request::ClientPosition:
        return QRect(m_target.topLeft(), client);
    case Request::FramePosition:
        return QRect(m_target.topLeft() + inside, client);
    case Request::OuterRect:
        return QRect(m_target.topLeft() + inside, m_target.size().shrunkBy(frame));
    case Request::Centred: {
        const QSize outer = client.grownBy(frame);
        const QPoint corner = m_target.topLeft()
            + QPoint((m_target.width() - outer.width()) / 2, (m_target.height() - outer.height()) / 2);
        return QRect(corner + inside, client);
    }
    }
    return m_window->geometry();
}

void Placement::beforeMap()
{
    QWindow *handle = m_window->windowHandle();
    if (!handle)
        return;
    if (handle != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = handle;
        handle->installEventFilter(this);
    }
    if (m_hints.limitsFunctions)
        x11::setFunctions(handle, m_hints.motifFunctions, m_hints.allowedActions);
    m_settled = false;
    m_awaitingFirstLook = true;
    if (m_request == Request::None)
        return;
    const QMargins frame = expectedFrame();
    const QRect client = expectedClient(frame);
    if (m_request == Request::ClientPosition || !x11::isX11(handle)) {
        // A client position: Qt gives it with static gravity, the client's own corner.
        // Elsewhere than on X the frame is known already, or there is none to count.
        m_window->setGeometry(client);
        return;
    }
    // The corner is the frame's: given frame-inclusive, Qt asks the window manager for
    // north-west gravity, which puts the frame's corner at the point whatever the frame
    // turns out to be. The widget holds the same rectangle as its native window until the
    // window manager has placed it, or Qt, showing the window, would place it again as a
    // client position.
    const QPoint corner = client.topLeft() - QPoint(frame.left(), frame.top());
    m_window->setGeometry(QRect(corner, client.size()));
    handle->setFramePosition(corner);
}

bool Placement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && m_awaitingFirstLook) {
        if (event->type() == QEvent::Expose && m_watched->isExposed())
            lookOnce();
        else if (event->type() == QEvent::Hide)
            settle();
    }
    return QObject::eventFilter(watched, event);
}

void Placement::lookOnce()
{
    m_awaitingFirstLook = false;
    QWindow *handle = m_window->windowHandle();
    const auto seen = x11::clientGeometry(handle);
    if (!seen || !x11::windowManagerRuns(handle)) {
        // No window manager (or not X): what the program asked for is where the window is.
        settle();
        return;
    }
    const QMargins frame = toLogical(x11::frameExtents(handle).value_or(QMargins()));
    framesSeen().insert(int(m_hints.flags), frame);
    const qreal ratio = handle->devicePixelRatio();
    const QRect actual(logical(seen->x(), ratio), logical(seen->y(), ratio), logical(seen->width(), ratio),
                       logical(seen->height(), ratio));
    if (m_request != Request::None) {
        const QRect wanted = expectedClient(frame);
        // A window manager that ignored the request, or a frame unlike the one expected:
        // one correction, with the frame now known. At a fractional scale a pixel of
        // rounding between logical and device pixels is no reason to move.
        const int slack = qFuzzyCompare(ratio, 1.0) ? 0 : 1;
        const auto near = [slack](int a, int b) { return std::abs(a - b) <= slack; };
        if (!near(actual.x(), wanted.x()) || !near(actual.y(), wanted.y())
            || (m_request == Request::OuterRect
                && (!near(actual.width(), wanted.width()) || !near(actual.height(), wanted.height())))) {
            m_window->setGeometry(wanted);
        }
        m_settledClient = wanted.topLeft();
    } else {
        m_settledClient = actual.topLeft();
    }
    m_settled = true;
    m_request = Request::None;
}

void Placement::settle()
{
    m_awaitingFirstLook = false;
    m_settled = true;
    m_request = Request::None;
    m_settledClient = m_window->geometry().topLeft();
}

} // namespace forms
