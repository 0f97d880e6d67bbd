// The resize module object without a host: a photo that cannot be read says so and offers the
// way back, a large photo shows a smaller picture at once and then the whole photo, a photo
// opened while another is decoding drops the stale decode; a raw shows and sizes like a JPEG,
// grey and CMYK photos are refused with 1052, a read that takes too long is given up, photos
// switched while they load show only the last; the view's zoom range, backgrounds and tiles, and
// the gallery wrap's wings it draws around the photo.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include "GDController.h"
#include "GDDocLoadJob.h"
#include "GDPlugin.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDSubView.h"
#include "GDView.h"
#include "GDViewTiles.h"
#include "QVProgress.h"
#include "RawEngineTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

class ResizeModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rawenginetest::UseRawEngineFiles(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    plugin.buildPage(nullptr);
    plugin.page()->resize(1200, 800);
    plugin.page()->show();
  }
  void TearDown() override {
    GDDocLoadJob::setHookForTests({});
    GDDocLoadJob::setPictureHookForTests({});
    GDPlugin::setLoadTimeLimitForTests(0);
    QThreadPool::globalInstance()->waitForDone();
    delete plugin.page();
  }
  // A file the fixture script writes (kind and its arguments).
  QString Fixture(const char* name, QStringList args) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    args.insert(1, path);
    EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(DNG_FIXTURE_SCRIPT)} + args),
              0);
    return path;
  }
  bool Unavailable() { return Child<QLabel>("unavailableLabel")->isVisible(); }
  QString Picture(const char* name, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
  }
  template <typename T>
  T* Child(const char* name) {
    return plugin.page()->findChild<T*>(QString::fromLatin1(name));
  }
  QTemporaryDir folder;
  GDPlugin plugin;
};

TEST_F(ResizeModule, APhotoThatCannotBeReadSaysSoAndOffersTheWayBack) {
  const QString path = folder.filePath(QStringLiteral("broken.jpg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture at all");
  file.close();
  EXPECT_EQ(plugin.openPhoto(path, QString()), 1016);
  EXPECT_TRUE(Child<QLabel>("unavailableLabel")->isVisible());
  EXPECT_TRUE(Child<QPushButton>("backButton")->isVisible());
  EXPECT_FALSE(Child<QPushButton>("applyButton")->isEnabled());
  EXPECT_FALSE(plugin.view()->isVisible());
  EXPECT_EQ(plugin.openPhoto(folder.filePath(QStringLiteral("missing.png")), QString()), 1016);

  // A readable photo after it: shown, the way back hidden again.
  EXPECT_EQ(plugin.openPhoto(Picture("fine.png", 300, 200, Qt::red), QString()), 0);
  EXPECT_FALSE(Child<QLabel>("unavailableLabel")->isVisible());
  EXPECT_TRUE(Child<QPushButton>("applyButton")->isEnabled());
  EXPECT_EQ(plugin.view()->image().size(), QSize(300, 200));
  EXPECT_EQ(plugin.controller()->outputWidth(), 300);
}

TEST_F(ResizeModule, ALargePhotoShowsASmallerPictureThenTheWholePhoto) {
  const QString big = Picture("big.png", 5000, 2500, Qt::blue);
  ASSERT_EQ(plugin.openPhoto(big, QString()), 0);
  EXPECT_EQ(plugin.view()->image().size(), QSize(GDPlugin::kPreviewSide, GDPlugin::kPreviewSide / 2));
  EXPECT_EQ(plugin.controller()->outputWidth(), 5000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return plugin.view()->image().width() == 5000; }, 60000));

  // Opened and at once replaced by another: the first one's decode never shows.
  const QString other = Picture("other.png", 400, 300, Qt::green);
  ASSERT_EQ(plugin.openPhoto(big, QString()), 0);
  ASSERT_EQ(plugin.openPhoto(other, QString()), 0);
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(plugin.view()->image().size(), QSize(400, 300));
}

