#include "forms/form.h"
#include "forms/colors.h"
#include "forms/placement.h"
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace forms {

namespace {
bool g_modalBlocks = true;
}

void Form::setModalShowBlocks(bool blocks) { g_modalBlocks = blocks; }
bool Form::modalShowBlocks() { return g_modalBlocks; }

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window), m_placement(new Placement(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    applyFlags();
}

Form::~Form() = default;

void Form::setBorderStyle(BorderStyle style)
{
    m_kind.border = style;
    if (style == BorderStyle::FixedToolWindow || style == BorderStyle::FixedDialog) {
        m_kind.minButton = false;
        m_kind.maxButton = false;
    }
    applyFlags();
    if (m_clientPx.isValid())
        setClientSizeTwips(int(twips(m_clientPx.width())), int(twips(m_clientPx.height())));
}

void Form::setMinButton(bool on) { m_kind.minButton = on; applyFlags(); }
void Form::setMaxButton(bool on) { m_kind.maxButton = on; applyFlags(); }
void Form::setControlBox(bool on) { m_kind.controlBox = on; applyFlags(); }
void Form::setShowInTaskbar(bool on) { m_kind.taskbar = on; applyFlags(); }
void Form::setMovable(bool on) { m_kind.movable = on; applyFlags(); }

void Form::applyFlags()
{
    m_placement->setKind(m_kind);
    const Qt::WindowFlags flags = windowHints(m_kind).flags;
    if (flags == windowFlags())
        return;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void Form::setClientSizeTwips(int width, int height)
{
    m_clientPx = QSize(px(width), px(height));
    const bool fixed = m_kind.border != BorderStyle::Sizable;
    if (fixed) {
        setFixedSize(m_clientPx);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(m_clientPx);
    }
}

void Form::setStartUpPosition(StartUpPosition position, QPoint manualTwips)
{
    m_startUp = position;
    m_manualTwips = manualTwips;
}

void Form::setBackColor(std::uint32_t value)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color(value));
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    formLoad();
    emit loaded();
}

void Form::showModeless(QWidget *owner)
{
    if (owner && owner != parentWidget()) {
        m_owner = owner;
        setParent(owner, windowFlags());
    }
    load();
    if (!m_loaded || m_unloading)
        return;   // Load unloaded the window again
    // Every window without an owner keeps the program alive, tool windows and borderless
    // ones included (Qt leaves those out): closing the last one ends the program.
    if (!parentWidget())
        setAttribute(Qt::WA_QuitOnClose, true);
    show();
}

void Form::showModal(QWidget *owner)
{
    m_modal = true;
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> self(this);
    showModeless(owner);
    if (!self || !g_modalBlocks || !isVisible())
        return;
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    loop.exec();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    m_unloading = true;
    m_cancelUnload = false;
    formUnload();
    if (m_cancelUnload) {
        m_cancelUnload = false;
        m_unloading = false;
        event->ignore();
        return;
    }
    event->accept();
    emit unloaded();
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    formResize();
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The native window exists now and is mapped right after this event: the last moment to
    // tell the window manager where it goes.
    if (!m_placed)
        placeAtFirstShow();
    m_placement->beforeMap();
}

QRect Form::centringArea() const
{
    if (m_startUp == StartUpPosition::CenterOwner) {
        if (QWidget *owner = m_owner ? m_owner : parentWidget()) {
            // An owner of ours counts the frame its window manager publishes.
            if (const auto *form = qobject_cast<const Form *>(owner->window()))
                return form->outerGeometry();
            return owner->window()->frameGeometry();
        }
    }
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    return scr ? scr->geometry() : QRect(0, 0, 1024, 768);
}

void Form::placeAtFirstShow()
{
    m_placed = true;
    switch (m_startUp) {
    case StartUpPosition::Manual:
        // The manual position is that of the client area.
        m_placement->placeClientAt(QPoint(px(m_manualTwips.x()), px(m_manualTwips.y())));
        return;
    case StartUpPosition::CenterOwner:
    case StartUpPosition::CenterScreen:
        // A place the window's Load asked for wins over the design's centring.
        if (!m_placement->hasRequest())
            m_placement->centreIn(centringArea());
        return;
    case StartUpPosition::WindowsDefault:
        return;
    }
}

void Form::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A window that may not be moved is not offered for moving by the window manager. Where
    // something moves it all the same (a desktop that ignores that, a tool that moves windows
    // itself), it goes back where it was placed.
    if (m_kind.movable || !m_placement->isSettled() || m_restoringPosition || windowState() != Qt::WindowNoState
        || geometry().topLeft() == m_placement->settledClientPosition())
        return;
    QPointer<Form> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || self->geometry().topLeft() == self->m_placement->settledClientPosition())
            return;
        self->m_restoringPosition = true;
        self->setGeometry(QRect(self->m_placement->settledClientPosition(), self->size()));
        self->m_restoringPosition = false;
    });
}

void Form::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    emit mouseMoved();
}

void Form::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
}

WindowState Form::windowStateValue() const
{
    if (windowState() & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (windowState() & Qt::WindowMaximized)
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::setWindowStateValue(WindowState state)
{
    switch (state) {
    case WindowState::Minimized: setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
    case WindowState::Maximized: setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    case WindowState::Normal: setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
}

// The frame is the one the window manager publishes, not Qt's own reckoning of it.
QRect Form::outerGeometry() const { return geometry().marginsAdded(m_placement->frame()); }
int Form::leftTwips() const { return int(twips(outerGeometry().left())); }
int Form::topTwips() const { return int(twips(outerGeometry().top())); }
int Form::widthTwips() const { return int(twips(outerGeometry().width())); }
int Form::heightTwips() const { return int(twips(outerGeometry().height())); }

void Form::setOuterGeometryTwips(int left, int top, int width, int height)
{
    m_placement->placeOuterRect(QRect(px(left), px(top), px(width), px(height)));
}

void Form::moveTwips(int left, int top)
{
    m_placement->placeFrameAt(QPoint(px(left), px(top)));
}

} // namespace forms
