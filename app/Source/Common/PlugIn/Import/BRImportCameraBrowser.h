// The import's view of the cameras and phones on the machine: the camera layer's devices, their
// comings and goings traced and handed on, and the layer's answers turned into result codes.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

#include "ICameraAccess.h"

class BRImportCameraBrowser {
 public:
  // Told (on the camera layer's thread) of each camera that comes or goes after the first
  // listing; the cameras of the first listing are read with cameras().
  using Changed = std::function<void(bool found, const CameraDevice& device)>;

  BRImportCameraBrowser(std::shared_ptr<ICameraAccess> access, Changed changed);
  ~BRImportCameraBrowser();
  BRImportCameraBrowser(const BRImportCameraBrowser&) = delete;
  BRImportCameraBrowser& operator=(const BRImportCameraBrowser&) = delete;

  QList<CameraDevice> cameras() const;
  ICameraAccess* access() const { return fAccess.get(); }

  // The code of a camera layer's answer: 0; 1080 for a camera that went; 1003 for one that is
  // busy, held by another program or fails otherwise; 1016 for an unknown camera; 1007 cancelled.
  static int resultCode(ICameraAccess::Status status);
  // What to tell the user of a camera that cannot be read (empty: the code says enough).
  static QString message(ICameraAccess::Status status, const QString& cameraName);
  // How many busy answers in a row a listing takes before the camera counts as gone.
  static constexpr int kBusyRetries = 21;

 private:
  std::shared_ptr<ICameraAccess> fAccess;
  // Cleared before the browser goes, so a change being told then reaches nothing.
  std::shared_ptr<std::mutex> fChangedLock;
  std::shared_ptr<Changed> fChanged;
};
