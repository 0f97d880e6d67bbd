// The window's geometry and state: placed at the first show from the stored values and the
// screens of now (each screen set-up in a process of its own), saved only after the launch,
// maximising that keeps the normal size, the resize proportions, a move to another screen and
// the bumpers' widths.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "HMSoftProof.h"
#include "WidgetTestSupport.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoToolButton.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

HMSettings* Settings() { return HMSettings::sharedInstance(); }

void Store(const QVariant& position, const QVariant& size, const QVariant& state) {
  Settings()->setDirectValue(QStringLiteral("MainWindowPositionV4"), position);
  Settings()->setDirectValue(QStringLiteral("MainWindowSizeV4"), size);
  Settings()->setDirectValue(QStringLiteral("MainWindowStateV4"), state);
}

QVariant Stored(const char* key) { return Settings()->directValue(QString::fromLatin1(key), QVariant()); }

// The placement rule alone: stored values, their clamping, the default and the small screen.
TEST(WindowPlacement, Table) {
  const QSize minimum(1280, 800);
  const QRect hd(0, 0, 1920, 1080);
  const QRect small(0, 0, 1280, 720);
  const QRect right(1920, 0, 1920, 1080);
  const QRect laptop(0, 0, 1366, 768);
  const struct {
    const char* what;
    QPoint position;
    QSize size;
    QRect available;
    QList<QRect> screens;
    QPoint wantPosition;
    QSize wantSize;
    bool stored;
  } cases[] = {
      {"none stored, the default clamped to the minimum and centred",
       {-1, -1},
       {-1, -1},
       hd,
       {hd},
       {320, 140},
       {1280, 800},
       true},
      {"none stored on an area of exactly the default: the whole area, below the minimum, which it bounds",
       {-1, -1},
       {-1, -1},
       small,
       {small},
       {0, 0},
       {1280, 720},
       true},
      {"none stored on a laptop's 1366 x 768: the minimum's width, the area's height, centred",
       {-1, -1},
       {-1, -1},
       laptop,
       {laptop},
       {43, 0},
       {1280, 768},
       true},
      {"none stored on a laptop under a 32-pixel panel",
       {-1, -1},
       {-1, -1},
       QRect(0, 32, 1366, 736),
       {laptop},
       {43, 32},
       {1280, 736},
       true},
      {"none stored, a large area offset",
       {-1, -1},
       {-1, -1},
       QRect(100, 50, 2560, 1400),
       {QRect(100, 50, 2560, 1400)},
       {100 + 1279 - 639, 50 + 699 - 399},
       {1280, 800},
       true},
      {"stored on a screen", {100, 60}, {1400, 900}, hd, {hd}, {100, 60}, {1400, 900}, false},
      {"stored partly off the screen stays", {-200, 60}, {1400, 900}, hd, {hd}, {-200, 60}, {1400, 900}, false},
      {"stored off every screen", {5000, 5000}, {1400, 900}, hd, {hd}, {16, 48}, {1400, 900}, false},
      {"stored on the second screen", {2000, 100}, {1400, 900}, hd, {hd, right}, {2000, 100}, {1400, 900}, false},
      {"stored size too large", {10, 10}, {40000, 20000}, hd, {hd}, {10, 10}, {16384, 16384}, false},
      {"stored size too small", {10, 10}, {200, 100}, hd, {hd}, {10, 10}, {1280, 800}, false},
      {"stored size too small on a laptop", {10, 10}, {200, 100}, laptop, {laptop}, {10, 10}, {1280, 768}, false},
  };
  for (const auto& c : cases) {
    const HMMainWindow::PlacedGeometry placed =
        HMMainWindow::placeWindow(c.position, c.size, c.available, c.screens, minimum);
    EXPECT_EQ(placed.position, c.wantPosition) << c.what;
    EXPECT_EQ(placed.size, c.wantSize) << c.what;
    EXPECT_EQ(placed.stored, c.stored) << c.what;
    EXPECT_EQ(placed.minimum, minimum.boundedTo(c.available.size())) << c.what;
  }
}

