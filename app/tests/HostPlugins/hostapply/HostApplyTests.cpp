// The edit handed back to its caller: exit mode 2 writes the rendered edit into the host's
// document (a new layer above the target, or the target itself) and keeps the settings with the
// run, an image editor gets the target layer alone with its mask and settings in a layer named
// after the product, a catalogue host gets the settings only, exit mode 3 the settings only; a batch renders
// each document with the preset's settings into its own target layer, in order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZBatchInfo.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "PCPlugin.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVProductNames.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::kH;
using stacklayerstest::kW;

// A host's document of one ramp layer of that colour (one reference for the caller).
QVRef<HMDoc> HostDoc(float r, float g, float b) {
  QVDocRef file = stacklayerstest::MakeFileDoc({{r, g, b, 'norm', 255, true}});
  QVRef<HMDoc> doc(new HMDoc());
  EXPECT_EQ(doc->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(file);
  doc->setTargetLayer(doc->layerIDAtIndex(0));
  return doc;
}

// The edit: a document controller over a ramp of that colour.
QVRef<PCStackDocCtrlr> Edit(float r, float g, float b) {
  QVDocRef file = stacklayerstest::MakeFileDoc({{r, g, b, 'norm', 255, true}});
  QVRef<PCStackDocCtrlr> doc = stacklayerstest::ModelOf(file);
  QVDocRelease(file);
  return doc;
}

// The red, green and blue of a layer's pixel at the ramp's right end (x = kW - 1), 0 to 1.
std::vector<double> RightEnd(HMDoc* doc, int id) {
  QVImageRef pixels = nullptr;
  EXPECT_EQ(doc->layerPixels(id, 0, kKTZPixelOptionRead, pixels), 0);
  if (!pixels) return {};
  const int planes = QVImageGetNumPlanes(pixels), bytes = QVImageGetDepth(pixels) / 8;
  const _QVRect bounds = QVImageGetBounds(pixels);
  std::vector<uint8_t> sample(size_t(planes * bytes));
  EXPECT_EQ(QVImageRead(pixels, _QVRect{bounds.x + kW - 1, bounds.y + kH / 2, 1, 1}, 0, -1, sample.data(), 0), 0);
  std::vector<double> rgb;
  for (int c = 0; c < 3; ++c)
    rgb.push_back(bytes == 1 ? sample[c] / 255.0 : (sample[2 * c] | sample[2 * c + 1] << 8) / 65535.0);
  return rgb;
}

// Which of the colours (0 red, 1 green, 2 blue) is strongest.
int Strongest(const std::vector<double>& rgb) {
  if (rgb.size() != 3) return -1;
  return int(std::max_element(rgb.begin(), rgb.end()) - rgb.begin());
}

class HostApply : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  void TearDown() override {
    HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
    plugin.setDocCtrlr(nullptr);
  }
  PCPlugin plugin;
};

TEST_F(HostApply, ExitModesHandThePixelsOrTheSettingsToTheHost) {
  const struct {
    const char* what;
    int mode;  // 2 normal apply, 3 settings only
    KTZConduitHost conduitHost;
    int catalogueHost;
    bool toTarget;
    int layersAfter;
    bool targetIsNew;
    bool pixelsWritten;  // the target layer holds the edit (red) instead of the host's blue
  } cases[] = {
      {"own document, new layer", 2, kKTZConduitHostNone, HMConduitMgr::kHostNone, false, 2, true, true},
      {"own document, into the target", 2, kKTZConduitHostNone, HMConduitMgr::kHostNone, true, 1, false, true},
      {"image editor, new layer", 2, KTZConduitHost(2), HMConduitMgr::kHostNone, false, 2, true, true},
      {"image editor, into the target", 2, KTZConduitHost(2), HMConduitMgr::kHostNone, true, 1, false, true},
      {"photo library", 2, KTZConduitHost(3), HMConduitMgr::kHostNone, false, 1, false, true},
      {"Affinity Photo: into the target", 2, KTZConduitHost(4), HMConduitMgr::kHostNone, false, 1, false, true},
      {"Corel Paint: into the target", 2, KTZConduitHost(5), HMConduitMgr::kHostNone, false, 1, false, true},
      {"catalogue host Lightroom", 2, kKTZConduitHostNone, HMConduitMgr::kHostLightroom, false, 1, false, false},
      {"catalogue host Capture One", 2, kKTZConduitHostNone, HMConduitMgr::kHostCaptureOne, false, 1, false, false},
      {"settings only", 3, kKTZConduitHostNone, HMConduitMgr::kHostNone, false, 1, false, false},
  };
  for (const auto& c : cases) {
    QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
    const int before = host->targetLayer();
    QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);
    plugin.setDocCtrlr(edit.get());
    HMConduitMgr::sharedInstance()->host = c.catalogueHost;
    KTZRunInfo run;
    run.conduitHost = c.conduitHost;
    run.applyToTargetLayer = c.toTarget;
    const int rc = c.mode == 2 ? plugin.normalApply(host.get(), run) : plugin.virtualApply(run);
    ASSERT_EQ(rc, 0) << c.what;
    ASSERT_NE(run.preset(), nullptr) << c.what;
    EXPECT_FALSE(run.preset()->info().isEmpty()) << c.what << ": the settings go with the run";
    EXPECT_EQ(host->layerCount(), c.layersAfter) << c.what;
    const int target = host->targetLayer();
    EXPECT_EQ(target != before, c.targetIsNew) << c.what;
    if (c.targetIsNew) {
      EXPECT_EQ(host->layerName(target), "Zelk Lumora") << c.what;
      EXPECT_EQ(host->indexOfLayerWithID(target), 0) << c.what << ": above the old target (the top is 0)";
    }
    EXPECT_EQ(Strongest(RightEnd(host.get(), target)), c.pixelsWritten ? 0 : 2) << c.what;
    if (c.targetIsNew) EXPECT_EQ(Strongest(RightEnd(host.get(), before)), 2) << c.what << ": the old target stays";
  }
}

