// Building and writing TIFF structures: values read back in both byte orders, standard
// types, even data offsets, sub-directories after their parent's data, the thumbnail.
#include <gtest/gtest.h>

#include "QVDocumentTypes.h"
#include "TiffDoc.h"
#include "TiffFixture.h"

namespace {

// Writes doc into a new memory stream and reads it back.
QVRef<TiffDoc> RoundTrip(TiffDoc* doc, std::vector<uint8_t>* bytes) {
  QVStreamRef out = OpenEmpty();
  doc->SetStream(out);
  // EXPECT rather than ASSERT in this helper, since GoogleTest's fatal assertions need a function
  // that returns void.
  EXPECT_EQ(doc->Write(), 0);
  *bytes = StreamBytes(out);
  QVStreamRelease(out);
  QVStreamRef in = OpenBytes(*bytes);
  // The reading document is given no byte order, so the order the test compares later has to come
  // from the file's own header.
  QVRef<TiffDoc> back(new TiffDoc());
  back->SetStream(in);
  QVStreamRelease(in);
  EXPECT_EQ(back->Read(0), 0);
  return back;
}

}  // namespace

TEST(TiffWrite, RoundTripInBothOrders) {
  for (QVStreamByteOrder order : {kQVStreamByteOrderLittleEndian, kQVStreamByteOrderBigEndian}) {
    QVRef<TiffDoc> doc(new TiffDoc());
    doc->SetByteOrder(order);
    TiffIFD* ifd0 = doc->AddIFD();
    ifd0->SetString("Make", "Vintrel!");  // 9 bytes: the next value would start odd
    ifd0->SetString("Model", "ab");       // inline with its NUL
    ifd0->SetInt32("Orientation", 6);
    ifd0->SetInt32("Orientation", 8);  // an integer set twice keeps one value
    ifd0->SetRational("XResolution", {300, 1});
    ifd0->SetRational("XResolution", {72, 1});  // a rational set twice gives two values
    // 70000 is above 65535 and needs a LONG, while 400 fits a SHORT. The types read back below
    // show that the width of the value picks the type.
    ifd0->SetInt32("ImageWidth", 70000);
    ifd0->SetInt32("ImageLength", 400);
    QVRef<TiffIFD> exif(new TiffIFD());
    exif->SetString("ExifVersion", "0231");
    // The snowman lies outside Latin-1, so a text path of one byte a character would lose it.
    exif->SetString("UserComment", "Zürich ☃");
    exif->SetString("DateTimeOriginal", "2021:03:04 05:06:07");
    QVRef<TiffIFD> gps(new TiffIFD());
    gps->SetString("GPSLatitudeRef", "N");
    gps->SetGPSCoordinate("GPSLatitude", {{45, 1}, {30, 1}, {15, 1}});
    ifd0->SetIFD("EXIFIFDOffset", exif.get());
    ifd0->SetIFD("GPSIFDOffset", gps.get());
    TiffIFD* ifd1 = doc->AddIFD();
    ifd1->SetInt32("Compression", 6);
    // The 0 is a placeholder that Write must replace with the thumbnail's real offset. If it
    // stayed 0, the check below would find the byte-order mark at the start of the file instead of
    // FF D8.
    ifd1->SetInt32("JpegIFOffset", 0);
    ifd1->SetInt32("JpegIFByteCount", 4);
    // The smallest JPEG framing, a start marker and an end marker, which matches the byte count of
    // 4 set above.
    ifd1->SetJpegData({0xFF, 0xD8, 0xFF, 0xD9});

    std::vector<uint8_t> bytes;
    auto back = RoundTrip(doc.get(), &bytes);
    ASSERT_EQ(back->GetIFDCount(), 2u);
    EXPECT_EQ(back->GetByteOrder(), order);
    TiffIFD* r0 = back->GetIFD(0);
    EXPECT_EQ(*r0->GetEntry("Make")->GetString(), "Vintrel!");
    EXPECT_EQ(*r0->GetEntry("Model")->GetString(), "ab");
    // The whole list is compared, so a leftover 6 from the first call would fail here, which
    // reading one value might miss.
    EXPECT_EQ(r0->GetEntry("Orientation")->GetInts(), std::vector<uint32_t>{8});
    ASSERT_EQ(r0->GetEntry("XResolution")->GetRationals().size(), 2u);
    EXPECT_EQ(r0->GetEntry("XResolution")->GetRationals()[1].numerator, 72);
    EXPECT_EQ(r0->GetEntry("ImageWidth")->GetType(), kTiffTypeLong);
    EXPECT_EQ(r0->GetEntry("ImageWidth")->GetInt32(), 70000);
    EXPECT_EQ(r0->GetEntry("ImageLength")->GetType(), kTiffTypeShort);
    TiffIFD* rexif = r0->GetIFD("EXIFIFDOffset");
    ASSERT_NE(rexif, nullptr);
    EXPECT_EQ(*rexif->GetEntry("ExifVersion")->GetString(), "0231");
    EXPECT_EQ(*rexif->GetEntry("UserComment")->GetString(), "Zürich ☃");
    EXPECT_EQ(*rexif->GetEntry("DateTimeOriginal")->GetString(), "2021:03:04 05:06:07");
    TiffIFD* rgps = r0->GetIFD("GPSIFDOffset");
    ASSERT_NE(rgps, nullptr);
    _QVGPSCoordinate c = rgps->GetEntry("GPSLatitude")->GetGPSCoordinate();
    EXPECT_EQ(c.degrees.numerator, 45);
    EXPECT_EQ(c.minutes.numerator, 30);
    EXPECT_EQ(c.seconds.numerator, 15);

    // Every external value, sub-directory and the thumbnail start at even offsets.
    for (TiffIFD* d : {r0, rexif, rgps, back->GetIFD(1)}) {
      for (size_t i = 0; i < d->GetEntryCount(); ++i) {
        TiffIFDEntry* e = d->GetEntryAt(i);
        // An inline value sits in the field itself, where an odd number is legal. The field is an
        // offset just for external data.
        if (e->HasExternalData()) {
          EXPECT_EQ(e->GetValueField() % 2, 0u) << e->GetTag();
        }
      }
    }
    // 513 is the tag behind JpegIFOffset, looked up in the second directory.
    const uint32_t thumb = uint32_t(back->GetEntry(1, 513)->GetInt32());
    EXPECT_EQ(thumb % 2, 0u);
    // Fatal, because the next two checks index the bytes at this offset.
    ASSERT_LE(thumb + 4, bytes.size());
    EXPECT_EQ(bytes[thumb], 0xFF);
    EXPECT_EQ(bytes[thumb + 1], 0xD8);
    // The sub-directories follow the data of their parent directory.
    EXPECT_GT(r0->GetEntry("EXIFIFDOffset")->GetValueField(), r0->GetEntry("Make")->GetValueField());
  }
}

