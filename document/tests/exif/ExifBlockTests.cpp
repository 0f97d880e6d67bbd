// Building EXIF blocks from metadata fields and reading them back: where each field goes,
// which value wins, lists, dates, colour spaces with their interoperability directory,
// byte orders, word-aligned values, and when no block is made at all.
#include <gtest/gtest.h>

#include "ExifTestSupport.h"
#include "MetaDataNameSpaces.h"
#include "QVColorProfile.h"
#include "TiffMetaDataUtils.h"
#include "XMPIO.h"

using namespace metans;

namespace {

// The caller owns the date and has to release it, also after handing it to a model.
QVDateRef Date(const char* text) { return TiffMetaDataUtils::StringToDate(text, 0); }

// Follows the pointer entry in the main directory and gives null if there is none. The result
// belongs to the document, so keep the document alive while using it. The document itself must be
// valid and have a main directory.
const TiffIFD* Exif(const QVRef<TiffDoc>& doc) { return doc->GetIFD(0)->GetIFD("EXIFIFDOffset"); }
const TiffIFD* Gps(const QVRef<TiffDoc>& doc) { return doc->GetIFD(0)->GetIFD("GPSIFDOffset"); }
}  // namespace

TEST(ExifWrite, FieldsGoToTheirDirectories) {
  // Fields are set in three namespaces on purpose: where a field ends up depends on the field, not
  // on the namespace it was set in.
  Model m;
  m->SetValueString(kGlobal, CF("Make"), CF("NIKON CORPORATION"));
  m->SetValueString(kGlobal, CF("Model"), CF("D700"));
  m->SetValueInt32(kGlobal, CF("Orientation"), 6);
  m->SetValueString(kGlobal, CF("Description"), CF("A bridge"));
  m->SetValueString(kGlobal, CF("Copyright"), CF("(c) A"));
  m->SetValueInt32(kGlobal, CF("Rating"), 4);
  m->SetValueInt32(kGlobal, CF("ResolutionUnit"), 1);  // per inch
  m->SetValueRational(kGlobal, CF("XResolution"), QVRational{300, 1});
  m->SetValueRational(kGlobal, CF("ExposureTime"), QVRational{1, 250});
  m->SetValueString(kGlobal, CF("SerialNumber"), CF("1234"));
  m->SetValueRational(kGPS, CF("GPSAltitude"), QVRational{1500, 10});
  // Set under EXIF, yet expected as tag 1 of the GPS directory.
  m->SetValueString(kEXIF, CF("GPSLatitudeRef"), CF("N"));
  m->SetValueInt32(kEXIF, CF("PixelXDimension"), 4000);  // never written
  auto doc = Structure(BlockOf(m));
  // Nothing below can run without a parsed block, so the test stops here if none was made.
  ASSERT_TRUE(doc);
  const TiffIFD* ifd0 = doc->GetIFD(0);

  // Tags are the numbers from the TIFF and EXIF standards. The directories are looked up while the
  // table is built, so a missing one appears as a null dir and is caught in the loop.
  struct Case {
    const TiffIFD* dir;
    uint32_t tag;
    uint16_t type;
  } cases[] = {
      {ifd0, 271, kTiffTypeAscii},        {ifd0, 272, kTiffTypeAscii},      {ifd0, 274, kTiffTypeShort},
      {ifd0, 270, kTiffTypeAscii},        {ifd0, 33432, kTiffTypeAscii},    {ifd0, 18246, kTiffTypeShort},
      {ifd0, 296, kTiffTypeShort},        {ifd0, 282, kTiffTypeRational},   {Exif(doc), 33434, kTiffTypeRational},
      {Exif(doc), 42033, kTiffTypeAscii}, {Gps(doc), 6, kTiffTypeRational}, {Gps(doc), 1, kTiffTypeAscii},
  };
  // The tag goes into each message, as the line number is the same for every row.
  for (const auto& c : cases) {
    ASSERT_NE(c.dir, nullptr) << c.tag;
    const TiffIFDEntry* e = c.dir->GetEntry(c.tag);
    ASSERT_NE(e, nullptr) << c.tag;
    EXPECT_EQ(e->GetType(), c.type) << c.tag;
  }
  EXPECT_EQ(ifd0->GetEntry(274)->GetInt32(), 6);
  // The model's 1 is written as 2, so the unit has to be translated and not copied.
  EXPECT_EQ(ifd0->GetEntry(296)->GetInt32(), 2);  // per inch in EXIF's numbering
  EXPECT_EQ(*ifd0->GetEntry(271)->GetString(), "NIKON CORPORATION");
  // Main-image fields never land in the EXIF directory, and PixelXDimension is not written.
  EXPECT_EQ(Exif(doc)->GetEntry(271), nullptr);
  // 40962 is the tag of PixelXDimension, which was set above and has to be dropped in writing.
  EXPECT_EQ(Exif(doc)->GetEntry(40962), nullptr);
}