// The grey of a host layer's brush mask at x on the middle row, 0 to 1 (-1 without a mask).
double MaskAt(HMDoc* doc, int id, int x) {
  const int maskID = doc->maskWithType(id, kKTZMaskTypeBrush);
  QVImageRef mask = nullptr;
  if (maskID < 0 || doc->maskPixels(id, maskID, 0, kKTZPixelOptionRead, mask) != 0 || !mask) return -1;
  const _QVRect bounds = QVImageGetBounds(mask);
  uint8_t sample[2] = {0, 0};
  EXPECT_EQ(QVImageRead(mask, _QVRect{bounds.x + x, bounds.y + kH / 2, 1, 1}, 0, 0, sample, 0), 0);
  return QVImageGetDepth(mask) == 8 ? sample[0] / 255.0 : (sample[0] | sample[1] << 8) / 65535.0;
}

// An image editor keeps the settings of the layer it ran the module on, and takes that layer's
// own render (not the composite of the edit's layers) back into a layer named after the product
// that made it: the edition's, else the personality's, else the full edition's.
TEST_F(HostApply, AnImageEditorGetsTheTargetLayerAloneInALayerNamedAfterTheProduct) {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, edition->productKey()));
  const struct {
    CFStringRef edition;
    CFStringRef personality;  // null: none
    const char* layer;
  } cases[] = {
      {kQVProductDovraPhotoPellora, nullptr, "Zelk Lumora"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDDevelop, "Zelk Develop"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDDovraEffects, "Zelk Effects"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDDovraPortrait, "Zelk Portrait AI"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDStelvo, "Zelk Stelvo AI"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDResize, "Zelk Resize AI"},
      {kQVProductDovraPhotoPellora, kQVKTZPluginIDZandrel, "Zelk Corvane AI"},
      {kQVProductDovraEffects, kQVKTZPluginIDDevelop, "Zelk Effects"},
      {kQVProductDovraPortrait, nullptr, "Zelk Portrait AI"},
      {kQVProductZandrel, nullptr, "Zelk Corvane AI"},
  };
  for (const auto& c : cases) {
    const QString what = QVQtCF::toQString(c.edition) + " " + (c.personality ? QVQtCF::toQString(c.personality) : "");
    edition->setProductKey(c.edition);
    // The edit: a red bottom layer, the target, under a green one that covers it.
    QVDocRef file =
        stacklayerstest::MakeFileDoc({{1.0f, 0.1f, 0.1f, 'norm', 255, true}, {0.1f, 1.0f, 0.1f, 'norm', 255, true}});
    QVRef<PCStackDocCtrlr> edit = stacklayerstest::ModelOf(file);
    QVDocRelease(file);
    ASSERT_EQ(edit->setTargetLayer(edit->layerAtIndex(0)), 0);
    // Its mask: the left half hidden.
    QImage mask(kW, kH, QImage::Format_Grayscale8);
    mask.fill(255);
    for (int y = 0; y < kH; ++y) memset(mask.scanLine(y), 0, kW / 2);
    edit->layerAtIndex(0)->setMask(mask);
    plugin.setDocCtrlr(edit.get());
    QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
    const int before = host->targetLayer();
    KTZRunInfo run;
    run.conduitHost = KTZConduitHost(2);
    if (c.personality) run.personalityID = QVQtCF::toQString(c.personality);
    ASSERT_EQ(plugin.normalApply(host.get(), run), 0) << what.toStdString();
    ASSERT_EQ(host->layerCount(), 2) << what.toStdString();
    const int made = host->targetLayer();
    EXPECT_NE(made, before);
    EXPECT_EQ(host->layerName(made), c.layer) << what.toStdString();
    EXPECT_EQ(Strongest(RightEnd(host.get(), made)), 0)
        << what.toStdString() << ": the target layer, not the composite";
    EXPECT_EQ(Strongest(RightEnd(host.get(), before)), 2) << what.toStdString();
    EXPECT_NEAR(MaskAt(host.get(), made, kW / 4), 0.0, 0.01) << what.toStdString();
    EXPECT_NEAR(MaskAt(host.get(), made, 3 * kW / 4), 1.0, 0.01) << what.toStdString();
    EXPECT_EQ(MaskAt(host.get(), before, kW / 4), -1) << what.toStdString() << ": the old target has no mask";
    // The settings are the target layer's.
    CFDataRef archive = nullptr;
    ASSERT_EQ(edit->createPresetArchive(0, archive), 0);
    QVQtCF::Ref<CFDataRef> layerArchive(archive);
    ASSERT_NE(run.preset(), nullptr);
    EXPECT_EQ(run.preset()->info(), QVQtCF::toByteArray(layerArchive.get())) << what.toStdString();
    plugin.setDocCtrlr(nullptr);
  }
  edition->setProductKey(product.get());
}

