// Masks and layers: ids, mask kinds and slots, deep copies, opacity and visibility rules, the
// colour fill, and the reduced levels following a local edit of the layer's pixels.
#include <gtest/gtest.h>

#include <QColor>

#include "HMLayer.h"
#include "HMMask.h"
#include "LayeredDocTestSupport.h"
#include "QVImageDataSource.h"
#include "QVImagingBugModelSelector.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"
#include "ZelkTestSupport.h"

using namespace layereddoc;

namespace {

// A core layer of that size with its image, no mask.
QVLayerRef MakeCoreLayer(const char* name, _QVRect rect, int32_t depth = 8) {
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
  QVLayerRef layer = QVLayerCreateWithParams(text, kQVColorSpaceRGB, depth, rect, 1, 0);
  CFRelease(text);
  EXPECT_EQ(0, QVLayerCreateImage(layer));
  // The caller owns the returned reference and has to release it.
  return layer;
}

QVRef<HMLayer> MakeLayer(const char* name = "Layer 1", _QVRect rect = {0, 0, 120, 80}) {
  QVLayerRef core = MakeCoreLayer(name, rect);
  QVRef<HMLayer> layer(new HMLayer());
  // Initialize() takes its own reference to the core layer, so the local one can be released below
  // and the layer stays reachable through GetLayerRef().
  EXPECT_EQ(0, layer->Initialize(core, false, false));
  QVLayerRelease(core);
  return layer;
}

TEST(MaskTest, IdsFollowEachOtherAndACopyIsDeep) {
  QVRef<HMMask> first(new HMMask()), second(new HMMask());
  // Ids come from one running counter, so this holds because no other mask is made between the
  // two.
  EXPECT_EQ(first->getID() + 1, second->getID());

  ASSERT_EQ(0, first->initWithRect(QVRectMake(0, 0, 300, 200), 8, kHMMaskTypeHidden, false));
  QVImageRef image = first->getMaskImage();
  EXPECT_EQ(300, QVImageGetWidth(image));
  EXPECT_EQ(200, QVImageGetHeight(image));
  EXPECT_EQ(1, QVImageGetNumPlanes(image));
  EXPECT_EQ(kQVColorSpaceGray, QVImageGetColorSpaceType(image));
  // One gray plane of 8 bits gives 300 * 200 = 60000 bytes. A new hidden mask starts with each of
  // them at 255.
  const std::vector<uint8_t> all = ReadRect(image, QVImageGetBounds(image));
  EXPECT_EQ(std::vector<uint8_t>(all.size(), 255), all);
  QVImageRef level0 = nullptr;
  // Level 0 of the data source is the mask image itself, not a reduced copy, and it carries the
  // tag that marks it as a mask's.
  ASSERT_EQ(0, first->getDataSource()->GetImageAtLevel(0, kQVDatasourceFlagNone, level0));
  EXPECT_EQ(image, level0);
  EXPECT_EQ(kHMDataSourceTypeMask, QVImageGetRefCon2(level0));

  HMMask* raw = nullptr;
  ASSERT_EQ(0, first->createCopy(raw));
  QVRef<HMMask> copy(raw);
  EXPECT_GT(copy->getID(), second->getID());
  EXPECT_EQ(kHMMaskTypeHidden, copy->getType());
  EXPECT_EQ(nullptr, copy->getNativeMask());
  // The copy is painted 0 and the original read afterwards: a 255 there shows that the two share
  // no pixels.
  QVImageFill(copy->getMaskImage(), 0);
  EXPECT_EQ(255, ReadRect(image, QVRectMake(10, 10, 1, 1))[0]);

  EXPECT_EQ(0, first->MakeMutable());
  // MakeMutable() keeps the image object, so pointers to it taken earlier stay good here.
  EXPECT_EQ(image, first->getMaskImage());
  EXPECT_FALSE(first->isTrimask());
  EXPECT_FALSE(first->isBugTarget());
}

TEST(MaskTest, AnImageOfAnotherKindCannotMakeAMask) {
  // One gray plane, as a mask has, but 32 bits deep instead of 8; the depth alone is enough to be
  // refused with 1020.
  QVImageRef image = MakeImage(8, 8, 32, 1, kQVColorSpaceGray, 0);
  QVRef<HMMask> mask(new HMMask());
  EXPECT_EQ(1020, mask->initWithImage(image, kHMMaskTypeBrush, false));
  QVImageRelease(image);
}

TEST(LayerTest, PreviewIdsFollowEachOtherAndSettingOneSetsBoth) {
  auto a = MakeLayer(), b = MakeLayer();
  EXPECT_EQ(a->GetLayerID() + 1, b->GetLayerID());
  // Setting the id writes it to the wrapper and to the core layer, because lookups happen on both
  // sides.
  a->SetLayerID(7);
  EXPECT_EQ(7, a->GetLayerID());
  EXPECT_EQ(7, QVLayerGetID(a->GetLayerRef()));
  EXPECT_EQ("Layer 1", a->displayName());
  EXPECT_EQ("Layer 1", a->tooltipName());
  EXPECT_EQ(HMTreeItem::kTypeLayer, a->type());
}

TEST(LayerTest, MaskSlotsHoldOneMaskOfEachKind) {
  auto layer = MakeLayer();
  HMMask* hidden = nullptr;
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeHidden, nullptr, hidden, false));
  HMMask* again = nullptr;
  // Asking for a kind that exists is no error: the same mask comes back and no second one is made.
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeHidden, nullptr, again, false));
  EXPECT_EQ(hidden, again);
  // The mask takes the layer's size, and 80 is the height of MakeLayer's default rectangle.
  EXPECT_EQ(80, QVImageGetHeight(hidden->getMaskImage()));

  // The pointer starts as a value that is neither null nor used, so the null below proves that the
  // failing call wrote its output.
  HMMask* none = reinterpret_cast<HMMask*>(1);
  EXPECT_EQ(-1, layer->CreateMaskWithType(5, nullptr, none, false));
  EXPECT_EQ(nullptr, none);

  HMMask* brush = nullptr;
  HMMask* bug = nullptr;
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeBrush, nullptr, brush, false));
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeBug, nullptr, bug, false));
  EXPECT_EQ(3, layer->MaskCount());
  // The order is by slot, brush, bug, hidden, and not by creation: the hidden mask was made first
  // here.
  EXPECT_EQ(QList<int>({brush->getID(), bug->getID(), hidden->getID()}), layer->GetMaskIDs());
  EXPECT_EQ(3u, layer->GetMaskIDsToDeque().size());
  // The brush mask is tied to the core layer's own mask, so making one creates the other.
  EXPECT_EQ(QVLayerGetLayerMask(layer->GetLayerRef()), brush->getNativeMask());
  EXPECT_EQ(bug, layer->GetMaskWithID(bug->getID()));
  EXPECT_EQ(nullptr, layer->GetMaskWithID(-5));

  EXPECT_EQ(0, layer->RemoveMasks(kHMRemoveMasksAll));
  EXPECT_EQ(0, layer->MaskCount());
  // Removing all masks has to take the core layer's mask too, or it would outlive the brush mask
  // that stood for it.
  EXPECT_EQ(nullptr, QVLayerGetLayerMask(layer->GetLayerRef()));
}

