// The main window's closing and quitting: closing the current document with the save
// question, the close handler that may refuse or ask, and the ordered work when the
// application is about to quit.
#include <QCloseEvent>
#include <QKeySequence>
#include <QPushButton>

#include "HMBatchMgr.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "HMMainWindow.h"
#include "HMMainWindowVolumeChangeListener.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HMShutdownCmd.h"
#include "HMToolbox.h"
#include "HMUtils.h"
#include "KTZPluginInfo.h"
#include "HMRestore.h"
#include "BRFullscreenPreviewController.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVBackgroundTaskMgr.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "QVQtLocale.h"
#include "QVShortcutManager.h"
#include "ZarvoApplication.h"
#include "ZarvoMessageBox.h"

namespace {
// How long a signal's quit waits for the cancelled jobs to end before it goes on.
int sSignalQuitJobWaitMs = 10000;
int sSignalQuitForTesting = -1;
}  // namespace

bool HMMainWindow::verifyWithUser2(bool noAsk, bool forceAsk) {
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  HMDoc* doc = docs->current();
  HMPlugin* module = modules->curPlugin();
  // 1. Nothing to settle without a document or a module.
  if (!doc || !module) return true;
  const KTZPluginInfo& info = module->info();
  const bool nonDestructive = info.nonDestructive;
  const bool browser = info.isBrowser;
  if (doc->dirty() || nonDestructive) {
    // 2.1 The question: always for a host's document, in a destructive module, or when forced;
    // a non-destructive module keeps the user's work by being left with its own done mode.
    if (!noAsk && (doc->sourceKind == 2 || !nonDestructive || forceAsk)) {
      const QMessageBox::StandardButton answer = verifyWithUserDialog();
      if (answer == QMessageBox::Discard) {
        if (!browser) modules->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeUser, false);
        if (docs->current() == doc) DoClose();
        return true;
      }
      if (answer != QMessageBox::Save) return false;
    }
    // 2.2 Leaving the module (a browser stays; its mode counts as done).
    KTZExitMode mode = kKTZExitModeApply;
    if (!browser) {
      mode = nonDestructive ? kKTZExitModeNonDestructive : kKTZExitModeApply;
      modules->exitPlugin2(mode, kSwitchPluginModeUser, false);
    }
    // 2.3 Leaving made another document current (or closed this one): done.
    if (docs->current() != doc) return true;
    // 2.4 The save; any failure or the user's cancel keeps the document open with its work.
    if (mode == kKTZExitModeApply || doc->homePluginID == HMConstants::kQVKTZPluginIDDovraLayers) {
      if (docs->save(doc) != 0) return false;
    }
    DoClose();
    return true;
  }
  // 3. No changes in a destructive module.
  if (!browser && info.editsPhotos) modules->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeUser, false);
  if (docs->current() == doc) DoClose();
  return true;
}

QMessageBox::StandardButton HMMainWindow::verifyWithUserDialog() {
  const QString product = HMHostConfig::sharedInstance()->productName();
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  const QString name = doc ? doc->displayName() : QString();
  ZarvoMessageBox box(product, tr("Do you want to save changes you made in the document \"%1\"?").arg(name), this,
                      false);
  box.setInformativeText(tr("Your changes will be lost if you don't save them."));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  if (QAbstractButton* save = box.button(QMessageBox::Save)) save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  if (QAbstractButton* discard = box.button(QMessageBox::Discard)) {
    discard->setText(tr("Don't Save"));
    // German has its own word for "don't": the shortcut follows it.
    discard->setShortcut(QKeySequence(Qt::CTRL | (QVQtLocale::isGermanLanguage() ? Qt::Key_N : Qt::Key_D)));
  }
  bringToFront();
  return QMessageBox::StandardButton(box.exec());
}

void HMMainWindow::DoClose() {
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  HMDoc* doc = docs->current();
  if (!doc || !doc->docTab()) return;
  // The first remaining document, in the manager's order, with a tab of its own.
  HMDoc* next = nullptr;
  for (int i = 0; i < docs->count() && !next; ++i) {
    HMDoc* other = docs->docAtIndex(i);
    if (other != doc && other->docTab()) next = other;
  }
  docs->removeDoc(doc, next == nullptr);
  if (next) docs->setCurrent(next, true);
}

bool HMMainWindow::quitAskedBySignal() {
  if (sSignalQuitForTesting >= 0) return sSignalQuitForTesting > 0;
  const auto* app = qobject_cast<const ZarvoApplication*>(QCoreApplication::instance());
  return app && app->quitEventsPosted() > 0;
}

void HMMainWindow::setSignalQuitForTesting(int asked, int jobWaitMs) {
  sSignalQuitForTesting = asked;
  if (jobWaitMs >= 0) sSignalQuitJobWaitMs = jobWaitMs;
}

void HMMainWindow::cancelJobsAtSignalQuit() {
  if (!mTaskMgr) return;
  // Each job's own cancel: an export or an import writes under a temporary name until the file
  // is whole, so a cancelled one leaves nothing under a final name.
  QStringList names;
  const bool ended = mTaskMgr->cancelAllAndBlock(sSignalQuitJobWaitMs, &names);
  if (names.isEmpty()) return;
  QString line =
      QStringLiteral("Quit at a signal: cancelled %1 running job(s): %2").arg(names.size()).arg(names.join(", "));
  if (!ended) line += QStringLiteral("; still running after %1 ms").arg(sSignalQuitJobWaitMs);
  QVLogUTF8("%s.\n", line.toUtf8().constData());
}

bool HMMainWindow::taskMgrCanQuit() {
  if (!mTaskMgr || mTaskMgr->runningJobsAskingAtQuit() < 1) return true;
  // Nobody is at the screen to answer at a signal's quit: the jobs are cancelled instead.
  if (quitAskedBySignal()) {
    cancelJobsAtSignalQuit();
    return true;
  }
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
    const bool processing =
        HMPluginWizard::sharedInstance()->isRunning() || HMBatchMgr::sharedInstance()->isRunning() || proxyBusy;
    // A signal's quit (a logout, a shutdown) cannot be refused: the quit goes on.
    if (processing && quitAskedBySignal()) QVLogUTF8("Quit at a signal while processing: the processing ends.\n");
    if (processing && !quitAskedBySignal()) {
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
    // The backup reminder, when its interval has passed (a quit at a signal asks nothing).
    if (!quitAskedBySignal() && HMHostConfig::sharedInstance()->pellora()) HMRestore::promptForBackup(this);
  }
  // 4. The window's place as it is now, then the window's services, in order.
  if (mWindowSaveTimer.isActive()) {
    mWindowSaveTimer.stop();
    saveWindowStatePositionAndSize();
  }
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
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("quit: about to quit"));
  if (BRFullscreenPreviewController::exists()) BRFullscreenPreviewController::sharedInstance()->stopFullScreenPreview();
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
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("quit: services stopped"));
}
