// The find-similar window's pictures decoded off the user-interface thread: each photo's file
// read at the size a cell, the compare view or the filmstrip shows it, handed back in turn.
#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

class BRFindSimilarPictureLoader : public QObject {
  Q_OBJECT

 public:
  explicit BRFindSimilarPictureLoader(QObject* parent = nullptr);
  // Stops the worker after the picture it decodes; what was not decoded is dropped.
  ~BRFindSimilarPictureLoader() override;

  // Asks for the picture of the file at path within side x side (once; asked again, nothing).
  void request(const QString& path, int side);
  // Requests not yet handed back.
  int pending() const;

 signals:
  // On the user-interface thread; a file that cannot be read gives a null image.
  void decoded(const QString& path, int side, const QImage& image);

 private:
  Q_INVOKABLE void deliver(const QString& path, int side, const QImage& image);
  void work();

  mutable std::mutex fLock;
  std::condition_variable fWake;
  std::deque<std::pair<QString, int>> fQueue;
  QSet<QString> fAsked;
  int fPending = 0;  // user-interface thread only
  bool fStop = false;
  std::thread fWorker;
};
