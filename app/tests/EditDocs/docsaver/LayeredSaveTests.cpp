// A layered edit saved as a layered file: what the layers panel changed (opacity, visibility, name,
// blend mode, a mask added, inverted or taken away) is in the file written, layer by layer, as the
// layered photo document and as a PSD, and the file reopened renders as the edit did.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

constexpr int kSide = 48, kHigh = 32;

// An 8-bit grey mask of the layer's size: opaque on the left, fading to the right.
QImage RampMask() {
  QImage mask(kSide, kHigh, QImage::Format_Grayscale8);
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kSide; ++x) mask.scanLine(y)[x] = uchar(255 - x * 200 / (kSide - 1));
  return mask;
}

// A three-layer PSD at path: a red ramp at the bottom, a green one masked by RampMask in the middle,
// a blue one at 200 on top; every layer named after its place.
bool WriteLayeredFile(const QString& path) {
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kSide, kHigh), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  if (!doc) return false;
  const struct {
    const char* name;
    float r, g, b;
    int opacity;
    bool masked;
  } layers[] = {{"Bottom", 1.0f, 0.2f, 0.1f, 255, false},
                {"Middle", 0.1f, 0.9f, 0.3f, 255, true},
                {"Top", 0.2f, 0.3f, 1.0f, 200, false}};
  bool ok = true;
  for (const auto& spec : layers) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(spec.name)));
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kSide, kHigh), 1, 0);
    if (!QVLayerGetImage(layer)) ok = ok && QVLayerCreateImage(layer) == 0;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float t = 0.2f + 0.8f * float(x + y) / float(kSide + kHigh - 2);
        for (float v : {spec.r * t, spec.g * t, spec.b * t, 1.0f}) bytes.push_back(uint8_t(std::lround(v * 255)));
      }
    ok = ok && QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kSide, kHigh), 0, -1, bytes.data(), 0) == 0;
    QVLayerSetOpacity(layer, spec.opacity);
    QVLayerSetBlend(layer, kQVEffectsBlendNormal);
    if (spec.masked) {
      const QImage mask = RampMask();
      QVImageRef image = nullptr;
      ok = ok && QVImageCreateWithParams2(QVRectMake(0, 0, kSide, kHigh), 8, 1, kQVColorSpaceGray, 0,
                                          kQVImageDataSourceMemory, &image) == 0;
      ok = ok && QVImageWrite(image, QVRectMake(0, 0, kSide, kHigh), 0, -1, mask.constBits(), mask.bytesPerLine()) == 0;
      ok = ok && QVLayerCreateLayerMask2(layer, image) == 0;
      if (image) QVImageRelease(image);
    }
    QVDocAddLayer(doc, layer, 0, 0);  // index 0 is the top
    QVLayerRelease(layer);
  }
  QVImageRef composite = nullptr;
  ok = ok && QVCoreImageUtils::createCompositePixels(doc, 1, nullptr, &composite) == 0 && composite;
  if (composite) {
    QVDocSetCompositeImage(doc, composite);
    QVImageRelease(composite);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  ok = ok && QVImageFormatSaveDoc(url.get(), kQVImageFormatPSD, nullptr, doc, nullptr) == 0;
  QVDocRelease(doc);
  return ok;
}

// The file opened as the edit module opens it: every layer with its pixels, bottom first.
QVRef<PCStackDocCtrlr> OpenEdit(const QString& path) {
  QVCoreStackDocBuilder builder;
  builder.loadAllLayers = true;
  builder.useMergedComposite = true;
  if (builder.loadDoc(path) != 0) return QVRef<PCStackDocCtrlr>();
  PCStackDocCtrlr* made = nullptr;
  if (builder.createDocCtrlr(made) != 0) return QVRef<PCStackDocCtrlr>();
  return QVRef<PCStackDocCtrlr>(made);
}

