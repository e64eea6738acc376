#pragma once
// The find bar: Ctrl+F over the bottom of the page, Enter for the next match, Shift+Enter
// for the one before, Escape to close it.
#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEngineView;

namespace webview {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWebEngineView *view);
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(bool backward);
    void close();
    void place();

    QWebEngineView *m_view;
    QLineEdit *m_text;
    QLabel *m_result;
};

} // namespace webview
