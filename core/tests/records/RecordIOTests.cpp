// Record reads and writes: initialisation, plane selection, the conversion flags, bounds
// and buffer checks (for both pixel-holding kinds), caller buffers and the solid-fill kind.
#include <gtest/gtest.h>

#include <cstring>

#include "CImageTile.h"
#include "CMemPool.h"
#include "RecordTestSupport.h"

namespace {

// Runs each TEST_P below once for every kind given in the INSTANTIATE line, so both ways of
// holding pixels must give the same answers.
class RecordIO : public ::testing::TestWithParam<Kind> {};

}  // namespace

TEST(RecordInit, EmptySizesAndUnknownDepthsAreRefused) {
  const struct {
    _QVRect rect;
    int32_t depth, planes;
    int expected;
  } cases[] = {
      {{0, 0, 0, 10}, 8, 3, 1005},   {{0, 0, 10, 0}, 8, 3, 1005},  {{0, 0, -4, 10}, 8, 3, 1005},
      {{0, 0, 10, 10}, 12, 3, 1005}, {{0, 0, 10, 10}, 8, 0, 1005}, {{0, 0, 10, 10}, 16, 4, 0},
  };
  for (const auto& c : cases) {
    QVRef<CImageRecMemory> record(new CImageRecMemory());
    // The last argument asks the record to hold its own pixels. With false, as in later tests, it
    // has no buffer until SetBuffer is called.
    EXPECT_EQ(record->Initialize(c.rect, c.depth, c.planes, 0, 0, 1, true), c.expected);
    if (c.expected != 0) {
      // A refused record must not be left with storage behind it.
      EXPECT_EQ(record->LockBuffer(), nullptr);
    }
  }
}

TEST(RecordInit, FieldsAfterInitialize) {
  QVRef<CImageRecMemory> record(new CImageRecMemory());
  ASSERT_EQ(record->Initialize({-3, 4, 10, 5}, 16, 3, 2, 1, 1, true), 0);
  // The sizes build on each other: 16 bits are 2 bytes, times 3 planes is 6 per pixel, times 10 is
  // 60 per row, times 5 rows is 300.
  EXPECT_EQ(record->GetPlaneBytes(), 2);
  EXPECT_EQ(record->GetColBytes(), 6);
  EXPECT_EQ(record->GetRowBytes(), 60);
  EXPECT_EQ(record->GetSize(), 300);
  EXPECT_EQ(record->GetHiPlane(), 2);
  EXPECT_EQ(record->GetPadding(), -2);
  EXPECT_GT(record->GetInternalID(), 0);

  QVRef<CImageRecMemory> mask(new CImageRecMemory());
  ASSERT_EQ(mask->Initialize({0, 0, 13, 2}, 1, 1, 1, 0, 1, true), 0);
  // At one bit per pixel 13 pixels need 13 bits, rounded up to 2 bytes.
  EXPECT_EQ(mask->GetRowBytes(), 2);
}

TEST_P(RecordIO, PlanesAreChosenPerPixel) {
  QVRef<CImageRec> record = MakeRecord(GetParam(), {10, 20, 4, 3}, 8, 4, 2, 1);
  std::vector<uint8_t> all = Pattern<uint8_t>(4 * 3 * 4);
  WriteAll(record.get(), all);
  uint8_t full[16] = {};
  // Rectangles use the record's coordinates, so (11, 21) is column 1 of row 1 in the samples. Row
  // bytes of 0 mean packed rows, here 2 x 4 = 8 bytes.
  ASSERT_EQ(record->Read({11, 21, 2, 2}, 0, -1, full, 0, 0), 0);
  for (int y = 0; y < 2; ++y) EXPECT_EQ(std::memcmp(full + y * 8, all.data() + ((1 + y) * 4 + 1) * 4, 8), 0);
  uint8_t middle[8] = {};
  // Only the chosen planes are stored, side by side, so each pixel takes two bytes in the buffer.
  ASSERT_EQ(record->Read({11, 21, 2, 2}, 1, 2, middle, 0, 0), 0);
  for (int p = 0; p < 4; ++p) {
    const int y = p / 2, x = p % 2;
    const uint8_t* px = all.data() + ((1 + y) * 4 + 1 + x) * 4;
    EXPECT_EQ(middle[p * 2], px[1]);
    EXPECT_EQ(middle[p * 2 + 1], px[2]);
  }
  // Planes from lo to the last with hi -1 stay inside each pixel.
  uint8_t tail[3 * 4] = {};
  ASSERT_EQ(record->Read({10, 20, 4, 1}, 1, -1, tail, 0, 0), 0);
  EXPECT_EQ(tail[0], all[1]);
  // Three samples per pixel are packed, so index 3 is plane 1 of the second pixel, sample 4 + 1 of
  // the record.
  EXPECT_EQ(tail[3], all[5]);
}

