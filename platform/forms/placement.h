#pragma once
// Where a window goes on the screen, said to the window manager before the window is first
// mapped, so that it lands there from its first frame.
//
// A place is asked for in one of four ways: the frame's top-left corner at a point, the
// whole outer rectangle (frame included), centred with its frame in a rectangle, or the
// client area's corner at a point. Just before the window is mapped the frame it will get
// is learnt (asked of the window manager, or else the last frame seen on a window of the
// same kind), and position and size go to the window manager with the gravity that makes it
// put the right corner at the right point. When the window is first exposed the placement
// looks once where it really is: a window manager that ignored the request gets one
// correction, with the frame now known. After that the placement is settled and nothing is
// left pending: whatever later moves the window (the user, a window manager started late)
// stands.
#include "forms/windowkind.h"
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;
class QWindow;

namespace forms {

class Placement : public QObject {
    Q_OBJECT
public:
    explicit Placement(QWidget *window);

    void setKind(const WindowKind &kind);

    void placeFrameAt(const QPoint &topLeft);
    void placeOuterRect(const QRect &outer);
    void centreIn(const QRect &area);
    void placeClientAt(const QPoint &topLeft);
    bool hasRequest() const { return m_request != Request::None; }

    // Called when the window is about to be mapped (its show event): native window made,
    // not yet mapped.
    void beforeMap();
    // Whether the first look after mapping has been taken: the place the window got is final.
    bool isSettled() const { return m_settled; }
    // Where the client area was when the placement settled (logical pixels).
    QPoint settledClientPosition() const { return m_settledClient; }

    // The frame around the shown window, in logical pixels: as the window manager
    // publishes it on X, as Qt knows it elsewhere.
    QMargins frame() const;

    // How long the window manager gets to answer the question for the frame.
    static constexpr int FrameAnswerMs = 250;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Request { None, FramePosition, OuterRect, Centred, ClientPosition };

    void request(Request kind, const QRect &target);
    QMargins expectedFrame() const;
    void applyWith(const QMargins &frame);
    void lookOnce();
    void settle();
    QRect expectedClient(const QMargins &frame) const;
    QMargins toLogical(const QMargins &device) const;

    QWidget *m_window;
    QWindow *m_watched = nullptr;
    WindowHints m_hints;
    Request m_request = Request::None;
    QRect m_target;               // logical pixels: a corner, an outer rectangle or the area to centre in
    bool m_awaitingFirstLook = false;
    bool m_settled = false;
    QPoint m_settledClient;
};

} // namespace forms
