// The widget test harness itself: an offscreen QApplication that draws widgets without a
// display or a session bus, and a fresh private home for every test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QWidget>

#include <string>

#include "WidgetTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// An unset variable comes back as a visible marker, because building a std::string from a null
// pointer is undefined. A variable set to nothing still gives "", so the two states stay apart in
// a failure message.
std::string Env(const char* name) {
  const char* value = getenv(name);
  return value ? value : "<unset>";
}

TEST(WidgetHarness, RunsOffscreenWithoutSessionBus) {
  // The cast gives null when the running application object is a plain QCoreApplication or
  // QGuiApplication, and a QWidget needs a full QApplication.
  ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_EQ(Env("QT_QPA_OFFSCREEN_NO_GLX"), "1");
  EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
}

TEST(WidgetHarness, DrawsWidgetsIntoPictures) {
  QWidget widget;
  widget.resize(40, 30);
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, QColor(10, 200, 30));
  widget.setPalette(palette);
  widget.show();
  // The grabbed pixmap is measured in device pixels, so the 40 by 30 expected below also requires
  // a device pixel ratio of 1.
  const QImage picture = widget.grab().toImage();
  ASSERT_EQ(picture.size(), QSize(40, 30));
  EXPECT_EQ(picture.pixelColor(20, 15), QColor(10, 200, 30));
}

TEST(WidgetHarness, EachTestHasAFreshPrivateHome) {
  const std::string home = widgettest::HomePath();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(Env("ZELK_HOME"), home);
  EXPECT_EQ(zelktest::Mode(home), 0700u);
  // The whole listing is compared, so a file left behind by an earlier test fails here.
  EXPECT_EQ(zelktest::Entries(home), std::vector<std::string>{"runtime"});
  EXPECT_EQ(Env("XDG_RUNTIME_DIR"), home + "/runtime");
  EXPECT_EQ(zelktest::Mode(home + "/runtime"), 0700u);
  EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(), home + "/runtime");
}

}  // namespace
