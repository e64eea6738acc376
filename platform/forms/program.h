#pragma once
// The running program's identity, the end of the program, fonts and the mouse pointer.
#include <QString>
#include <functional>

class QWidget;

namespace forms {

struct ProgramInfo {
    QString title;        // default caption of message boxes
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// "Version 1.0.12": the three numbers in plain decimal.
QString versionText(const ProgramInfo &info);

// Called by each program's main before it makes its QApplication. In a Wayland session
// that also offers X (XWayland: DISPLAY is set) the program runs on X, where it places its
// own windows: centred ones, the player's fixed spot, windows that cannot be moved. A
// native Wayland window goes wherever the compositor puts it. A platform the user chose
// in QT_QPA_PLATFORM stands; a Wayland session without X gets Qt's own choice.
void chooseWindowSystem();

// Called once by each program's main (and by tests) before any window is created.
// Also installs the substitutes for the fonts the windows ask for, and takes back the
// platform choice from the environment, so programs started from this one choose theirs.
void setProgram(const ProgramInfo &info);
const ProgramInfo &program();

// Ends the program at once: every window is hidden, no Unload code runs, and the
// event loop (nested ones included) returns. Tests replace the final step so the
// test process lives on and can see that the program ended.
void endProgram();
void setEndProgramHandler(std::function<void()> handler);  // empty: quit the application
int endProgramCount();  // how often endProgram ran since the program started

// The window-wide mouse pointer, by the toolkit's codes: 0 default, 1 arrow,
// 2 cross-hair, 3 I-beam, 11 hourglass, 12 no-drop, 99 custom (treated as default).
void setMousePointer(QWidget *window, int code);
int mousePointer(const QWidget *window);

} // namespace forms
