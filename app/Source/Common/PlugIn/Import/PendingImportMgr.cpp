// Stand-in of the import manager.
#include "PendingImportMgr.h"

#include "QVStandInJournal.h"

int BRImportMgr::initialize(QVBackgroundTaskMgr*) {
  return QVStandInJournal::started(QStringLiteral("BRImportMgr"), QStringLiteral("BRImportMgr::initialize"));
}
