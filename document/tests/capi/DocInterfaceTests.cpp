// The document C interface: identifiers handed out, validity, parts by kind, previews, the
// dictionary round trip through handles, and what every family does with missing handles.
#include <gtest/gtest.h>

#include <functional>

#include "DocTestLog.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVMetaData.h"

namespace {

TEST(DocInterface, AddLayerHandsOutOrKeepsIdentifiers) {
  QVDocRef doc = QVDocCreate();
  QVLayerRef fresh = QVLayerCreateWithParams(nullptr, 2, 8, {0, 0, 4, 4}, 0, 0);
  QVLayerSetID(fresh, 40);
  QVDocAddLayer(doc, fresh, -1, 0);
  EXPECT_EQ(QVLayerGetID(fresh), 2);
  QVLayerRef kept = QVLayerCreate();
  QVLayerSetID(kept, 40);
  QVDocAddLayer(doc, kept, 0, 1);
  EXPECT_EQ(QVLayerGetID(kept), 40);
  EXPECT_EQ(QVDocGetLayerAtIndex(doc, 0), kept);
  EXPECT_EQ(QVDocGetIndexOfLayer(doc, fresh), 1);
  EXPECT_EQ(CFArrayGetCount(QVDocGetLayers(doc)), 2);
  EXPECT_EQ(QVDocSetLayerCount(doc, 3), 1003);
  QVLayerRelease(fresh);
  QVLayerRelease(kept);
  QVDocRelease(doc);
}

TEST(DocInterface, ValidOnceAModeIsSet) {
  QVDocRef doc = QVDocCreate();
  EXPECT_FALSE(QVDocGetValid(doc));
  QVDocSetImageMode(doc, 3);
  EXPECT_TRUE(QVDocGetValid(doc));
  EXPECT_EQ(QVDocGetImagePlanes(doc), 3);
  QVDocRelease(doc);
  QVDocRef made = QVDocCreateWithParams({0, 0, 640, 480}, 2, 16, 4, 2, 28.0, 29.0);
  EXPECT_EQ(QVDocGetImageMode(made), 11);
  EXPECT_EQ(QVDocGetImagePlanes(made), 4) << "the given planes win over the mode's";
  EXPECT_EQ(QVDocGetDensityUnit(made), 2);
  EXPECT_EQ(QVDocGetDensityY(made), 29.0);
  EXPECT_EQ(QVDocGetBounds(made).width, 640);
  QVDocRelease(made);
}

TEST(DocInterface, AllPreviewsIsANewListLendingItsElements) {
  QVDocRef doc = QVDocCreate();
  QVImageRef thumb = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 2, 2}, 8, 3, 2, 0, 1, &thumb), 0);
  QVDocSetThumbnail(doc, thumb);
  QVImageRelease(thumb);  // the document holds the only reference now
  CFArrayRef previews = QVDocGetAllPreviews(doc);
  ASSERT_EQ(CFArrayGetCount(previews), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(previews, 0), thumb);
  CFRelease(previews);
  EXPECT_EQ(QVDocGetThumbnail(doc), thumb);
  QVDocRelease(doc);  // under AddressSanitizer an extra or missing reference shows here
}

TEST(DocInterface, LayerMaskChannelsAreNotMaskObjects) {
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("x"), 2, 8, {0, 0, 8, 8}, 0, 1);
  EXPECT_EQ(CFArrayGetCount(QVLayerGetLayerMasks(layer)), 1);
  EXPECT_EQ(CFArrayGetCount(QVLayerGetMasks(layer)), 0);
  EXPECT_EQ(QVLayerGetBackground(layer), 1);
  QVChannelRef added = QVLayerAddChannelParams(layer, 4, 16);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(QVLayerGetBackground(layer), 0);
  EXPECT_EQ(CFArrayGetCount(QVLayerGetTransparencies(layer)), 1);
  QVMaskRef mask = QVMaskCreate({0, 0, 8, 8}, 8);
  QVLayerAddMask(layer, mask);
  QVMaskRelease(mask);
  EXPECT_EQ(CFArrayGetCount(QVLayerGetMasks(layer)), 1);
  EXPECT_EQ(QVLayerGetLayerMask(layer), nullptr) << "its mask type is not the layer mask's";
  QVLayerRelease(layer);
}

TEST(DocInterface, MaskCreateNamesItsChannel) {
  QVMaskRef mask = QVMaskCreate({0, 0, 8, 8}, 16);
  CFArrayRef channels = QVMaskGetChannels(mask);
  ASSERT_EQ(CFArrayGetCount(channels), 1);
  auto channel = static_cast<QVChannelRef>(const_cast<void*>(CFArrayGetValueAtIndex(channels, 0)));
  EXPECT_TRUE(CFEqual(QVChannelGetExternalID(channel), CFSTR("Mask 0-0")));
  EXPECT_EQ(QVChannelGetDepth(channel), 16);
  EXPECT_EQ(QVMaskGetDefaultColor(mask), 255);
  EXPECT_TRUE(QVMaskGetEnabled(mask));
  QVMaskRelease(mask);
}

