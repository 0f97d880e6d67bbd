// The Vulkan check and the physical video memory.
#include "QVCoreImageUtils.h"

#include <QGuiApplication>
#include <QVersionNumber>
#include <QVulkanInstance>

#include <atomic>

#include "QVLog.h"
#include "QVStandInResults.h"
#include "QVSystem.h"

namespace {

std::atomic<int> sPhysicalVRAMInMegabytes{0};

bool probeVulkan11() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QVersionNumber required(1, 1);
  QVulkanInstance instance;
  if (instance.supportedApiVersion() < required) return false;
  instance.setApiVersion(required);
  return instance.create();
}

}  // namespace

int QVCoreImageUtils::initializeVulkan(CFStringRef productKey) {
  (void)productKey;
  if (int forced = QVStandInResults::forced(QStringLiteral("QVCoreImageUtils::initializeVulkan"))) return forced;
  if (!hasVulkan11()) QVLogUTF8("Vulkan 1.1 not available: software rendering");
  return 0;
}

bool QVCoreImageUtils::hasVulkan11() {
  static const bool available = probeVulkan11();
  return available;
}

int QVCoreImageUtils::physicalVRAMInMegabytes() { return sPhysicalVRAMInMegabytes.load(); }

void QVCoreImageUtils::setPhysicalVRAMInMegabytes(int megabytes) { sPhysicalVRAMInMegabytes.store(megabytes); }

void QVCoreImageUtils::configureVRAM() {
  if (CFStringRef card = QVUtilsGetVideoCardCopy()) CFRelease(card);
  setPhysicalVRAMInMegabytes(static_cast<int>(QVUtilsGetVRAMDedicatedVideoMemoryInMB()));
}
