// The launch's graphics checks and the screen's colour profile on a real X server (run under
// scripts/with-xvfb.sh): Mesa's OpenGL and Vulkan pass without the software-rendering lines,
// and a profile published on the root window names the screen's profile and reaches the core.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>
#include <QtGlobal>

#include <cstdlib>
#include <vector>

#include "HMGraphics.h"
#include "HMHostConfig.h"
#include "HMScreenProfile.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVCoreGraphicsDeviceManager.h"
#include "QVCoreImageHardwareInfo.h"
#include "QVCoreImageUtils.h"
#include "QVGraphicsCheckProcess.h"
#include "QVQtCF.h"
#include "ZelkTestSupport.h"

namespace {

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
  xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// Sets (or with format 0 deletes) a root window property and waits until the server has it.
void SetRootProperty(const char* name, const QByteArray& bytes, uint8_t format = 8) {
  xcb_connection_t* connection = X11Connection();
  ASSERT_NE(connection, nullptr);
  const xcb_atom_t atom = Atom(connection, name);
  if (format == 0) {
    xcb_delete_property(connection, RootWindow(connection), atom);
  } else {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, RootWindow(connection), atom, XCB_ATOM_CARDINAL, format,
                        uint32_t(bytes.size() / (format / 8)), bytes.constData());
  }
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

QByteArray StandardProfileBytes(QVColorProfileStandardProfile code) {
  QVColorProfileRef profile = QVColorProfileCreateStandard(code);
  QVQtCF::Ref<CFDataRef> data(profile ? QVColorProfileCreateICCData(profile) : nullptr);
  if (profile) QVColorProfileRelease(profile);
  return QVQtCF::toByteArray(data.get());
}

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under scripts/with-xvfb.sh with QT_QPA_PLATFORM=xcb";
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  }
};

// The program begins the Vulkan probe on a thread while its window is built; the checks then take
// that probe's answer, the same as one made in line (asked twice, begun twice: one probe).
TEST_F(Display, TheVulkanProbeBegunOnAThreadAnswersTheChecks) {
  zelktest::LogCapture log;
  QVCoreImageUtils::startVulkanProbe();
  QVCoreImageUtils::startVulkanProbe();
  EXPECT_EQ(QVCoreImageUtils::initializeVulkan(CFSTR("dovralayers")), 0);
  EXPECT_TRUE(QVCoreImageUtils::hasVulkan11());
  QVCoreImageUtils::finishVulkanProbe();
  EXPECT_FALSE(log.Contains("not available")) << log.All();
}

// Beside its check program (the test lies in the program's folder) a process takes both answers
// from it and maps none of the drivers: not the Vulkan ones, the OpenGL one nor the compiler
// library both bring (about 45 MiB of a first browse's memory when they were loaded here).
TEST_F(Display, TheChecksProgramKeepsTheDriversOutOfThisProcess) {
  ASSERT_TRUE(QFileInfo(QVGraphicsCheckProcess::programPath()).isExecutable());
  QVCoreImageUtils::startVulkanProbe();
  EXPECT_TRUE(QVCoreImageHardwareInfo::hasOpenGL33());
  EXPECT_TRUE(QVCoreImageUtils::hasVulkan11());
  EXPECT_TRUE(QVCoreImageHardwareInfo::openGLVersionEx().contains(QLatin1String("Core Profile")));
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  // Under the sanitizers every program of ours keeps Mesa's software GL driver (and LLVM with it)
  // mapped from its start on purpose (scripts/with-xvfb.sh): there only the Vulkan drivers and the
  // GLX vendor library tell whether the checks ran here.
  const bool keptByTheSanitizerRun = qEnvironmentVariableIsSet("ZELK_ASAN_KEEP_LIBRARY");
  for (const char* driver : {"libLLVM", "libvulkan_", "_dri.so", "libgallium", "libGLX_mesa"}) {
    const bool kept = keptByTheSanitizerRun && QByteArray("libLLVM _dri.so libgallium").contains(driver);
    if (!kept) EXPECT_FALSE(mapped.contains(driver)) << driver << " is mapped";
  }
}

TEST_F(Display, MesaPassesTheOpenGLAndVulkanChecks) {
  zelktest::LogCapture log;
  EXPECT_EQ(HMGraphics::initializeGraphicsDevices(nullptr), 0);
  EXPECT_TRUE(QVCoreImageHardwareInfo::hasOpenGL33());
  EXPECT_TRUE(QVCoreImageUtils::hasVulkan11());
  EXPECT_EQ(log.Count("** Video Card Vendor: Mesa"), 1) << log.All();
  EXPECT_EQ(log.Count("** Video Card VersionEx: 4.5 (Core Profile)"), 1) << log.All();
  EXPECT_FALSE(log.Contains("not available"));
  std::vector<QVCoreGraphicsDeviceInfo> devices;
  ASSERT_EQ(QVCoreGraphicsDeviceManager::sharedInstance()->enumerateDevices(devices), 0);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(QString(devices[0].name), QVCoreImageHardwareInfo::openGLRenderer());
  EXPECT_FALSE(QVCoreImageHardwareInfo::openGLRenderer().isEmpty());
}

TEST_F(Display, TheRootWindowsProfileNamesTheScreenAndReachesTheCore) {
  const QByteArray wide = StandardProfileBytes(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_FALSE(wide.isEmpty());
  const QString sRGB = QVQtCF::toQString(kQVColorProfileDisplayNameSRGB);
  QWidget window;
  QString name;

  SetRootProperty("_ICC_PROFILE", wide);
  EXPECT_EQ(HMScreenProfile::iccProfileForScreen(HMScreenProfile::screenOfWidget(&window)), wide);
  ASSERT_EQ(HMUtils::GetWidgetColorProfileName(&window, name), 0);
  EXPECT_EQ(name, QVQtCF::toQString(kQVColorProfileDisplayNameAdobeRGB1998));
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  QVColorProfileRef registered = QVColorProfileCreateDeviceNamed(cfName.get());
  ASSERT_NE(registered, nullptr) << "a later lookup by the name finds the screen's profile";
  QVQtCF::Ref<CFDataRef> registeredBytes(QVColorProfileCreateICCData(registered));
  QVColorProfileRelease(registered);
  EXPECT_EQ(QVQtCF::toByteArray(registeredBytes.get()), wide);

  ASSERT_EQ(HMScreenProfile::handScreenProfileToCore(&window), 0);
  CFDataRef monitor = nullptr;
  ASSERT_EQ(QVColorProfileGetMonitorICC(&monitor), 0);
  EXPECT_EQ(QVQtCF::toByteArray(monitor), wide);
  CFRelease(monitor);

  // A property of 32-bit items is not a profile; without the property the screen is sRGB.
  struct Case {
    const char* what;
    uint8_t format;
  };
  for (const Case& c : {Case{"32-bit items", 32}, Case{"no property", 0}}) {
    SetRootProperty("_ICC_PROFILE", QByteArray(wide.size() & ~3, 'x'), c.format);
    EXPECT_TRUE(HMScreenProfile::iccProfileForScreen(HMScreenProfile::screenOfWidget(&window)).isEmpty()) << c.what;
    ASSERT_EQ(HMUtils::GetWidgetColorProfileName(&window, name), 0) << c.what;
    EXPECT_EQ(name, sRGB) << c.what;
  }
}

}  // namespace