TEST(DocInterface, PartsByKindThroughHandles) {
  QVDocRef doc = QVDocCreate();
  QVDocSetImageMode(doc, 3);
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("a"), {0, 0, 8, 8}, true, 1, 0, -1);
  ASSERT_EQ(QVLayerCreateImage(layer), 0);
  EXPECT_EQ(QVDocGetTargetLayer(doc), layer);
  EXPECT_EQ(QVDocGetImage(doc, kQVImageTypeLayer, QVLayerGetID(layer)), QVLayerGetImage(layer));
  EXPECT_EQ(QVDocGetImage(doc, kQVImageTypeLayer, 77), nullptr);
  EXPECT_EQ(QVDocGetChannels(doc, kQVImageTypeAlpha, 0), nullptr);
  EXPECT_EQ(QVDocGetDstImage(doc, kQVImageTypeLayerMask, QVLayerGetID(layer)), nullptr);
  QVAlphaRef alpha = QVAlphaCreateWithParams({0, 0, 8, 8}, 8, 2);
  QVDocSetAlphaGroup(doc, alpha);
  QVAlphaRelease(alpha);
  EXPECT_EQ(QVDocGetChannels(doc, kQVImageTypeAlpha, 0), QVAlphaGetChannels(alpha));
  int32_t columns = 0, rows = 0;
  EXPECT_EQ(QVDocGetTileInfo(doc, &columns, &rows), 0);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 2);
  QVDocRelease(doc);
}

TEST(DocInterface, InfoDictionaryRoundTripThroughHandles) {
  QVDocRef doc = QVDocCreate();
  QVDocSetImageMode(doc, 3);
  QVDocSetBounds(doc, {0, 0, 30, 20});
  QVDocAddLayerParams(doc, CFSTR("a"), {0, 0, 30, 20}, false, 1, 1, -1);
  CFDictionaryRef info = QVDocGetInfoCopy(doc);
  QVDocRef back = QVDocCreateWithInfo(info);
  CFDictionaryRef again = QVDocGetInfoCopy(back);
  EXPECT_TRUE(CFEqual(info, again));
  CFRelease(info);
  CFRelease(again);
  QVDocRelease(back);
  QVDocRelease(doc);
}

// A dictionary of the wrong shape for each kind of object: each reader hands out an empty one.
TEST(DocInterface, RefusedDictionariesGiveEmptyObjectsNeverNone) {
  CFMutableDictionaryRef bad =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  int32_t minusOne = -1;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &minusOne);
  CFDictionarySetValue(bad, CFSTR("width"), number);
  CFDictionarySetValue(bad, CFSTR("layer_id"), number);
  CFRelease(number);
  DocLogCapture log;
  QVDocRef doc = QVDocCreateWithInfo(bad);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QVDocGetBounds(doc).width, 0);
  QVChannelRef channel = QVChannelCreateWithInfo(bad);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(QVChannelGetBounds(channel).width, 0);
  QVAlphaRef alpha = QVAlphaCreateWithInfo(bad);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(QVAlphaGetBounds(alpha).width, 0);
  QVSelectionRef selection = QVSelectionCreateWithInfo(bad);
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(QVSelectionGetBounds(selection).width, 0);
  EXPECT_EQ(log.Events(1006), 4);
  QVDocRef none = QVDocCreateWithInfo(nullptr);
  EXPECT_NE(none, nullptr);
  QVDocRelease(none);
  QVDocRelease(doc);
  QVChannelRelease(channel);
  QVAlphaRelease(alpha);
  QVSelectionRelease(selection);
  CFRelease(bad);
}