TEST_F(ResizeModule, TheBrowsesPictureOfThePhotoShowsFirstWhenItHasThePhotosShape) {
  const QString path = Picture("shot.png", 3000, 2000, Qt::blue);
  QImage browse(300, 200, QImage::Format_RGB32), cropped(300, 300, QImage::Format_RGB32);
  browse.fill(Qt::yellow);
  cropped.fill(Qt::yellow);
  const struct {
    const char* what;
    QImage cached;
    QSize first;
    QRgb colour;
  } cases[] = {{"the browse's picture", browse, QSize(300, 200), qRgb(255, 255, 0)},
               {"a picture of another shape (an edit's crop): decoded instead", cropped,
                QSize(GDPlugin::kPreviewSide, GDPlugin::kPreviewSide * 2 / 3), qRgb(0, 0, 255)},
               {"none", QImage(), QSize(GDPlugin::kPreviewSide, GDPlugin::kPreviewSide * 2 / 3), qRgb(0, 0, 255)}};
  for (const auto& c : cases) {
    ASSERT_EQ(plugin.openPhoto(path, QString(), c.cached), 0) << c.what;
    EXPECT_EQ(plugin.view()->image().size(), c.first) << c.what;
    EXPECT_EQ(plugin.view()->image().pixel(10, 10) & 0xffffff, c.colour & 0xffffff) << c.what;
    EXPECT_EQ(plugin.controller()->outputWidth(), 3000) << c.what;  // the photo's own size
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000)) << c.what;
    EXPECT_EQ(plugin.view()->image().size(), QSize(3000, 2000)) << c.what;
  }
}

TEST_F(ResizeModule, APhotoWhoseEditCropsItIsSizedAsEdited) {
  // The file 500 x 400, its edit keeping the left 400 x 400: the size given is the edit's.
  GDDocLoadJob::setPictureHookForTests([](QImage& picture) { picture = picture.copy(0, 0, 400, 400); });
  ASSERT_EQ(plugin.openPhoto(Picture("cropped.png", 500, 400, Qt::red), QString()), 0);
  EXPECT_EQ(plugin.controller()->outputWidth(), 500);  // the file's, until the photo is read
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  EXPECT_EQ(plugin.view()->image().size(), QSize(400, 400));
  EXPECT_EQ(plugin.controller()->outputWidth(), 400);
  EXPECT_EQ(plugin.controller()->outputHeight(), 400);
  // Painted square at the fit, not stretched to the file's shape.
  plugin.view()->repaint();
  EXPECT_NEAR(plugin.view()->photoRect().width(), plugin.view()->photoRect().height(), 2.0);
}

TEST_F(ResizeModule, TheViewZoomsFromFitTo400PercentOnItsBackground) {
  GDView* view = plugin.view();
  ASSERT_EQ(plugin.openPhoto(Picture("zoom.png", 400, 200, Qt::white), QString()), 0);
  view->setOutputSize(QSize(800, 400));
  view->setZoom(100);
  EXPECT_DOUBLE_EQ(view->displayScale(), 2.0);  // each photo pixel two output pixels
  view->setCompare(true);
  EXPECT_DOUBLE_EQ(view->displayScale(), 1.0);  // before: the photo at its own size
  view->setCompare(false);
  view->setZoom(1000);
  EXPECT_EQ(view->zoom(), GDView::kMaxZoom);
  view->setZoom(0);
  EXPECT_LE(view->displayScale() * 400, view->width());
  const struct {
    GDView::Background background;
    QRgb colour;
  } backgrounds[] = {{GDView::kBlack, qRgb(0, 0, 0)}, {GDView::kGrey, qRgb(128, 128, 128)},
                     {GDView::kWhite, qRgb(255, 255, 255)}};
  for (const auto& b : backgrounds) {
    view->setBackground(b.background);
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixel(2, 2) & 0xffffff, b.colour & 0xffffff);
  }
}

