// The preview worker: requests rebuild the queue from the visible region (the worker takes from
// the back, so the region's tiles come in reading order) and the list of its tiles without a
// quick enlargement yet; a job runs without the lock; its output is installed and the listeners
// told only while its generation is the current one.
#include "GDResizeMgr.h"

#include <cmath>

#include "QVLog.h"

GDResizeMgr::GDResizeMgr(GDResizeBroadcaster* broadcaster, bool startWorker) {
  setBroadcaster(broadcaster);
  if (!startWorker) return;
  fThread.reset(QThread::create([this] { run(); }));
  fThread->setObjectName(QStringLiteral("GDResizeMgr"));
  fThread->start(QThread::InheritPriority);
}

GDResizeMgr::~GDResizeMgr() {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fStop = true;
  }
  fWake.notify_all();
  if (fThread) fThread->wait();
  std::lock_guard<std::mutex> hold(fLock);
  setInputImage(nullptr);
  setOutputImage(nullptr);
  setBroadcaster(nullptr);
}

void GDResizeMgr::setBroadcaster(GDResizeBroadcaster* broadcaster) {
  if (broadcaster) broadcaster->AddRef();
  if (fBroadcaster) fBroadcaster->Release();
  fBroadcaster = broadcaster;
}

void GDResizeMgr::setInputImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fInput) QVImageRelease(fInput);
  fInput = image;
}

void GDResizeMgr::setOutputImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fOutput) QVImageRelease(fOutput);
  fOutput = image;
}

bool GDResizeMgr::sameSettings(const GDAlgorithmSettings& a, const GDAlgorithmSettings& b) {
  if (a.algorithm == kGDAlgorithmFractal && b.algorithm == kGDAlgorithmFractal)
    return a.biasY == b.biasY && a.threshold == b.threshold && a.smoothness == b.smoothness;
  return a.algorithm == b.algorithm && a.aiSmoothness == b.aiSmoothness;
}

std::vector<GDResizeTileKey> GDResizeMgr::tilesInRect(const QRectF& rect) {
  std::vector<GDResizeTileKey> keys;
  const double tile = GDResizeJob::kTile;
  // Both edges floored onto the grid: every tile the rectangle touches, the next one too where it
  // ends on a tile's edge.
  if (rect.width() < 0 || rect.height() < 0) return keys;
  const int64_t x = int64_t(std::floor(rect.x() / tile)), y = int64_t(std::floor(rect.y() / tile));
  const int64_t right = int64_t(std::floor((rect.x() + rect.width()) / tile));
  const int64_t bottom = int64_t(std::floor((rect.y() + rect.height()) / tile));
  for (int64_t row = y; row <= bottom; ++row)
    for (int64_t column = x; column <= right; ++column) keys.push_back({row, column});
  return keys;
}

int GDResizeMgr::resizedCopy(const GDAlgorithmSettings& settings, double scale, QVImageRef input, const QRectF& roi,
                             QVImageRef* outImage, int32_t* outCount) {
  std::unique_lock<std::mutex> hold(fLock);
  if (outImage) *outImage = nullptr;
  if (outCount) *outCount = 0;
  if (!input) {
    QV_LOG_EVENT(1026);
    hold.unlock();
    fWake.notify_all();
    return 1026;
  }
  fQueue.clear();
  const _QVRect b = QVImageGetBounds(input);
  const QRectF scaled(b.x * scale, b.y * scale, b.width * scale, b.height * scale);
  const bool changed = input != fInput || scale != fScale || settings.algorithm != fSettings.algorithm;
  if (changed) {
    ++fGeneration;
    fScale = scale;
    setInputImage(input);
    setOutputImage(nullptr);
    fQuickDone.clear();
  }
  if (changed || !sameSettings(settings, fSettings)) {
    fSettings = settings;
    fRequested.clear();
    fDone.clear();
    for (const GDResizeTileKey& key : tilesInRect(scaled)) fRequested.insert(key);
  }
  if (outImage && fOutput) *outImage = QVImageRetain(fOutput);
  if (outCount) *outCount = fTaken;
  fQuick.clear();
  if (!roi.isEmpty()) {
    const QRectF inside = roi.intersected(scaled);
    const std::vector<GDResizeTileKey> visible = inside.isEmpty() ? std::vector<GDResizeTileKey>() : tilesInRect(inside);
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
      if (fRequested.count(*it)) fQueue.push_back(*it);
    for (const GDResizeTileKey& key : visible)
      if (!fQuickDone.count(key) && !fDone.count(key)) fQuick.push_back(key);
  }
  hold.unlock();
  fWake.notify_all();
  return 0;
}

void GDResizeMgr::clearReqestedTiles() {
  std::lock_guard<std::mutex> hold(fLock);
  fQueue.clear();
}

bool GDResizeMgr::prepareJob(GDResizeJob& job) {
  std::lock_guard<std::mutex> hold(fLock);
  if (fQueue.empty()) return false;
  job.key = fQueue.back();
  fQueue.pop_back();
  fRequested.erase(job.key);
  ++fTaken;
  job.generation = fGeneration;
  job.setInput(fInput);
  job.setOutput(fOutput);
  job.scale = fScale;
  job.settings = fSettings;
  job.setBroadcaster(fBroadcaster);
  // A new output shows its first sharp tile before the quick ones around it; an output in view
  // shows newly visible tiles quick before the next sharp one.
  job.quickFirst = fOutput != nullptr;
  job.quick.swap(fQuick);
  fQuick.clear();
  for (const GDResizeTileKey& key : job.quick) fQuickDone.insert(key);
  return true;
}

void GDResizeMgr::finishJob(GDResizeJob& job, int result) {
  if (result == 1007) return;
  if (result != 0) {
    QV_LOG_EVENT(result);
    return;
  }
  bool current = false;
  {
    std::lock_guard<std::mutex> hold(fLock);
    current = job.generation == fGeneration;
    if (current && job.output && job.output != fOutput) setOutputImage(job.output);
    if (current) fDone.insert(job.key);
  }
  // The queue lock is free before the broadcaster's is taken: the two never nest.
  if (current && job.broadcaster) job.broadcaster->sendTileChangedAsync();
}

void GDResizeMgr::run() {
  for (;;) {
    GDResizeJob job;
    {
      std::unique_lock<std::mutex> hold(fLock);
      fWake.wait(hold, [this] { return fStop || !fQueue.empty(); });
      if (fStop) return;
    }
    if (!prepareJob(job)) continue;
    finishJob(job, job.run());
  }
}

int32_t GDResizeMgr::generation() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fGeneration;
}

std::vector<GDResizeTileKey> GDResizeMgr::queued() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fQueue;
}

size_t GDResizeMgr::doneIn(const QRectF& rect) const {
  const std::vector<GDResizeTileKey> keys = tilesInRect(rect);
  std::lock_guard<std::mutex> hold(fLock);
  size_t done = 0;
  for (const GDResizeTileKey& key : keys) done += fDone.count(key);
  return done;
}

size_t GDResizeMgr::requestedCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fRequested.size();
}
