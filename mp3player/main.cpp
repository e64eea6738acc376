/*
 * Starts the program, shows its main window without blocking, and runs Qt's event loop until the
 * program ends.
 */
#include "mp3player/form1.h"
#include "mp3player/program.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    forms::chooseWindowSystem();
    QApplication app(argc, argv);
    forms::setProgram(mp3player::programInfo());
    // Not deleted here: a Form deletes itself when closed, and closing the last window without an
    // owner ends exec.
    auto *player = new mp3player::Form1;
    player->showModeless();
    return app.exec();
}
