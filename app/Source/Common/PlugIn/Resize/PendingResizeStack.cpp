// Stand-in of the resize engine's stack model registry.
#include "PendingResizeStack.h"

#include "QVStandInJournal.h"

int GDStackCtrlr::registerModel(IQVHostConfig*) {
  return QVStandInJournal::started(QStringLiteral("GDStackCtrlr"), QStringLiteral("GDStackCtrlr::registerModel"));
}
