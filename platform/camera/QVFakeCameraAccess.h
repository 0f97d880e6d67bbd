// A scripted camera layer for tests: cameras plugged and unplugged on cue, files with their
// bytes and previews, a camera that goes after N reads, reads that stall, failures on cue.
#pragma once

#include <QMap>

#include <condition_variable>
#include <mutex>

#include "ICameraAccess.h"

class QVFakeCameraAccess : public ICameraAccess {
 public:
  struct FakeFile {
    CameraItem file;
    QByteArray bytes;
    QByteArray preview;
    Status readStatus = kOk;  // what reading this file answers
  };

  QVFakeCameraAccess() = default;
  ~QVFakeCameraAccess() override;

  // Before this the first listing is still running (on by default).
  void setFirstListingDone(bool done);
  // Adds or replaces the camera; announced when the first listing is done.
  void plug(const CameraDevice& device, const QList<FakeFile>& files);
  void unplug(const QString& id);
  // The read after reads whole ones writes half its file, then finds the camera gone.
  void unplugAfterReads(const QString& id, int reads);
  // Every listing of the camera answers status (kOk again to end it).
  void setListStatus(const QString& id, Status status);
  // Reads wait until released, cancelled or the camera goes.
  void setStallReads(bool stall);
  int readsStarted() const;

  void setListener(Listener listener) override;
  bool firstListingDone() const override;
  QList<CameraDevice> cameras() const override;
  Status listFiles(const QString& id, int limit, QList<CameraItem>& out, bool& outTruncated) override;
  Status thumbnail(const QString& id, const CameraItem& file, QByteArray& out) override;
  Status readFile(const QString& id, const CameraItem& file, const QString& target,
                  const std::atomic<bool>* cancel) override;

 private:
  struct Fake {
    CameraDevice device;
    QList<FakeFile> files;
    int unplugAfter = -1;
    int reads = 0;
    Status listStatus = kOk;
  };
  const FakeFile* findFile(const Fake& fake, const CameraItem& file) const;
  void announce(bool found, const CameraDevice& device);

  mutable std::mutex fLock;
  std::condition_variable fChanged;
  QList<QString> fOrder;       // guarded by fLock
  QMap<QString, Fake> fFakes;  // guarded by fLock
  Listener fListener;          // guarded by fLock
  bool fFirstDone = true;      // guarded by fLock
  bool fStall = false;         // guarded by fLock
  int fReadsStarted = 0;       // guarded by fLock
};
