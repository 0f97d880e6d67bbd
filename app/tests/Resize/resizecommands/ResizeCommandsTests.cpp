// The resize undo commands: catalogued photos' stored resize settings turned a quarter (crop and
// tile grid with them) and put back byte for byte by the undo, a photo without settings given
// turned ones and none again after the undo, Photoshop documents left out, the open document
// turned in memory, and a part's reset undone through its snapshot.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "CatalogueSuite.h"
#include "GDBundleDocumentSize.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "GDUndoCmdResetSettings.h"
#include "GDUndoCmdRotate.h"
#include "QVExploreService.h"
#include "QVQtCF.h"

namespace {

class ResizeCommands : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    GDPhotoSettingsCache::sharedInstance()->clear();
  }
  void TearDown() override { GDPhotoSettingsCache::sharedInstance()->clear(); }
  QVExploreKey Photo(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    const QString path = fDir.path() + "/" + name;
    EXPECT_TRUE(image.save(path, "JPEG"));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    return key;
  }
  static QString Id(const QVExploreKey& key) {
    QString id;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &id), 0);
    return id;
  }
  static QByteArray Settings(const QString& id) {
    CFDataRef data = nullptr;
    GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(id, data);
    const QByteArray bytes = data ? QVQtCF::toByteArray(data) : QByteArray();
    if (data) CFRelease(data);
    return bytes;
  }
  // The settings' tiling bundle read back (a stack of its own).
  static QVRef<GDStackCtrlr> Stack(const QByteArray& bytes) {
    QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
    EXPECT_EQ(stack->configureModel(), 0);
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
    EXPECT_EQ(stack->loadArchive(data.get()), 0);
    return stack;
  }
  QTemporaryDir fDir;
};

// Settings of a size, a crop and tiles (one reference).
CFDataRef TiledSettings(bool count, _QVRectF crop) {
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  bundle.setCropRect(crop);
  bundle.setCropEnabled(true);
  return GDStackSettings::createArchive(bundle, [count](GDStackCtrlr& stack) {
    GDStackBundleTiling* t = stack.tilingBundle();
    t->setEnabled(true);
    t->setUseTileCount(count);
    t->setTileCols(3);
    t->setTileRows(2);
  });
}

TEST_F(ResizeCommands, RotatedPhotosTurnTheirSettingsAndTheUndoPutsThemBack) {
  const QVExploreKey a = Photo("a.jpg", 120, 80), b = Photo("b.jpg", 120, 80), c = Photo("c.jpg", 90, 60);
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  QVQtCF::Ref<CFDataRef> sized(TiledSettings(false, {10, 20, 60, 40}));
  QVQtCF::Ref<CFDataRef> counted(TiledSettings(true, {0, 0, 120, 80}));
  ASSERT_EQ(cache->setSettingForPhoto(Id(a), sized.get(), false), 0);
  ASSERT_EQ(cache->setSettingForPhoto(Id(b), counted.get(), false), 0);
  const QByteArray beforeA = Settings(Id(a)), beforeB = Settings(Id(b));
  ASSERT_TRUE(Settings(Id(c)).isEmpty());

  GDUndoCmdRotate command;
  ASSERT_EQ(command.initialize({a, b, c}, QVCoreRotateDirection(2)), 0);
  command.redo();
  ASSERT_EQ(command.result(), 0);
  EXPECT_EQ(command.items().size(), 3);
  // a: the 8 x 10 in tile becomes 10 x 8, the crop turns a quarter clockwise in the 80 x 120 photo.
  QVRef<GDStackCtrlr> turnedA = Stack(Settings(Id(a)));
  EXPECT_EQ(turnedA->tilingBundle()->storedTileWidth(), 10.0);
  EXPECT_EQ(turnedA->tilingBundle()->storedTileHeight(), 8.0);
  const _QVRectF crop = turnedA->documentSizeBundle()->documentSize().cropFilter().cropRect100();
  EXPECT_FLOAT_EQ(crop.x, 80 - (20 + 40));
  EXPECT_FLOAT_EQ(crop.y, 10);
  EXPECT_FLOAT_EQ(crop.width, 40);
  EXPECT_FLOAT_EQ(crop.height, 60);
  // b: 3 columns by 2 rows become 2 by 3.
  QVRef<GDStackCtrlr> turnedB = Stack(Settings(Id(b)));
  EXPECT_EQ(turnedB->tilingBundle()->tileCols(), 2);
  EXPECT_EQ(turnedB->tilingBundle()->tileRows(), 3);
  // c had none: it has turned ones now.
  EXPECT_FALSE(Settings(Id(c)).isEmpty());

  command.undo();
  ASSERT_EQ(command.result(), 0);
  EXPECT_EQ(Settings(Id(a)), beforeA);
  EXPECT_EQ(Settings(Id(b)), beforeB);
  EXPECT_TRUE(Settings(Id(c)).isEmpty());
  // Written through: the store forgotten, the stored records say the same.
  cache->clear();
  EXPECT_EQ(Settings(Id(a)), beforeA);
  EXPECT_TRUE(Settings(Id(c)).isEmpty());
}

