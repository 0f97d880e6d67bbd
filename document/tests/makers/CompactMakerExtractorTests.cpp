// The Samsung SRW, Pentax PEF, Minolta MRW, Nikon NRW and Leica RWL extractors on built files:
// lens names from the makers' tables, maker-note byte orders, which directory gives which preview,
// and the faults of the MRW block walk.
#include <gtest/gtest.h>

#include <cstring>

#include "CImageDoc.h"
#include "CImagePreviewExtractorNikonNRW.h"
#include "DocHandles.h"
#include "MetaData.h"
#include "NoteBlockBuilder.h"
#include "PreviewTestSupport.h"
#include "QVColorProfile.h"
#include "QVImageFormat.h"
#include "QVMetaData.h"

namespace {

using notetest::NoteBlock;
using previewtest::JpegBytes;
using previewtest::TiffBuilder;

// Builds small raw files in memory, runs them through extraction under a chosen file name, and
// compares names, sizes and colour space with expected text. Each maker has a builder, which lays
// out TIFF directories or MRW blocks with a maker note inside, followed by tests that vary one
// builder argument at a time. The extraction wrapper holds the result code and the document, and
// its helpers turn missing previews into text. The Nikon note is also parsed directly, at a chosen
// position, so that its offset arithmetic is tested apart from the file around it.
struct CompactExtracted : previewtest::Extracted {
  CompactExtracted(const std::string& name, const std::vector<uint8_t>& bytes, int32_t kinds)
      : Extracted(name, bytes, kinds | kQVPreviewNoSidecar) {}
  // The getter's own result is ignored: the code starts at 0, so 0 is what a test sees when no
  // colour space was stored, as in the Samsung file without EXIF.
  int32_t ColorSpace() const {
    int32_t code = 0;
    QVMetaDataGetColorSpace(Ref(Meta()), &code);
    return code;
  }
  // A missing image becomes "none", so a test compares text in both cases and never asks a null
  // image for its size.
  static std::string Size(QVImageRef image) {
    return image ? std::to_string(QVImageGetWidth(image)) + "x" + std::to_string(QVImageGetHeight(image)) : "none";
  }
  // The full-size preview wins over the intermediate one. Tests using this check the size of the
  // large image, not which of the two slots holds it.
  std::string Large() const {
    return Size(doc->GetFullSizePreview() ? doc->GetFullSizePreview() : doc->GetIntermediatePreview());
  }
};

// Tag 513 points to the JPEG and tag 514 gives its byte count, so both must come from the same
// blob. The directory must already exist in the builder.
void AddOldStylePreview(TiffBuilder* t, int dir, int32_t width, int32_t height) {
  const std::vector<uint8_t> jpeg = JpegBytes(width, height);
  t->BlobPointer(dir, 513, t->AddBlob(jpeg));
  t->Long(dir, 514, {uint32_t(jpeg.size())});
}

// ---- Samsung ----

// An SRW: IFD0 with two SubIFDs (a 160x120 and a 1024x683 JPEG at 513/514) and, with EXIF, a
// maker note (directory at its byte 0) with lens type, lens serial number and colour space.
std::vector<uint8_t> SrwFile(bool withExif, uint32_t lensType, const char* exifLensModel, uint32_t colorSpace) {
  TiffBuilder t;
  // The two sub-directories are reached through tag 330 alone, and the EXIF directory below
  // through tag 34665.
  const int ifd0 = t.AddDir(), sub0 = t.AddDir(false), sub1 = t.AddDir(false);
  t.Ascii(ifd0, 271, "SAMSUNG");
  t.Ascii(ifd0, 272, "NX300");
  t.DirPointer(ifd0, 330, {sub0, sub1});
  AddOldStylePreview(&t, sub0, 160, 120);
  AddOldStylePreview(&t, sub1, 1024, 683);
  if (withExif) {
    const int exif = t.AddDir(false);
    t.DirPointer(ifd0, 34665, {exif});
    // With a null name the EXIF lens tag is left out, so the lens type in the maker note is the
    // one source left for a name.
    if (exifLensModel) t.Ascii(exif, 0xA434, exifLensModel);
    NoteBlock n(false, "", 0);
    const std::vector<uint8_t> note =
        n.Build({n.Short(0xA003, lensType), n.Ascii(0xA005, "LS0012345"), n.Short(0xA011, colorSpace)});
    // The note goes in as opaque bytes (type 7) whose count is its full length. Its serial number
    // takes 10 bytes with the closing zero, too many for an entry's four value bytes, so it is
    // found by an offset that NoteBlock has already fixed.
    t.BlobEntry(exif, 37500, 7, t.AddBlob(note), uint32_t(note.size()));
  }
  return t.Build();
}

}  // namespace

