// Cameras and phones that speak the picture transfer protocol: their arrival and removal under
// stable ids, their photos and videos, thumbnails, and whole files read into a new file.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

struct CameraDevice {
  QString id;    // the port and the serial number: the same camera on another port keeps it
  QString name;  // the model name people see
  QString port;
};

struct CameraItem {
  QString folder;  // on the device, as the device gives it
  QString name;
  qint64 size = -1;  // announced by the device; -1 when it says none
  QDateTime created;
  bool isVideo = false;
};

class ICameraAccess {
 public:
  enum Status {
    kOk = 0,
    kGone,     // the camera was unplugged or is no longer found
    kBusy,     // the camera answers that it is busy: worth asking again
    kClaimed,  // another program holds the camera's connection
    kFailed,   // any other failure of the device or the transfer
    kUnknown,  // no camera of that id
    kTooLong,  // the device sent more than it announced
    kCancelled,
  };
  // Found (true) or removed (false). Called on the access layer's own thread for each change
  // after the first listing; the cameras of the first listing are read with cameras().
  using Listener = std::function<void(bool found, const CameraDevice& device)>;

  virtual ~ICameraAccess() = default;

  // The one access of the process: the system's cameras unless a test set another.
  static std::shared_ptr<ICameraAccess> shared();
  static void setShared(std::shared_ptr<ICameraAccess> access);

  virtual void setListener(Listener listener) = 0;
  // Whether the first detection has ended; before it cameras() may miss cameras.
  virtual bool firstListingDone() const = 0;
  virtual QList<CameraDevice> cameras() const = 0;
  // Every photo and video of the camera, at most limit of them (outTruncated when more).
  virtual Status listFiles(const QString& id, int limit, QList<CameraItem>& out, bool& outTruncated) = 0;
  // The device's own small preview of the file (undecoded bytes).
  virtual Status thumbnail(const QString& id, const CameraItem& file, QByteArray& out) = 0;
  // The whole file into target, which must not exist yet (made 0600). A read that fails, is
  // cancelled or delivers more than the announced size plus one megabyte leaves no file.
  virtual Status readFile(const QString& id, const CameraItem& file, const QString& target,
                          const std::atomic<bool>* cancel) = 0;
};