// The edit's composite as an 8-bit RGBA render, every sample.
std::vector<int> Rendered(PCStackDocCtrlr* doc) {
  QVCoreStackCreateImageParams params(QStringLiteral("layered save test"), 1.0f);
  params.outputDepth = 8;
  params.threads = 2;
  QVCoreImage* image = nullptr;
  EXPECT_EQ(doc->createImage(params, image), 0);
  if (!image) return {};
  QVImageRef pixels = image->image();
  const _QVRect r = QVImageGetBounds(pixels);
  const int planes = QVImageGetNumPlanes(pixels);
  std::vector<uint8_t> bytes(size_t(r.width) * size_t(r.height) * size_t(planes));
  EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
  image->Release();
  // One shown layer renders its own three planes: compared as opaque RGBA.
  std::vector<int> rgba;
  for (size_t p = 0; p < bytes.size() / size_t(planes); ++p)
    for (int c = 0; c < 4; ++c) rgba.push_back(c < planes ? bytes[p * size_t(planes) + size_t(c)] : 255);
  return rgba;
}

// A layer's blend mode, the model's 0 (never set) being normal.
uint32_t ModeOf(const QVCoreStackLayer* layer) {
  const uint32_t mode = uint32_t(layer->blendMode());
  return mode == 0 ? kQVEffectsBlendNormal : mode;
}

int LargestDifference(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// Two masks the same to within the rounding of a 16-bit round trip; null masks alike.
bool SameMask(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > 1) return false;
  return true;
}

TEST(LayeredSave, WhatTheLayersPanelChangedIsInTheFileAndItsRender) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("layers.psd"));
  ASSERT_TRUE(WriteLayeredFile(source));
  struct Change {
    const char* name;
    std::function<void(PCStackDocCtrlr&)> apply;  // model layers, bottom first
  } changes[] = {
      {"opacity", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(2)->setOpacity(0.4f); }},
      {"hidden", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(1)->setVisible(false); }},
      {"renamed", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(2)->setName(QStringLiteral("Sky")); }},
      {"blend mode", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(2)->setBlendMode(int(kQVEffectsBlendMultiply)); }},
      {"mask added", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(2)->setMask(RampMask().mirrored(true, false)); }},
      {"mask inverted",
       [](PCStackDocCtrlr& doc) {
         QImage mask = doc.layerAtIndex(1)->mask();
         mask.invertPixels();
         doc.layerAtIndex(1)->setMask(mask);
       }},
      {"mask removed", [](PCStackDocCtrlr& doc) { doc.layerAtIndex(1)->setMask(QImage()); }},
  };
  const struct {
    int format;
    const char* file;
  } formats[] = {{10, "edit.qvphoto"}, {4, "edit.psd"}};
  for (const Change& change : changes) {
    for (const auto& format : formats) {
      SCOPED_TRACE(std::string(change.name) + " as " + format.file);
      QVRef<PCStackDocCtrlr> edit = OpenEdit(source);
      ASSERT_TRUE(edit);
      ASSERT_EQ(edit->numLayers(), 3);
      const std::vector<int> before = Rendered(edit.get());
      change.apply(*edit.get());
      const std::vector<int> edited = Rendered(edit.get());
      QVCoreStackDocSave saver;
      saver.setFileFormat(format.format);
      saver.setSaveCopy(true);
      const QString written = dir.filePath(QString::fromLatin1(format.file));
      ASSERT_EQ(saver.saveFile(nullptr, QVQtPath(written), edit.get(), nullptr), 0);
      ASSERT_EQ(saver.writtenPath().path(), written);
      QVRef<PCStackDocCtrlr> back = OpenEdit(written);
      ASSERT_TRUE(back) << "the saved file opens";
      ASSERT_EQ(back->numLayers(), 3);
      for (int i = 0; i < 3; ++i) {
        const QVCoreStackLayer* want = edit->layerAtIndex(i);
        const QVCoreStackLayer* got = back->layerAtIndex(i);
        EXPECT_EQ(got->name(), want->name()) << "layer " << i;
        EXPECT_EQ(got->visible(), want->visible()) << "layer " << i;
        EXPECT_NEAR(got->opacity(), want->opacity(), 0.5f / 255.0f) << "layer " << i;
        EXPECT_EQ(ModeOf(got), ModeOf(want)) << "layer " << i;
        EXPECT_TRUE(SameMask(got->mask(), want->mask())) << "layer " << i << " mask";
      }
      // The reopened file looks as the edit did (its layers hold the develop's renders), and the
      // change showed (a name alone changes no pixel).
      const int drift = LargestDifference(Rendered(back.get()), edited);
      EXPECT_LE(drift, 3);
      if (std::string(change.name) != "renamed") EXPECT_GT(LargestDifference(before, edited), 6);
    }
  }
}

}  // namespace