TEST(ExifWrite, GlobalValueWinsAndListsAreJoined) {
  Model m;
  // The same field in two namespaces with different numbers: degrees of 45 in the block show that
  // the global value won, and 10 would mean the GPS one did.
  m->SetValueGPSCoordinate(kGlobal, CF("GPSLatitude"), {{45, 1}, {30, 1}, {15, 1}});
  m->SetValueGPSCoordinate(kGPS, CF("GPSLatitude"), {{10, 1}, {0, 1}, {0, 1}});
  m->SetValueString(kGlobal, CF("Make"), CF("Global"));
  m->SetValueString(kEXIF, CF("Make"), CF("Camera"));
  // Two list items share one text entry, joined by a semicolon and a space into "A; B".
  m->AddListValue(kGlobal, CF("Artist"), CF("A"));
  m->AddListValue(kGlobal, CF("Artist"), CF("B"));
  auto doc = Structure(BlockOf(m));
  ASSERT_TRUE(doc);
  const TiffIFDEntry* lat = Gps(doc)->GetEntry(2);
  ASSERT_NE(lat, nullptr);
  // Checked first, as the lines below index the degrees and seconds in this list.
  ASSERT_EQ(lat->GetRationals().size(), 3u);
  EXPECT_EQ(lat->GetRationals()[0].numerator, 45);
  EXPECT_EQ(lat->GetRationals()[2].numerator, 15);
  EXPECT_EQ(*doc->GetEntry(0, 271)->GetString(), "Global");
  EXPECT_EQ(*doc->GetEntry(0, 315)->GetString(), "A; B");
}

TEST(ExifWrite, ModificationDateStandsInForTheCaptureDate) {
  Model m;
  // The only field set. It is written as tag 306 in the main directory, and its text is also used
  // for 36867, the capture date, in the EXIF directory.
  QVDateRef d = Date("2021:03:04 05:06:07");
  m->SetValueDate(kGlobal, CF("DateTime"), d);
  QVDateRelease(d);
  auto doc = Structure(BlockOf(m));
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc->GetEntry(0, 306)->GetString(), "2021:03:04 05:06:07");
  ASSERT_NE(Exif(doc), nullptr);
  ASSERT_NE(Exif(doc)->GetEntry(36867), nullptr);
  EXPECT_EQ(*Exif(doc)->GetEntry(36867)->GetString(), "2021:03:04 05:06:07");
}

TEST(ExifWrite, NoBlockWithoutMainDirectoryEntries) {
  Model empty;
  // Starts at 1 so that the 0 expected below has to come from the call. Having nothing to write is
  // a success with an empty block, not a failure.
  int rc = 1;
  EXPECT_TRUE(BlockOf(empty, kQVStreamByteOrderLittleEndian, &rc).empty());
  EXPECT_EQ(rc, 0);
  // Fields that are never written, and fields outside the EXIF namespaces, make no block.
  Model unwritten;
  unwritten->SetValueInt32(kEXIF, CF("PixelXDimension"), 10);
  // The field name is one that would be written from an EXIF namespace; under XMP it is ignored.
  unwritten->SetValueString(kQVMetaDataNameSpaceXMP, CF("Make"), CF("X"));
  EXPECT_TRUE(BlockOf(unwritten, kQVStreamByteOrderLittleEndian, &rc).empty());
  // One main-image field alone makes a block without an EXIF directory.
  Model make;
  make->SetValueString(kGlobal, CF("Make"), CF("Canon"));
  auto doc = Structure(BlockOf(make));
  ASSERT_TRUE(doc);
  EXPECT_NE(doc->GetEntry(0, 271), nullptr);
  // 34665 is the pointer to the EXIF directory. It has to be absent, not point to an empty
  // directory.
  EXPECT_EQ(doc->GetEntry(0, 34665), nullptr);
}

