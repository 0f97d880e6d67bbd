// The launch's graphics checks: the OpenGL and Vulkan boxes and the abandoned launch, the
// hardware lines of the log, the video memory of Intel devices, "Learn more..." and the AI
// accelerator kept in the settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

#include "DesktopUrlCatcher.h"
#include "HMGraphics.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZSettings.h"
#include "QVCoreGraphicsDeviceManager.h"
#include "QVCoreImageHardwareInfo.h"
#include "QVCoreImageUtils.h"
#include "QVCoreMLConfigureParams.h"
#include "QVCoreStatics.h"
#include "QVCoreTexture.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// Drives the HMGraphics launch entry points with forced results, planted devices and planted
// OpenGL texts, then checks the return value, the boxes, the log and the process-wide values they
// leave behind. The fixture answers each box with OK through a responder that records it, so the
// checks run on without a user; tests that need the real box remove the responder first. Forced
// results, devices and probe texts live in shared objects, so TearDown resets them. The video
// memory and the texture flag are not reset there, so a test that depends on their starting value
// sets it itself.
class GraphicsLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes.push_back(record);
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    QVCoreGraphicsDeviceManager::sharedInstance()->clearDevicesForTesting();
    QVCoreImageHardwareInfo::resetOpenGLProbeForTesting();
  }
  // Opens the store under the host configuration's settings key, so the configuration must be
  // initialized first. Each call makes a new object that the caller owns, which lets a test look
  // at the raw keys beside HMSettings.
  std::unique_ptr<KTZSettings> Store() const {
    return std::unique_ptr<KTZSettings>(
        HMUtils::CreateSettingsForProduct(QVQtCF::toQString(HMHostConfig::sharedInstance()->settingsKey())));
  }

  // Boxes in the order shown; stays empty while the responder is removed, since only the responder
  // fills it.
  std::vector<ZarvoMessageBoxRecord> fBoxes;
};

TEST_F(GraphicsLaunch, WithoutOpenGLOrVulkanTheLaunchGoesOnAndLogsTheHardware) {
  zelktest::LogCapture log;
  // Starting from 0 separates the two figures: the log must say 512MB while the stored value is
  // still 0 at the end.
  QVCoreImageUtils::setPhysicalVRAMInMegabytes(0);
  EXPECT_EQ(HMGraphics::initializeGraphicsDevices(nullptr), 0);
  EXPECT_TRUE(fBoxes.empty());
  for (const char* line :
       {"OpenGL 3.3 not available: software rendering", "Vulkan 1.1 not available: software rendering",
        "** Video Card VersionEx: ", "** VRAM Amount: 512MB",
        "** VRAM Dedicated: ", "** VRAM Dedicated System Memory: 0MB", "** VRAM Shared System Memory: 0MB"})
    EXPECT_EQ(log.Count(line), 1) << line;
  // The hardware lines begin with two asterisks, so they do not match these four.
  EXPECT_EQ(log.Count("****"), 2);
  EXPECT_FALSE(log.Contains("Video Card Vendor")) << "no context, no vendor";
  EXPECT_FALSE(log.Contains("Event ("));
  EXPECT_TRUE(HMSettings::sharedInstance()->gpuCompatibilityMode());
  EXPECT_TRUE(QVCoreContext::sGPUCompatibilityMode);
  EXPECT_EQ(QVCoreImageUtils::physicalVRAMInMegabytes(), 0) << "the floor of 512 is for the log only";
}

