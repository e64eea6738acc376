/*
 * Picks the window system before QApplication is made, sets the program's info, then shows the
 * main form.
 */
#include "editor/frmmain.h"
#include "editor/program.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    forms::chooseWindowSystem();
    QApplication app(argc, argv);
    forms::setProgram(editor::programInfo());
    auto *main = new editor::frmMain;
    main->showModeless();
    return app.exec();
}
