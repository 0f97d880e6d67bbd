// Mip-level documents, bounds at a level, zoom stops, lens data and the preview binding of the
// layered document.
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "HMEmitterTypes.h"
#include "HMMask.h"
#include "LayeredDocTestSupport.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVMetaData.h"

using namespace layereddoc;

namespace {

TEST(DocMipTest, ALevelScalesTheDocumentAndTruncatesOrigins) {
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = MakeCoreDoc(QVRectMake(0, 0, 4000, 3000), {{"Small", QVRectMake(10, 10, 40, 24)}});
  ASSERT_EQ(0, doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  // The wrapper holds its own reference to the core document after loading, so the test can drop
  // its own at once.
  QVDocRelease(core);
  const int id = doc->layerIDAtIndex(0);
  QVDocRef mip = nullptr;
  ASSERT_EQ(0, doc->createDocAtMipLevel({id}, 2, kKTZCreateImageNoBackground, mip));
  ASSERT_NE(nullptr, mip);
  const _QVRect bounds = QVDocGetBounds(mip);
  // Level 2 divides by 4: 4000 x 3000 becomes 1000 x 750, and the 40 x 24 layer becomes 10 x 6.
  // Its origin of 10 / 4 = 2.5 is cut to 2.
  EXPECT_EQ(1000, bounds.width);
  EXPECT_EQ(750, bounds.height);
  ASSERT_EQ(1, QVDocGetLayerCount(mip));
  const _QVRect layer = QVLayerGetBounds(QVDocGetLayerAtIndex(mip, 0));
  EXPECT_EQ(2, layer.x);
  EXPECT_EQ(2, layer.y);
  EXPECT_EQ(10, layer.width);
  EXPECT_EQ(6, layer.height);
  QVDocRelease(mip);

  // An identifier no layer has and a level outside 0-19 are refused.
  EXPECT_EQ(-1, doc->createDocAtMipLevel({424242}, 0, 0, mip));
  // The variable was last set by the successful call, so null here shows that a refused request
  // resets it.
  EXPECT_EQ(nullptr, mip);
  EXPECT_NE(0, doc->createDocAtMipLevel({id}, 20, 0, mip));
  EXPECT_EQ(nullptr, mip);
}

TEST(DocMipTest, OpacityMasksAndBackgroundOfAMipDocument) {
  // Percent is converted to the core's 0 to 255 scale and rounded to the nearest: 50 gives 127.5
  // and becomes 128, and 1 gives 2.55 and becomes 3.
  const struct { int percent, expected; } cases[] = {{50, 128}, {100, 255}, {1, 3}, {0, 0}};
  auto doc = MakeDoc({"A"});
  const int id = doc->layerIDAtIndex(0);
  for (const auto& c : cases) {
    doc->GetLayer(0)->setLayerOpacity(c.percent);
    QVDocRef mip = nullptr;
    ASSERT_EQ(0, doc->createDocAtMipLevel({id}, 0, kKTZCreateImageNoBackground, mip));
    EXPECT_EQ(c.expected, QVLayerGetOpacity(QVDocGetLayerAtIndex(mip, 0))) << c.percent;
    QVDocRelease(mip);
  }

  // A brush mask travels at the level.
  int mask = -1;
  ASSERT_EQ(0, doc->makeMask(id, kKTZMaskTypeBrush, nullptr, mask, 0));
  QVDocRef mip = nullptr;
  ASSERT_EQ(0, doc->createDocAtMipLevel({id}, 1, 0, mip));
  // Without the no-background flag a background layer is added behind the requested one, which
  // stays at index 0.
  ASSERT_EQ(2, QVDocGetLayerCount(mip));
  QVMaskRef coreMask = QVLayerGetLayerMask(QVDocGetLayerAtIndex(mip, 0));
  ASSERT_NE(nullptr, coreMask);
  // The mask is reduced along with its layer: 64 / 2 = 32.
  EXPECT_EQ(32, QVImageGetWidth(QVMaskGetImage(coreMask)));
  QVDocRelease(mip);

  // No layers: the checkerboard alone (cells of 5, white and 0.8 grey); flags 3: nothing.
  ASSERT_EQ(0, doc->createDocAtMipLevel({}, 0, 0, mip));
  ASSERT_EQ(1, QVDocGetLayerCount(mip));
  QVImageRef board = QVLayerGetImage(QVDocGetLayerAtIndex(mip, 0));
  const std::vector<uint8_t> first = ReadRect(board, QVRectMake(0, 0, 1, 1));
  const std::vector<uint8_t> next = ReadRect(board, QVRectMake(5, 0, 1, 1));
  // Pixel (4, 4) is the last one of the first 5 x 5 cell, and (5, 0) is the first of the next
  // cell.
  const std::vector<uint8_t> same = ReadRect(board, QVRectMake(4, 4, 1, 1));
  EXPECT_EQ(first, same);
  ASSERT_EQ(4u, first.size());
  EXPECT_NE(first[0], next[0]);
  // 0.8 x 255 is 204. Checking the sum leaves open which of the two colours comes first.
  EXPECT_EQ(204 + 255, first[0] + next[0]);
  EXPECT_EQ(255, first[3]);
  QVDocRelease(mip);
  ASSERT_EQ(0,
            doc->createDocAtMipLevel({}, 0, kKTZCreateImageNoBackground | kKTZCreateImageTransparentBackground, mip));
  EXPECT_EQ(0, QVDocGetLayerCount(mip));
  QVDocRelease(mip);
}

TEST(DocMipTest, BoundsAtALevelRoundOriginsAwayFromZero) {
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = MakeCoreDoc(QVRectMake(0, 0, 64, 48), {{"Off", QVRectMake(-3, 5, 7, 9)}});
  ASSERT_EQ(0, doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  QVDocRelease(core);
  const int id = doc->layerIDAtIndex(0);
  const _QVRect one = doc->layerBoundsAtMip(id, 1);
  // -3 / 2 = -1.5 becomes -2 and 5 / 2 = 2.5 becomes 3. createDocAtMipLevel truncates origins
  // instead, so the two can differ by a pixel for the same layer. Sizes round up as well: 7 gives
  // 4 and 9 gives 5.
  EXPECT_EQ(-2, one.x);
  EXPECT_EQ(3, one.y);
  EXPECT_EQ(4, one.width);
  EXPECT_EQ(5, one.height);
  const _QVRect zero = doc->layerBounds(id);
  EXPECT_EQ(-3, zero.x);
  EXPECT_EQ(7, zero.width);
  const _QVRect canvas = doc->canvasRect();
  EXPECT_EQ(0, canvas.x);
  EXPECT_EQ(64, canvas.width);
  EXPECT_EQ(48, canvas.height);
}

TEST(DocMipTest, ZoomStopsFollowTheController) {
  HMDoc doc;
  // Without a controller there is no zoom to report, and both the stop and the magnification come
  // back as 0.
  EXPECT_EQ(0u, uint32_t(doc.zoomStopFromMag(0.5f)));
  EXPECT_EQ(0.0f, doc.currentZoom());
  QVCoreViewController controller;
  doc.setViewController(&controller);
  controller.setMagnification(1.0f);
  // Only particular magnifications have a stop of their own. A value between them, such as 0.3,
  // gives zOth, and 0 stands for fitting the view.
  const struct {
    float magnification;
    uint32_t stop;
  } cases[] = {{0.5f, HMFourCC("z50p")},
               {1.0f, HMFourCC("z100")},
               {0.25f, HMFourCC("z25p")},
               {0.3f, HMFourCC("zOth")},
               {0.0f, HMFourCC("zFit")}};
  for (const auto& c : cases) EXPECT_EQ(c.stop, uint32_t(doc.zoomStopFromMag(c.magnification))) << c.magnification;
  EXPECT_EQ(HMFourCC("z100"), uint32_t(doc.currentZoomStop()));
  controller.setMagnification(0.0f);  // fitted
  controller.setFitMag(0.4f);
  // While the controller is fitted, every question about a stop is answered with zFit, even for
  // 0.5, which gave z50p above.
  EXPECT_EQ(HMFourCC("zFit"), uint32_t(doc.zoomStopFromMag(0.5f)));
  EXPECT_EQ(HMFourCC("zFit"), uint32_t(doc.currentZoomStop()));
  // A fitted view reports the fit magnification, not the stored 0.
  EXPECT_FLOAT_EQ(0.4f, doc.currentZoom());
  // Zooming to an explicit value ends the fitted state; 2.0 has no stop in this mapping and gives
  // zOth.
  doc.zoomTo(2.0f);
  EXPECT_FLOAT_EQ(2.0f, controller.magnification());
  EXPECT_EQ(HMFourCC("zOth"), uint32_t(doc.currentZoomStop()));
  doc.setMaskMode(kQVPreviewContentClippingMask, kFacet1, true);
  EXPECT_EQ(kQVPreviewContentClippingMask, doc.maskMode(kFacet1));
  // The controller is declared after the document and so is destroyed first. Detaching it keeps
  // the document from holding a dangling pointer.
  doc.setViewController(nullptr);
  EXPECT_EQ(0.0f, doc.currentZoom());
}

TEST(DocMipTest, BindingToAPreview) {
  // The view and the controller are declared before the document, so they outlive it.
  QVCoreView view;
  QVCoreViewController controller;
  HMDoc doc;
  EXPECT_FALSE(doc.setDisplayMode(QVPreviewDisplayMode(HMFourCC("dSBV")), true));  // not bound
  // The controller is set before init, and the tool manager that exists afterwards refers to that
  // same controller.
  doc.setViewController(&controller);
  ASSERT_EQ(0, doc.init(&view));
  EXPECT_EQ(kKTZPreviewerMain, doc.previewType());
  EXPECT_EQ(&view, doc.previewWidget2());
  ASSERT_NE(nullptr, doc.toolManager());
  EXPECT_EQ(&controller, doc.toolManager()->viewController());
  EXPECT_TRUE(doc.setDisplayMode(QVPreviewDisplayMode(HMFourCC("dSBV")), true));
  EXPECT_EQ(HMFourCC("dSBV"), controller.displayMode());
  doc.setCurrent();
  EXPECT_EQ(1, view.makeCurrentCount());
  doc.startBusyWaitCursor(0);
  // The busy state lives in the tool manager, so the cursor calls are checked there.
  EXPECT_TRUE(doc.toolManager()->busy());
  doc.stopBusyWaitCursor();
  EXPECT_FALSE(doc.toolManager()->busy());
}

TEST(DocMipTest, LensDataFromTheMetadata) {
  auto doc = MakeDoc({"A"});
  KTZLensData none;
  HMDoc bare;
  // A document with nothing loaded has no metadata to read and answers 1026.
  EXPECT_EQ(1026, bare.lensData(none));

  QVMetaDataRef meta = QVMetaDataCreate();
  QVMetaDataSetMake(meta, CFSTR("Camera Maker"));
  QVMetaDataSetModel(meta, CFSTR("Model X"));
  QVMetaDataSetLensMake(meta, CFSTR("Lens Maker"));
  QVMetaDataSetLensModel(meta, CFSTR("Zoom 24-70"));
  QVMetaDataSetFocalLength(meta, QVRational{245, 10});
  QVMetaDataSetAperture(meta, QVRational{28, 10});
  QVDocSetMetaData(doc->nativeDoc(), meta);
  // The core document keeps the metadata, so the test's reference is no longer needed.
  QVMetaDataRelease(meta);
  KTZLensData data;
  ASSERT_EQ(0, doc->lensData(data));
  // 245 / 10 is 24.5, but the focal length is cut to whole millimetres. The aperture, 28 / 10,
  // keeps its fraction.
  EXPECT_EQ(24.0f, data.focalLength);
  EXPECT_FLOAT_EQ(2.8f, data.aperture);
  EXPECT_EQ("Zoom 24-70", QVQtCF::toQString(data.lensModel.toCFString()));
  EXPECT_EQ("Lens Maker", QVQtCF::toQString(data.lensMake.toCFString()));
  EXPECT_FALSE(doc->lensCorrectionBurned());
  doc->setLensCorrectionBurned(true);
  EXPECT_TRUE(doc->lensCorrectionBurned());
}

}  // namespace
