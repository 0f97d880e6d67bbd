// The preview service's workers: each takes the best eligible job, renders it (disk caches
// first where the job has them), fills the entry and announces each state to the requests
// still wanted. Workers run at nice 10.

#include <QColorSpace>
#include <QCoreApplication>
#include <QSize>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVLog.h"
#include "QVPreviewDisplayTransform.h"
#include "QVPreviewRender.h"
#include "QVPreviewRenderLarge.h"
#include "QVPreviewResize.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcRunnable.h"
#include "QVThreadNice.h"

namespace {

std::mutex& PreviewSvcHookLock() {
  static std::mutex lock;
  return lock;
}

using PreviewSvcHookFunction = std::function<int(const QVPreviewSvcParams&)>;

// Shared with the calls under way, so that replacing it can wait for them.
std::shared_ptr<const PreviewSvcHookFunction>& PreviewSvcHook() {
  static std::shared_ptr<const PreviewSvcHookFunction> hook;
  return hook;
}

std::mutex& PreviewSvcSettingsRendererLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<IQVPreviewSvcSettingsRenderer>& PreviewSvcSettingsRenderer() {
  static std::shared_ptr<IQVPreviewSvcSettingsRenderer> renderer;
  return renderer;
}

// The test's decoder hook on the request (0 without one).
int PreviewSvcRunHook(const QVPreviewSvcParams& params) {
  std::shared_ptr<const PreviewSvcHookFunction> hook;
  {
    std::lock_guard<std::mutex> hold(PreviewSvcHookLock());
    hook = PreviewSvcHook();
  }
  return hook ? (*hook)(params) : 0;
}

// The service's decoders, resizes and cache reads never run on the main thread.
void PreviewSvcAssertWorker() {
  QCoreApplication* app = QCoreApplication::instance();
  Q_ASSERT(!app || QThread::currentThread() != app->thread());
  (void)app;
}

}  // namespace