// Writing samples lo..hi of each pixel changes those samples only, and reading them back gives
// what was written, for every run of samples an 8-bit or float image can select.
TEST_P(RecordIO, PlaneRangesWriteOnlyTheirSamples) {
  const struct {
    int32_t depth, planes, lo, hi;
  } cases[] = {
      {8, 4, 3, 3}, {8, 4, 1, 2},  {8, 4, 1, 3},  {8, 4, 0, 3},  {8, 5, 1, 4},
      {8, 1, 0, 0}, {32, 4, 2, 2}, {32, 4, 0, 1}, {32, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << "-bit, " << c.planes << " planes, " << c.lo << ".." << c.hi);
    const _QVRect bounds{3, 7, 37, 5};
    const size_t pixels = size_t(bounds.width) * bounds.height;
    const size_t sample = c.depth / 8, count = size_t(c.hi - c.lo + 1);
    QVRef<CImageRec> record = MakeRecord(GetParam(), bounds, c.depth, c.planes);
    std::vector<uint8_t> before = Pattern<uint8_t>(pixels * c.planes * sample, 3);
    if (c.depth == 32)  // whole floats, so no pattern is a signalling value
      for (size_t i = 0; i < before.size(); i += 4) before[i + 3] = 0x3F;
    WriteAll(record.get(), before);
    std::vector<uint8_t> part = Pattern<uint8_t>(pixels * count * sample, 4);
    if (c.depth == 32)
      for (size_t i = 0; i < part.size(); i += 4) part[i + 3] = 0x40;
    ASSERT_EQ(record->Write(bounds, c.lo, c.hi, part.data(), 0, 0), 0);

    // The expected image is the old one with the chosen samples laid over it. A write that spills
    // into a neighbouring plane shows up in the full read below.
    std::vector<uint8_t> expected = before;
    for (size_t p = 0; p < pixels; ++p)
      std::memcpy(&expected[(p * c.planes + c.lo) * sample], &part[p * count * sample], count * sample);
    std::vector<uint8_t> after(expected.size());
    ASSERT_EQ(record->Read(bounds, 0, -1, after.data(), 0, 0), 0);
    EXPECT_EQ(after, expected);
    std::vector<uint8_t> back(part.size());
    ASSERT_EQ(record->Read(bounds, c.lo, c.hi, back.data(), 0, 0), 0);
    EXPECT_EQ(back, part);
  }
}

TEST_P(RecordIO, RowBytesOfTheCallerAreKept) {
  QVRef<CImageRec> record = MakeRecord(GetParam(), {0, 0, 3, 2}, 16, 1);
  const uint16_t in[2][4] = {{1, 2, 3, 0xEEEE}, {4, 5, 6, 0xEEEE}};
  ASSERT_EQ(record->Write({0, 0, 3, 2}, 0, -1, in, 8, 0), 0);
  uint16_t out[2][5];
  // The marker value makes any write into the gap visible. The two buffers also use different row
  // lengths, 8 and 10 bytes, for the same 6 bytes of pixels.
  std::memset(out, 0xFF, sizeof out);
  ASSERT_EQ(record->Read({0, 0, 3, 2}, 0, -1, out, 10, 0), 0);
  EXPECT_EQ(out[1][2], 6);
  EXPECT_EQ(out[0][3], 0xFFFF);  // the gap of the caller's rows is not touched
}

