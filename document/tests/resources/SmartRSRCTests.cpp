// The legacy smart resource's stream form: the empty resource, versions, the visible flag,
// thumbnails that are absent, empty or undecodable, and counts and lengths beyond the data.
#include <gtest/gtest.h>

#include "BigEndianBytes.h"
#include "DocTestLog.h"
#include "QVImageFormat.h"
#include "QVSmartRSRC.h"

namespace {

// Loads smart resources from hand-built big-endian bytes, checks layers and items through the
// getters, and compares what a save writes. ReadStream and WriteStream prepare opened streams,
// which Load and Save wrap for one call each and then release. Versions 1 to 3 are accepted on
// load in these tests, while saving writes version 3. The damaged inputs show that complete layers
// read before a failure stay in the resource.
QVStreamRef ReadStream(const BEBytes& bytes) {
  CFDataRef data = bytes.CopyData();
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// A stream created without data collects what is written to it. The caller releases it.
QVStreamRef WriteStream() {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

int Load(QVSmartRSRCRef r, const BEBytes& bytes) {
  QVStreamRef s = ReadStream(bytes);
  int err = QVSmartRSRCLoad(r, s);
  QVStreamRelease(s);
  return err;
}

// The bytes are copied before the release because the stream owns the data it returns.
std::vector<uint8_t> Save(QVSmartRSRCRef r) {
  QVStreamRef s = WriteStream();
  EXPECT_EQ(QVSmartRSRCSave(r, s), 0);
  std::vector<uint8_t> out = BytesOf(QVStreamGetData(s));
  QVStreamRelease(s);
  return out;
}

// A null name yields false instead of reaching the comparison.
bool NameIs(CFStringRef s, const char* text) {
  CFStringRef expected = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  bool same = s && CFStringCompare(s, expected, 0) == kCFCompareEqualTo;
  CFRelease(expected);
  return same;
}

TEST(SmartRSRC, AnEmptyResourceIsEightBytesAndANewOneHasVersionZero) {
  QVSmartRSRCRef r = QVSmartRSRCCreate();
  EXPECT_EQ(QVSmartRSRCGetVersion(r), 0);
  EXPECT_EQ(QVSmartRSRCGetCurrentVersion(), 3);
  // The saved version is the current one, 3, although the resource itself still reports 0.
  EXPECT_EQ(Save(r), BEBytes().i32(3).i32(0).b);
  QVSmartRSRCRelease(r);
}

TEST(SmartRSRC, LoadsAVersionTwoResourceAndWritesItBackAsVersionThree) {
  BEBytes in;
  in.i32(2).i32(1);                            // version 2, one layer
  in.utf16("Layer 1").i32(4).i32(0).i32(2);    // no thumbnail, two items
  // Any nonzero stored flag should load as visible. The expected output further down has 1 in this
  // place, so the 5 is not carried through.
  in.utf16("com.example.blur").i32(0).i32(5);  // visible stored as 5
  in.utf16("com.example.grain").i32(1).i32(0);
  QVSmartRSRCRef r = QVSmartRSRCCreate();
  ASSERT_EQ(Load(r, in), 0);
  EXPECT_EQ(QVSmartRSRCGetVersion(r), 2);
  ASSERT_EQ(QVSmartRSRCGetNumLayers(r), 1);
  QVSmartRSRCLayerRef layer = QVSmartRSRCGetLayerAtIndex(r, 0);
  EXPECT_TRUE(NameIs(QVSmartRSRCLayerGetName(layer), "Layer 1"));
  EXPECT_EQ(QVSmartRSRCLayerGetPosition(layer), 4);
  EXPECT_EQ(QVSmartRSRCLayerGetThumbnail(layer), nullptr);
  ASSERT_EQ(QVSmartRSRCLayerGetNumItems(layer), 2);
  QVSmartRSRCItemRef blur = QVSmartRSRCLayerGetItemAtIndex(layer, 0);
  EXPECT_TRUE(NameIs(QVSmartRSRCItemGetPluginID(blur), "com.example.blur"));
  EXPECT_TRUE(QVSmartRSRCItemGetVisible(blur));
  EXPECT_FALSE(QVSmartRSRCItemGetVisible(QVSmartRSRCLayerGetItemAtIndex(layer, 1)));
  // An index equal to the item count gives null.
  EXPECT_EQ(QVSmartRSRCLayerGetItemAtIndex(layer, 2), nullptr);

  BEBytes out;
  out.i32(3).i32(1).utf16("Layer 1").i32(4).i32(0).i32(2);
  out.utf16("com.example.blur").i32(0).i32(1).utf16("com.example.grain").i32(1).i32(0);
  EXPECT_EQ(Save(r), out.b);
  QVSmartRSRCRelease(r);
}

TEST(SmartRSRC, AThumbnailThatDoesNotDecodeIsDroppedAndTheLoadGoesOn) {
  for (int32_t version : {1, 3}) {  // JPEG, then PNG
    BEBytes in;
    in.i32(version).i32(2);
    // The length 4 covers exactly "junk". The reader must end up behind those bytes even though
    // decoding fails, or layer "b" would be read from the wrong offset.
    in.utf16("a").i32(0).i32(4).text("junk").i32(0);
    in.utf16("b").i32(1).i32(0).i32(0);
    DocLogCapture log;
    QVSmartRSRCRef r = QVSmartRSRCCreate();
    // An undecodable thumbnail is not a load error: the layer stays, only without its image.
    EXPECT_EQ(Load(r, in), 0) << version;
    ASSERT_EQ(QVSmartRSRCGetNumLayers(r), 2) << version;
    EXPECT_EQ(QVSmartRSRCLayerGetThumbnail(QVSmartRSRCGetLayerAtIndex(r, 0)), nullptr);
    EXPECT_TRUE(NameIs(QVSmartRSRCLayerGetName(QVSmartRSRCGetLayerAtIndex(r, 1)), "b"));
    QVSmartRSRCRelease(r);
  }
}

TEST(SmartRSRC, ALayerThumbnailThatCannotBeWrittenIsWrittenWithLengthZero) {
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 3}, 8, 3, 2, 0, 1, &image), 0);
  QVSmartRSRCRef r = QVSmartRSRCCreate();
  QVSmartRSRCLayerRef layer = QVSmartRSRCLayerCreate();
  QVSmartRSRCLayerSetThumbnail(layer, image);
  QVSmartRSRCAddLayer(r, layer);
  // The layer is released once it has been added, so the resource must hold its own reference for
  // the save below.
  QVSmartRSRCLayerRelease(layer);
  std::vector<uint8_t> bytes = Save(r);
  // version, count, empty name, position -1, then the thumbnail length.
  BEBytes expected;
  // The layer was given neither a name nor a position, so it is written with name length 0 and
  // position -1. These four fields take 16 bytes, which is why the thumbnail length is read from
  // bytes 16 to 19.
  expected.i32(3).i32(1).u32(0).i32(-1);
  ASSERT_GE(bytes.size(), expected.b.size() + 4);
  EXPECT_TRUE(std::equal(expected.b.begin(), expected.b.end(), bytes.begin()));
  int32_t length = int32_t(bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19]);
  if (length == 0) {
    // 16 bytes of leading fields, 4 for the zero length and 4 for the item count.
    EXPECT_EQ(bytes.size(), 24u);  // no PNG writer here: length 0 and the item count
  } else {
    // With a PNG writer the thumbnail comes back from the bytes written.
    QVSmartRSRCRef back = QVSmartRSRCCreate();
    ASSERT_EQ(Load(back, BEBytes().bytes(bytes)), 0);
    QVImageRef thumb = QVSmartRSRCLayerGetThumbnail(QVSmartRSRCGetLayerAtIndex(back, 0));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(QVImageGetWidth(thumb), 4);
    QVSmartRSRCRelease(back);
  }
  QVSmartRSRCRelease(r);
  QVImageRelease(image);
}

