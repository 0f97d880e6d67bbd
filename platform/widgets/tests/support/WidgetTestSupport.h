// Shared support of the widget test binaries: the QApplication made by their common main and
// the private home (ZELK_HOME, with a 0700 XDG_RUNTIME_DIR inside) that each test runs in.
#pragma once

#include <string>

namespace widgettest {

// The home of the running test: a new temporary folder per test, removed after it.
const std::string& HomePath();

// Serves events for ms milliseconds, asleep while none come: a timer wakes the wait at the end
// (a loop of processEvents with a time limit returns at once when nothing is queued, and spins).
void ServeEventsFor(int ms);

}  // namespace widgettest
