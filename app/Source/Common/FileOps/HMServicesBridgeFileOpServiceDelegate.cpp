// Stand-in of the catalogue bridge's file-operation delegate: its start is journalled.
#include "HMServicesBridgeFileOpServiceDelegate.h"

#include "QVStandInJournal.h"

HMServicesBridgeFileOpServiceDelegate::HMServicesBridgeFileOpServiceDelegate() {
  QVStandInJournal::started(QStringLiteral("HMServicesBridgeFileOpServiceDelegate"),
                            QStringLiteral("HMServicesBridgeFileOpServiceDelegate"));
}