// The tags go in as 274, 271, 282, with two unknown fields between them that must add nothing, so
// five calls leave three entries in rising order.
TEST(TiffWrite, BuiltDirectoriesStaySortedAndRefuseUnknownFields) {
  QVRef<TiffIFD> ifd(new TiffIFD());
  ifd->SetInt32("Orientation", 1);
  ifd->SetString("Make", "x");
  ifd->SetInt32(0x9999u, 3);
  ifd->SetString("NoSuchField", "x");
  ifd->SetRational(282u, {1, 1});
  ASSERT_EQ(ifd->GetEntryCount(), 3u);
  EXPECT_EQ(ifd->GetEntryAt(0)->GetTag(), 271);
  EXPECT_EQ(ifd->GetEntryAt(1)->GetTag(), 274);
  EXPECT_EQ(ifd->GetEntryAt(2)->GetTag(), 282);
  EXPECT_EQ(ifd->FindEntry(274), ifd->GetEntryAt(1));
  // 275 falls between the stored 274 and 282, so a lookup that returned the nearest position
  // instead of an exact match would be caught.
  EXPECT_EQ(ifd->FindEntry(275), nullptr);
  // Adding a tag that is present hands back the existing entry, so a directory holds no duplicate.
  EXPECT_EQ(ifd->AddEntryWithTag(274), ifd->GetEntryAt(1));
}
