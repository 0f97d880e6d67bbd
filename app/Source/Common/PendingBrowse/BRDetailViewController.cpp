// The detail view controller's stand-in: its start and stop journalled.
#include "BRDetailViewController.h"

#include "QVStandInJournal.h"

BRDetailViewController::BRDetailViewController(BRController*, KTZHost*) {
  QVStandInJournal::started(QStringLiteral("BRDetailViewController"), QStringLiteral("BRDetailViewController"));
}

void BRDetailViewController::shutdown() { QVStandInJournal::stopped(QStringLiteral("BRDetailViewController")); }
