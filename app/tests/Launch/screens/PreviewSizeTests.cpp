// The two preview sizes from the screens: the largest side in device pixels, the divisors of
// the settings and the rounding past the next multiple of 8.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSize>

#include <string>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "WidgetTestSupport.h"

namespace {

// The sizes the application's screens give, as "standard WxH, large WxH".
std::string PreviewSizesOfTheScreens() {
  _QVSize standard{}, large{};
  // This overload takes the screens from the running application and the divisors from the
  // settings; the table test below passes both in.
  HMUtils::calculateMaxPreviewSize(standard, large);
  return std::to_string(standard.width) + "x" + std::to_string(standard.height) + ", " + std::to_string(large.width) +
         "x" + std::to_string(large.height);
}

TEST(PreviewSizes, FromTheLargestScreenSide) {
  using Screens = QList<HMUtils::ScreenPixels>;
  struct Case {
    const char* what;
    Screens screens;
    double standardDivisor, largeDivisor;
    int standard, large;  // square sides; 0: the default 832 x 856
  };
  // Second row: 2560 x 2 = 5120 device pixels, less a margin of 25 is 5095. Divided by 3 that is
  // 1698, and the next multiple of 8 is 1704; divided by 1 it gives 5096. In the row with 1625,
  // 1600 / 2 = 800 is already a multiple of 8 and still becomes 808.
  const Case cases[] = {
      {"no screen", {}, 3.0, 1.0, 0, 0},
      {"2560 x 1440 at ratio 2", {{2560, 1440, 2.0}}, 3.0, 1.0, 1704, 5096},
      {"the largest side of all screens", {{1920, 1080, 1.0}, {1440, 2560, 1.0}}, 3.0, 1.0, 848, 2536},
      {"half a device pixel rounds up", {{1365, 768, 1.5}}, 3.0, 1.0, 680, 2024},
      {"divisors are truncated", {{2560, 1440, 2.0}}, 3.9, 1.5, 1704, 5096},
      {"a divisor below 1 keeps the default", {{2560, 1440, 2.0}}, 0.5, -2.0, 0, 0},
      {"a multiple of 8 still grows by 8", {{1625, 900, 1.0}}, 2.0, 1.0, 808, 1608},
      {"a screen smaller than the margin gives 8", {{10, 10, 1.0}}, 3.0, 1.0, 8, 8},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that the default has to be written by the call too, not just left in place.
    _QVSize standard{-1, -1}, large{-1, -1};
    HMUtils::calculateMaxPreviewSize(c.screens, c.standardDivisor, c.largeDivisor, standard, large);
    // Zero can mark the default because the smallest computed size is 8. The default is not
    // square, so width and height are compared separately.
    const _QVSize wantStandard = c.standard ? _QVSize{c.standard, c.standard} : _QVSize{832, 856};
    const _QVSize wantLarge = c.large ? _QVSize{c.large, c.large} : _QVSize{832, 856};
    EXPECT_EQ(standard.width, wantStandard.width) << c.what;
    EXPECT_EQ(standard.height, wantStandard.height) << c.what;
    EXPECT_EQ(large.width, wantLarge.width) << c.what;
    EXPECT_EQ(large.height, wantLarge.height) << c.what;
  }
}

TEST(PreviewSizes, TheGridsRequestFollowsItsLargestCell) {
  // The size the rule above gives for a 1920-pixel side: 1895 / 3 = 631, then up to 632.
  const QSize standard(632, 632);
  struct Case {
    const char* what;
    QSize cell, largest, want;
  };
  // The longer side is rounded up to a multiple of 128 and capped at the standard size: 300 gives
  // 384, while 600 would give 640 and is cut to 632. Here an exact multiple stays as it is, unlike
  // in the sizes above.
  const Case cases[] = {
      {"no cell known yet: the standard size", QSize(), standard, standard},
      {"an empty cell: the standard size", QSize(0, 55), standard, standard},
      {"the first screen's 55-pixel cells", QSize(55, 37), standard, QSize(128, 128)},
      {"the same cells at ratio 2", QSize(110, 74), standard, QSize(128, 128)},
      {"a whole step stays", QSize(128, 90), standard, QSize(128, 128)},
      {"one pixel past a step: the next", QSize(90, 129), standard, QSize(256, 256)},
      {"the longer side counts, portrait too", QSize(60, 300), standard, QSize(384, 384)},
      {"never past the standard size", QSize(600, 400), standard, standard},
      {"cells larger than the standard size", QSize(1200, 800), standard, standard},
      {"a small screen's standard size caps the step", QSize(55, 37), QSize(104, 104), QSize(104, 104)},
  };
  for (const Case& c : cases) EXPECT_EQ(HMUtils::previewSizeForCells(c.cell, c.largest), c.want) << c.what;
}

TEST(PreviewSizes, TheApplicationScreensAndTheSettingsDivisors) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  EXPECT_EQ(settings->magicSizePreviewFactor(), 3.0);
  EXPECT_EQ(settings->magicSizePreviewFactorBig(), 1.0);
  // The two values take different paths: 2.0 divides the screen side, so 387 becomes 392, while
  // 0.0 is below 1 and leaves the large size at its default.
  settings->setMagicSizePreviewFactor(2.0);
  settings->setMagicSizePreviewFactorBig(0.0);
  // The offscreen platform's one screen is 800 x 600 at ratio 1: (800 - 25) / 2 = 387.
  EXPECT_EQ(PreviewSizesOfTheScreens(), "392x392, 832x856");
}

// Runs only inside the test below, in a process whose offscreen platform has the screens of
// its configuration file.
TEST(PreviewSizesOfConfiguredScreens, DISABLED_TheLargestIsAWideScreenAtRatio2) {
  // Confirms that the platform read the configuration file; without it the sizes below would be
  // computed from other screens.
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  EXPECT_EQ(PreviewSizesOfTheScreens(), "1704x1704, 5096x5096");
}

TEST(PreviewSizes, TheScreensOfTheOffscreenPlatformsConfiguration) {
  const QString config = QString::fromStdString(widgettest::HomePath()) + "/screens.json";
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"screens": [
    {"name": "side", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "wide", "x": 1920, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96,
     "dpr": 2}]})");
  // Closing writes out buffered data, so the child process finds the whole file.
  file.close();
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Qt picks its platform when the application object is created, so this process can't change its
  // screens any more. The setting goes into the environment of a child instead.
  environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Starts this same test program again. The filter picks the one configured-screens test, and the
  // other flag is needed because its DISABLED_ prefix keeps it out of ordinary runs.
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=PreviewSizesOfConfiguredScreens.*"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // A filter that matches nothing also exits with 0, so the exit code alone does not prove that
  // the test ran.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
