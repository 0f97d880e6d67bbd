// Stand-in of the publishing controller.
#include "PendingPublishController.h"

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

// Journals its start and turns down each publish request with the unsupported code, without
// looking at the photos beyond their number.
int BRPublishController::initialize() {
  return QVStandInJournal::started(QStringLiteral("BRPublishController"),
                                   QStringLiteral("BRPublishController::initialize"));
}

// The counter rises on each call, even for an empty list.
int BRPublishController::publish(const QList<QVExploreKey>& keys, QWidget*) {
  ++sPublishCount;
  QVLogWithParams(1, CFSTR("BRPublishController"), kQVResultUnsupported,
                  CFSTR("BRPublishController::publish() %d photos: publishing is not available"), int(keys.size()));
  return kQVResultUnsupported;
}