TEST(LayerTest, RemovingAnEmptyBrushSlotKeepsTheCoreMask) {
  auto layer = MakeLayer();
  // The mask is put on the core layer after Initialize(), so the wrapper's brush slot knows
  // nothing of it. RemoveMask() then finds an empty slot, returns 0 and leaves the core mask
  // alone.
  ASSERT_EQ(0, QVLayerCreateLayerMask2(layer->GetLayerRef(), nullptr));
  EXPECT_EQ(0, layer->RemoveMask(kHMMaskTypeBrush));
  EXPECT_NE(nullptr, QVLayerGetLayerMask(layer->GetLayerRef()));
}

TEST(LayerTest, ACoreLayerMaskBecomesTheBrushMask) {
  QVLayerRef core = MakeCoreLayer("Masked", QVRectMake(5, 6, 40, 30));
  // Here the core mask exists before Initialize(), which therefore wraps it: the native mask and
  // the image are the same objects, not copies.
  ASSERT_EQ(0, QVLayerCreateLayerMask2(core, nullptr));
  QVRef<HMLayer> layer(new HMLayer());
  ASSERT_EQ(0, layer->Initialize(core, false, false));
  HMMask* brush = layer->GetMaskWithType(kHMMaskTypeBrush);
  ASSERT_NE(nullptr, brush);
  EXPECT_EQ(QVLayerGetLayerMask(core), brush->getNativeMask());
  EXPECT_EQ(QVMaskGetImage(QVLayerGetLayerMask(core)), brush->getMaskImage());
  QVLayerRelease(core);
}

