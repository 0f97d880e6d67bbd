// Image tiles: geometry and storage by kind, zeroed fresh storage, flags and coherence
// states, the dictionary form with its refusals, the use lock and the raw dump.
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CImageTile.h"
#include "CMemPool.h"
#include "QVTile.h"
#include "ZelkTestSupport.h"

namespace {

// The dictionary's CFType callbacks retain key and value, so both created references are released
// here; without that they would leak at every call. CFNumberCreate copies the integer, so passing
// the address of the parameter is fine.
void SetInt(CFMutableDictionaryRef dict, const char* key, int32_t value) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
  CFDictionarySetValue(dict, k, n);
  CFRelease(n);
  CFRelease(k);
}

// Builds a tile description without "raw"; a test that needs pixels adds them itself. The position
// is fixed at 7, -3 because the callers vary the other fields. The caller owns the result and must
// release it.
CFMutableDictionaryRef NewInfo(int32_t width, int32_t height, int32_t depth, int32_t rowBytes, int32_t colBytes) {
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  SetInt(info, "tile_width", width);
  SetInt(info, "tile_height", height);
  SetInt(info, "tile_x", 7);
  SetInt(info, "tile_y", -3);
  SetInt(info, "depth", depth);
  SetInt(info, "rowbytes", rowBytes);
  SetInt(info, "colbytes", colBytes);
  return info;
}

// CFDictionaryGetValue lends the number without a retain, so it is not released. A missing key
// gives -12345, which cannot be mistaken for an expected value such as 48.
int32_t GetInt(CFDictionaryRef dict, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(dict, k));
  CFRelease(k);
  int32_t value = -12345;
  if (n) CFNumberGetValue(n, kCFNumberSInt32Type, &value);
  return value;
}

bool HasKey(CFDictionaryRef dict, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  bool has = CFDictionaryContainsKey(dict, k);
  CFRelease(k);
  return has;
}

}  // namespace

// Four planes of 16 bits make 4 * 2 = 8 bytes per column, 512 * 8 = 4096 per row and 4096 * 512 =
// 2097152 in all.
TEST(ImageTile, FormatGivesColumnAndRowBytesAndStorageIsKeptWhenUnchanged) {
  QVRef<CImageTile> tile(new CImageTile(0, 0, 512, 512, 4, 16));
  EXPECT_EQ(tile->GetColBytes(), 8);
  EXPECT_EQ(tile->GetRowBytes(), 4096);
  EXPECT_EQ(tile->GetStoreSlot(), -1);
  EXPECT_EQ(tile->GetTileRow(), -1);
  // The constructor sets the geometry but makes no storage; that comes with Realloc.
  EXPECT_EQ(tile->GetDataPtr(), nullptr);
  ASSERT_EQ(tile->Realloc(), 0);
  EXPECT_EQ(tile->GetAllocatedSize(), 2097152);
  uint8_t* first = tile->GetDataPtr();
  ASSERT_NE(first, nullptr);
  // With the geometry unchanged, a second Realloc must keep the block, so a data pointer fetched
  // earlier still holds.
  ASSERT_EQ(tile->Realloc(), 0);
  EXPECT_EQ(tile->GetDataPtr(), first);
  tile->Free();
  EXPECT_EQ(tile->GetAllocatedSize(), 0);
  EXPECT_EQ(tile->GetDataPtr(), nullptr);
}

