#pragma once
// Where a program finds the modules it loads at run time (the page engine, the media
// engine): in lib/tavolin beside bin/, as both the build folder and an installation lay
// them out, and then beside the program itself.
#include <QString>
#include <QStringList>

namespace shell {

// The module's file name, lib<module>.so.
QString moduleFileName(const char *module);
// The places to try, in order.
QStringList moduleFiles(const char *module);

} // namespace shell
