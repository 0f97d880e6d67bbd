// The layered photo document's own layer blocks and image resources: each written block
// byte for byte and read back through the framing, and the malformed records refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BigEndianBytes.h"
#include "CBaseCore.h"
#include "CImageLayerSmartItem.h"
#include "ImageResources.h"
#include "PSDDoc.h"
#include "PSDTaggedBlock.h"
#include "QVPhotoLayerBlocks.h"
#include "QVPhotoResources.h"

namespace {

// With no data given, the stream starts empty and collects what is written. It is opened and set
// to big-endian before use, and the caller releases it.
QVStreamRef NewWriteStream() {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// Runs one or more writers on a fresh stream and returns what they wrote. A failure is recorded
// without stopping, since a function that returns a value cannot use a fatal check.
std::vector<uint8_t> Written(const std::function<int(QVStreamRef)>& write) {
  QVStreamRef s = NewWriteStream();
  EXPECT_EQ(write(s), 0);
  // The bytes are taken out as a vector before the stream is released.
  std::vector<uint8_t> bytes = BytesOf(QVStreamGetData(s));
  QVStreamRelease(s);
  return bytes;
}

QVStreamRef StreamOver(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  // The test gives up its own reference at once and leaves the data to the stream.
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// Reads the blocks of a run (version 2 framing) and hands each to read; the run's code.
int ReadBlocks(const std::vector<uint8_t>& bytes, const std::function<int(QVStreamRef, uint32_t, uint64_t)>& read) {
  QVStreamRef s = StreamOver(bytes);
  // The size of the whole run bounds the reading. The code is kept in a variable so that the
  // stream can be released first.
  int err = ReadTagBlocks(s, 2, read, bytes.size());
  QVStreamRelease(s);
  return err;
}

// One block of our own around the data, as another writer may frame it (no padding to 4).
std::vector<uint8_t> Block(const char* key, const BEBytes& data) {
  // The length field states the real number of data bytes and no zeros follow. Padding could hide
  // a fault under test: a proxy said to be 6 bytes long with only 5 present would find its sixth
  // in the first zero.
  BEBytes b;
  b.text("8BIM").text(key).u32(uint32_t(data.b.size())).bytes(data.b);
  return b.b;
}

TEST(QVPhotoLayerBlocks, WrittenBlocksAreFramedAndPaddedToFour) {
  QVLinearImageInfoRef linear = QVLinearImageInfoCreate();
  const uint8_t proxy[5] = {1, 2, 3, 4, 5};
  CFDataRef proxyData = CFDataCreate(nullptr, proxy, 5);
  QVLinearImageInfoSetProxyData(linear, proxyData);
  CFRelease(proxyData);
  // A negative component shows that the values are written as signed 32-bit numbers.
  const int32_t fill[4] = {10, -20, 30, 1};
  // The expected bytes are the whole block: signature, key, length, data and padding. For tco1 the
  // data is two bytes and the length says 2; two zeros outside that length then bring the block to
  // 16 bytes.
  struct Case {
    const char* what;
    std::function<int(QVStreamRef)> write;
    BEBytes expected;
  } cases[] = {
      {"tco1", [](QVStreamRef s) { return QVPhotoWriteToneCurve(s); }, BEBytes().text("8BIMtco1").u32(2).u16(1).u16(0)},
      {"ooo1",
       [](QVStreamRef s) {
         // Four signed 32-bit values in the order given, 16 bytes in all, so no padding follows;
         // -2 is stored as FF FF FF FE.
         return QVPhotoWriteRect(s, kTagZarvoOrigRect100, {1, -2, 300, 400});
       },
       BEBytes().text("8BIMooo1").u32(16).i32(1).i32(-2).i32(300).i32(400)},
      {"ooFl", [&](QVStreamRef s) { return QVPhotoWriteFillColor(s, fill); },
       BEBytes().text("8BIMooFl").u32(16).i32(10).i32(-20).i32(30).i32(1)},
      // 4 + 8 + 5 data bytes: one counted zero makes 18, two more reach a multiple of 4.
      {"oLii", [&](QVStreamRef s) { return QVPhotoWriteLinearInfo(s, linear); },
       BEBytes().text("8BIMoLii").u32(18).i32(3).u32(0).u32(5).bytes({1, 2, 3, 4, 5}).u8(0).u16(0)},
  };
  // Each writer gets a stream of its own, so its padding does not depend on the blocks before it.
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected.b) << c.what;
  // Released only after the loop, because the oLii writer uses it through a captured reference.
  QVLinearImageInfoRelease(linear);
}

TEST(QVPhotoLayerBlocks, RecordsReadBackThroughTheFraming) {
  QVLinearImageInfoRef linear = QVLinearImageInfoCreate();
  // Three proxy bytes make 4 + 8 + 3 = 15 data bytes, which are padded to 16. The reader has to
  // return three bytes, not four, and still find the next block.
  const uint8_t proxy[3] = {7, 8, 9};
  CFDataRef proxyData = CFDataCreate(nullptr, proxy, 3);
  QVLinearImageInfoSetProxyData(linear, proxyData);
  CFRelease(proxyData);
  QVCFAImageInfoRef cfa = QVCFAImageInfoCreate();
  // Pattern, orientation and the hot pixel flag have different values, so fields read in the wrong
  // order do not pass.
  QVCFAImageInfoSetPattern(cfa, 3);
  QVCFAImageInfoSetOrientation(cfa, 6);
  QVCFAImageInfoSetFixHotPixels(cfa, false);
  const int32_t fill[4] = {255, 128, 0, 1};

  // Blocks of different lengths stand one after another, so a reader that consumes too much or too
  // little puts the framing of the next block at risk.
  std::vector<uint8_t> run = Written([&](QVStreamRef s) {
    int err = QVPhotoWriteLinearInfo(s, linear);
    // The codes are merged with OR, so each block is written even after a failure. Only zero has a
    // meaning in the result, and that is what Written checks.
    err |= QVPhotoWriteToneCurve(s);
    err |= QVPhotoWriteCFAInfo(s, cfa);
    err |= QVPhotoWriteRect(s, kTagZarvoOrigRect100, {0, 0, 6000, 4000});
    err |= QVPhotoWriteRect(s, kTagZarvoOrigRect100Mask, {5, 6, 7, 8});
    err |= QVPhotoWriteFillColor(s, fill);
    return err;
  });

  // The keys are collected as they arrive, which proves that each block is delivered once and in
  // the order written.
  std::vector<uint32_t> keys;
  QVLinearImageInfoRef linearBack = nullptr;
  QVCFAImageInfoRef cfaBack = nullptr;
  bool encoded = false;
  _QVRect rect{}, maskRect{};
  int32_t fillBack[4] = {};
  ASSERT_EQ(ReadBlocks(run,
                       [&](QVStreamRef s, uint32_t key, uint64_t length) {
                         keys.push_back(key);
                         switch (key) {
                           case kTagZarvoLinearImageInfo:
                             return QVPhotoReadLinearInfo(s, length, &linearBack);
                           case kTagToneCurve:
                             return QVPhotoReadToneCurve(s, length, &encoded);
                           case kTagZarvoCFAImageInfo:
                             return QVPhotoReadCFAInfo(s, length, &cfaBack);
                           case kTagZarvoOrigRect100:
                             return QVPhotoReadRect(s, length, &rect);
                           case kTagZarvoOrigRect100Mask:
                             return QVPhotoReadRect(s, length, &maskRect);
                           case kTagZarvoColorFill:
                             return QVPhotoReadFillColor(s, length, fillBack);
                         }
                         // A key that was not written ends the run with an error instead of being
                         // passed over.
                         return -1;
                       }),
            0);
  EXPECT_EQ(keys, (std::vector<uint32_t>{kTagZarvoLinearImageInfo, kTagToneCurve, kTagZarvoCFAImageInfo,
                                         kTagZarvoOrigRect100, kTagZarvoOrigRect100Mask, kTagZarvoColorFill}));
  ASSERT_NE(linearBack, nullptr);
  // The version comes from the record's first field, which the writer set to 3; for the CFA record
  // below it is 2.
  EXPECT_EQ(QVLinearImageInfoGetVersion(linearBack), 3);
  EXPECT_EQ(BytesOf(QVLinearImageInfoGetProxyData(linearBack)), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_TRUE(encoded);
  ASSERT_NE(cfaBack, nullptr);
  EXPECT_EQ(QVCFAImageInfoGetVersion(cfaBack), 2);
  EXPECT_EQ(QVCFAImageInfoGetPattern(cfaBack), 3);
  EXPECT_EQ(QVCFAImageInfoGetOrientation(cfaBack), 6);
  EXPECT_FALSE(QVCFAImageInfoGetFixHotPixels(cfaBack));
  EXPECT_TRUE(QVRectEqual(rect, _QVRect{0, 0, 6000, 4000}));
  EXPECT_TRUE(QVRectEqual(maskRect, _QVRect{5, 6, 7, 8}));
  EXPECT_EQ(std::vector<int32_t>(fillBack, fillBack + 4), (std::vector<int32_t>{255, 128, 0, 1}));
  // The records that were read back belong to the test just as the created ones do, so both kinds
  // are released.
  for (QVLinearImageInfoRef info : {linear, linearBack}) QVLinearImageInfoRelease(info);
  for (QVCFAImageInfoRef info : {cfa, cfaBack}) QVCFAImageInfoRelease(info);
}

TEST(QVPhotoLayerBlocks, MalformedRecordsAreRefusedWith1006) {
  // The framing of each block is correct and only its content is wrong, so the refusal has to come
  // from the record's reader. The length 2^64 - 1 tests the arithmetic: added to the 12 bytes
  // before the proxy it wraps to 11, which would seem to fit the 12-byte block. A reader must
  // compare it with the bytes that remain.
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  } cases[] = {
      {"oLii version 2", Block("oLii", BEBytes().i32(2).u32(0).u32(0))},
      {"oLii proxy length past its block", Block("oLii", BEBytes().i32(3).u32(0).u32(6).bytes({1, 2, 3, 4, 5}))},
      {"oLii proxy length 2^64 - 1", Block("oLii", BEBytes().i32(3).u32(0xFFFFFFFF).u32(0xFFFFFFFF))},
      {"oLii without its length", Block("oLii", BEBytes().i32(3).u32(0))},
      {"oCii version 3", Block("oCii", BEBytes().i32(3).i32(0).i32(1).i32(1))},
      {"oCii cut short", Block("oCii", BEBytes().i32(2).i32(0).i32(1))},
      {"tco1 empty", Block("tco1", BEBytes())},
      {"ooo1 cut short", Block("ooo1", BEBytes().i32(0).i32(0).i32(10))},
      {"ooFl cut short", Block("ooFl", BEBytes().i32(0))},
  };
  for (const Case& c : cases) {
    int err = ReadBlocks(c.block, [](QVStreamRef s, uint32_t key, uint64_t length) {
      QVLinearImageInfoRef linear = nullptr;
      QVCFAImageInfoRef cfa = nullptr;
      bool flag = false;
      _QVRect rect{};
      int32_t fill[4];
      switch (key) {
        case kTagZarvoLinearImageInfo: {
          int err = QVPhotoReadLinearInfo(s, length, &linear);
          // A refused record must leave the output null, so the caller has nothing to release.
          EXPECT_EQ(linear, nullptr);
          return err;
        }
        case kTagZarvoCFAImageInfo: {
          int err = QVPhotoReadCFAInfo(s, length, &cfa);
          EXPECT_EQ(cfa, nullptr);
          return err;
        }
        case kTagToneCurve:
          return QVPhotoReadToneCurve(s, length, &flag);
        case kTagZarvoOrigRect100:
          return QVPhotoReadRect(s, length, &rect);
        case kTagZarvoColorFill:
          return QVPhotoReadFillColor(s, length, fill);
      }
      // Different from the expected 1006, so an unexpected key cannot pass as a proper refusal.
      return -1;
    });
    // The record reader's code has to come through the block framing unchanged.
    EXPECT_EQ(err, 1006) << c.what;
  }
}

// An empty string stands for data that is absent, so the item gets null and not a data object of
// length zero. The caller takes over the new item.
CImageLayerSmartItem* NewItem(CFStringRef plugin, bool visible, const std::string& data, const std::string& extended) {
  auto* item = new CImageLayerSmartItem;
  item->SetPluginID(plugin);
  item->fVisible = visible;
  auto toData = [](const std::string& s) {
    return s.empty() ? nullptr : CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(s.data()), CFIndex(s.size()));
  };
  CFDataRef d = toData(data), e = toData(extended);
  item->SetData(d);
  item->SetDataExtended(e);
  // The local references are dropped once the item has been given both. The tests for null are
  // needed because CFRelease does not accept it.
  if (d) CFRelease(d);
  if (e) CFRelease(e);
  return item;
}

// On success the identifier and the array belong to the caller, who releases both.
int ReadSmartObjectBlock(const std::vector<uint8_t>& bytes, CFStringRef* id, CFArrayRef* items) {
  return ReadBlocks(bytes, [&](QVStreamRef s, uint32_t key, uint64_t length) {
    EXPECT_EQ(key, kTagZarvoSmartObject);
    return QVPhotoReadSmartObject(s, length, id, items);
  });
}

TEST(QVPhotoLayerBlocks, SmartObjectKeepsItsIdentifierAndItems) {
  // The elements are C++ objects, so the array needs the class's own callbacks; the standard
  // CFType ones would treat them as Core Foundation objects.
  CFMutableArrayRef items = CFArrayCreateMutable(nullptr, 0, &CBaseCore::sArrayCallbacks);
  // The two items are opposites: one is visible with plain data only, the other hidden with
  // extended data only. Each absent field is thus tested beside one that is present.
  QVRef<CImageLayerSmartItem> blur(NewItem(CFSTR("com.example.blur"), true, "radius=3", "")),
      hidden(NewItem(CFSTR("grain"), false, "", "extended settings"));
  CFArrayAppendValue(items, blur.get());
  CFArrayAppendValue(items, hidden.get());
  std::vector<uint8_t> bytes = Written([&](QVStreamRef s) { return QVPhotoWriteSmartObject(s, CFSTR("abc"), items); });
  CFRelease(items);
  // The identifier and the texts have lengths that are not multiples of 4, so the total depends on
  // the padding.
  EXPECT_EQ(bytes.size() % 4, 0u);

  CFStringRef id = nullptr;
  CFArrayRef back = nullptr;
  ASSERT_EQ(ReadSmartObjectBlock(bytes, &id, &back), 0);
  EXPECT_EQ(CFStringCompare(id, CFSTR("abc"), 0), kCFCompareEqualTo);
  ASSERT_EQ(CFArrayGetCount(back), 2);
  // These pointers are borrowed from the array and are good only until it is released at the end.
  auto* first = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(back, 0));
  auto* second = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(back, 1));
  EXPECT_EQ(CFStringCompare(first->GetPluginID(), CFSTR("com.example.blur"), 0), kCFCompareEqualTo);
  EXPECT_TRUE(first->fVisible);
  EXPECT_EQ(BytesOf(first->GetData()), (std::vector<uint8_t>{'r', 'a', 'd', 'i', 'u', 's', '=', '3'}));
  // Absent data must come back as null, not as an empty object.
  EXPECT_EQ(first->GetDataExtended(), nullptr);
  EXPECT_FALSE(second->fVisible);
  EXPECT_EQ(second->GetData(), nullptr);
  // "extended settings" has 17 characters, so neither padding nor a terminator may be counted in.
  EXPECT_EQ(BytesOf(second->GetDataExtended()).size(), 17u);
  CFRelease(id);
  CFRelease(back);
}

