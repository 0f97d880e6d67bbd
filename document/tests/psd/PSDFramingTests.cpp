// Byte-level framing of layered files: PackBits as layered files need it (the core's coder), tagged blocks written
// with both padding rules and read back with 4- and 8-byte lengths, resynchronisation on
// blocks padded to 2, Unicode and Pascal strings, prediction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../resources/BigEndianBytes.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"
#include "QVUtilsValues.h"

namespace {

// Returns an open, empty stream in memory; the caller releases it. The byte order is set here
// because the lengths written through it are compared with big-endian bytes built by BEBytes.
QVStreamRef NewWriteStream() {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// The local data reference is dropped as soon as the stream exists, so the stream is the one thing
// the caller releases. The fixture's PSDStreamOver does not set a byte order; this one does, since
// the tests here call the parsing functions directly.
QVStreamRef StreamOver(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// The buffer is sized for the worst case before packing: the row itself, one header for each
// started group of 128 literals, and a spare byte. A row of 130 gets 130 + 2 + 1 = 133 bytes. The
// coder's return value is the packed length, and the second resize cuts the buffer down to it.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& row) {
  std::vector<uint8_t> out(row.size() + (row.size() + 127) / 128 + 1);
  out.resize(size_t(QVUtilsRLECompress(row.data(), out.data(), int32_t(row.size()))));
  return out;
}

TEST(PackBits, PacksRepeatsAndLiteralsAsTheLayoutWants) {
  // The values run 1, 3, 5 up to 255, so no neighbours are equal and the row packs as one literal
  // of the greatest length, whose header is 128 - 1 = 0x7F.
  std::vector<uint8_t> distinct(128), equal130(130, 0x5A);
  for (int i = 0; i < 128; ++i) distinct[size_t(i)] = uint8_t(i * 2 + 1);
  std::vector<uint8_t> distinctPacked{0x7F};
  distinctPacked.insert(distinctPacked.end(), distinct.begin(), distinct.end());
  // A repeat header is 257 minus the run length. The 130 equal bytes exceed the longest run of
  // 128, so they split into 0x81 (128 copies) and 0xFF (2 copies); 0xFD stands for 4 copies.
  struct Case {
    std::vector<uint8_t> row, packed;
  } cases[] = {
      {{1, 1, 2, 3}, {0xFF, 1, 0x01, 2, 3}},
      {distinct, distinctPacked},
      {equal130, {0x81, 0x5A, 0xFF, 0x5A}},
      {{7}, {0x00, 7}},
      {{4, 5, 6, 6, 6, 6}, {0x01, 4, 5, 0xFD, 6}},  // a literal stops before three equal bytes
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pack(c.row), c.packed);
    std::vector<uint8_t> back(c.row.size());
    QVUtilsRLEDecompress(c.packed.data(), int32_t(c.packed.size()), back.data(), int32_t(back.size()));
    EXPECT_EQ(back, c.row);
  }
}

TEST(PackBits, UnpackingStopsBeforeARunThatDoesNotFitAndSkipsHeader128) {
  // 128 is skipped; the repeat of 4 does not fit into the 5 bytes left after three literals.
  std::vector<uint8_t> packed{0x80, 0x02, 1, 2, 3, 0xFD, 9, 0x00, 8};
  // The buffer has six bytes but the call is told five, so the last 0xEE shows that nothing is
  // written past the given length. The packet 0x00, 8 after the rejected repeat would fit, yet it
  // is not unpacked either: decoding ends there instead of skipping ahead.
  std::vector<uint8_t> out(6, 0xEE);
  QVUtilsRLEDecompress(packed.data(), int32_t(packed.size()), out.data(), 5);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 0xEE, 0xEE, 0xEE}));
  // A literal that claims more bytes than the packed data holds stops too.
  std::vector<uint8_t> cut{0x05, 1, 2};
  // Header 0x05 announces six literals and only two follow. Not even those two are copied, so the
  // output keeps its filler.
  std::vector<uint8_t> none(6, 0xEE);
  QVUtilsRLEDecompress(cut.data(), int32_t(cut.size()), none.data(), int32_t(none.size()));
  EXPECT_EQ(none, std::vector<uint8_t>(6, 0xEE));
}

