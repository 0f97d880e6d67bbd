// Reading TIFF structures: headers, directory chains, entry types in both byte orders,
// user comments, GPS coordinates, and the guards against loops, deep nesting and counts
// that do not fit the data.
#include <gtest/gtest.h>

#include <chrono>

#include "DocTestLog.h"
#include "QVDocumentTypes.h"
#include "QVStructureLimits.h"
#include "TiffDoc.h"
#include "TiffFixture.h"

namespace {

// Reads bytes into a new document; the result code through rc.
QVRef<TiffDoc> ReadDoc(const TiffBytes& t, int* rc, bool lenient = false) {
  QVStreamRef s = OpenBytes(t.b);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  doc->SetLenient(lenient);
  // The helper gives up its reference before reading, so from here on the stream lives through the
  // document alone.
  QVStreamRelease(s);
  *rc = doc->Read(0);
  // The document is returned even when reading failed, so a test must look at rc before it relies
  // on the content.
  return doc;
}

// A directory holding one Orientation entry (the SHORT at the start of its value field).
void OrientationIFD(TiffBytes& t, uint16_t orientation, uint32_t next) {
  // The directory takes 2 + 12 + 4 = 18 bytes: count, one entry, next offset. The loop test uses
  // that size to place its second directory.
  t.u16(1);
  t.u16(274);
  t.u16(kTiffTypeShort);
  t.u32(1);
  t.u16(orientation);
  // Fills up the four-byte value field. Writing the value as one 32-bit number would move it to
  // the last two bytes in big-endian data.
  t.u16(0);
  t.u32(next);
}

}  // namespace

