// Known vectors of MD5, CRC-32 and lookup3, incremental feeding, and CRC-32
// against zlib's own crc32 on random data.
#include <CoreFoundation/CFString.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CRC32.h"
#include "Lookup3.h"
#include "MD5.h"
#include "QVUtilsHash.h"

namespace {

// Holds the digest and hash functions to fixed expected values, to a second implementation or a
// sibling variant, and to themselves with the same bytes fed in pieces. The helpers turn a digest
// into lowercase hex, so expectations can be plain literals, and produce random-looking data from
// fixed seeds, so a failure comes back on the next run. Seeds matter throughout: a CRC continues
// from the previous value, and the lookup3 functions take initial values that change the whole
// result.
std::string Hex(const uint8_t* bytes, size_t n) {
  std::string s;
  // Two digits and the terminating zero. The %02x keeps leading zeros, so 0x0c gives "0c" and 16
  // bytes always give 32 characters.
  char buf[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    s += buf;
  }
  return s;
}

std::string MD5Hex(const std::string& text) {
  uint8_t out[16];
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_EQ(0, QVUtilsCalculateMD5Std(text.data(), uint32_t(text.size()), out));
  return Hex(out, 16);
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  // Keeps the low 8 bits of each output. The standard fixes the mt19937 sequence, so a seed gives
  // the same bytes on every platform.
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

}  // namespace

TEST(MD5, KnownVectors) {
  // MD5 appends one marker byte and an eight-byte length, so 55 bytes just fill a 64-byte block
  // and 56 need a second one. After 64 bytes the last block is padding alone.
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // 55, 56 and 64 bytes: the padding boundaries.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  // The right side is a std::string, so this compares characters. Two char pointers would be
  // compared by address.
  for (const auto& c : cases) EXPECT_EQ(c.digest, MD5Hex(c.text)) << "length " << c.text.size();
}

TEST(MD5, PiecesOfAnySizeGiveTheSameDigest) {
  const auto data = RandomBytes(20000, 7);
  uint8_t whole[16];
  ASSERT_EQ(0, QVUtilsCalculateMD5Std(data.data(), uint32_t(data.size()), whole));
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    _MD5 ctx;
    // A context goes through open, any number of digest calls, then close. It is opened afresh in
    // each round because closing clears it.
    MD5Open(&ctx);
    size_t pos = 0;
    while (pos < data.size()) {
      // Pieces of 0 to 199 bytes end at changing places inside the 64-byte blocks, which tests the
      // carry-over of partly filled blocks. An empty piece leaves pos where it is, and a later
      // draw moves on.
      const size_t n = std::min<size_t>(data.size() - pos, rng() % 200);  // includes empty pieces
      MD5Digest(&ctx, data.data() + pos, uint32_t(n));
      pos += n;
    }
    uint8_t pieces[16];
    MD5Close(&ctx, pieces);
    EXPECT_EQ(0, std::memcmp(whole, pieces, 16));
    const _MD5 zero{};
    EXPECT_EQ(0, std::memcmp(&ctx, &zero, sizeof ctx)) << "the context is cleared after closing";
  }
}

TEST(MD5, NullArgumentsAreRefused) {
  uint8_t out[16];
  // Missing data and a missing output buffer give the same code, 1005, and so does a null first
  // argument to the other form.
  EXPECT_EQ(1005, QVUtilsCalculateMD5Std(nullptr, 3, out));
  EXPECT_EQ(1005, QVUtilsCalculateMD5Std("abc", 3, nullptr));
  EXPECT_EQ(1005, QVUtilsCalculateMD5(nullptr, out));
}

TEST(CRC32, KnownValuesAndEmptyInput) {
  EXPECT_EQ(0x352441C2u, zelk_crc32(0, "abc", 3));
  EXPECT_EQ(0x352441C2u, QVUtilsCRC32Std(0, "abc", 3));
  EXPECT_EQ(0xCBF43926u, zelk_crc32(0, "123456789", 9));  // the standard check value
  // Null is accepted when the length is 0. With no bytes to add, the seed comes back unchanged, as
  // the next check shows with a nonzero seed.
  EXPECT_EQ(0u, zelk_crc32(0, nullptr, 0));
  EXPECT_EQ(0x12345678u, QVUtilsCRC32Std(0x12345678u, "x", 0));
}