TEST(PSDTagBlock, PadsOddDataCountedAndThenToFourUncounted) {
  // Five bytes of data give a length field of 6 with one zero counted in it. The block is then 12
  // + 6 = 18 bytes long, and two more zeros that the length does not include bring it to 20. Eight
  // bytes already end at 20 and get no padding.
  for (auto [dataLength, lengthField] : {std::pair{6, 6}, {5, 6}, {8, 8}}) {
    QVStreamRef s = NewWriteStream();
    PSDTagBlock block(s, PSDKey("ooFl"));
    ASSERT_EQ(block.Begin(true), 0);
    std::vector<uint8_t> data(size_t(dataLength), 0xAB);
    ASSERT_EQ(QVStreamWrite(s, data.data(), data.size()), 0);
    // Begin runs before any data is written, so the length is settled only here; the stream's
    // bytes are compared after End for that reason.
    ASSERT_EQ(block.End(), 0);
    BEBytes expected;
    // Signature, key and length take 12 bytes, which the first padding loop subtracts to count
    // data alone; the second loop rounds the whole block.
    expected.text("8BIMooFl").u32(uint32_t(lengthField)).bytes(data);
    while ((expected.b.size() - 12) < size_t(lengthField)) expected.u8(0);
    while (expected.b.size() % 4) expected.u8(0);
    EXPECT_EQ(BytesOf(QVStreamGetData(s)), expected.b) << dataLength;
    QVStreamRelease(s);
  }
}

TEST(PSDTagBlock, LayerPairWritesAPSDValueLength) {
  for (int32_t version : {1, 2}) {
    QVStreamRef s = NewWriteStream();
    // Carries the place of the length field from Begin to End. Both calls must be given the same
    // version, because it decides how wide that field is.
    uint64_t lengthPos = 0;
    ASSERT_EQ(BeginTagBlockLayer(s, version, PSDKey("Lr16"), &lengthPos), 0);
    ASSERT_EQ(QVStreamWrite(s, "abc", 3), 0);
    ASSERT_EQ(EndTagBlockLayer(s, version, lengthPos), 0);
    BEBytes expected;
    expected.text("8BIMLr16");
    // Version 2 stores an eight-byte length, so a zero high word comes first. In both versions the
    // padding byte is counted: three bytes of data are recorded as 4.
    if (version == 2) expected.u32(0);
    expected.u32(4).text("abc").u8(0);
    EXPECT_EQ(BytesOf(QVStreamGetData(s)), expected.b);
    QVStreamRelease(s);
  }
}

TEST(PSDTagBlock, UnicodeNameBlockIsAMultipleOfFour) {
  QVStreamRef s = NewWriteStream();
  ASSERT_EQ(WriteUnicodeStringTag(s, CFSTR("abc")), 0);
  // The text is a four-byte count and three two-byte units, 10 bytes in all. The two zero bytes
  // that bring it to 12 are included in the block's length, unlike the uncounted padding of
  // PSDTagBlock.
  BEBytes expected;
  expected.text("8BIMluni").u32(12).utf16("abc").u16(0);
  EXPECT_EQ(BytesOf(QVStreamGetData(s)), expected.b);
  QVStreamRelease(s);
}

// Keys, lengths and first data byte of each block read from a run.
struct Seen {
  std::string key;
  uint64_t length;
  uint8_t first;
};