TEST(TiffRead, HeaderOrderAndMagic) {
  struct Case {
    std::string order;
    uint16_t magic;
    int rc;
  } cases[] = {
      {"II", 42, 0}, {"MM", 42, 0}, {"II", 0x4F52, 0}, {"II", 0x55, 0}, {"IM", 42, -1}, {"XX", 42, -1},
  };
  for (const auto& c : cases) {
    TiffBytes t(c.order == "MM");
    // Written raw because header() derives the mark from the byte order and could not produce "IM"
    // or "XX".
    t.raw(c.order);
    t.u16(c.magic);
    t.u32(8);
    OrientationIFD(t, 6, 0);
    // Starts at a value that none of the cases expects, so a result that was never set cannot
    // pass.
    int rc = 1;
    auto doc = ReadDoc(t, &rc);
    EXPECT_EQ(rc, c.rc) << c.order << " " << c.magic;
    if (c.rc == 0) {
      ASSERT_EQ(doc->GetIFDCount(), 1u);
      ASSERT_NE(doc->GetEntry(0, 274), nullptr);
      EXPECT_EQ(doc->GetEntry(0, 274)->GetInt32(), 6);
      EXPECT_EQ(doc->GetByteOrder(), c.order == "MM" ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
    }
  }
}

TEST(TiffRead, FirstOffsetAtTheEndGivesOneEmptyDirectory) {
  TiffBytes t;
  // The header is 8 bytes long, so offset 8 is the end of the data and there is not even an entry
  // count to read.
  t.header(8);
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(doc->GetIFDCount(), 1u);
  EXPECT_EQ(doc->GetIFD(0)->GetEntryCount(), 0u);
}

TEST(TiffRead, BigEndianInlineValuesKeepFileOrder) {
  TiffBytes t(true);
  t.header(8);
  t.u16(4);
  t.entryBytes(271, kTiffTypeAscii, 3, std::string("ab\0", 3));    // Make "ab"
  t.entryBytes(274, kTiffTypeShort, 1, std::string("\0\x08", 2));  // Orientation 8
  // The EXIF directory follows this one directly: 8 header + 2 count + 48 for four entries + 4
  // next offset = 62.
  t.entry(34665, kTiffTypeLong, 1, 8 + 2 + 4 * 12 + 4);
  t.entryBytes(258, kTiffTypeShort, 2, std::string("\0\x08\0\x10", 4));  // BitsPerSample 8, 16
  t.u32(0);
  t.u16(1);  // EXIF directory
  t.entryBytes(36864, kTiffTypeUndefined, 4, "0230");
  t.u32(0);
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  ASSERT_EQ(rc, 0);
  TiffIFD* ifd = doc->GetIFD(0);
  ASSERT_NE(ifd->GetEntry(271u), nullptr);
  EXPECT_EQ(*ifd->GetEntry(271u)->GetString(), "ab");
  EXPECT_EQ(ifd->GetEntry(274u)->GetInt32(), 8);
  // Two SHORTs fill the value field exactly, 00 08 00 10, and must come out in file order as 8 and
  // 16.
  EXPECT_EQ(ifd->GetEntry(258u)->GetInts(), (std::vector<uint32_t>{8, 16}));
  TiffIFD* exif = ifd->GetIFD("EXIFIFDOffset");
  ASSERT_NE(exif, nullptr);
  ASSERT_NE(exif->GetEntry("ExifVersion"), nullptr);
  EXPECT_EQ(*exif->GetEntry("ExifVersion")->GetString(), "0230");
}

TEST(TiffRead, ExternalValuesInBothOrders) {
  for (bool big : {false, true}) {
    TiffBytes t(big);
    t.header(8);
    // The values start at 8 + 2 + 36 + 4 = 50: the text takes 50 to 57, the rational 58 to 65 and
    // the three LONGs 66 to 77.
    const uint32_t data = 8 + 2 + 3 * 12 + 4;
    t.u16(3);
    t.entry(272, kTiffTypeAscii, 8, data);         // Model "Vintrel" + NUL
    t.entry(282, kTiffTypeRational, 1, data + 8);  // XResolution 300/1
    t.entry(273, kTiffTypeLong, 3, data + 16);     // StripOffsets 1, 2, 70000
    t.u32(0);
    t.raw(std::string("Vintrel\0", 8));
    t.u32(300);
    t.u32(1);
    t.u32(1);
    t.u32(2);
    // Needs more than 16 bits, so a reader that kept only half of each LONG would be noticed.
    t.u32(70000);
    int rc = 1;
    auto doc = ReadDoc(t, &rc);
    ASSERT_EQ(rc, 0) << big;
    EXPECT_EQ(*doc->GetEntry(0, 272)->GetString(), "Vintrel");
    EXPECT_EQ(doc->GetEntry(0, 282)->GetRational().numerator, 300);
    EXPECT_EQ(doc->GetEntry(0, 282)->GetRational().denominator, 1);
    EXPECT_EQ(doc->GetEntry(0, 273)->GetInts(), (std::vector<uint32_t>{1, 2, 70000}));
  }
}

TEST(TiffRead, UserComments) {
  struct Case {
    bool big;
    std::string bytes;
    const char* text;  // null: no value
  } cases[] = {
      {false, std::string("ASCII\0\0\0hello", 13), "hello"},
      {false, std::string("UNICODE\0h\0i\0", 12), "hi"},
      {true, std::string("UNICODE\0\0h\0i", 12), "hi"},
      {false, std::string("ASCII\0\0\0") + std::string(292, 'x'), nullptr},  // 300 bytes: ignored
      {false, std::string("XYZ\0\0\0\0\0abc", 11), nullptr},
      {true, std::string("\xFE\xFF\0O\0K", 6), "OK"},
  };
  // Most cases open with an eight-byte character code, and UNICODE text follows the byte order of
  // the file: "h" is 68 00 in little-endian data and 00 68 in big-endian. The last case has no
  // code and starts with a byte order mark instead.
  for (const auto& c : cases) {
    TiffBytes t(c.big);
    t.header(8);
    t.u16(1);
    // Each comment is longer than four bytes, so the field holds an offset: 8 + 2 + 12 + 4 = 26.
    t.entry(37510, kTiffTypeUndefined, uint32_t(c.bytes.size()), 8 + 2 + 12 + 4);
    t.u32(0);
    t.raw(c.bytes);
    int rc = 1;
    auto doc = ReadDoc(t, &rc);
    ASSERT_EQ(rc, 0);
    TiffIFDEntry* e = doc->GetEntry(0, 37510);
    if (c.text) {
      ASSERT_NE(e, nullptr) << c.text;
      EXPECT_EQ(*e->GetString(), c.text);
    } else {
      // A comment that cannot be used costs only its own entry; the read as a whole still
      // succeeded above.
      EXPECT_EQ(e, nullptr) << c.bytes.size();
    }
  }
}

TEST(TiffRead, GPSCoordinateSpreadsFractionalMinutes) {
  TiffBytes t;
  t.header(8);
  t.u16(1);
  t.entry(2, kTiffTypeRational, 3, 8 + 2 + 12 + 4);
  t.u32(0);
  // 10/1 degrees, 3050/100 = 30.5 minutes and 0/1 seconds. The half minute must move into the
  // seconds as 30.
  for (uint32_t v : {10u, 1u, 3050u, 100u, 0u, 1u}) t.u32(v);
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  ASSERT_EQ(rc, 0);
  _QVGPSCoordinate c = doc->GetEntry(0, 2)->GetGPSCoordinate();
  EXPECT_EQ(c.degrees.numerator, 10);
  EXPECT_EQ(c.degrees.denominator, 1);
  EXPECT_EQ(c.minutes.numerator, 30);
  EXPECT_EQ(c.minutes.denominator, 1);
  ASSERT_NE(c.seconds.denominator, 0);
  // Compared as a quotient because 30/1 and 3000/100 are equally right.
  EXPECT_DOUBLE_EQ(double(c.seconds.numerator) / c.seconds.denominator, 30.0);
}

TEST(TiffRead, UnknownTagsAreDroppedUnlessABehaviourNamesThem) {
  TiffBytes t;
  t.header(8);
  t.u16(2);
  t.entry(0x9999, kTiffTypeShort, 1, 5);
  t.entry(274, kTiffTypeShort, 1, 3);
  t.u32(0);
  int rc = 1;
  auto plain = ReadDoc(t, &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(plain->GetEntry(0, 0x9999), nullptr);

  // Built by hand because the behaviours must be set before Read, and ReadDoc leaves no room for
  // that.
  QVStreamRef s = OpenBytes(t.b);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  QVStreamRelease(s);
  doc->SetTagBehaviors({{0x9999, -1, kTiffBehaviorAsLong}});
  ASSERT_EQ(doc->Read(0), 0);
  ASSERT_NE(doc->GetEntry(0, 0x9999), nullptr);
  // The file stores a SHORT; the behaviour changes the type to LONG and the value stays 5.
  EXPECT_EQ(doc->GetEntry(0, 0x9999)->GetType(), kTiffTypeLong);
  EXPECT_EQ(doc->GetEntry(0, 0x9999)->GetInt32(), 5);
}

TEST(TiffRead, ZeroEntryEndsTheDirectoryUnlessLenient) {
  TiffBytes t;
  t.header(8);
  t.u16(3);
  t.entry(274, kTiffTypeShort, 1, 3);
  t.entry(0, 0, 0, 0);
  t.entry(296, kTiffTypeShort, 1, 2);
  // The second directory starts at 8 + 2 + 36 + 4 = 50, right after this offset.
  t.u32(8 + 2 + 36 + 4);  // a second directory
  OrientationIFD(t, 6, 0);
  struct Case {
    bool lenient;
    size_t directories;
    bool resolutionUnit;
  } cases[] = {{false, 1, false}, {true, 2, true}};
  // A strict read stops at the zero entry, so it sees neither tag 296 nor the offset of the second
  // directory. A lenient read steps over the entry and reaches both.
  for (const auto& c : cases) {
    int rc = 1;
    auto doc = ReadDoc(t, &rc, c.lenient);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(doc->GetIFDCount(), c.directories) << c.lenient;
    EXPECT_NE(doc->GetEntry(0, 274), nullptr);
    EXPECT_EQ(doc->GetEntry(0, 296) != nullptr, c.resolutionUnit);
  }
}

TEST(TiffRead, CountBeyondTheStreamKeepsEarlierEntriesAndEndsTheChain) {
  TiffBytes t;
  t.header(8);
  t.u16(3);
  t.entry(274, kTiffTypeShort, 1, 3);
  t.entry(271, kTiffTypeAscii, 0xFFFFFFF0u, 8);  // count larger than the data
  t.entry(296, kTiffTypeShort, 1, 2);
  t.u32(8);  // would loop back; never read, because the entry list ended inside an entry
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  // A count larger than the whole stream ends the directory without an error. The next test
  // differs: its counts are small, but the data they need runs past the end, and that is a range
  // error.
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(doc->GetIFDCount(), 1u);
  EXPECT_NE(doc->GetEntry(0, 274), nullptr);
  EXPECT_EQ(doc->GetEntry(0, 271), nullptr);
  EXPECT_EQ(doc->GetEntry(0, 296), nullptr);
  EXPECT_EQ(doc->GetIFD(0)->GetNextOffset(), 0u);
}

TEST(TiffRead, DataThatDoesNotFitAnswersRange) {
  // Each value's count × size must fit in the bytes after its offset.
  struct Case {
    uint16_t tag, type;
    uint32_t count;
    int64_t fromEnd;  // offset relative to the end of the data
  } cases[] = {
      {273, kTiffTypeLong, 4, -12},     // 16 bytes, 12 left
      {282, kTiffTypeRational, 1, -4},  // 8 bytes, 4 left
      {272, kTiffTypeAscii, 10, -9},    // 10 bytes, 9 left
      {258, kTiffTypeShort, 3, +2},     // offset beyond the end
  };
  for (const auto& c : cases) {
    TiffBytes t;
    t.header(8);
    t.u16(1);
    // The value field comes 8 bytes into the entry, after tag (2), type (2) and count (4).
    const size_t field = t.size() + 8;
    t.entry(c.tag, c.type, c.count, 0);
    t.u32(0);
    t.pad(32);
    // Patched in last because the end is known only after the padding. The data is 58 bytes long,
    // so the first case points to 46 and its 16 bytes would need to reach 62.
    t.put32(field, uint32_t(int64_t(t.size()) + c.fromEnd));
    // Starts as success, so a read that reports nothing fails the check.
    int rc = 0;
    ReadDoc(t, &rc);
    EXPECT_EQ(rc, kQVDocErrTiffRange) << c.tag;
  }
}

TEST(TiffRead, LoopingChainEndsQuietlyWithTheDirectoriesRead) {
  TiffBytes t;
  t.header(8);
  OrientationIFD(t, 3, 8 + 18);  // IFD0 -> IFD1
  OrientationIFD(t, 6, 8);       // IFD1 -> IFD0 again
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  EXPECT_EQ(rc, 0);
  // The second directory at 26 points back to 8, which was read already. The chain stops there,
  // with no third directory and no error.
  ASSERT_EQ(doc->GetIFDCount(), 2u);
  EXPECT_EQ(doc->GetEntry(0, 274)->GetInt32(), 3);
  EXPECT_EQ(doc->GetEntry(1, 274)->GetInt32(), 6);
}

TEST(TiffRead, SubDirectoryLoopsAreSkipped) {
  // IFD0 -> EXIF directory whose own EXIF pointer points back to IFD0, and a SubIFD
  // array that names IFD0 twice.
  TiffBytes t;
  t.header(8);
  const uint32_t exif = 8 + 2 + 3 * 12 + 4;
  // The EXIF directory starts at 50 and takes 2 + 24 + 4 = 30 bytes, so the pointer list starts at
  // 80.
  const uint32_t subs = exif + 2 + 2 * 12 + 4;
  t.u16(3);
  t.entry(274, kTiffTypeShort, 1, 1);
  t.entry(330, kTiffTypeLong, 2, subs);
  t.entry(34665, kTiffTypeLong, 1, exif);
  t.u32(0);
  t.u16(2);
  t.entry(34665, kTiffTypeLong, 1, 8);
  t.entryBytes(36864, kTiffTypeUndefined, 4, "0231");
  t.u32(0);
  t.u32(8);
  t.u32(8);
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  EXPECT_EQ(rc, 0);
  TiffIFD* sub = doc->GetIFD(0)->GetIFD("EXIFIFDOffset");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(*sub->GetEntry(36864u)->GetString(), "0231");
  // Only the pointer back to IFD0 is dropped; the version entry beside it is kept.
  EXPECT_EQ(sub->GetEntry(34665u), nullptr);
  EXPECT_EQ(doc->GetIFD(0)->GetSubIFDEntries().size(), 0u);
}

TEST(TiffRead, SubDirectoryListsAreBoundedAndEachDirectoryReadOnce) {
  struct Case {
    const char* what;
    uint32_t pointers;  // in the SubIFD list
    bool distinct;      // each to a directory of its own, or all to IFD0
    size_t read;        // sub-directories kept
    const char* logged;
  } cases[] = {
      {"100,000 pointers to IFD0", 100000, false, 0, "read before"},
      {"more distinct directories than the bound", uint32_t(kQVTiffMaxSubIFDs) + 5, true, size_t(kQVTiffMaxSubIFDs),
       "sub-directories; the first"},
  };
  for (const Case& c : cases) {
    TiffBytes t;
    t.header(8);
    // The list starts at 26, and the directories follow its four-byte pointers. An empty directory
    // is 6 bytes: a zero count and a zero next offset.
    const uint32_t list = 8 + 2 + 12 + 4, dirs = list + c.pointers * 4, dirSize = 2 + 4;
    t.u16(1);
    t.entry(330, kTiffTypeLong, c.pointers, list);
    t.u32(0);
    for (uint32_t i = 0; i < c.pointers; ++i) t.u32(c.distinct ? dirs + i * dirSize : 8);
    if (c.distinct)
      for (uint32_t i = 0; i < c.pointers; ++i) {
        t.u16(0);
        t.u32(0);
      }
    // Must exist before the read, whose messages it collects.
    DocLogCapture log;
    const auto start = std::chrono::steady_clock::now();
    int rc = 1;
    auto doc = ReadDoc(t, &rc);
    // A generous bound that should only be missed if the work grows with every repeated pointer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_EQ(doc->GetIFD(0)->GetSubIFDEntries().size(), c.read) << c.what;
    // One message covers the whole list, so 100,000 bad pointers do not flood the log.
    EXPECT_EQ(log.Lines(c.logged), 1) << c.what;
  }
}

TEST(TiffRead, NestingStopsAtEightLevels) {
  // Twelve EXIF directories, each pointing to the next.
  TiffBytes t;
  t.header(8);
  const uint32_t step = 2 + 12 + 4;
  for (uint32_t i = 0; i < 12; ++i) {
    t.u16(1);
    // Directory i starts at 8 + 18 * i and points to the one after it; the last pointer leads to
    // the empty directory at 224.
    t.entry(34665, kTiffTypeLong, 1, 8 + (i + 1) * step);
    t.u32(0);
  }
  t.u16(0);
  t.u32(0);
  int rc = 1;
  auto doc = ReadDoc(t, &rc);
  EXPECT_EQ(rc, 0);
  int depth = 0;
  // Counting starts below IFD0, so the eight levels do not include it. The deeper ones are left
  // out while the read still succeeds.
  for (TiffIFD* d = doc->GetIFD(0)->GetIFD("EXIFIFDOffset"); d; d = d->GetIFD("EXIFIFDOffset")) ++depth;
  EXPECT_EQ(depth, 8);
}

TEST(TiffRead, EntryAndValueLimits) {
  {
    TiffBytes t;
    t.header(8);
    t.u16(4097);
    // All 4097 entries are really present, so the range error does not come from running off the
    // end of the data.
    for (int i = 0; i < 4097; ++i) t.entry(274, kTiffTypeShort, 1, 1);
    t.u32(0);
    int rc = 0;
    ReadDoc(t, &rc);
    EXPECT_EQ(rc, kQVDocErrTiffRange);
  }
  {
    // Two entries of 600,000 bytes each: 1.2 million values in one structure.
    TiffBytes t;
    t.header(8);
    t.u16(2);
    t.entry(273, kTiffTypeByte, 600000, 8 + 2 + 24 + 4);
    // Both entries point to the same bytes at 38. The file stays near 600 KB while the values add
    // up to twice that, so the limit counts values read and not file size.
    t.entry(279, kTiffTypeByte, 600000, 8 + 2 + 24 + 4);
    t.u32(0);
    t.pad(600000);
    int rc = 0;
    auto doc = ReadDoc(t, &rc);
    EXPECT_EQ(rc, kQVDocErrTiffRange);
    // One of them alone is fine.
    t.b[8 + 2 + 12 + 2] = kTiffTypeShort;  // the second entry becomes one inline SHORT
    t.put32(8 + 2 + 12 + 4, 1);
    // The second entry starts at 22, with its type at 24, count at 26 and value at 30. Changing
    // the low type byte is enough because the data is little-endian and the high byte is already
    // 0.
    t.put32(8 + 2 + 12 + 4 + 4, 7);
    rc = 1;
    doc = ReadDoc(t, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(doc->GetEntry(0, 273)->GetInts().size(), 600000u);
  }
}

TEST(TiffRead, TagOffsetSearchAndUpdate) {
  TiffBytes t;
  t.header(8);
  t.u16(2);
  t.entry(274, kTiffTypeShort, 1, 1);
  t.entry(34665, kTiffTypeLong, 1, 0);
  t.u32(0);
  // UpdateTagData writes into the stream, so this needs mutable data instead of the read-only
  // stream from OpenBytes.
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  CFDataAppendBytes(data, t.b.data(), CFIndex(t.b.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  ASSERT_EQ(QVStreamOpen(s), 0);
  uint64_t offset = 1;
  EXPECT_EQ(TiffDoc::GetTagOffset(s, 34665, &offset), 0);
  // The answer is the start of the entry, 8 + 2 + 12 = 22, not of its value field.
  EXPECT_EQ(offset, 8u + 2 + 12);
  EXPECT_EQ(TiffDoc::GetTagOffset(s, 700, &offset), 0);
  // A missing tag still returns success. Offset 0 is the sign of it, and no entry can be there
  // because the header is.
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(TiffDoc::UpdateTagData(s, 34665, 0x12345678), 0);
  auto bytes = StreamBytes(s);
  EXPECT_EQ(bytes.size(), t.size());
  // The value is replaced in place, 8 bytes into the entry and in the byte order of the file: 0x78
  // first at 30, 0x12 last at 33.
  EXPECT_EQ(bytes[8 + 2 + 12 + 8], 0x78);
  EXPECT_EQ(bytes[8 + 2 + 12 + 11], 0x12);
  QVStreamRelease(s);
}