TEST(SmartRSRC, CountsAndLengthsBeyondTheDataAreRefusedKeepingWhatWasRead) {
  BEBytes oneLayer;
  // A complete layer: name, position, no thumbnail and no items.
  oneLayer.utf16("ok").i32(0).i32(0).i32(0);
  // Each input claims more than the bytes behind it can hold, or a negative amount. A name length
  // of 0x40000000 would mean 2 GB of UTF-16 units. In "thumbnail length" the first layer is
  // complete and the second fails, so one layer is kept; a layer that fails midway is not added.
  struct Case {
    const char* what;
    BEBytes bytes;
    int layersKept;
  } cases[] = {
      {"layer count", BEBytes().i32(3).i32(0x7FFFFFFF), 0},
      {"negative layer count", BEBytes().i32(3).i32(-1), 0},
      {"name length", BEBytes().i32(3).i32(1).u32(0x40000000).i32(0).i32(0).i32(0), 0},
      {"thumbnail length", BEBytes().i32(3).i32(2).bytes(oneLayer.b).utf16("x").i32(0).i32(1 << 30).i32(0), 1},
      {"negative thumbnail length", BEBytes().i32(3).i32(1).utf16("x").i32(0).i32(-5).i32(0), 0},
      {"item count", BEBytes().i32(3).i32(1).utf16("x").i32(0).i32(0).i32(1000), 0},
  };
  for (auto& c : cases) {
    DocLogCapture log;
    QVSmartRSRCRef r = QVSmartRSRCCreate();
    EXPECT_EQ(Load(r, c.bytes), 1006) << c.what;
    EXPECT_EQ(QVSmartRSRCGetNumLayers(r), c.layersKept) << c.what;
    EXPECT_GE(log.Events(1006), 1) << c.what;
    QVSmartRSRCRelease(r);
  }
  // Cut short inside an item: the stream's own end-of-data code.
  QVSmartRSRCRef r = QVSmartRSRCCreate();
  // The item has its plug-in id and one integer, but the visible flag is missing. Only a nonzero
  // result is required, since the code comes from the stream and not from a length check.
  EXPECT_NE(Load(r, BEBytes().i32(3).i32(1).utf16("x").i32(0).i32(0).i32(1).utf16("p").i32(0)), 0);
  QVSmartRSRCRelease(r);
}

}  // namespace

