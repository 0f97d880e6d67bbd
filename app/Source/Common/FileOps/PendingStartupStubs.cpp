// Stand-ins of the file operations' services the main window's start-up starts.
#include "PendingStartupStubs.h"

#include "QVStandInJournal.h"

void HMSidecarUpdateDialog::initialize(QWidget*) {
  QVStandInJournal::started(QStringLiteral("HMSidecarUpdateDialog"),
                            QStringLiteral("HMSidecarUpdateDialog::initialize"));
}

HMExploreSvcListener::HMExploreSvcListener() {
  QVStandInJournal::started(QStringLiteral("HMExploreSvcListener"), QStringLiteral("HMExploreSvcListener"));
}

HMNDSvcListener::HMNDSvcListener() {
  QVStandInJournal::started(QStringLiteral("HMNDSvcListener"), QStringLiteral("HMNDSvcListener"));
}
