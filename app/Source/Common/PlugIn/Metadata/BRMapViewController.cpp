// The map view controller's stand-in: its start and stop journalled.
#include "BRMapViewController.h"

#include <QString>

#include "QVStandInJournal.h"

BRMapViewController::BRMapViewController(IBRMapViewToController* view, BRController*) : fView(view) {
  QVStandInJournal::started(QStringLiteral("BRMapViewController"), QStringLiteral("BRMapViewController"));
}

void BRMapViewController::shutdown() { QVStandInJournal::stopped(QStringLiteral("BRMapViewController")); }
