// The placeholder layers of a photo shown while it loads: one per layer of a layered file, bottom
// layer first (the file lists them from the top), with the file layer's name, blend mode, opacity and origin; one named after the file
// otherwise; none for a synced photo whose file is not here.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "HMLrMigrationCacheMgr.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

struct FileLayer {
  const char* name;
  int opacity;  // 0..255
  uint32_t blend;
  _QVRect bounds;
};

// A 3-layer Photoshop file of 120 x 80 (the second layer smaller than the canvas and unnamed).
const FileLayer kLayers[] = {{"Base", 255, 'norm', {0, 0, 120, 80}},
                             {"", 128, 'mul ', {10, 5, 60, 40}},
                             {"Top", 0, 'scrn', {0, 0, 120, 80}}};

int WritePSD(const QString& file) {
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 120, 80}, kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  if (!doc) return 1003;
  int index = 0;
  for (const FileLayer& l : kLayers) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromUtf8(l.name)));
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, 8, l.bounds, 1, 0);
    if (!QVLayerGetImage(layer)) QVLayerCreateImage(layer);
    float colour[4] = {0.2f * float(index + 1), 0.5f, 0.3f, 1.0f};
    if (QVImageRef image = QVLayerGetImage(layer)) QVImageFillColor(image, colour, QVImageGetLoPlane(image), -1);
    QVLayerSetOpacity(layer, l.opacity);
    QVLayerSetBlend(layer, l.blend);
    QVDocAddLayer(doc, layer, index++, 0);
    QVLayerRelease(layer);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(file)));
  const int err = QVImageFormatSaveDoc(url.get(), kQVImageFormatPSD, nullptr, doc, nullptr);
  QVDocRelease(doc);
  return err;
}

class DocItemPlaceHolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    psd = dir.filePath("three.psd");
    ASSERT_EQ(WritePSD(psd), 0);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(90, 100, 110));
    jpeg = dir.filePath("j.jpg");
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
  }
  void TearDown() override { HMLrMigrationCacheMgr::sharedInstance()->clearForTesting(); }

  // The placeholder layers laid out for file under a key of origin; the call's code in code.
  QVRef<PCStackDocCtrlr> Lay(const QString& file, quint8 origin, int& code) {
    QVRef<PCDocItem> item(new PCDocItem());
    item->key = QVExploreKey(origin, qint64(7));
    QVRef<PCStackDocCtrlr> controller(new PCStackDocCtrlr());
    controller->setCanvasRect100(_QVRectF{0, 0, 120, 80});
    code = item->fakeDocAddPlaceHolderLayers(controller.get(), QVQtPath(file));
    return controller;
  }

  QTemporaryDir dir;
  QString psd, jpeg;
};

TEST_F(DocItemPlaceHolders, ALayeredFileGivesOneLayerPerFileLayerInOrder) {
  int code = -1;
  QVRef<PCStackDocCtrlr> controller = Lay(psd, QVExploreKey::kOriginCatalogue, code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(controller->numLayers(), 3);
  const float opacities[] = {1.0f, 128.0f / 255.0f, 0.0f};
  // The file's index 0 is its top layer, the model's its bottom one.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int file = 2 - i;
    const QVCoreStackLayer* layer = controller->layerAtIndex(i);
    EXPECT_EQ(layer->name(), QString::fromUtf8(kLayers[file].name));
    EXPECT_NEAR(layer->opacity(), opacities[file], 1e-3);
    EXPECT_EQ(uint32_t(layer->blendMode()), kLayers[file].blend);
    EXPECT_FLOAT_EQ(layer->origin().x, float(kLayers[file].bounds.x));
    EXPECT_FLOAT_EQ(layer->origin().y, float(kLayers[file].bounds.y));
    // Placeholders: the full load gives them their pixels.
    ASSERT_NE(layer->stackCtrlr(), nullptr);
  }
}

TEST_F(DocItemPlaceHolders, OtherFilesGetOneLayerOrNone) {
  const QString gone = dir.filePath("gone.qvphoto");
  const struct {
    const char* what;
    QString file;
    quint8 origin;
    bool migrating;
    int code;
    int layers;
    QString name;
  } cases[] = {
      {"a JPEG: one layer named after the file", jpeg, QVExploreKey::kOriginCatalogue, false, 0, 1, "j.jpg"},
      {"a layered file whose host settings wait: one layer", psd, QVExploreKey::kOriginCatalogue, true, 0, 1,
       "three.psd"},
      {"a synced layered document not here: nothing, no error", gone, QVExploreKey::kOriginSync, false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HMLrMigrationCacheMgr::sharedInstance()->clearForTesting();
    if (c.migrating) HMLrMigrationCacheMgr::sharedInstance()->addForTesting(QVQtPath(c.file));
    int code = -1;
    QVRef<PCStackDocCtrlr> controller = Lay(c.file, c.origin, code);
    EXPECT_EQ(code, c.code);
    ASSERT_EQ(controller->numLayers(), c.layers);
    if (c.layers == 1) EXPECT_EQ(controller->layerAtIndex(0)->name(), c.name);
  }
}

TEST_F(DocItemPlaceHolders, AFileThatDoesNotReadAndNoControllerAreRefused) {
  int code = 0;
  // A catalogued layered document whose file is gone: the read's code, no layers.
  QVRef<PCStackDocCtrlr> controller = Lay(dir.filePath("gone.qvphoto"), QVExploreKey::kOriginCatalogue, code);
  EXPECT_NE(code, 0);
  EXPECT_EQ(controller->numLayers(), 0);
  QVRef<PCDocItem> item(new PCDocItem());
  EXPECT_EQ(item->fakeDocAddPlaceHolderLayers(nullptr, QVQtPath(psd)), 1026);
}

}  // namespace
