// Merging layers: merge down and merge visible replace the listed layers by one layer that looks
// as they did together (the document's composite unchanged), undo gives them back with the first
// of them the target, redo puts the same merged layer back without a render; stamping adds one
// layer named like the target and keeps the others; the merged layer's corner is the bottom
// listed layer's rounded down to whole pixels; a merge that cannot start leaves the stack alone;
// saturated and clipped colours of gamma-2.2 ProPhoto layers come out of a merge as they were
// shown (within a level at 16 bits), not made neutral as a raw's clipped highlights are.
#include <gtest/gtest.h>

#include <QUndoStack>

#include <cmath>
#include <vector>

#include "PCMergeLayers.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdMergeLayers.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVColorProfile.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::FileLayer;
using stacklayerstest::MakeFileDoc;
using stacklayerstest::ModelOf;

constexpr uint32_t kNorm = 'norm', kMultiply = 'mul ', kScreen = 'scrn';

// A grey base, a red multiply layer and a blue screen layer at half opacity, bottom first.
QVRef<PCStackDocCtrlr> ThreeLayers() {
  QVDocRef file = MakeFileDoc({{0.6f, 0.6f, 0.6f, kNorm, 255, true},
                               {1.0f, 0.2f, 0.1f, kMultiply, 255, true},
                               {0.1f, 0.3f, 1.0f, kScreen, 128, true}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  QVDocRelease(file);
  const char* names[] = {"grey", "red", "blue"};
  for (int i = 0; i < doc->numLayers(); ++i) doc->layerAtIndex(i)->setName(QString::fromLatin1(names[i]));
  return doc;
}

// The document's composite as samples of 8 or 16 bits.
std::vector<int> Render(QVCoreStackDocCtrlr* doc, int depth = 8) {
  QVCoreStackCreateImageParams params(QStringLiteral("merge test"), 1.0f);
  params.outputDepth = depth;
  params.threads = 2;
  QVCoreImage* image = nullptr;
  EXPECT_EQ(doc->createImage(params, image), 0);
  if (!image) return {};
  QVImageRef pixels = image->image();
  const _QVRect r = QVImageGetBounds(pixels);
  const size_t count = size_t(r.width) * r.height * QVImageGetNumPlanes(pixels);
  std::vector<int> samples;
  if (depth == 16) {
    std::vector<uint16_t> wide(count);
    EXPECT_EQ(QVImageRead(pixels, r, 0, -1, wide.data(), 0), 0);
    samples.assign(wide.begin(), wide.end());
  } else {
    std::vector<uint8_t> bytes(count);
    EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
    samples.assign(bytes.begin(), bytes.end());
  }
  image->Release();
  return samples;
}

// The planes of a render of the test documents' size.
int PlanesOf(const std::vector<int>& render) {
  return int(render.size() / (stacklayerstest::kW * stacklayerstest::kH));
}

// The largest difference of two renders' colour samples (RGB of RGB or RGBA); 999 when their
// sizes differ.
int MaxDifference(const std::vector<int>& a, const std::vector<int>& b, int planesA, int planesB) {
  if (a.size() / planesA != b.size() / planesB) return 999;
  int worst = 0;
  for (size_t p = 0; p < a.size() / planesA; ++p)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[p * planesA + c] - b[p * planesB + c]));
  return worst;
}

QStringList Names(const QVCoreStackDocCtrlr* doc) {
  QStringList names;
  for (int i = 0; i < doc->numLayers(); ++i) names << doc->layerAtIndex(i)->name();
  return names;
}

TEST(MergeLayers, MergeDownThenUndoGivesBothLayersBackWithTheTarget) {
  QVRef<PCStackDocCtrlr> doc = ThreeLayers();
  doc->setTargetLayer(doc->layerAtIndex(2));
  QVCoreStackLayer* blue = doc->layerAtIndex(2);
  QVCoreStackLayer* red = doc->layerAtIndex(1);
  QUndoStack stack;
  auto* command = new PCUndoCmdMergeLayers(doc.get(), {blue, red}, true, 1, nullptr, false);
  stack.push(command);
  ASSERT_EQ(command->mergeResult(), 0);
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "blue"}));
  EXPECT_EQ(doc->targetLayer(), command->mergeLayer());
  EXPECT_EQ(command->text(), "Merge Layers blue, red");
  stack.undo();
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "red", "blue"}));
  EXPECT_EQ(doc->targetLayer(), blue);
  EXPECT_EQ(doc->layerAtIndex(1), red);
  QVCoreStackLayer* merged = command->mergeLayer();
  stack.redo();
  EXPECT_EQ(command->mergeLayer(), merged);
  EXPECT_EQ(command->renders(), 1);
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "blue"}));
}