void QVPreviewSvc::setDecoderHookForTesting(std::function<int(const QVPreviewSvcParams&)> hook) {
  std::shared_ptr<const PreviewSvcHookFunction> previous;
  {
    std::lock_guard<std::mutex> hold(PreviewSvcHookLock());
    previous = std::move(PreviewSvcHook());
    PreviewSvcHook() = hook ? std::make_shared<const PreviewSvcHookFunction>(std::move(hook)) : nullptr;
  }
  // The calls of the hook replaced end before this returns: what it captured may go then.
  while (previous && previous.use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void QVPreviewSvc::setSettingsRenderer(std::shared_ptr<IQVPreviewSvcSettingsRenderer> renderer) {
  std::lock_guard<std::mutex> hold(PreviewSvcSettingsRendererLock());
  PreviewSvcSettingsRenderer() = std::move(renderer);
}

std::shared_ptr<IQVPreviewSvcSettingsRenderer> QVPreviewSvc::settingsRenderer() {
  std::lock_guard<std::mutex> hold(PreviewSvcSettingsRendererLock());
  return PreviewSvcSettingsRenderer();
}

void QVPreviewSvc::startWorkers(int count) {
  std::lock_guard<std::mutex> hold(fJobLock);
  if (fStopping) return;
  while (int(fWorkers.size()) < count) {
    const size_t index = fWorkers.size();
    fWorkerDone.push_back(false);
    fWorkers.emplace_back([this, index] { workerLoop(index); });
  }
}

bool QVPreviewSvc::stopWorkers() {
  std::vector<JobPtr> dropped;
  std::vector<std::thread> workers;
  bool allEnded = false;
  {
    std::unique_lock<std::mutex> hold(fJobLock);
    fStopping = true;
    // Queued jobs go without callbacks; running renders are cancelled through their progress.
    dropped = fQueue.takeAll();
    for (const JobPtr& job : dropped) fLiveByKey.remove(job->key, job.get());
    for (const JobPtr& job : fRunning) {
      job->cancelled = true;
      QVProgressSetCancel(job->progress, true);
    }
    fWork.notify_all();
    allEnded = fWorkerEnded.wait_for(hold, std::chrono::seconds(2), [&] {
      return std::all_of(fWorkerDone.begin(), fWorkerDone.end(), [](bool done) { return done; });
    });
    if (!allEnded) {
      // The ended ones are joined; a worker stuck in a decoder is left behind.
      for (size_t i = 0; i < fWorkers.size(); ++i) {
        if (fWorkerDone[i])
          workers.push_back(std::move(fWorkers[i]));
        else
          fWorkers[i].detach();
      }
    } else {
      workers.swap(fWorkers);
    }
    fWorkers.clear();
  }
  fListeners.close();
  for (std::thread& worker : workers) worker.join();
  return allEnded;
}

void QVPreviewSvc::workerLoop(size_t index) {
  // QThread::LowPriority changes nothing for an ordinary Linux thread: the thread's own nice, ten
  // steps below the process's (a process started niced keeps its workers below its interface).
  QVLowerThreadPriority(10);
  for (;;) {
    JobPtr job;
    {
      std::unique_lock<std::mutex> hold(fJobLock);
      for (;;) {
        if (fStopping) {
          fMemCache.setWorkingMemory(index, 0);
          fWorkerDone[index] = true;
          fWorkerEnded.notify_all();
          return;
        }
        if (fPauseCount == 0 && !fFsmPaused) {
          job = fQueue.takeBest([this](const QVPreviewSvcJob& j) { return eligible(j); });
          if (job) break;
        }
        fWork.wait(hold);
      }
      job->running = true;
      for (const QVPreviewSvcRequest& request : job->requests) request.params->markStarted();
      fRunning.push_back(job);
      fRunningForClient[job->ownerClient()] += 1;
    }
    runJob(job, index);
    // The photo changed before the run could keep its picture (its settings, its file): what it
    // rendered was read before, so it runs again for the requests it holds (and those that
    // joined it meanwhile).
    while (job->stale) {
      {
        std::lock_guard<std::mutex> hold(fJobLock);
        if (job->cancelled || fStopping) break;
        job->announced = false;
      }
      job->stale = false;
      job->fromDiskCache = false;
      job->settingsApplied = false;
      runJob(job, index);
    }
    // A change that came after the picture was kept found the entry running and left it: the
    // picture is dropped now, so the next request renders the photo as it is.
    dropOutdatedPicture(job);
    {
      std::lock_guard<std::mutex> hold(fJobLock);
      job->running = false;
      fRunning.erase(std::find(fRunning.begin(), fRunning.end(), job));
      fLiveByKey.remove(job->key, job.get());
      fRunningForClient[job->ownerClient()] -= 1;
    }
    fWork.notify_all();
  }
}

int QVPreviewSvc::prepareCaches(const JobPtr& job, QVRef<QVPreviewSvcParams>& first, bool& writeBack) {
  writeBack = true;
  if (first->cacheCollection()) return 0;
  std::shared_lock<std::shared_mutex> asking(fDiskCacheProviderLock);
  IPreviewSvcDiskCacheProvider* provider = fDiskCacheProvider;
  if (!provider) return 0;
  QVImageCacheCollection* collection = nullptr;
  if (provider->createCacheCollection(job->key, first->fClientName, collection, writeBack) && collection) {
    first->setCacheCollection(collection);
    collection->Release();
  } else if (collection) {
    collection->Release();  // handed back without being made: not the job's
  }
  return 0;
}

void QVPreviewSvc::runComputeSteps(const JobPtr& job, const QImage& picture, bool beforeRender, QVDocRef doc) {
  std::vector<std::pair<int64_t, QVRef<QVPreviewSvcParams>>> wanted;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    // A request whose needed step already failed runs none of its later steps.
    for (const QVPreviewSvcRequest& request : job->requests)
      if (!request.cancelled && request.stepResult == 0 && !request.params->computeSteps().empty())
        wanted.emplace_back(request.number, request.params);
  }
  for (const auto& [number, params] : wanted) {
    std::vector<QVPreviewSvcParams::ComputeStepEntry> steps;
    for (const auto& step : params->computeSteps())
      if (QVPreviewSvcParams::runsBeforeRender(step.when) == beforeRender) steps.push_back(step);
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.when < b.when; });
    QVPreviewSvcRunnable runnable(params.get(), picture, doc);
    runnable.setFromDiskCache(job->fromDiskCache);
    runnable.setSettingsApplied(job->settingsApplied);
    for (const auto& step : steps) {
      const int rc = step.step(&runnable, doc, job->progress);
      if (rc != 0 && rc != 1007) QVLogUTF8("A compute step of a preview job failed with %d.\n", rc);
      if (rc == 0 || !step.required) continue;
      // The request needed the step: its failure is the request's result, its later steps do not run.
      std::lock_guard<std::mutex> hold(fJobLock);
      for (QVPreviewSvcRequest& request : job->requests)
        if (request.number == number) request.stepResult = rc;
      break;
    }
  }
}

