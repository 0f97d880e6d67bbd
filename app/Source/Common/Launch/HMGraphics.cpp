// Graphics checks of the launch: the OpenGL and Vulkan boxes, the hardware lines of the log,
// the video memory of Intel devices and the AI accelerator choice.
#include "HMGraphics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVCoreGraphicsDeviceManager.h"
#include "QVCoreImageHardwareInfo.h"
#include "QVCoreImageUtils.h"
#include "QVCoreMLConfigureParams.h"
#include "QVCoreStatics.h"
#include "QVCoreTexture.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVSystem.h"
#include "ZarvoMessageBox.h"

#ifndef ZELK_GRAPHICS_HELP_URL
#define ZELK_GRAPHICS_HELP_URL ""
#endif

namespace {

constexpr int64_t kIntelVendorID = 0x8086;
// The lowest amount the log shows: a card reported with 256 MB is logged as 512MB, while the
// stored amount stays 256.
constexpr int kLoggedVRAMFloorMB = 512;

// The function-local static is made on first use and returned by reference, so the test setter
// writes the same object that helpArticleUrl() reads.
QUrl& helpArticleOverride() {
  static QUrl url;
  return url;
}

// The text goes in as an argument and not as the format, so a percent sign in a driver's string is
// printed as it is.
void logGraphicsText(const char* label, const QString& text) {
  QVLogUTF8("** %s: %s", label, text.toUtf8().constData());
}

// This does more than log: a vendor string containing "Intel" (case-sensitive) also switches on a
// global texture extraction flag, so leaving the call out would change how textures are read. A
// null vendor skips both the line and the flag.
void logVideoCardLines() {
  QVLogUTF8("****");
  const QString vendor = QVCoreImageHardwareInfo::openGLVendor();
  if (!vendor.isNull()) {
    logGraphicsText("Video Card Vendor", vendor);
    if (vendor.contains(QLatin1String("Intel"))) QVCoreTexture::sExtractRGB16FAsRGBA = true;
  }
  logGraphicsText("Video Card VersionEx", QVCoreImageHardwareInfo::openGLVersionEx());
  if (CFStringRef card = QVUtilsGetVideoCardCopy()) {
    // The string is converted before the release on the next line, because this function owns the
    // reference it got from the copy call.
    logGraphicsText("Video Card", QVQtCF::toQString(card));
    CFRelease(card);
  }
}

void logVideoMemoryLines() {
  QVLogUTF8("** VRAM Amount: %dMB", std::max(QVCoreImageUtils::physicalVRAMInMegabytes(), kLoggedVRAMFloorMB));
  QVLogUTF8("** VRAM Dedicated: %dMB", static_cast<int>(QVUtilsGetVRAMDedicatedVideoMemoryInMB()));
  QVLogUTF8("** VRAM Dedicated System Memory: %dMB", static_cast<int>(QVUtilsGetVRAMDedicatedSystemMemoryInMB()));
  QVLogUTF8("** VRAM Shared System Memory: %dMB", static_cast<int>(QVUtilsGetVRAMSharedSystemMemoryInMB()));
  QVLogUTF8("****");
}

// Intel devices that are built in and draw from the machine's memory may use that much.
void raiseVRAMForIntelDevices(const std::vector<QVCoreGraphicsDeviceInfo>& devices) {
  for (const QVCoreGraphicsDeviceInfo& device : devices) {
    if (!device.hasUnifiedMemory || device.isRemovable) continue;
    if (static_cast<int64_t>(device.deviceID.vendorID) != kIntelVendorID) continue;
    // The shift by 20 bits turns bytes into whole megabytes: 8589934592 bytes give 8192. The limit
    // is applied in 64 bits before the cast, so a very large size cannot wrap to a negative int.
    const auto megabytes = static_cast<int>(std::min<uint64_t>(device.memoryBytes >> 20, INT32_MAX));
    // The amount can only grow, and the order of the devices does not matter: starting from 4096,
    // devices of 8192 and 2048 leave 8192.
    QVCoreImageUtils::setPhysicalVRAMInMegabytes(std::max(QVCoreImageUtils::physicalVRAMInMegabytes(), megabytes));
  }
}

// The stored identifier's unique id is never stored, so it matches by the other three.
bool sameAccelerator(const QVCoreGraphicsDeviceID& stored, const QVCoreGraphicsDeviceID& device) {
  // An equal non-zero reserved value decides alone. Zero is excluded, so two identifiers that both
  // hold 0 there must still agree in the three fields below.
  if (stored.reserved != 0 && stored.reserved == device.reserved) return true;
  return stored.vendorID == device.vendorID && stored.deviceID == device.deviceID && stored.number == device.number;
}

// The number field is not looked at: an identifier whose other three fields are zero or negative
// counts as no choice, even with number 1.
bool noAcceleratorChosen(const QVCoreGraphicsDeviceID& id) {
  return static_cast<int64_t>(id.vendorID) <= 0 && static_cast<int64_t>(id.deviceID) <= 0 &&
         static_cast<int64_t>(id.reserved) <= 0;
}

}  // namespace