TEST(MergeLayers, MergingTheVisibleLayersKeepsWhatTheDocumentShows) {
  QVRef<PCStackDocCtrlr> doc = ThreeLayers();
  const std::vector<int> before = Render(doc.get());
  QUndoStack stack;
  QVCoreStackLayerList all;
  for (int i = 2; i >= 0; --i) all.push_back(doc->layerAtIndex(i));
  auto* command = new PCUndoCmdMergeLayers(doc.get(), all, true, 0, nullptr, false);
  stack.push(command);
  ASSERT_EQ(command->mergeResult(), 0);
  ASSERT_EQ(doc->numLayers(), 1);
  const std::vector<int> after = Render(doc.get());
  // Composites of several layers are RGBA, one layer's own render RGB.
  EXPECT_LE(MaxDifference(before, after, PlanesOf(before), PlanesOf(after)), 2);
  stack.undo();
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "red", "blue"}));
  EXPECT_EQ(Render(doc.get()), before);
}

TEST(MergeLayers, SaturatedAndClippedColoursKeepTheirLookThroughAMerge) {
  struct Case {
    const char* what;
    float r, g, b;
  } cases[] = {
      {"pink, red clipped", 1.0f, 0.43f, 0.78f},
      {"magenta, red and blue clipped", 1.0f, 0.47f, 1.0f},
      {"magenta inside the range", 0.85f, 0.38f, 0.8f},
      {"white", 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVDocRef file = MakeFileDoc({{0.5f, 0.5f, 0.5f, kNorm, 255, true}, {c.r, c.g, c.b, kNorm, 255, true}});
    QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    ASSERT_TRUE(pp22);
    QVDocSetColorProfile(file, pp22);
    QVColorProfileRelease(pp22);
    QVRef<PCStackDocCtrlr> doc = ModelOf(file);
    QVDocRelease(file);
    const std::vector<int> before = Render(doc.get(), 16);
    const int planes = PlanesOf(before);
    ASSERT_GE(planes, 3);
    // The ramp's end is the colour itself, as the layer holds it.
    const float colour[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(before[size_t(stacklayerstest::kW - 1) * planes + k], std::lround(colour[k] * 255.0f) * 257, 2)
          << k;
    QUndoStack stack;
    auto* command =
        new PCUndoCmdMergeLayers(doc.get(), {doc->layerAtIndex(1), doc->layerAtIndex(0)}, true, 0, nullptr, false);
    stack.push(command);
    ASSERT_EQ(command->mergeResult(), 0);
    ASSERT_EQ(doc->numLayers(), 1);
    const std::vector<int> after = Render(doc.get(), 16);
    EXPECT_LE(MaxDifference(before, after, planes, PlanesOf(after)), 1);
  }
}

TEST(MergeLayers, StampingAddsOneLayerNamedLikeTheTarget) {
  QVRef<PCStackDocCtrlr> doc = ThreeLayers();
  doc->setTargetLayer(doc->layerAtIndex(1));
  QVCoreStackLayerList shown{doc->layerAtIndex(1), doc->layerAtIndex(0), doc->layerAtIndex(2)};
  QUndoStack stack;
  auto* command = new PCUndoCmdMergeLayers(doc.get(), shown, false, 2, nullptr, true);
  stack.push(command);
  ASSERT_EQ(command->mergeResult(), 0);
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "red", "red", "blue"}));
  EXPECT_EQ(doc->layerAtIndex(2), command->mergeLayer());
  EXPECT_TRUE(command->text().startsWith("Stamp Layers "));
  stack.undo();
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "red", "blue"}));
  EXPECT_EQ(doc->targetLayer(), shown.front());
}

TEST(MergeLayers, TheMergedCornerIsRoundedDown) {
  QVRef<PCStackDocCtrlr> doc = ThreeLayers();
  doc->layerAtIndex(0)->setOrigin(_QVPointF{2.7f, 3.2f});
  QVCoreStackLayer* merged = nullptr;
  ASSERT_EQ(PCMergeLayers::merge(doc.get(), {doc->layerAtIndex(1), doc->layerAtIndex(0)}, "m", nullptr, merged), 0);
  EXPECT_EQ(merged->origin().x, 2.0f);
  EXPECT_EQ(merged->origin().y, 3.0f);
  EXPECT_EQ(merged->name(), "m");
  EXPECT_EQ(merged->opacity(), 1.0f);
  merged->Release();
}

TEST(MergeLayers, AMergeThatCannotStartLeavesTheStackAlone) {
  QVRef<PCStackDocCtrlr> doc = ThreeLayers();
  QVRef<PCStackDocCtrlr> other = ThreeLayers();
  QUndoStack stack;
  // A layer of another document is no layer of this one.
  stack.push(new PCUndoCmdMergeLayers(doc.get(), {other->layerAtIndex(1), doc->layerAtIndex(0)}, true, 0, nullptr, false));
  EXPECT_EQ(stack.count(), 0);
  EXPECT_EQ(Names(doc.get()), (QStringList{"grey", "red", "blue"}));
  QVCoreStackLayer* none = nullptr;
  EXPECT_EQ(PCMergeLayers::merge(nullptr, {}, "x", nullptr, none), 1026);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
