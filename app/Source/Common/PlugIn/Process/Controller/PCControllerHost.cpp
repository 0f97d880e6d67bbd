// The edit controller's application commands forwarded to the host, usage tracking and the
// wait for the shared stack runner's background jobs.
#include "PCController.h"
#include "PCToolController.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QWidget>

#include <QThread>

#include <atomic>
#include <memory>

#include "HMAssetMgr.h"
#include "IQVModuleView.h"
#include "KTZAssetMgr.h"
#include "KTZHost.h"
#include "PCModalRun.h"
#include "QVCoreStackConfig2.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

// Application commands go to fHost and do nothing when there is none, apart from the extras
// manager, which opens without a parent window, and quitting, which goes through the view's main
// window. Feature tracking takes the same road, with a set of names kept here for the once-only
// form. The one longer path is waitBackgroundJobs, which holds the caller behind a progress window
// until the shared stack runner is idle.
void PCController::toggleMinimizeScreen() {
  if (fHost) fHost->toggleMinimizeScreen();
}
void PCController::toggleZoomScreen() {
  if (fHost) fHost->toggleZoomScreen();
}
void PCController::toggleFullScreen() {
  if (fHost) fHost->toggleFullScreen();
}
void PCController::onShowHideLeftPanel() {
  if (fHost) fHost->setLeftSidePanelExpanded(!fHost->isLeftSidePanelExpanded());
}
void PCController::onShowHideRightPanel() {
  if (fHost) fHost->setRightSidePanelExpanded(!fHost->isRightSidePanelExpanded());
}
void PCController::onShowAndHideLeftAndRightPanels() {
  // Both panels open only when both are closed; if either is open, both close.
  if (fHost)
    fHost->setLeftAndRightPanelExpanded(!fHost->isLeftSidePanelExpanded() && !fHost->isRightSidePanelExpanded());
}
void PCController::onBrowseOnlineHelp() {
  if (fHost) fHost->doHelp();
}
void PCController::doLearningHub() {
  if (fHost) fHost->doLearningHub();
}
void PCController::onVideoTutorials() {
  if (fHost) fHost->doVideoTutorials();
}
void PCController::onCheckForUpdates() {
  if (fHost) fHost->doCheckUpdate(true);
}
void PCController::onProvideFeedback() {
  if (fHost) fHost->doProvideFeedback();
}
void PCController::onHelpImproveZarvoProducts() {
  if (fHost) fHost->doHelpImproveZarvoProducts();
}
void PCController::onShowLog() {
  if (fHost) fHost->doShowLog();
}
void PCController::onAbout() {
  if (fHost) fHost->doAbout();
}
void PCController::onPrint() {
  if (fHost) fHost->printActiveContent();
}
void PCController::onManageExtras() {
  HMAssetMgr::sharedInstance()->manageAssets(fHost ? fHost->hostWindow() : nullptr, 0);
}
void PCController::onQuit() {
  // Closing the window sends it a close event, which can still be refused, unlike ending the
  // application directly.
  if (QWidget* window = fView ? view()->mainWindow() : nullptr) window->close();
}
void PCController::onPreferences() {
  if (fHost) fHost->doPreferences(kKTZPrefsTabDefault);
}
bool PCController::analyticsEnabled() const { return fHost && fHost->analyticsEnabled(); }

void PCController::trackFeature(CFStringRef feature) {
  if (fHost) fHost->trackFeature(feature);
}

void PCController::trackFeatureOncePerSession(CFStringRef feature) {
  if (!feature) return;
  const QString name = QVQtCF::toQString(feature);
  // The names are kept in this controller, so a session lasts as long as the controller does.
  if (fTrackedFeatures.count(name)) return;
  trackFeature(feature);
  fTrackedFeatures[name] = true;
}

void PCController::endToolSessions() {
  if (fToolController) fToolController->endCropSession();
}

void PCController::waitBackgroundJobs() {
  // The crop session ends before the jobs are counted, so jobs it may start are waited for as
  // well.
  endToolSessions();
  QVCoreStackConfig2* runner = QVCoreStackConfig2::sharedInstance();
  if (runner->runningJobsCount() == 0) return;
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  manager->setTitle(QCoreApplication::translate("PCController", "Waiting for background work to finish."));
  const int handle = manager->beginProgress(fHost ? fHost->hostWindow() : nullptr, 0);
  manager->setCancelVisible(false);
  // The poller ends the window (whatever way it leaves); the main thread then joins it.
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The poller captures by value and shares the flag, so nothing it uses lies on this function's
  // stack.
  QThreadPool::globalInstance()->start([runner, handle, done] {
    {
      // The inner scope makes the guard end the progress before the flag is set; with the flag set
      // first, the join could return while the guard was still at work.
      PCModalRun::EndProgressGuard guard(handle);
      while (runner->runningJobsCount() != 0) QThread::msleep(100);
    }
    done->store(true);
  });
  // This keeps the main thread in the progress window until the poller ends it.
  manager->runProgress(handle);
  manager->endProgress(handle);
  PCModalRun::joinUntil([done] { return done->load(); }, QStringLiteral("background stack jobs"));
}