TEST_P(RecordIO, SixteenBitFlagsConvertEachSample) {
  QVRef<CImageRec> record = MakeRecord(GetParam(), {0, 0, 4, 1}, 16, 1);
  const uint16_t stored[4] = {0x8000, 0xFFFF, 2, 0x1234};
  ASSERT_EQ(record->Write({0, 0, 4, 1}, 0, -1, stored, 0, 0), 0);
  uint16_t out[4];
  // The flags act on what is handed out. The stored samples stay as they are, which is why the
  // following reads can start from the same four values.
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, out, 0, kQVImageIOFFFFto8000), 0);
  EXPECT_EQ(out[0], 0x4000);
  EXPECT_EQ(out[1], 0x8000);
  EXPECT_EQ(out[2], 1);
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, out, 0, kQVImageIO8000toFFFF), 0);
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[1], 0xFFFF);  // above the half scale: capped, never wrapped
  // 2 x 65535 / 32768 is just under 4 and is cut to 3.
  EXPECT_EQ(out[2], 3);
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, out, 0, kQVImageIOByteSwap), 0);
  EXPECT_EQ(out[3], 0x3412);
  uint8_t high[4];
  // Keeps the high byte of each sample, and the buffer then needs one byte per sample.
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, high, 0, kQVImageIORead8Bit), 0);
  EXPECT_EQ(high[0], 0x80);
  EXPECT_EQ(high[3], 0x12);
  // A scale flag with the 8-bit buffer: the high byte of the converted sample.
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, high, 0, kQVImageIORead8Bit | kQVImageIOFFFFto8000), 0);
  EXPECT_EQ(high[0], 0x40);
  EXPECT_EQ(high[1], 0x80);
  // Some planes of each pixel into an 8-bit buffer: their high bytes, pixel after pixel.
  QVRef<CImageRec> rgba = MakeRecord(GetParam(), {0, 0, 3, 1}, 16, 4, 2, 1);
  const uint16_t pixels[12] = {0x0102, 0x0304, 0x0506, 0x0708, 0x1112, 0x1314,
                               0x1516, 0x1718, 0x2122, 0x2324, 0x2526, 0x2728};
  ASSERT_EQ(rgba->Write({0, 0, 3, 1}, 0, -1, pixels, 0, 0), 0);
  uint8_t middle[6];
  ASSERT_EQ(rgba->Read({0, 0, 3, 1}, 1, 2, middle, 0, kQVImageIORead8Bit), 0);
  EXPECT_EQ(std::vector<uint8_t>(middle, middle + 6), (std::vector<uint8_t>{0x03, 0x05, 0x13, 0x15, 0x23, 0x25}));
  uint8_t all[12];
  ASSERT_EQ(rgba->Read({0, 0, 3, 1}, 0, -1, all, 0, kQVImageIORead8Bit), 0);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(all[i], pixels[i] >> 8) << i;
  const uint8_t narrow[4] = {0x80, 0xFF, 0, 1};
  ASSERT_EQ(record->Write({0, 0, 4, 1}, 0, -1, narrow, 0, kQVImageIOWrite8Bit), 0);
  ASSERT_EQ(record->Read({0, 0, 4, 1}, 0, -1, out, 0, 0), 0);
  // A byte widens by being repeated, the same as times 257, so 0xFF reaches full scale 0xFFFF.
  EXPECT_EQ(out[0], 0x8080);
  EXPECT_EQ(out[1], 0xFFFF);
  EXPECT_EQ(out[3], 0x0101);
}

TEST_P(RecordIO, OpaqueAlphaFlagNeedsRGBWithTransparency) {
  QVRef<CImageRec> rgba = MakeRecord(GetParam(), {0, 0, 2, 1}, 8, 4, 2, 1);
  const uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The fourth sample of the caller, 4 and 8 here, is replaced on the way in and the other three
  // are kept.
  ASSERT_EQ(rgba->Write({0, 0, 2, 1}, 0, -1, in, 0, kQVImageIOSetAlphaOpaque), 0);
  EXPECT_EQ(ReadAll<uint8_t>(rgba.get()), (std::vector<uint8_t>{1, 2, 3, 255, 5, 6, 7, 255}));
  QVRef<CImageRec> rgba16 = MakeRecord(GetParam(), {0, 0, 1, 1}, 16, 4, 2, 1);
  const uint16_t in16[4] = {1, 2, 3, 4};
  ASSERT_EQ(rgba16->Write({0, 0, 1, 1}, 0, -1, in16, 0, kQVImageIOSetAlphaOpaque), 0);
  EXPECT_EQ(ReadAll<uint16_t>(rgba16.get())[3], 0xFFFF);
  QVRef<CImageRec> gray = MakeRecord(GetParam(), {0, 0, 2, 1}, 8, 1, 1, 0);
  EXPECT_EQ(gray->Write({0, 0, 2, 1}, 0, -1, in, 0, kQVImageIOSetAlphaOpaque), 1005);
  // Four planes are not enough: without transparency the fourth is no alpha, and the write is
  // refused.
  QVRef<CImageRec> rgb = MakeRecord(GetParam(), {0, 0, 2, 1}, 8, 4, 2, 0);
  EXPECT_EQ(rgb->Write({0, 0, 2, 1}, 0, -1, in, 0, kQVImageIOSetAlphaOpaque), 1005);
}