// The window kept inside the available area with the window manager's frame about it (known once
// the window is shown): the minimum leaves the frame room, the box moves in and shrinks only where
// it must.
TEST(WindowFrameFit, Table) {
  const QSize minimum(1280, 800);
  const QMargins title(0, 19, 0, 0);
  const QMargins framed(4, 24, 4, 4);
  const struct {
    const char* what;
    QRect box;
    QMargins frame;
    QRect available;
    QSize wantMinimum;
    QRect wantBox;
  } cases[] = {
      {"1280 x 800 screen: the title bar pushed the bottom bar off; the window is shorter and moved down",
       QRect(0, 0, 1280, 800), title, QRect(0, 0, 1280, 800), {1280, 781}, QRect(0, 19, 1280, 781)},
      {"1280 x 800 screen, a frame on every side", QRect(0, 0, 1280, 800), framed, QRect(0, 0, 1280, 800),
       {1272, 772}, QRect(4, 24, 1272, 772)},
      {"under a 32-pixel panel", QRect(0, 32, 1280, 768), title, QRect(0, 32, 1280, 768), {1280, 749},
       QRect(0, 51, 1280, 749)},
      {"1920 x 1080: the window inside with its frame is left alone", QRect(320, 140, 1280, 800), title,
       QRect(0, 0, 1920, 1080), minimum, QRect(320, 140, 1280, 800)},
      {"1920 x 1080: a window whose frame sticks out at the bottom moves up, keeping its size",
       QRect(320, 400, 1280, 800), title, QRect(0, 0, 1920, 1080), minimum, QRect(320, 280, 1280, 800)},
      {"1920 x 1080: a window off the left edge moves in", QRect(-200, 60, 1400, 900), title,
       QRect(0, 0, 1920, 1080), minimum, QRect(0, 60, 1400, 900)},
      {"a window larger than the area is made as large as the area with its frame",
       QRect(0, 0, 2000, 1200), title, QRect(0, 0, 1920, 1080), minimum, QRect(0, 19, 1920, 1061)},
      {"the second screen's area", QRect(1920, 0, 1280, 800), title, QRect(1920, 0, 1280, 800), {1280, 781},
       QRect(1920, 19, 1280, 781)},
      {"no area known: nothing changes", QRect(0, 0, 1280, 800), title, QRect(), minimum, QRect(0, 0, 1280, 800)},
  };
  for (const auto& c : cases) {
    const HMMainWindow::FramedGeometry fitted = HMMainWindow::fitFrameInArea(c.box, c.frame, c.available, minimum);
    EXPECT_EQ(fitted.minimum, c.wantMinimum) << c.what;
    EXPECT_EQ(fitted.box, c.wantBox) << c.what;
    if (!c.available.isEmpty()) {
      EXPECT_TRUE(c.available.contains(fitted.box.marginsAdded(c.frame))) << c.what;
    }
  }
}

class WindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.started()); }
  HMMainWindow& window() { return *harness.window(); }
  Ui::HMMainWindow* ui() { return harness.ui(); }
  void ShowAndSettle() {
    window().show();
    QCoreApplication::processEvents();
    QTest::qWait(20);
  }
  HostWindowHarness harness;
};

// Run in child processes over configured screens (below): the first show's placement.
TEST_F(WindowGeometry, DISABLED_FirstShowOnConfiguredScreens) {
  const QString expected = qEnvironmentVariable("GEOMETRY_EXPECTED");  // "x,y,w,h" for each stored case
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QStringList want = expected.split(',');
  ASSERT_EQ(want.size(), 4);
  Store(QVariant(), QVariant(), 0u);
  ShowAndSettle();
  // The offscreen platform keeps a window's 2-pixel frame on the screen, as a window manager
  // may: the client area can sit that much further in.
  EXPECT_EQ(window().geometry().size(), QSize(want[2].toInt(), want[3].toInt()));
  EXPECT_LE((window().geometry().topLeft() - QPoint(want[0].toInt(), want[1].toInt())).manhattanLength(), 4)
      << screen.width() << "x" << screen.height();
  // The values were written at once, before the launch.
  EXPECT_EQ(Stored("MainWindowPositionV4").toPoint(), QPoint(want[0].toInt(), want[1].toInt()));
  EXPECT_EQ(Stored("MainWindowSizeV4").toSize(), QSize(want[2].toInt(), want[3].toInt()));
}

