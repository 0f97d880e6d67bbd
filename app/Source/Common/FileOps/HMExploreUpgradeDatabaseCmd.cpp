// The catalogue upgrade command: the worker thread and the progress window it runs under.
#include "HMExploreUpgradeDatabaseCmd.h"

#include <QCoreApplication>

#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

// Runs the catalogue upgrade on a worker thread while the caller of upgrade() sits in the progress
// window's loop. The worker stores the result and changed keys, then ends the progress, which lets
// the loop return. The caller joins the thread before it reads the result.
HMExploreUpgradeDatabaseCmd::HMExploreUpgradeDatabaseCmd(ZarvoProgressMgr* progress, IQVExploreToolsForUpgrade* tools)
    : mProgress(progress), mTools(tools) {
  setObjectName(QStringLiteral("Database Upgrade"));
}

HMExploreUpgradeDatabaseCmd::~HMExploreUpgradeDatabaseCmd() { wait(); }

int HMExploreUpgradeDatabaseCmd::upgrade() {
  const QString title = QCoreApplication::translate("QThread", "Database Upgrade");
  if (mProgress) {
    mProgress->setTitle(title);
    mHandle = mProgress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
    mProgress->setCancelEnabled(false);
  }
  // Started only once mHandle is set, because run() ends the progress through it.
  start();
  if (mProgress) mProgress->runProgressIndeterminate(title, mHandle);
  // The worker ends the progress before its thread finishes, so the loop can return first; without
  // a progress manager this is the only thing that blocks.
  wait();
  if (mProgress) mProgress->endProgress(mHandle);
  return mResult;
}

namespace {

QList<QVExploreKey>& UpgradeTestKeys() {
  static QList<QVExploreKey> keys;
  return keys;
}

}  // namespace

QList<QVExploreKey> HMExploreUpgradeDatabaseCmd::keys() const {
  return UpgradeTestKeys().isEmpty() ? mChangedKeys : UpgradeTestKeys();
}

void HMExploreUpgradeDatabaseCmd::setKeysForTesting(const QList<QVExploreKey>& keys) { UpgradeTestKeys() = keys; }

void HMExploreUpgradeDatabaseCmd::run() {
  // A test may force the outcome ("HMExploreUpgradeDatabaseCmd::upgrade").
  mResult = QVStandInResults::forced("HMExploreUpgradeDatabaseCmd::upgrade");
  // A forced code, say 1003, skips the service: upgrade() returns 1003 and no changed keys are
  // gathered.
  if (mResult == 0) {
    HMHostConfig* config = HMHostConfig::sharedInstance();
    const QString productKey = config ? QVQtCF::toQString(config->productKey()) : QString();
    mResult = QVExploreService::sharedInstance()->upgrade(nullptr, mTools, productKey, &mChangedKeys, nullptr);
  }
  if (mProgress) mProgress->endProgress(mHandle);
}
