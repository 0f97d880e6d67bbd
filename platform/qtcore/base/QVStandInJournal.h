// The record of what the stand-ins of outside services were asked to start and stop, in order:
// each start is also logged, so a run's log shows which services are stand-ins.
#pragma once

#include <QString>
#include <QStringList>

namespace QVStandInJournal {

// Logs "<name> started (stand-in)", appends name to the start journal and answers the result a
// test forced for operation (QVStandInResults), 0 when none. Any thread.
int started(const QString& name, const QString& operation);
// Appends name to the stop journal (nothing is logged). Any thread.
void stopped(const QString& name);
// The journals, oldest first.
QStringList starts();
QStringList stops();
// Empties both journals.
void clear();

}  // namespace QVStandInJournal
