// The device list: the software device or a test's own.
#include "QVCoreGraphicsDeviceManager.h"

#include <QMutexLocker>
#include <cstring>

#include "QVCoreImageHardwareInfo.h"
#include "QVStandInResults.h"

namespace {

// Fills the caller's list from one of two sources: the list a test injected, or a single software
// device built afresh on each call. A forced result comes before both and leaves the list empty.
// The lock guards the injected list and its flag, and is released before the software device is
// built, because asking for the renderer's name may run the OpenGL probe.
QVCoreGraphicsDeviceInfo softwareDevice() {
  QVCoreGraphicsDeviceInfo device;
  QByteArray name = QVCoreImageHardwareInfo::openGLRenderer().toUtf8();
  if (name.isEmpty()) name = "Software (CPU)";
  std::strncpy(device.name, name.constData(), sizeof(device.name) - 1);
  return device;
}

}  // namespace

QVCoreGraphicsDeviceManager* QVCoreGraphicsDeviceManager::sharedInstance() {
  static QVCoreGraphicsDeviceManager manager;
  return &manager;
}

int QVCoreGraphicsDeviceManager::initialize() {
  return QVStandInResults::forced(QStringLiteral("QVCoreGraphicsDeviceManager::initialize"));
}

int QVCoreGraphicsDeviceManager::enumerateDevices(std::vector<QVCoreGraphicsDeviceInfo>& devices) {
  devices.clear();
  if (int forced = QVStandInResults::forced(QStringLiteral("QVCoreGraphicsDeviceManager::enumerateDevices")))
    return forced;
  {
    QMutexLocker lock(&fLock);
    // The flag decides, not the list's size, so a test can inject an empty list and get no
    // devices.
    if (fInjected) {
      devices = fInjectedDevices;
      return 0;
    }
  }
  devices.push_back(softwareDevice());
  return 0;
}

void QVCoreGraphicsDeviceManager::setDevicesForTesting(const std::vector<QVCoreGraphicsDeviceInfo>& devices) {
  QMutexLocker lock(&fLock);
  fInjected = true;
  fInjectedDevices = devices;
}

void QVCoreGraphicsDeviceManager::clearDevicesForTesting() {
  QMutexLocker lock(&fLock);
  fInjected = false;
  fInjectedDevices.clear();
}
