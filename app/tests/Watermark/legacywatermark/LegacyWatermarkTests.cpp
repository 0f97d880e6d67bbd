// The older watermark module: the logo's frame by size, inset and place; its preset read from a
// property list (missing keys as 0, the logo's bookmark, no entities); the logo stamped on a new
// "Watermark" layer on top of 8- and 16-bit documents at the preset's opacity with the target
// layer kept, a grey logo in a document's colours; failures that leave no layer behind; the
// module's batch step and immediate run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "HMDoc.h"
#include "HMWatermark.h"
#include "HMWatermarkPlugin.h"
#include "HMWatermarkPreset.h"
#include "HMConstants.h"
#include "KTZBatchInfo.h"
#include "KTZHostTestBase.h"
#include "KTZPluginInfo.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "QVBookmark.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {

// A preset's data as the older presets stored it: an XML property list.
QByteArray PresetPlist(int size, int inset, int opacity, int location, const QString& logo) {
  QByteArray text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\"><dict>";
  text += "<key>size</key><integer>" + QByteArray::number(size) + "</integer>";
  text += "<key>inset</key><integer>" + QByteArray::number(inset) + "</integer>";
  text += "<key>opacity</key><integer>" + QByteArray::number(opacity) + "</integer>";
  text += "<key>location</key><integer>" + QByteArray::number(location) + "</integer>";
  if (!logo.isEmpty())
    text += "<key>file_bookmark</key><dict><key>v</key><integer>1</integer><key>path</key><string>" +
            logo.toUtf8() + "</string><key>folder</key><false/></dict>";
  return text + "</dict></plist>\n";
}

QVRef<KTZPreset> ModulePreset(const QByteArray& data) {
  QVRef<KTZPreset> preset(new KTZPreset());
  QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(data));
  preset->setInfo(bytes.get());
  return preset;
}

// A document of one opaque grey layer of a size and depth.
QVRef<HMDoc> GreyDoc(int width, int height, int depth) {
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, width, height), kQVColorSpaceRGB, depth, 3, 0, 72.0, 72.0);
  QVLayerRef layer =
      QVLayerCreateWithParams(CFSTR("photo"), kQVColorSpaceRGB, depth, QVRectMake(0, 0, width, height), 0, 0);
  if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
  EXPECT_EQ(QVImageFill(QVLayerGetImage(layer), 128), 0);
  QVDocAddLayer(file, layer, 0, 0);
  QVLayerRelease(layer);
  QVRef<HMDoc> doc(new HMDoc());
  EXPECT_EQ(doc->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(file);
  doc->setTargetLayer(doc->layerIDAtIndex(0));
  return doc;
}

// The samples (as 0-1) of one pixel of a layer.
std::vector<double> PixelAt(HMDoc* doc, int id, int x, int y) {
  QVImageRef image = nullptr;
  EXPECT_EQ(doc->layerPixels(id, 0, kKTZPixelOptionRead, image), 0);
  if (!image) return {};
  const int planes = QVImageGetNumPlanes(image), depth = QVImageGetDepth(image);
  std::vector<uint16_t> wide(size_t(planes), 0);
  std::vector<uint8_t> narrow(size_t(planes), 0);
  void* buffer = depth == 16 ? static_cast<void*>(wide.data()) : static_cast<void*>(narrow.data());
  EXPECT_EQ(QVImageRead(image, QVRectMake(x, y, 1, 1), 0, -1, buffer, 0), 0);
  std::vector<double> out;
  for (int c = 0; c < planes; ++c) out.push_back(depth == 16 ? wide[size_t(c)] / 65535.0 : narrow[size_t(c)] / 255.0);
  return out;
}

class LegacyWatermark : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    // A red logo whose left half is transparent.
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
      for (int x = 20; x < 40; ++x) logo.setPixelColor(x, y, QColor(255, 0, 0));
    fLogo = fDir.filePath("logo.png");
    ASSERT_TRUE(logo.save(fLogo));
  }
  QTemporaryDir fDir;
  QString fLogo;
};