TEST_P(RecordIO, RefusesWhatWouldReachOutsideARecordOrABuffer) {
  QVRef<CImageRec> record = MakeRecord(GetParam(), {5, 5, 10, 10}, 32, 2);
  std::vector<float> buffer(400, 0.5f);
  // Each case breaks one rule. For instance, rows 13 to 15 reach past the last row, 14, and 4
  // pixels of 2 floats need 32 bytes per row where 31 are offered.
  const struct {
    const char* name;
    _QVRect rect;
    int32_t lo, hi;
    int64_t rowBytes;
    QVImageIOFlags flags;
  } cases[] = {
      {"empty", {5, 5, 0, 3}, 0, -1, 0, 0},
      {"left of the bounds", {4, 5, 3, 3}, 0, -1, 0, 0},
      {"below the bounds", {5, 13, 3, 3}, 0, -1, 0, 0},
      {"wider than the bounds", {5, 5, 11, 1}, 0, -1, 0, 0},
      {"plane past the pixel", {5, 5, 2, 2}, 1, 2, 0, 0},
      {"planes out of order", {5, 5, 2, 2}, 1, 0, 0, 0},
      {"rows shorter than a row", {5, 5, 4, 2}, 0, -1, 31, 0},
      {"8-bit buffer of a float image", {5, 5, 2, 2}, 0, -1, 0, kQVImageIORead8Bit | kQVImageIOWrite8Bit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record->Read(c.rect, c.lo, c.hi, buffer.data(), c.rowBytes, c.flags), 1005);
    EXPECT_EQ(record->Write(c.rect, c.lo, c.hi, buffer.data(), c.rowBytes, c.flags), 1005);
  }
  EXPECT_EQ(record->Read({5, 5, 2, 2}, 0, -1, nullptr, 0, 0), 1005);
  // The whole record with packed rows is accepted, so the refusals above are not due to the record
  // itself.
  EXPECT_EQ(record->Read({5, 5, 10, 10}, 0, -1, buffer.data(), 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordIO, ::testing::Values(Kind::kMemory, Kind::kPaged));

TEST(MemoryRecord, NeverWrittenPixelsReadAsZero) {
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {0, 0, 300, 200}, 16, 3);
  for (uint16_t v : ReadAll<uint16_t>(record.get())) ASSERT_EQ(v, 0);
  // From 200 rows to 400. Nothing was ever written, so a non-zero sample could only come from
  // uncleared memory.
  ASSERT_EQ(record->AdjustBounds({0, 0, 300, 400}, 0, 2), 0);  // grown storage is zero too
  for (uint16_t v : ReadAll<uint16_t>(record.get())) ASSERT_EQ(v, 0);
}

// Buffers of 2 MB and more come from the shared pool: zeroed when new and when a block comes
// back for another image, their pixels kept when the record grows or shrinks across the size
// (heap and pool alike), and the block back in the pool once the record goes.
TEST(MemoryRecord, LargeBuffersComeFromThePoolZeroedAndKeepPixelsWhenResized) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  // The pool is shared by the whole process and may already be in use, so the test measures
  // differences.
  const uint64_t used = pool.GetUsedBytes();
  {
    QVRef<CImageRec> first = MakeRecord(Kind::kMemory, {0, 0, 1024, 700}, 8, 4);  // 2.8 MB
    // 1024 x 700 x 4 = 2867200 bytes: the pool counts exactly what the image needs.
    EXPECT_EQ(pool.GetUsedBytes() - used, 1024u * 700 * 4);
    const auto samples = Pattern<uint8_t>(1024 * 700 * 4, 6);
    WriteAll(first.get(), samples);
  }
  // The closing brace above released the record, and with it the block; the count must be back
  // where it began.
  EXPECT_EQ(pool.GetUsedBytes(), used);
  // The same block again, for another image: what the first one wrote is not seen.
  QVRef<CImageRec> record = MakeRecord(Kind::kMemory, {0, 0, 1024, 700}, 8, 4);
  for (uint8_t v : ReadAll<uint8_t>(record.get())) ASSERT_EQ(v, 0);
  // Only the top 100 rows are written. These are the rows that survive both size changes below, so
  // any later row has to read as zero.
  const auto top = Pattern<uint8_t>(1024 * 100 * 4, 7);
  ASSERT_EQ(record->Write({0, 0, 1024, 100}, 0, -1, top.data(), 0, 0), 0);
  // Down to the heap (0.4 MB), up to the pool again (5.6 MB): the rows kept, the rest zero.
  for (int32_t height : {100, 1400}) {
    SCOPED_TRACE(height);
    ASSERT_EQ(record->AdjustBounds({0, 0, 1024, height}, 0, 3), 0);
    const auto all = ReadAll<uint8_t>(record.get());
    // Growing from 100 to 1400 rows moves the pixels from the heap to a pool block. The old rows
    // must be copied and the remainder cleared, even if the block was used before.
    EXPECT_EQ(std::memcmp(all.data(), top.data(), top.size()), 0);
    for (size_t i = top.size(); i < all.size(); ++i) ASSERT_EQ(all[i], 0) << i;
  }
}

