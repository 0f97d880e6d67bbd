// Opening documents: the load on the manager's queue, validation and the window's open step,
// and the cross-thread entries.
#include <QApplication>
#include <QGuiApplication>
#include <QThread>

#include "CBaseTaskQueue.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocClosePlain.h"
#include "HMDocEditOptions.h"
#include "HMDocFileOp.h"
#include "HMDocMgr.h"
#include "HMDocOpenedPlain.h"
#include "HMHostConfig.h"
#include "HMLayersLog.h"
#include "HMUtils.h"
#include "IHMFeatureTracker.h"
#include "KTZTypes.h"
#include "QVDoc.h"
#include "QVQtCF.h"
#include "QVPreviewSvc.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

// Sends a batch of photos through one HMDocFileOp and gives each result that passes validateDoc to
// openedHandler(). loadDocs settles the edit options first, then runs the operation on the task
// queue under a progress, or directly when a progress is already showing. The FromAnyThread
// entries work at once on the manager's own thread; from another thread they emit a signal, and
// the matching slot leaves its answer in fCrossThreadResult. fCrossThreadCalls admits one such
// call at a time, because they share that field.
HMDocOpenedHandler* HMDocMgr::openedHandler() {
  static HMDocOpenedPlain sPlain;
  return fOpenedHandler ? fOpenedHandler : &sPlain;
}

// The fallback is a function-local static, built at first use, so callers get a usable handler
// even when none was set.
HMDocCloseHandler* HMDocMgr::closeHandler() {
  static HMDocClosePlain sPlain;
  return fCloseHandler ? fCloseHandler : &sPlain;
}

Qt::KeyboardModifiers HMDocMgr::keyboardModifiers() const {
  return fModifiers ? fModifiers() : QGuiApplication::queryKeyboardModifiers();
}

// The return value counts opened documents and is no error code: a failed initialize, a declined
// question, a failed push and a cancel all give 0, and handler errors are only traced.
int HMDocMgr::loadDocs(HMOpenInfo& request) {
  static const char* const kTrace = "HMDocMgr::loadDocs() ";
  if (fLoadObserver) fLoadObserver(request);
  QWidget* parent = HMUtils::mainHostWindow();
  QVRef<HMDocFileOp> op(new HMDocFileOp());
  HMDocEditOptions options;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const bool progressShowing = progress->progressRunning();
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  const int n = int(request.photos.size());
  int opened = 0;
  int lastError = 0;
  bool paused = false;

  int err = initialize();
  if (err != 0) {
    HMLayersTrace(err, kTrace);
    return 0;
  }
  if (n >= 5 && !multipleFilesWarning(n)) return 0;
  if (!acquireEditOptions(request, options)) return 0;
  if (request.docContexts()) options.setDocContexts(request.docContexts());
  const int action = options.action;
  // Nothing is loaded here: after the dialog answered with action 1, the photo count is returned
  // as if all had opened.
  if (request.answeredInDialog && action == 1 && !HMHostConfig::sharedInstance()->effectsStandalone()) return n;
  if (action == 0) op->colorProfile = options.colorProfile;
  op->applySettings = request.applySettings;
  op->builderLoadFlag = request.builderLoadFlag;
  op->keepComposite = request.keepComposite;
  op->stackBuildFlag = request.stackBuildFlag;
  if (previews) {
    // From here on each way out has to resume the previews, the failed push included.
    previews->pause();
    paused = true;
  }
  // A copy in a format without layers needs only the composite; the builder does not read it.
  op->initializeLoad(request.photos, action == 0 && options.fileFormat != 4);

  bool cancelled = false;
  if (progressShowing) {
    // The progress already showing belongs to an outer caller, so the operation must not end it;
    // Run works synchronously and leaves cancelled false.
    op->endsProgress = false;
    op->Run();
  } else {
    const int handle = progress->beginProgress(parent, 0);
    // This copy keeps the progress readable after endProgress, when the cancel flag is fetched; it
    // is released on both paths.
    QVProgressRef run = progress->copyCurrentProgress();
    err = fTaskQueue->Push(op.get());
    if (err != 0) {
      progress->endProgress(handle);
      if (run) QVProgressRelease(run);
      HM_LAYERS_FAIL(err, kTrace);
      if (paused) previews->resume();
      return 0;
    }
    if (request.progressDelay != -1) progress->setDelay(request.progressDelay);
    progress->runProgress(handle);
    progress->endProgress(handle);
    cancelled = run && QVProgressGetCancel(run);
    if (run) QVProgressRelease(run);
  }
  if (!cancelled) {
    if (request.pluginID == HMConstants::kQVKTZPluginIDResize) options.smart = false;
    options.keepComposite = request.keepComposite;
    while (op->running()) QThread::msleep(100);
    // Reached only once the operation has stopped running, so its features and results no longer
    // change under the loops.
    if (fToolbox)
      for (const QString& feature : op->features()) {
        const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(feature));
        fToolbox->trackFeature(name.get());
      }
    for (const HMDocMsg& result : op->results()) {
      HMDocMsg message(result);
      // A refused photo is skipped, not fatal: of 3 results with one refused, the other 2 still
      // open and the return is 2.
      if (!validateDoc(parent, message, request.quiet, request.pluginID)) continue;
      const int code = openedHandler()->handleDocOpened(message.doc(), message.info(), request.showDocs, options,
                                                         kKTZPreviewerMain, message.profileConverted());
      if (code == 0) {
        trackDocOpened(message.doc(), message.doc() ? QVDocGetPath(message.doc()) : nullptr);
        ++opened;
      } else {
        lastError = code;
      }
    }
  }
  if (paused) previews->resume();
  if (lastError != 0) HMLayersTrace(lastError, kTrace);
  return cancelled ? 0 : opened;
}