// The table supplies name and make together. When the file names the lens itself, the table's make
// is not added, so "Other 50mm F1.4" comes with an empty make even though type 21 has a row.
TEST(SamsungSRW, LensNamedByTypeUnlessTheFileNamesOne) {
  struct Case {
    uint32_t lensType;
    const char* exifLensModel;
    const char* lensModel;
    const char* lensMake;
  } cases[] = {
      {21, nullptr, "Samsung NX 300mm F2.8 ED OIS", "Samsung"},
      {1, nullptr, "Samsung NX 30mm F2 Pancake", "Samsung"},
      {16, nullptr, "", ""},  // not in the table
      {21, "Other 50mm F1.4", "Other 50mm F1.4", ""},
  };
  for (const Case& c : cases) {
    CompactExtracted x("photo.srw", SrwFile(true, c.lensType, c.exifLensModel, 0), kQVPreviewMetaData);
    ASSERT_EQ(x.result, 0) << c.lensType;
    EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), c.lensModel) << c.lensType;
    EXPECT_EQ(x.Text(&MetaData::GetLensMakeCopy), c.lensMake) << c.lensType;
    EXPECT_EQ(x.Text(&MetaData::GetLensSerialNumberCopy), "LS0012345");
  }
}

TEST(SamsungSRW, PreviewsFromSubDirectoriesAndTheMakersName) {
  // Both files hold the same previews. Without EXIF there is no maker note, so the colour space
  // alone differs between the two runs.
  for (bool withExif : {true, false}) {
    CompactExtracted x("photo.srw", SrwFile(withExif, 2, nullptr, 1), kQVPreviewAny);
    ASSERT_EQ(x.result, 0);
    // The file spells the make "SAMSUNG"; the stored make is expected in the maker's usual
    // spelling.
    EXPECT_EQ(x.Text(&MetaData::GetMakeCopy), "Samsung");
    EXPECT_EQ(CompactExtracted::Size(x.doc->GetThumbnail()), "160x120");
    EXPECT_EQ(x.Large(), "1024x683");
    // The maker note's colour space 1 is Adobe RGB once every sub-directory was read.
    EXPECT_EQ(x.ColorSpace(), withExif ? int32_t(kQVColorProfileStandardAdobeRGB1998) : 0) << withExif;
  }
}

