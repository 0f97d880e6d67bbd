// The resize module object without a host: a photo that cannot be read says so and offers the
// way back, a large photo shows a smaller picture at once and then the whole photo, a photo
// opened while another is decoding drops the stale decode; the view's zoom range and backgrounds.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "GDController.h"
#include "GDPlugin.h"
#include "GDView.h"

namespace {

class ResizeModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    plugin.buildPage(nullptr);
    plugin.page()->resize(1200, 800);
    plugin.page()->show();
  }
  void TearDown() override { delete plugin.page(); }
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

}  // namespace
