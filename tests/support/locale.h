#pragma once
// Whether a test process really runs under the locale its run asked for with LC_ALL.
#include <QString>

namespace tavtest {

// Empty when the process runs under the locale named by LC_ALL (or when LC_ALL is not
// set); otherwise what is wrong. A locale that is missing makes the C library fall
// back to "C" without a word while Qt still reports the asked one, so a run meant to
// catch decimal commas would pass without ever seeing one. Call it in initTestCase,
// before anything changes the process's locale.
QString localeProblem();

} // namespace tavtest
