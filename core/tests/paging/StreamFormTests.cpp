// The paged image's stream form: round trips, the entry kinds chosen, the header and entry
// checks, and streams too short for the grid they announce.
#include <gtest/gtest.h>

#include <cstring>

#include "CBaseStream.h"
#include "PagingTestSupport.h"
#include "QVStream.h"

namespace {

// A memory stream that owns its bytes.
struct Stream {
  // Passing no data gives an empty stream for Save to write into.
  Stream() {
    stream = QVStreamCreateForData(nullptr);
    EXPECT_EQ(QVStreamOpen(stream), 0);
  }
  explicit Stream(const std::vector<uint8_t>& bytes) {
    CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
    stream = QVStreamCreateForData(data);
    // The local reference is dropped once the stream exists, so from here on the bytes stay alive
    // only through the stream.
    CFRelease(data);
    EXPECT_EQ(QVStreamOpen(stream), 0);
  }
  // Gives back the one handle the constructor made, so a Stream is meant to stay a local and not
  // be copied.
  ~Stream() { QVStreamRelease(stream); }
  // Copies the bytes out, so the vector stays valid after the stream is gone. The data comes from
  // a Get call and is not released here.
  std::vector<uint8_t> Bytes() const {
    CFDataRef data = QVStreamGetData(stream);
    return std::vector<uint8_t>(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  }
  QVStreamRef stream;
};

// Copies four bytes in host order, which works at unaligned offsets too. There is no bounds check:
// at + 4 must not exceed the size.
int32_t Int(const std::vector<uint8_t>& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

void PutInt(std::vector<uint8_t>& bytes, int32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  bytes.insert(bytes.end(), p, p + 4);
}

// Seven integers make 28 bytes: version at 0, width at 4, height at 8, depth at 12, the fixed 2
// and 0 at 16 and 20, and planes at 24. The first tile entry therefore starts at byte 28.
std::vector<uint8_t> Header(int32_t version, int32_t width, int32_t height, int32_t depth, int32_t planes) {
  std::vector<uint8_t> bytes;
  for (int32_t v : {version, width, height, depth, 2, 0, planes}) PutInt(bytes, v);
  return bytes;
}

// Returns the result of Initialize, 0 for success. The record is handed out even when loading
// failed, so callers check the result before they look at it.
int Load(const std::vector<uint8_t>& bytes, QVRef<CImageRecFile>* out = nullptr) {
  Stream in(bytes);
  QVRef<CImageRecFile> record(new CImageRecFile());
  const int err = record->Initialize(in.stream);
  if (out) *out = record;
  return err;
}

}  // namespace

TEST(StreamForm, RoundTripComesBackAtTheOriginWithTheSamePixels) {
  for (int32_t depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    QVRef<CImageRecFile> record = MakePaged({33, -17, 700, 300}, depth, 3, 2, 1);
    const size_t bytes = 700 * 300 * 3 * size_t(depth / 8);
    auto samples = Pattern<uint8_t>(bytes, uint32_t(depth));
    // Every fourth byte is the top byte of a little-endian float. The mask clears the sign and the
    // highest exponent bit, so the exponent field is at most 127 and no infinity or NaN can arise.
    if (depth == 32)  // float samples: keep them finite
      for (size_t i = 3; i < bytes; i += 4) samples[i] &= 0x3F;
    for (size_t i = 0; i < bytes / 2; ++i) samples[i] = 0;  // some uniform tiles, some not
    ASSERT_EQ(record->Write({33, -17, 700, 300}, 0, -1, samples.data(), 0, 0), 0);
    Stream out;
    ASSERT_EQ(record->Save(out.stream), 0);
    QVRef<CImageRecFile> back;
    ASSERT_EQ(Load(out.Bytes(), &back), 0);
    // None of the seven header fields holds a position, so the 33, -17 of the source is lost and
    // the pixels are read from 0, 0 below.
    EXPECT_EQ(back->GetBounds().x, 0);
    EXPECT_EQ(back->GetBounds().y, 0);
    EXPECT_EQ(back->GetColorSpaceType(), 2);
    EXPECT_EQ(back->GetTransparency(), 1);
    EXPECT_EQ(back->GetDataSourceType(), 0);
    EXPECT_EQ(ReadRect<uint8_t>(back.get(), {0, 0, 700, 300}), samples);
  }
}

TEST(StreamForm, OneColourRecordIsOneUniformEntryPerTile) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 600, 300}, 16, 4);
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  ASSERT_EQ(record->FillColor(colour, 0, -1), 0);
  Stream out;
  ASSERT_EQ(record->Save(out.stream), 0);
  const auto bytes = out.Bytes();
  ASSERT_EQ(bytes.size(), 28u + 6 * (16 + 8));  // 3 x 2 tiles of 256
  EXPECT_EQ(Int(bytes, 0), 0);
  EXPECT_EQ(Int(bytes, 4), 600);
  EXPECT_EQ(Int(bytes, 24), 4);
  // Entries run row by row. Entry 4 starts at 28 + 4 * 24 = 124 and belongs to row 1, column 1.
  for (int i = 0; i < 6; ++i) {
    const size_t at = 28 + size_t(i) * 24;
    EXPECT_EQ(Int(bytes, at), i / 3);
    EXPECT_EQ(Int(bytes, at + 4), i % 3);
    EXPECT_EQ(Int(bytes, at + 8), 1);
    // The payload of a uniform entry is a single pixel: 4 planes of 2 bytes.
    EXPECT_EQ(Int(bytes, at + 12), 8);
  }
  QVRef<CImageRecFile> back;
  ASSERT_EQ(Load(bytes, &back), 0);
  EXPECT_TRUE(back->Equal(record.get()));
}

