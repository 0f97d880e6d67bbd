// The browse file-operation delegate's stand-in: its start and stop journalled.
#include "BRFileOpServiceDelegate.h"

#include "QVStandInJournal.h"

BRFileOpServiceDelegate::BRFileOpServiceDelegate(BRPlugin*, BRController*) {
  QVStandInJournal::started(QStringLiteral("BRFileOpServiceDelegate"), QStringLiteral("BRFileOpServiceDelegate"));
}

BRFileOpServiceDelegate::~BRFileOpServiceDelegate() {
  QVStandInJournal::stopped(QStringLiteral("BRFileOpServiceDelegate"));
}