TEST(CRC32, OfAStringIsOverItsUTF8Form) {
  // The string form differs from the byte form on empty input: it returns 0 and drops the seed.
  // The accented case has 2 + 1 + 2 = 5 bytes in UTF-8 but three UTF-16 units, so hashing the
  // wrong form would show.
  struct Case {
    uint32_t seed;
    CFStringRef string;
    uint32_t crc;
  } cases[] = {
      {0, CFSTR("abc"), 0x352441C2u},
      {0, CFSTR("\u00e9t\u00e9"), zelk_crc32(0, "\xC3\xA9t\xC3\xA9", 5)},  // UTF-8 bytes, not UTF-16 units
      {0x352441C2u, CFSTR("def"), zelk_crc32(0, "abcdef", 6)},             // continues a previous value
      {0x12345678u, CFSTR(""), 0u},                                        // empty: 0, whatever the seed
      {0x12345678u, nullptr, 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.crc, QVUtilsCRC32(c.seed, c.string)) << c.seed;
}

TEST(CRC32, EqualsZlibOnRandomDataAndContinues) {
  // zlib is loaded at run time so this test needs no link-time dependency on it.
  void* z = dlopen("libz.so.1", RTLD_NOW);
  ASSERT_NE(nullptr, z);
  using ZCrc = unsigned long (*)(unsigned long, const unsigned char*, unsigned);
  // The alias has to match zlib's own signature, since the cast is not checked. The result is an
  // unsigned long, so it is cut to 32 bits before comparing.
  auto zcrc = reinterpret_cast<ZCrc>(dlsym(z, "crc32"));
  ASSERT_NE(nullptr, zcrc);
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    const auto data = RandomBytes(rng() % 5000, unsigned(round));
    // Even rounds start from 0 and odd rounds from a random value, so both a fresh CRC and a
    // continued one are compared with zlib.
    const uint32_t seed = round % 2 ? uint32_t(rng()) : 0;
    const uint32_t ours = QVUtilsCRC32Std(seed, data.data(), data.size());
    EXPECT_EQ(uint32_t(zcrc(seed, data.data(), unsigned(data.size()))), ours);
    // The guard avoids a modulo by zero when the round drew an empty buffer. Otherwise the cut
    // lies from 0 to size - 1, so the second part is never empty.
    const size_t cut = data.empty() ? 0 : rng() % data.size();
    // The CRC of the first part is the seed for the second, and the two steps must equal one pass
    // over the whole.
    const uint32_t first = QVUtilsCRC32Std(seed, data.data(), cut);
    EXPECT_EQ(ours, QVUtilsCRC32Std(first, data.data() + cut, data.size() - cut));
  }
  dlclose(z);
}

// Lengths that end part way through a 4-byte word and part way through a 12-byte block, from
// an independent evaluation of the published algorithm (checked against the vectors above),
// at an aligned and at an odd address.
TEST(Lookup3, LengthsThatAreNotAMultipleOfFour) {
  const char* four = "Four score and seven years ago";
  const struct {
    size_t length;
    uint32_t seed0, seedGolden;  // initial values 0 and 0x9e3779b9
  } cases[] = {
      {1, 0x276a0407, 0xbd60627d},  {2, 0xc4f3b847, 0x190356ff},  {3, 0x3253e887, 0x23b928d2},
      {5, 0xa496ca89, 0xc25bfaab},  {6, 0xa2773e81, 0x793b98b9},  {7, 0xa88b6e6c, 0x940d1a0c},
      {9, 0xe38ce8aa, 0x68778bcf},  {10, 0xdb610bd1, 0x995a2546}, {11, 0x17f84daf, 0xc909167d},
      {13, 0x114345a2, 0x2b2f90be}, {14, 0xc01e7c57, 0x77fa4218}, {15, 0x636342ab, 0xfe23b8b7},
      {25, 0x2b885021, 0x5a55444a}, {27, 0x7e5372be, 0x4b84081c},
  };
  // Room for the longest key, 27 bytes, at offset 2. The 8-byte alignment makes offset 0 an
  // aligned address, 1 an odd one and 2 a halfword one.
  alignas(8) char buffer[40] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    for (size_t offset : {size_t{0}, size_t{1}, size_t{2}}) {
      // Earlier copies at other offsets leave letters behind, so the bytes after a key are often
      // not zero. The hash must not depend on them.
      std::memcpy(buffer + offset, four, c.length);
      EXPECT_EQ(c.seed0, hashlittle(buffer + offset, c.length, 0)) << "offset " << offset;
      EXPECT_EQ(c.seedGolden, hashlittle(buffer + offset, c.length, 0x9e3779b9)) << "offset " << offset;
    }
  }
}

