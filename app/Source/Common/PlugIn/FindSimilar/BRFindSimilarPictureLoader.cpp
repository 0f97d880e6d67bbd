// The find-similar picture loader: one worker thread reading the files in the order asked.
#include "BRFindSimilarPictureLoader.h"

#include <QImageReader>

namespace {

// Decodes pictures on one worker thread, with a locked queue going in and queued calls to deliver
// coming back. The path and side together identify a request, so one file can be asked for at
// several sizes, but each size is decoded once.
QString PictureLoaderKey(const QString& path, int side) { return path + QLatin1Char('@') + QString::number(side); }

}  // namespace

BRFindSimilarPictureLoader::BRFindSimilarPictureLoader(QObject* parent) : QObject(parent) {
  fWorker = std::thread([this] { work(); });
}

BRFindSimilarPictureLoader::~BRFindSimilarPictureLoader() {
  {
    const std::lock_guard<std::mutex> hold(fLock);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    fStop = true;
    fQueue.clear();
  }
  fWake.notify_all();
  fWorker.join();
}

void BRFindSimilarPictureLoader::request(const QString& path, int side) {
  {
    const std::lock_guard<std::mutex> hold(fLock);
    const QString key = PictureLoaderKey(path, side);
    if (fAsked.contains(key)) return;
    fAsked.insert(key);
    fQueue.emplace_back(path, side);
  }
  // Needs no lock: request and deliver both run on the user-interface thread.
  ++fPending;
  fWake.notify_one();
}

int BRFindSimilarPictureLoader::pending() const { return fPending; }

void BRFindSimilarPictureLoader::deliver(const QString& path, int side, const QImage& image) {
  --fPending;
  emit decoded(path, side, image);
}

void BRFindSimilarPictureLoader::work() {
  for (;;) {
    std::pair<QString, int> next;
    {
      std::unique_lock<std::mutex> hold(fLock);
      fWake.wait(hold, [this] { return fStop || !fQueue.empty(); });
      if (fStop) return;
      next = fQueue.front();
      fQueue.pop_front();
    }
    QImageReader reader(next.first);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A 6000 x 4000 file asked for at side 300 is read at 300 x 200. Without a known size it is
    // read unscaled.
    if (size.isValid()) reader.setScaledSize(size.scaled(next.second, next.second, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // By name, queued to the user-interface thread (the object is gone: dropped).
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection, Q_ARG(QString, next.first), Q_ARG(int, next.second),
                              Q_ARG(QImage, image));
  }
}