TEST_F(ResizeModule, AtAZoomTheEnlargementIsDrawnTileByTile) {
  // Red left of the middle, blue right of it, enlarged twice and shown at 100 %.
  QImage photo(900, 600, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 450; ++x) photo.setPixel(x, y, qRgb(255, 0, 0));
  const QString path = folder.filePath(QStringLiteral("halves.png"));
  ASSERT_TRUE(photo.save(path));
  ASSERT_EQ(plugin.openPhoto(path, QString()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  GDView* view = plugin.view();
  GDViewTiles* tiles = view->tiles();
  ASSERT_TRUE(tiles->hasPhoto());
  view->setOutputSize(QSize(1800, 1200));

  // At the fit nothing is asked of the worker.
  view->repaint();
  EXPECT_EQ(tiles->tilesInView(), 0);
  const int before = tiles->generation();
  view->setZoom(100);
  view->repaint();
  EXPECT_GT(tiles->generation(), before);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view->repaint();
        return tiles->tilesInView() > 0 && tiles->sharpTiles() == tiles->tilesInView();
      },
      120000));
  // The view shows the middle of the output: its tiles are 512 output pixels, one screen pixel
  // each at 100 %, so at most two more than the view's sides fit.
  EXPECT_LE(tiles->tilesInView(), (view->width() / 512 + 2) * (view->height() / 512 + 2));
  const QImage shot = view->grab().toImage();
  const QPoint middle(view->width() / 2, view->height() / 2);
  const QColor left = shot.pixelColor(middle - QPoint(30, 0)), right = shot.pixelColor(middle + QPoint(30, 0));
  EXPECT_GT(left.red(), 200);
  EXPECT_LT(left.blue(), 60);
  EXPECT_GT(right.blue(), 200);
  EXPECT_LT(right.red(), 60);

  // Compare (before) and the fit draw no tiles; another photo drops the enlargement's work.
  view->setCompare(true);
  view->repaint();
  EXPECT_EQ(tiles->tilesInView(), 0);
  view->setCompare(false);
  ASSERT_EQ(plugin.openPhoto(Picture("next.png", 300, 200, Qt::green), QString()), 0);
  EXPECT_FALSE(tiles->hasPhoto() && tiles->sharpTiles() > 0);
}

TEST_F(ResizeModule, SwitchingPhotosWhileTheyLoadShowsOnlyTheLastOne) {
  // Two photos, each read whole on a worker, switched forty times, each as soon as the read of
  // the one before has begun, with the enlargement's worker busy at 100 %.
  const QString red = Picture("red.png", 900, 600, Qt::red), green = Picture("green.png", 600, 400, Qt::green);
  std::atomic<int> started{0};
  GDDocLoadJob::setHookForTests([&](QVProgressRef) { ++started; });
  GDView* view = plugin.view();
  view->setZoom(100);
  for (int i = 0; i < 40; ++i) {
    const int before = started;
    ASSERT_EQ(plugin.openPhoto(i % 2 ? green : red, QString()), 0);
    view->setOutputSize(i % 2 ? QSize(1200, 800) : QSize(1800, 1200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return started > before; }, 60000)) << i;
    view->repaint();  // what has come of the reads and tiles before, dropped or drawn
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 120000));
  EXPECT_FALSE(Unavailable());
  EXPECT_EQ(view->image().size(), QSize(600, 400));
  EXPECT_EQ(view->image().pixelColor(300, 200), QColor(Qt::green));
  EXPECT_EQ(plugin.controller()->outputWidth(), 600);
}

