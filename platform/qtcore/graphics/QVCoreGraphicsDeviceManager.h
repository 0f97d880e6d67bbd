// The graphics devices the framework can render and run machine-learning work on. Here that
// is one software device unless a test hands in its own list.
#pragma once

#include <QMutex>
#include <vector>

#include "QVCoreGraphicsDeviceInfo.h"

class QVCoreGraphicsDeviceManager {
 public:
  static QVCoreGraphicsDeviceManager* sharedInstance();

  // 0, or the result a test forced for "QVCoreGraphicsDeviceManager::initialize".
  int initialize();
  // Replaces devices with the list: 0, or the result a test forced for
  // "QVCoreGraphicsDeviceManager::enumerateDevices" (devices then left empty). The software
  // device has all identifiers 0, both flags clear, no memory of its own and the OpenGL
  // renderer's name, or "Software (CPU)" when no OpenGL context was made.
  int enumerateDevices(std::vector<QVCoreGraphicsDeviceInfo>& devices);

  // Tests: the list enumerateDevices answers from now on; clearing brings the software device back.
  void setDevicesForTesting(const std::vector<QVCoreGraphicsDeviceInfo>& devices);
  void clearDevicesForTesting();

 private:
  QMutex fLock;
  bool fInjected = false;
  std::vector<QVCoreGraphicsDeviceInfo> fInjectedDevices;
};