// What each family answers for a missing handle; every case logs 1005 once.
TEST(DocInterface, MissingHandlesAreLoggedAndAnsweredWithDefaults) {
  struct Case {
    const char* what;
    std::function<bool()> answersDefault;
  } table[] = {
      {"QVLayerGetOpacity", [] { return QVLayerGetOpacity(nullptr) == 100; }},
      {"QVLayerGetVisible", [] { return QVLayerGetVisible(nullptr) == 1; }},
      {"QVLayerGetBackground", [] { return QVLayerGetBackground(nullptr) == 1; }},
      {"QVLayerGetBlend", [] { return QVLayerGetBlend(nullptr) == 0; }},
      {"QVLayerGetBounds", [] { return QVLayerGetBounds(nullptr).width == 0; }},
      {"QVLayerGetID", [] { return QVLayerGetID(nullptr) == 0; }},
      {"QVLayerGetChannels", [] { return QVLayerGetChannels(nullptr) == nullptr; }},
      {"QVLayerCreateImage", [] { return QVLayerCreateImage(nullptr) == 1005; }},
      {"QVLayerSetOpacity",
       [] {
         QVLayerSetOpacity(nullptr, 3);
         return true;
       }},
      {"QVLayerAddChannelParams", [] { return QVLayerAddChannelParams(nullptr, 4, 16) == nullptr; }},
      {"QVDocIsRaw", [] { return !QVDocIsRaw(nullptr); }},
      {"QVDocGetOrigRect100",
       [] {
         _QVRect r = QVDocGetOrigRect100(nullptr);
         return r.width == 0 && r.height == 0;
       }},
      {"QVDocGetPhotoSettings", [] { return QVDocGetPhotoSettings(nullptr) == nullptr; }},
      {"QVDocGetLensCorrectionBurned", [] { return !QVDocGetLensCorrectionBurned(nullptr); }},
      {"QVDocSetLensCorrectionBurned",
       [] {
         QVDocSetLensCorrectionBurned(nullptr, true);
         return true;
       }},
      {"QVDocGetValid", [] { return !QVDocGetValid(nullptr); }},
      {"QVDocGetImage", [] { return QVDocGetImage(nullptr, 1, 2) == nullptr; }},
      {"QVDocGetInfoCopy", [] { return QVDocGetInfoCopy(nullptr) == nullptr; }},
      {"QVDocSetLayerCount", [] { return QVDocSetLayerCount(nullptr, 2) == 1005; }},
      {"QVDocGetRawData",
       [] {
         QVDocRawDataRef r = reinterpret_cast<QVDocRawDataRef>(1);
         return QVDocGetRawData(nullptr, &r) == 1005;
       }},
      {"QVDocGetStagedForGPU out",
       [] {
         QVDocRef d = QVDocCreate();
         int err = QVDocGetStagedForGPU(d, nullptr);
         QVDocRelease(d);
         return err == 1005;
       }},
      {"QVDocGetTileInfo",
       [] {
         int32_t c, r;
         return QVDocGetTileInfo(nullptr, &c, &r) == 1005;
       }},
      {"QVMaskGetInverted", [] { return !QVMaskGetInverted(nullptr); }},
      {"QVChannelGetName", [] { return QVChannelGetName(nullptr) == nullptr; }},
      {"QVAlphaGetDepth", [] { return QVAlphaGetDepth(nullptr) == 0; }},
      {"QVSelectionGetTileInfo",
       [] {
         int32_t c, r;
         return QVSelectionGetTileInfo(nullptr, 1, 1, &c, &r) == 1005;
       }},
      {"QVLayerSmartInfoAddItems", [] { return QVLayerSmartInfoAddItems(nullptr, nullptr) == 1005; }},
      {"QVLayerSmartItemGetVisible", [] { return !QVLayerSmartItemGetVisible(nullptr); }},
      {"QVMetaDataRetain",
       [] {
         QVMetaDataRetain(nullptr);
         return true;
       }},
  };
  for (const Case& c : table) {
    DocLogCapture log;
    EXPECT_TRUE(c.answersDefault()) << c.what;
    EXPECT_EQ(log.Events(1005), 1) << c.what;
  }
}

TEST(DocInterface, SettersRetainAndReplace) {
  QVDocRef doc = QVDocCreate();
  QVMetaDataRef meta = QVMetaDataCreate();
  QVMetaDataRef original = QVDocGetMetaData(doc);
  ASSERT_NE(original, nullptr);
  QVDocSetMetaData(doc, meta);
  QVMetaDataRelease(meta);
  EXPECT_EQ(QVDocGetMetaData(doc), meta);
  QVDocSetMetaData(doc, meta);  // the value already held
  EXPECT_EQ(QVDocGetMetaData(doc), meta);
  QVDocRef child = QVDocCreate();
  QVDocSetChildDoc(doc, child);
  QVDocRelease(child);
  EXPECT_EQ(QVDocGetChildDoc(doc), child);
  QVLayerRef a = QVDocAddLayerParams(doc, nullptr, {0, 0, 1, 1}, true, 0, 0, -1);
  QVLayerRef b = QVDocAddLayerParams(doc, nullptr, {0, 0, 1, 1}, false, 0, 0, -1);
  EXPECT_EQ(QVDocSetTargetLayer(doc, b), a);
  EXPECT_EQ(QVLayerGetTarget(a), 0);
  QVDocRemoveLayer(doc, b);
  EXPECT_EQ(QVDocGetTargetLayer(doc), nullptr);
  QVDocRelease(doc);
}

}  // namespace