TEST_F(GraphicsLaunch, AFailingStepShowsItsBoxAndEndsTheChecks) {
  const QString openGLText = "OpenGL 3.3 and later is required for this application to run.";
  const QString vulkanText =
      "The application could not launch because Vulkan could not be initialized, Vulkan 1.1 or later is required.";
  // code is what the named step is forced to return and result is what the whole check then
  // returns. They differ only for OpenGL, where 5 comes back as 1.
  struct Case {
    const char* operation;
    int code;
    int result;
    QString boxTitle;  // empty: no box
    QString boxText;
    const char* event;  // empty: nothing logged
  };
  // Vulkan shows the same box for 1003 and 1007, but only 1003 is logged. The two device manager
  // steps are the reverse: an event in the log and no box.
  const Case cases[] = {
      {"QVCoreImageHardwareInfo::validateOpenGL", 5, 1, "OpenGL", openGLText, "Event (1) on line"},
      {"QVCoreImageUtils::initializeVulkan", 1003, 1003, "Vulkan", vulkanText, "Event (1003) on line"},
      {"QVCoreImageUtils::initializeVulkan", 1007, 1007, "Vulkan", vulkanText, ""},
      {"QVCoreGraphicsDeviceManager::initialize", 1025, 1025, "", "", "Event (1025) on line"},
      {"QVCoreGraphicsDeviceManager::enumerateDevices", 1002, 1002, "", "", "Event (1002) on line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // The fixture lives through all the cases, so boxes of the case before would spoil the count
    // of one below.
    fBoxes.clear();
    QVStandInResults::force(c.operation, c.code);
    // A later step forced to fail too shows that nothing after the failing one runs.
    if (c.boxTitle == "OpenGL") QVStandInResults::force("QVCoreImageUtils::initializeVulkan", 1003);
    zelktest::LogCapture log;
    EXPECT_EQ(HMGraphics::initializeGraphicsDevices(nullptr), c.result);
    if (c.boxTitle.isEmpty()) {
      EXPECT_TRUE(fBoxes.empty());
    } else {
      // In the OpenGL case Vulkan is forced to fail as well, so a single box proves that the check
      // stopped at the first failure.
      ASSERT_EQ(fBoxes.size(), 1u);
      EXPECT_EQ(fBoxes[0].title, c.boxTitle);
      EXPECT_EQ(fBoxes[0].text, c.boxText);
      EXPECT_EQ(fBoxes[0].buttons, QStringList{"OK"}) << "no help article is set";
    }
    // An empty text has the terminating zero as its first character and takes the other branch.
    // The closing bracket in "Event (1) on line" keeps it from matching event 1003.
    if (*c.event)
      EXPECT_EQ(log.Count(c.event), 1);
    else
      EXPECT_FALSE(log.Contains("Event ("));
    // Left in place, the forced OpenGL failure would end every later case at the first step.
    QVStandInResults::clear();
  }
}

TEST_F(GraphicsLaunch, IntelDevicesThatShareMemoryRaiseTheVideoMemory) {
  // Takes megabytes and stores bytes: 2048 << 20 is 2147483648. The parameter is 64 bits wide
  // because 24576 megabytes would not fit in 32 bits after the shift.
  auto device = [](uint64_t vendor, bool removable, bool unified, uint64_t megabytes) {
    QVCoreGraphicsDeviceInfo info;
    info.deviceID = {vendor, 0x9a49, 0, 0};
    info.isRemovable = removable;
    info.hasUnifiedMemory = unified;
    info.memoryBytes = megabytes << 20;
    return info;
  };
  struct Case {
    const char* what;
    int before;
    std::vector<QVCoreGraphicsDeviceInfo> devices;
    int after;
  };
  const Case cases[] = {
      {"two Intel devices: the largest wins",
       1024,
       {device(0x8086, false, true, 2048), device(0x8086, false, true, 3072)},
       3072},
      {"a larger value found before stays", 4096, {device(0x8086, false, true, 2048)}, 4096},
      {"another vendor never counts", 256, {device(0x10de, false, true, 24576)}, 256},
      {"a removable Intel device does not count", 256, {device(0x8086, true, true, 2048)}, 256},
      {"an Intel device with memory of its own does not count", 256, {device(0x8086, false, false, 2048)}, 256},
      {"part of a megabyte is dropped",
       0,
       {[&] {
         QVCoreGraphicsDeviceInfo d = device(0x8086, false, true, 0);
         // 5 * 1048576 + 1000 is 5243880 bytes, which is 5 whole megabytes and a rest that must
         // not round up.
         d.memoryBytes = (5ull << 20) + 1000;
         return d;
       }()},
       5},
  };
  for (const Case& c : cases) {
    // The starting value matters because the result is the larger of it and the devices that
    // count: 1024 with 2048 and 3072 gives 3072, while 4096 with 2048 stays 4096.
    QVCoreImageUtils::setPhysicalVRAMInMegabytes(c.before);
    QVCoreGraphicsDeviceManager::sharedInstance()->setDevicesForTesting(c.devices);
    EXPECT_EQ(HMGraphics::initializeGraphicsDevices(nullptr), 0) << c.what;
    EXPECT_EQ(QVCoreImageUtils::physicalVRAMInMegabytes(), c.after) << c.what;
  }
}

TEST_F(GraphicsLaunch, OnlyTheExactVendorIntelChangesTheTextureReadBack) {
  struct Case {
    const char* vendor;
    bool rgba;
  };
  // Letter case matters: "intel" leaves the flag off. The empty vendor is still logged, unlike a
  // missing context, which logs no vendor line at all.
  const Case cases[] = {
      {"Intel", true}, {"Intel Open Source Technology Center", true}, {"intel", false}, {"Mesa", false}, {"", false}};
  for (const Case& c : cases) {
    // The flag is static, so the true set by one case would otherwise still be there when a vendor
    // that must not set it is tried.
    QVCoreTexture::sExtractRGB16FAsRGBA = false;
    QVCoreImageHardwareInfo::setOpenGLTextsForTesting(c.vendor, "renderer", "4.6 (Core Profile)");
    zelktest::LogCapture log;
    EXPECT_EQ(HMGraphics::initializeOpenGL(nullptr), 0);
    EXPECT_EQ(QVCoreTexture::sExtractRGB16FAsRGBA.load(), c.rgba) << c.vendor;
    EXPECT_EQ(log.Count(std::string("** Video Card Vendor: ") + c.vendor), 1) << c.vendor;
    EXPECT_EQ(log.Count("** Video Card VersionEx: 4.6 (Core Profile)"), 1);
    EXPECT_FALSE(log.Contains("not available"));
  }
}

TEST_F(GraphicsLaunch, LearnMoreOpensTheArticleAndKeepsTheBox) {
  // Without a responder the real modal box opens and blocks the call that shows it, so the clicks
  // have to come from timers.
  ZarvoMessageBox::setResponder({});
  const QUrl article("https://help.example.invalid/graphics-requirements");
  HMGraphics::setHelpArticleUrlForTesting(article);
  widgettest::DesktopUrlCatcher catcher("https");
  bool stillShownAfterLearnMore = false;
  QStringList buttons;
  // Queued before the box exists, this runs once the box's own event loop turns. The references
  // stay valid because the test is still inside the blocking call.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Vulkan");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    QAbstractButton* learnMore = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      buttons << b->text();
      if (b->text() == "Learn more...") learnMore = b;
    }
    ASSERT_NE(learnMore, nullptr);
    learnMore->click();
    // The 50 ms give a box that closes on the click time to disappear before its visibility is
    // read. The OK click then ends the modal loop and lets the test go on.
    QTimer::singleShot(50, [&stillShownAfterLearnMore, box] {
      stillShownAfterLearnMore = box->isVisible();
      box->button(QMessageBox::Ok)->click();
    });
  });
  HMGraphics::showIncompatibleHardwareError(nullptr, "Vulkan", "1.1");
  // TearDown does not reset the article, and a leftover one would add a second button to boxes in
  // other tests.
  HMGraphics::setHelpArticleUrlForTesting(QUrl());
  EXPECT_TRUE(stillShownAfterLearnMore);
  EXPECT_EQ(catcher.opened, QList<QUrl>{article});
  EXPECT_EQ(buttons.size(), 2);
  EXPECT_TRUE(HMGraphics::helpArticleUrl().isEmpty()) << "the build sets no article";
}

