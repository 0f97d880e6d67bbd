// qvgrid debugpage PATH: the debug page's HTML of the catalogued item at PATH, as the debug
// window shows it (the same builder), on standard output.
#pragma once

#include <QStringList>

// Runs the command with its arguments (after "debugpage"): 0, 1 on a failure, 2 on bad usage.
int RunDebugPageCommand(const QStringList& args);