TEST_F(WindowGeometry, DISABLED_StoredPositionsOnConfiguredScreens) {
  Store(QPoint(2000, 100), QSize(1400, 900), 0u);
  ShowAndSettle();
  const bool twoScreens = QGuiApplication::screens().size() == 2;
  EXPECT_EQ(window().geometry(), QRect(twoScreens ? QPoint(2000, 100) : QPoint(16, 48), QSize(1400, 900)));
  // Nothing written before the launch.
  EXPECT_EQ(Stored("MainWindowPositionV4").toPoint(), QPoint(2000, 100));
}

// A drag onto the other screen tells the soft proof the display's profile once per crossing.
TEST_F(WindowGeometry, DISABLED_MoveBetweenScreens) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  Store(QPoint(100, 100), QSize(1300, 820), 0u);
  ShowAndSettle();
  window().setLaunched(true);
  HMSoftProof* proof = window().softProof();
  ASSERT_NE(proof, nullptr);
  proof->setDisplayProfileName(QStringLiteral("none yet"));
  window().move(150, 120);  // the same screen
  QCoreApplication::processEvents();
  EXPECT_EQ(proof->displayProfileName(), "none yet");
  QScreen* second = QGuiApplication::screens().at(1);
  QCursor::setPos(second->geometry().center());
  window().move(2000, 100);
  QCoreApplication::processEvents();
  EXPECT_NE(proof->displayProfileName(), "none yet");
  proof->setDisplayProfileName(QStringLiteral("seen"));
  window().move(2100, 120);
  QCoreApplication::processEvents();
  EXPECT_EQ(proof->displayProfileName(), "seen");
  // The client area's corner, inside the frame move() placed (kept a moment after the move).
  QTRY_COMPARE_WITH_TIMEOUT(Stored("MainWindowPositionV4").toPoint(), window().geometry().topLeft(), 5000);
  EXPECT_EQ(window().frameGeometry().topLeft(), QPoint(2100, 120));
}

// Each screen set-up of the offscreen platform, in a process of its own.
TEST(WindowGeometryScreens, ConfiguredScreens) {
  const char* screen = R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, "logicalDpi": 96,
    "logicalBaseDpi": 96, "dpr": 1})";
  const auto one = [&](const char* name, int x, int w, int h) {
    return QString::fromLatin1(screen).arg(QLatin1String(name)).arg(x).arg(w).arg(h);
  };
  const struct {
    const char* what;
    QString screens;
    const char* filter;
    const char* expected;
  } cases[] = {
      {"one 1920 x 1080", one("hd", 0, 1920, 1080), "FirstShowOnConfiguredScreens", "320,140,1280,800"},
      {"one 1280 x 720", one("small", 0, 1280, 720), "FirstShowOnConfiguredScreens", "0,0,1280,720"},
      {"one 1366 x 768", one("laptop", 0, 1366, 768), "FirstShowOnConfiguredScreens", "43,0,1280,768"},
      {"two side by side", one("left", 0, 1920, 1080) + "," + one("right", 1920, 1920, 1080),
       "FirstShowOnConfiguredScreens", "320,140,1280,800"},
      {"one: stored on a screen that is gone", one("hd", 0, 1920, 1080), "StoredPositionsOnConfiguredScreens", ""},
      {"two: stored on the second", one("left", 0, 1920, 1080) + "," + one("right", 1920, 1920, 1080),
       "StoredPositionsOnConfiguredScreens", ""},
      {"two: a move between them", one("left", 0, 1920, 1080) + "," + one("right", 1920, 1920, 1080),
       "MoveBetweenScreens", ""},
  };
  int index = 0;
  for (const auto& c : cases) {
    const QString config =
        QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/screens%1.json").arg(index++);
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("{\"screens\": [" + c.screens + "]}").toUtf8());
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    environment.insert("GEOMETRY_EXPECTED", QString::fromLatin1(c.expected));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 QStringLiteral("--gtest_filter=WindowGeometry.DISABLED_%1").arg(QLatin1String(c.filter))});
    ASSERT_TRUE(child.waitForFinished(120000)) << c.what;
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << c.what << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << c.what << "\n" << output.toStdString();
  }
}

