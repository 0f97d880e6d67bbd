// A filmstrip's cell pictures scaled off the interface thread, in a thumbnail cache of its own.
#include "ZarvoFilmstripReducer.h"

#include <QMetaObject>

#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserResizer.h"

ZarvoFilmstripReducer::ZarvoFilmstripReducer(QObject* parent) : QObject(parent), fCache(new ZarvoBrowserCache()) {
  fCache->setCapacity(kKeptCopies);
  // On a resize thread: the key waits for the main thread, woken once for every batch.
  fCache->setCallback([this](const QVExploreKey& key, int, const QString&, void*) {
    bool first = false;
    {
      std::lock_guard<std::mutex> hold(fDoneLock);
      first = fDone.empty();
      fDone.push_back(key);
    }
    // The event goes with the reducer if it is destroyed before the main thread takes it.
    if (first) QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
  });
}

ZarvoFilmstripReducer::~ZarvoFilmstripReducer() {
  fCache->setCallback(nullptr);  // returns once no callback runs
  fCache->clearQueue(true);
  fCache->Release();
}

bool ZarvoFilmstripReducer::needsReduction(const QSize& picture, const QSize& box) {
  if (picture.isEmpty() || box.isEmpty()) return false;
  const qint64 pixels = static_cast<qint64>(picture.width()) * picture.height();
  return pixels > 2 * static_cast<qint64>(box.width()) * box.height();
}

int ZarvoFilmstripReducer::waitingForTesting() const {
  std::lock_guard<std::mutex> hold(fDoneLock);
  return fCache->queued() + static_cast<int>(fDone.size());
}

void ZarvoFilmstripReducer::setHeldForTesting(bool held) { fCache->setQueueHeld(held); }

QImage ZarvoFilmstripReducer::withRatio(Source& source, const QImage& copy, qreal ratio) {
  if (copy.isNull() || copy.devicePixelRatio() == ratio) return copy;
  if (source.shownFrom != copy.cacheKey() || source.shown.devicePixelRatio() != ratio) {
    source.shown = copy;
    source.shown.setDevicePixelRatio(ratio);
    source.shownFrom = copy.cacheKey();
  }
  return source.shown;
}

QImage ZarvoFilmstripReducer::pictureFor(const QVExploreKey& key, const QImage& picture, const QSize& box,
                                         qreal ratio) {
  if (picture.isNull() || !needsReduction(picture.size(), box) || !ZarvoBrowserResizer::acceptable(picture, box))
    return picture;
  if (fSources.size() >= kSourcesKept && !fSources.contains(key)) fSources.clear();
  Source& source = fSources[key];
  if (source.from != picture.cacheKey()) {
    source.from = picture.cacheKey();
    source.serial = ++fNextSerial;
  }
  int serial = -1;
  bool stale = false;
  QImage copy = fCache->get(key, box, nullptr, serial, stale);
  if (!copy.isNull() && serial >= source.serial && !stale) return withRatio(source, copy, ratio);
  // The newest picture replaces a request of the photo's not started yet.
  if (!fCache->waiting(key, box, source.serial, nullptr))
    fCache->queuePreviewForResize(key, picture, box, source.serial, QString(), nullptr);
  if (copy.isNull()) copy = fCache->get(key, serial);  // of another size: the photo's last copy
  return withRatio(source, copy, ratio);
}

void ZarvoFilmstripReducer::deliver() {
  std::vector<QVExploreKey> done;
  {
    std::lock_guard<std::mutex> hold(fDoneLock);
    done.swap(fDone);
  }
  for (const QVExploreKey& key : done) emit pictureReduced(key);
}
