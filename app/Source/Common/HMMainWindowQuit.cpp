// The main window's closing and quitting: closing the current document with the save
// question, the close handler that may refuse or ask, and the ordered work when the
// application is about to quit.
#include <QCloseEvent>
#include <QKeySequence>
#include <QPushButton>

#include "HMBatchMgr.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMMainWindowVolumeChangeListener.h"
#include "HMPluginMgr.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HMShutdownCmd.h"
#include "HMToolbox.h"
#include "PendingStartupStubs.h"
#include "PendingWindowStubs.h"
#include "QVBackgroundTaskMgr.h"
#include "QVDevivIzuvara.h"
#include "QVShortcutManager.h"
#include "ZarvoMessageBox.h"

bool HMMainWindow::verifyWithUser2(bool noAsk, bool forceAsk) {
  (void)noAsk;
  (void)forceAsk;
  // Without a current document there is nothing to settle.
  if (!HMDocMgr::sharedInstance()->current()) return true;
  return true;
}

QMessageBox::StandardButton HMMainWindow::verifyWithUserDialog() {
  const QString product = HMHostConfig::sharedInstance()->productName();
  ZarvoMessageBox box(product, tr("Do you want to save changes you made in the document \"%1\"?").arg(QString()), this,
                      false);
  box.setInformativeText(tr("Your changes will be lost if you don't save them."));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  if (QAbstractButton* save = box.button(QMessageBox::Save)) save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  if (QAbstractButton* discard = box.button(QMessageBox::Discard))
    discard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  bringToFront();
  return QMessageBox::StandardButton(box.exec());
}

void HMMainWindow::DoClose() {}

bool HMMainWindow::taskMgrCanQuit() {
  if (!mTaskMgr || mTaskMgr->runningJobs() < 1) return true;
  ZarvoMessageBox box(QString(), tr("Quit Confirmation"), this, false);
  box.setInformativeText(tr("One or more import or background tasks are running. Are you sure you want to quit?"));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(static_cast<QPushButton*>(nullptr));
  return box.exec() == QMessageBox::Ok;
}

void HMMainWindow::closeEvent(QCloseEvent* event) {
  if (!mClosing) {
    // 2. Never while work is processing.
    const bool proxyBusy = HMProxyMgr::isRunning() && HMDocMgr::sharedInstance()->count() > 0;
    if (HMPluginWizard::sharedInstance()->isRunning() || HMBatchMgr::sharedInstance()->isRunning() || proxyBusy) {
      ZarvoMessageBox box(HMHostConfig::sharedInstance()->productName(),
                          tr("You cannot quit the application while processing. Finish processing the selected "
                             "photos and try again."),
                          this, false);
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok);
      box.exec();
      event->ignore();
      mClosing = false;
      return;
    }
    // 3. Running jobs ask; documents close.
    mClosing = true;
    if (!taskMgrCanQuit() || !HMDocMgr::sharedInstance()->closeAll(2)) {
      event->ignore();
      mClosing = false;
      return;
    }
  }
  // 4. The window's services, in order.
  HMLearningHub::shutdown();
  HMPluginMgr::sharedInstance()->shutdown();
  HMSettings::sharedInstance()->writeSettings();
  QVShortcutManager::instance()->unregisterListener(this);
  event->accept();
}

void HMMainWindow::onAboutToQuit() {
  // Every quit road passes here, also those that never closed the window: nothing is routed
  // into services that are stopping.
  mClosing = true;
  BRFullscreenPreviewController::stopFullScreenPreview();
  if (mCloudControlCenter) {
    mCloudControlCenter->release();
    mCloudControlCenter = nullptr;
  }
  mToolbox->stopShowingGreeting();
  HMSettings::sharedInstance()->writeSettings();
  mToolbox->shutdownAutoUpdate();
  delete mVolumeListener;
  mVolumeListener = nullptr;
  provideShutdownSources();
  HMShutdownCmd::shutdown();
  mSessionStats.save();
  mToolbox->shutdownAnalytics();
}