int32_t QVPreviewSvc::requestSerialOf(const JobPtr& job) {
  std::lock_guard<std::mutex> hold(fJobLock);
  int32_t serial = 0;
  for (const QVPreviewSvcRequest& request : job->requests)
    if (!request.cancelled) serial = std::max(serial, request.params->fSerial);
  return serial;
}

QVRef<QVPreviewSvcParams> QVPreviewSvc::firstWanted(const JobPtr& job) {
  std::lock_guard<std::mutex> hold(fJobLock);
  if (job->cancelled) return QVRef<QVPreviewSvcParams>();
  for (const QVPreviewSvcRequest& request : job->requests)
    if (!request.cancelled) return request.params;
  return QVRef<QVPreviewSvcParams>();
}

void QVPreviewSvc::runJob(const JobPtr& job, size_t worker) {
  PreviewSvcAssertWorker();
  QVRef<QVPreviewSvcParams> first = firstWanted(job);
  if (!first) return;
  QVRef<QVPreviewSvcEntry> entry(fMemCache.findOrMakeCopy(job->key, job->path));
  // Read before anything of the photo is: a change after this point makes what the run renders
  // out of date, and the worker runs the job again.
  job->generation = entry->generation();
  job->stale = false;
  entry->setJobState(QVPreviewSvcEntry::kStateRunning);
  entry->jobStarted();
  struct Running {
    QVPreviewSvcEntry* entry;
    ~Running() { entry->jobEnded(); }
  } running{entry.get()};
  auto cancelled = [&] {
    std::lock_guard<std::mutex> hold(fJobLock);
    return job->cancelled || fStopping;
  };
  auto fail = [&](int code) {
    if (cancelled()) {
      entry->settle();
      return;
    }
    if (outdated(job, entry.get())) return outdatedRun(job, entry.get());
    entry->setError(code);
    recordFSM(job, entry.get(), nullptr, 0, true);
    announce(job, entry.get(), code, 1);
  };

  if (isExcluded(job->path)) return fail(kErrNotOpened);
  if (cannotBeShown(job->path)) {
    entry->setCannotBeShown(true);
    return fail(kErrNotOpened);
  }

  // The steps that come before the picture (they may change what the job renders), whichever
  // road the picture then takes.
  runComputeSteps(job, QImage(), true);
  if (cancelled()) return entry->settle();

  if (job->road) return runLargeRoad(job, entry.get(), cancelled);

  // "accurate": a photo with edit settings is rendered through them (the disk caches hold it
  // as it was shot).
  if (job->mode == QLatin1String("accurate")) {
    if (const std::shared_ptr<IQVPreviewSvcSettingsRenderer> renderer = settingsRenderer()) {
      const QByteArray settings = renderer->settingsFor(*first.get());
      if (!settings.isEmpty()) return runSettingsRender(job, entry.get(), renderer.get(), settings, fail, cancelled);
    }
  }

  // The disk caches first.
  bool writeBack = true;
  prepareCaches(job, first, writeBack);
  QVImageCacheCollection* collection = first->cacheCollection();
  // The disk key is the photo's catalogue identifier: the one the request names, or the key's.
  const QString diskKey = !collection               ? QString()
                          : !first->fGuid.isEmpty() ? first->fGuid
                                                    : QVPreviewSvcParams::makeDiskCachePKFromExploreKey(job->key);
  if (collection && !diskKey.isEmpty()) {
    QImage cached;
    // A copy made for smaller cells than these is rendered again; one made for much larger cells
    // is kept at this box (the memory cache holds what the cells need).
    if (collection->readCopy(diskKey, job->kinds, job->size, job->displayProfile, job->progress, &cached) == 0 &&
        QVPreviewSvcEntry::pictureServes(cached.size(), QSize(), job->size)) {
      if (cancelled()) return entry->settle();
      if (job->size.isValid() && cached.width() > 2 * job->size.width() && cached.height() > 2 * job->size.height()) {
        QImage fitted;
        if (QVPreviewResize::resizeAndOrient(cached, job->size, 1, &fitted) == 0 && !fitted.isNull()) {
          fitted.setColorSpace(cached.colorSpace());
          cached = fitted;
        }
      }
      job->fromDiskCache = true;
      runComputeSteps(job, cached, false);
      if (cancelled()) return entry->settle();
      const QImage shown = finishedPicture(job, cached);
      if (!keepPicture(job, entry.get(), shown, 1)) return outdatedRun(job, entry.get());
      recordFSM(job, entry.get(), getStateMachine(job->path.suffix(), job->mode), 1, true);
      announce(job, entry.get(), 0, 1, nullptr, job->notKept ? &shown : nullptr);
      fMemCache.setBudget(int64_t(fMemoryCacheSize) * 1024);
      fMemCache.added(entry->memoryUse());
      return;
    }
  }

  if (const int code = PreviewSvcRunHook(*first.get())) return fail(code);
  const QVPreviewSvcStateMachine* machine = getStateMachine(job->path.suffix(), job->mode);
  QVPreviewRenderResult result = QVPreviewRender::render(job->path.path(), job->size, job->progress);
  // The memory this render held stays with the worker for its next one: the cache leaves room.
  if (result.workingBytes > 0) fMemCache.setWorkingMemory(worker, result.workingBytes);
  if (cancelled()) return entry->settle();
  if (result.error) return fail(result.error);
  // The display transform, when the request carries a profile.
  if (const int code = QVPreviewDisplayTransform::apply(job->displayProfile, &result.picture)) return fail(code);
  runComputeSteps(job, result.picture, false);
  if (cancelled()) return entry->settle();
  const QImage shown = finishedPicture(job, result.picture);
  if (!keepPicture(job, entry.get(), shown, 1)) return outdatedRun(job, entry.get());
  // The disk caches keep the photo as it was shot.
  if (collection && !diskKey.isEmpty() && writeBack)
    collection->write(diskKey, job->kinds, result.picture, job->displayProfile);
  fMemCache.setBudget(int64_t(fMemoryCacheSize) * 1024);
  fMemCache.added(entry->memoryUse());
  // "accurate": the raw data's reduced decode when the embedded previews fall short.
  const bool better = machine && machine->findStateByFlag(QVPreviewSvcStateMachine::kFlagRawDecode) == 2 &&
                      result.rawDecodeWouldBeBetter;
  recordFSM(job, entry.get(), machine, 1, !better);
  announce(job, entry.get(), 0, 1, nullptr, job->notKept ? &shown : nullptr);
  if (!better) return;
  if (cancelled()) return recordFSM(job, entry.get(), machine, 1, true);
  QVPreviewRenderResult second = QVPreviewRender::renderRawData(job->path.path(), job->size, job->progress);
  if (second.workingBytes > result.workingBytes) fMemCache.setWorkingMemory(worker, second.workingBytes);
  // When the decode fails the first state's picture stays, with no error, and the run is over.
  if (cancelled() || second.error || QVPreviewDisplayTransform::apply(job->displayProfile, &second.picture) != 0)
    return recordFSM(job, entry.get(), machine, 1, true);
  const QImage sharper = finishedPicture(job, second.picture);
  if (!keepPicture(job, entry.get(), sharper, 2)) return outdatedRun(job, entry.get());
  fMemCache.added(entry->memoryUse());
  recordFSM(job, entry.get(), machine, 2, true);
  announce(job, entry.get(), 0, 2, nullptr, job->notKept ? &sharper : nullptr);
}

