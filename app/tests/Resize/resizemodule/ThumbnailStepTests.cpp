// The pictures the browse keeps of photos with resize settings: a photo's settings made in the
// module (a turn, a crop, the gallery wrap, tiles) shown on its small upright picture, and
// settings that are not the module's refused with the picture left alone.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <functional>

#include "GDController.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDThumbnailStep.h"
#include "QVQtCF.h"

namespace {

// The settings archive of a 600 x 400 photo opened in the module and changed by edit.
QByteArray ThumbnailSettings(const std::function<void(GDController&)>& edit) {
  GDController controller;
  EXPECT_EQ(controller.open(QString(), 600, 400), 0);
  edit(controller);
  QVQtCF::Ref<CFDataRef> archive(controller.createArchive());
  EXPECT_TRUE(archive.get());
  return archive.get() ? QVQtCF::toByteArray(archive.get()) : QByteArray();
}

// The photo's picture at half its size: grey, with a red block in its top-left corner.
QImage ThumbnailPicture() {
  QImage picture(300, 200, QImage::Format_RGB888);
  picture.fill(QColor(128, 128, 128));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) picture.setPixelColor(x, y, QColor(255, 0, 0));
  return picture;
}

bool ThumbnailRed(const QImage& picture, int x, int y) {
  const QColor c = picture.pixelColor(x, y);
  return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// How many pixels of a row differ from the photo's grey by more than 40 in some channel.
int ThumbnailNotGrey(const QImage& picture, int y) {
  int count = 0;
  for (int x = 0; x < picture.width(); ++x) {
    const QColor c = picture.pixelColor(x, y);
    if (std::abs(c.red() - 128) > 40 || std::abs(c.green() - 128) > 40 || std::abs(c.blue() - 128) > 40) ++count;
  }
  return count;
}

TEST(ThumbnailStep, APhotosResizeSettingsShowOnItsPicture) {
  struct Case {
    const char* name;
    std::function<void(GDController&)> edit;
    QSize size;  // of the picture shown
    std::function<bool(const QImage&)> check;
  } cases[] = {
      {"a size alone changes nothing", [](GDController&) {}, QSize(300, 200),
       [](const QImage& p) { return ThumbnailRed(p, 5, 5) && ThumbnailNotGrey(p, 100) == 0; }},
      {"turned clockwise", [](GDController& c) { EXPECT_EQ(c.rotate(true), 0); }, QSize(200, 300),
       [](const QImage& p) { return ThumbnailRed(p, 195, 5) && !ThumbnailRed(p, 5, 5); }},
      {"cut to its right half",
       [](GDController& c) { c.stack()->documentSizeBundle()->documentSize().setCropRect({300, 0, 300, 400}); },
       QSize(150, 200), [](const QImage& p) { return !ThumbnailRed(p, 5, 5) && ThumbnailNotGrey(p, 100) == 0; }},
      {"wrapped: the wings around it, within its long side",
       [](GDController& c) { c.stack()->galleryWrapBundle()->setEnabled(true); }, QSize(),
       [](const QImage& p) {
         // Nearer a square than the photo, the fold drawn on both sides of the middle row, the red
         // corner mirrored into the wings above and left of it.
         int red = 0;
         for (int y = 0; y < p.height(); ++y)
           for (int x = 0; x < p.width(); ++x) red += ThumbnailRed(p, x, y);
         return p.width() <= 300 && p.height() < 300 && double(p.width()) / p.height() < 1.45 &&
                ThumbnailNotGrey(p, p.height() / 2) >= 2 && red > 4 * 19 * 19;
       }},
      {"tiled: the grid drawn across it",
       [](GDController& c) {
         GDStackBundleTiling* t = c.stack()->tilingBundle();
         t->setEnabled(true);
         t->setUseTileCount(true);
         t->setTileCols(3);
         t->setTileRows(2);
       },
       QSize(300, 200), [](const QImage& p) { return ThumbnailNotGrey(p, 150) >= 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray settings = ThumbnailSettings(c.edit);
    ASSERT_FALSE(settings.isEmpty());
    QImage picture = ThumbnailPicture();
    ASSERT_EQ(GDThumbnailStep::apply(settings, picture), 0);
    ASSERT_FALSE(picture.isNull());
    if (c.size.isValid()) EXPECT_EQ(picture.size(), c.size);
    EXPECT_TRUE(c.check(picture)) << picture.width() << "x" << picture.height();
  }
}

TEST(ThumbnailStep, SettingsThatAreNotTheModulesLeaveThePictureAlone) {
  for (const QByteArray& settings : {QByteArray("not settings"), QByteArray(4 << 20, 'x')}) {
    QImage picture = ThumbnailPicture();
    const qint64 before = picture.cacheKey();
    EXPECT_EQ(GDThumbnailStep::apply(settings, picture), 1005);
    EXPECT_EQ(picture.cacheKey(), before);
  }
  QImage none = ThumbnailPicture();
  EXPECT_EQ(GDThumbnailStep::apply(QByteArray(), none), 0);
  EXPECT_EQ(none.size(), QSize(300, 200));
}

}  // namespace