TEST(ExifWrite, ColorSpaces) {
  struct Case {
    // The profile code set in the model before writing.
    uint32_t profile;
    // The value expected in tag 40961. EXIF has 1 for sRGB and 0xFFFF for uncalibrated, so the
    // last three rows all share one number.
    uint32_t written;
    bool interop;
    // The code after a round trip. The rows with 0xFFFF and no interoperability directory come
    // back as 0, so their original code is lost.
    uint32_t readBack;
  } cases[] = {
      {kQVColorProfileStandardSRGB, 1, false, kQVColorProfileStandardSRGB},
      {kQVColorProfileStandardAdobeRGB1998, 0xFFFF, true, kQVColorProfileStandardAdobeRGB1998},
      {0x70726F70 /* 'prop' */, 0xFFFF, false, 0},
      {0, 0xFFFF, false, 0},
  };
  for (const auto& c : cases) {
    Model m;
    m->SetValueInt32(kGlobal, CF("ColorSpace"), int32_t(c.profile));
    m->SetValueString(kGlobal, CF("Make"), CF("M"));
    // In TIFF a SHORT takes the first two of the four value bytes. In this byte order, a 1 wrongly
    // stored as four bytes would read back as 0.
    auto block = BlockOf(m, kQVStreamByteOrderBigEndian);
    auto doc = Structure(block);
    ASSERT_TRUE(doc) << c.profile;
    ASSERT_NE(Exif(doc), nullptr);
    // Compared unsigned, so 0xFFFF has to come back as 65535; a value sign-extended to -1 would
    // fail.
    EXPECT_EQ(uint32_t(Exif(doc)->GetEntry(40961)->GetInt32()), c.written) << c.profile;
    const TiffIFDEntry* pointer = Exif(doc)->GetEntry(40965);
    EXPECT_EQ(pointer != nullptr, c.interop) << c.profile;
    if (pointer) {
      ASSERT_NE(pointer->GetIFD(), nullptr);
      // "R03" marks Adobe RGB. It is what lets a reader tell that profile from the others written
      // as 0xFFFF.
      EXPECT_EQ(*pointer->GetIFD()->GetEntry(1)->GetString(), "R03");
    }
    Model back;
    ASSERT_EQ(ReadBlockInto(block, back), 0);
    // Starts at a value no row expects, so a result of 0 shows that the field really was set.
    int32_t code = -1;
    EXPECT_TRUE(back->GetValueInt32(kEXIF, CF("ColorSpace"), &code));
    EXPECT_EQ(uint32_t(code), c.readBack) << c.profile;
  }
}

TEST(ExifWrite, ExternalValuesStartAtEvenOffsets) {
  Model m;
  m->SetValueString(kGlobal, CF("Make"), CF("ABCDE"));     // 6 bytes with the NUL
  m->SetValueString(kGlobal, CF("Model"), CF("ABCDEFG"));  // 8 bytes
  // Four bytes with the NUL, which just fits in the entry itself, so this one needs no external
  // data.
  m->SetValueString(kGlobal, CF("Software"), CF("odd"));
  // A rational is eight bytes and therefore has to be stored outside its entry.
  m->SetValueRational(kGlobal, CF("XResolution"), QVRational{72, 1});
  m->SetValueRational(kGlobal, CF("FNumber"), QVRational{28, 10});
  m->SetValueString(kGlobal, CF("LensModel"), CF("12345"));
  for (auto order : {kQVStreamByteOrderLittleEndian, kQVStreamByteOrderBigEndian}) {
    auto doc = Structure(BlockOf(m, order));
    ASSERT_TRUE(doc);
    // Both list elements need the same type for the loop to compile, hence the cast on the first
    // one.
    for (const TiffIFD* dir : {static_cast<const TiffIFD*>(doc->GetIFD(0)), Exif(doc)}) {
      ASSERT_NE(dir, nullptr);
      EXPECT_EQ(dir->GetOffset() % 2, 0u);
      for (size_t i = 0; i < dir->GetEntryCount(); ++i) {
        const TiffIFDEntry* e = dir->GetEntryAt(i);
        // Only for external data is the value field an offset. For a value held in the entry, it
        // contains the value itself, which may well be odd.
        if (e->HasExternalData()) {
          EXPECT_EQ(e->GetValueField() % 2, 0u) << e->GetTag();
        }
      }
    }
    // Even offsets alone would not show that they point to the right place, so one external text
    // is read through its offset.
    EXPECT_EQ(*Exif(doc)->GetEntry(42036)->GetString(), "12345");
  }
}