bool QVPreviewSvc::outdated(const JobPtr& job, QVPreviewSvcEntry* entry) {
  return job->stale || entry->generation() != job->generation;
}

void QVPreviewSvc::dropOutdatedPicture(const JobPtr& job) {
  QVPreviewSvcEntry* entry = fMemCache.findCopy(job->key);
  if (!entry) return;
  entry->dropOutdatedPicture();
  entry->Release();
}

void QVPreviewSvc::outdatedRun(const JobPtr& job, QVPreviewSvcEntry* entry) {
  job->stale = true;
  entry->settle();
}

bool QVPreviewSvc::keepPicture(const JobPtr& job, QVPreviewSvcEntry* entry, const QImage& picture, int32_t fsmState) {
  // A job that keeps nothing leaves the entry as it was (the grid's picture, if any); its
  // requests get the picture with the announcement.
  if (job->notKept) {
    if (outdated(job, entry)) return false;
    entry->settle();
    return true;
  }
  return entry->setPreviewIfCurrent(job->generation, picture, job->settingsUuid, job->displayProfile, fsmState,
                                    requestSerialOf(job), job->size);
}

void QVPreviewSvc::runSettingsRender(const JobPtr& job, QVPreviewSvcEntry* entry,
                                     IQVPreviewSvcSettingsRenderer* renderer, const QByteArray& settings,
                                     const std::function<void(int)>& fail, const std::function<bool()>& cancelled) {
  const QVPreviewSvcStateMachine* machine = getStateMachine(job->path.suffix(), job->mode);
  const int32_t last = machine ? int32_t(machine->states().size()) : 1;
  QImage picture;
  const int code = renderer->render(job->path, settings, job->size, job->progress, picture);
  if (cancelled()) return entry->settle();
  if (code == 0 && picture.isNull()) return fail(1003);
  if (code != 0) return fail(code);
  if (const int transform = QVPreviewDisplayTransform::apply(job->displayProfile, &picture)) return fail(transform);
  job->settingsApplied = true;
  runComputeSteps(job, picture, false);
  if (cancelled()) return entry->settle();
  const QImage shown = finishedPicture(job, picture);
  if (!keepPicture(job, entry, shown, last)) return outdatedRun(job, entry);
  fMemCache.setBudget(int64_t(fMemoryCacheSize) * 1024);
  fMemCache.added(entry->memoryUse());
  recordFSM(job, entry, machine, last, true);
  announce(job, entry, 0, last, nullptr, job->notKept ? &shown : nullptr);
}

