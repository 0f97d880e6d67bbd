// Stand-in of the shared file-operation delegate: its start is journalled.
#include "HMFileOpServiceDelegateShared.h"

#include "QVStandInJournal.h"

HMFileOpServiceDelegateShared::HMFileOpServiceDelegateShared() {
  QVStandInJournal::started(QStringLiteral("HMFileOpServiceDelegateShared"),
                            QStringLiteral("HMFileOpServiceDelegateShared"));
}