TEST_F(ResizeModule, ARawShowsAtOnceAndSizesLikeAJpeg) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // the fixture is written by a child process
  // A 600 x 400 mosaic whose embedded preview is a quarter of it: the module sizes the photo, not
  // the preview, and replaces the preview with the photo developed at full size.
  const QString raw = Fixture("chart.dng", {QStringLiteral("cfa"), QStringLiteral("--size"), QStringLiteral("600x400"),
                                            QStringLiteral("--fill"), QStringLiteral("chart"), QStringLiteral("--preview"),
                                            QStringLiteral("developed:0")});
  ASSERT_EQ(plugin.openPhoto(raw, QString()), 0);
  EXPECT_EQ(plugin.view()->image().size(), QSize(150, 100));
  EXPECT_EQ(plugin.controller()->outputWidth(), 600);
  EXPECT_EQ(plugin.controller()->outputHeight(), 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 120000));
  EXPECT_FALSE(Unavailable());
  EXPECT_EQ(plugin.view()->image().size(), QSize(600, 400));
  // The chart's red marker (the middle of its top-left cell of eight by four) came through the
  // develop as red.
  const QColor marker = plugin.view()->image().pixelColor(600 / 16, 400 / 8);
  EXPECT_GT(marker.red(), marker.green() + 60);
  EXPECT_GT(marker.red(), marker.blue() + 60);
}

TEST_F(ResizeModule, APortraitPhotoTurnedByItsOrientationStaysUprightWhenReadWhole) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // the fixture is written by a child process
  // 300 x 200 as stored, to be shown turned a quarter (orientation 6): 200 x 300 throughout.
  QImage stored(300, 200, QImage::Format_RGB32);
  stored.fill(Qt::white);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) stored.setPixel(x, y, qRgb(255, 0, 0));  // the stored top-left
  const QString path = folder.filePath(QStringLiteral("portrait.jpg"));
  ASSERT_TRUE(stored.save(path, "JPEG", 95));
  ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/exiftool"),
                              {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                               QStringLiteral("-Orientation#=6"), path}),
            0);
  ASSERT_EQ(plugin.openPhoto(path, QString()), 0);
  EXPECT_EQ(plugin.view()->image().size(), QSize(200, 300));
  EXPECT_EQ(plugin.controller()->outputWidth(), 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  ASSERT_FALSE(Unavailable());
  const QImage whole = plugin.view()->image();
  ASSERT_EQ(whole.size(), QSize(200, 300));
  // Turned clockwise, the stored top-left corner is the top-right one.
  EXPECT_GT(whole.pixelColor(190, 10).red(), 200);
  EXPECT_LT(whole.pixelColor(190, 10).green(), 80);
  EXPECT_GT(whole.pixelColor(10, 10).green(), 200);
}