TEST(QVPhotoLayerBlocks, SmartObjectCountsAreCheckedAgainstTheBlock) {
  // The count says 1025 and 1026 units follow, so the block holds more than is asked for. The
  // identifier is thus refused for its length, with 1003, and not for running out of data.
  BEBytes longName;
  longName.u32(1025);
  for (int i = 0; i < 1026; ++i) longName.u16('a');
  // Counts are set against what is left in the block. A count of 400 units needs 800 bytes where 4
  // remain, and 100 bytes of item data are announced where 4 remain. An item count of 2^31 would
  // also turn negative in a signed 32-bit variable.
  struct Case {
    const char* what;
    BEBytes data;
    int code;
  } cases[] = {
      {"item count 2^31", BEBytes().utf16("id").u32(0x80000000u).i32(0), 1006},
      {"item count one more than the items", BEBytes().utf16("id").u32(2).utf16("p").i32(1).u32(0).u32(0), 1006},
      {"item data past the block", BEBytes().utf16("id").u32(1).utf16("p").i32(1).u32(100).u32(0), 1006},
      {"identifier count past the block", BEBytes().u32(400).u32(0), 1006},
      {"identifier of 1025 units", longName.u32(0), 1003},
      {"empty block", BEBytes(), 1006},
  };
  for (const Case& c : cases) {
    CFStringRef id = nullptr;
    CFArrayRef items = nullptr;
    EXPECT_EQ(ReadSmartObjectBlock(Block("ooSo", c.data), &id, &items), c.code) << c.what;
    // Both outputs stay null even where the identifier was sound and the fault lies in the items
    // after it, so a refused block hands over nothing that needs releasing.
    EXPECT_EQ(id, nullptr) << c.what;
    EXPECT_EQ(items, nullptr) << c.what;
  }
}

