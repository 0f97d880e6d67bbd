// The catalogue preview generator's stand-in: its start and stop journalled.
#include "BRPreviewGeneratorBridge.h"

#include <QString>

#include "QVStandInJournal.h"

BRPreviewGeneratorBridge::BRPreviewGeneratorBridge() {
  QVStandInJournal::started(QStringLiteral("BRPreviewGeneratorBridge"), QStringLiteral("BRPreviewGeneratorBridge"));
}

void BRPreviewGeneratorBridge::setShuttingDown() {
  fShuttingDown = true;
  QVStandInJournal::stopped(QStringLiteral("BRPreviewGeneratorBridge"));
}