TEST_F(ResizeModule, GreyAndCmykPhotosAreRefusedWithTheUnavailablePicture) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // the fixture is written by a child process
  // As a scanner and a print shop keep them: TIFFs of one and of four (separated) samples.
  const struct {
    const char* what;
    const char* name;
    const char* shape;
    const char* photometric;
  } cases[] = {{"grey TIFF", "grey.tif", "(80, 120)", "minisblack"}, {"CMYK TIFF", "cmyk.tif", "(80, 120, 4)", "separated"}};
  for (const auto& c : cases) {
    const QString path = folder.filePath(QString::fromLatin1(c.name));
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import numpy, tifffile, sys; tifffile.imwrite(sys.argv[1], "
                                                "numpy.full(%1, 60, numpy.uint8), photometric='%2')")
                                     .arg(QString::fromLatin1(c.shape), QString::fromLatin1(c.photometric)),
                                 path}),
              0)
        << c.what;
    // Refused at once when its first picture already tells, else when the whole photo is read.
    const int opened = plugin.openPhoto(path, QString());
    EXPECT_TRUE(opened == 0 || opened == 1052) << c.what << " " << opened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000)) << c.what;
    EXPECT_TRUE(Unavailable()) << c.what;
    EXPECT_TRUE(Child<QLabel>("unavailableLabel")->text().contains(QStringLiteral("CMYK"))) << c.what;
    EXPECT_TRUE(Child<QPushButton>("backButton")->isVisible()) << c.what;
    EXPECT_FALSE(Child<QPushButton>("applyButton")->isEnabled()) << c.what;
    EXPECT_FALSE(plugin.subView()->isEnabled()) << c.what;  // no pane edits a photo not shown
    QImage picture;
    EXPECT_EQ(GDDocLoadJob::run(path, nullptr, &picture), 1052) << c.what;
    EXPECT_TRUE(picture.isNull()) << c.what;
  }
  // An RGB photo after them opens as usual.
  ASSERT_EQ(plugin.openPhoto(Picture("rgb.png", 120, 80, Qt::red), QString()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  EXPECT_FALSE(Unavailable());
  EXPECT_TRUE(Child<QPushButton>("applyButton")->isEnabled());
}

TEST_F(ResizeModule, AReadThatTakesTooLongIsGivenUpAndCancelled) {
  // A source that only ends when its read is cancelled.
  std::atomic<int> cancelled{0};
  GDDocLoadJob::setHookForTests([&](QVProgressRef cancel) {
    while (cancel && !QVProgressGetCancel(cancel)) QThread::yieldCurrentThread();
    ++cancelled;
  });
  GDPlugin::setLoadTimeLimitForTests(100);
  ASSERT_EQ(plugin.openPhoto(Picture("slow.png", 300, 200, Qt::blue), QString()), 0);
  EXPECT_TRUE(plugin.isLoading());
  EXPECT_FALSE(Unavailable());  // its picture meanwhile
  ASSERT_TRUE(QTest::qWaitFor([&] { return Unavailable(); }, 60000));
  EXPECT_FALSE(plugin.isLoading());
  EXPECT_TRUE(Child<QLabel>("unavailableLabel")->text().contains(QStringLiteral("too long")));
  EXPECT_TRUE(Child<QPushButton>("backButton")->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 1; }, 60000));

  // The way out stays open while a photo loads: leaving cancels the read.
  GDPlugin::setLoadTimeLimitForTests(0);
  ASSERT_EQ(plugin.openPhoto(Picture("slow2.png", 300, 200, Qt::blue), QString()), 0);
  EXPECT_TRUE(plugin.isLoading());
  Child<QPushButton>("cancelButton")->click();
  EXPECT_FALSE(plugin.isLoading());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 2; }, 60000));

  // So does Escape, the way out while it loads; once the photo shows, Escape drops nothing.
  ASSERT_EQ(plugin.openPhoto(Picture("slow3.png", 300, 200, Qt::blue), QString()), 0);
  EXPECT_TRUE(plugin.isLoading());
  plugin.page()->activateWindow();
  plugin.page()->setFocus();
  QTest::keyClick(plugin.page(), Qt::Key_Escape);
  EXPECT_FALSE(plugin.isLoading());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled == 3; }, 60000));

  // Without the slow source the next photo loads whole.
  GDDocLoadJob::setHookForTests({});
  ASSERT_EQ(plugin.openPhoto(Picture("quick.png", 300, 200, Qt::blue), QString()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  EXPECT_FALSE(Unavailable());
  EXPECT_FALSE(plugin.page()->findChild<QAction*>(QStringLiteral("resizeEscapeAction"))->isEnabled());
}

// With the wrap on, the fit takes the whole wrapped picture: the photo inset by the wings, the
// wings mirroring its edges with the fold drawn white along them; Compare shows the photo alone.
TEST_F(ResizeModule, TheViewDrawsTheWrapsWingsAroundThePhotoButNotInCompare) {
  GDView* view = plugin.view();
  ASSERT_EQ(plugin.openPhoto(Picture("wrap.png", 400, 200, Qt::red), QString()), 0);
  GDStackBundleGalleryWrap* wrap = plugin.controller()->stack()->galleryWrapBundle();
  wrap->setEnabled(true);
  wrap->setThickness(100, kTilePixels);
  view->setStack(plugin.controller()->stack());  // as every change of the settings does
  QImage shot = view->grab().toImage();
  const QRectF picture = view->pictureRect(), photo = view->photoRect();
  const double wing = view->displayScale() * 100;
  EXPECT_NEAR(photo.x() - picture.x(), wing, 1.5);
  EXPECT_NEAR(picture.width() - photo.width(), 2 * wing, 2.5);
  EXPECT_LE(picture.right(), view->width());
  EXPECT_LE(picture.bottom(), view->height());
  const int mid = int(photo.center().y());
  EXPECT_EQ(shot.pixel(int(picture.x() + wing / 2), mid) & 0xffffff, qRgb(255, 0, 0) & 0xffffff) << "a wing";
  EXPECT_EQ(shot.pixel(int(photo.x()), mid) & 0xffffff, 0xffffffu) << "the fold";

  view->setCompare(true);
  shot = view->grab().toImage();
  EXPECT_EQ(view->pictureRect(), view->photoRect());
  EXPECT_EQ(shot.pixel(int(view->photoRect().x()) + 1, mid) & 0xffffff, qRgb(255, 0, 0) & 0xffffff);
}

// At a zoom the enlargement is drawn over the photo and the tile grid over it: 2 x 2 tiles of a
// photo enlarged twice meet at the output's middle, where its red half gives way to its blue; with
// a crop the enlargement shown is the crop's.
TEST_F(ResizeModule, TheTileGridStaysOverTheEnlargementAtAZoom) {
  QImage photo(900, 600, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 450; ++x) photo.setPixel(x, y, qRgb(255, 0, 0));
  const QString path = folder.filePath(QStringLiteral("grid.png"));
  ASSERT_TRUE(photo.save(path));
  ASSERT_EQ(plugin.openPhoto(path, QString()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plugin.isLoading(); }, 60000));
  GDView* view = plugin.view();
  GDStackCtrlr* stack = plugin.controller()->stack();
  ASSERT_EQ(stack->resize(kGDResizeWidth, 1800, kDimPixels), 0);
  ASSERT_EQ(stack->outputBounds().width, 1800);
  GDStackBundleTiling* tiling = stack->tilingBundle();
  tiling->setEnabled(true);
  tiling->setUseTileCount(true);
  tiling->setTileCols(2);
  tiling->setTileRows(2);
  view->setOutputSize(QSize(1800, 1200));
  view->setStack(stack);  // as every change of the settings does
  view->setZoom(100);
  GDViewTiles* tiles = view->tiles();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view->repaint();
        return tiles->tilesInView() > 0 && tiles->sharpTiles() == tiles->tilesInView();
      },
      120000));
  const QImage shot = view->grab().toImage();
  const int edge = int(std::lround(view->photoRect().x() + 900)), y = view->height() / 3;
  ASSERT_GT(edge, 30);
  ASSERT_LT(edge, view->width() - 30);
  EXPECT_EQ(shot.pixel(edge, y) & 0xffffff, 0xffffffu) << "the columns' edge";
  EXPECT_EQ(shot.pixel(edge - 2, y) & 0xffffff, 0u) << "its dark side";
  const QColor left = shot.pixelColor(edge - 30, y), right = shot.pixelColor(edge + 30, y);
  EXPECT_GT(left.red(), 200);
  EXPECT_GT(right.blue(), 200);

  // A crop of the blue half: the enlargement in view is the crop's, blue from side to side.
  GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
  size.setCropEnabled(true);
  size.setCropRect({450, 0, 450, 600});
  const _QVRect out = stack->outputBounds();
  view->setOutputSize(QSize(out.width, out.height));
  view->setStack(stack);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view->repaint();
        return tiles->tilesInView() > 0 && tiles->sharpTiles() == tiles->tilesInView();
      },
      120000));
  const QImage cropped = view->grab().toImage();
  for (int x = 10; x < view->width() - 10; x += 40) {
    const QColor c = cropped.pixelColor(x, view->height() / 3);
    if (c.rgb() == 0xffffffff || c.rgb() == 0xff000000) continue;  // a grid line
    EXPECT_GT(c.blue(), 200) << x;
    EXPECT_LT(c.red(), 60) << x;
  }
}

}  // namespace
