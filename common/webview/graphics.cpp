#include "webview/graphics.h"
#include <QCoreApplication>
#include <QOpenGLContext>

// QtGui's own set-up of the shared context, which it exports for code outside Qt.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace webview::graphics {

bool provideSharedContext()
{
    // Qt would make this context at start-up when asked to, which costs every program that
    // holds a view the loading of the system's GL driver whether it ever shows a page or not;
    // here it is made when the first view is, just before its window's first paint would
    // load the driver anyway.
    static const bool available = [] {
        if (QOpenGLContext::globalShareContext())
            return true;
        auto *context = new QOpenGLContext(QCoreApplication::instance());
        if (!context->create()) {
            // No OpenGL here. A context that was never made must not become the shared one:
            // the engine would take it for working OpenGL.
            delete context;
            return false;
        }
        qt_gl_set_global_share_context(context);
        return true;
    }();
    return available;
}

} // namespace webview::graphics