// The wide-sharing profile some editors hand over takes sRGB pixels back; any other profile its own.
TEST_F(HostApply, AnImageEditorsWideSharingProfileTakesSRGBBack) {
  QVRef<PCStackDocCtrlr> edit = Edit(0.9f, 0.5f, 0.2f);
  plugin.setDocCtrlr(edit.get());
  auto result = [&](QVColorProfileRef profile) {
    QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
    QVDocSetColorProfile(host->nativeDoc(), profile);
    KTZRunInfo run;
    run.conduitHost = KTZConduitHost(2);
    run.applyToTargetLayer = true;
    EXPECT_EQ(plugin.normalApply(host.get(), run), 0);
    return RightEnd(host.get(), host->targetLayer());
  };
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  ASSERT_TRUE(srgb && adobe);
  QVColorProfileRef wide = nullptr;
  ASSERT_EQ(QVColorProfileCreateCopy(adobe, &wide), 0);
  QVColorProfileSetICCName(wide, CFSTR("Apple Wide Color Sharing Profile"));
  const std::vector<double> inSRGB = result(srgb), inAdobe = result(adobe), inWide = result(wide);
  ASSERT_EQ(inSRGB.size(), 3u);
  EXPECT_GT(std::abs(inSRGB[1] - inAdobe[1]) + std::abs(inSRGB[0] - inAdobe[0]), 0.02) << "the profiles differ";
  EXPECT_EQ(inWide, inSRGB);
  QVColorProfileRelease(wide);
  QVColorProfileRelease(adobe);
  QVColorProfileRelease(srgb);
}

// A core document of one blue ramp layer at a depth, with transparency or without, of a size
// (one reference for the caller).
QVDocRef BlueRampFile(int depth, bool transparent, int width, int height) {
  const int planes = transparent ? 4 : 3, bytes = depth / 8;
  QVDocRef file =
      QVDocCreateWithParams(QVRectMake(0, 0, width, height), kQVColorSpaceRGB, depth, planes, 0, 72.0, 72.0);
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("host layer"), kQVColorSpaceRGB, depth,
                                             QVRectMake(0, 0, width, height), transparent, 0);
  if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
  std::vector<uint8_t> row(size_t(width * planes * bytes), 0);
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < planes; ++c) {
      const int full = depth == 8 ? 255 : 65535;
      const int v = c == 2 ? full * x / (width - 1) : c == 3 ? full : full / 10;
      for (int b = 0; b < bytes; ++b) row[size_t((x * planes + c) * bytes + b)] = uint8_t(v >> (8 * b));
    }
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, y, width, 1), 0, -1, row.data(), 0), 0);
  QVDocAddLayer(file, layer, 0, 0);
  QVLayerRelease(layer);
  return file;
}

