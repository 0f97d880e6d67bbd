// The document item's viewer provider of the picture shown at once: the picture itself, and the
// photo's full size at 100 % as the catalogue gives it or as its settings crop it, never smaller
// than the picture.
#include <gtest/gtest.h>

#include "HMImageDataProvider.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "PCStackCtrlr.h"
#include "QVQtCF.h"

namespace {

// The settings archive of a photo of the given size cropped to crop (none when crop is empty).
QByteArray CropSettings(float width, float height, _QVRectF crop) {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, width, height});
  EXPECT_EQ(doc->initializeWithEmptyLayer(), 0);
  if (crop.width > 0) {
    QVCoreStackCropInfo info;
    info.applied = true;
    info.rect = crop;
    EXPECT_EQ(doc->targetStackCtrlr()->setCropInfo(info), 0);
  }
  CFDataRef data = nullptr;
  EXPECT_EQ(doc->createArchive(data), 0);
  QVQtCF::Ref<CFDataRef> keep(data);
  return QVQtCF::toByteArray(data);
}

QVRef<PCDocItem> PictureItem(int width, int height, _QVSize picture) {
  QVRef<PCDocItem> item(new PCDocItem());
  item->width = width;
  item->height = height;
  item->key = QVExploreKey(QVExploreKey::kOriginCatalogue, qint64(42));
  QVImageRef image = PCDocItem::createBackgroundColorImage(QColor(10, 20, 30), picture);
  EXPECT_NE(image, nullptr);
  item->setCacheImage(image);
  if (image) QVImageRelease(image);
  return item;
}

TEST(DocItemProvider, FullSizeIsThePhotosAsItsSettingsLeaveIt) {
  const struct {
    const char* what;
    int width, height;
    _QVSize picture;
    bool withSettings;
    _QVRectF crop;
    float fullWidth, fullHeight;
  } cases[] = {
      {"no settings: the catalogue size, though the picture is smaller", 6000, 4000, {300, 200}, false, {}, 6000, 4000},
      {"settings without a crop: the whole photo", 600, 400, {300, 200}, true, {}, 600, 400},
      {"a crop larger than the picture", 600, 400, {300, 200}, true, {40, 30, 400, 300}, 400, 300},
      {"a crop narrower than the picture: the picture's size", 600, 400, {300, 200}, true, {0, 0, 200, 100}, 300, 200},
      {"a crop lower than the picture: the picture's size", 600, 400, {300, 200}, true, {10, 10, 350, 150}, 300, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<PCDocItem> item = PictureItem(c.width, c.height, c.picture);
    QVQtCF::Ref<CFDataRef> settings(
        c.withSettings ? QVQtCF::createData(CropSettings(float(c.width), float(c.height), c.crop)) : nullptr);
    item->setSettings(settings.get());
    QVCoreViewDataProvider* made = nullptr;
    ASSERT_EQ(item->createImageDataProvider(made), 0);
    QVRef<QVCoreViewDataProvider> provider(made);
    auto* image = dynamic_cast<HMImageDataProvider*>(made);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image(), item->cacheImage());
    EXPECT_EQ(image->key, item->key);
    EXPECT_TRUE(image->imageLoaded());
    const _QVRectF full = made->origImageRectAt100();
    EXPECT_FLOAT_EQ(full.x, 0);
    EXPECT_FLOAT_EQ(full.y, 0);
    EXPECT_FLOAT_EQ(full.width, c.fullWidth);
    EXPECT_FLOAT_EQ(full.height, c.fullHeight);
  }
}

TEST(DocItemProvider, NoPictureGivesNothingAndUnreadableSettingsTheirCode) {
  // Without a picture: nothing made, the caller's pointer untouched.
  QVRef<PCDocItem> bare(new PCDocItem());
  bare->width = 600;
  bare->height = 400;
  QVCoreViewDataProvider* untouched = reinterpret_cast<QVCoreViewDataProvider*>(0x1);
  EXPECT_EQ(bare->createImageDataProvider(untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<QVCoreViewDataProvider*>(0x1));

  // Settings that do not load: their code, and a provider handed out at the catalogue size.
  QVRef<PCDocItem> item = PictureItem(600, 400, {300, 200});
  QVQtCF::Ref<CFDataRef> broken(QVQtCF::createData(QByteArray("not an archive")));
  item->setSettings(broken.get());
  QVCoreViewDataProvider* made = nullptr;
  EXPECT_NE(item->createImageDataProvider(made), 0);
  ASSERT_NE(made, nullptr);
  QVRef<QVCoreViewDataProvider> provider(made);
  EXPECT_FLOAT_EQ(made->origImageRectAt100().width, 600);
  EXPECT_FLOAT_EQ(made->origImageRectAt100().height, 400);
}

}  // namespace
