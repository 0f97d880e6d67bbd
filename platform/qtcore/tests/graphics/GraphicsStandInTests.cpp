// The framework's graphics checks on a machine without OpenGL or Vulkan (the offscreen
// platform): lenient answers with a log line, results forced by tests, the device list and
// the machine-learning device; and the sync connection's stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "QVCoreGraphicsDeviceManager.h"
#include "QVCoreImageHardwareInfo.h"
#include "QVCoreImageUtils.h"
#include "QVCoreMLConfigureParams.h"
#include "QVDevivIzuvara.h"
#include "QVStandInResults.h"
#include "ZelkTestSupport.h"

namespace {

// Runs the graphics checks against process-wide state that tests can replace: forced result codes,
// the device list and the OpenGL texts. A test in the fixture sets one of these, calls the static
// checks or the shared device manager, and compares the code, the device list or the log. TearDown
// then puts the state back, so the next test starts from the software answers. The accelerator and
// sync connection tests stand outside the fixture and work on their own settings.
class GraphicsStandIn : public ::testing::Test {
 protected:
  // This also runs after a failed ASSERT has ended a test early, so a forced code or a handed-in
  // device cannot reach the next test.
  void TearDown() override {
    QVStandInResults::clear();
    QVCoreGraphicsDeviceManager::sharedInstance()->clearDevicesForTesting();
    QVCoreImageHardwareInfo::resetOpenGLProbeForTesting();
  }
};

TEST_F(GraphicsStandIn, WithoutOpenGLOrVulkanTheChecksPassAndSaySo) {
  zelktest::LogCapture log;
  EXPECT_FALSE(QVCoreImageHardwareInfo::hasOpenGL33());
  EXPECT_TRUE(QVCoreImageHardwareInfo::openGLVendor().isNull());
  EXPECT_EQ(QVCoreImageHardwareInfo::validateOpenGL(), 0);
  // Three OpenGL calls have run by now, yet the line must appear exactly once: a second copy from
  // any of them fails here.
  EXPECT_EQ(log.Count("OpenGL 3.3 not available: software rendering"), 1);
  EXPECT_FALSE(QVCoreImageUtils::hasVulkan11());
  EXPECT_EQ(QVCoreImageUtils::initializeVulkan(CFSTR("dovralayers")), 0);
  EXPECT_EQ(log.Count("Vulkan 1.1 not available: software rendering"), 1);
}

TEST_F(GraphicsStandIn, ForcedResultsComeBackWithoutTheSoftwareLine) {
  // The list starts with one element so that the empty check at the end proves the failed
  // enumerateDevices cleared it, not merely left it alone.
  std::vector<QVCoreGraphicsDeviceInfo> devices(1);
  QVCoreGraphicsDeviceManager* manager = QVCoreGraphicsDeviceManager::sharedInstance();
  struct Case {
    const char* operation;
    int code;
    // Wraps calls of different signatures as int(). The last row captures devices by reference, so
    // its effect on the list is still visible after the loop.
    std::function<int()> call;
  };
  const Case cases[] = {
      {"QVCoreImageHardwareInfo::validateOpenGL", 1, [] { return QVCoreImageHardwareInfo::validateOpenGL(); }},
      {"QVCoreImageUtils::initializeVulkan", 1003,
       [] { return QVCoreImageUtils::initializeVulkan(CFSTR("dovralayers")); }},
      {"QVCoreGraphicsDeviceManager::initialize", 1025, [manager] { return manager->initialize(); }},
      {"QVCoreGraphicsDeviceManager::enumerateDevices", 1002,
       [manager, &devices] { return manager->enumerateDevices(devices); }},
  };
  for (const Case& c : cases) {
    // The result is looked up by the operation's name, so the text must match exactly. Each row
    // has a different code, so a result left from another row could not pass.
    QVStandInResults::force(c.operation, c.code);
    // A fresh capture for each row limits the search to the lines logged by that row's call.
    zelktest::LogCapture log;
    EXPECT_EQ(c.call(), c.code) << c.operation;
    EXPECT_FALSE(log.Contains("not available")) << c.operation;
    QVStandInResults::clear();
  }
  EXPECT_TRUE(devices.empty()) << "a failed listing leaves no devices";
}

TEST_F(GraphicsStandIn, OneSoftwareDeviceUnlessATestHandsInItsOwn) {
  QVCoreGraphicsDeviceManager* manager = QVCoreGraphicsDeviceManager::sharedInstance();
  EXPECT_EQ(manager->initialize(), 0);
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  ASSERT_EQ(manager->enumerateDevices(devices), 0);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_STREQ(devices[0].name, "Software (CPU)");
  // The software device answers with the value-initialised ID, the same value the accelerator
  // setting has before anything is set.
  EXPECT_EQ(devices[0].deviceID, QVCoreGraphicsDeviceID{});
  EXPECT_FALSE(devices[0].isRemovable);
  EXPECT_FALSE(devices[0].hasUnifiedMemory);

  QVCoreGraphicsDeviceInfo intel;
  intel.deviceID = {0x8086, 0x9a49, 0, 7};
  intel.hasUnifiedMemory = true;
  intel.memoryBytes = 2ull << 30;
  QVCoreGraphicsDeviceInfo other;
  other.deviceID = {0x10de, 0x2684, 1, 0};
  // The handed-in list replaces the software device and keeps its order: two devices come back,
  // not three.
  manager->setDevicesForTesting({intel, other});
  // The vector still holds the software device from the earlier call, so a listing has to replace
  // the contents, not append: the sizes go 1, 2, 1.
  ASSERT_EQ(manager->enumerateDevices(devices), 0);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].deviceID, intel.deviceID);
  EXPECT_EQ(devices[1].deviceID, other.deviceID);
  manager->clearDevicesForTesting();
  // Clearing brings the software device back; it does not leave an empty list.
  ASSERT_EQ(manager->enumerateDevices(devices), 0);
  EXPECT_EQ(devices.size(), 1u);
}

