// Stand-in of the sidecar update dialog the main window's start-up starts.
#include "PendingStartupStubs.h"

#include "QVStandInJournal.h"

void HMSidecarUpdateDialog::initialize(QWidget*) {
  QVStandInJournal::started(QStringLiteral("HMSidecarUpdateDialog"),
                            QStringLiteral("HMSidecarUpdateDialog::initialize"));
}