TEST(StreamForm, TilesThatDoNotShrinkAreStoredRawAndReadBack) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 256, 256}, 8, 1);
  const auto noise = Pattern<uint8_t>(256 * 256, 77);
  ASSERT_EQ(record->Write({0, 0, 256, 256}, 0, -1, noise.data(), 0, 0), 0);
  Stream out;
  ASSERT_EQ(record->Save(out.stream), 0);
  const auto bytes = out.Bytes();
  // The only entry starts at 28 with row and column, so its kind is at 36 and its length at 40.
  EXPECT_EQ(Int(bytes, 36), 0);          // raw
  EXPECT_EQ(Int(bytes, 40), 256 * 256);  // never longer than the tile
  QVRef<CImageRecFile> back;
  ASSERT_EQ(Load(bytes, &back), 0);
  EXPECT_EQ(ReadRect<uint8_t>(back.get(), {0, 0, 256, 256}), noise);
}

TEST(StreamForm, CompressedEntriesHoldTheWholeTileIncludingWhatLiesOutside) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 100, 10}, 8, 1);
  std::vector<uint8_t> ramp(1000);
  // A short repeating pattern is not uniform but compresses well, which leads to kind 2 below.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i % 7);
  ASSERT_EQ(record->Write({0, 0, 100, 10}, 0, -1, ramp.data(), 0, 0), 0);
  Stream out;
  ASSERT_EQ(record->Save(out.stream), 0);
  const auto bytes = out.Bytes();
  EXPECT_EQ(Int(bytes, 36), 2);
  // The payload begins at 28 + 16 = 44 and, with one tile, runs to the end of the stream.
  EXPECT_EQ(size_t(Int(bytes, 40)), bytes.size() - 44);
  QVRef<CImageRecFile> back;
  ASSERT_EQ(Load(bytes, &back), 0);
  EXPECT_EQ(ReadRect<uint8_t>(back.get(), {0, 0, 100, 10}), ramp);
}

