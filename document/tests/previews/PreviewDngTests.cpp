// The DNG extractors on built files: preview colour spaces, the crop size of the raw
// sub-directory, the lens handed to the makers' lookups, the Sony private block's length
// check, the Leica and Pentax flows, and directories pointing back at themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "CTiffBasedRawPreviewExtractor.h"
#include "DocTestFiles.h"
#include "DocTestLog.h"
#include "MetaData.h"
#include "PreviewTestSupport.h"
#include "QVMetaData.h"

namespace {
using previewtest::Extracted;
using previewtest::JpegBytes;
using previewtest::SetEngineFiles;
using previewtest::TiffBuilder;

// A DNG as cameras and converters write them: IFD0 with a small uncompressed preview and the
// camera's names, SubIFD0 the CFA raw data, SubIFD1 a JPEG preview.
struct DngFile {
  // The raw photometric value is a parameter because the expected document size depends on it:
  // 32803 is colour filter array data, 34892 is linear raw. Tests may add entries to the finished
  // directories until they call Build.
  DngFile(const char* make, const char* model, uint32_t rawPhotometric = 32803) {
    ifd0 = tiff.AddDir();
    // The two sub-directories are reached through entry 330 of IFD0, written further down.
    sub0 = tiff.AddDir(false);
    sub1 = tiff.AddDir(false);
    tiff.Ascii(ifd0, 271, make);
    tiff.Ascii(ifd0, 272, model);
    // Subfile type 1 marks a reduced picture and 0, used for sub0, the main one. This is how IFD0
    // can come first in the file and still not be the raw picture.
    tiff.Long(ifd0, 254, {1});
    tiff.Long(ifd0, 256, {160});
    tiff.Long(ifd0, 257, {120});
    tiff.Short(ifd0, 259, {1});
    tiff.Short(ifd0, 262, {2});
    tiff.Short(ifd0, 277, {3});
    // Three bytes per pixel make 160 * 120 * 3 = 57600 bytes, the same number as in the strip
    // length entry 279; the two must change together.
    tiff.BlobPointer(ifd0, 273, tiff.AddBlob(std::vector<uint8_t>(160 * 120 * 3, 0x40)));
    tiff.Long(ifd0, 279, {160 * 120 * 3});
    tiff.DirPointer(ifd0, 330, {sub0, sub1});
    tiff.Long(sub0, 254, {0});
    tiff.Long(sub0, 256, {6080});
    tiff.Long(sub0, 257, {4032});
    tiff.Short(sub0, 262, {rawPhotometric});
    tiff.Short(sub0, 277, {1});
    // The crop size 6000 x 4000 is smaller than the stored 6080 x 4032, so a test can see which of
    // the two became the document's size. The scale entry after it is 1/1 and changes nothing.
    tiff.Rational(sub0, 0xC620, {{6000, 1}, {4000, 1}});
    tiff.Rational(sub0, 0xC61E, {{1, 1}, {1, 1}});
    const std::vector<uint8_t> jpeg = JpegBytes(1024, 683);
    tiff.Long(sub1, 254, {1});
    // Compression 7 with photometric 6 declares a JPEG strip in YCbCr, in contrast to the
    // uncompressed RGB strip of IFD0.
    tiff.Short(sub1, 259, {7});
    tiff.Short(sub1, 262, {6});
    tiff.BlobPointer(sub1, 273, tiff.AddBlob(jpeg));
    tiff.Long(sub1, 279, {uint32_t(jpeg.size())});
  }
  TiffBuilder tiff;
  // The indices returned by AddDir; tests use them to add entries to a directory or to point one
  // at another.
  int ifd0, sub0, sub1;
};

TEST(PreviewDng, PreviewsLandInTheirSlotsAndTheCropSizeIsTheDocumentSize) {
  struct Case {
    uint32_t photometric;
    int32_t width, height;
  } cases[] = {{32803, 6000, 4000}, {34892, 6080, 4032}};
  for (const Case& c : cases) {
    DngFile dng("Maker", "Model", c.photometric);
    Extracted x("photo.dng", dng.tiff.Build(), kQVPreviewAny);
    ASSERT_EQ(x.result, 0) << c.photometric;
    ASSERT_TRUE(x.doc);
    // With photometric 32803 the crop size 6000 x 4000 is expected, with 34892 the directory's own
    // 6080 x 4032, although both files carry the same crop entry.
    EXPECT_EQ(x.doc->GetWidth(), c.width) << c.photometric;
    EXPECT_EQ(x.doc->GetHeight(), c.height) << c.photometric;
    ASSERT_NE(x.doc->GetThumbnail(), nullptr);
    EXPECT_EQ(QVImageGetWidth(x.doc->GetThumbnail()), 160);
    ASSERT_NE(x.doc->GetIntermediatePreview(), nullptr);
    EXPECT_EQ(QVImageGetWidth(x.doc->GetIntermediatePreview()), 1024);
    // The largest preview is 1024 wide against a picture of 6000 or 6080, so nothing may land in
    // the full-size slot.
    EXPECT_EQ(x.doc->GetFullSizePreview(), nullptr);
  }
}

TEST(PreviewDng, PreviewColorSpaceGivesTheProfile) {
  struct Case {
    uint32_t value;
    QVColorProfileStandardProfile code;
  } cases[] = {
      {2, kQVColorProfileStandardSRGB}, {3, kQVColorProfileStandardAdobeRGB1998}, {4, kQVColorProfileStandardProPhoto}};
  for (const Case& c : cases) {
    DngFile dng("Maker", "Model");
    // Entry 0xC71A is the DNG preview colour space; it sits in IFD0, beside the entries of the
    // small preview.
    dng.tiff.Long(dng.ifd0, 0xC71A, {c.value});
    Extracted x("photo.dng", dng.tiff.Build(), kQVPreviewMetaData);
    ASSERT_EQ(x.result, 0);
    // The profile itself only where this machine can make the standard profile.
    if (QVColorProfileRef made = QVColorProfileCreateStandard(c.code)) {
      // A profile may be made and still report another code than the one asked for. The document's
      // profile is compared just where the code matches.
      if (QVColorProfileGetStandard(made) == c.code) {
        EXPECT_EQ(QVColorProfileGetStandard(x.doc->GetColorProfile()), c.code) << c.value;
      }
      QVColorProfileRelease(made);
    }
    int32_t space = 0;
    // The public function takes an opaque reference, so the MetaData pointer is cast to it. This
    // check runs on machines without the standard profile too, as the colour space number does not
    // depend on it.
    EXPECT_TRUE(QVMetaDataGetColorSpace(reinterpret_cast<QVMetaDataRef>(x.Meta()), &space));
    EXPECT_EQ(uint32_t(space), c.code);
    EXPECT_EQ(x.doc->GetThumbnail(), nullptr) << "metadata only: no preview read";
  }
}

// The recording lookup has no parameter through which a test could hand in its own state, so the
// call is kept in a global that the test resets before use.
struct CanonCall {
  int calls = 0;
  int32_t type = 0, minFocal = 0, maxFocal = 0;
} gCanon;

bool RecordCanonLens(int32_t lensType, int32_t minFocal, int32_t maxFocal, CFStringRef* outMake,
                     CFStringRef* outModel) {
  // The old count is read while the new value is being built, before the assignment replaces it,
  // so calls goes up by one and the other fields show the latest call.
  gCanon = CanonCall{gCanon.calls + 1, lensType, minFocal, maxFocal};
  *outMake = CFSTR("Canon");
  *outModel = CFSTR("Canon EF 24-105mm f/4L IS USM");
  // The caller receives both strings with a reference of its own to release; the retains balance
  // that release.
  CFRetain(*outMake);
  CFRetain(*outModel);
  return true;
}

TEST(PreviewDng, CanonLensInfoGoesToTheCanonLookup) {
  // The packet gives the lens as ID 237 and its range as rationals: 24/1 and 105/1 must reach the
  // lookup as 24 and 105. The two 0/0 entries are undefined apertures and must not stop the rest
  // from being used.
  const std::string packet =
      "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:aux='http://ns.adobe.com/exif/1.0/aux/' aux:LensID='237' "
      "aux:LensInfo='24/1 105/1 0/0 0/0'/></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
  DngFile dng("Canon", "Canon EOS 5D Mark III");
  // Entry 700 holds the XMP packet as plain bytes (type 1), so its count is the packet's length in
  // bytes.
  dng.tiff.BlobEntry(dng.ifd0, 700, 1, dng.tiff.AddBlob(std::vector<uint8_t>(packet.begin(), packet.end())),
                     uint32_t(packet.size()));
  PreviewMakerServices& services = GetPreviewMakerServices();
  const CanonLensLookup saved = services.canonLens;
  services.canonLens = RecordCanonLens;
  gCanon = CanonCall{};
  Extracted x("photo.dng", dng.tiff.Build(), kQVPreviewMetaData);
  // The table of lookups is shared by the whole process. It is put back before the first ASSERT,
  // because a failing ASSERT leaves the test at once and later tests would then call the recorder.
  services.canonLens = saved;
  ASSERT_EQ(x.result, 0);
  EXPECT_EQ(gCanon.calls, 1);
  EXPECT_EQ(gCanon.type, 237);
  EXPECT_EQ(gCanon.minFocal, 24);
  EXPECT_EQ(gCanon.maxFocal, 105);
  EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "Canon EF 24-105mm f/4L IS USM");
  EXPECT_EQ(x.Text(&MetaData::GetLensMakeCopy), "Canon");
}