// The answer is read as soon as emit returns, so the signal's connection has to block until
// loadDocsSlot has run.
int HMDocMgr::loadDocsFromAnyThread(HMOpenInfo& request) {
  if (QThread::currentThread() == thread()) return loadDocs(request);
  std::lock_guard<std::mutex> one(fCrossThreadCalls);
  if (fStopping.load()) return 1007;
  fCrossThreadRequest.store(&request, std::memory_order_release);
  emit loadDocsOnMainThread(request);
  fCrossThreadRequest.store(nullptr, std::memory_order_relaxed);
  return fCrossThreadResult.load(std::memory_order_acquire);
}

void HMDocMgr::loadDocsSlot(HMOpenInfo& request) {
  // A worker still blocked here while the manager stops is answered at once.
  const int result = fStopping.load() ? 1007 : loadDocs(request);
  fCrossThreadResult.store(result, std::memory_order_release);
}

void HMDocMgr::unloadCurrentDocFromAnyThread() {
  if (QThread::currentThread() == thread()) {
    closeHandler()->doClose();
    return;
  }
  std::lock_guard<std::mutex> one(fCrossThreadCalls);
  if (fStopping.load()) return;
  fCrossThreadSerial.fetch_add(1, std::memory_order_release);
  emit closeCurrentDocOnMainThread();
  // The value is ignored; the acquire pairs with the slot's release store, so the worker sees what
  // the close did.
  fCrossThreadResult.load(std::memory_order_acquire);
}

void HMDocMgr::closeCurrentDocSlot() {
  fCrossThreadSerial.load(std::memory_order_acquire);
  if (!fStopping.load()) closeHandler()->doClose();
  fCrossThreadResult.store(0, std::memory_order_release);
}

// Hands the document straight to the handler, with no queue, validation or usage tracking.
int HMDocMgr::loadProxyDoc(QVDocRef doc) {
  HMDocEditOptions options;
  options.action = 1;
  options.sourceKind = 2;
  options.smart = false;
  return openedHandler()->handleDocOpened(doc, nullptr, true, options, kKTZPreviewerMain, false);
}

void HMDocMgr::taskCompleted() { ZarvoProgressMgr::sharedInstance()->endProgress(); }