namespace {

// Version 1 stores layer thumbnails as JPEG. The image is encoded here, embedded with its byte
// length, and recognised after loading by its size of 16 x 8.
TEST(SmartRSRC, AVersionOneResourceLoadsItsJpegThumbnail) {
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 16, 8}, 8, 3, 2, 0, 1, &image), 0);
  CFDataRef jpeg = nullptr;
  ASSERT_EQ(QVImageFormatSaveImageToData(image, kQVImageFormatJPEG, &jpeg), 0);
  QVImageRelease(image);
  BEBytes in;
  in.i32(1).i32(1).utf16("a").i32(0).i32(int32_t(CFDataGetLength(jpeg))).bytes(BytesOf(jpeg)).i32(0);
  // The encoded bytes were already copied into the input, so the data can go before the load.
  CFRelease(jpeg);
  QVSmartRSRCRef r = QVSmartRSRCCreate();
  ASSERT_EQ(Load(r, in), 0);
  EXPECT_EQ(QVSmartRSRCGetVersion(r), 1);
  QVImageRef thumb = QVSmartRSRCLayerGetThumbnail(QVSmartRSRCGetLayerAtIndex(r, 0));
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(QVImageGetWidth(thumb), 16);
  EXPECT_EQ(QVImageGetHeight(thumb), 8);
  QVSmartRSRCRelease(r);
}

}  // namespace