TEST(LegacyWatermarkFrame, SizeInsetAndPlace) {
  const struct {
    _QVRect layer, logo;
    int size, inset, location;
    _QVRect frame;
  } cases[] = {
      // The smaller scale of the two sides: 0.4 of 0.4 and 0.6.
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 8, {3400, 2650, 400, 200}},
      // A logo at least as large as the layer both ways takes the larger scale.
      {{0, 0, 500, 400}, {0, 0, 1000, 500}, 50, 0, 0, {0, 0, 400, 200}},
      // The centre ignores the inset; the middle of the top and bottom rows use it vertically
      // only, the middle row's sides horizontally only.
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 4, {1800, 1400, 400, 200}},
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 1, {1800, 150, 400, 200}},
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 7, {1800, 2650, 400, 200}},
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 3, {200, 1400, 400, 200}},
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 5, {3400, 1400, 400, 200}},
      // A place off the grid: the layer's corner. The layer's origin is never added.
      {{0, 0, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 9, {0, 0, 400, 200}},
      {{50, 60, 4000, 3000}, {0, 0, 1000, 500}, 10, 5, 0, {200, 150, 400, 200}},
  };
  for (const auto& c : cases) {
    HMWatermarkPreset preset;
    preset.setSize(c.size);
    preset.setInset(c.inset);
    preset.setLocation(c.location);
    const _QVRect frame = HMWatermark::createWatermarkFrame(preset, c.layer, c.logo);
    EXPECT_EQ(frame.x, c.frame.x) << c.location;
    EXPECT_EQ(frame.y, c.frame.y) << c.location;
    EXPECT_EQ(frame.width, c.frame.width) << c.location;
    EXPECT_EQ(frame.height, c.frame.height) << c.location;
  }
}

TEST(LegacyWatermarkPreset, ReadsItsKeysItsBookmarkAndNoEntities) {
  HMWatermarkPreset read;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(PresetPlist(12, 3, 70, 8, "/photos/logo.png")));
  ASSERT_EQ(read.initWithPresetRawData(data.get()), 0);
  EXPECT_EQ(read.size(), 12);
  EXPECT_EQ(read.inset(), 3);
  EXPECT_EQ(read.opacity(), 70);
  EXPECT_EQ(read.location(), 8);
  ASSERT_NE(read.fileBookmark(), nullptr);
  EXPECT_EQ(read.fileBookmark()->path(), "/photos/logo.png");

  // Missing keys read 0; no bookmark without one.
  HMWatermarkPreset empty;
  QVQtCF::Ref<CFDataRef> bare(QVQtCF::createData("<plist version=\"1.0\"><dict/></plist>"));
  ASSERT_EQ(empty.initWithPresetRawData(bare.get()), 0);
  EXPECT_EQ(empty.size() + empty.inset() + empty.opacity() + empty.location(), 0);
  EXPECT_EQ(empty.fileBookmark(), nullptr);

  // A bookmark given is stored, none takes it out again.
  QVBookmark* bookmark = QVBookmark::create("/photos/other.png", false);
  empty.setFileBookmark(bookmark);
  bookmark->release();
  EXPECT_NE(CFDictionaryGetValue(empty.presetData(), CFSTR("file_bookmark")), nullptr);
  empty.setFileBookmark(nullptr);
  EXPECT_EQ(CFDictionaryGetValue(empty.presetData(), CFSTR("file_bookmark")), nullptr);

  // An entity declaration is refused, whatever it would expand to.
  HMWatermarkPreset entity;
  QVQtCF::Ref<CFDataRef> declared(QVQtCF::createData(
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY big \"aaaaaaaaaa\">]>"
      "<plist version=\"1.0\"><dict><key>size</key><integer>5</integer>"
      "<key>x</key><string>&big;</string></dict></plist>"));
  EXPECT_NE(entity.initWithPresetRawData(declared.get()), 0);
  EXPECT_EQ(entity.size(), 0);
}