namespace {

// ---- Pentax ----

// A big-endian PEF: IFD0 (EXIF with the maker note), IFD1 with a 160x120 and IFD2 with a 640x424
// JPEG. The note is "PENTAX \0MM" (offsets from its start) unless `plainNote`: then "AOC\0MM" in
// a little-endian file, with values in line only.
std::vector<uint8_t> PefFile(int directories, uint8_t lens0, uint8_t lens1, uint32_t cameraInfoWords,
                             bool plainNote = false) {
  // The plain form makes the file little-endian while the note below stays big-endian, so a reader
  // that took the note's byte order from the file would misread it.
  TiffBuilder t(!plainNote);
  const int ifd0 = t.AddDir();
  t.Ascii(ifd0, 271, "PENTAX");
  t.Ascii(ifd0, 272, "PENTAX K-5");
  const int exif = t.AddDir(false);
  t.DirPointer(ifd0, 34665, {exif});
  // The count covers the chained directories and not EXIF: 2 gives IFD0 and IFD1, 3 adds IFD2 with
  // the larger JPEG.
  if (directories >= 2) AddOldStylePreview(&t, t.AddDir(), 160, 120);
  if (directories >= 3) AddOldStylePreview(&t, t.AddDir(), 640, 424);
  // The explicit lengths 6 and 10 are needed because both marks contain a zero byte; built from
  // the bare literal, the strings would end at "AOC" and "PENTAX ".
  NoteBlock n(true, plainNote ? std::string("AOC\0MM", 6) : std::string("PENTAX \0MM", 10), 0);
  // These three values take at most four bytes each, so they sit inside their entries and need no
  // offset. That is why both note forms can carry them.
  std::vector<notetest::NoteEntry> entries = {
      {0x0000, 1, 4, {4, 0, 0, 0}}, n.Long(0x0037, 1), {0x003F, 1, 2, {lens0, lens1}}};
  // The 8-byte value and the camera-info words are too long to sit inside an entry. They need
  // offsets, so the plain form leaves them out.
  if (!plainNote) {
    std::vector<uint32_t> words(cameraInfoWords, 0);
    // The serial number is the fifth word. With four words there is no place for it, and the check
    // also keeps the write inside the vector.
    if (cameraInfoWords >= 5) words[4] = 1234567;
    entries.push_back({0x0207, 7, 8, {1, 2, 3, 4, 5, 6, 7, 8}});
    entries.push_back({0x0215, 4, cameraInfoWords, n.U32(words)});
  }
  const std::vector<uint8_t> note = n.Build(entries);
  t.BlobEntry(exif, 37500, 7, t.AddBlob(note), uint32_t(note.size()));
  return t.Build();
}

}  // namespace

// The two bytes form the lookup key: 3 and 17 give 3 * 256 + 17 = 785. Type 0 has no name, and
// then the make stays empty as well.
TEST(PentaxPEF, LensTypesFromTheTable) {
  struct Case {
    uint8_t lens0, lens1;  // 16-bit type = lens0 << 8 | lens1
    const char* make;
    const char* model;
  } cases[] = {
      {3, 17, "Pentax", "smc PENTAX-FA SOFT 85mm f/2.8"},              // 785
      {3, 23, "Sigma", "smc PENTAX-F 100-300mm f/4.5-5.6"},            // 791: the first of its rows
      {13, 254, "Pentax", "smc PENTAX-DA 645 25mm f/4 AL IF SDM AW"},  // 3582
      {21, 1, "Pentax", "01 Standard Prime 8.5mm f/1.9"},              // 5377, the last row
      {0, 0, "", ""},
  };
  for (const Case& c : cases) {
    CompactExtracted x("photo.pef", PefFile(3, c.lens0, c.lens1, 5), kQVPreviewMetaData);
    ASSERT_EQ(x.result, 0) << c.model;
    EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), c.model);
    EXPECT_EQ(x.Text(&MetaData::GetLensMakeCopy), c.make);
  }
}

// Five camera-info words reach the serial number and four stop just before it, which is no error.
// The plain note has no camera info at all, yet its lens and colour space are still read.
TEST(PentaxPEF, MakerNoteFormsAndSerialNumber) {
  struct Case {
    bool plainNote;
    uint32_t cameraInfoWords;
    const char* serial;
  } cases[] = {{false, 5, "1234567"}, {false, 4, ""}, {true, 0, ""}};
  for (const Case& c : cases) {
    CompactExtracted x("photo.pef", PefFile(3, 3, 17, c.cameraInfoWords, c.plainNote), kQVPreviewMetaData);
    ASSERT_EQ(x.result, 0);
    EXPECT_EQ(x.Text(&MetaData::GetCameraSerialNumberCopy), c.serial) << c.cameraInfoWords;
    // Read big-endian from byte 6 of an "AOC" note in a little-endian file: colour space 1.
    EXPECT_EQ(x.ColorSpace(), int32_t(kQVColorProfileStandardAdobeRGB1998)) << c.plainNote;
    EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "smc PENTAX-FA SOFT 85mm f/2.8");
  }
}