int gSonyCalls = 0;
size_t gSonyLength = 0;
// Success is 0 for this lookup, while the Canon one answers true. The length is recorded because
// it shows how much of the private block was passed on.
int RecordSonyLens(const uint8_t*, size_t length, bool, uint32_t, int32_t, int32_t, CFStringRef* outMake,
                   CFStringRef* outModel) {
  ++gSonyCalls;
  gSonyLength = length;
  *outMake = CFSTR("Sony");
  *outModel = CFSTR("Sony E 16mm f/2.8");
  CFRetain(*outMake);
  CFRetain(*outModel);
  return 0;
}

TEST(PreviewDng, SonyPrivateDataLengthMustFitItsBlock) {
  struct Case {
    uint32_t length;
    int calls;
  } cases[] = {{12, 1}, {13, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> block = {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N'};
    // The length is written with its high byte first, whatever the byte order of the file: 12
    // becomes 0, 0, 0, 12.
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(uint8_t(c.length >> shift));
    const uint8_t rest[] = {'I', 'I', 0, 0, 0x10, 0};
    block.insert(block.end(), rest, rest + sizeof rest);
    // With 12 bytes left, a length of 12 just fits and 13 is one too many. 0xFFFFFFFF also covers
    // a check that adds the length to a position in 32 bits, where the sum would wrap round to a
    // small number.
    block.resize(block.size() + 12, 0);  // the camera's note: 12 bytes
    DngFile dng("SONY", "ILCE-7M3");
    dng.tiff.BlobEntry(dng.ifd0, 0xC634, 1, dng.tiff.AddBlob(block), uint32_t(block.size()));
    PreviewMakerServices& services = GetPreviewMakerServices();
    const SonyMakerNoteLensLookup saved = services.sonyLens;
    services.sonyLens = RecordSonyLens;
    // The recorded length is not reset, so it is compared only in the row where the lookup is
    // called.
    gSonyCalls = 0;
    Extracted x("photo.dng", dng.tiff.Build(), kQVPreviewMetaData);
    services.sonyLens = saved;
    EXPECT_EQ(x.result, 0) << std::hex << c.length;
    EXPECT_EQ(gSonyCalls, c.calls) << std::hex << c.length;
    if (c.calls) {
      EXPECT_EQ(gSonyLength, 12u);
      EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "Sony E 16mm f/2.8");
    } else {
      EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "") << "no lens data, and no failure";
    }
  }
}