// Runs ReadTagBlocks over the whole run and records what the callback sees. The callback takes at
// most one byte of a block, so ReadTagBlocks itself has to find the next one. The end position is
// fetched on failure too.
int ReadRun(const BEBytes& run, int32_t version, std::vector<Seen>* seen, uint64_t* endPos) {
  QVStreamRef s = StreamOver(run.b);
  int err = ReadTagBlocks(
      s, version,
      [&](QVStreamRef stream, uint32_t key, uint64_t length) {
        uint8_t first = 0;
        // An empty block has no first byte; reading one here would take a byte that belongs to
        // whatever follows it.
        if (length) QVStreamRead(stream, &first, 1, nullptr);
        // The key's first character sits in its highest byte, so shifting by 24, 16, 8 and 0
        // spells it in file order.
        std::string name{char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
        seen->push_back({name, length, first});
        return 0;
      },
      run.b.size());
  QVStreamGetPos(s, endPos);
  QVStreamRelease(s);
  return err;
}

TEST(PSDTaggedBlockRun, LongLengthsOnlyForTheLargeKeysOfVersion2) {
  BEBytes run;
  run.text("8BIMLr16").u32(0).u32(4).u32(0x11223344);
  // This key keeps a four-byte length even in version 2. Read as eight bytes, its length would
  // swallow 0x55667788 as the low half.
  run.text("8BIMooSo").u32(4).u32(0x55667788);
  run.text("8B64Mt16").u32(0).u32(0);
  std::vector<Seen> seen;
  uint64_t end = 0;
  ASSERT_EQ(ReadRun(run, 2, &seen, &end), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].key, "Lr16");
  EXPECT_EQ(seen[0].first, 0x11);
  EXPECT_EQ(seen[1].key, "ooSo");
  EXPECT_EQ(seen[1].first, 0x55);
  EXPECT_EQ(seen[2].key, "Mt16");
  EXPECT_EQ(end, run.b.size());
}

TEST(PSDTaggedBlockRun, BlocksPaddedToTwoAreFoundAgain) {
  BEBytes run;
  // The block ends at 12 + 6 = 18, where the next signature starts. A reader that rounded up to 20
  // would land on "IMef" and lose the second block.
  run.text("8BIMabcd").u32(6).bytes({1, 2, 3, 4, 5, 6});  // no padding to 4
  run.text("8BIMefgh").u32(2).bytes({7, 8});
  // Two zero bytes too short to be a block must end the run without an error or a third entry.
  run.u16(0);
  std::vector<Seen> seen;
  uint64_t end = 0;
  ASSERT_EQ(ReadRun(run, 1, &seen, &end), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].key, "efgh");
  EXPECT_EQ(seen[1].first, 7);
}

