// The Vulkan check and the physical video memory.
#include "QVCoreImageUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <atomic>
#include <mutex>
#include <thread>

#include "QVGraphicsCheckProcess.h"
#include "QVGraphicsProbe.h"
#include "QVLog.h"
#include "QVStandInResults.h"
#include "QVSystem.h"

namespace {

std::atomic<int> sPhysicalVRAMInMegabytes{0};

// The check program's answer when it ran, else a probe in this process.
bool probedVulkan11() {
  static const bool available = [] {
    QVGraphicsProbeAnswers answers;
    if (QVGraphicsCheckProcess::answers(answers)) return answers.vulkan11;
    return QVGraphicsProbe::probeVulkan11();
  }();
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
  // Joined before the application object takes its platform integration down, whoever ends it.
  qAddPostRoutine(QVCoreImageUtils::finishVulkanProbe);
  // Both checks in the program beside this one when it is there: its drivers stay out of here.
  if (QVGraphicsCheckProcess::start()) return;
  probe.thread = std::thread([] { (void)probedVulkan11(); });
}

void QVCoreImageUtils::finishVulkanProbe() {
  vulkanProbeThread().join();
  QVGraphicsCheckProcess::finish();
}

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
