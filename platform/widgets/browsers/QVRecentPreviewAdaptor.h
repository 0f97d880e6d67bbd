// The recent photos strip's thumbnails: one preview per photo, drawn on a worker from the photo's
// embedded preview or its reduced decode, kept in memory and fitted to a cell when asked.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "QVExploreKey.h"

class QVRecentPreviewAdaptor : public QObject {
  Q_OBJECT

 public:
  // The worker's niceness: below the user interface, as the other preview workers.
  static constexpr int kNice = 10;

  explicit QVRecentPreviewAdaptor(QObject* parent = nullptr);
  // Drops what is queued and waits for the preview being drawn.
  ~QVRecentPreviewAdaptor() override;

  // Where the photo of key lies (the recent item list tells it); forget drops the photo's
  // preview and path.
  void setPath(const QVExploreKey& key, const QString& path);
  void forget(const QVExploreKey& key);
  QString path(const QVExploreKey& key) const;
  bool knows(const QVExploreKey& key) const { return fEntries.contains(key); }

  // Queues a preview of at most size in the display profile (empty: as the file has it). A
  // preview made or queued for that size and profile is not made again; false when the key's
  // path is unknown.
  bool queuePreview(const QVExploreKey& key, const QSize& size, const QString& profile);
  // The picture fitted within size: the preview once drawn; a neutral cell with the file name
  // when the photo could not be read; null while it is being drawn or never asked for.
  // available is cleared when the photo's file cannot be read.
  QImage image(const QVExploreKey& key, const QSize& size, bool& available);
  // The serial of the key's picture: raised each time a new picture (or the neutral cell) is ready.
  int serial(const QVExploreKey& key) const;
  // Whether the last preview of key failed (the neutral cell shows).
  bool failed(const QVExploreKey& key) const;
  // Previews queued or being drawn.
  int pendingCount() const { return fPending; }

  // The neutral cell of an unreadable photo: a flat grey with the file name.
  static QImage neutralCell(const QSize& size, const QString& name);

 signals:
  // On the main thread, once per drawn preview (or failure).
  void previewReady(const QVExploreKey& key);

 private:
  struct Entry {
    QString path;
    QImage picture;
    QSize size;
    QString profile;
    bool pending = false;
    bool failed = false;
    int serial = 0;
    int ticket = 0;  // the request whose answer is awaited
    QImage fitted;   // the last picture fitted to a cell, with that cell's size
    QSize fittedSize;
  };
  struct Request {
    QVExploreKey key;
    int ticket = 0;
    QString path;
    QSize size;
    QString profile;
  };
  struct Result {
    QVExploreKey key;
    int ticket = 0;
    QImage picture;
    int error = 0;
  };
  void work();
  // Queued by name from the worker (a queued functor's copy is a race ThreadSanitizer reports).
  Q_INVOKABLE void drain();
  // Takes the key's requests the worker has not started out of its queue.
  void dropQueued(const QVExploreKey& key);
  void finished(const Result& result);

  // Main thread only.
  QHash<QVExploreKey, Entry> fEntries;
  int fPending = 0;
  int fNextTicket = 0;
  // Between the main thread and the worker, under fLock.
  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<Request> fRequests;
  std::deque<Result> fResults;
  bool fDrainQueued = false;
  bool fStop = false;
  std::thread fWorker;
};
