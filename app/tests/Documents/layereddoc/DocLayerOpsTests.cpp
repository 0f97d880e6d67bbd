// The layered document's layer and mask operations: new, deleted and duplicated layers, pixel
// access and its dirty mark, masks by kind, the composite mask, and identifiers no layer has.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "DocTestSupport.h"
#include "HMEmitter.h"
#include "HMMask.h"
#include "LayerUndoObject.h"
#include "LayerUndoObjectUtils.h"
#include "LayeredDocTestSupport.h"
#include "QVEffects.h"
#include "QVImageDataSource.h"

using namespace layereddoc;

namespace {

TEST(DocLayerOpsTest, ANewLayerGoesLastBecomesTheTargetAndIsTransparent) {
  auto doc = MakeDoc({"A", "B", "C"});
  // Makes an existing layer fully opaque, so that pixels carried over from it into the new layer
  // would show up as nonzero alpha.
  QVImageFill(QVLayerGetImage(doc->GetLayer(0)->GetLayerRef()), 0xFF);
  int id = 0;
  // Index -1 appends, so with three layers present the new one lands at index 3.
  ASSERT_EQ(0, doc->makeNewLayer(QStringLiteral("New"), -1, 0, nullptr, nullptr, id));
  EXPECT_EQ(3, doc->indexOfLayerWithID(id));
  EXPECT_EQ(id, doc->targetLayer());
  QVImageRef image = QVLayerGetImage(doc->GetLayer(3)->GetLayerRef());
  ASSERT_NE(nullptr, image);
  const std::vector<uint8_t> all = ReadRect(image, QVImageGetBounds(image));
  ASSERT_EQ(4, QVImageGetNumPlanes(image));
  // Pixels are four interleaved bytes with alpha last, hence the start at 3 and the step of 4.
  for (size_t i = 3; i < all.size(); i += 4) ASSERT_EQ(0, all[i]) << i;  // every alpha sample
  EXPECT_TRUE(QVLayerGetDirty(doc->GetLayer(3)->GetLayerRef()));
  // The core document keeps its own layer list, which has to stay in step with the wrapper's.
  EXPECT_EQ(4, QVDocGetLayerCount(doc->nativeDoc()));

  // Bit 4 marks a filter layer; an index past the layers is refused.
  ASSERT_EQ(0, doc->makeNewLayer(QStringLiteral("Filter"), 0, 4, nullptr, nullptr, id));
  EXPECT_EQ(0, doc->indexOfLayerWithID(id));
  EXPECT_TRUE(doc->GetLayer(0)->filter());
  // A refusal also resets the output identifier to 0, overwriting the filter layer's. The count
  // stays at 5: three original layers, the new one and the filter.
  EXPECT_EQ(1005, doc->makeNewLayer(QStringLiteral("Far"), 9, 0, nullptr, nullptr, id));
  EXPECT_EQ(0, id);
  EXPECT_EQ(5, doc->layerCount());
}

TEST(DocLayerOpsTest, DeletingMovesTheTarget) {
  auto doc = MakeDoc({"A", "B", "C"});
  EXPECT_EQ(-1, doc->deleteLayer(424242));
  // Both identifiers are read before the deletion, because indexes shift afterwards while
  // identifiers stay with their layers.
  const int last = doc->layerIDAtIndex(2), middle = doc->layerIDAtIndex(1);
  ASSERT_EQ(0, doc->deleteLayer(last));
  // Nothing is left at the removed index when the last layer goes, so the target falls back to the
  // layer before it.
  EXPECT_EQ(middle, doc->targetLayer());
  EXPECT_EQ(2, QVDocGetLayerCount(doc->nativeDoc()));
  const int first = doc->layerIDAtIndex(0), second = doc->layerIDAtIndex(1);
  ASSERT_EQ(0, doc->deleteLayer(first));
  EXPECT_EQ(second, doc->targetLayer());  // the layer now at the removed index

  auto single = MakeDoc({"Only"});
  ASSERT_EQ(0, single->deleteLayer(single->layerIDAtIndex(0)));
  EXPECT_EQ(0, single->layerCount());
  // An empty document has no target, reported as -1; deleting the only layer is allowed and marks
  // the document dirty.
  EXPECT_EQ(-1, single->targetLayer());
  EXPECT_TRUE(single->dirty());
}

TEST(DocLayerOpsTest, DuplicatesGoBeforeTheOriginalsInTheListedOrder) {
  auto doc = MakeDoc({"A", "B", "C", "D"});
  const int b = doc->layerIDAtIndex(1), c = doc->layerIDAtIndex(2);
  QList<int> made;
  ASSERT_EQ(0, doc->duplicateLayers(QList<int>{b, c}, made));
  ASSERT_EQ(6, doc->layerCount());
  ASSERT_EQ(2, made.size());
  // The copies are made from the last listed to the first.
  EXPECT_EQ(made[1], doc->layerIDAtIndex(1));
  EXPECT_EQ(made[0], doc->layerIDAtIndex(2));
  EXPECT_EQ(b, doc->layerIDAtIndex(3));
  EXPECT_EQ(c, doc->layerIDAtIndex(4));
  EXPECT_EQ(doc->layerIDAtIndex(1), doc->targetLayer());
  // Copies get a number after the original's name, while the originals keep theirs.
  EXPECT_EQ(QStringList({"A", "B 1", "C 1", "B", "C", "D"}), Names(*doc.get()));
  // A copy has a core layer of its own and does not share the original's.
  EXPECT_NE(doc->GetLayer(1)->GetLayerRef(), doc->GetLayer(3)->GetLayerRef());

  int one = 0;
  // Index 5 is D. Its duplicate takes that index and D moves to 6; the failed call that follows
  // adds nothing, which leaves seven layers.
  ASSERT_EQ(0, doc->duplicateLayer(doc->layerIDAtIndex(5), one));
  EXPECT_EQ(5, doc->indexOfLayerWithID(one));
  EXPECT_EQ(-1, doc->duplicateLayer(777777, one));
  EXPECT_EQ(7, doc->layerCount());
}

TEST(DocLayerOpsTest, WritingPixelsMarksTheCoreLayerDirtyReadingDoesNot) {
  auto doc = MakeDoc({"A"});
  const int id = doc->layerIDAtIndex(0);
  QVLayerRef core = doc->GetLayer(0)->GetLayerRef();
  // The mark is cleared first, since it would otherwise say nothing about the calls below.
  QVLayerSetDirty(core, false);
  QVImageRef image = nullptr;
  ASSERT_EQ(0, doc->layerPixels(id, 0, kKTZPixelOptionRead, image));
  EXPECT_NE(nullptr, image);
  EXPECT_FALSE(QVLayerGetDirty(core));
  // Asking for write access is enough to set the mark: no pixel is changed here. It also applies
  // to a reduced level, where level 1 of the 64-pixel-wide layer is 32 wide.
  ASSERT_EQ(0, doc->layerPixels2(id, 1, kKTZPixelOptionWrite, 0, image));
  EXPECT_EQ(32, QVImageGetWidth(image));
  EXPECT_TRUE(QVLayerGetDirty(core));
  // The variable still holds the image from the previous call, so the null check shows that a
  // failed request clears it.
  EXPECT_EQ(-1, doc->layerPixels(999999, 0, kKTZPixelOptionRead, image));
  EXPECT_EQ(nullptr, image);
}

TEST(DocLayerOpsTest, IdentifiersNoLayerHas) {
  auto doc = MakeDoc({"A"});
  const int none = 555555;
  // Any value but -1 serves here; the check below shows that a failed makeMask overwrites it.
  int maskID = 7;
  EXPECT_EQ(1016, doc->changeLayerID(none, 3));
  EXPECT_EQ(1016, doc->makeMask(none, kKTZMaskTypeBrush, nullptr, maskID, 0));
  EXPECT_EQ(-1, maskID);
  EXPECT_EQ(1016, doc->layerImagePixelsChanged(none, QVRectMake(0, 0, 4, 4), kKTZPixelsChangedRect));
  // The layer exists this time and only the mask does not; the code is the same 1016, so it does
  // not tell which identifier was wrong.
  EXPECT_EQ(1016, doc->layerMaskPixelsChanged(doc->layerIDAtIndex(0), 1234, QVRectMake(0, 0, 4, 4), 1));
  EXPECT_EQ(1016, doc->changeMaskID(doc->layerIDAtIndex(0), 1234, 5));
  // Queries have no error code and answer with a neutral value instead: false, an empty list or
  // -1.
  EXPECT_FALSE(doc->layerVisible(none, kFacet1));
  EXPECT_TRUE(doc->masks(none).isEmpty());
  EXPECT_TRUE(doc->masksToDeque(none).empty());
  EXPECT_EQ(-1, doc->maskWithType(none, kKTZMaskTypeBrush));
  QVImageRef composite = nullptr;
  EXPECT_EQ(-1, doc->createCompositeMask(none, 0, QVRectMake(0, 0, 4, 4), composite));
  EXPECT_EQ(nullptr, composite);
  // Two different misses: an index past the end gives identifier 0, while an unknown identifier
  // gives index -1.
  EXPECT_EQ(0, doc->layerIDAtIndex(5));
  EXPECT_EQ(-1, doc->indexOfLayerWithID(none));
  const _QVRect zero = doc->layerBounds(none);
  EXPECT_EQ(0, zero.width);
  doc->setLayerVisible(none, false, kFacet1);  // nothing happens
  EXPECT_EQ(1, doc->layerCount());
}

TEST(DocLayerOpsTest, MasksByKindAndTheCompositeMask) {
  auto doc = MakeDoc({"A"});
  const int id = doc->layerIDAtIndex(0);
  EXPECT_EQ(-1, doc->maskWithType(id, kKTZMaskTypeBug));
  EXPECT_EQ(-1, doc->findMask(id, kKTZMaskTypeBug));
  QVImageRef composite = nullptr;
  // A layer without masks is no error: the call returns 0 and leaves the composite null. Callers
  // have to check the pointer before using it, as an unknown layer is the case that returns -1.
  EXPECT_EQ(0, doc->createCompositeMask(id, 0, QVRectMake(0, 0, 16, 16), composite));
  EXPECT_EQ(nullptr, composite);

  int brush = -1, bug = -1;
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeBrush, nullptr, brush, 0));
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeBug, nullptr, bug, 0));
  EXPECT_NE(-1, brush);
  EXPECT_EQ(bug, doc->maskWithType(id, kKTZMaskTypeBug));
  EXPECT_EQ(bug, doc->findMask(id, kKTZMaskTypeBug));
  EXPECT_EQ(kKTZMaskTypeBrush, doc->maskType(id, brush));
  EXPECT_EQ(2, doc->masks(id).size());
  EXPECT_FALSE(doc->isTrimask(id, brush));

  // Brush mask at 128, bug mask at 255: the merge is 128 over the rectangle.
  QVImageRef pixels = nullptr;
  // Write access hands out the mask's own pixels, not a copy, so the fill below changes the mask
  // directly. The bug mask is never written and keeps the 255 it was created with.
  ASSERT_EQ(0, doc->maskPixels(id, brush, 0, kKTZPixelOptionWrite, pixels));
  QVImageFill(pixels, 128);
  // The fill went straight into the image, so the document is told about the change before the
  // composite is requested.
  EXPECT_EQ(0, doc->layerMaskPixelsChanged(id, brush, QVImageGetBounds(pixels), kKTZPixelsChangedAll));
  ASSERT_EQ(0, doc->createCompositeMask(id, 0, QVRectMake(4, 2, 10, 6), composite));
  ASSERT_NE(nullptr, composite);
  // The composite has the size of the requested rectangle, not that of the mask or the layer.
  EXPECT_EQ(10, QVImageGetWidth(composite));
  EXPECT_EQ(6, QVImageGetHeight(composite));
  const std::vector<uint8_t> merged = ReadRect(composite, QVImageGetBounds(composite));
  EXPECT_EQ(std::vector<uint8_t>(merged.size(), 128), merged);
  // The composite was created for the caller, who has to release it; the mask pixels obtained for
  // writing are not released.
  QVImageRelease(composite);

  // A copy is the caller's own.
  QVImageRef copy = nullptr;
  ASSERT_EQ(0, doc->maskPixels(id, brush, 0, kKTZPixelOptionCopy, copy));
  EXPECT_NE(pixels, copy);
  QVImageRelease(copy);

  // Takes a mask kind, unlike maskPixels and maskType, which take a mask identifier.
  EXPECT_EQ(0, doc->removeMask(id, kKTZMaskTypeBug));
  EXPECT_EQ(-1, doc->maskWithType(id, kKTZMaskTypeBug));
  EXPECT_EQ(0, doc->removeAllMasks(id));
  EXPECT_TRUE(doc->masks(id).isEmpty());
  EXPECT_EQ(nullptr, doc->createLayerGroupCompositeMaskImage(0));
  EXPECT_EQ(100, doc->layerGroupOpacity());
}