TEST(PreviewDng, LeicaThumbnailFromIfd0ReadsNoSubDirectoryPreview) {
  DngFile dng("Leica Camera AG", "LEICA M10");
  // The last sub-directory's strip claims a JPEG that cannot be decoded: reading it would log.
  int broken = dng.tiff.AddDir(false);
  // The strip begins with the JPEG start bytes FF D8, so it looks like a JPEG at first sight and
  // fails only when it is decoded.
  std::vector<uint8_t> bad = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  dng.tiff.Short(broken, 259, {7});
  dng.tiff.Short(broken, 262, {6});
  dng.tiff.BlobPointer(broken, 273, dng.tiff.AddBlob(bad));
  dng.tiff.Long(broken, 279, {uint32_t(bad.size())});
  // The entry is written again with three sub-directories, the broken one last; without this the
  // new directory would not be listed in IFD0.
  dng.tiff.DirPointer(dng.ifd0, 330, {dng.sub0, dng.sub1, broken});
  struct Case {
    int32_t kinds;
    int unreadable;
    bool thumbnail, intermediate;
  } cases[] = {{kQVPreviewThumbnail, 0, true, false}, {kQVPreviewRequestedSize, 1, false, true}};
  // For the thumbnail, IFD0 is enough and no unreadable line may appear. For 800 x 600 the broken
  // strip is tried and logged once, and the 1024 x 683 JPEG, which covers both sides, must still
  // be delivered.
  for (const Case& c : cases) {
    // A capture made inside the loop counts the lines of one run, so the second row does not
    // inherit those of the first.
    DocLogCapture log;
    Extracted x("leica.dng", dng.tiff.Build(), c.kinds, _QVSize{800, 600});
    ASSERT_TRUE(x.doc);
    EXPECT_EQ(x.doc->GetThumbnail() != nullptr, c.thumbnail) << std::hex << c.kinds;
    EXPECT_EQ(x.doc->GetIntermediatePreview() != nullptr, c.intermediate) << std::hex << c.kinds;
    EXPECT_EQ(log.Lines("cannot be read"), c.unreadable) << std::hex << c.kinds;
  }
}