// Each step runs only if the one before it returned 0. The extra logging call names a step before
// it starts, so a crash inside the step comes after its marker.
int HMGraphics::initializeGraphicsDevices(QWidget* window) {
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow initializeOpenGL>"));
  if (int code = initializeOpenGL(window)) {
    QVLogEvent(1, __FILE__, __LINE__);
    return code;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow initializeVulkan>"));
  if (int code = initializeVulkan(window)) {
    QV_LOG_EVENT(code);
    return code;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow QVCoreGraphicsDeviceManager::initialize>"));
  if (int code = QVCoreGraphicsDeviceManager::sharedInstance()->initialize()) {
    QV_LOG_EVENT(code);
    return code;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow initializeGraphicsDevices::enumerateDevices>"));
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  if (int code = QVCoreGraphicsDeviceManager::sharedInstance()->enumerateDevices(devices)) {
    QV_LOG_EVENT(code);
    return code;
  }
  raiseVRAMForIntelDevices(devices);
  return 0;
}

int HMGraphics::initializeOpenGL(QWidget* window) {
  int result = 0;
  if (QVCoreImageHardwareInfo::validateOpenGL() != 0) {
    ZarvoMessageBox box(
        QStringLiteral("OpenGL"),
        QCoreApplication::translate("HMMainWindow", "OpenGL 3.3 and later is required for this application to run."),
        window);
    box.setStandardButtons(QMessageBox::Ok);
    // exec() blocks until the box is closed, so after a failed check the hardware lines below are
    // logged only then.
    box.exec();
    result = 1;
  }
  logVideoCardLines();
  // The mode is kept in two places, the settings and a static flag of the core context; both get
  // the same value here.
  HMSettings::sharedInstance()->setGPUCompatibilityMode(true);
  QVCoreContext::sGPUCompatibilityMode = true;
  logVideoMemoryLines();
  return result;
}

int HMGraphics::initializeVulkan(QWidget* window) {
  const int code = QVCoreImageUtils::initializeVulkan(HMHostConfig::sharedInstance()->productKey());
  if (code != 0) showIncompatibleHardwareError(window, QStringLiteral("Vulkan"), QStringLiteral("1.1"));
  return code;
}

void HMGraphics::showIncompatibleHardwareError(QWidget* window, const QString& name, const QString& version) {
  // For "Vulkan" and "1.1" the text ends "because Vulkan could not be initialized, Vulkan 1.1 or
  // later is required." The two-argument arg() fills both places in one pass, so a marker inside
  // name is not expanded.
  const QString text =
      QCoreApplication::translate(
          "HMMainWindow",
          "The application could not launch because %1 could not be initialized, %1 %2 or later is required.")
          .arg(name, version);
  ZarvoMessageBox box(name, text, window);
  box.setStandardButtons(QMessageBox::Ok);
  const QUrl article = helpArticleUrl();
  if (!article.isEmpty()) {
    QPushButton* learnMore =
        box.addButton(QCoreApplication::translate("HMMainWindow", "Learn more..."), QMessageBox::RejectRole);
    // Without the box's own handling the button opens the article and the box stays.
    learnMore->disconnect();
    // The lambda holds its own copy of the address, and the button may be clicked any number of
    // times while exec() runs.
    QObject::connect(learnMore, &QAbstractButton::clicked, [article]() { QDesktopServices::openUrl(article); });
    // Escape is tied to Ok explicitly, because the added button has the reject role but no longer
    // closes the box.
    box.setEscapeButton(QMessageBox::Ok);
  }
  box.setIcon(QMessageBox::Critical);
  box.exec();
}

// With no accelerator chosen, the stored identifier is handed over unchanged and the settings are
// not written. Otherwise it is handed over only if a listed device matches.
int HMGraphics::initializeAIAccelerators() {
  const QVCoreGraphicsDeviceID stored = HMSettings::sharedInstance()->aiAccelerator();
  if (noAcceleratorChosen(stored)) {
    QVCoreMLConfigureParams::setDefaultAccelerator(stored);
    return 0;
  }
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  if (QVCoreGraphicsDeviceManager::sharedInstance()->enumerateDevices(devices) == 0) {
    for (const QVCoreGraphicsDeviceInfo& device : devices) {
      if (!sameAccelerator(stored, device.deviceID)) continue;
      QVCoreMLConfigureParams::setDefaultAccelerator(stored);
      break;
    }
  }
  // Without a match, or when the device list cannot be read, the configuration still has its own
  // default, and this line puts that in place of the stored choice. A card removed since the last
  // run is therefore forgotten, not kept for its return.
  HMSettings::sharedInstance()->setAIAccelerator(QVCoreMLConfigureParams::defaultAccelerator());
  return 0;
}

// The override is looked up on each call, so a changed address applies to the next box shown.
QUrl HMGraphics::helpArticleUrl() {
  const QUrl& forced = helpArticleOverride();
  return forced.isEmpty() ? QUrl(QStringLiteral(ZELK_GRAPHICS_HELP_URL)) : forced;
}

void HMGraphics::setHelpArticleUrlForTesting(const QUrl& url) { helpArticleOverride() = url; }
