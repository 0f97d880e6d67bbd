// Scales the large pictures a filmstrip's cells are given (the single-photo view's fitted
// previews) down to their cells on a worker, and keeps the scaled copies the cells draw from.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "QVExploreKey.h"

class ZarvoFilmstripReducer : public QObject {
  Q_OBJECT

 public:
  // Copies kept, the least recently drawn dropped first (a strip shows a few dozen cells).
  static constexpr int kKeptCopies = 96;

  explicit ZarvoFilmstripReducer(QObject* parent = nullptr);
  // Waits for the scaling running, if any, and drops the rest; none is reported after.
  ~ZarvoFilmstripReducer() override;

  // Main thread. What key's cell of box device pixels draws of picture: picture itself when the
  // cell's paint can scale it cheaply (at most twice the box's pixels); otherwise its copy scaled
  // to the box once that is made, and until then the key's last copy (null without one) while
  // the scaling waits for the worker. The copy carries devicePixelRatio ratio.
  QImage pictureFor(const QVExploreKey& key, const QImage& picture, const QSize& box, qreal ratio = 1);

  // Whether picture goes to the worker for box.
  static bool needsReduction(const QSize& picture, const QSize& box);

  // The scalings asked for and not yet delivered.
  int waitingForTesting() const;
  // While held the worker takes no new scaling.
  void setHeldForTesting(bool held);

 signals:
  // Main thread: key's scaled copy is ready (its cell draws it when painted again).
  void pictureReduced(const QVExploreKey& key);

 private:
  struct Copy {
    qint64 from = 0;  // the source picture's cacheKey
    QSize box;
    QImage picture;
    quint64 used = 0;
  };
  struct Job {
    QVExploreKey key;
    QImage picture;
    qint64 from = 0;
    QSize box;
    qreal ratio = 1;
    QImage copy;  // the worker's answer
  };

  // Main thread: takes the worker's answers.
  Q_INVOKABLE void deliver();
  void run();
  void keep(const QVExploreKey& key, const Copy& copy);

  QHash<QVExploreKey, Copy> fCopies;  // main thread only
  quint64 fClock = 0;

  mutable std::mutex fLock;
  std::condition_variable fWake;
  std::deque<Job> fWaiting;  // at most one per key, the newest request's
  bool fRunning = false;
  QVExploreKey fRunningKey;
  qint64 fRunningFrom = 0;
  QSize fRunningBox;
  std::vector<Job> fDone;
  bool fStop = false;
  bool fHeld = false;
  std::thread fWorker;  // started with the first scaling
};