bool PentaxLens(uint8_t a, uint8_t b, std::string* outName) {
  // The pair 3 and 17 is what entry 0x003F of the note below holds; any other pair gets no name,
  // so a misread byte shows up as a missing lens.
  if (a != 3 || b != 17) return false;
  *outName = "smc PENTAX-FA SOFT 85mm F2.8";
  return true;
}

TEST(PreviewDng, PentaxMakerNoteGivesLensColourAndPreview) {
  DngFile dng("RICOH IMAGING COMPANY, LTD.", "PENTAX K-1");
  const std::vector<uint8_t> jpeg = JpegBytes(640, 426);
  // "PENTAX \0" "MM", a directory of four entries; offsets count from the mark.
  std::vector<uint8_t> note = {'P', 'E', 'N', 'T', 'A', 'X', ' ', 0, 'M', 'M', 0, 4};
  // Appends one 12-byte directory entry, high bytes first: tag, type, count and value. A short
  // sits in the first two bytes of the value field, so 1 is shifted to 0x00010000 and written as
  // 00 01 00 00.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value, bool shortValue = false) {
    const uint8_t head[8] = {uint8_t(tag >> 8),    uint8_t(tag),         uint8_t(type >> 8),  uint8_t(type),
                             uint8_t(count >> 24), uint8_t(count >> 16), uint8_t(count >> 8), uint8_t(count)};
    note.insert(note.end(), head, head + 8);
    if (shortValue) value <<= 16;
    for (int shift = 24; shift >= 0; shift -= 8) note.push_back(uint8_t(value >> shift));
  };
  // The JPEG starts after 12 bytes of header and entry count, four entries of 12 bytes and the
  // 4-byte link to a next directory: 12 + 48 + 4 = 64. Adding an entry means changing the count in
  // the header and the 4 here.
  const uint32_t previewAt = 12 + 4 * 12 + 4;
  entry(0x0003, 4, 1, uint32_t(jpeg.size()));
  entry(0x0004, 4, 1, previewAt);
  entry(0x0037, 3, 1, 1, true);
  // Two single bytes fit into the value field itself, first byte first: 0x03110000 is stored as 03
  // 11 00 00, which gives 3 and 17.
  entry(0x003F, 1, 2, 0x03110000);
  // Four zero bytes say that no directory follows; they are the last 4 in the sum for previewAt.
  note.insert(note.end(), 4, 0);
  note.insert(note.end(), jpeg.begin(), jpeg.end());
  dng.tiff.BlobEntry(dng.ifd0, 0xC634, 1, dng.tiff.AddBlob(note), uint32_t(note.size()));
  PreviewMakerServices& services = GetPreviewMakerServices();
  const PentaxLensLookup saved = services.pentaxLens;
  services.pentaxLens = PentaxLens;
  Extracted x("pentax.dng", dng.tiff.Build(), kQVPreviewRequestedSize, _QVSize{600, 400});
  services.pentaxLens = saved;
  ASSERT_EQ(x.result, 0);
  EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "smc PENTAX-FA SOFT 85mm F2.8");
  EXPECT_FALSE(x.Text(&MetaData::GetLensMakeCopy).empty()) << "a make guessed from the model";
  EXPECT_EQ(QVColorProfileGetStandard(x.doc->GetColorProfile()), kQVColorProfileStandardAdobeRGB1998);
  ASSERT_NE(x.doc->GetIntermediatePreview(), nullptr) << "the maker note's preview serves 600 x 400";
  // SubIFD1 also holds a 1024-wide JPEG that would cover 600 x 400. The width 640 proves that the
  // maker note's preview was taken.
  EXPECT_EQ(QVImageGetWidth(x.doc->GetIntermediatePreview()), 640);
}