TEST(DocLayerOpsTest, PropertiesMarkTheDocumentDirty) {
  auto doc = MakeDoc({"A", "B"});
  const int id = doc->layerIDAtIndex(1);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"rename", [&] { doc->setLayerName(id, QStringLiteral("Renamed")); }},
      {"hide", [&] { doc->setLayerVisible(id, false, kAllFacets); }},
      {"opacity", [&] { doc->setLayerOpacity(id, 50, kFacet1); }},
      {"blend", [&] { doc->SetLayerBlendMode(1, 0x6d756c20, false); }},  // 'mul '
  };
  for (const auto& c : cases) {
    // Cleared before each case, so that every change has to set the mark by itself.
    doc->setDocDirty(false);
    c.change();
    EXPECT_TRUE(doc->dirty()) << c.what;
  }
  EXPECT_EQ("Renamed", doc->layerName(id));
  EXPECT_FALSE(doc->layerVisible(id, kFacet1));
  // Hiding the layer in all facets also reaches the core layer, which has a visibility flag of its
  // own.
  EXPECT_FALSE(QVLayerGetVisible(doc->GetLayer(1)->GetLayerRef()));
  EXPECT_EQ(50, doc->layerOpacity(id, kFacet1));
  EXPECT_EQ(0x6d756c20u, doc->layerBlendMode(id));
  // The same mode again does not mark it.
  doc->setDocDirty(false);
  doc->SetLayerBlendMode(1, 0x6d756c20, false);
  EXPECT_FALSE(doc->dirty());
}