// Nothing is saved before the launch; after it, maximising stores only the state and restoring
// keeps the stored normal size.
TEST_F(WindowGeometry, SavedOnlyAfterLaunchAndNormalSizeKept) {
  Store(QPoint(20, 30), QSize(1300, 820), 0u);
  ShowAndSettle();
  window().resize(1350, 850);
  QCoreApplication::processEvents();
  EXPECT_EQ(Stored("MainWindowSizeV4").toSize(), QSize(1300, 820));
  window().setLaunched(true);
  window().resize(1360, 860);
  QTRY_COMPARE_WITH_TIMEOUT(Stored("MainWindowSizeV4").toSize(), QSize(1360, 860), 5000);
  window().showMaximized();
  QTest::qWait(50);
  EXPECT_EQ(Stored("MainWindowStateV4").toUInt(), 2u);
  EXPECT_EQ(Stored("MainWindowSizeV4").toSize(), QSize(1360, 860));
  window().showNormal();
  QTRY_COMPARE_WITH_TIMEOUT(Stored("MainWindowStateV4").toUInt(), 0u, 5000);
  EXPECT_EQ(Stored("MainWindowSizeV4").toSize(), QSize(1360, 860));
}

// A window manager that maximises may resize the window before its state says so: the screen's
// size never becomes the kept normal size.
TEST_F(WindowGeometry, AResizeBeforeTheMaximisedStateKeepsTheNormalSize) {
  Store(QPoint(20, 30), QSize(1300, 820), 0u);
  ShowAndSettle();
  window().setLaunched(true);
  window().resize(1900, 1000);  // the window manager's resize, with the window still normal
  window().setWindowState(Qt::WindowMaximized);
  QTRY_COMPARE_WITH_TIMEOUT(Stored("MainWindowStateV4").toUInt(), 2u, 5000);
  QTest::qWait(HMMainWindow::kWindowSaveDelayMs * 2);
  EXPECT_EQ(Stored("MainWindowSizeV4").toSize(), QSize(1300, 820));
}

// Stored values of the wrong type read as the defaults: none stored, maximised.
TEST_F(WindowGeometry, WrongTypesReadAsDefaults) {
  Store(QStringLiteral("left"), 7, QStringLiteral("big"));
  Settings()->readWindowSettings();
  EXPECT_EQ(Settings()->mainWindowPosition(), QPoint(-1, -1));
  EXPECT_EQ(Settings()->mainWindowSize(), QSize(-1, -1));
  EXPECT_EQ(Settings()->mainWindowState(), 2u);
}

// A resize to a height of 900 gives the top area at least 450 and the filmstrip at most 300.
TEST_F(WindowGeometry, ResizeProportions) {
  ShowAndSettle();
  window().setLaunched(true);
  window().showNormal();
  window().resize(1400, 900);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui()->mTopWidget->minimumHeight(), 450);
  EXPECT_EQ(window().filmstripWidget()->widget()->maximumHeight(), 300);
}

// With labels the bumpers and footer wells are at least 60 wide; without, as wide as the widest
// tool button in either bumper.
TEST_F(WindowGeometry, BumperWidths) {
  const auto widest = [this] {
    int width = 0;
    for (QWidget* bumper : {static_cast<QWidget*>(ui()->mLeftBumper), static_cast<QWidget*>(ui()->mRightBumper)})
      for (ZarvoToolButton* button : bumper->findChildren<ZarvoToolButton*>())
        width = std::max(width, button->minimumSizeHint().width());
    return width;
  };
  auto* button = new ZarvoToolButton(ui()->mLeftBumper);
  const struct {
    const char* label;  // of the added button
    bool labels;
  } cases[] = {{"", true},
               {"", false},
               {"A rather long label for a tool button", true},
               {"A rather long label for a tool button", false}};
  for (const auto& c : cases) {
    button->setText(QString::fromLatin1(c.label));
    button->setToolButtonStyle(*c.label ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    Settings()->setToolWellButtonLabelsVisible(c.labels);
    window().updateLeftAndRightBumperMinimumWidth();
    const int want = c.labels ? std::max(60, widest()) : widest();
    for (QWidget* widget : {static_cast<QWidget*>(ui()->mLeftBumper), static_cast<QWidget*>(ui()->mRightBumper),
                            static_cast<QWidget*>(ui()->mLeftFooterUtilityToolWell),
                            static_cast<QWidget*>(ui()->mRightFooterUtilityToolWell)})
      EXPECT_EQ(widget->minimumWidth(), want) << c.label << c.labels << widget->objectName().toStdString();
  }
  EXPECT_GT(ui()->mLeftBumper->minimumWidth(), 60);  // the long label sets it
}

}  // namespace
}  // namespace moduletest