TEST(PSDTaggedBlockRun, BadSignatureAndOverlongBlockFail) {
  std::vector<Seen> seen;
  uint64_t end = 0;
  BEBytes bad;
  bad.text("XXXXabcd").u32(0);
  EXPECT_EQ(ReadRun(bad, 1, &seen, &end), -1);
  BEBytes overlong;
  // The block claims 400 bytes with four left. It fails before the callback is called, which is
  // why the shared list is still empty after both runs.
  overlong.text("8BIMabcd").u32(400).u32(0);
  EXPECT_EQ(ReadRun(overlong, 1, &seen, &end), -1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(end, overlong.b.size());  // the stream still ends at the run's end
}

TEST(PSDStrings, UnicodeCountsAreCheckedAndPaddingSkipped) {
  struct Case {
    BEBytes bytes;
    bool padded;
    int err;
    std::string text;
    // Compared for successful cases only; the failing rows list a position that is not checked.
    uint64_t endPos;
  } cases[] = {
      {BEBytes().utf16("abc").u16(0), true, 0, "abc", 12},
      {BEBytes().u32(4).u16('a').u16('b').u16('c').u16(0), true, 0, "abc", 12},  // counted zero unit dropped
      {BEBytes().utf16("ab"), false, 0, "ab", 8},
      {BEBytes().u32(1025), false, 1003, "", 4},
      {BEBytes().u32(1000).u16('a'), false, -1, "", 4},  // more units than bytes left
  };
  // A count of 1025 is refused with its own code, 1003, whereas 1000 units with two bytes left
  // fail with -1 for running short. The text is used and released only after success.
  for (const Case& c : cases) {
    QVStreamRef s = StreamOver(c.bytes.b);
    CFStringRef text = nullptr;
    EXPECT_EQ(ReadUnicodeStringCopy(s, c.padded, &text), c.err);
    if (c.err == 0) {
      char buffer[64] = {};
      CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
      EXPECT_EQ(std::string(buffer), c.text);
      uint64_t pos = 0;
      QVStreamGetPos(s, &pos);
      EXPECT_EQ(pos, c.endPos);
      CFRelease(text);
    }
    QVStreamRelease(s);
  }
}

// The length byte counts towards the modulus: "ab" takes 3 bytes and is padded to 4 under either
// modulus, while "abc" fills 4 exactly.
TEST(PSDStrings, PascalNamesPadToTheModulusAndNonAsciiIsWrittenEmpty) {
  struct Case {
    CFStringRef name;
    int32_t modulus;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {CFSTR("ab"), 2, {2, 'a', 'b', 0}}, {CFSTR("ab"), 4, {2, 'a', 'b', 0}},  {CFSTR("abc"), 4, {3, 'a', 'b', 'c'}},
      {CFSTR(""), 4, {0, 0, 0, 0}},       {CFSTR("a\u00e9"), 4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    QVStreamRef s = NewWriteStream();
    ASSERT_EQ(WritePascalString(s, c.name, c.modulus), 0);
    EXPECT_EQ(BytesOf(QVStreamGetData(s)), c.bytes);
    QVStreamRelease(s);
    QVStreamRef r = StreamOver(c.bytes);
    // Only the position after reading is checked, not the text, since the non-ASCII name comes
    // back empty and would not match.
    CFStringRef back = nullptr;
    ASSERT_EQ(ReadPascalStringCopy(r, &back, c.modulus), 0);
    uint64_t pos = 0;
    QVStreamGetPos(r, &pos);
    EXPECT_EQ(pos, c.bytes.size());
    CFRelease(back);
    QVStreamRelease(r);
  }
}

TEST(PSDPrediction, RowsAreDeltaCodedIndependentlyAndWrapAround) {
  // The first row codes as 10, 5 - 10 = 251 and 255 - 5 = 250, modulo 256. The second starts
  // afresh from its own 0, not from 255.
  std::vector<uint8_t> eight{10, 5, 255, 0, 1, 2};  // two rows of three
  std::vector<uint8_t> coded = eight;
  AddPrediction(coded.data(), coded.size(), 3, 8);
  EXPECT_EQ(coded, (std::vector<uint8_t>{10, 251, 250, 0, 1, 1}));
  RemovePrediction(coded.data(), coded.size(), 3, 8);
  EXPECT_EQ(coded, eight);
  // Differences are taken between whole samples, high byte first: 255 - 256 wraps to 0xFFFF, and
  // 65535 - 255 gives 0xFF00.
  std::vector<uint8_t> sixteen{0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF};  // 256, 255, 65535
  coded = sixteen;
  AddPrediction(coded.data(), coded.size(), 3, 16);
  EXPECT_EQ(coded, (std::vector<uint8_t>{0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x00}));
  RemovePrediction(coded.data(), coded.size(), 3, 16);
  EXPECT_EQ(coded, sixteen);
}

TEST(PSDModes, ModeMapBothWays) {
  const std::pair<int32_t, int32_t> table[] = {{0, 4}, {1, 1}, {2, 5}, {3, 2}, {4, 3},
                                               {5, 0}, {7, 6}, {8, 7}, {9, 8}, {10, 0}};
  for (auto [mode, space] : table) EXPECT_EQ(PSDColorModeToQVColorSpace(mode), space) << mode;
  // The two maps are not inverses throughout: mode 7 reads as space 6, but space 6 is written as
  // mode 3, and so is space 0.
  const std::pair<int32_t, int32_t> written[] = {{1, 1}, {2, 3}, {3, 4}, {8, 9}, {0, 3}, {6, 3}};
  for (auto [space, mode] : written) EXPECT_EQ(QVColorSpaceToPSDColorMode(space), mode) << space;
}

}  // namespace
