// PackBits: known byte strings both ways, the decoder's bounds on hostile input,
// and round trips within the documented output bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QVUtilsValues.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& in) {
  Bytes out(in.size() + (in.size() + 127) / 128);
  out.resize(size_t(QVUtilsRLECompress(in.data(), out.data(), int32_t(in.size()))));
  return out;
}

// Decodes into a heap buffer of exactly size bytes so any stray write is caught.
Bytes Decompress(const Bytes& in, size_t size, uint8_t fill = 0xEE) {
  std::unique_ptr<uint8_t[]> src(new uint8_t[in.size() ? in.size() : 1]);
  std::copy(in.begin(), in.end(), src.get());
  std::unique_ptr<uint8_t[]> dst(new uint8_t[size ? size : 1]);
  std::fill(dst.get(), dst.get() + size, fill);
  QVUtilsRLEDecompress(src.get(), int32_t(in.size()), dst.get(), int32_t(size));
  return Bytes(dst.get(), dst.get() + size);
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(PackBits, KnownEncodings) {
  const struct {
    Bytes in, out;
  } cases[] = {
      {B("A"), {0x00, 'A'}},
      {B("AA"), {0xFF, 'A'}},
      {B("ABB"), {0x02, 'A', 'B', 'B'}},
      {B("ABBB"), {0x00, 'A', 0xFE, 'B'}},
      {Bytes(300, 'x'), {0x81, 'x', 0x81, 'x', 0xD5, 'x'}},  // runs of 128, 128 and 44
      {B("AAB"), {0xFF, 'A', 0x00, 'B'}},
      {B("ABCCCD"), {0x01, 'A', 'B', 0xFE, 'C', 0x00, 'D'}},
      {B("ABCCCCD"), {0x01, 'A', 'B', 0xFD, 'C', 0x00, 'D'}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Compress(c.in)) << std::string(c.in.begin(), c.in.end());
}

TEST(PackBits, LongLiteralsSplitAt128Bytes) {
  Bytes in(300);
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i * 7 + 1);  // no two neighbours equal
  const Bytes out = Compress(in);
  ASSERT_EQ(300u + 3u, out.size());
  EXPECT_EQ(127, out[0]);
  EXPECT_EQ(127, out[129]);
  EXPECT_EQ(43, out[258]);
  EXPECT_EQ(in, Decompress(out, in.size()));
}

TEST(PackBits, KnownDecodingsStopBeforeOverflow) {
  const struct {
    Bytes in;
    size_t size;
    Bytes out;
  } cases[] = {
      {{0x80, 0xFE, 0x07}, 3, {7, 7, 7}},               // -128 is skipped
      {{0x02, 'A', 'B', 'C'}, 2, {0xEE, 0xEE}},         // literal would overflow: nothing written
      {{0x00, 'A', 0xFD, 'B'}, 3, {'A', 0xEE, 0xEE}},   // the run of 4 does not fit
      {{0x05, 'A', 'B'}, 6, Bytes(6, 0xEE)},            // literal runs past the source
      {{0x00, 'A', 0xFE}, 4, {'A', 0xEE, 0xEE, 0xEE}},  // repeat without its byte
      {{0x81, 'z'}, 128, Bytes(128, 'z')},              // the longest run
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Decompress(c.in, c.size));
}

// Hostile input: AddressSanitizer reports any access outside the exact-size buffers. What is
// written is one unbroken prefix of the output (found as the bytes that two different fills
// cannot tell apart), and a smaller output only cuts the decoding short: its prefix is the
// start of what a roomy output receives.
TEST(PackBits, DecoderStaysInsideItsBuffersOnRandomInput) {
  std::mt19937 rng(1);
  size_t cut = 0;
  for (int round = 0; round < 2000; ++round) {
    Bytes in(rng() % 64);
    for (auto& b : in) b = uint8_t(rng());
    const size_t size = rng() % 200;
    const Bytes a = Decompress(in, size, 0xEE), b = Decompress(in, size, 0x11);
    size_t written = 0;
    while (written < size && a[written] == b[written]) ++written;
    for (size_t i = written; i < size; ++i) ASSERT_TRUE(a[i] == 0xEE && b[i] == 0x11) << "a byte written after a gap";
    const Bytes roomy = Decompress(in, 64 * 128, 0xEE);
    ASSERT_TRUE(std::equal(a.begin(), a.begin() + long(written), roomy.begin())) << "round " << round;
    cut += written < size;
  }
  EXPECT_GT(cut, 0u) << "no input was cut short";
}

TEST(PackBits, RoundTripWithinTheOutputBound) {
  std::mt19937 rng(2);
  for (int round = 0; round < 500; ++round) {
    Bytes in(1 + rng() % 1000);
    const int alphabet = 1 + int(rng() % 4);  // small alphabets make runs of every length
    for (auto& b : in) b = uint8_t(rng() % alphabet);
    if (round % 3 == 0)
      for (auto& b : in) b = rng() % 5 ? b : uint8_t(rng());
    const Bytes packed = Compress(in);
    EXPECT_LE(packed.size(), in.size() + (in.size() + 127) / 128);
    EXPECT_EQ(in, Decompress(packed, in.size()));
  }
}

TEST(PackBits, EmptyOrNullSourceWritesNothing) {
  uint8_t out[4] = {1, 2, 3, 4};
  EXPECT_EQ(0, QVUtilsRLECompress("A", out, 0));
  EXPECT_EQ(0, QVUtilsRLECompress(nullptr, out, 3));
  EXPECT_EQ(1, out[0]);
}
