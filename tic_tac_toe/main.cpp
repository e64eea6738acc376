/*
 * Starts the game: chooses the window system before QApplication exists, registers the program
 * information, then shows Form1 modeless.
 */
#include "tic_tac_toe/form1.h"
#include "tic_tac_toe/program.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    forms::chooseWindowSystem();
    QApplication app(argc, argv);
    forms::setProgram(gridlark::programInfo());
    auto *game = new gridlark::Form1;
    game->showModeless();
    return app.exec();
}
