// Scales the large pictures a filmstrip's cells are given (the single-photo view's fitted
// previews) down to their cells on the grid's thumbnail cache's threads, and keeps the copies.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

#include <mutex>
#include <vector>

#include "QVExploreKey.h"

class ZarvoBrowserCache;

class ZarvoFilmstripReducer : public QObject {
  Q_OBJECT

 public:
  // Copies kept, the least recently drawn dropped first (a strip shows a few dozen cells).
  static constexpr int kKeptCopies = 96;

  explicit ZarvoFilmstripReducer(QObject* parent = nullptr);
  // Waits for a callback under way; none is reported after.
  ~ZarvoFilmstripReducer() override;

  // Main thread. What key's cell of box device pixels draws of picture: picture itself when the
  // cell's paint can scale it cheaply (at most twice the box's pixels); otherwise its copy scaled
  // to the box once that is made, and until then the key's last copy (null without one) while
  // the scaling waits for a resize thread. The copy carries devicePixelRatio ratio.
  QImage pictureFor(const QVExploreKey& key, const QImage& picture, const QSize& box, qreal ratio = 1);

  // Whether picture goes to the resize threads for box.
  static bool needsReduction(const QSize& picture, const QSize& box);

  // The scalings asked for and not yet delivered.
  int waitingForTesting() const;
  // While held no new scaling starts.
  void setHeldForTesting(bool held);

 signals:
  // Main thread: key's scaled copy is ready (its cell draws it when painted again).
  void pictureReduced(const QVExploreKey& key);

 private:
  // A photo's pictures as the strip was given them: each new one (another cacheKey) takes the
  // next serial of all, so a copy of an earlier one reads as stale, also after the table of
  // sources was emptied (past kSourcesKept photos).
  struct Source {
    qint64 from = 0;
    int serial = 0;
    QImage shown;  // the cache's copy with the ratio set, made once per copy
    qint64 shownFrom = 0;
  };

  // Main thread: reports the keys the cache's callbacks left.
  Q_INVOKABLE void deliver();
  QImage withRatio(Source& source, const QImage& copy, qreal ratio);

  ZarvoBrowserCache* fCache = nullptr;
  static constexpr int kSourcesKept = 4 * kKeptCopies;
  QHash<QVExploreKey, Source> fSources;  // main thread only
  int fNextSerial = 0;

  mutable std::mutex fDoneLock;
  std::vector<QVExploreKey> fDone;
};
