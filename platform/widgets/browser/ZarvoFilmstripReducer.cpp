// A filmstrip's cell pictures scaled off the interface thread.
#include "ZarvoFilmstripReducer.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

#include "ZarvoBrowserResizer.h"

ZarvoFilmstripReducer::ZarvoFilmstripReducer(QObject* parent) : QObject(parent) {}

ZarvoFilmstripReducer::~ZarvoFilmstripReducer() {
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStop = true;
    fWaiting.clear();
  }
  fWake.notify_all();
  if (fWorker.joinable()) fWorker.join();
}

bool ZarvoFilmstripReducer::needsReduction(const QSize& picture, const QSize& box) {
  if (picture.isEmpty() || box.isEmpty()) return false;
  const qint64 pixels = static_cast<qint64>(picture.width()) * picture.height();
  return pixels > 2 * static_cast<qint64>(box.width()) * box.height();
}

int ZarvoFilmstripReducer::waitingForTesting() const {
  std::lock_guard<std::mutex> lock(fLock);
  return static_cast<int>(fWaiting.size() + fDone.size()) + (fRunning ? 1 : 0);
}

void ZarvoFilmstripReducer::setHeldForTesting(bool held) {
  {
    std::lock_guard<std::mutex> lock(fLock);
    fHeld = held;
  }
  fWake.notify_all();
}

QImage ZarvoFilmstripReducer::pictureFor(const QVExploreKey& key, const QImage& picture, const QSize& box,
                                         qreal ratio) {
  if (picture.isNull() || !needsReduction(picture.size(), box) || !ZarvoBrowserResizer::acceptable(picture, box))
    return picture;
  const qint64 from = picture.cacheKey();
  auto kept = fCopies.find(key);
  if (kept != fCopies.end()) {
    kept->used = ++fClock;
    if (kept->from == from && kept->box == box) return kept->picture;
  }
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    const bool running = fRunning && fRunningKey == key && fRunningFrom == from && fRunningBox == box;
    const bool done = std::any_of(fDone.begin(), fDone.end(),
                                  [&](const Job& job) { return job.key == key && job.from == from && job.box == box; });
    if (!running && !done) {
      Job job{key, picture, from, box, ratio, QImage()};
      auto waiting = std::find_if(fWaiting.begin(), fWaiting.end(), [&](const Job& j) { return j.key == key; });
      if (waiting != fWaiting.end())
        *waiting = std::move(job);
      else
        fWaiting.push_back(std::move(job));
      if (!fWorker.joinable()) fWorker = std::thread([this] { run(); });
      wake = true;
    }
  }
  if (wake) fWake.notify_one();
  return kept != fCopies.end() ? kept->picture : QImage();
}

void ZarvoFilmstripReducer::run() {
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fWake.wait(lock, [this] { return fStop || (!fHeld && !fWaiting.empty()); });
    if (fStop) return;
    Job job = std::move(fWaiting.front());
    fWaiting.pop_front();
    fRunning = true;
    fRunningKey = job.key;
    fRunningFrom = job.from;
    fRunningBox = job.box;
    lock.unlock();
    job.copy = ZarvoBrowserResizer::resize(job.picture, job.box);
    if (!job.copy.isNull()) job.copy.setDevicePixelRatio(job.ratio);
    job.picture = QImage();
    lock.lock();
    fRunning = false;
    fRunningKey = QVExploreKey();
    if (fStop) return;
    const bool first = fDone.empty();
    fDone.push_back(std::move(job));
    // One delivery for every answer waiting, posted once the lock is let go (the main thread it
    // wakes takes the lock at once); the event goes with the reducer if it is destroyed before
    // the main thread takes it.
    if (first) {
      lock.unlock();
      QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
      lock.lock();
    }
  }
}

void ZarvoFilmstripReducer::deliver() {
  std::vector<Job> done;
  {
    std::lock_guard<std::mutex> lock(fLock);
    done.swap(fDone);
  }
  for (const Job& job : done) {
    if (job.copy.isNull()) continue;
    keep(job.key, {job.from, job.box, job.copy, ++fClock});
    emit pictureReduced(job.key);
  }
}

void ZarvoFilmstripReducer::keep(const QVExploreKey& key, const Copy& copy) {
  fCopies.insert(key, copy);
  if (fCopies.size() <= kKeptCopies) return;
  auto oldest = fCopies.begin();
  quint64 least = std::numeric_limits<quint64>::max();
  for (auto it = fCopies.begin(); it != fCopies.end(); ++it) {
    if (it->used < least) {
      least = it->used;
      oldest = it;
    }
  }
  fCopies.erase(oldest);
}
