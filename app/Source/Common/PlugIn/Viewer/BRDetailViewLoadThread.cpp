// The build thread's loop and one build: the edit-stack builder over the cached document, with
// the photo's canvas at 100 %, its settings and lens, cancelled through the request's flag.
#include "BRDetailViewLoadThread.h"

#include <CoreFoundation/CoreFoundation.h>

#include <chrono>

#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVCoreStackDocBuilder.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "ZarvoProgressMgr.h"

namespace {
std::mutex sBuilderLock;
BRDetailViewLoadThread::Builder sBuilder;
}  // namespace

void BRDetailViewLoadThread::setBuilderForTesting(Builder builder) {
  std::lock_guard<std::mutex> hold(sBuilderLock);
  sBuilder = std::move(builder);
}

int BRDetailViewLoadThread::buildWithStackBuilder(const LoadParams& params, PCStackDocCtrlr*& out) {
  out = nullptr;
  QVCoreStackDocBuilder builder(nullptr);
  builder.setCancelProgress(params.cancel);
  // A reduced document (a fit preview) would be rendered at its own size: the photo's file
  // gives the stack the photo's pixels (a raw photo's are decoded when a render needs them).
  const _QVRect bounds = params.document ? QVDocGetBounds(params.document) : _QVRect{0, 0, 0, 0};
  const bool reduced = bounds.width < params.size.width || bounds.height < params.size.height;
  if (!reduced || params.path.isEmpty() || builder.loadDoc(params.path) != 0) builder.setDoc(params.document);
  builder.setCanvasRect100(QVRectMake(0, 0, params.size.width, params.size.height));
  builder.setRenderThreads(QVProcessGetNumProcessors());
  builder.setLensData(params.lensData);
  builder.setPhotoSettings(params.settings);
  builder.setKey(params.key);
  builder.setReducedDoc(!params.fullSize);
  // A layered photo is shown from its merged picture; the renders keep 16 bits; the shared
  // context is accepted for the key's renders (they are raster here).
  builder.useMergedComposite = true;
  builder.load16Bit = true;
  builder.setUseSharedOpenGLContext(true);
  return builder.createDocCtrlr(out);
}

BRDetailViewLoadThread::BRDetailViewLoadThread(QObject* parent, std::mutex* doneLock,
                                               std::condition_variable* doneCondition)
    : QThread(parent), fDoneLock(doneLock), fDoneCondition(doneCondition) {
  setObjectName(QStringLiteral("BRDetailViewLoadThread"));
}

BRDetailViewLoadThread::~BRDetailViewLoadThread() {
  if (fBuilt) fBuilt->Release();
}

bool BRDetailViewLoadThread::setJob(LoadParams* job) {
  std::lock_guard<std::mutex> hold(fJobLock);
  if (fStop.load() || fJob) return false;
  fJob = job;
  fJobCondition.notify_all();
  return true;
}

void BRDetailViewLoadThread::shutdown() {
  std::lock_guard<std::mutex> hold(fJobLock);
  fStop.store(true);
  // The build running, or the one handed over and not yet started.
  if (fJob && fJob->cancel) QVProgressSetCancel(fJob->cancel, true);
  fJobCondition.notify_all();
}

PCStackDocCtrlr* BRDetailViewLoadThread::takeBuilt() {
  std::lock_guard<std::mutex> hold(fJobLock);
  PCStackDocCtrlr* built = fBuilt;
  fBuilt = nullptr;
  return built;
}

bool BRDetailViewLoadThread::waitFinished(int ms) {
  {
    // The standard wait: the thread checker sees the end through it (not through QThread's).
    std::unique_lock<std::mutex> lock(fJobLock);
    if (!fJobCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return fFinished; })) return false;
  }
  wait();
  return true;
}

void BRDetailViewLoadThread::run() {
  loop();
  std::lock_guard<std::mutex> lock(fJobLock);
  fFinished = true;
  fJobCondition.notify_all();
}

void BRDetailViewLoadThread::loop() {
  for (;;) {
    LoadParams* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(fJobLock);
      fJobCondition.wait(lock, [this] { return fStop.load() || fJob; });
      // A job handed over before the stop is still answered (its caller waits for it).
      if (!fJob) return;
      job = fJob;
    }
    onLoad(job);
    {
      // The request is forgotten before its caller hears of the end (it may leave at once).
      std::lock_guard<std::mutex> lock(fJobLock);
      fJob = nullptr;
    }
    finish(job);
    // A stop returns at the next turn of the wait, after a job handed over meanwhile has run: one
    // set between the forgetting above and the stop would otherwise never run nor be freed.
  }
}

void BRDetailViewLoadThread::onLoad(void* opaque) {
  auto* job = static_cast<LoadParams*>(opaque);
  PCStackDocCtrlr* built = nullptr;
  int result = 0;
  if (job && job->task) {
    job->task();
  } else if (!job || !job->document) {
    result = 1026;
    QVLogEvent(result, __FILE__, __LINE__);
  } else {
    Builder builder;
    {
      std::lock_guard<std::mutex> hold(sBuilderLock);
      builder = sBuilder;
    }
    result = builder ? builder(*job, built) : buildWithStackBuilder(*job, built);
    if (result != 0) {
      if (result != 1007) QVLogEvent(result, __FILE__, __LINE__);
      if (built) built->Release();
      built = nullptr;
    }
  }
  fResult.store(result);
  if (job) job->done = built != nullptr;
  std::lock_guard<std::mutex> hold(fJobLock);
  if (fBuilt) fBuilt->Release();
  fBuilt = built;
}

void BRDetailViewLoadThread::finish(LoadParams* job) {
  if (!job) return;
  if (job->whenBuilt) {
    // Nobody waits: the callee takes the controller; the request was the thread's own.
    job->whenBuilt(fResult.load(), takeBuilt());
    if (job->document) QVDocRelease(job->document);
    if (job->settings) CFRelease(job->settings);
    QVImageFormatReleaseLensCorrectionData(job->lensData);
    if (job->cancel) QVProgressRelease(job->cancel);
    delete job;
    return;
  }
  if (job->progress) {
    // The end of the run is the end of the caller's wait.
    job->progress->endProgress(job->progressID);
    return;
  }
  std::lock_guard<std::mutex> hold(*fDoneLock);
  job->ended = true;
  fDoneCondition->notify_all();
}
