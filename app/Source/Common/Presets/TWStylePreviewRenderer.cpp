// The style pictures of the effects style preview.
#include "TWStylePreviewRenderer.h"

#include <QThread>

#include <chrono>

namespace {
// How long results gather before one delivery to the main thread.
constexpr int kBatchMsecs = 16;
}  // namespace

// Jobs pass from request() through fJobs to the workers in work(), and their results pass through
// fWaiting to deliver(), which the single-shot timer runs on this object's thread. request() and
// cancel() raise fGeneration, and work() and deliver() drop whatever carries an older number. With
// threads at 0, an ideal count of 6 gives 3 workers and a count of 1 still gives one.
TWStylePreviewRenderer::TWStylePreviewRenderer(QObject* parent, int threads)
    : QObject(parent),
      fRender(unchangedPicture),
      fThreadCount(threads > 0 ? threads : std::max(1, std::min(4, QThread::idealThreadCount() / 2))) {
  fBatch.setSingleShot(true);
  fBatch.setInterval(kBatchMsecs);
  connect(&fBatch, &QTimer::timeout, this, &TWStylePreviewRenderer::deliver);
}

TWStylePreviewRenderer::~TWStylePreviewRenderer() {
  {
    // The flag is set under the mutex so that a worker between testing its wait condition and
    // falling asleep cannot miss the wake. The joins then wait for renders already in progress.
    std::lock_guard<std::mutex> lock(fMutex);
    fStop = true;
    fJobs.clear();
  }
  fWake.notify_all();
  for (std::thread& thread : fThreads) thread.join();
}

QImage TWStylePreviewRenderer::unchangedPicture(const QImage& source, const QString&, const QString&, bool* rendered) {
  *rendered = false;
  return source.copy();
}

int TWStylePreviewRenderer::request(const QImage& source, const QString& classID, const QStringList& styles) {
  const int generation = ++fGeneration;
  const QImage small = source.width() > kPictureSide || source.height() > kPictureSide
                           ? source.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : source;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fJobs.clear();  // the earlier request's pictures not begun
    fWaiting.clear();
    if (!small.isNull())
      for (int i = 0; i < styles.size(); ++i) fJobs.push_back({generation, i, small, classID, styles[i], fRender});
  }
  fOutstanding = small.isNull() ? 0 : int(styles.size());
  if (fOutstanding == 0) {
    // Queued even though there is nothing to do, so the caller has the returned generation before
    // requestDone arrives.
    QMetaObject::invokeMethod(this, [this, generation] { emit requestDone(generation); }, Qt::QueuedConnection);
    return generation;
  }
  while (int(fThreads.size()) < fThreadCount) fThreads.emplace_back([this] { work(); });
  fWake.notify_all();
  return generation;
}

void TWStylePreviewRenderer::work() {
  std::unique_lock<std::mutex> lock(fMutex);
  for (;;) {
    fWake.wait(lock, [this] { return fStop || !fJobs.empty(); });
    if (fStop) return;
    Job job = std::move(fJobs.front());
    fJobs.pop_front();
    ++fRunning;
    lock.unlock();
    bool rendered = false;
    QImage picture;
    // Rendering runs unlocked so other workers can take jobs meanwhile. The generation is tested
    // before the render to save the work, and again after it because a request may have come in
    // between.
    if (fGeneration.load() == job.generation) picture = job.render(job.source, job.classID, job.style, &rendered);
    lock.lock();
    --fRunning;
    if (!fStop && fGeneration.load() == job.generation) {
      const bool first = fWaiting.isEmpty();
      fWaiting.append({job.generation, job.index, std::move(picture), rendered});
      // The first result of a batch starts the main thread's timer; the rest join that batch.
      if (first) {
        QMetaObject::invokeMethod(
            this, [this] {
              if (!fBatch.isActive()) fBatch.start();
            },
            Qt::QueuedConnection);
      }
    }
    // An empty queue alone is not idle: the last job may still be rendering, which fRunning shows.
    if (fJobs.empty() && fRunning == 0) fIdle.notify_all();
  }
}

void TWStylePreviewRenderer::cancel() {
  ++fGeneration;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fJobs.clear();
    fWaiting.clear();
  }
  fOutstanding = 0;
  fBatch.stop();
}

// Done here means rendered, not delivered: results may still sit in fWaiting until the event loop
// runs the timer.
bool TWStylePreviewRenderer::waitForDone(int msecs) {
  std::unique_lock<std::mutex> lock(fMutex);
  return fIdle.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return fJobs.empty() && fRunning == 0; });
}

void TWStylePreviewRenderer::deliver() {
  QList<Result> batch;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    batch.swap(fWaiting);
  }
  const int current = fGeneration.load();
  int delivered = 0;
  for (const Result& r : batch) {
    if (r.generation != current) continue;
    emit pictureReady(r.generation, r.index, r.picture, r.rendered);
    ++delivered;
  }
  // A batch emptied by cancel() or holding only older results ends here, so it neither counts in
  // fBatches nor signals requestDone.
  if (delivered == 0) return;
  ++fBatches;
  fOutstanding -= delivered;
  if (fOutstanding <= 0) {
    fOutstanding = 0;
    emit requestDone(current);
  }
}