TEST(QVPhotoResources, OwnResourcesAreWrittenAndReadBack) {
  std::vector<uint8_t> run = Written([](QVStreamRef s) {
    int err = QVPhotoWriteResourceFlag(s, kRsrcIDQVPhoto, 1);
    err |= QVPhotoWriteResourceFlag(s, kRsrcIDQVPhotoProxy, 1);
    err |= QVPhotoWriteResourceOrientation(s, 6);
    err |= QVPhotoWriteResourceOrigRect(s, {-1, 2, 3000, 2000});
    return err;
  });
  // The flags are 16 bits wide and the orientation 32. The rectangle has a 16-bit 1 before its
  // four values, which makes 2 + 16 = 18 bytes.
  BEBytes expected;
  expected.resource(kRsrcIDQVPhoto, BEBytes().u16(1).b)
      .resource(kRsrcIDQVPhotoProxy, BEBytes().u16(1).b)
      .resource(kRsrcIDQVCameraOrientation, BEBytes().u32(6).b)
      .resource(kRsrcIDZarvoOrigRect100, BEBytes().u16(1).i32(-1).i32(2).i32(3000).i32(2000).b);
  // Compared as bytes before reading back, so an error shared by writer and reader is still found.
  EXPECT_EQ(run, expected.b);

  QVStreamRef s = StreamOver(run);
  uint16_t marker = 0, proxy = 0;
  uint32_t orientation = 0;
  _QVRect rect{};
  ASSERT_EQ(ReadPSDResources(s, run.size(),
                             [&](uint16_t id, QVStreamRef data, uint32_t size) {
                               switch (id) {
                                 case kRsrcIDQVPhoto:
                                   return QVPhotoReadResourceFlag(data, size, &marker);
                                 case kRsrcIDQVPhotoProxy:
                                   return QVPhotoReadResourceFlag(data, size, &proxy);
                                 case kRsrcIDQVCameraOrientation:
                                   return QVPhotoReadResourceOrientation(data, size, &orientation);
                                 case kRsrcIDZarvoOrigRect100:
                                   return QVPhotoReadResourceOrigRect(data, size, &rect);
                               }
                               // An id that was not written makes the run fail.
                               return -1;
                             }),
            0);
  QVStreamRelease(s);
  EXPECT_EQ(marker, 1);
  EXPECT_EQ(proxy, 1);
  EXPECT_EQ(orientation, 6u);
  EXPECT_TRUE(QVRectEqual(rect, _QVRect{-1, 2, 3000, 2000}));
}