QImage QVPreviewSvc::finishedPicture(const JobPtr& job, const QImage& picture) {
  const std::shared_ptr<IQVPreviewSvcSettingsRenderer> renderer = settingsRenderer();
  QVRef<QVPreviewSvcParams> first = firstWanted(job);
  if (!renderer || !first || picture.isNull()) return picture;
  QImage finished = picture;
  if (const int code = renderer->finish(*first.get(), finished)) {
    if (code != 1007) QVLogUTF8("The last step of a preview of %s failed with %d.\n", qUtf8Printable(job->path.path()), code);
    return picture;
  }
  if (finished.isNull()) return picture;
  if (finished.colorSpace() != picture.colorSpace()) finished.setColorSpace(picture.colorSpace());
  return finished;
}

bool QVPreviewSvc::cannotBeShown(const QVQtPath& path) const {
  if (QVPreviewRender::checkFileKind(path.path()) != 0) return true;
  if (IQVPreviewSvcBadFilesProvider* bad = badFilesProvider()) {
    for (const QVQtPath& listed : bad->badFiles())
      if (listed == path) return true;
  }
  return false;
}

void QVPreviewSvc::runLargeRoad(const JobPtr& job, QVPreviewSvcEntry* entry, const std::function<bool()>& cancelled) {
  QVRef<QVPreviewSvcParams> first = firstWanted(job);
  // A large road's failure is its requests' alone: the grid's picture and state stay.
  auto fail = [&](int code) {
    entry->settle();
    if (!cancelled()) announce(job, entry, code, 1);
  };
  if (!first) return entry->settle();
  if (const int code = PreviewSvcRunHook(*first.get())) return fail(code);
  const int threads = std::max(1, job->renderThreads);
  QVPreviewLargeResult result =
      job->road == QVPreviewSvcParams::kFlagFullSize
          ? QVPreviewRenderLarge::fullSize(job->path.path(), threads, job->progress)
      : job->road == QVPreviewSvcParams::kFlagRawProxy
          ? QVPreviewRenderLarge::rawProxy(job->path.path(), threads, job->progress, job->size)
          : QVPreviewRenderLarge::fit(job->path.path(), job->size, job->progress);
  // A raw the engine cannot render still has its embedded previews: the fit road answers.
  if (result.error && result.error != 1007 && job->fitsWhenRawFails && !cancelled()) {
    QVLogUTF8("The raw proxy of a preview job failed with %d; its fit preview answers instead.\n", result.error);
    if (result.doc) QVDocRelease(result.doc);
    result = QVPreviewRenderLarge::fit(job->path.path(), job->size, job->progress);
  }
  struct Held {
    QVDocRef doc;
    ~Held() {
      if (doc) QVDocRelease(doc);
    }
  } held{result.doc};
  if (cancelled()) return entry->settle();
  // A kind no reader takes is never tried again; any other failure may be (the file may change).
  if (result.error == kQVResultUnsupportedFormat) entry->setCannotBeShown(true);
  if (result.error) return fail(result.error);
  if (job->road == QVPreviewSvcParams::kFlagFullSize) {
    const _QVRect bounds = QVDocGetBounds(held.doc);
    QVImageRef image = QVDocGetCompositeOrFirstLayerImage(held.doc);
    entry->setDocumentSize(image ? QSize(QVImageGetWidth(image), QVImageGetHeight(image))
                                 : QSize(bounds.width, bounds.height));
  }
  runComputeSteps(job, result.picture, false, held.doc);
  if (cancelled()) return entry->settle();
  entry->settle();
  announce(job, entry, 0, 1, held.doc, &result.picture);
}

