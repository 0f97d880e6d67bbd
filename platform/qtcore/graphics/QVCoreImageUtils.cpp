// The Vulkan check and the physical video memory.
#include "QVCoreImageUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVersionNumber>
#include <QVulkanInstance>

#include <atomic>
#include <mutex>
#include <thread>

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

bool probedVulkan11() {
  static const bool available = probeVulkan11();
  return available;
}

// The probe's thread, joined by whoever first needs its answer, or at exit at the latest.
struct VulkanProbeThread {
  std::mutex lock;
  std::thread thread;
  void join() {
    std::lock_guard<std::mutex> guard(lock);
    if (thread.joinable()) thread.join();
  }
  ~VulkanProbeThread() { join(); }
};

VulkanProbeThread& vulkanProbeThread() {
  static VulkanProbeThread probe;
  return probe;
}

}  // namespace

void QVCoreImageUtils::startVulkanProbe() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  VulkanProbeThread& probe = vulkanProbeThread();
  std::lock_guard<std::mutex> guard(probe.lock);
  static bool started = false;
  if (started) return;
  started = true;
  probe.thread = std::thread([] { (void)probedVulkan11(); });
  // Joined before the application object takes its platform integration down, whoever ends it.
  qAddPostRoutine(QVCoreImageUtils::finishVulkanProbe);
}

void QVCoreImageUtils::finishVulkanProbe() { vulkanProbeThread().join(); }

int QVCoreImageUtils::initializeVulkan(CFStringRef productKey) {
  (void)productKey;
  if (int forced = QVStandInResults::forced(QStringLiteral("QVCoreImageUtils::initializeVulkan"))) return forced;
  if (!hasVulkan11()) QVLogUTF8("Vulkan 1.1 not available: software rendering");
  return 0;
}

bool QVCoreImageUtils::hasVulkan11() {
  finishVulkanProbe();
  return probedVulkan11();
}

int QVCoreImageUtils::physicalVRAMInMegabytes() { return sPhysicalVRAMInMegabytes.load(); }

void QVCoreImageUtils::setPhysicalVRAMInMegabytes(int megabytes) { sPhysicalVRAMInMegabytes.store(megabytes); }

void QVCoreImageUtils::configureVRAM() {
  if (CFStringRef card = QVUtilsGetVideoCardCopy()) CFRelease(card);
  setPhysicalVRAMInMegabytes(static_cast<int>(QVUtilsGetVRAMDedicatedVideoMemoryInMB()));
}