TEST(QVPhotoResources, ShortResourcesAreRefusedWith1006) {
  // Each resource stops short of its full size: a flag of 1 byte instead of 2, an orientation of 2
  // instead of 4, and a rectangle of 2 + 12 = 14 instead of 18.
  struct Case {
    uint16_t id;
    BEBytes data;
  } cases[] = {{kRsrcIDQVPhoto, BEBytes().u8(1)},
               {kRsrcIDQVCameraOrientation, BEBytes().u16(6)},
               {kRsrcIDZarvoOrigRect100, BEBytes().u16(1).i32(0).i32(0).i32(10)}};
  for (const Case& c : cases) {
    BEBytes run;
    run.resource(c.id, c.data.b);
    QVStreamRef s = StreamOver(run.b);
    int err = ReadPSDResources(s, run.b.size(), [](uint16_t id, QVStreamRef data, uint32_t size) {
      // The values are thrown away; only the code returned by the reader counts.
      uint16_t flag;
      uint32_t orientation;
      _QVRect rect;
      if (id == kRsrcIDQVCameraOrientation) return QVPhotoReadResourceOrientation(data, size, &orientation);
      if (id == kRsrcIDZarvoOrigRect100) return QVPhotoReadResourceOrigRect(data, size, &rect);
      // The one id left among the cases is the flag's, so it needs no test of its own.
      return QVPhotoReadResourceFlag(data, size, &flag);
    });
    QVStreamRelease(s);
    EXPECT_EQ(err, 1006) << c.id;
  }
}

}  // namespace