void QVPreviewSvc::recordFSM(const JobPtr& job, QVPreviewSvcEntry* entry, const QVPreviewSvcStateMachine* machine,
                             int32_t state, bool final) {
  // The memento of the machine the job ran, and of each machine its requests asked for (a
  // changeFSM may run one through another).
  QSet<QString> names{job->mode};
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    for (const QVPreviewSvcRequest& request : job->requests) names.insert(request.params->fStateMachine);
  }
  for (const QString& name : names) {
    QVPreviewSvcFSMMemento* memento = entry->mementoForFSM(name);
    if (!memento) continue;
    memento->lock();
    if (machine && state > 0 && state <= machine->states().size())
      memento->enter(state, machine->states()[state - 1].name, int32_t(machine->states().size()));
    if (final) memento->finish();
    memento->unlock();
  }
}

void QVPreviewSvc::announce(const JobPtr& job, QVPreviewSvcEntry* entry, int32_t result, int32_t fsmState, QVDocRef doc,
                            const QImage* pictureGiven) {
  if (sShutdown.load()) return;
  std::lock_guard<std::mutex> callbacks(job->callbackLock);
  job->callbackThread.store(std::this_thread::get_id());
  std::vector<QVPreviewSvcRequest> requests;
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    job->announced = true;  // later requests no longer join: they would miss this state
    requests = job->requests;
  }
  const QImage picture = pictureGiven ? *pictureGiven : job->road ? QImage() : entry->previewCopy();
  // What the job made: the picture, or the document of a large road.
  QSize made = picture.size();
  if (made.isEmpty() && doc) {
    if (QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc))
      made = QSize(QVImageGetWidth(image), QVImageGetHeight(image));
  }
  std::unique_ptr<QVPreviewSvcInfo> first;  // what the added clients hear: the first request's
  std::unique_ptr<QVPreviewSvcRunnable> firstRunnable;
  for (const QVPreviewSvcRequest& snapshot : requests) {
    {
      // Cancelled since the snapshot: its cancel waits on callbackLock, so from here on the
      // request stays wanted until its callbacks are done.
      std::lock_guard<std::mutex> hold(fJobLock);
      bool wanted = false;
      for (const QVPreviewSvcRequest& request : job->requests)
        if (request.number == snapshot.number) wanted = !request.cancelled;
      if (!wanted || fStopping) continue;
    }
    if (sShutdown.load()) break;
    // A request whose needed compute step failed hears that failure, once (it comes with the
    // first state, whether the render then succeeded or not), and no later state.
    if (snapshot.stepResult != 0 && fsmState > 1) continue;
    const int32_t heard = snapshot.stepResult != 0 ? snapshot.stepResult : result;
    QVPreviewSvcRunnable runnable(snapshot.params.get(), picture, doc);
    runnable.setFromDiskCache(job->fromDiskCache);
    runnable.setSettingsApplied(job->settingsApplied);
    QVPreviewSvcInfo info;
    info.runnable = &runnable;
    info.userRequestID = snapshot.params->fUserRequestID;
    info.path = job->path;
    info.size = made;
    info.result = heard;
    info.key = job->key;
    info.clientName = snapshot.params->fClientName;
    info.params = snapshot.params.get();
    info.entry = entry;
    info.jobNumber = snapshot.number;
    info.state = heard ? QVPreviewSvcEntry::kStateError : QVPreviewSvcEntry::kStateDone;
    info.fsmState = fsmState;
    info.serial = entry->serial();
    if (!heard || result) info.picture = picture;
    fListeners.call(snapshot.clientID, [&](IPreviewSvcListener* listener) {
      if (heard)
        listener->previewError(info);
      else
        listener->previewReady(info);
    });
    if (snapshot.params->fCompletion && !sShutdown.load()) snapshot.params->fCompletion(info);
    if (!first) {
      first = std::make_unique<QVPreviewSvcInfo>(info);
      firstRunnable = std::make_unique<QVPreviewSvcRunnable>(snapshot.params.get(), picture, doc);
      firstRunnable->setFromDiskCache(job->fromDiskCache);
      firstRunnable->setSettingsApplied(job->settingsApplied);
      first->runnable = firstRunnable.get();
      if (heard != result) {  // the added clients hear the job's own result, not this request's step
        first->result = result;
        first->state = result ? QVPreviewSvcEntry::kStateError : QVPreviewSvcEntry::kStateDone;
        first->picture = picture;
      }
    }
  }
  // The clients added to the entry hear the result too, once, unless a request of theirs did.
  if (first && !sShutdown.load()) {
    for (int32_t client : entry->clients()) {
      bool heard = false;
      for (const QVPreviewSvcRequest& snapshot : requests) heard = heard || snapshot.clientID == client;
      if (heard) continue;
      fListeners.call(client, [&](IPreviewSvcListener* listener) {
        if (result)
          listener->previewError(*first);
        else
          listener->previewReady(*first);
      });
    }
  }
  job->callbackThread.store(std::thread::id());
}