// A host's document of one blue ramp layer at a depth, with transparency or without, of a size
// (one reference for the caller).
QVRef<HMDoc> HostDocAt(int depth, bool transparent, int width = kW, int height = kH) {
  QVDocRef file = BlueRampFile(depth, transparent, width, height);
  QVRef<HMDoc> doc(new HMDoc());
  EXPECT_EQ(doc->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(file);
  doc->setTargetLayer(doc->layerIDAtIndex(0));
  return doc;
}

// Editors 4 and 5 take the whole edit into their target layer at the layer's depth; a layer
// without transparency takes it as it looks over white.
TEST_F(HostApply, EditorsFourAndFiveTakeTheEditIntoTheTargetAtItsDepthAndOverWhite) {
  const struct {
    int host, depth;
    bool transparent;
    bool overWhite;
  } cases[] = {{4, 16, false, true}, {5, 8, false, true}, {4, 8, true, false}, {5, 16, true, false}};
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(c.host) + " " + std::to_string(c.depth) + (c.transparent ? " rgba" : " rgb");
    // The edit: a red ramp at half opacity.
    QVDocRef file = stacklayerstest::MakeFileDoc({{1.0f, 0.1f, 0.1f, 'norm', 128, true}});
    QVRef<PCStackDocCtrlr> edit = stacklayerstest::ModelOf(file);
    QVDocRelease(file);
    plugin.setDocCtrlr(edit.get());
    QVRef<HMDoc> host = HostDocAt(c.depth, c.transparent);
    const int target = host->targetLayer();
    KTZRunInfo run;
    run.conduitHost = KTZConduitHost(c.host);
    ASSERT_EQ(plugin.normalApply(host.get(), run), 0) << what;
    EXPECT_EQ(host->layerCount(), 1) << what;
    EXPECT_EQ(host->targetLayer(), target) << what;
    QVImageRef pixels = nullptr;
    ASSERT_EQ(host->layerPixels(target, 0, kKTZPixelOptionRead, pixels), 0);
    EXPECT_EQ(QVImageGetDepth(pixels), c.depth) << what;
    const std::vector<double> rgb = RightEnd(host.get(), target);
    ASSERT_EQ(rgb.size(), 3u) << what;
    EXPECT_GT(rgb[0], 0.9) << what;
    if (c.overWhite)
      EXPECT_NEAR(rgb[1], 0.55, 0.08) << what << ": half red over white";
    else
      EXPECT_LT(rgb[1], 0.2) << what << ": the colour as it is, its transparency beside it";
    ASSERT_NE(run.preset(), nullptr);
    EXPECT_FALSE(run.preset()->info().isEmpty()) << what;
    plugin.setDocCtrlr(nullptr);
  }
}

// The photo library hands over ProPhoto 2.2 and takes back the profile the edit options name (the
// working space when they name none); a document in another profile keeps it. A document without
// a target layer gets the edit as a new target layer "temp"; an edit of several layers sends the
// pixels only.
TEST_F(HostApply, ThePhotoLibraryTakesTheEditInTheProfileTheOptionsName) {
  HMSettings* settings = HMSettings::sharedInstance();
  const HMDocEditOptions saved = settings->docEditOptions();
  const struct {
    QVColorProfileStandardProfile handed;
    const char* options;
    QVColorProfileStandardProfile back;
    bool target;
    int editLayers;
  } cases[] = {
      {kQVColorProfileStandardProPhoto22, "Adobe RGB (1998)", kQVColorProfileStandardAdobeRGB1998, true, 1},
      {kQVColorProfileStandardProPhoto22, "", kQVColorProfileStandardSRGB, true, 1},
      {kQVColorProfileStandardSRGB, "Adobe RGB (1998)", kQVColorProfileStandardSRGB, true, 1},
      {kQVColorProfileStandardAdobeRGB1998, "", kQVColorProfileStandardAdobeRGB1998, true, 1},
      {kQVColorProfileStandardSRGB, "", kQVColorProfileStandardSRGB, false, 1},
      {kQVColorProfileStandardSRGB, "", kQVColorProfileStandardSRGB, true, 2},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.handed) + " " + c.options + (c.target ? "" : " no target") + " " +
                             std::to_string(c.editLayers) + " layers";
    HMDocEditOptions options = saved;
    options.colorProfile = QString::fromUtf8(c.options);
    settings->setDocEditOptions(options);
    std::vector<stacklayerstest::FileLayer> layers(size_t(c.editLayers), {1.0f, 0.1f, 0.1f, 'norm', 255, true});
    QVDocRef file = stacklayerstest::MakeFileDoc(layers);
    QVRef<PCStackDocCtrlr> edit = stacklayerstest::ModelOf(file);
    QVDocRelease(file);
    plugin.setDocCtrlr(edit.get());
    QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
    QVColorProfileRef handed = QVColorProfileCreateStandard(c.handed);
    QVDocSetColorProfile(host->nativeDoc(), handed);
    QVColorProfileRelease(handed);
    if (!c.target) host->setTargetLayer(-1);
    ASSERT_EQ(host->targetLayer() != -1, c.target) << what;
    KTZRunInfo run;
    run.conduitHost = KTZConduitHost(3);
    ASSERT_EQ(plugin.normalApply(host.get(), run), 0) << what;
    EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(host->nativeDoc())), c.back) << what;
    EXPECT_EQ(host->layerCount(), c.target ? 1 : 2) << what;
    ASSERT_NE(host->targetLayer(), -1) << what;
    if (!c.target) EXPECT_EQ(host->layerName(host->targetLayer()), "temp") << what;
    EXPECT_EQ(Strongest(RightEnd(host.get(), host->targetLayer())), 0) << what << ": the edit's pixels";
    EXPECT_EQ(run.preset() != nullptr, c.editLayers == 1) << what << ": the settings of a one-layer edit only";
    plugin.setDocCtrlr(nullptr);
  }
  settings->setDocEditOptions(saved);
}

