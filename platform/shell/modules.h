#pragma once
// Where a program finds the modules it loads at run time (the page engine, the media
// engine): in lib/tavolin beside bin/, as both the build folder and an installation lay
// them out, and then beside the program itself.
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

// The module's file name, lib<module>.so.
QString moduleFileName(const char *module);
// The places to try, in order.
QStringList moduleFiles(const char *module);

// Loads the libraries listed beside the module file at `modulePath` (`<modulePath>.libs`,
// one name a line, deepest first, as the build writes it), one at a time, and returns how
// many loaded. Loading a module relocates every library it brings against all of them
// together; loaded one by one, deepest first, each is relocated against its own few
// dependencies, which takes a third less time for the media engine's two hundred, and the
// dynamic loader's lock is never held for long. The libraries stay loaded. A name that does
// not load is passed over (loading the module then loads it, or says what is missing), and
// without a list nothing is loaded.
int preloadLibraries(const QString &modulePath);

// Loads the module from the first of moduleFiles() that exists, its listed libraries
// first (preloadLibraries), and returns its entry point `symbol`. `beforeLoad` runs once
// a module file has been found, before anything is loaded. The module stays loaded. Null
// when no place has the module or none that has it loads with that entry point; `error`
// then says why.
QFunctionPointer moduleEntryPoint(const char *module, const char *symbol, QString *error,
                                  const std::function<void()> &beforeLoad = {});

} // namespace shell