QVPreviewSvcEntry* QVPreviewSvc::getPreviewCopy(QVPreviewSvcParams* params) {
  if (!params || !params->fKey.isValid()) return nullptr;
  if (!(params->fFlags & QVPreviewSvcParams::kFlagSkipMemoryCache)) {
    if (QVPreviewSvcEntry* entry = fMemCache.findCopy(params->fKey)) {
      if (!entry->empty() && entry->settingsUuid() == params->fSettingsUuid &&
          entry->displayProfile() == params->fDisplayProfile)
        return entry;
      entry->Release();
    }
  }
  // Rendered on a worker: the caller may be the main thread.
  auto done = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
  auto finished = std::make_shared<bool>(false);
  QVRef<QVPreviewSvcParams> request(params->copy());
  request->fPriority = std::numeric_limits<int32_t>::max();
  request->fCompletion = [done, finished](const QVPreviewSvcInfo&) {
    std::lock_guard<std::mutex> hold(done->first);
    *finished = true;
    done->second.notify_all();
  };
  if (queueJob(request.get()) != 0) return nullptr;
  params->fJobNumber = request->fJobNumber;  // the caller's request was queued as this job
  {
    std::unique_lock<std::mutex> hold(done->first);
    if (!done->second.wait_for(hold, std::chrono::seconds(60), [&] { return *finished; })) {
      hold.unlock();
      cancelJob(request->fJobNumber);
      return nullptr;
    }
  }
  return fMemCache.findCopy(params->fKey);
}
