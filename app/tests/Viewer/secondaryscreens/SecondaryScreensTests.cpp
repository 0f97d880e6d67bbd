// The second display's window on two screens side by side (1920 x 1080 and 1280 x 1024, the
// offscreen platform's screen file written before the application starts): centred on the screen
// that does not hold the main window, and a saved frame off every screen centred there too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BRController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"

namespace {

// Before main: the two screens for the offscreen platform.
const bool kTwoScreens = [] {
  char path[] = "/tmp/zelk-screens-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const std::string json =
      R"({"synthesizeToolbars": false, "windowFrameMargins": false, "screens": [)"
      R"({"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
      R"({"name": "square", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const bool written = write(fd, json.data(), json.size()) == ssize_t(json.size());
  close(fd);
  setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + path).c_str(), 1);
  return written;
}();

QScreen* ScreenAt(QPoint point) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().contains(point)) return screen;
  return nullptr;
}

// A host whose window is the test's main window.
class ScreenHost : public browsetest::FooterHost {
 public:
  QWidget* hostWindow() override { return &main; }
  QWidget main;
};

class SecondaryScreens : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setSecondaryDisplayWindowState(Qt::WindowNoState);
    HMSettings::sharedInstance()->setSecondaryDisplayWindowGeometry(QByteArray());
  }
};

TEST_F(SecondaryScreens, CentredOnTheScreenWithoutTheMainWindow) {
  ASSERT_TRUE(kTwoScreens);
  ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the offscreen platform read the screen file";
  QScreen* wide = ScreenAt(QPoint(10, 10));
  QScreen* square = ScreenAt(QPoint(1930, 10));
  ASSERT_TRUE(wide && square && wide != square);
  ASSERT_EQ(square->geometry(), QRect(1920, 0, 1280, 1024));
  const struct {
    QScreen* mainScreen;
    QPoint expected;
  } rows[] = {{wide, QPoint(1920 + 240, 212)}, {square, QPoint(560, 240)}};
  for (const auto& r : rows) {
    ScreenHost host;
    host.main.resize(640, 480);
    host.main.move(r.mainScreen->geometry().topLeft() + QPoint(50, 50));
    host.main.show();
    host.main.windowHandle()->setScreen(r.mainScreen);
    QApplication::processEvents();
    browsetest::StartedBrowse browse(&host);
    BRSecondaryWindowController secondary(browse.controller, nullptr);
    EXPECT_EQ(secondary.window()->pos(), r.expected) << "main window on " << r.mainScreen->name().toStdString();
  }
}

// A frame saved on a screen that is gone: centred on the chosen screen instead.
TEST_F(SecondaryScreens, FrameOffEveryScreenComesBack) {
  ASSERT_TRUE(kTwoScreens);
  ScreenHost host;
  host.main.move(50, 50);
  host.main.show();
  host.main.windowHandle()->setScreen(ScreenAt(QPoint(10, 10)));
  QApplication::processEvents();
  {
    BRSecondaryWindow away;
    away.setGeometry(9000, 9000, 800, 600);
    HMSettings::sharedInstance()->setSecondaryDisplayWindowGeometry(away.saveGeometry());
  }
  browsetest::StartedBrowse browse(&host);
  BRSecondaryWindowController secondary(browse.controller, nullptr);
  EXPECT_TRUE(ScreenAt(QPoint(1930, 10))->geometry().contains(secondary.window()->geometry()))
      << "on the screen without the main window";
}

}  // namespace