TEST(Lookup3, ReferenceVectors) {
  const char* four = "Four score and seven years ago";
  // An empty key skips the mixing and returns 0xdeadbeef + length + initial value. With 0xdeadbeef
  // as the initial value the sum wraps at 32 bits to 0xbd5b7dde.
  EXPECT_EQ(0xdeadbeefu, hashlittle("", 0, 0));
  EXPECT_EQ(0xbd5b7ddeu, hashlittle("", 0, 0xdeadbeef));
  EXPECT_EQ(0x17770551u, hashlittle(four, 30, 0));
  EXPECT_EQ(0xcd628161u, hashlittle(four, 30, 1));

  // pc and pb are the two initial values, c and b the two results. For an empty key b is
  // 0xdeadbeef + pc, and c is that plus pb: in the third row 0xbd5b7dde + 0xdeadbeef wraps to
  // 0x9c093ccd. With pb = 0, c equals the single-result hash above.
  const struct {
    uint32_t pc, pb;
    const char* key;
    uint32_t c, b;
  } pairs[] = {
      {0, 0, "", 0xdeadbeef, 0xdeadbeef},
      {0, 0xdeadbeef, "", 0xbd5b7dde, 0xdeadbeef},
      {0xdeadbeef, 0xdeadbeef, "", 0x9c093ccd, 0xbd5b7dde},
      {0, 0, four, 0x17770551, 0xce7226e6},
      {0, 1, four, 0xe3607cae, 0xbd371de4},
      {1, 0, four, 0xcd628161, 0x6cbea4b3},
  };
  for (const auto& p : pairs) {
    // The function reads its initial values from the same variables it writes the results to, so
    // each row needs fresh copies.
    uint32_t c = p.pc, b = p.pb;
    hashlittle2(p.key, std::strlen(p.key), &c, &b);
    EXPECT_EQ(p.c, c);
    EXPECT_EQ(p.b, b);
  }
}

TEST(Lookup3, VariantsAgreeOnEquivalentKeys) {
  // hashword over words equals hashlittle over their little-endian bytes;
  // hashbig over bytes equals hashlittle over the same bytes swapped per word.
  std::mt19937 rng(5);
  // 0 to 11 words cover the empty key, whole 12-byte blocks and tails of one or two words.
  for (size_t words = 0; words < 12; ++words) {
    std::vector<uint32_t> k(words);
    for (auto& w : k) w = uint32_t(rng());
    std::vector<uint8_t> le(words * 4), be(words * 4);
    for (size_t i = 0; i < words; ++i)
      for (int j = 0; j < 4; ++j) {
        // For the word 0x11223344 this writes 44 33 22 11, and the line below writes 11 22 33 44.
        // Shifts make this independent of the machine's byte order.
        le[i * 4 + j] = uint8_t(k[i] >> (8 * j));
        be[i * 4 + j] = uint8_t(k[i] >> (24 - 8 * j));
      }
    const uint32_t init = uint32_t(rng());
    EXPECT_EQ(hashlittle(le.data(), le.size(), init), hashword(k.data(), words, init));
    EXPECT_EQ(hashlittle(le.data(), le.size(), init), hashbig(be.data(), be.size(), init));
    // Both pairs start equal because each call overwrites its own. The nonzero second value makes
    // sure that it is used in the same way by both variants.
    uint32_t c1 = init, b1 = 17, c2 = init, b2 = 17;
    hashword2(k.data(), words, &c1, &b1);
    hashlittle2(le.data(), le.size(), &c2, &b2);
    EXPECT_EQ(c2, c1);
    EXPECT_EQ(b2, b1);
  }
}

TEST(Lookup3, FastHashIsHashbigWithZeroInitialValue) {
  EXPECT_EQ(0xDEADBEEFu, GenHash("", 0));
  EXPECT_EQ(0xDEADBEEFu, QVUtilsFastHash("", 0));
  // Tail lengths 1..13 each take a different path through the last block.
  const auto data = RandomBytes(40, 9);
  for (size_t n = 1; n <= 13; ++n) EXPECT_EQ(hashbig(data.data(), n, 0), QVUtilsFastHash(data.data(), n));
  EXPECT_NE(QVUtilsFastHash("abc", 3), QVUtilsFastHash("abd", 3));
}