TEST(ImageTile, FreshStorageOfEveryKindReadsAsZero) {
  // A pool block that comes back dirty must not hand its old bytes to the next tile; the
  // 16-bit RGBA size is a block of a whole huge page.
  const struct { int32_t side, planes, depth; } formats[] = {{64, 4, 8}, {512, 4, 16}};
  for (const auto& f : formats) {
    const size_t bytes = size_t(f.side) * f.side * f.planes * (f.depth / 8);
    // Puts a block of exactly this size, full of 0xAB, on the pool's free list. The sizes are 64 *
    // 64 * 4 = 16384 and 512 * 512 * 4 * 2 = 2097152 bytes.
    void* dirty = CMemPool::GetSharedInstance().GetBlock(uint32_t(bytes));
    std::memset(dirty, 0xAB, bytes);
    CMemPool::GetSharedInstance().ReleaseBlock(dirty);
    for (int32_t kind : {kTileAllocData, kTileAllocHeap, kTileAllocVirtual, kTileAllocPool}) {
      SCOPED_TRACE(testing::Message() << "side " << f.side << " kind " << kind);
      QVRef<CImageTile> tile(new CImageTile(0, 0, f.side, f.side, f.planes, f.depth));
      // The kind must be set before Realloc, which is the call that makes the storage.
      tile->SetAllocKind(kind);
      ASSERT_EQ(tile->Realloc(), 0);
      const uint8_t* p = tile->GetDataPtr();
      ASSERT_NE(p, nullptr);
      if (kind == kTileAllocPool) {
        // Proves that the tile really got the dirtied block. Without this check the comparison
        // with zeros could pass on a block that was new and zero anyway.
        EXPECT_EQ(p, dirty);
      }
      const std::vector<uint8_t> zeros(bytes, 0);
      EXPECT_EQ(std::memcmp(p, zeros.data(), bytes), 0);
    }
  }
}

// Setting a dirty flag moves the state, clearing it does not: after SetDirty(false) the flag is
// off but the state stays. A later texture flag replaces the state, and freeing the storage resets
// it to 0.
TEST(ImageTile, DirtyFlagsSetTheCoherenceState) {
  QVTileRef tile = QVTileCreateWithParams(0, 0, 8, 8, 1, 8, true);
  EXPECT_EQ(QVTileGetCoherenceState(tile), 0u);
  QVTileSetDirty(tile, true);
  EXPECT_EQ(QVTileGetCoherenceState(tile), 0x64624D72u);
  QVTileSetDirty(tile, false);
  EXPECT_FALSE(QVTileGetDirty(tile));
  EXPECT_EQ(QVTileGetCoherenceState(tile), 0x64624D72u);
  QVTileSetTextureDirty(tile, true);
  EXPECT_EQ(QVTileGetCoherenceState(tile), 0x74694D72u);
  TileOf(tile)->Free();
  EXPECT_EQ(QVTileGetCoherenceState(tile), 0u);
  QVTileRelease(tile);

  // State 0 prints as a blank, and a value outside the known states, here 1, as a question mark.
  const struct {
    uint32_t state;
    char letter;
  } letters[] = {{0, ' '}, {0x64624D72, 's'}, {0x74694D72, 'v'}, {0x7469436F, 'C'}, {1, '?'}};
  for (const auto& c : letters) EXPECT_EQ(CImageTile::CoherenceLetter(c.state), c.letter);
}

// A row is 16 * 3 = 48 bytes, so the data-object tile must carry 48 * 4 = 192 bytes under "raw".
// The heap tile has storage too, yet its info leaves "raw" out.
TEST(ImageTile, InfoHoldsRawOnlyForDataObjectStorage) {
  QVRef<CImageTile> heap(new CImageTile(0, 0, 16, 4, 3, 8));
  heap->SetAllocKind(kTileAllocHeap);
  ASSERT_EQ(heap->Realloc(), 0);
  CFMutableDictionaryRef info = heap->GetInfoCopy();
  EXPECT_FALSE(HasKey(info, "raw"));
  EXPECT_EQ(GetInt(info, "rowbytes"), 48);
  EXPECT_FALSE(HasKey(info, "planes"));
  CFRelease(info);

  QVTileRef data = QVTileCreateWithParams(0, 0, 16, 4, 3, 8, true);
  CFDictionaryRef copy = QVTileGetInfoCopy(data);
  ASSERT_TRUE(HasKey(copy, "raw"));
  CFStringRef rawKey = CFSTR("raw");
  EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(copy, rawKey))), 48 * 4);
  CFRelease(copy);
  QVTileRelease(data);
}

