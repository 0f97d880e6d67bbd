// The single-photo view's preloading: fit previews of the photos around the shown one, asked in
// the direction the user steps, so that the next photo is sharp at once.
#pragma once

#include <QList>
#include <QSize>

#include "QVExploreKey.h"

class BRDetailViewCache;
class BRDetailViewController;
class BRDetailViewIterator;
class BRDetailViewLoader;

// Main thread only; owned by the single-photo view's controller, everything else borrowed.
class BRDetailViewPreflightController {
 public:
  enum Hint { kHintNone = 0, kHintPrevious = 1, kHintNext = 2 };
  static constexpr int kPreflightCount = 10;
  // A move to a photo at most this far away sets the hint.
  static constexpr int kHintReach = 8;

  BRDetailViewPreflightController(BRDetailViewController* controller, BRDetailViewLoader* loader,
                                  BRDetailViewCache* cache, BRDetailViewIterator* iterator);
  BRDetailViewPreflightController(const BRDetailViewPreflightController&) = delete;
  BRDetailViewPreflightController& operator=(const BRDetailViewPreflightController&) = delete;

  // The browse controller's iterator arrives after the view is made.
  void setIterator(BRDetailViewIterator* iterator) { mIterator = iterator; }

  void clearHints() { mHint = kHintNone; }
  void hintPrevious() { mHint = kHintPrevious; }
  void hintNext() { mHint = kHintNext; }
  // The hint from a move of the shown photo (old to new).
  void hintLoad(const QVExploreKey& from, const QVExploreKey& to);
  int hint() const { return mHint; }

  // The shown photo reached a quality step: preload in the hinted direction (forwards without one).
  void proxyLoaded() { loadHinted(); }
  void fitLoaded() { loadHinted(); }
  void fullLoaded() { loadHinted(); }
  void loadNext() { loadAround(true); }
  void loadPrevious() { loadAround(false); }
  // On opening: those of the nearest on each side the cache does not hold at all.
  int initialPreflight();
  // Queues one fit preview; queued tells whether a request went to the loader for a non-raw.
  void load(const QVExploreKey& key, bool current, bool& queued);

 private:
  void loadHinted();
  void loadAround(bool forwards);
  // Nothing or only a thumbnail cached.
  bool needsLoading(const QVExploreKey& key) const;
  QSize sizeFor(const QVExploreKey& key) const;

  int mPreflightCount = kPreflightCount;
  BRDetailViewController* mController = nullptr;
  BRDetailViewLoader* mLoader = nullptr;
  BRDetailViewCache* mCache = nullptr;
  BRDetailViewIterator* mIterator = nullptr;
  int mHint = kHintNone;
};