TEST(PentaxPEF, PreviewDirectories) {
  CompactExtracted all("photo.pef", PefFile(3, 3, 17, 5), kQVPreviewAny);
  ASSERT_EQ(all.result, 0);
  EXPECT_EQ(CompactExtracted::Size(all.doc->GetThumbnail()), "160x120");
  EXPECT_EQ(all.Large(), "640x424");
  // Two directories and a full-size request: the second is passed over, the third is missing.
  CompactExtracted two("photo.pef", PefFile(2, 3, 17, 5), kQVPreviewFullSize);
  EXPECT_EQ(two.result, 1026);
  // The failed request still leaves a document behind, holding what was read from IFD0. The
  // assertion stops the test before a null document is used.
  ASSERT_TRUE(two.doc);
  EXPECT_EQ(two.Text(&MetaData::GetModelCopy), "PENTAX K-5");
}

namespace {

// ---- Minolta ----

void PutBig32(std::vector<uint8_t>* out, uint32_t v) {
  // Highest byte first: 3000, or 0x0BB8, is written as 00 00 0B B8.
  for (int i = 3; i >= 0; --i) out->push_back(uint8_t(v >> (8 * i)));
}

// The length is passed apart from the data, so a block can claim more bytes than it holds. The tag
// must have at least three characters, since exactly three are copied after the leading zero byte.
void MrwBlock(std::vector<uint8_t>* out, const char* tag, const std::vector<uint8_t>& data, uint32_t length) {
  out->push_back(0);
  out->insert(out->end(), tag, tag + 3);
  PutBig32(out, length);
  out->insert(out->end(), data.begin(), data.end());
}

// Height comes before width, both big-endian: 2000 puts 07 D0 at bytes 12 and 13, and 3000 puts 0B
// B8 at bytes 14 and 15.
std::vector<uint8_t> Prd(uint16_t height, uint16_t width) {
  std::vector<uint8_t> d(24, 0);
  d[12] = uint8_t(height >> 8), d[13] = uint8_t(height);
  d[14] = uint8_t(width >> 8), d[15] = uint8_t(width);
  return d;
}

// The block's data is a complete big-endian TIFF file. Its EXIF size, 2560x1920, differs from the
// picture block's 3000x2000, so a test can tell which of them was used.
std::vector<uint8_t> Ttw(bool exifSize) {
  TiffBuilder t(true);
  const int ifd0 = t.AddDir(), exif = t.AddDir(false);
  t.Ascii(ifd0, 271, "Minolta Co., Ltd.");
  t.Ascii(ifd0, 272, "DiMAGE A1");
  t.DirPointer(ifd0, 34665, {exif});
  t.Short(exif, 34855, {400});
  if (exifSize) {
    t.Long(exif, 0xA002, {2560});
    t.Long(exif, 0xA003, {1920});
  }
  return t.Build();
}

struct MrwPart {
  const char* tag;
  std::vector<uint8_t> data;
  // Added to the real data size to give the stored length. With 100 on the last block, the length
  // reaches 100 bytes past the end of the file.
  int64_t lengthDelta = 0;
};

std::vector<uint8_t> MrwFile(const std::vector<MrwPart>& parts) {
  std::vector<uint8_t> out = {0, 'M', 'R', 'M'};
  // The header's own length stays 0, and the tests expect the blocks that follow it to be found
  // all the same.
  PutBig32(&out, 0);
  for (const MrwPart& p : parts) MrwBlock(&out, p.tag, p.data, uint32_t(int64_t(p.data.size()) + p.lengthDelta));
  return out;
}

}  // namespace

