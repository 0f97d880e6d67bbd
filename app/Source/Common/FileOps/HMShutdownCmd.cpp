// The ordered shutdown.
#include "HMShutdownCmd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include "HMCopyPasteBuffer.h"
#include "QVAnalytics.h"
#include "QVBackgroundTaskMgr.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMappingService.h"
#include "QVNDCommonPresetMgr.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVServiceStandIns.h"
#include "ZarvoProgressMgr.h"

// Stops the program's services in a fixed order on a worker thread, while the calling thread shows
// progress and serves events. shutdown() creates the command, fills its sources from the installed
// provider or from defaultSources(), and calls execute(), which starts run() and waits for it to
// finish. run() goes through the numbered steps and posts each stage's text back to showStage().
// The provider and the service stops are statics without a lock, so they must be set before
// shutdown() begins.
std::atomic<int32_t> HMShutdownCmd::sShutdowns{0};

namespace {

// A static inside the function is built on first use, so a setter works even when called during
// another file's static initialisation.
HMShutdownCmd::SourceProvider& ShutdownSourceProvider() {
  static HMShutdownCmd::SourceProvider provider;
  return provider;
}

HMShutdownCmd::ServiceStops& ShutdownServiceStops() {
  static HMShutdownCmd::ServiceStops stops;
  return stops;
}

// A result of a stop that is neither 0 nor 1007 is logged as an event; the sequence goes on.
void LogShutdownResult(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, line);
}

QString ShutdownText(const char* text) { return QCoreApplication::translate("HMShutdownCmd", text); }

}  // namespace

// An empty provider puts defaultSources() back in use, since shutdown() tests it before calling.
void HMShutdownCmd::setSourceProvider(SourceProvider provider) { ShutdownSourceProvider() = std::move(provider); }

void HMShutdownCmd::setServiceStops(ServiceStops stops) { ShutdownServiceStops() = std::move(stops); }

// Does not fill in the task manager, the common preset manager, the two listener stops or the
// tracking calls; those come from an installed provider, and execute() and run() test each before
// use.
HMShutdownCmd::Sources HMShutdownCmd::defaultSources() {
  Sources sources;
  sources.explore = QVExploreService::sharedInstance();
  sources.preview = QVPreviewSvc::sharedInstance();
  sources.sandbox = QVSandboxMgr::sharedInstance();
  sources.sync = QVDevivIzuvara::sharedInstance();
  sources.copyBufferShutdown = [] {
    // The buffer is looked up when step 19 runs, not when the sources are gathered.
    if (HMCopyPasteBuffer::sharedInstance()) HMCopyPasteBuffer::shutdown();
  };
  return sources;
}

void HMShutdownCmd::shutdown() {
  if (sShutdowns.load() != 0) return;
  // Counted before the work starts, so a second call arriving through an event served during the
  // wait returns at once.
  ++sShutdowns;
  QVLog(CFSTR("Starting Shutdown."));
  auto* command = new HMShutdownCmd();
  command->fSources = ShutdownSourceProvider() ? ShutdownSourceProvider()() : defaultSources();
  command->execute();
  // execute() returns only after the thread has ended, which matters because a QThread must not be
  // destroyed while it runs.
  command->deleteLater();
}

void HMShutdownCmd::execute() {
  if (fSources.taskMgr) fSources.taskMgr->stopTimers();  // no timed task starts from here on
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  fProgress = progress->beginProgress(fSources.window, 0);
  progress->setCancelEnabled(false);
  progress->setCancelVisible(false);
  progress->setTitle(ShutdownText("Shutting Down"));
  // The progress must have begun before the thread starts, because run() ends that same fProgress.
  start(QThread::InheritPriority);
  progress->runProgressIndeterminate(ShutdownText("Shutting Down"), fProgress);
  progress->endProgress(fProgress);
  // Short waits, serving the events the stopping services post to this thread in between.
  while (!wait(QDeadlineTimer(200, Qt::CoarseTimer))) QCoreApplication::processEvents(QEventLoop::AllEvents);
  // These two stops run on the calling thread, after the worker has gone through all its steps.
  const ServiceStops& stops = ShutdownServiceStops();
  if (stops.mergeManagers) stops.mergeManagers();
  if (stops.pixelCreator) stops.pixelCreator();
}

