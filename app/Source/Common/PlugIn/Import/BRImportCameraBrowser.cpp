// The cameras seen, their changes traced ("import: camera found|removed ID NAME") and handed on,
// and the camera layer's answers as result codes and messages.
#include "BRImportCameraBrowser.h"

#include <QCoreApplication>

#include "HMUtils.h"

// Passes camera events from a shared ICameraAccess to one callback, and turns its statuses into
// result codes and user messages. The listener reaches the callback and its mutex through weak
// pointers, so it can outlive the browser. A null access object is allowed and gives no events and
// no cameras.
BRImportCameraBrowser::BRImportCameraBrowser(std::shared_ptr<ICameraAccess> access, Changed changed)
    : fAccess(std::move(access)),
      fChangedLock(std::make_shared<std::mutex>()),
      fChanged(std::make_shared<Changed>(std::move(changed))) {
  if (!fAccess) return;
  std::weak_ptr<std::mutex> lock = fChangedLock;
  std::weak_ptr<Changed> told = fChanged;
  fAccess->setListener([lock, told](bool found, const CameraDevice& device) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("import: camera %1 %2 %3")
              .arg(found ? QStringLiteral("found") : QStringLiteral("removed"), device.id, device.name));
    // The mutex is held for the whole callback, so the callback must not destroy the browser: the
    // destructor takes the same mutex.
    const std::shared_ptr<std::mutex> held = lock.lock();
    if (!held) return;
    std::lock_guard<std::mutex> hold(*held);
    if (const std::shared_ptr<Changed> changed = told.lock(); changed && *changed) (*changed)(found, device);
  });
}

BRImportCameraBrowser::~BRImportCameraBrowser() {
  if (fAccess) fAccess->setListener({});
  // Waits for a callback running on another thread; an event arriving later finds the callback
  // gone and is dropped after its trace.
  std::lock_guard<std::mutex> hold(*fChangedLock);
  fChanged.reset();
}

QList<CameraDevice> BRImportCameraBrowser::cameras() const {
  return fAccess ? fAccess->cameras() : QList<CameraDevice>();
}

int BRImportCameraBrowser::resultCode(ICameraAccess::Status status) {
  switch (status) {
    case ICameraAccess::kOk:
      return 0;
    case ICameraAccess::kGone:
      return 1080;
    case ICameraAccess::kUnknown:
      return 1016;
    case ICameraAccess::kCancelled:
      return 1007;
    case ICameraAccess::kBusy:
    case ICameraAccess::kClaimed:
    case ICameraAccess::kFailed:
    case ICameraAccess::kTooLong:
      return 1003;
  }
  // Reached only by a value outside the listed statuses.
  return 1003;
}

// Statuses other than kClaimed and kGone give an empty string. For kGone, "Cam A" yields "The
// device Cam A was disconnected."
QString BRImportCameraBrowser::message(ICameraAccess::Status status, const QString& cameraName) {
  if (status == ICameraAccess::kClaimed)
    return QCoreApplication::translate("BRImportCameraBrowser",
                                       "The camera %1 is in use by another program. Close the file manager's "
                                       "window for it and try again.")
        .arg(cameraName);
  if (status == ICameraAccess::kGone)
    return QCoreApplication::translate("BRImportCameraBrowser", "The device %1 was disconnected.").arg(cameraName);
  return {};
}
