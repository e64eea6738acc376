/*
 * Keeps the running program's identity and end-of-program hook in file-level state, maps the
 * toolkit's pointer codes onto Qt cursors, and picks the window system before Qt starts.
 * chooseWindowSystem runs first. g_choseX lets the later setProgram remove only a platform value
 * this code put there, never one the user set.
 */
#include "forms/program.h"
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QWidget>

namespace forms {

namespace {
ProgramInfo g_program;
std::function<void()> g_endHandler;
int g_endCount = 0;
bool g_choseX = false;   // QT_QPA_PLATFORM was set here, not by the user
// The code given to setMousePointer is kept on the widget under this dynamic property name, so
// mousePointer can return it even where several codes share one cursor.
const char *const PointerProperty = "forms_mousePointer";

void installFontSubstitutes()
{
    // The windows name the fonts of the platform they were designed on. Debian ships
    // metric-compatible or look-alike families for each; fontconfig knows some of these
    // aliases already, Qt is told all of them so the choice is the same everywhere.
    QFont::insertSubstitutions(QStringLiteral("Trebuchet MS"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}
} // namespace

QString versionText(const ProgramInfo &info)
{
    return QStringLiteral("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
}

void chooseWindowSystem()
{
    // A user's QT_QPA_PLATFORM is left alone, and without DISPLAY there is no X server to switch
    // to, so both cases return before any Wayland check.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!wayland)
        return;
    // Example: WAYLAND_DISPLAY and DISPLAY both set, QT_QPA_PLATFORM unset: Qt is sent to xcb, and
    // the flag records that the value came from here.
    qputenv("QT_QPA_PLATFORM", "xcb");
    g_choseX = true;
}

void setProgram(const ProgramInfo &info)
{
    if (g_choseX) {
        qunsetenv("QT_QPA_PLATFORM");
        g_choseX = false;
    }
    g_program = info;
    installFontSubstitutes();
}

const ProgramInfo &program() { return g_program; }

void endProgram()
{
    // Counted before the windows are hidden and the handler runs, so a test handler that reads
    // endProgramCount already sees this call.
    ++g_endCount;
    // hide, not close: no close event reaches a Form, so its Unload code never runs.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    if (g_endHandler)
        g_endHandler();
    else
        QCoreApplication::exit(0);  // leaves nested loops as well
}

void setEndProgramHandler(std::function<void()> handler) { g_endHandler = std::move(handler); }
int endProgramCount() { return g_endCount; }

void setMousePointer(QWidget *window, int code)
{
    if (!window)
        return;
    window->setProperty(PointerProperty, code);
    switch (code) {
    case 1: window->setCursor(Qt::ArrowCursor); break;
    case 2: window->setCursor(Qt::CrossCursor); break;
    case 3: window->setCursor(Qt::IBeamCursor); break;
    case 4: window->setCursor(Qt::SizeAllCursor); break;   // icon
    case 5: window->setCursor(Qt::SizeAllCursor); break;
    case 6: window->setCursor(Qt::SizeBDiagCursor); break;
    case 7: window->setCursor(Qt::SizeVerCursor); break;
    case 8: window->setCursor(Qt::SizeFDiagCursor); break;
    case 9: window->setCursor(Qt::SizeHorCursor); break;
    case 10: window->setCursor(Qt::UpArrowCursor); break;
    case 11: window->setCursor(Qt::WaitCursor); break;
    case 12: window->setCursor(Qt::ForbiddenCursor); break;
    case 13: window->setCursor(Qt::BusyCursor); break;
    case 14: window->setCursor(Qt::WhatsThisCursor); break;
    case 15: window->setCursor(Qt::SizeAllCursor); break;
    // Codes outside 1 to 15, such as 0 and 99, restore the inherited cursor. The property still
    // holds the code given, so mousePointer(w) returns 99 after setMousePointer(w, 99).
    default: window->unsetCursor(); break;
    }
}

int mousePointer(const QWidget *window)
{
    // A null window, or one never given a code, reads as 0, since an unset property converts to 0.
    return window ? window->property(PointerProperty).toInt() : 0;
}

} // namespace forms