TEST(DocLayerOpsTest, SnapshotsByIndexAndById) {
  auto doc = MakeDoc({"A", "B", "C"});
  // An empty list and a negative index both give null.
  EXPECT_EQ(nullptr, LayerUndoObjectUtils::CreateUndoObjectArrayForIndexes({}, doc.get()));
  EXPECT_EQ(nullptr, LayerUndoObjectUtils::CreateUndoObjectForLayer(-1, doc.get()));
  // An index past the end still yields a snapshot, which records the index and holds no mask
  // images. A non-null result therefore does not prove that the layer exists.
  QVRef<LayerUndoObject> far(LayerUndoObjectUtils::CreateUndoObjectForLayer(9, doc.get()));
  ASSERT_TRUE(far);
  EXPECT_EQ(9, far->layerIndex());
  EXPECT_EQ(0, far->maskImageCount());

  int mask = -1;
  const int id = doc->layerIDAtIndex(1);
  // The three masks share one output variable, since only their kinds matter below.
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeBrush, nullptr, mask, 0));
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeBug, nullptr, mask, 0));
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeHidden, nullptr, mask, 0));
  CFArrayRef array = LayerUndoObjectUtils::CreateUndoObjectArrayForIds(
      {doc->layerIDAtIndex(2), id, doc->layerIDAtIndex(0)}, doc.get());
  ASSERT_NE(nullptr, array);
  ASSERT_EQ(3, CFArrayGetCount(array));
  // The snapshots follow the order of the identifiers passed in, not the order of the layers in
  // the document.
  const int expected[] = {2, 1, 0};
  for (CFIndex i = 0; i < 3; ++i)
    EXPECT_EQ(expected[i], static_cast<const LayerUndoObject*>(CFArrayGetValueAtIndex(array, i))->layerIndex());
  auto* snapshot = static_cast<const LayerUndoObject*>(CFArrayGetValueAtIndex(array, 1));
  // All three masks exist on the layer, but only the brush mask is captured.
  EXPECT_NE(nullptr, snapshot->GetMaskImageWithType(kHMMaskTypeBrush));
  EXPECT_EQ(nullptr, snapshot->GetMaskImageWithType(kHMMaskTypeBug));
  EXPECT_EQ(nullptr, snapshot->GetMaskImageWithType(kHMMaskTypeHidden));
  // The snapshot pointer was borrowed from the array, so it is not used after this release.
  CFRelease(array);
}

