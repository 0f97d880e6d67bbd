// zlib packing over memory streams: round trips with the exact compressed length,
// a destination one byte short, damaged and truncated data, and zlib compatibility.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "QVStream.h"
#include "QVUtilsValues.h"

namespace {

// Packs byte vectors into a memory stream and unpacks them again, once also through the system
// zlib as an independent check. MemoryStream owns one stream reference for its lifetime; Pack
// compresses into a new one and copies its bytes out, while Unpack loads packed bytes into another
// and decompresses into a vector the caller has already sized. Success is 0, damaged data or a
// wrong size is -1, and a null argument is 1005.
struct MemoryStream {
  MemoryStream() {
    s = QVStreamCreateForData(nullptr);
    EXPECT_EQ(0, QVStreamOpen(s));
  }
  explicit MemoryStream(const std::vector<uint8_t>& bytes) : MemoryStream() {
    EXPECT_EQ(0, QVStreamWrite(s, bytes.data(), bytes.size()));
    // Writing leaves the position at the end, so a reader would find nothing without this rewind.
    EXPECT_EQ(0, QVStreamSetPos(s, 0));
  }
  ~MemoryStream() { QVStreamRelease(s); }
  std::vector<uint8_t> Bytes() {
    uint64_t length = 0;
    QVStreamGetLength(s, &length);
    std::vector<uint8_t> out(length);
    QVStreamSetPos(s, 0);
    uint64_t got = 0;
    QVStreamRead(s, out.data(), length, &got);
    // Keeps only the bytes really read, so a short read gives a shorter vector and not one padded
    // with zeros.
    out.resize(got);
    return out;
  }
  QVStreamRef s;
};

std::vector<uint8_t> Pack(const std::vector<uint8_t>& in) {
  MemoryStream out;
  EXPECT_EQ(0, QVUtilsLZWCompress(in.data(), in.size(), out.s));
  return out.Bytes();
}

// The compressed length is passed apart from the bytes, which lets a test claim fewer or more than
// the stream holds.
int Unpack(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out, uint64_t length) {
  MemoryStream in(packed);
  return QVUtilsLZWDecompress(in.s, length, out.data(), out.size());
}

}  // namespace

TEST(LZW, MillionZerosRoundTripAndOneByteShort) {
  const std::vector<uint8_t> zeros(1000000, 0);
  const auto packed = Pack(zeros);
  ASSERT_GT(packed.size(), 2u);
  EXPECT_EQ(0x78, packed[0]) << "zlib header";
  EXPECT_EQ(0x01, packed[1]) << "level 1 flags";
  // The nonzero fill makes sure that the zeros compared below were written by the decompressor.
  std::vector<uint8_t> out(1000000, 0xAB);
  EXPECT_EQ(0, Unpack(packed, out, packed.size()));
  EXPECT_EQ(zeros, out);
  // A destination that cannot take all the data must give an error, not a cut result reported as
  // success.
  std::vector<uint8_t> shortOut(999999);
  EXPECT_EQ(-1, Unpack(packed, shortOut, packed.size()));
}

TEST(LZW, RandomDataRoundTripsAndMatchesZlib) {
  // Loading the library at run time gives the test zlib's own uncompress without its header; the
  // alias below has to match that function's signature.
  void* z = dlopen("libz.so.1", RTLD_NOW);
  ASSERT_NE(nullptr, z);
  using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
  auto uncompress = reinterpret_cast<Uncompress>(dlsym(z, "uncompress"));
  ASSERT_NE(nullptr, uncompress);
  std::mt19937 rng(4);
  for (size_t size : {size_t(0), size_t(1), size_t(16384), size_t(200000)}) {
    std::vector<uint8_t> data(size);
    for (auto& b : data) b = uint8_t(rng() % 16);
    const auto packed = Pack(data);
    // The spare byte lets outLength show output longer than expected, and keeps the buffer
    // non-empty when size is 0.
    std::vector<uint8_t> out(size + 1);
    unsigned long outLength = out.size();
    ASSERT_EQ(0, uncompress(out.data(), &outLength, packed.data(), packed.size())) << size;
    EXPECT_EQ(size, outLength);
    out.resize(size);
    EXPECT_EQ(0, Unpack(packed, out, packed.size())) << size;
    EXPECT_EQ(data, out);
  }
  dlclose(z);
}

TEST(LZW, DamagedOrTruncatedDataFails) {
  std::vector<uint8_t> data(50000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31 / 7);
  const auto packed = Pack(data);
  std::vector<uint8_t> out(data.size());

  auto damaged = packed;
  // Flips every bit of one byte in the middle, so the header stays valid and the error has to be
  // found while decoding.
  damaged[packed.size() / 2] ^= 0xFF;
  EXPECT_EQ(-1, Unpack(damaged, out, damaged.size()));
  // A compressed length that stops early, and one that runs past the stream's end.
  EXPECT_EQ(-1, Unpack(packed, out, packed.size() - 10));
  EXPECT_EQ(-1, Unpack(std::vector<uint8_t>(packed.begin(), packed.end() - 10), out, packed.size()));
  // The low four bits of a zlib header's first byte name the method and must be 8 for deflate;
  // here they are 1.
  EXPECT_EQ(-1, Unpack({1, 2, 3, 4}, out, 4));
}

TEST(LZW, NullArguments) {
  MemoryStream s;
  EXPECT_EQ(1005, QVUtilsLZWCompress(nullptr, 3, s.s));
  EXPECT_EQ(1005, QVUtilsLZWCompress("abc", 3, nullptr));
  uint8_t out[4];
  EXPECT_EQ(1005, QVUtilsLZWDecompress(nullptr, 4, out, 4));
}
