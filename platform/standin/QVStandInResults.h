// A small registry that only the stand-ins of outside frameworks consult: a test forces the
// result code of a named stand-in operation, so failing paths of callers can be exercised.
#pragma once

#include <QString>

namespace QVStandInResults {

// Makes the operation named name (for example "QVExploreService::initialize") answer code
// until cleared; 0 clears it. Any thread.
void force(const QString& name, int code);
// The forced code of the operation, 0 when none is forced.
int forced(const QString& name);
// Clears every forced result.
void clear();

}  // namespace QVStandInResults