void HMShutdownCmd::run() {
  const Sources& s = fSources;
  if (s.trackFeatureStart) s.trackFeatureStart(kQVAnalyticsShutdownTime);
  QElapsedTimer timer;
  timer.start();
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  auto stage = [&](const char* text) {
    // run() is on the worker thread, but the command object belongs to the thread that created it,
    // so the queued call brings the progress window's update there. It does not wait: a stage's
    // text may appear after its work has begun.
    QMetaObject::invokeMethod(this, "showStage", Qt::QueuedConnection, Q_ARG(QString, ShutdownText(text)));
  };
  // The time is counted from the start of run(), not per stage: two stages of 300 and 200 ms are
  // logged as 300 and 500.
  auto closing = [&](const char* format) { QVLogUTF8(format, static_cast<long>(timer.elapsed())); };

  QVQtNetwork::sharedInstance()->stopListening();  // 1
  // Only an early notice; the sync service itself is stopped at step 14.
  if (s.sync) s.sync->hintShutdown();              // 2

  stage("Stopping Browse's shared model");  // 3
  QVLogUTF8("Shutdown: Stop sources model.\n");
  const ServiceStops& stops = ShutdownServiceStops();
  if (stops.sourcesModel) LogShutdownResult(stops.sourcesModel(), __LINE__);

  stage("Stopping the task manager");  // 4
  QVLogUTF8("Shutdown: Stopping the task manager.\n");
  if (s.taskMgr) s.taskMgr->shutdown();
  closing("Shutdown: Stopped the task manager. Time: %ld ms.\n");

  stage("Stopping preview discovery");  // 5
  QVLogUTF8("Shutdown: Stopping preview discovery.\n");
  if (stops.previewDiscovery) LogShutdownResult(stops.previewDiscovery(), __LINE__);
  closing("Shutdown: Stopped preview discovery. Time: %ld ms.\n");

  if (s.commonPresetMgr) {  // 6
    stage("Stopping the common preset manager");
    QVLogUTF8("Shutdown: Stopping the common preset manager.\n");
    s.commonPresetMgr->shutdown();
    closing("Shutdown: Stopped the common preset manager. Time: %ld ms.\n");
  }
  if (s.sandbox) {  // 7
    stage("Closing the sandbox");
    QVLogUTF8("Shutdown: Closing the sandbox.\n");
    const int rc = s.sandbox->shutdownSandbox();
    closing("Shutdown: Closed the sandbox. Time: %ld ms.\n");
    LogShutdownResult(rc, __LINE__);
  }
  // The pointer only decides whether this step runs; the stop itself is a static call.
  if (s.preview) {  // 8
    stage("Stopping preview generation");
    QVLogUTF8("Shutdown: Stopping PreviewSvc generation.\n");
    QVPreviewSvc::shutdown();
    closing("Shutdown: Stopped PreviewSvc generation. Time: %ld ms.\n");
  }
  QVAIQuickMaskMgr::sharedInstance()->shutdown();  // 9

  // Both listeners are stopped while the Explore service they depend on is still up; it closes at
  // a later step.
  if (s.explore && s.exploreListenerShutdown) {  // 10
    stage("Stopping ES listener");
    QVLogUTF8("Shutdown: Stopping ES listener.\n");
    s.exploreListenerShutdown();
    closing("Shutdown: Stoped ES listener. Time: %ld ms.\n");
  }
  if (s.explore && s.ndListenerShutdown) {  // 11
    stage("Stopping ND listener");
    QVLogUTF8("Shutdown: Stopping ND listener.\n");
    s.ndListenerShutdown();
    closing("Shutdown: Stopped ND listener. Time: %ld ms.\n");
  }
  if (s.explore) {  // 12, 13
    stage("Stopping the photo settings cache");
    QVLogUTF8("Shutdown: Stopping the photo settings cache.\n");
    QVPhotoSettingsCacheMgr::sharedInstance()->shutdown();
    closing("Shutdown: Stopped the photo settings cache. Time: %ld ms.\n");

    stage("Stopping data sources");
    QVLogUTF8("Shutdown: Stopping data sources.\n");
    s.explore->shutdownDataSources();
    closing("Shutdown: Stopped data sources. Time: %ld ms.\n");
  }
  // A sync service that is not active gets no more than the hint of step 2.
  if (s.sync && s.sync->isSyncActive()) {  // 14
    // The name is put in after translation, so a translation can place %1 where it likes. stage()
    // takes only fixed text, hence the separate call.
    const QString text = ShutdownText("Disconnecting from %1")
                             .arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName), 0, QLatin1Char(' '));
    QMetaObject::invokeMethod(this, "showStage", Qt::QueuedConnection, Q_ARG(QString, text));
    QVLogUTF8("Shutdown: Shutting down Zelk Sync.\n");
    s.sync->shutdown();
    closing("Shutdown: Shut down Zelk Sync. Time: %ld ms.\n");
  }
  // The order matters: the extractor stops first, then waiting messages are flushed, and only then
  // does the database close.
  if (s.explore) {  // 15 to 18
    stage("Stopping metadata extractor");
    QVLogUTF8("Shutdown: Stopping metadata extractor.\n");
    s.explore->shutdownCataloger();
    closing("Shutdown: Stopped metadata extractor. Time: %ld ms.\n");

    QVLogUTF8("Shutdown: Flushing ES messages.\n");
    s.explore->flushMessagesAndShutdownBus();
    closing("Shutdown: Flushed ES messages. Time: %ld ms.\n");

    stage("Closing the database");
    QVLogUTF8("Shutdown: Shutting down Explore Service.\n");
    // Must come before the shutdown on the next line, as it reads its counts from the running
    // service.
    trackExploreServiceAnalytics(s.explore);
    // An error is logged and the steps go on. Unlike LogShutdownResult, this logs 1007 as well.
    if (const int rc = QVExploreService::shutdown()) QVLog(CFSTR("ExploreService::shutdown() error: %d"), rc);
    closing("Shutdown: Shut down Explore Service. Time: %ld ms.\n");

    QVLogUTF8("Shutdown: Shutting down ND Service.\n");
    if (const int rc = QVNDService::shutdown()) QVLog(CFSTR("QVNDService::shutdown() error: %d"), rc);
    closing("Shutdown: Shut down ND Service. Time: %ld ms.\n");
  }
  if (s.copyBufferShutdown) s.copyBufferShutdown();  // 19

  QVLogUTF8("Shutdown: Shutting down Mapping Service.\n");  // 20
  QVMappingService::sharedInstance();
  QVMappingService::shutdown();
  closing("Shutdown: Shut down Mapping Service. Time: %ld ms.\n");

  stage("Saving images to the disk cache");  // 21
  QVLogUTF8("Shutdown: Shutting down the cache manager.\n");
  QVImageCacheMgr::shutdown();
  closing("Shutdown: Shut down the cache manager. Time: %ld ms.\n");

  QVLog(CFSTR("Shutdown complete in %d ms."), static_cast<int>(timer.elapsed()));
  progress->endProgress(fProgress);
  if (s.trackFeatureStop) s.trackFeatureStop(kQVAnalyticsShutdownTime);
}

// Called by name from run(), so its name and its QString parameter must match the strings there; a
// mismatch compiles and fails only at run time.
void HMShutdownCmd::showStage(const QString& text) { ZarvoProgressMgr::sharedInstance()->beginStage(0, text, 0); }

// Sends nothing when the service cannot supply its counts or no tracking call is set.
void HMShutdownCmd::trackExploreServiceAnalytics(QVExploreService* explore) {
  QVExploreAnalytics record;
  if (explore->makeAnalytics(record) != 0) return;
  const Sources& s = fSources;
  if (!s.trackFeatureValue) return;
  s.trackFeatureValue(kQVAnalyticsBrowseRootCatalogedFolderCount, record.rootCatalogedFolders);
  s.trackFeatureValue(kQVAnalyticsBrowseCatalogedFolderCount, record.catalogedFolders);
  s.trackFeatureValue(kQVAnalyticsBrowseCatalogedPhotoCount, record.catalogedPhotos);
}
