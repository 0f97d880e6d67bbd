// The browse preview's stand-in: its start journalled.
#include "BRPreview.h"

#include "QVStandInJournal.h"

BRPreview::BRPreview(BRController*, BRGridController*) {
  QVStandInJournal::started(QStringLiteral("BRPreview"), QStringLiteral("BRPreview"));
}