TEST(StreamForm, StreamsThatDoNotHoldTogetherAreRefused) {
  // Takes the header by value, so one header serves many cases. The announced length and the real
  // payload size are separate, which lets a case make them disagree.
  auto entry = [](std::vector<uint8_t> bytes, int32_t kind, int32_t length, size_t payload) {
    for (int32_t v : {0, 0, kind, length}) PutInt(bytes, v);
    bytes.resize(bytes.size() + payload, 0x42);
    return bytes;
  };
  const auto good = Header(0, 10, 10, 16, 3);  // one tile of 256 x 256 x 6 bytes
  // The first case is the accepted one that the others depart from. With six planes the depth
  // drops to 8, so a pixel still has 6 bytes and the payload fits; only the plane count is left to
  // object to. The last case announces 2^22 by 2^22 tiles in a stream of 45 bytes, so it has to
  // fail before anything is sized by the grid.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
  } cases[] = {
      {"uniform entry", entry(good, 1, 6, 6), 0},
      {"version 1", entry(Header(1, 10, 10, 16, 3), 1, 6, 6), 1006},
      {"zero width", entry(Header(0, 0, 10, 16, 3), 1, 6, 6), 1006},
      {"depth 12", entry(Header(0, 10, 10, 12, 3), 1, 6, 6), 1006},
      {"no planes", entry(Header(0, 10, 10, 16, 0), 1, 6, 6), 1006},
      {"six planes", entry(Header(0, 10, 10, 8, 6), 1, 6, 6), 1006},
      {"uniform of 65 bytes", entry(good, 1, 65, 65), 1006},
      {"uniform of another pixel size", entry(good, 1, 4, 4), 1006},
      {"kind 3", entry(good, 3, 6, 6), 1006},
      {"negative length", entry(good, 0, -1, 0), 1006},
      {"raw longer than the tile", entry(good, 0, 256 * 256 * 6 + 1, 256 * 256 * 6 + 1), 1006},
      {"compressed longer than the tile", entry(good, 2, 256 * 256 * 6 + 1, 256 * 256 * 6 + 1), 1006},
      {"damaged compressed data", entry(good, 2, 40, 40), 1006},
      {"raw shorter than announced", entry(good, 0, 100, 50), 1006},
      {"a grid far beyond the stream", entry(Header(0, 1 << 30, 1 << 30, 8, 1), 1, 1, 1), 1006},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.bytes), c.expected);
  }
  // Ten bytes end in the middle of the height. Any error code will do here.
  EXPECT_NE(Load(std::vector<uint8_t>(good.begin(), good.begin() + 10)), 0);  // a header cut short
}

TEST(StreamForm, AGridJustWithinTheBytesLeftIsRead) {
  // 2 x 1 tiles of 8-bit gray: two uniform entries of 17 bytes each.
  auto bytes = Header(0, 300, 10, 8, 1);
  // Each entry is row 0, column c, kind 1 and length 1, followed by its one gray byte.
  for (int c = 0; c < 2; ++c) {
    for (int32_t v : {0, c, 1, 1}) PutInt(bytes, v);
    bytes.push_back(uint8_t(50 + c));
  }
  QVRef<CImageRecFile> back;
  ASSERT_EQ(Load(bytes, &back), 0);
  const auto pixels = ReadRect<uint8_t>(back.get(), {0, 0, 300, 10});
  // Columns 255 and 256 lie on either side of the tile border.
  EXPECT_EQ(pixels[255], 50);
  EXPECT_EQ(pixels[256], 51);
  // Now 33 bytes follow the header where two entries need 34.
  bytes.pop_back();
  EXPECT_NE(Load(bytes), 0);
}

TEST(StreamForm, BigEndianStreamsRoundTrip) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 300, 200}, 16, 1);
  const auto samples = Pattern<uint16_t>(300 * 200, 8);
  ASSERT_EQ(record->Write({0, 0, 300, 200}, 0, -1, samples.data(), 0, 0), 0);
  Stream out;
  // Set before Save, because the order applies to what is written afterwards.
  QVStreamSetByteOrder(out.stream, kQVStreamByteOrderBigEndian);
  ASSERT_EQ(record->Save(out.stream), 0);
  const auto bytes = out.Bytes();
  EXPECT_EQ(bytes[7], 0x2C);  // width 300 = 0x0000012C, big-endian
  EXPECT_EQ(bytes[6], 0x01);
  Stream in(bytes);
  // The reader is told the order as well. Load has no way to set it, so the record is initialised
  // by hand here.
  QVStreamSetByteOrder(in.stream, kQVStreamByteOrderBigEndian);
  QVRef<CImageRecFile> back(new CImageRecFile());
  ASSERT_EQ(back->Initialize(in.stream), 0);
  EXPECT_EQ(ReadRect<uint16_t>(back.get(), {0, 0, 300, 200}), samples);
}