// A stored gradient selector gives the layer its bug mask and is parsed once (the mask keeps
// nothing of it); a selector that cannot be made or read fails the layer with that code, logged
// with the trace.
TEST(LayerTest, AStoredGradientSelectorIsParsedForTheBugMask) {
  const void* keys[] = {CFSTR("BugModels")};
  const void* values[] = {CFSTR("one")};
  CFDictionaryRef dict = CFDictionaryCreate(kCFAllocatorDefault, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                            &kCFTypeDictionaryValueCallBacks);
  // Both failures are forced with 1003, but a selector that could not be created leaves no code to
  // pass on and gives -1; a failed reading passes its 1003 through.
  const struct {
    const char* forced;
    int code;
  } cases[] = {{nullptr, 0}, {"QVImagingBugModelSelectorCreate", -1}, {"QVImagingBugModelSelectorInitWithDictionary", 1003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forced ? c.forced : "none");
    // Forced results stay until cleared, so each row starts without those of the row before.
    QVStandInResults::clear();
    if (c.forced) QVStandInResults::force(QString::fromLatin1(c.forced), 1003);
    QVLayerRef core = MakeCoreLayer("Graded", QVRectMake(0, 0, 30, 20));
    QVLayerSetMaskBugSelectorDict(core, dict);
    // Both counters run for the whole process, so only the difference to these starting values is
    // compared.
    const int filled = QVImagingBugModelSelectorInitCountForTesting();
    const int live = QVImagingBugModelSelectorLiveCountForTesting();
    zelktest::LogCapture log;
    QVRef<HMLayer> layer(new HMLayer());
    EXPECT_EQ(layer->Initialize(core, false, false), c.code);
    // Only the row without a forced failure completes a parse, and it does so exactly once.
    EXPECT_EQ(QVImagingBugModelSelectorInitCountForTesting(), filled + (c.code == 0 ? 1 : 0));
    // No selector outlives Initialize(), whether it succeeded or failed.
    EXPECT_EQ(QVImagingBugModelSelectorLiveCountForTesting(), live);
    // The bug mask is there even when the selector failed and Initialize() returned an error.
    ASSERT_NE(nullptr, layer->GetMaskWithType(kHMMaskTypeBug));
    EXPECT_EQ(nullptr, layer->GetMaskWithType(kHMMaskTypeBug)->getBugModelSelectorRef());
    EXPECT_EQ(log.Count("HMLayer::Initialize() "), c.code == 0 ? 0 : 1);
    QVLayerRelease(core);
  }
  QVStandInResults::clear();
  CFRelease(dict);
}

TEST(LayerTest, OpacityIsStoredOutOf255AndReadTwoWays) {
  auto layer = MakeLayer();
  layer->setLayerOpacity(50);
  // 50 percent of 255 is 127.5, stored rounded up as 128. Read back, 128 * 100 / 255 is 50.2,
  // which is 50 by either reading.
  EXPECT_EQ(128, QVLayerGetOpacity(layer->GetLayerRef()));
  EXPECT_EQ(50, layer->GetOpacity(QVPreviewDisplayModeFacet(-1)));
  EXPECT_EQ(50, layer->getLayerOpacity());
  struct Row {
    // GetOpacity() cuts the fraction off and getLayerOpacity() rounds: 254 * 100 / 255 is 99.6, so
    // 99 and 100; 127 gives 49.8, so 49 and 50.
    int stored, truncated, rounded;
  } rows[] = {{254, 99, 100}, {127, 49, 50}, {255, 100, 100}, {0, 0, 0}};
  for (const Row& r : rows) {
    QVLayerSetOpacity(layer->GetLayerRef(), r.stored);
    EXPECT_EQ(r.truncated, layer->GetOpacity(QVPreviewDisplayModeFacet(-1))) << r.stored;
    EXPECT_EQ(r.rounded, layer->getLayerOpacity()) << r.stored;
  }
  // The last row left 0 stored. With true as the third argument the 10 is not written, so the 0
  // has to remain.
  layer->SetOpacity(10, QVPreviewDisplayModeFacet(-1), true);
  EXPECT_EQ(0, QVLayerGetOpacity(layer->GetLayerRef()));
}

