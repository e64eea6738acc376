/*
 * A find strip laid over the bottom edge of a web view, kept in place through the view's resize
 * events. Typing, Enter and Next search forward, while Previous and Shift+Enter search back. The
 * page's findTextFinished signal fills the result label. Closing clears the page's marks and gives
 * focus back to the view.
 */
#include "webview/findbar.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace webview {

FindBar::FindBar(QWebEngineView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("findBar"));
    setAccessibleName(QStringLiteral("Find in page"));
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *label = new QLabel(QStringLiteral("F&ind:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setAccessibleName(QStringLiteral("Text to find"));
    label->setBuddy(m_text);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("findResult"));
    m_result->setMinimumWidth(90);
    auto *previous = new QPushButton(QStringLiteral("&Previous"), this);
    auto *next = new QPushButton(QStringLiteral("&Next"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close the find bar"));
    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_result);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(close);
    connect(m_text, &QLineEdit::textEdited, this, [this] { find(false); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { find(false); });
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    connect(next, &QPushButton::clicked, this, [this] { find(false); });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    // WidgetWithChildrenShortcut makes Escape active only while focus is in the bar or its
    // children.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { this->close(); });
    m_text->installEventFilter(this);
    view->installEventFilter(this);
    // Empty search text clears the label even when a result arrives. Otherwise the second of five
    // matches reads "2 of 5".
    connect(view->page(), &QWebEnginePage::findTextFinished, this, [this](const QWebEngineFindTextResult &result) {
        if (m_text->text().isEmpty())
            m_result->clear();
        else if (result.numberOfMatches() == 0)
            m_result->setText(QStringLiteral("Not found"));
        else
            m_result->setText(QStringLiteral("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    });
    // The bar starts hidden; open() places it and shows it.
    hide();
}

void FindBar::open()
{
    // Placed before showing so it appears at the current bottom edge. selectAll lets new typing
    // replace the last search.
    place();
    show();
    raise();
    m_text->setFocus();
    m_text->selectAll();
}

void FindBar::find(bool backward)
{
    m_view->findText(m_text->text(), backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void FindBar::close()
{
    m_view->findText(QString());   // takes the marks off the page
    m_result->clear();
    hide();
    m_view->setFocus();
}

void FindBar::place()
{
    // The bar takes the full view width and its own preferred height at the bottom. For example,
    // an 800x600 view and a 32-high bar give geometry (0,568,800,32).
    const int height = sizeHint().height();
    setGeometry(0, m_view->height() - height, m_view->width(), height);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are followed only while the bar is visible; open() places the bar again each time.
    if (watched == m_view && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Enter is handled here and returns true, so the line edit never gets the key and no
        // forward search follows. Plain Enter goes on to returnPressed.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            find(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace webview