TEST(ExifRead, FieldsAndActions) {
  Model m;
  m->SetValueString(kGlobal, CF("Make"), CF("Canon"));
  // EXIF uses 2 for inches and 3 for centimetres, one higher than the model, so reading has to
  // undo the shift made in writing to arrive at 2 again.
  m->SetValueInt32(kGlobal, CF("ResolutionUnit"), 2);  // per centimetre
  m->SetValueRational(kGlobal, CF("XResolution"), QVRational{2835, 100});
  // Set as a plain string but read back below as a list with one item.
  m->SetValueString(kGlobal, CF("Artist"), CF("Ann"));
  // Minutes of 3050/100 are 30.5. Reading moves the fraction into the seconds: 30 whole minutes
  // and 0.5 x 60 = 30 seconds.
  m->SetValueGPSCoordinate(kGlobal, CF("GPSLatitude"), {{10, 1}, {3050, 100}, {0, 1}});
  // A time of day carried in the coordinate type: hours, minutes and seconds take the places of
  // degrees, minutes and seconds.
  m->SetValueGPSCoordinate(kGPS, CF("GPSTimeStamp"), {{12, 1}, {34, 1}, {56, 1}});
  // Text outside ASCII, to show that the comment's character encoding survives both directions.
  m->SetValueString(kEXIF, CF("UserComment"), CF("Grüße"));
  QVDateRef d = Date("2020:01:02 03:04:05");
  m->SetValueDate(kGlobal, CF("DateTimeOriginal"), d);
  QVDateRelease(d);
  Model back;
  // Fields set as global come back under the EXIF and GPS namespaces, which is where the checks
  // below look for them.
  ASSERT_EQ(ReadBlockInto(BlockOf(m), back), 0);

  EXPECT_EQ(Text(back->GetValueString(kEXIF, CF("Make"))), "Canon");
  int32_t unit = 0;
  EXPECT_TRUE(back->GetValueInt32(kEXIF, CF("ResolutionUnit"), &unit));
  EXPECT_EQ(unit, 2);
  QVRational x{};
  EXPECT_TRUE(back->GetValueRational(kEXIF, CF("XResolution"), &x));
  // The fraction is kept as written and not reduced to 567/20.
  EXPECT_EQ(x.numerator, 2835);
  EXPECT_EQ(x.denominator, 100);
  const MetaDataEntry* artist = back->GetListData(kEXIF, CF("Artist"));
  ASSERT_NE(artist, nullptr);
  ASSERT_EQ(artist->GetListCount(), 1);
  EXPECT_EQ(Text(artist->GetListItem(0)->GetString()), "Ann");
  _QVGPSCoordinate gps{};
  EXPECT_TRUE(back->GetValueGPSCoordinate(kGPS, CF("GPSLatitude"), &gps));
  EXPECT_EQ(gps.minutes.numerator, 30);
  EXPECT_EQ(gps.minutes.denominator, 1);
  // Compared as a quotient, because the denominator chosen for the seconds is not part of what is
  // checked.
  EXPECT_FLOAT_EQ(float(gps.seconds.numerator) / float(gps.seconds.denominator), 30.0f);
  // The time stamp keeps its minutes and seconds.
  _QVGPSCoordinate stamp{};
  EXPECT_TRUE(back->GetValueGPSCoordinate(kGPS, CF("GPSTimeStamp"), &stamp));
  EXPECT_EQ(stamp.degrees.numerator, 12);
  EXPECT_EQ(stamp.minutes.numerator, 34);
  EXPECT_FLOAT_EQ(float(stamp.seconds.numerator) / float(stamp.seconds.denominator), 56.0f);
  EXPECT_EQ(Text(back->GetValueString(kEXIF, CF("UserComment"))), "Grüße");
  QVDateComponents c{};
  // Dates fetched from the model are borrowed: this one is not released here, unlike the one made
  // by Date().
  ASSERT_NE(back->GetValueDate(kEXIF, CF("DateTimeOriginal")), nullptr);
  QVDateGetComponents(back->GetValueDate(kEXIF, CF("DateTimeOriginal")), &c);
  EXPECT_EQ(c.year, 2020);
  EXPECT_EQ(c.second, 5);
}