TEST(DocLayerOpsTest, AnAnnouncedRangeOfCopies) {
  auto doc = MakeDoc({"A", "B"});
  // Created after the document, so messages sent while it was being built are not counted. The
  // emitter is shared by the whole process, so the spy would also record messages from other
  // documents.
  QSignalSpy spy(HMEmitter::getSharedInstance(), &HMEmitter::docModel);
  CFMutableArrayRef copies = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  for (int i = 0; i < 2; ++i) {
    HMLayer* copy = nullptr;
    ASSERT_EQ(0, doc->GetLayer(i)->CreateCopy(copy));
    CFArrayAppendValue(copies, copy);
    // The array was created with the core's own callbacks and holds its own reference, so the one
    // from CreateCopy is given back here. Releasing the array later drops the last one the test is
    // responsible for.
    copy->Release();
  }
  ASSERT_EQ(0, doc->addLayerCopies(copies, 0, true));
  CFRelease(copies);
  EXPECT_EQ(4, doc->layerCount());
  ASSERT_EQ(2, spy.count());
  // The second message announces both copies at once, as a start index and a count, instead of one
  // message per layer.
  const auto added = spy.at(1).at(0).value<HMDocModelMsg>();
  EXPECT_EQ(kHMDocModelLayersAdded, added.command());
  EXPECT_EQ(0, added.first());
  EXPECT_EQ(2, added.count());
  EXPECT_TRUE(added.flag());
}

