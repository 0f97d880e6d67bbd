// The single-photo view's preloading: the hint from the user's moves, the neighbours in that
// direction that the cache holds at most as a thumbnail (farthest asked first, so the nearest
// lands on top of the loader's queue), and both sides on opening.
#include "BRDetailViewPreflightController.h"

#include <QThread>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewLoader.h"
#include "QVLog.h"

BRDetailViewPreflightController::BRDetailViewPreflightController(BRDetailViewController* controller,
                                                                 BRDetailViewLoader* loader, BRDetailViewCache* cache,
                                                                 BRDetailViewIterator* iterator)
    : mController(controller), mLoader(loader), mCache(cache), mIterator(iterator) {}

// A jump beyond kHintReach in either direction resets the hint, and loadHinted then goes forwards;
// an unchanged key leaves the hint as it was. The next keys are tested first, so a key found on
// both sides counts as a step forwards.
void BRDetailViewPreflightController::hintLoad(const QVExploreKey& from, const QVExploreKey& to) {
  if (from == to || !mIterator) return;
  if (mIterator->getNextNKeys(kHintReach, from).contains(to))
    mHint = kHintNext;
  else if (mIterator->getPreviousNKeys(kHintReach, from).contains(to))
    mHint = kHintPrevious;
  else
    mHint = kHintNone;
}

void BRDetailViewPreflightController::loadHinted() {
  if (mHint == kHintPrevious)
    loadPrevious();
  else
    loadNext();
}

// Relies on the order of ImageType: every kind below kEmbeddedJpeg counts as too small to show.
// Without a cache each photo needs loading.
bool BRDetailViewPreflightController::needsLoading(const QVExploreKey& key) const {
  BRDetailViewCache::ImageType kind = BRDetailViewCache::kNone;
  if (!mCache || !mCache->contains(key, kind)) return true;
  return kind < BRDetailViewCache::kEmbeddedJpeg;
}

void BRDetailViewPreflightController::loadAround(bool forwards) {
  if (!mIterator || !mLoader) return;
  auto step = [this, forwards](const QVExploreKey& from) {
    return forwards ? mIterator->getNextKey(from) : mIterator->getPreviousKey(from);
  };
  QList<QVExploreKey> wanted;
  QVExploreKey key = step(QVExploreKey());
  // The count limits the photos walked, not those requested: with 10 to walk and 4 already cached,
  // 6 are asked for. An invalid key from the iterator ends the walk early.
  for (int i = 0; i < mPreflightCount && key.isValid(); ++i) {
    if (needsLoading(key)) wanted.append(key);
    key = step(key);
  }
  if (wanted.isEmpty()) return;
  // The cancel comes before the new requests are queued, and its failure does not stop them; 1007
  // is left out of the log.
  const int rc = mLoader->cancelEmbeddedJpegs(wanted);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  for (int i = int(wanted.size()) - 1; i >= 0; --i) {
    bool ignored = false;
    load(wanted.at(i), false, ignored);
  }
}

// Splits the count over both sides, so 10 gives 5 each way; below 2 the half would be 0. Unlike
// loadAround, a cached thumbnail is enough here to skip a photo.
int BRDetailViewPreflightController::initialPreflight() {
  if (!mIterator || !mLoader || mPreflightCount < 2) return 0;
  const QVExploreKey shown = mIterator->current();
  const int each = mPreflightCount / 2;
  QList<QVExploreKey> wanted;
  for (const bool forwards : {true, false}) {
    QVExploreKey key = forwards ? mIterator->getNextKey(QVExploreKey()) : mIterator->getPreviousKey(QVExploreKey());
    for (int i = 0; i < each && key.isValid(); ++i) {
      if (!mCache || !mCache->contains(key)) wanted.append(key);
      key = forwards ? mIterator->getNextKey(key) : mIterator->getPreviousKey(key);
    }
  }
  for (const QVExploreKey& key : wanted) {
    bool ignored = false;
    load(key, key == shown, ignored);
  }
  return 0;
}

QSize BRDetailViewPreflightController::sizeFor(const QVExploreKey& key) const {
  QSize size = mController ? mController->getFitSize() : QSize();
  // A photo much larger than the screen is asked at half its size (the shown photo's rule).
  const QSize bounds = mController ? mController->photoBounds(key) : QSize();
  // One larger side is enough: with a fit of 1920x1280, a 6000x4000 photo is asked at 3000x2000,
  // while a 3000x2000 photo halves to 1500x1000 and keeps the fit size.
  const QSize half = bounds / 2;
  if (half.width() > size.width() || half.height() > size.height()) size = half;
  return size;
}

// Sets queued to true at most and never clears it, so the caller must initialise it. A raw leaves
// it untouched even though a request goes out.
void BRDetailViewPreflightController::load(const QVExploreKey& key, bool current, bool& queued) {
  Q_ASSERT(!mController || QThread::currentThread() == mController->thread());
  if (!mLoader || !key.isValid()) return;
  const QSize size = sizeFor(key);
  const bool accurate = !(mController && mController->isFastPreviewMode());
  bool ignored = false;
  // A raw always goes to the loader, which drops a request it already holds.
  if (mController && mController->isRaw(key)) {
    mLoader->loadFit(key, size, accurate, false, ignored);
    return;
  }
  // A second check after needsLoading, this time for the fit size: a photo that already has it
  // costs no request.
  if (mController && mController->hasCachedFitSize(key)) return;
  mLoader->loadFit(key, size, accurate, current, ignored);
  queued = true;
}