TEST(ImageTile, DictionaryRoundTripKeepsGeometryAndPixels) {
  // The tile has its storage as soon as it is created here, so the pixels can be written without a
  // call to Realloc.
  QVTileRef source = QVTileCreateWithParams(-5, 9, 10, 3, 2, 16, true);
  auto* pixels = static_cast<uint8_t*>(QVTileGetDataPtr(source));
  // A row is 10 * 2 * 2 = 40 bytes, three rows 120. Because 7 is odd, i * 7 + 1 gives no byte
  // value twice within 256 steps, so a shifted or swapped byte shows up in the comparison.
  for (int i = 0; i < QVTileGetRowBytes(source) * 3; ++i) pixels[i] = uint8_t(i * 7 + 1);
  CFDictionaryRef info = QVTileGetInfoCopy(source);
  QVTileRef copy = QVTileCreateWithInfo(info);
  ASSERT_NE(copy, nullptr);
  const _QVRect b = QVTileGetBounds(copy);
  EXPECT_EQ(b.x, -5);
  EXPECT_EQ(b.y, 9);
  EXPECT_EQ(b.width, 10);
  EXPECT_EQ(b.height, 3);
  EXPECT_EQ(QVTileGetDepth(copy), 16);
  EXPECT_EQ(QVTileGetColBytes(copy), 4);
  EXPECT_EQ(QVTileGetRowBytes(copy), 40);
  EXPECT_EQ(QVTileGetNumPlanes(copy), 0);  // planes do not travel
  // The pointer still belongs to the source tile, which is why the source is released after this
  // comparison.
  EXPECT_EQ(std::memcmp(QVTileGetDataPtr(copy), pixels, 120), 0);
  CFRelease(info);
  QVTileRelease(copy);
  QVTileRelease(source);
}

TEST(ImageTile, TileFromAMessageBodyKeepsTheBodyAlive) {
  // "raw" points into the whole message body, as a packed message hands it over.
  std::vector<uint8_t> bytes(100 + 64);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  CFDataRef content = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  // kCFAllocatorNull means that this object neither copies nor frees the bytes. They live as long
  // as content does, so "--content--" has to travel in the same dictionary.
  CFDataRef raw = CFDataCreateWithBytesNoCopy(nullptr, CFDataGetBytePtr(content) + 100, 64, kCFAllocatorNull);
  CFMutableDictionaryRef info = NewInfo(4, 4, 8, 16, 4);
  CFDictionarySetValue(info, CFSTR("raw"), raw);
  CFDictionarySetValue(info, CFSTR("--content--"), content);
  CFRelease(raw);
  CFRelease(content);
  QVTileRef tile = QVTileCreateWithInfo(info);
  // From here on the test holds no reference to the body or to "raw"; the tile alone must keep the
  // pixels readable.
  CFRelease(info);
  ASSERT_NE(tile, nullptr);
  const auto* p = static_cast<const uint8_t*>(QVTileGetDataPtr(tile));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], uint8_t(100 + i));
  QVTileRelease(tile);
}