namespace {
// The callback receives nothing but the buffer, so its count and last argument are kept in
// globals.
int gFreed = 0;
void* gFreedBuffer = nullptr;
// Records the call without freeing anything, because the pixels belong to the test's vector.
void CountFree(void* buffer) {
  ++gFreed;
  gFreedBuffer = buffer;
}
}  // namespace

TEST(MemoryRecord, CallerBufferIsNotResizedAndIsHandedBackOnce) {
  std::vector<uint8_t> pixels(4 * 4 * 3, 7);
  // A plain pointer, as the test itself gives up the reference and then looks at what that caused.
  auto* record = new CImageRecMemory();
  ASSERT_EQ(record->Initialize({0, 0, 4, 4}, 8, 3, 2, 0, 1, false), 0);
  // The record works directly on the vector's memory, so the vector has to outlive it.
  record->SetBuffer(pixels.data());
  record->SetFreeCallback(CountFree);
  // The record can't reallocate memory it doesn't own. It must refuse before changing its bounds,
  // or the geometry would describe more pixels than the buffer holds.
  EXPECT_EQ(record->AdjustBounds({0, 0, 8, 8}, 0, 2), -50);
  EXPECT_EQ(record->LockBuffer(), pixels.data());
  EXPECT_EQ(record->GetWidth(), 4);  // the geometry still matches the buffer
  EXPECT_EQ(record->GetRowBytes(), 12);
  EXPECT_EQ(ReadAll<uint8_t>(record)[47], 7);
  // Reset just before the release, so that only the call made by the release is counted.
  gFreed = 0;
  record->Release();
  EXPECT_EQ(gFreed, 1);
  EXPECT_EQ(gFreedBuffer, pixels.data());
}

TEST(MemoryRecord, WithoutBufferReadsAnswer1002) {
  QVRef<CImageRecMemory> record(new CImageRecMemory());
  ASSERT_EQ(record->Initialize({0, 0, 4, 4}, 8, 1, 1, 0, 1, false), 0);
  uint8_t out[16];
  // Initialised without storage and never given a buffer: the rectangle is valid, but there are no
  // pixels to read.
  EXPECT_EQ(record->Read({0, 0, 4, 4}, 0, -1, out, 0, 0), 1002);
}

TEST(SolidFillRecord, ReadsLeaveTheBufferAndWritesAreDropped) {
  QVRef<CImageRec> record = MakeRecord(Kind::kSolid, {0, 0, 4, 4}, 8, 4, 2, 1);
  uint8_t buffer[64];
  std::memset(buffer, 0x33, sizeof buffer);
  EXPECT_EQ(record->Write({0, 0, 4, 4}, 0, -1, buffer, 0, 0), 0);
  // Refilled with another value, so a read that returned the bytes written before would show as
  // 0x33.
  std::memset(buffer, 0x44, sizeof buffer);
  EXPECT_EQ(record->Read({0, 0, 4, 4}, 0, -1, buffer, 0, 0), 0);
  EXPECT_EQ(buffer[10], 0x44);
  EXPECT_EQ(record->LockBuffer(), nullptr);
  EXPECT_EQ(record->GetDataSourceType(), 3);
  _QVImageConvertDesc desc{16, 2, 4, 32, 0, 8};
  EXPECT_EQ(record->ReadWithConversion({0, 0, 4, 4}, desc, buffer), 1025);
  // Even a record without pixels checks rectangles against its bounds: 5 columns don't fit into 4.
  EXPECT_EQ(record->Read({0, 0, 5, 4}, 0, -1, buffer, 0, 0), 1005);
}