// Escape closes the box as OK does, without opening the article.
TEST_F(GraphicsLaunch, EscapeClosesTheBoxWithoutOpeningTheArticle) {
  ZarvoMessageBox::setResponder({});
  const QUrl article("https://help.example.invalid/graphics-requirements");
  HMGraphics::setHelpArticleUrlForTesting(article);
  widgettest::DesktopUrlCatcher catcher("https");
  // When Escape works, the test returns long before the three-second timer is due, so the timer's
  // lambda shares ownership of the flag instead of referring to a local.
  auto escapeLeftItOpen = std::make_shared<bool>(false);
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers straight to the box, so the key press does not depend on which window
      // has the keyboard focus.
      QApplication::sendEvent(box, &escape);
    }
  });
  // Should Escape leave the box open, OK closes it later so that the test ends.
  QTimer::singleShot(3000, [escapeLeftItOpen] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *escapeLeftItOpen = true;
      box->button(QMessageBox::Ok)->click();
    }
  });
  HMGraphics::showIncompatibleHardwareError(nullptr, "Vulkan", "1.1");
  HMGraphics::setHelpArticleUrlForTesting(QUrl());
  EXPECT_FALSE(*escapeLeftItOpen);
  EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(GraphicsLaunch, TheStoredAcceleratorIsUsedWhilePresentElseTheDefaultIsStored) {
  const QVCoreGraphicsDeviceID present{0x10de, 0x2684, 1, 0};
  const QVCoreGraphicsDeviceID gone{0x1002, 0x744c, 0, 0};
  const QVCoreGraphicsDeviceID framework{0x8086, 0x9a49, 0, 0};
  // This one is not among the listed devices either, yet it is kept, while an ordinary missing
  // device is replaced.
  const QVCoreGraphicsDeviceID cpu{~0ull, ~0ull, ~0ull, 0};
  QVCoreGraphicsDeviceInfo listed;
  // Differs from the stored device only in the last value, 77 against 0. It still counts as
  // present, so that value takes no part in the match.
  listed.deviceID = {0x10de, 0x2684, 1, 77};
  QVCoreGraphicsDeviceManager::sharedInstance()->setDevicesForTesting({listed});
  struct Case {
    const char* what;
    bool store;
    QVCoreGraphicsDeviceID stored;
    bool listingFails;
    QVCoreGraphicsDeviceID chosen;
    bool written;
  };
  const Case cases[] = {
      {"fresh settings: automatic, nothing written", false, {}, false, {}, false},
      {"the processor (all ones) is handed on as it is", true, cpu, false, cpu, false},
      {"a present device is chosen and kept", true, present, false, present, true},
      {"a device no longer present gives way to the framework's", true, gone, false, framework, true},
      {"a failed listing keeps the framework's choice", true, present, true, framework, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings outlast each case, so the three keys are removed first. Their spelling must
    // match the store exactly, "Vender" included.
    for (const char* key : {"AIAcceleratorVenderID", "AIAcceleratorDeviceID", "AIAcceleratorNumber"})
      Store()->remove(key);
    if (c.store) HMSettings::sharedInstance()->setAIAccelerator(c.stored);
    // Taken after the case stored its device and before the call, so "nothing written" means no
    // change: absent stays absent for fresh settings, and present stays present for the processor.
    const bool storedBefore = Store()->contains("AIAcceleratorVenderID");
    // Both input and output: the call reads the framework's choice here and may overwrite it, so
    // it is set again for each case.
    QVCoreMLConfigureParams::setDefaultAccelerator(framework);
    if (c.listingFails) QVStandInResults::force("QVCoreGraphicsDeviceManager::enumerateDevices", 1003);
    EXPECT_EQ(HMGraphics::initializeAIAccelerators(), 0);
    QVStandInResults::clear();
    EXPECT_EQ(QVCoreMLConfigureParams::defaultAccelerator(), c.chosen);
    if (c.written) {
      QVCoreGraphicsDeviceID kept = HMSettings::sharedInstance()->aiAccelerator();
      // The expected value is rebuilt with 0 at the end because only vendor, device and number are
      // kept.
      EXPECT_EQ(kept, (QVCoreGraphicsDeviceID{c.chosen.vendorID, c.chosen.deviceID, c.chosen.number, 0}));
    } else {
      EXPECT_EQ(Store()->contains("AIAcceleratorVenderID"), storedBefore);
      EXPECT_EQ(HMSettings::sharedInstance()->aiAccelerator(), c.stored);
    }
  }
}

}  // namespace