TEST_F(GraphicsStandIn, TheDriverTextsATestSetsAreAnswered) {
  QVCoreImageHardwareInfo::setOpenGLTextsForTesting("Intel", "Mesa Intel(R) Xe Graphics", "4.6 (Core Profile)");
  EXPECT_TRUE(QVCoreImageHardwareInfo::hasOpenGL33());
  EXPECT_EQ(QVCoreImageHardwareInfo::openGLVendor(), "Intel");
  EXPECT_EQ(QVCoreImageHardwareInfo::openGLVersionEx(), "4.6 (Core Profile)");
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  // No device was handed in, so this is still the software device, now named by the second text
  // set above instead of "Software (CPU)".
  ASSERT_EQ(QVCoreGraphicsDeviceManager::sharedInstance()->enumerateDevices(devices), 0);
  EXPECT_STREQ(devices.at(0).name, "Mesa Intel(R) Xe Graphics") << "the software device takes the renderer's name";
}

TEST(MachineLearningDevice, AutomaticUntilSet) {
  // Must be read before the set below, because the setting lasts for the rest of the process.
  EXPECT_EQ(QVCoreMLConfigureParams::defaultAccelerator(), QVCoreGraphicsDeviceID{});
  QVCoreMLConfigureParams::setDefaultAccelerator({0x10de, 0x2684, 1, 9});
  // The outer parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(QVCoreMLConfigureParams::defaultAccelerator(), (QVCoreGraphicsDeviceID{0x10de, 0x2684, 1, 9}));
}

TEST(SyncConnection, NeverEnabledKeepsWhatItIsHanded) {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(QVDevivIzuvara::getDatastoreName(), "CloudSync");
  EXPECT_FALSE(sync->isEnabled());
  _QVDevivIzuvaraExtraParams extra;
  extra.path = QVQtPath("/profiles/Wide.icc", false);
  extra.location = 2;
  extra.assetType = 11;
  // A connection that is not enabled still accepts the hand-over and returns 0.
  EXPECT_EQ(sync->storeExtra(extra), 0);
  // The same extra is refused this time, so the single entry found below is the one from the first
  // call.
  QVStandInResults::force("QVDevivIzuvara::storeExtra", 1003);
  EXPECT_EQ(sync->storeExtra(extra), 1003);
  QVStandInResults::clear();
  QList<_QVDevivIzuvaraExtraParams> kept = sync->storedExtrasForTesting();
  ASSERT_EQ(kept.size(), 1) << "a refused hand-over keeps nothing";
  EXPECT_EQ(kept[0].path.path(), "/profiles/Wide.icc");
  EXPECT_EQ(kept[0].assetType, 11);

  sync->setEnabledForTesting(true);
  QVDevivIzuvara::setDatastoreNameForTesting("..");
  EXPECT_TRUE(sync->isEnabled());
  EXPECT_EQ(QVDevivIzuvara::getDatastoreName(), "..");
}

}  // namespace