// An unknown first tag ends the walk without an error, so the valid TIFF block after it gives no
// model. A block that runs past the file does give an error, but the size from the earlier picture
// block is kept.
TEST(MinoltaMRW, BlocksGiveMetadataAndSize) {
  struct Case {
    const char* name;
    std::vector<MrwPart> parts;
    int result;
    const char* size;
    const char* model;
  } cases[] = {
      {"picture block", {{"PRD", Prd(2000, 3000)}, {"WBG", {1, 2, 3, 4}}}, 0, "3000x2000", ""},
      {"TIFF block's EXIF wins", {{"PRD", Prd(2000, 3000)}, {"TTW", Ttw(true)}}, 0, "2560x1920", "DiMAGE A1"},
      {"TIFF block without a size", {{"PRD", Prd(2000, 3000)}, {"TTW", Ttw(false)}}, 0, "3000x2000", "DiMAGE A1"},
      {"unknown first tag", {{"XYZ", Prd(2000, 3000)}, {"TTW", Ttw(true)}}, 0, "none", ""},
      {"picture block of 4 bytes", {{"PRD", {1, 2, 3, 4}}, {"TTW", Ttw(false)}}, 0, "none", "DiMAGE A1"},
      {"block past the file", {{"PRD", Prd(2000, 3000)}, {"TTW", Ttw(true), 100}}, 1029, "3000x2000", ""},
  };
  for (const Case& c : cases) {
    CompactExtracted x("photo.mrw", MrwFile(c.parts), kQVPreviewAny);
    EXPECT_EQ(x.result, c.result) << c.name;
    ASSERT_TRUE(x.doc) << c.name;
    _QVSize size{0, 0};
    // The width check makes a reported size of zero count as "none", the same as no size at all.
    const bool has = x.Meta()->GetDimensions(&size) && size.width > 0;
    EXPECT_EQ(has ? std::to_string(size.width) + "x" + std::to_string(size.height) : "none", c.size) << c.name;
    EXPECT_EQ(x.Text(&MetaData::GetModelCopy), c.model) << c.name;
    EXPECT_EQ(x.doc->GetThumbnail(), nullptr);
  }
}

TEST(MinoltaMRW, WalkEndsAfterSixtyFourBlocks) {
  // The picture block is the 201st. A walk that ran on to the end would report 20x10, and stopping
  // early still counts as success.
  std::vector<MrwPart> parts(200, MrwPart{"WBG", {0, 0, 0, 0}});
  parts.push_back({"PRD", Prd(10, 20)});
  CompactExtracted x("photo.mrw", MrwFile(parts), kQVPreviewAny);
  EXPECT_EQ(x.result, 0);
  _QVSize size{0, 0};
  EXPECT_FALSE(x.Meta()->GetDimensions(&size) && size.width > 0) << "the picture block lies beyond the 64th";
}

namespace {

// ---- Nikon NRW ----

// The "Nikon" maker note: its little-endian TIFF at byte 10 with colour space, serial number,
// lens rationals and a preview directory whose 0x0201 is `previewValue`.
std::vector<uint8_t> NrwNote(std::vector<std::pair<int32_t, int32_t>> lens, uint32_t previewValue,
                             uint32_t previewLength) {
  // Offsets in this inner TIFF count from its own first byte, which lies 10 bytes into the note,
  // after the mark and the four bytes that follow it.
  TiffBuilder inner;
  const int main = inner.AddDir(), previewDir = inner.AddDir(false);
  // The preview offset is written as a plain number and not as a pointer the builder fills in, so
  // the caller must work out a value that fits.
  inner.Long(previewDir, 0x0201, {previewValue});
  inner.Long(previewDir, 0x0202, {previewLength});
  inner.DirPointer(main, 0x0011, {previewDir});
  inner.Ascii(main, 0x001D, "3004321");
  inner.Short(main, 0x001E, {2});
  inner.Rational(main, 0x0084, lens, true);
  const std::vector<uint8_t> body = inner.Build();
  std::vector<uint8_t> note = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0};
  note.insert(note.end(), body.begin(), body.end());
  return note;
}