TEST(LayerTest, VisibilityFollowsOnlyTheWholeViewFacets) {
  // Facet 3 leaves the layer visible, while 25 and -1 hide it. The last row repeats 25 with skip
  // set, and the call then changes nothing.
  struct Row {
    int facet;
    bool skip, visibleAfter;
  } rows[] = {{3, false, true}, {25, false, false}, {-1, false, false}, {25, true, true}};
  for (const Row& r : rows) {
    // A layer starts visible and a row may hide it, so each row needs a new one.
    auto layer = MakeLayer();
    layer->SetIsVisible(false, QVPreviewDisplayModeFacet(r.facet), r.skip);
    EXPECT_EQ(r.visibleAfter, layer->GetVisible()) << r.facet << " skip " << r.skip;
    EXPECT_EQ(r.visibleAfter, layer->visible());
  }
}

TEST(LayerTest, WhiteFillsEveryByteAndOtherColoursGoThroughTheEffects) {
  auto layer = MakeLayer();
  QVImageRef image = QVLayerGetImage(layer->GetLayerRef());
  QVImageRef level1 = nullptr;
  // Level 1 is asked for so that it exists before the fill; the later check that it is no longer
  // built would otherwise prove nothing.
  ASSERT_EQ(0, layer->GetImageForMipLevel(1, kQVDatasourceFlagNone, level1));
  layer->setLayerColor(QColor(Qt::white));
  const std::vector<uint8_t> all = ReadRect(image, QVImageGetBounds(image));
  // White sets each channel including alpha to 255, so a single byte value describes the whole
  // image.
  EXPECT_EQ(std::vector<uint8_t>(all.size(), 255), all);
  EXPECT_FALSE(layer->GetDataSource()->IsLevelBuilt(1));

  layer->setLayerColor(QColor(255, 0, 0, 255));
  // The bytes of a pixel lie in the order red, green, blue, alpha.
  EXPECT_EQ(std::vector<uint8_t>({255, 0, 0, 255}), ReadRect(image, QVRectMake(7, 7, 1, 1)));
}

TEST(LayerTest, ACopyHasItsOwnMaskImages) {
  auto layer = MakeLayer();
  HMMask* brush = nullptr;
  HMMask* hidden = nullptr;
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeBrush, nullptr, brush, false));
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeHidden, nullptr, hidden, false));
  QVImageFill(brush->getMaskImage(), 200);

  HMLayer* raw = nullptr;
  ASSERT_EQ(0, layer->CreateCopy(raw));
  QVRef<HMLayer> copy(raw);
  EXPECT_NE(layer->GetLayerID(), copy->GetLayerID());
  EXPECT_EQ(2, copy->MaskCount());
  HMMask* copiedBrush = copy->GetMaskWithType(kHMMaskTypeBrush);
  ASSERT_NE(nullptr, copiedBrush);
  EXPECT_NE(brush->getID(), copiedBrush->getID());
  // The copied brush mask lives only in the wrapper: it has no native mask, and the copy's core
  // layer has none either, unlike a brush mask made by CreateMaskWithType().
  EXPECT_EQ(nullptr, copiedBrush->getNativeMask());
  EXPECT_EQ(nullptr, QVLayerGetLayerMask(copy->GetLayerRef()));
  EXPECT_EQ(200, ReadRect(copiedBrush->getMaskImage(), QVRectMake(3, 3, 1, 1))[0]);
  // Writing to the copy and reading the original shows that the images are separate in this
  // direction as well.
  QVImageFill(copiedBrush->getMaskImage(), 9);
  EXPECT_EQ(200, ReadRect(brush->getMaskImage(), QVRectMake(3, 3, 1, 1))[0]);
}