TEST(PreviewDng, DirectoriesPointingBackAtThemselvesEndTheWalk) {
  DngFile dng("Maker", "Model");
  // SubIFD1 lists itself and its parent, and the raw directory names itself as its EXIF directory.
  // A walk that followed such links without an end would never return, so the test finishing is
  // part of the check.
  dng.tiff.DirPointer(dng.sub1, 330, {dng.sub1, dng.ifd0});
  dng.tiff.DirPointer(dng.sub0, 34665, {dng.sub0});
  Extracted x("loop.dng", dng.tiff.Build(), kQVPreviewAny);
  EXPECT_EQ(x.result, 0);
  ASSERT_TRUE(x.doc);
  EXPECT_NE(x.doc->GetIntermediatePreview(), nullptr);
}

TEST(PreviewDng, LocatingListsEveryBlockAndReadsNone) {
  DngFile dng("Maker", "Model");
  std::vector<PreviewCandidate> found;
  DocTempFolder folder;
  SetEngineFiles();
  // The bytes are kept after writing, so that the reported offsets can be looked up in them.
  const std::vector<uint8_t> bytes = dng.tiff.Build();
  DocFileURL url(folder.Write("photo.dng", bytes));
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fPreviewTypes = kQVPreviewAny | kQVPreviewNoSidecar;
  ASSERT_EQ(locatePreviews(url.ref, options.get(), &found), 0);
  // The raw directory has no strip entries in this file, so the two previews are all there is to
  // list.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].directory, "IFD0");
  EXPECT_FALSE(found[0].jpeg);
  EXPECT_EQ(found[0].length, 160u * 120 * 3);
  EXPECT_EQ(found[1].directory, "SubIFD1");
  EXPECT_TRUE(found[1].jpeg);
  // FF D8 at the reported position shows that the offset counts from the start of the file and
  // points at the JPEG itself.
  EXPECT_EQ(bytes[found[1].offset], 0xFF);
  EXPECT_EQ(bytes[found[1].offset + 1], 0xD8);
}

}  // namespace
