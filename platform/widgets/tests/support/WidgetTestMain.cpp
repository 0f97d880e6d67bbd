// The main of every widget test binary: offscreen Qt without D-Bus, one QApplication for the
// whole binary, and a private temporary home for each test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

std::string gHomePath;
// Every per-test home made: a service a test started may write its cache into its home once the
// test has ended and the home is gone (when the application quits), making it again.
std::vector<std::string> gTestHomes;

// Points ZELK_HOME at a new temporary folder and XDG_RUNTIME_DIR at a 0700 folder inside it
// (Qt refuses a runtime folder that others may enter).
class PrivateHome {
 public:
  explicit PrivateHome(const std::string& name) : fHome(name) {
    const std::string runtime = fHome.File("runtime");
    if (mkdir(runtime.c_str(), 0700) != 0 || chmod(runtime.c_str(), 0700) != 0) {
      std::perror("widget test main: runtime folder");
      std::abort();
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    fPrevious = gHomePath;
    gHomePath = fHome.Path();
  }
  ~PrivateHome() { gHomePath = fPrevious; }
  const std::string& Path() const { return fHome.Path(); }

 private:
  zelktest::TempHome fHome;
  std::string fPrevious;
};

// Gives every test a home of its own, made before its fixture and removed after it.
class HomePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    fHome.emplace("zelk-widget-test");
    gTestHomes.push_back(fHome->Path());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { fHome.reset(); }

 private:
  std::optional<PrivateHome> fHome;
};

}  // namespace

const std::string& widgettest::HomePath() { return gHomePath; }

int main(int argc, char** argv) {
  // CTest sets these too; a binary started by hand or listed by the build's test discovery
  // must not look for a display or a session bus either.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // The application object itself lives in a home of the binary's own.
  PrivateHome binaryHome("zelk-widget-tests");
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest);
    result = RUN_ALL_TESTS();
  }
  // The application has gone with every service it held: what they wrote late goes too.
  for (const std::string& home : gTestHomes) {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  return result;
}