// Parses a note placed after `at` zero bytes, so its position in the stream is not 0 and offsets
// that forget the note's start give wrong results. The result starts at -1, which the tests do not
// accept as success.
struct NrwParsed {
  NikonNRWMakerNote record;
  int result = -1;
  NrwParsed(const std::vector<uint8_t>& note, uint64_t at) {
    std::vector<uint8_t> file(at, 0);
    file.insert(file.end(), note.begin(), note.end());
    CFDataRef data = CFDataCreate(nullptr, file.data(), CFIndex(file.size()));
    QVStreamRef stream = QVStreamCreateForData(data);
    CFRelease(data);
    QVStreamOpen(stream);
    QVRef<CImagePreviewExtractorNikonNRW> extractor(new CImagePreviewExtractorNikonNRW);
    result = extractor->parseNikonMakerNote(stream, at, note.size(), &record);
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
};

}  // namespace

// The four rationals are shortest and longest focal length, then the aperture at each: 18/10
// prints as 1.8. When both ends are equal, one focal length and one aperture are printed.
TEST(NikonNRW, MakerNoteLensTextAndPreviewPosition) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> lens;
    const char* text;
  } cases[] = {
      {{{10, 1}, {30, 1}, {18, 10}, {49, 10}}, "10.0-30.0mm f/1.8-f/4.9"},
      {{{50, 1}, {50, 1}, {14, 10}, {14, 10}}, "50.0mm f/1.4"},
      {{{50, 1}, {50, 0}, {14, 10}, {14, 10}}, ""},  // a zero denominator names nothing
  };
  for (const Case& c : cases) {
    NrwParsed p(NrwNote(c.lens, 1000, 777), 5000);
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.record.lensDescription, c.text);
    // These values are expected in the zero-denominator case too: an unusable lens does not
    // discard the rest of the note.
    EXPECT_EQ(p.record.previewPosition, 6010u) << "note at 5000 + value 1000 + TIFF start 10";
    EXPECT_EQ(p.record.previewLength, 777u);
    EXPECT_EQ(p.record.serialNumber, "3004321");
    EXPECT_EQ(p.record.colorSpace, uint32_t(kQVColorProfileStandardAdobeRGB1998));
  }
  // Without the mark nothing is read, and that is no failure.
  std::vector<uint8_t> unmarked = NrwNote(cases[0].lens, 1000, 777);
  unmarked[0] = 'X';
  NrwParsed none(unmarked, 5000);
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(none.record.previewPosition, 0u);
}