TEST(ExifRead, ZoneOfOffsetTimeSurvivesTheText) {
  // "+05:30" in OffsetTimeOriginal gives the date a zone of 330 minutes; written again, the
  // text carries it, and that text read back gives the same zone.
  TiffBytes t;
  // The offsets are counted by hand. The header fills bytes 0 to 7, and the main directory takes 2
  // + 12 + 4 bytes from 8, which puts the EXIF directory at 26.
  t.header(8);
  t.u16(1);
  t.entry(34665, kTiffTypeLong, 1, 26);
  t.u32(0);
  t.u16(2);  // EXIF directory at 26
  // The data area follows the EXIF directory's count, two entries and closing link: 26 + 2 + 24 +
  // 4 = 56. The date text takes the 20 bytes from there.
  t.entry(36867, kTiffTypeAscii, 20, 26 + 2 + 24 + 4);
  t.entryBytes(36881, kTiffTypeAscii, 7, "");
  // Seven bytes do not fit in an entry, so its value field is overwritten with an offset. The
  // second entry starts at 40 and its value field at 48; the text lies at 56 + 20 = 76.
  t.put32(26 + 2 + 12 + 8, 26 + 2 + 24 + 4 + 20);
  t.u32(0);
  // The explicit length keeps the NUL, which the entry's count of 20 includes. The two texts have
  // to be appended in this order to match the offsets above.
  t.raw(std::string("2021:03:04 05:06:07\0", 20));
  t.raw(std::string("+05:30\0", 7));
  Model m;
  ASSERT_EQ(ReadBlockInto(t.b, m), 0);
  QVDateRef date = m->GetValueDate(kEXIF, CF("DateTimeOriginal"));
  ASSERT_NE(date, nullptr);
  QVDateComponents c{};
  QVDateGetComponents(date, &c);
  // 5 hours and 30 minutes are 5 x 60 + 30 = 330 minutes.
  EXPECT_EQ(c.extraValue, 330);
  const std::string text = TiffMetaDataUtils::DateToString(date);
  EXPECT_EQ(text, "2021:03:04 05:06:07+05:30");

  // Through the XMP date record and back, the zone stays 330 minutes east of UTC.
  QVXMPDateTime record{};
  ASSERT_EQ(XMPIO::QVDateToXMPDate(date, &record), 0);
  EXPECT_EQ(record.zone, 330);
  QVDateRef back = nullptr;
  ASSERT_EQ(XMPIO::XMPDateToQVDate(record, &back), 0);
  QVDateComponents b{};
  QVDateGetComponents(back, &b);
  EXPECT_EQ(b.extraValue, 330);
  EXPECT_EQ(TiffMetaDataUtils::DateToString(back), text);
  // This date was created by the conversion and is released here; the one it came from still
  // belongs to the model.
  QVDateRelease(back);
}

TEST(ExifRead, UncalibratedWithoutInteroperabilityIsNoProfile) {
  // 0xFFFF with an interoperability directory that says "THM", and with a pointer that
  // leaves the block: neither is Adobe RGB, and the block still reads.
  for (uint32_t interopOffset : {50u, 4000u}) {
    TiffBytes t;
    t.header(8);
    t.u16(1);
    t.entry(34665, kTiffTypeLong, 1, 26);
    t.u32(0);
    t.u16(2);  // EXIF directory at 26: ColorSpace, interoperability pointer
    // Both bytes are equal, so the value is 0xFFFF in either byte order.
    t.entryBytes(40961, kTiffTypeShort, 1, "\xFF\xFF");
    t.entry(40965, kTiffTypeLong, 1, interopOffset);
    t.u32(0);
    t.u16(1);  // interoperability directory at 50
    t.entryBytes(1, kTiffTypeAscii, 4, std::string("THM\0", 4));
    t.u32(0);
    Model m;
    ASSERT_EQ(ReadBlockInto(t.b, m), 0) << interopOffset;
    // Starts at -1 to separate a colour space that is present with code 0, as expected, from one
    // that was never set.
    int32_t code = -1;
    EXPECT_TRUE(m->GetValueInt32(kEXIF, CF("ColorSpace"), &code));
    EXPECT_EQ(code, 0) << interopOffset;
  }
}

TEST(ExifRead, EmptyBlockHoldsNothingAndBrokenHeaderFails) {
  Model empty;
  // No bytes at all count as a block without fields: the read succeeds and adds nothing to the
  // model.
  EXPECT_EQ(ReadBlockInto({}, empty), 0);
  EXPECT_EQ(empty->GetCount(), 0u);
  struct Case {
    std::vector<uint8_t> bytes;
    // The two failures have different codes: data that ends too early gives the range error, and
    // an unknown byte order mark gives -1.
    int rc;
  } cases[] = {
      {{'I', 'I', 42, 0}, kQVDocErrTiffRange},  // no first offset
      {{'X', 'X', 42, 0, 8, 0, 0, 0}, -1},      // neither byte order
  };
  for (const auto& c : cases) {
    // A new model for each row, so that nothing read in one case can carry over to the next.
    Model m;
    EXPECT_EQ(ReadBlockInto(c.bytes, m), c.rc);
  }
}
