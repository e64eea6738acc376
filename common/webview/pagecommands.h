#pragma once
// What every page view offers beyond showing the page: the windows pages open, full
// screen, printing (Ctrl+P and window.print()), the find bar (Ctrl+F) and zoom from the
// keyboard (Ctrl+plus, Ctrl+minus, Ctrl+0).
class QWebEngineView;

namespace webview {

class Services;

void addPageCommands(QWebEngineView *view, Services *services);

} // namespace webview