// The standalone effects edition replaces the target layer with the edit, and the canvas becomes
// the edit's (a crop or a canvas change goes back); the full edition writes into the canvas the
// host has.
TEST_F(HostApply, TheEffectsEditionsBurnGivesTheHostTheEditsCanvas) {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, edition->productKey()));
  const struct {
    CFStringRef edition;
    int depth;
    _QVRect canvas;
  } cases[] = {{kQVProductDovraEffects, 8, {0, 0, kW, kH}},
               {kQVProductDovraEffects, 16, {0, 0, kW, kH}},
               {kQVProductDovraPhotoPellora, 8, {0, 0, kW / 2, kH / 2}}};
  for (const auto& c : cases) {
    const std::string what = QVQtCF::toQString(c.edition).toStdString() + " " + std::to_string(c.depth);
    edition->setProductKey(c.edition);
    QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);  // kW x kH
    plugin.setDocCtrlr(edit.get());
    QVRef<HMDoc> host = HostDocAt(c.depth, true, kW / 2, kH / 2);
    const int target = host->targetLayer();
    KTZRunInfo run;
    run.applyToTargetLayer = true;
    ASSERT_EQ(plugin.normalApply(host.get(), run), 0) << what;
    EXPECT_EQ(host->layerCount(), 1) << what;
    EXPECT_EQ(host->targetLayer(), target) << what;
    const _QVRect canvas = QVDocGetBounds(host->nativeDoc());
    EXPECT_EQ(canvas.width, c.canvas.width) << what;
    EXPECT_EQ(canvas.height, c.canvas.height) << what;
    QVImageRef pixels = nullptr;
    ASSERT_EQ(host->layerPixels(target, 0, kKTZPixelOptionRead, pixels), 0);
    EXPECT_EQ(QVImageGetWidth(pixels), c.canvas.width) << what;
    EXPECT_EQ(QVImageGetDepth(pixels), c.depth) << what;
    // The pixel half way along the host's own width: the edit's red ramp, at its half.
    const _QVRect bounds = QVImageGetBounds(pixels);
    uint8_t sample[8] = {};
    ASSERT_EQ(QVImageRead(pixels, _QVRect{bounds.x + kW / 2 - 1, bounds.y + 1, 1, 1}, 0, 2, sample, 0), 0);
    if (c.canvas.width == kW) {
      const double red = c.depth == 8 ? sample[0] / 255.0 : (sample[0] | sample[1] << 8) / 65535.0;
      EXPECT_NEAR(red, 0.5, 0.1) << what;
    }
    plugin.setDocCtrlr(nullptr);
  }
  edition->setProductKey(product.get());
}

// Every burn renders on the pixel creator's thread under its progress window: the main thread
// keeps turning its events meanwhile (a timer due at once fires before the hand-back returns).
// A small render can end before the window's loop starts, so a burn may be tried a few times:
// a render on the main thread would never let the timer fire.
TEST_F(HostApply, BurnsRenderOffTheMainThreadWhileItsEventsTurn) {
  for (const int kind : {1, 2, 3, 4, 5}) {
    bool turned = false;
    for (int attempt = 0; attempt < 8 && !turned; ++attempt) {
      QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);
      plugin.setDocCtrlr(edit.get());
      QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
      KTZRunInfo run;
      run.conduitHost = KTZConduitHost(kind);
      auto fired = std::make_shared<bool>(false);
      QTimer::singleShot(0, [fired] { *fired = true; });
      ASSERT_EQ(plugin.normalApply(host.get(), run), 0) << kind;
      turned = *fired;
      EXPECT_EQ(Strongest(RightEnd(host.get(), host->targetLayer())), 0) << kind;
      QCoreApplication::processEvents();
      plugin.setDocCtrlr(nullptr);
    }
    EXPECT_TRUE(turned) << kind;
  }
}

