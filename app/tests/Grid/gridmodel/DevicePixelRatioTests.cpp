// The grid model on a screen of device pixel ratio 2: a 150 x 100 cell is recorded, cached and
// found at 300 x 200. Run in a child process whose offscreen platform has two screens (ratio 2
// first, so it is the primary screen the model reads, then ratio 1).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <string>

#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "WidgetTestSupport.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"

namespace {

class DevicePixelRatio2 : public browsetest::ServicesTest {};

// Runs only inside the test below.
TEST_F(DevicePixelRatio2, DISABLED_CellsAreAskedForAtTwiceTheirSize) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
  EXPECT_EQ(screens[1]->devicePixelRatio(), 1.0);

  BRModelAdaptor adaptor;
  ZarvoBrowserCache* cache = new ZarvoBrowserCache();
  adaptor.setCache(cache);
  ZarvoBrowserRenderContext context;
  context.cellSize = QSize(150, 100);
  context.devicePixelRatio = 2;

  // Nothing cached: the context's exact size is recorded in device pixels and a job is queued.
  const QVExploreKey empty = keyOf(jpeg(1));
  const int64_t before = adaptor.previewThread()->jobsAcceptedForTesting();
  adaptor.imageForItem(empty, &context, context.cellSize, false);
  EXPECT_EQ(adaptor.lastPictureKindForTesting(), BRModelAdaptor::kPictureNone);
  EXPECT_GT(adaptor.previewThread()->jobsAcceptedForTesting(), before);
  QSize exact(-1, -1);
  ASSERT_TRUE(adaptor.getExactPreviewSize(&context, false, exact));
  EXPECT_EQ(exact, QSize(300, 200));

  // A current picture cached at 300 x 200 is the cell's: the cache is asked at that size.
  const QVExploreKey cached = keyOf(jpeg(2));
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(cache->storePicture(cached, picture, QSize(300, 200),
                                  adaptor.serial(cached), QString(), &context));
  adaptor.imageForItem(cached, &context, context.cellSize, false);
  EXPECT_EQ(adaptor.lastPictureKindForTesting(), BRModelAdaptor::kPictureCached);

  adaptor.shutdown();
  cache->Release();
  // Tells the parent the test ran here and passed.
  for (const QString& argument : QCoreApplication::arguments())
    if (argument.startsWith(QLatin1String("--passed-mark=")) && !HasFailure())
      browsetest::WriteText(argument.mid(int(qstrlen("--passed-mark="))), "passed");
}

TEST(DevicePixelRatio, TwoScreensWithRatio2First) {
  const QString config = QString::fromStdString(widgettest::HomePath()) + "/screens.json";
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": [
    {"name": "Hidpi", "x": 0, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
    {"name": "Lodpi", "x": 2560, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,
     "dpr": 1}]})");
  file.close();
  // Spawned, not forked: the thread checker cannot follow a fork of a process with threads.
  const QString mark = QString::fromStdString(widgettest::HomePath()) + "/passed";
  ASSERT_TRUE(browsetest::RunProgram(QCoreApplication::applicationFilePath(),
                                     {"-platform", "offscreen:configfile=" + config, "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=DevicePixelRatio2.*", "--passed-mark=" + mark}));
  EXPECT_EQ(browsetest::ReadText(mark), QByteArray("passed")) << "the test ran in the child and passed";
}

}  // namespace
