#pragma once
// What the text area's tests share: a text area to test, its state written as text, and
// ways to press keys, click, drag and use the context menu as a user does.
//
// States are written as text with the caret as '|' and, when something is selected, the
// anchor as '^': "ab^cd|e" is "abcde" with "cd" selected from left to right.
#include "editor/textarea.h"
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <memory>

namespace textareatest {

using editor::TextArea;
using editor::TextBuffer;

// A text area in a fixed font and size, shown; the test waits for it to be active.
inline std::unique_ptr<TextArea> newTextArea()
{
    auto area = std::make_unique<TextArea>(nullptr, QStringLiteral("ctrlTextEdit"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11.25);
    area->setFont(font);
    area->resize(320, 200);
    area->show();
    area->activateWindow();
    return area;
}

struct Notation {
    QString text;
    qsizetype anchor = 0, caret = 0;
};

inline Notation parse(QString notation)
{
    Notation n;
    const qsizetype anchorMark = notation.indexOf(QLatin1Char('^'));
    const qsizetype caretMark = notation.indexOf(QLatin1Char('|'));
    Q_ASSERT(caretMark >= 0);
    if (anchorMark < 0) {
        n.anchor = n.caret = caretMark;
    } else {
        n.anchor = anchorMark < caretMark ? anchorMark : anchorMark - 1;
        n.caret = caretMark < anchorMark ? caretMark : caretMark - 1;
    }
    n.text = notation.remove(QLatin1Char('^')).remove(QLatin1Char('|'));
    return n;
}

inline QString state(const TextArea &area)
{
    QString text = area.toPlainText();
    const qsizetype caret = area.caret(), anchor = area.anchor();
    if (anchor == caret)
        return text.insert(caret, QLatin1Char('|'));
    // The later mark first, so the earlier position stays where it is.
    if (anchor > caret)
        return text.insert(anchor, QLatin1Char('^')).insert(caret, QLatin1Char('|'));
    return text.insert(caret, QLatin1Char('|')).insert(anchor, QLatin1Char('^'));
}

inline void set(TextArea &area, const QString &notation)
{
    const Notation n = parse(notation);
    area.setPlainText(n.text);
    area.setSelection(n.anchor, n.caret);
}

// Where a position is on screen: the middle of the caret drawn there.
inline QPoint pointOf(TextArea &area, qsizetype position)
{
    const qsizetype anchor = area.anchor(), caret = area.caret();
    area.setCaret(position);
    const QPoint point = area.caretRect().center();
    area.setSelection(anchor, caret);
    return point;
}

// Asks as an input method does, through the event that the focus widget answers.
inline QVariant imQuery(TextArea &area, Qt::InputMethodQuery query)
{
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(&area, &event);
    return event.value(query);
}

inline bool caretInView(const TextArea &area)
{
    return area.viewport()->rect().contains(area.caretRect());
}

inline QString lines(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QStringLiteral("line %1").arg(i);
    return all.join(QLatin1Char('\n'));
}

inline void press(TextArea &area, QKeyCombination key)
{
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
}

inline void pressText(TextArea &area, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Press, &area, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, &area, key, text, modifiers);
}

inline void doubleClick(TextArea &area, QPoint point)
{
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(area.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, point);
}

inline void drag(TextArea &area, QPoint from, QPoint to)
{
    QTest::mousePress(area.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(area.viewport(), (from + to) / 2);
    QTest::mouseMove(area.viewport(), to);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, to);
}

inline QString caption(const QAction *action)
{
    return action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// Catches the context menu when it is shown and hands it to a function on the next turn of
// the event loop (the menu's own, should it run one), while the menu is up.
class MenuCatcher : public QObject {
public:
    explicit MenuCatcher(std::function<void(QMenu *)> use) : m_use(std::move(use)) { qApp->installEventFilter(this); }
    ~MenuCatcher() override { qApp->removeEventFilter(this); }
    bool used = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && event->type() == QEvent::Show && !m_caught) {
            m_caught = true;
            QMetaObject::invokeMethod(this, [this, menu] {
                m_use(menu);
                used = true;
                if (menu->isVisible())
                    menu->close();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void(QMenu *)> m_use;
    bool m_caught = false;
};

struct MenuEntry {
    QString caption;
    bool enabled;
};

// Right-clicks the text area, notes what its menu offers and clicks the entry `choice`
// (a caption without its underline mark), or closes the menu when there is none.
inline QList<MenuEntry> contextMenu(TextArea &area, const QString &choice = QString())
{
    QList<MenuEntry> entries;
    MenuCatcher catcher([&](QMenu *menu) {
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            entries.append({caption(action), action->isEnabled()});
            if (caption(action) == choice)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
    const QPoint point = area.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, area.viewport()->mapToGlobal(point));
    QApplication::sendEvent(area.viewport(), &event);
    for (int turn = 0; turn < 100 && !catcher.used; ++turn)
        QCoreApplication::processEvents();
    if (!catcher.used)
        qWarning("no context menu came up");
    return entries;
}

inline QStringList enabledEntries(const QList<MenuEntry> &entries)
{
    QStringList enabled;
    for (const MenuEntry &entry : entries)
        if (entry.enabled)
            enabled << entry.caption;
    return enabled;
}

using Action = std::function<void(TextArea &)>;

} // namespace textareatest

Q_DECLARE_METATYPE(textareatest::Action)
