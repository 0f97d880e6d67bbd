// The system's cameras over libgphoto2: detection polled on a thread of its own, one worker
// thread per camera that alone touches its libgphoto2 objects, and folders served as cameras
// for tests through the library's directory camlib.
#pragma once

#include <QMap>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "ICameraAccess.h"

class QVGPhotoCameraAccess : public ICameraAccess {
 public:
  // pollMs: how often the bus is looked at. testFolders: folders listed as cameras (named by
  // their last component) while each holds a file ".present"; by default the colon-separated
  // ZELK_TEST_CAMERAS when ZELK_STARTUP_TRACE is set, else none.
  explicit QVGPhotoCameraAccess(int pollMs = 2000, QStringList testFolders = defaultTestFolders());
  ~QVGPhotoCameraAccess() override;
  QVGPhotoCameraAccess(const QVGPhotoCameraAccess&) = delete;
  QVGPhotoCameraAccess& operator=(const QVGPhotoCameraAccess&) = delete;

  static QStringList defaultTestFolders();

  void setListener(Listener listener) override;
  bool firstListingDone() const override;
  QList<CameraDevice> cameras() const override;
  Status listFiles(const QString& id, int limit, QList<CameraItem>& out, bool& outTruncated) override;
  Status thumbnail(const QString& id, const CameraItem& file, QByteArray& out) override;
  Status readFile(const QString& id, const CameraItem& file, const QString& target,
                  const std::atomic<bool>* cancel) override;

 private:
  class Worker;
  struct Found {
    CameraDevice device;
    QString model;  // the camlib's model name
  };
  void detectLoop();
  QList<Found> detect();
  std::shared_ptr<Worker> worker(const QString& id) const;
  bool present(const std::shared_ptr<Worker>& worker) const;

  const int fPollMs;
  const QStringList fTestFolders;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  bool fStopping = false;                           // guarded by fLock
  bool fFirstDone = false;                          // guarded by fLock
  Listener fListener;                               // guarded by fLock
  QList<CameraDevice> fCameras;                     // guarded by fLock
  QMap<QString, std::shared_ptr<Worker>> fWorkers;  // by camera id; guarded by fLock
  QStringList fLastBus;                             // the detection thread's only
  QList<Found> fLastFound;                          // the detection thread's only
  std::thread fDetector;
};