// Exit mode 3 of a host's round trip: the host's document of several layers becomes the
// flattened edit as its only layer, in its own profile, marked changed.
TEST_F(HostApply, ARoundTripsSettingsOnlyExitGivesTheHostTheFlattenedEdit) {
  QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);
  plugin.setDocCtrlr(edit.get());
  QVDocRef file =
      stacklayerstest::MakeFileDoc({{0.1f, 0.2f, 1.0f, 'norm', 255, true}, {0.1f, 1.0f, 0.2f, 'norm', 255, true}});
  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  QVDocSetColorProfile(file, adobe);
  QVColorProfileRelease(adobe);
  QVRef<HMDoc> host(new HMDoc());
  ASSERT_EQ(host->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(file);
  ASSERT_EQ(host->layerCount(), 2);
  host->setDocDirty(false);
  ASSERT_EQ(plugin.burnRouteNewLayers(host.get()), 0);
  ASSERT_EQ(host->layerCount(), 1);
  const int only = host->layerIDAtIndex(0);
  EXPECT_EQ(Strongest(RightEnd(host.get(), only)), 0) << "the edit's red";
  EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(host->nativeDoc())), kQVColorProfileStandardAdobeRGB1998);
  EXPECT_TRUE(host->dirty());
  EXPECT_EQ(plugin.burnRouteNewLayers(nullptr), 1005);
}

// A burn's document keeps recorded dimensions that follow the edit: a crop's size replaces the
// photo's; a document that records none is given none. A cropped edit goes into the layer from
// the canvas's origin, the rest of the layer as it was.
TEST_F(HostApply, ABurnRecordsTheEditsSizeWhereTheDocumentRecordsDimensions) {
  const struct {
    bool recorded;
    bool crop;
    _QVSize after;  // 0 x 0: none recorded
  } cases[] = {{true, true, {30, 20}}, {true, false, {kW, kH}}, {false, true, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.recorded ? "recorded" : "none") << (c.crop ? " crop" : ""));
    QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);
    if (c.crop) {
      QVCoreStackCropInfo crop;
      crop.applied = true;
      crop.rect = {8, 4, 30, 20};
      ASSERT_EQ(edit->targetStackCtrlr()->setCropInfo(crop), 0);
    }
    plugin.setDocCtrlr(edit.get());
    QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
    QVMetaDataRef metaData = QVMetaDataCreate();
    if (c.recorded) ASSERT_EQ(QVMetaDataSetDimensions(metaData, _QVSize{4000, 3000}), 0);
    QVDocSetMetaData(host->nativeDoc(), metaData);
    QVMetaDataRelease(metaData);
    ASSERT_EQ(plugin.burn(host.get(), 1), 0);
    _QVSize size{0, 0};
    EXPECT_EQ(QVMetaDataGetDimensions(QVDocGetMetaData(host->nativeDoc()), &size), c.recorded);
    EXPECT_EQ(size.width, c.after.width);
    EXPECT_EQ(size.height, c.after.height);
    EXPECT_EQ(Strongest(RightEnd(host.get(), host->targetLayer())), c.crop ? 2 : 0) << "the edit's red";
    plugin.setDocCtrlr(nullptr);
  }
}