TEST_F(LegacyWatermark, TheLogoLandsOnANewLayerAtTheDocumentsDepth) {
  for (int depth : {8, 16}) {
    SCOPED_TRACE(depth);
    QVRef<HMDoc> doc = GreyDoc(200, 100, depth);
    const int photo = doc->targetLayer();
    // Half the layer's size: 2.5 times the 40 x 20 logo, in the bottom right corner.
    QVRef<KTZPreset> preset = ModulePreset(PresetPlist(50, 0, 70, 8, fLogo));
    ASSERT_EQ(HMWatermark::create(doc.get(), preset.get(), nullptr), 0);
    ASSERT_EQ(doc->layerCount(), 2);
    const int stamped = doc->layerIDAtIndex(0);
    EXPECT_EQ(doc->layerName(stamped), "Watermark") << "on top of the photo";
    EXPECT_EQ(doc->layerOpacity(stamped, QVPreviewDisplayModeFacet(0)), 70);
    EXPECT_EQ(doc->targetLayer(), photo) << "the target layer stays the one it was";
    // The frame is 100 x 50 at (100, 50): its right half red, its left half and the rest clear.
    const std::vector<double> red = PixelAt(doc.get(), stamped, 190, 90);
    ASSERT_EQ(red.size(), 4u);
    EXPECT_NEAR(red[0], 1.0, 0.01);
    EXPECT_NEAR(red[1], 0.0, 0.01);
    EXPECT_NEAR(red[3], 1.0, 0.01);
    EXPECT_NEAR(PixelAt(doc.get(), stamped, 110, 90)[3], 0.0, 0.01) << "the logo's clear half";
    EXPECT_NEAR(PixelAt(doc.get(), stamped, 50, 20)[3], 0.0, 0.01) << "outside the frame";
    EXPECT_NEAR(PixelAt(doc.get(), photo, 190, 90)[0], 128.0 / 255.0, 0.01) << "the photo's layer is untouched";
    // The document's composite shows the logo over the photo at 70 %.
    QVImageRef composite = nullptr;
    ASSERT_EQ(doc->CreateCompositeImage(nullptr, composite), 0);
    const int full = depth == 16 ? 65535 : 255;
    std::vector<uint16_t> wide(size_t(QVImageGetNumPlanes(composite)), 0);
    std::vector<uint8_t> narrow(wide.size(), 0);
    void* sample = depth == 16 ? static_cast<void*>(wide.data()) : static_cast<void*>(narrow.data());
    ASSERT_EQ(QVImageRead(composite, QVRectMake(190, 90, 1, 1), 0, -1, sample, 0), 0);
    const double r = (depth == 16 ? wide[0] : narrow[0]) / double(full);
    const double g = (depth == 16 ? wide[1] : narrow[1]) / double(full);
    QVImageRelease(composite);
    EXPECT_NEAR(r, 0.7 + 0.3 * 128.0 / 255.0, 0.03);
    EXPECT_NEAR(g, 0.3 * 128.0 / 255.0, 0.03);
  }
}

TEST_F(LegacyWatermark, AGreyLogoIsStampedInTheDocumentsColours) {
  // A white grey-scale logo without a profile (taken as sRGB), on a document in Adobe RGB.
  QImage grey(40, 20, QImage::Format_Grayscale8);
  grey.fill(255);
  const QString logo = fDir.filePath("grey.png");
  ASSERT_TRUE(grey.save(logo));
  QVRef<HMDoc> doc = GreyDoc(200, 100, 8);
  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_NE(adobe, nullptr);
  QVDocSetColorProfile(doc->nativeDoc(), adobe);
  QVColorProfileRelease(adobe);
  QVRef<KTZPreset> preset = ModulePreset(PresetPlist(50, 0, 100, 4, logo));
  ASSERT_EQ(HMWatermark::create(doc.get(), preset.get(), nullptr), 0);
  ASSERT_EQ(doc->layerCount(), 2);
  const std::vector<double> white = PixelAt(doc.get(), doc->layerIDAtIndex(0), 100, 50);
  ASSERT_EQ(white.size(), 4u);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(white[size_t(c)], 1.0, 0.02) << c;
}

