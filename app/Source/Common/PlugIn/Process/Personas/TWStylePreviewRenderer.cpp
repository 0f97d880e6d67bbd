// The style pictures of the effects style preview.
#include "TWStylePreviewRenderer.h"

#include <QMutexLocker>
#include <QRunnable>

namespace {
// How long results gather before one delivery to the main thread.
constexpr int kBatchMsecs = 16;
}  // namespace

// Renders style pictures on pool threads and hands them back to the object's own thread in
// batches. request starts one job per style; a finished job puts its result in fWaiting under the
// mutex, and the first result of a batch starts the timer whose timeout runs deliver. Each request
// or cancel raises the generation, by which jobs and results of an earlier one are recognised and
// dropped. Without a given thread count the pool takes half the ideal count, held between 1 and 4:
// 6 gives 3, 16 gives 4.
TWStylePreviewRenderer::TWStylePreviewRenderer(QObject* parent, int threads) : QObject(parent), fRender(unchangedPicture) {
  fPool.setMaxThreadCount(threads > 0 ? threads : std::max(1, std::min(4, QThread::idealThreadCount() / 2)));
  fPool.setExpiryTimeout(2000);
  fBatch.setSingleShot(true);
  fBatch.setInterval(kBatchMsecs);
  connect(&fBatch, &QTimer::timeout, this, &TWStylePreviewRenderer::deliver);
}

TWStylePreviewRenderer::~TWStylePreviewRenderer() {
  cancel();
  // Running jobs use this object's members, so they have to finish before it goes; cancel has
  // already dropped those not yet started.
  fPool.waitForDone();
}

QImage TWStylePreviewRenderer::unchangedPicture(const QImage& source, const QString&, const QString&, bool* rendered) {
  *rendered = false;
  return source.copy();
}

int TWStylePreviewRenderer::request(const QImage& source, const QString& classID, const QStringList& styles) {
  const int generation = ++fGeneration;
  fPool.clear();  // jobs of the earlier request that have not started
  {
    QMutexLocker lock(&fMutex);
    fWaiting.clear();
  }
  fOutstanding = static_cast<int>(styles.size());
  if (styles.isEmpty() || source.isNull()) {
    fOutstanding = 0;
    // Queued, so the caller has the returned number before requestDone arrives with it.
    QMetaObject::invokeMethod(this, [this, generation] { emit requestDone(generation); }, Qt::QueuedConnection);
    return generation;
  }
  const QImage small = source.width() > kPictureSide || source.height() > kPictureSide
                           ? source.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : source;
  const RenderFn render = fRender;
  for (int i = 0; i < styles.size(); ++i) {
    const QString style = styles[i];
    fPool.start([this, render, small, classID, style, generation, i] {
      if (fGeneration.load() != generation) return;  // replaced before it began
      bool rendered = false;
      QImage picture = render(small, classID, style, &rendered);
      bool first = false;
      {
        QMutexLocker lock(&fMutex);
        // Tested again under the lock because rendering takes time. request and cancel raise the
        // number before they empty the list, so a stale result is either stopped here or cleared
        // by them.
        if (fGeneration.load() != generation) return;
        first = fWaiting.isEmpty();
        fWaiting.append({generation, i, std::move(picture), rendered});
      }
      // The first result of a batch starts the main thread's timer; the rest join that batch.
      if (first) {
        // A QTimer may only be started from its own thread, so the job asks for it through a
        // queued call.
        QMetaObject::invokeMethod(
            this, [this] {
              if (!fBatch.isActive()) fBatch.start();
            },
            Qt::QueuedConnection);
      }
    });
  }
  return generation;
}

void TWStylePreviewRenderer::cancel() {
  ++fGeneration;
  fPool.clear();
  QMutexLocker lock(&fMutex);
  fWaiting.clear();
  fOutstanding = 0;
  fBatch.stop();
}

bool TWStylePreviewRenderer::waitForDone(int msecs) { return fPool.waitForDone(msecs); }

void TWStylePreviewRenderer::deliver() {
  QList<Result> batch;
  {
    QMutexLocker lock(&fMutex);
    // Takes the whole list in one swap, so the lock is not held while the signals go out and jobs
    // can keep adding results.
    batch.swap(fWaiting);
  }
  const int current = fGeneration.load();
  int delivered = 0;
  for (const Result& r : batch) {
    if (r.generation != current) continue;
    emit pictureReady(r.generation, r.index, r.picture, r.rendered);
    ++delivered;
  }
  if (delivered == 0) return;
  ++fBatches;
  // Three styles arriving as two and then one take the count from 3 to 1 to 0, and requestDone
  // follows the second batch only.
  fOutstanding -= delivered;
  if (fOutstanding <= 0) {
    fOutstanding = 0;
    emit requestDone(current);
  }
}