// The scale that fits one rectangle in another, never enlarging.
TEST_F(HostApply, TheScaleFactorFitsTheFirstRectangleInTheSecond) {
  const struct {
    _QVRectF from, into;
    float scale;
  } cases[] = {{{0, 0, 100, 50}, {0, 0, 800, 800}, 1.0f},    {{0, 0, 1600, 800}, {0, 0, 800, 800}, 0.5f},
               {{0, 0, 1000, 4000}, {0, 0, 800, 800}, 0.2f}, {{5, 7, 400, 300}, {0, 0, 200, 300}, 0.5f},
               {{0, 0, 0, 300}, {0, 0, 200, 300}, 1.0f},     {{0, 0, 300, -1}, {0, 0, 200, 300}, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(PCPlugin::calcScaleFactor(c.from, c.into), c.scale)
        << c.from.width << "x" << c.from.height << " into " << c.into.width << "x" << c.into.height;
}

// The open edit as one picture: the whole composite at 100 %, or a preview that fits 800 x 800,
// with the canvas at 100 % (a crop's) and the ProPhoto 2.2 profile; nothing without a document
// or after the caller's cancel.
TEST_F(HostApply, TheOpenEditAsOnePictureWholeOrAsAPreview) {
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  _QVSize size{1, 1};
  EXPECT_EQ(plugin.createCompositeImage(false, &image, &profile, size, nullptr), 1026);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(plugin.canvasSize().width, 0);
  const struct {
    int width, height;
    bool crop;
    bool preview;
    _QVSize canvas, pixels;
  } cases[] = {{1000, 400, false, false, {1000, 400}, {1000, 400}},
               {1000, 400, false, true, {1000, 400}, {800, 320}},
               {kW, kH, false, true, {kW, kH}, {kW, kH}},
               {kW, kH, true, false, {30, 20}, {30, 20}}};
  QVRef<HMDoc> host = HostDoc(0.1f, 0.2f, 1.0f);
  plugin.setActiveDoc(host.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.crop ? " crop" : "")
                                    << (c.preview ? " preview" : ""));
    QVDocRef file = BlueRampFile(8, false, c.width, c.height);
    QVRef<PCStackDocCtrlr> edit = stacklayerstest::ModelOf(file);
    QVDocRelease(file);
    edit->setCanvasRect100(_QVRectF{0, 0, float(c.width), float(c.height)});
    if (c.crop) {
      QVCoreStackCropInfo crop;
      crop.applied = true;
      crop.rect = {8, 4, 30, 20};
      ASSERT_EQ(edit->targetStackCtrlr()->setCropInfo(crop), 0);
    }
    plugin.setDocCtrlr(edit.get());
    EXPECT_EQ(plugin.canvasSize().width, c.canvas.width);
    EXPECT_EQ(plugin.canvasSize().height, c.canvas.height);
    ASSERT_EQ(plugin.createCompositeImage(c.preview, &image, &profile, size, nullptr), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(QVImageGetWidth(image), c.pixels.width);
    EXPECT_EQ(QVImageGetHeight(image), c.pixels.height);
    EXPECT_EQ(QVImageGetBounds(image).x, 0);
    EXPECT_EQ(size.width, c.canvas.width);
    EXPECT_EQ(size.height, c.canvas.height);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(QVColorProfileGetStandard(profile), kQVColorProfileStandardProPhoto22);
    // The blue ramp's right end is blue.
    std::vector<uint8_t> sample(size_t(QVImageGetNumPlanes(image)) * (QVImageGetDepth(image) / 8));
    const _QVRect bounds = QVImageGetBounds(image);
    ASSERT_EQ(QVImageRead(image, _QVRect{bounds.width - 1, bounds.height / 2, 1, 1}, 0, -1, sample.data(), 0), 0);
    const int bytes = QVImageGetDepth(image) / 8;
    EXPECT_GT(sample[size_t(2 * bytes + bytes - 1)], sample[size_t(bytes - 1)]) << "blue over red";
    QVImageRelease(image);
    QVColorProfileRelease(profile);
    // The caller's cancel ends the render: nothing handed out.
    QVProgressRef progress = QVProgressCreate();
    QVProgressSetCancel(progress, true);
    EXPECT_EQ(plugin.createCompositeImage(c.preview, &image, &profile, size, progress), 1007);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(profile, nullptr);
    QVProgressRelease(progress);
    plugin.setDocCtrlr(nullptr);
  }
  plugin.setActiveDoc(nullptr);
}

TEST_F(HostApply, WithoutADocumentNothingIsWritten) {
  QVRef<PCStackDocCtrlr> edit = Edit(1.0f, 0.1f, 0.1f);
  plugin.setDocCtrlr(edit.get());
  KTZRunInfo run;
  EXPECT_EQ(plugin.normalApply(nullptr, run), 1005);
  plugin.setDocCtrlr(nullptr);
  KTZRunInfo settingsOnly;
  EXPECT_EQ(plugin.virtualApply(settingsOnly), 0);
  EXPECT_EQ(settingsOnly.preset(), nullptr) << "no edit, no settings";
}

TEST_F(HostApply, ABatchRendersEachDocumentWithThePresetInOrder) {
  // The preset: the settings of an edit (no changes: each photo renders as itself).
  QVRef<PCStackDocCtrlr> edit = Edit(0.5f, 0.5f, 0.5f);
  plugin.setDocCtrlr(edit.get());
  KTZRunInfo run;
  ASSERT_EQ(plugin.virtualApply(run), 0);
  plugin.setDocCtrlr(nullptr);
  const float colours[3][3] = {{1.0f, 0.1f, 0.1f}, {0.1f, 1.0f, 0.1f}, {0.1f, 0.1f, 1.0f}};
  std::vector<QVRef<HMDoc>> docs;
  for (const auto& rgb : colours) docs.push_back(HostDoc(rgb[0], rgb[1], rgb[2]));
  std::vector<int> results;
  for (auto& doc : docs) {
    KTZBatchInfo batch;
    batch.doc = doc.get();
    batch.preset = run.preset();
    results.push_back(plugin.apply(batch));
  }
  EXPECT_EQ(results, std::vector<int>({0, 0, 0}));
  for (size_t i = 0; i < docs.size(); ++i) {
    HMDoc* doc = docs[i].get();
    EXPECT_EQ(doc->layerCount(), 1) << i;
    QVImageRef pixels = nullptr;
    ASSERT_EQ(doc->layerPixels(doc->targetLayer(), 0, kKTZPixelOptionRead, pixels), 0);
    EXPECT_EQ(QVImageGetDepth(pixels), 16) << i;
    EXPECT_EQ(QVColorProfileGetStandard(QVDocGetColorProfile(doc->nativeDoc())), kQVColorProfileStandardProPhoto22)
        << i;
    EXPECT_EQ(Strongest(RightEnd(doc, doc->targetLayer())), int(i)) << i << ": each photo its own result";
  }
  // A batch step without the preset's data is refused and changes nothing.
  QVRef<HMDoc> untouched = HostDoc(0.1f, 0.2f, 1.0f);
  QVRef<KTZPreset> empty(new KTZPreset());
  KTZBatchInfo batch;
  batch.doc = untouched.get();
  batch.preset = empty.get();
  EXPECT_EQ(plugin.apply(batch), 1005);
  batch.preset = nullptr;
  EXPECT_EQ(plugin.apply(batch), 1005);
  QVImageRef pixels = nullptr;
  ASSERT_EQ(untouched->layerPixels(untouched->targetLayer(), 0, kKTZPixelOptionRead, pixels), 0);
  EXPECT_EQ(QVImageGetDepth(pixels), 8);
}

// A batch preset with a crop gives each document the cropped canvas, its layer the crop's size.
TEST_F(HostApply, ABatchPresetWithACropGivesTheDocumentItsCroppedCanvas) {
  QVRef<PCStackDocCtrlr> edit = Edit(0.5f, 0.5f, 0.5f);
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {8, 4, 30, 20};
  ASSERT_EQ(edit->targetStackCtrlr()->setCropInfo(crop), 0);
  plugin.setDocCtrlr(edit.get());
  KTZRunInfo run;
  ASSERT_EQ(plugin.virtualApply(run), 0);
  plugin.setDocCtrlr(nullptr);
  QVRef<HMDoc> doc = HostDoc(1.0f, 0.1f, 0.1f);
  KTZBatchInfo batch;
  batch.doc = doc.get();
  batch.preset = run.preset();
  ASSERT_EQ(plugin.apply(batch), 0);
  const _QVRect canvas = QVDocGetBounds(doc->nativeDoc());
  EXPECT_EQ(canvas.width, 30);
  EXPECT_EQ(canvas.height, 20);
  const _QVRect layer = doc->layerBounds(doc->targetLayer());
  EXPECT_EQ(layer.width, 30);
  EXPECT_EQ(layer.height, 20);
}

// A batch step's progress hears of the render, and a cancel there ends the step with 1007 and
// leaves the document as it was.
TEST_F(HostApply, ABatchStepCancelledAtItsRenderLeavesTheDocument) {
  QVRef<PCStackDocCtrlr> edit = Edit(0.5f, 0.5f, 0.5f);
  plugin.setDocCtrlr(edit.get());
  KTZRunInfo run;
  ASSERT_EQ(plugin.virtualApply(run), 0);
  plugin.setDocCtrlr(nullptr);
  struct Watch {
    static int Answer(QVProgressRef progress, QVProgressCmdType command) {
      auto* stages = static_cast<std::vector<int>*>(QVProgressGetContext(progress));
      if (command == kQVProgressBeginStage) stages->push_back(QVProgressGetStage(progress));
      return command == kQVProgressBeginStage && QVProgressGetStage(progress) == 0 ? 1007 : 0;
    }
  };
  std::vector<int> stages;
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, &Watch::Answer, &stages);
  QVRef<HMDoc> doc = HostDoc(1.0f, 0.1f, 0.1f);
  KTZBatchInfo batch;
  batch.doc = doc.get();
  batch.preset = run.preset();
  batch.progress = progress;
  EXPECT_EQ(plugin.apply(batch), 1007);
  EXPECT_FALSE(stages.empty());
  QVImageRef pixels = nullptr;
  ASSERT_EQ(doc->layerPixels(doc->targetLayer(), 0, kKTZPixelOptionRead, pixels), 0);
  EXPECT_EQ(QVImageGetDepth(pixels), 8) << "the document as it was";
  EXPECT_NE(QVColorProfileGetStandard(QVDocGetColorProfile(doc->nativeDoc())), kQVColorProfileStandardProPhoto22);
  QVProgressRelease(progress);
}

}  // namespace