TEST(LayerTest, AnEditedRectangleIsPatchedInTheBuiltImageLevels) {
  auto layer = MakeLayer("Paint", QVRectMake(0, 0, 256, 128));
  QVImageRef image = QVLayerGetImage(layer->GetLayerRef());
  PaintPattern(image, QVImageGetBounds(image), 5);
  QVImageRef level2 = nullptr;
  // Level 2 is built from the first pattern and its pointer kept; the comparison below reads this
  // same image, so the repair has to happen in place.
  ASSERT_EQ(0, layer->GetImageForMipLevel(2, kQVDatasourceFlagNone, level2));

  const _QVRect stroke = QVRectMake(30, 17, 21, 9);
  // The same pattern with another seed shifts each byte by 72, so no byte within the stroke keeps
  // its old value.
  PaintPattern(image, stroke, 77);
  layer->RebuildImageRectInMips(stroke);

  QVImageRef oracle = nullptr;
  // The oracle is level 2 made afresh from the edited pixels, which the patched level must match.
  ASSERT_EQ(0, QVImageCreateOneMip(image, 2, &oracle));
  const _QVRect cover = QVRectMake(6, 3, 8, 5);  // (30..51) / 4 and (17..26) / 4, widened, and the ring
  EXPECT_EQ(ReadRect(oracle, cover), ReadRect(level2, cover));
  // Level 1 was never asked for, and neither building nor patching level 2 brings it into being.
  EXPECT_FALSE(layer->GetDataSource()->IsLevelBuilt(1));
  QVImageRelease(oracle);
}

TEST(LayerTest, MaskLevelsAreRepairedOrFlushedById) {
  auto layer = MakeLayer();
  HMMask* hidden = nullptr;
  ASSERT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeHidden, nullptr, hidden, false));
  QVImageRef level1 = nullptr;
  ASSERT_EQ(0, hidden->getDataSource()->GetImageAtLevel(1, kQVDatasourceFlagNone, level1));
  // The 4 by 4 square of one 8-bit plane needs 16 bytes. This write alone does not touch the
  // reduced levels; the next call repairs them.
  QVImageWrite(hidden->getMaskImage(), QVRectMake(0, 0, 4, 4), 0, -1, std::vector<uint8_t>(16, 0).data(), 0);
  layer->RebuildMaskRectInMips(QVRectMake(0, 0, 4, 4), hidden->getID());
  QVImageRef oracle = nullptr;
  ASSERT_EQ(0, QVImageCreateOneMip(hidden->getMaskImage(), 1, &oracle));
  // At level 1 the square covers 2 by 2 pixels; reading 3 by 3 takes in the first untouched ones
  // beside it.
  EXPECT_EQ(ReadRect(oracle, QVRectMake(0, 0, 3, 3)), ReadRect(level1, QVRectMake(0, 0, 3, 3)));
  // Pixel (5, 5) comes from around (10, 10), well outside the edit, and must still be 255.
  EXPECT_EQ(255, ReadRect(level1, QVRectMake(5, 5, 1, 1))[0]);
  QVImageRelease(oracle);
  // No mask of the layer has this id, so nothing is flushed; with the right id the level goes.
  layer->MarkAllMaskMipsForRebuild(hidden->getID() + 1000);
  EXPECT_TRUE(hidden->getDataSource()->IsLevelBuilt(1));
  layer->MarkAllMaskMipsForRebuild(hidden->getID());
  EXPECT_FALSE(hidden->getDataSource()->IsLevelBuilt(1));
}

TEST(LayerTest, TheCompositeMaskPictureIsOpaqueGrey) {
  QVImageRef mask = MakeImage(3, 2, 8, 1, kQVColorSpaceGray, 0);
  QVImageFill(mask, 90);
  QVImageRef rgb = nullptr;
  // The gray value is repeated in the three colour channels and alpha is set to 255, so 90 gives
  // 90, 90, 90, 255. The new image belongs to the caller, who releases it.
  ASSERT_EQ(0, HMLayer::CreateRGBImageFromMask(mask, rgb));
  EXPECT_EQ(4, QVImageGetNumPlanes(rgb));
  EXPECT_EQ(std::vector<uint8_t>({90, 90, 90, 255}), ReadRect(rgb, QVRectMake(2, 1, 1, 1)));
  QVImageRelease(rgb);
  QVImageRelease(mask);
}

}  // namespace