TEST(DocLayerOpsTest, ALayersMaskPictureComesFromItsDocument) {
  auto doc = MakeDoc({"A"});
  HMLayer* layer = doc->GetLayer(0);
  QVImageRef picture = nullptr;
  // As with the document's composite, having no masks is a success with a null picture.
  EXPECT_EQ(0, layer->CreateRGBMaskImageForMipLevel(1, picture));
  EXPECT_EQ(nullptr, picture);  // no masks
  int brush = -1;
  ASSERT_EQ(0, doc->makeMask(layer->GetLayerID(), kKTZMaskTypeBrush, nullptr, brush, 0));
  QVImageRef pixels = nullptr;
  ASSERT_EQ(0, doc->maskPixels(layer->GetLayerID(), brush, 0, kKTZPixelOptionWrite, pixels));
  QVImageFill(pixels, 60);
  // Reports the direct fill, so that the picture requested next is made from the new pixels.
  doc->layerMaskPixelsChanged(layer->GetLayerID(), brush, QVImageGetBounds(pixels), kKTZPixelsChangedAll);
  ASSERT_EQ(0, layer->CreateRGBMaskImageForMipLevel(1, picture));
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(32, QVImageGetWidth(picture));
  EXPECT_EQ(24, QVImageGetHeight(picture));
  // The single mask value is repeated in the three colour samples and alpha is opaque. The picture
  // is 32 x 24 because level 1 halves the 64 x 48 layer.
  EXPECT_EQ(std::vector<uint8_t>({60, 60, 60, 255}), ReadRect(picture, QVRectMake(5, 5, 1, 1)));
  QVImageRelease(picture);
}

TEST(DocLayerOpsTest, TheLuminosityMaskSnapshot) {
  auto doc = MakeDoc({"A", "B"});
  QVImageRef image = QVLayerGetImage(doc->GetLayer(1)->GetLayerRef());
  const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  ASSERT_EQ(0, QVEffectsFillColor(image, QVImageGetBounds(image), red));
  // The luminosity is stored in the snapshot as a brush mask with one plane, which is why it is
  // fetched by that kind.
  QVRef<LayerUndoObject> snapshot(doc->createAndCopyLuminosityMask(1));
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(1, snapshot->layerIndex());
  QVImageRef mask = snapshot->GetMaskImageWithType(kHMMaskTypeBrush);
  ASSERT_NE(nullptr, mask);
  EXPECT_EQ(1, QVImageGetNumPlanes(mask));
  // Pure red leaves only the red weight: 0.299 x 255 is 76.2, stored as 76.
  EXPECT_EQ(std::vector<uint8_t>({76}), ReadRect(mask, QVRectMake(3, 3, 1, 1)));  // 0.299 x 255
  // Here an index past the end gives null, unlike CreateUndoObjectForLayer, which returns an empty
  // snapshot.
  EXPECT_EQ(nullptr, doc->createAndCopyLuminosityMask(5));
}

}  // namespace