TEST_F(ResizeCommands, PhotoshopDocumentsAreLeftOut) {
  const QString psd = fDir.path() + "/layers.psd";
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZELK_TESTDATA_DIR "/psd/2layers.psd"), psd));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(psd), &key), 0);
  GDUndoCmdRotate only;
  EXPECT_EQ(only.initialize({key}, QVCoreRotateDirection(2)), 1056);
  GDUndoCmdRotate none;
  EXPECT_EQ(none.initialize(QList<QVExploreKey>(), QVCoreRotateDirection(3)), 1056);
  const QVExploreKey jpeg = Photo("d.jpg", 40, 30);
  GDUndoCmdRotate mixed;
  ASSERT_EQ(mixed.initialize({key, jpeg}, QVCoreRotateDirection(3)), 0);
  EXPECT_EQ(mixed.photoIDs(), QStringList{Id(jpeg)});
}

// A resize document of 60 x 40 pixels at 100 % (one reference).
GDStackDocCtrlr* PixelDoc() {
  QVImageRef pixels = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, 60, 40}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels), 0);
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, 100, 100});
  bundle.setCropEnabled(true);
  QVQtCF::Ref<CFDataRef> archive(GDStackSettings::createArchive(bundle));
  GDStackDocCtrlr* doc = nullptr;
  EXPECT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive.get(), &doc), 0);
  QVImageRelease(pixels);
  return doc;
}

TEST_F(ResizeCommands, TheOpenDocumentTurnsInMemoryAndBack) {
  QVRef<GDStackDocCtrlr> doc(PixelDoc());
  GDUndoCmdRotate command;
  ASSERT_EQ(command.initialize(doc.get(), QVCoreRotateDirection(3)), 0);
  command.redo();
  EXPECT_EQ(command.result(), 0);
  EXPECT_EQ(doc->outputBounds().width, 40);
  EXPECT_EQ(doc->outputBounds().height, 60);
  EXPECT_EQ(command.text(), QStringLiteral("Rotate"));
  command.undo();
  EXPECT_EQ(doc->outputBounds().width, 60);
  EXPECT_EQ(doc->outputBounds().height, 40);
}

TEST_F(ResizeCommands, AResetIsUndoneThroughItsSnapshot) {
  QVRef<GDStackDocCtrlr> doc(PixelDoc());
  GDUndoCmdResetSettings none(GDStackPartNone, doc.get(), 0);
  none.redo();
  EXPECT_EQ(none.result(), 1005);
  doc->resize(kGDResizePercentage, 250, kDimPercent);
  CFDataRef before = nullptr;
  ASSERT_EQ(doc->createPresetArchive(before), 0);
  QVQtCF::Ref<CFDataRef> held(before);
  GDUndoCmdResetSettings reset(GDStackPartSize, doc.get(), 0);
  reset.redo();
  ASSERT_EQ(reset.result(), 0);
  EXPECT_EQ(doc->outputBounds().width, 60);
  reset.undo();
  EXPECT_EQ(reset.result(), 0);
  EXPECT_EQ(doc->outputBounds().width, 150);
  CFDataRef after = nullptr;
  ASSERT_EQ(doc->createPresetArchive(after), 0);
  QVQtCF::Ref<CFDataRef> heldAfter(after);
  EXPECT_EQ(QVQtCF::toByteArray(after), QVQtCF::toByteArray(before));
  // A second redo resets again from the first snapshot's state.
  reset.redo();
  EXPECT_EQ(doc->outputBounds().width, 60);
}

}  // namespace