TEST(RecordTiles, ATileWithoutColumnBytesTakesTheRecordsLayout) {
  QVRef<CImageRec> record = MakeRecord(Kind::kPaged, {0, 0, 600, 10}, 16, 3);
  WriteAll(record.get(), Pattern<uint16_t>(600 * 10 * 3));
  QVRef<CImageTile> tile(new CImageTile());
  // Only the bounds are set. The call must work out the layout from the record, 3 planes x 2 bytes
  // = 6 per pixel and 5 x 6 = 30 per row.
  tile->SetBounds(510, 2, 5, 3);
  ASSERT_EQ(record->GetImageTile(tile.get(), 0, -1, 0), 0);
  EXPECT_EQ(tile->GetColBytes(), 6);
  EXPECT_EQ(tile->GetRowBytes(), 30);
  const auto all = ReadAll<uint16_t>(record.get());
  const auto* p = reinterpret_cast<const uint16_t*>(tile->GetDataPtr());
  EXPECT_EQ(p[0], all[(2 * 600 + 510) * 3]);
  // The tile holds 5 x 3 x 3 = 45 samples, so index 44 is the last one: plane 2 of pixel (514, 4).
  EXPECT_EQ(p[44], all[(4 * 600 + 514) * 3 + 2]);
  // A tile too small for what is asked of it is refused.
  QVRef<CImageTile> small(new CImageTile(0, 0, 5, 3, 1, 16));
  // This tile has room for one 16-bit plane per pixel, but three are asked for. Both directions
  // must refuse, as either would run past its buffer.
  EXPECT_EQ(record->GetImageTile(small.get(), 0, -1, 0), 1005);
  EXPECT_EQ(record->SetImageTile(small.get(), 0, -1, 0), 1005);
}

TEST(RecordKinds, OnlyThePagedKindHasAStreamForm) {
  QVRef<CImageRec> memory = MakeRecord(Kind::kMemory, {0, 0, 4, 4}, 8, 1);
  EXPECT_EQ(memory->Save(nullptr), 1025);
  // The cast picks the overload that takes a stream. The refusal doesn't depend on the stream,
  // which is null here.
  EXPECT_EQ(memory->Initialize(static_cast<struct __QVStream*>(nullptr)), 1025);
  CImageTile* tile = reinterpret_cast<CImageTile*>(1);
  EXPECT_EQ(memory->GetNativeTile(0, 0, 0, &tile), 1025);
  // The marker is overwritten with null, so a caller that misses the error code is not left with a
  // stale pointer.
  EXPECT_EQ(tile, nullptr);
  EXPECT_TRUE(memory->IsContiguous());
  EXPECT_TRUE(memory->GetTileLoaded(0, 0));
}

TEST(RecordRegistry, CountsWhatIsAddedUntilReset) {
  // The registry is static and outlives single tests, so whatever was added earlier is cleared
  // first.
  CImageRec::ResetImageTracking();
  QVRef<CImageRec> a = MakeRecord(Kind::kMemory, {0, 0, 1, 1}, 8, 1);
  QVRef<CImageRec> b = MakeRecord(Kind::kPaged, {0, 0, 1, 1}, 8, 1);
  EXPECT_EQ(CImageRec::GetTotalImages(), 0);  // construction alone does not register
  CImageRec::AddImage(a.get());
  CImageRec::AddImage(b.get());
  // Adding the same record twice counts once.
  CImageRec::AddImage(b.get());
  EXPECT_EQ(CImageRec::GetTotalImages(), 2);
  CImageRec::RemoveImage(a.get());
  EXPECT_EQ(CImageRec::GetTotalImages(), 1);
  a->SetName(CFSTR("named"));
  CImageRec::DumpImageReport();
  // Clears the registry while both records still exist, so no entry is left for them when they go.
  CImageRec::ResetImageTracking();
  EXPECT_EQ(CImageRec::GetTotalImages(), 0);
}