TEST(NikonNRW, PreviewsOfFirstDirectoryMakerNoteAndSubDirectories) {
  // The note's preview JPEG sits inside the note, right after its TIFF block; it is stored
  // whatever was asked for, and its size makes it the thumbnail.
  const std::vector<uint8_t> preview = JpegBytes(320, 240);
  const std::vector<std::pair<int32_t, int32_t>> lens = {{10, 1}, {30, 1}, {18, 10}, {49, 10}};
  std::vector<uint8_t> note = NrwNote(lens, 0, 0);
  // The first build only serves to learn the note's size, which does not change when the two
  // numbers are filled in. The offset counts from the inner TIFF at byte 10: for a note of 200
  // bytes it is 190, and 10 + 190 is the first byte of the JPEG appended next.
  note = NrwNote(lens, uint32_t(note.size() - 10), uint32_t(preview.size()));
  note.insert(note.end(), preview.begin(), preview.end());
  TiffBuilder t;
  const int ifd0 = t.AddDir(), exif = t.AddDir(false), sub = t.AddDir(false);
  t.Ascii(ifd0, 271, "NIKON");
  t.Ascii(ifd0, 272, "COOLPIX P7700");
  AddOldStylePreview(&t, ifd0, 160, 120);
  t.DirPointer(ifd0, 330, {sub});
  t.DirPointer(ifd0, 34665, {exif});
  t.BlobEntry(exif, 37500, 7, t.AddBlob(note), uint32_t(note.size()));
  AddOldStylePreview(&t, sub, 1024, 768);
  const std::vector<uint8_t> file = t.Build();

  // The thumbnail shows which source won: 160x120 comes from IFD0 and 320x240 from the maker note.
  // The 1024x768 image of the sub-directory appears only for the full-size request.
  struct Case {
    int32_t kinds;
    const char* thumbnail;
    const char* large;
  } cases[] = {{kQVPreviewThumbnail, "160x120", "none"}, {kQVPreviewFullSize, "320x240", "1024x768"}};
  for (const Case& c : cases) {
    CompactExtracted x("photo.nrw", file, c.kinds);
    ASSERT_EQ(x.result, 0);
    EXPECT_EQ(CompactExtracted::Size(x.doc->GetThumbnail()), c.thumbnail) << c.kinds;
    EXPECT_EQ(x.Large(), c.large) << c.kinds;
    EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "10.0-30.0mm f/1.8-f/4.9");
    EXPECT_EQ(x.Text(&MetaData::GetCameraSerialNumberCopy), "3004321");
    EXPECT_EQ(x.ColorSpace(), int32_t(kQVColorProfileStandardAdobeRGB1998));
  }
  // A metadata-only request still reads the maker note's serial number and lens, and no preview.
  CompactExtracted metadata("photo.nrw", file, kQVPreviewMetaDataOnly);
  ASSERT_EQ(metadata.result, 0);
  EXPECT_EQ(metadata.Text(&MetaData::GetCameraSerialNumberCopy), "3004321");
  EXPECT_EQ(metadata.Text(&MetaData::GetLensModelCopy), "10.0-30.0mm f/1.8-f/4.9");
  EXPECT_EQ(metadata.doc->GetThumbnail(), nullptr);
  EXPECT_EQ(metadata.Large(), "none");
  CompactExtracted all("photo.nrw", file, kQVPreviewAny);
  ASSERT_EQ(all.result, 0);
  // Either slot may hold the large preview here, so both are tried.
  EXPECT_NE(all.doc->GetIntermediatePreview() ? all.doc->GetIntermediatePreview() : all.doc->GetFullSizePreview(),
            nullptr);
}

namespace {

std::vector<uint8_t> RwlFile(const char* model) {
  TiffBuilder t;
  const int ifd0 = t.AddDir();
  t.Ascii(ifd0, 271, "LEICA CAMERA AG");
  t.Ascii(ifd0, 272, model);
  // Orientation 6 asks for a quarter turn and is the same for every model, so a difference in the
  // preview's shape comes from the model name.
  t.Short(ifd0, 274, {6});
  t.Short(ifd0, 0x0017, {200});
  const std::vector<uint8_t> jpeg = JpegBytes(640, 480);
  t.BlobEntry(ifd0, 0x2E, 7, t.AddBlob(jpeg), uint32_t(jpeg.size()));
  return t.Build();
}

}  // namespace

// The 640x480 JPEG is turned to 480x640 for the V-LUX but stays as stored for the D-LUX, whose
// name is matched without regard to case.
TEST(LeicaRWL, IsoAndTheUprightModel) {
  struct Case {
    const char* model;
    const char* preview;
  } cases[] = {{"D-LUX (Typ 109)", "640x480"}, {"d-lux (typ 109)", "640x480"}, {"V-LUX (Typ 114)", "480x640"}};
  for (const Case& c : cases) {
    CompactExtracted x("photo.rwl", RwlFile(c.model), kQVPreviewAny);
    ASSERT_EQ(x.result, 0) << c.model;
    int32_t iso = 0;
    EXPECT_TRUE(x.Meta()->GetISO(&iso));
    EXPECT_EQ(iso, 200);
    EXPECT_EQ(x.Large(), c.preview) << c.model;
    EXPECT_EQ(x.ColorSpace(), int32_t(kQVColorProfileStandardSRGB));
  }
  // The bytes equal those of the first case above; the leading underscore in the file name alone
  // changes the result from sRGB to Adobe RGB.
  CompactExtracted adobe("_photo.rwl", RwlFile("D-LUX (Typ 109)"), kQVPreviewAny);
  EXPECT_EQ(adobe.ColorSpace(), int32_t(kQVColorProfileStandardAdobeRGB1998));
}
