// The browse menus' stand-in: each step journalled, with the results a test forces.
#include "BRMenuController.h"

#include <QString>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

// Tracks two separate states, built and added. Building and destroying are journalled on a change
// of state only, while adding and removing just take a forced result.
BRMenuController::BRMenuController(BRController*) {}

int BRMenuController::initializeMenus() {
  if (fBuilt) return 0;
  // Set before the journal answers, so a repeated call returns 0 whatever the first one returned.
  fBuilt = true;
  return QVStandInJournal::started(QStringLiteral("BRMenuController"), QStringLiteral("BRMenuController::initializeMenus"));
}

int BRMenuController::addMenus() {
  const int rc = QVStandInResults::forced(QStringLiteral("BRMenuController::addMenus"));
  // A forced failure leaves the added state as it was.
  if (rc == 0) fAdded = true;
  return rc;
}

int BRMenuController::removeMenus() {
  const int rc = QVStandInResults::forced(QStringLiteral("BRMenuController::removeMenus"));
  if (rc == 0) fAdded = false;
  return rc;
}

void BRMenuController::destroyMenus() {
  if (!fBuilt) return;
  fBuilt = false;
  QVStandInJournal::stopped(QStringLiteral("BRMenuController"));
}