TEST(ImageTile, DictionariesThatDoNotHoldTogetherMakeNoTile) {
  struct Case {
    const char* name;
    int32_t width, height, depth, rowBytes, colBytes;
    int32_t rawLength;  // -1: no "raw"
  };
  // The valid row has 4 * 4 = 16 bytes and four rows make 64, so 15 and 63 each miss by one. The
  // last case asks for 262144 * 65536 = 17179869184 bytes, and has no "raw" so that the size
  // itself is what gets refused.
  const Case cases[] = {
      {"valid with raw", 4, 4, 8, 16, 4, 64},
      {"valid without raw", 4, 4, 8, 16, 4, -1},
      {"zero width", 0, 4, 8, 16, 4, 64},
      {"negative height", 4, -1, 8, 16, 4, 64},
      {"zero depth", 4, 4, 0, 16, 4, 64},
      {"zero column bytes", 4, 4, 8, 16, 0, 64},
      {"row shorter than its pixels", 4, 4, 8, 15, 4, 64},
      {"raw shorter than the rows", 4, 4, 8, 16, 4, 63},
      {"storage beyond 32 bits", 65536, 65536, 8, 262144, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFMutableDictionaryRef info = NewInfo(c.width, c.height, c.depth, c.rowBytes, c.colBytes);
    if (c.rawLength >= 0) {
      std::vector<uint8_t> bytes(size_t(c.rawLength), 9);
      CFDataRef raw = CFDataCreate(nullptr, bytes.data(), c.rawLength);
      CFDictionarySetValue(info, CFSTR("raw"), raw);
      CFRelease(raw);
    }
    QVTileRef tile = QVTileCreateWithInfo(info);
    // The expected result comes from the name: a case that should be refused must not have a name
    // starting with "valid".
    const bool valid = std::strncmp(c.name, "valid", 5) == 0;
    EXPECT_EQ(tile != nullptr, valid);
    if (tile) QVTileRelease(tile);
    CFRelease(info);
  }
  // "raw" of another type is refused as well.
  CFMutableDictionaryRef info = NewInfo(4, 4, 8, 16, 4);
  CFDictionarySetValue(info, CFSTR("raw"), CFSTR("not data"));
  EXPECT_EQ(QVTileCreateWithInfo(info), nullptr);
  CFRelease(info);
  // A missing key reads as 0 and so is refused.
  CFMutableDictionaryRef missing =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(QVTileCreateWithInfo(missing), nullptr);
  CFRelease(missing);
}

TEST(ImageTile, AllocationThatFailsLeavesNoStorage) {
  // 65536 * 65536 * 4 is 17179869184 bytes, more than 32 bits can count. Creation still returns a
  // tile, so callers must check the data pointer and not just the handle; Realloc reports the
  // failure as an error code.
  QVTileRef tile = QVTileCreateWithParams(0, 0, 65536, 65536, 4, 8, true);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(QVTileGetDataPtr(tile), nullptr);
  EXPECT_EQ(QVTileRealloc(tile), -108);
  QVTileRelease(tile);
}

TEST(ImageTileUse, TryFailsAtOnceWhileHeldAndTheWordShowsIt) {
  QVTileRef tile = QVTileCreate();
  EXPECT_EQ(QVTileGetLock(tile), 0);
  QVTileAcquireUse(tile);
  EXPECT_NE(QVTileGetLock(tile), 0);
  // The lock is not recursive: even the thread that holds it is turned away. A failed try takes
  // nothing and needs no release, while the successful one below does.
  EXPECT_FALSE(TileOf(tile)->TryAcquireUse());
  QVTileReleaseUse(tile);
  EXPECT_TRUE(TileOf(tile)->TryAcquireUse());
  QVTileReleaseUse(tile);
  QVTileRelease(tile);
}

TEST(ImageTileUse, HoldersExcludeEachOther) {
  QVRef<CImageTile> tile(new CImageTile(0, 0, 1, 1, 1, 8));
  // The counter is deliberately not atomic. If two holders overlapped, increments could be lost
  // and the sum would fall short of 4 * 20000 = 80000.
  int64_t plain = 0;  // guarded by the use lock only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        tile->AcquireUse();
        ++plain;
        tile->ReleaseUse();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(plain, 80000);
}

// The name is made of the prefix, the plane letters, the size and the depth. The file holds the
// bare pixels with no header: 5 * 3 * 2 = 30 bytes per row, 60 for two rows. The mask 0777 drops
// the file type bits, leaving read and write for the owner alone.
TEST(ImageTile, DumpWritesTheStorageUnderItsName) {
  zelktest::TempHome home("zelk-tiles");
  const std::string folder = home.Path();
  QVTileRef tile = QVTileCreateWithParams(0, 0, 5, 2, 3, 16, true);
  std::memset(QVTileGetDataPtr(tile), 0x5A, 60);
  QVTileDumpPathUTF8(tile, "pre", folder.c_str());
  const std::string file = folder + "/pre-RGB5x2x16bit.raw";
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 60);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QVTileRelease(tile);
}