TEST_F(LegacyWatermark, AFailedStampingLeavesNoLayerBehind) {
  const struct {
    const char* what;
    QByteArray data;
    int code;
  } cases[] = {
      {"no logo", PresetPlist(10, 0, 100, 4, QString()), 1122},
      {"a logo that is gone", PresetPlist(10, 0, 100, 4, fDir.filePath("gone.png")), 1122},
      {"no data", QByteArray(), 1005},
      {"data past the limit", QByteArray(int(HMWatermark::kMaxPresetBytes) + 1, ' '), 1005},
      {"no property list", QByteArray("not a property list"), 1002},
  };
  for (const auto& c : cases) {
    QVRef<HMDoc> doc = GreyDoc(64, 48, 8);
    const int photo = doc->targetLayer();
    QVRef<KTZPreset> preset = ModulePreset(c.data);
    EXPECT_EQ(HMWatermark::create(doc.get(), preset.get(), nullptr), c.code) << c.what;
    EXPECT_EQ(doc->layerCount(), 1) << c.what;
    EXPECT_EQ(doc->targetLayer(), photo) << c.what;
  }
  QVRef<KTZPreset> preset = ModulePreset(PresetPlist(10, 0, 100, 4, fLogo));
  EXPECT_EQ(HMWatermark::create(nullptr, preset.get(), nullptr), 1005) << "no document";
}

// A host whose target document is the test's, recording how the module leaves.
class StampHost : public KTZHostTestBase {
 public:
  KTZDoc* targetDoc() override { return fDoc; }
  void exitPlugin(KTZExitMode mode) override { fExits.push_back(mode); }
  KTZDoc* fDoc = nullptr;
  std::vector<KTZExitMode> fExits;
};

TEST_F(LegacyWatermark, TheModuleStampsBatchStepsAndImmediateRuns) {
  HMWatermarkPlugin module;
  KTZPluginInfo info;
  ASSERT_EQ(module.info(info), 0);
  EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDDovraWatermark);
  EXPECT_EQ(info.productKey, "Dovra Watermark");
  EXPECT_TRUE(info.supportsBatch);
  EXPECT_TRUE(info.buttonName.isEmpty()) << "no window, no module button";

  // A batch step stamps the batch's document.
  QVRef<HMDoc> batchDoc = GreyDoc(200, 100, 8);
  QVRef<KTZPreset> preset = ModulePreset(PresetPlist(50, 0, 60, 8, fLogo));
  KTZBatchInfo batch;
  batch.doc = batchDoc.get();
  batch.preset = preset.get();
  EXPECT_EQ(module.apply(batch), 0);
  EXPECT_EQ(batchDoc->layerCount(), 2);
  EXPECT_EQ(batchDoc->layerName(batchDoc->layerIDAtIndex(0)), "Watermark");

  // An immediate run stamps the host's target document and leaves with "done"; another run
  // does nothing.
  StampHost host;
  QVRef<HMDoc> target = GreyDoc(200, 100, 8);
  host.fDoc = target.get();
  ASSERT_EQ(module.startup(&host, nullptr), 0);
  KTZRunInfo run;
  run.setPreset(preset.get());
  EXPECT_EQ(module.activate(run), 0);
  EXPECT_EQ(target->layerCount(), 1);
  EXPECT_TRUE(host.fExits.empty());
  run.applyAtOnce = true;
  EXPECT_EQ(module.activate(run), 0);
  EXPECT_EQ(target->layerCount(), 2);
  EXPECT_EQ(host.fExits, std::vector<KTZExitMode>{kKTZExitModeApply});

  bool allowed = true;
  EXPECT_EQ(module.canSwitchPersonality(allowed), 1025);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(module.switchPersonality(run), 1025);
}

}  // namespace
