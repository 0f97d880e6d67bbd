// The work on one directory of a TIFF-structured raw file: strip previews in their forms and
// limits, the TIFF-level metadata, GPS, XMP and blocks read by length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImageDoc.h"
#include "DocTestFiles.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "PreviewTestSupport.h"
#include "QVMetaData.h"
#include "TiffDoc.h"

namespace {
using previewtest::JpegBytes;
using previewtest::TestExtractor;
using previewtest::TiffBuilder;

// A built file opened as a TIFF structure, with an extractor working on its stream.
struct Opened {
  // Build() runs in the initialiser, so when the constructor ends the builder has its final
  // offsets and a test may ask it for BlobOffset(). The stream reads the file on disk; `bytes`
  // only keeps a copy of its contents.
  explicit Opened(TiffBuilder& tiff, int32_t kinds = kQVPreviewThumbnail, _QVSize size = {0, 0},
                  const TiffBehaviorList& rows = {})
      : bytes(tiff.Build()) {
    path = folder.Write("f.tif", bytes);
    DocFileURL url(path);
    stream = QVStreamCreateForFile(url.ref, CFSTR("r"));
    // EXPECT_ is used here since the ASSERT_ macros return from the enclosing function, which a
    // constructor does not allow. A failure is reported, but the steps below still run.
    EXPECT_EQ(QVStreamOpen(stream), 0);
    doc = QVRef<TiffDoc>(new TiffDoc);
    doc->SetStream(stream);
    // The rows must be in place before Read(), which parses the directories. With the default
    // empty list no tag gets a special behavior from the test.
    doc->SetTagBehaviors(rows);
    EXPECT_EQ(doc->Read(), 0);
    options = QVRef<CImageFormatOptions>(new CImageFormatOptions);
    options->fPreviewTypes = kinds;
    options->fRequestedPreviewSize = size;
    // The extractor's extract() is not run by these tests. They call its single steps directly, so
    // it needs its options and stream set by hand here.
    x.setOptions(options.get());
    x.setStream(stream);
  }
  // The stream is a plain reference, not a QVRef, so closing and releasing it falls to this body.
  // The body runs before the members are destroyed, and `folder`, declared first, goes last.
  ~Opened() {
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
  TiffIFD* Dir(size_t i) const { return doc->GetIFD(i); }
  // Members are initialised in this order, so the folder exists before the constructor body writes
  // the file into it.
  DocTempFolder folder;
  std::vector<uint8_t> bytes;
  std::string path;
  QVStreamRef stream = nullptr;
  QVRef<TiffDoc> doc;
  QVRef<CImageFormatOptions> options;
  TestExtractor x;
};

// The same valid JPEG lies behind each row, so only the compression (259) and photometric (262)
// tags decide. JPEG compression 6 or 7 with RGB (2) or YCbCr (6) gives an image. Sensor data
// (32803 CFA, 34892 linear raw) may be JPEG-compressed too but is no preview, and 8 is not a JPEG
// compression.
TEST(PreviewTiff, StripJpegOnlyForRgbOrYCbCr) {
  struct Case {
    uint32_t compression, photometric;
    bool image;
  } cases[] = {{7, 6, true}, {6, 2, true}, {7, 32803, false}, {7, 34892, false}, {8, 2, false}};
  const std::vector<uint8_t> jpeg = JpegBytes(160, 120);
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    int blob = tiff.AddBlob(jpeg);
    tiff.Short(ifd0, 259, {c.compression});
    tiff.Short(ifd0, 262, {c.photometric});
    tiff.BlobPointer(ifd0, 273, blob);
    tiff.Long(ifd0, 279, {uint32_t(jpeg.size())});
    Opened f(tiff);
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    // A directory that holds no usable preview is not an error: the result is 0 in the refused
    // rows as well, and only the null image tells them apart.
    EXPECT_EQ(f.x.checkForNewStylePreview(f.stream, f.Dir(0), &image, &profile), 0);
    EXPECT_EQ(image != nullptr, c.image) << c.compression << "/" << c.photometric;
    // The caller owns what comes back through the out parameters, and the profile may be missing
    // even when there is an image.
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
  }
}

// RGB strips need width x height x 3 bytes: 160 x 120 x 3 = 57600. One byte less is a damaged file
// and gives error 1004. The other two refusals have all their bytes (10001 x 10 x 3 = 300030, 640
// x 480 x 3 = 921600) and are passed over with result 0, so the search for a preview can go on.
TEST(PreviewTiff, UncompressedStripsWithinTheirLimits) {
  struct Case {
    uint32_t width, height, bytes;
    int32_t kinds;
    int result;
    bool image;
  } cases[] = {
      {160, 120, 57600, kQVPreviewThumbnail, 0, true},
      {160, 120, 57599, kQVPreviewThumbnail, 1004, false},
      {10001, 10, 300030, kQVPreviewThumbnail | kQVPreviewRequestedSize, 0, false},
      {640, 480, 921600, kQVPreviewThumbnail, 0, false},  // does not serve a thumbnail request
  };
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    std::vector<uint8_t> pixels(c.bytes);
    // Interleaved pixels of 200, 10, 10. Pixel (5, 7) of the 160-wide picture starts at byte (7 x
    // 160 + 5) x 3 = 3375, so the read below would show swapped channels or a shifted row.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 3 == 0 ? 200 : 10);
    int blob = tiff.AddBlob(pixels);
    tiff.Long(ifd0, 256, {c.width});
    tiff.Long(ifd0, 257, {c.height});
    tiff.Short(ifd0, 259, {1});
    tiff.Short(ifd0, 262, {2});
    tiff.Short(ifd0, 277, {3});
    tiff.BlobPointer(ifd0, 273, blob);
    tiff.Long(ifd0, 279, {c.bytes});
    Opened f(tiff, c.kinds, _QVSize{10000, 10});
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    EXPECT_EQ(f.x.checkForNewStylePreview(f.stream, f.Dir(0), &image, &profile), c.result) << c.width;
    EXPECT_EQ(image != nullptr, c.image) << c.width << "x" << c.height << " " << c.bytes;
    if (image) {
      uint8_t rgb[3] = {};
      ASSERT_EQ(QVImageRead(image, _QVRect{5, 7, 1, 1}, 0, 2, rgb, 0), 0);
      EXPECT_EQ(rgb[0], 200);
      EXPECT_EQ(rgb[1], 10);
      EXPECT_EQ(rgb[2], 10);
      QVImageRelease(image);
    }
  }
}

// The file has IFD0 at 8, IFD1 at 26 and the JPEG at 56. Tag 513 holds 56 - 20 = 36, which is
// right only when the base offset of 20 is added, as in maker notes whose offsets count from their
// own start.
TEST(PreviewTiff, OldStyleJpegAtBaseOffsetPlusTag513) {
  const std::vector<uint8_t> jpeg = JpegBytes(160, 120);
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir();
  int ifd1 = tiff.AddDir();
  int blob = tiff.AddBlob(jpeg);
  tiff.Short(ifd0, 256, {10});
  tiff.BlobPointer(ifd1, 513, blob, -20);
  tiff.Long(ifd1, 514, {uint32_t(jpeg.size())});
  Opened f(tiff);
  QVImageRef image = nullptr;
  EXPECT_EQ(f.x.checkForOldStylePreview(f.stream, f.Dir(1), 20, &image, nullptr), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetWidth(image), 160);
  QVImageRelease(image);
  // `image` still holds the released pointer, so the null check also proves that the call clears
  // its output when it finds nothing. Base 0 leads to byte 36, inside IFD1.
  EXPECT_EQ(f.x.checkForOldStylePreview(f.stream, f.Dir(1), 0, &image, nullptr), 0);
  EXPECT_EQ(image, nullptr) << "20 bytes early: no SOI there";
  // IFD0 has neither tag 513 nor 514, which again counts as no preview and not as a failure.
  EXPECT_EQ(f.x.checkForOldStylePreview(f.stream, f.Dir(0), 0, &image, nullptr), 0);
  EXPECT_EQ(image, nullptr);
}

// An empty `subfile` leaves tag 254 out, and a `wantW` of 0 means that no dimensions may be set.
// In the wrong-order row 1048576 is 0x00100000, which reads 0x00001000 = 4096 with its bytes
// reversed; 786432 (0x000C0000) likewise becomes 3072. Orientation 6 is a quarter turn, so width
// and height change places.
TEST(PreviewTiff, CompositeMetadataAndDimensions) {
  struct Case {
    const char* what;
    std::vector<uint32_t> subfile;
    uint32_t width, height, orientation;
    int32_t wantW, wantH;
  } cases[] = {
      {"plain", {}, 6000, 4000, 1, 6000, 4000},
      {"bytes in the wrong order", {}, 1048576, 786432, 1, 4096, 3072},
      {"turned by the camera", {}, 6000, 4000, 6, 4000, 6000},
      {"reduced resolution", {1}, 6000, 4000, 1, 0, 0},
      {"full resolution marked 0", {0}, 6000, 4000, 1, 6000, 4000},
  };
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    if (!c.subfile.empty()) tiff.Long(ifd0, 254, c.subfile);
    tiff.Long(ifd0, 256, {c.width});
    tiff.Long(ifd0, 257, {c.height});
    tiff.Short(ifd0, 258, {12, 12, 12});
    tiff.Short(ifd0, 262, {32803});
    tiff.Ascii(ifd0, 270, "a description");
    tiff.Ascii(ifd0, 271, "Maker");
    tiff.Ascii(ifd0, 272, "Model X");
    tiff.Short(ifd0, 274, {c.orientation});
    tiff.Short(ifd0, 277, {1});
    tiff.Rational(ifd0, 282, {{300, 1}});
    tiff.Rational(ifd0, 283, {{300, 1}});
    tiff.Short(ifd0, 296, {2});
    tiff.Ascii(ifd0, 306, "2024:05:06 07:08:09");
    tiff.Ascii(ifd0, 315, "A. Photographer");
    Opened f(tiff);
    QVRef<CImageDoc> doc(new CImageDoc);
    ASSERT_EQ(f.x.extractRawCompositeMetaData(f.Dir(0), doc.get()), 0) << c.what;
    MetaData* m = doc->GetMetaData();
    _QVSize size{0, 0};
    // `size` starts at zero, so the reduced-resolution row also checks that nothing was written to
    // it.
    EXPECT_EQ(m->GetDimensions(&size), c.wantW != 0) << c.what;
    EXPECT_EQ(size.width, c.wantW) << c.what;
    EXPECT_EQ(size.height, c.wantH) << c.what;
    EXPECT_EQ(doc->GetWidth(), c.wantW) << c.what;
    // The Copy getters hand over a reference that must be released. Model, artist, date and
    // resolution are expected in the reduced-resolution row too.
    CFStringRef model = m->GetModelCopy();
    EXPECT_TRUE(model && CFStringCompare(model, CFSTR("Model X"), 0) == kCFCompareEqualTo) << c.what;
    if (model) CFRelease(model);
    CFArrayRef artists = m->GetArtistsCopy();
    EXPECT_TRUE(artists && CFArrayGetCount(artists) == 1) << c.what;
    if (artists) CFRelease(artists);
    QVDateRef date = m->GetDateTimeCopy();
    EXPECT_NE(date, nullptr) << c.what;
    if (date) QVDateRelease(date);
    QVRational x{0, 0}, y{0, 0};
    EXPECT_TRUE(QVMetaDataGetResolution(reinterpret_cast<QVMetaDataRef>(m), &x, &y));
    EXPECT_EQ(x.numerator, 300);
    // A reduced-resolution directory stops before its dimensions and samples.
    int32_t samples = 0;
    EXPECT_EQ(QVMetaDataGetSamplesPerPixel(reinterpret_cast<QVMetaDataRef>(m), &samples), c.wantW != 0) << c.what;
    if (c.wantW) { EXPECT_EQ(samples, 3) << "one CFA sample reads as three"; }
    QVMetaDataOrientation camera = 0;
    // The orientation is kept as the file states it, even where the dimensions have already been
    // turned to match it.
    EXPECT_TRUE(m->GetCameraOrientation(&camera));
    EXPECT_EQ(camera, int32_t(c.orientation));
  }
}

// A coordinate is degrees, minutes and seconds. With two values the latitude stays unset, yet the
// extraction still returns 0 and the longitude is kept, so one bad tag does not cost the others.
TEST(PreviewTiff, GpsCoordinatesNeedThreeValues) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> latitude;
    bool set;
  } cases[] = {{{{48, 1}, {51, 1}, {30, 1}}, true}, {{{48, 1}, {51, 1}}, false}};
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    // Unchained, so the GPS directory is reached only through the pointer in tag 34853.
    int gps = tiff.AddDir(false);
    tiff.DirPointer(ifd0, 34853, {gps});
    tiff.Bytes(gps, 0, 1, {2, 3, 0, 0});
    tiff.Ascii(gps, 1, "N");
    tiff.Rational(gps, 2, c.latitude);
    tiff.Ascii(gps, 3, "E");
    tiff.Rational(gps, 4, {{2, 1}, {17, 1}, {40, 1}});
    tiff.Rational(gps, 6, {{35, 1}});
    Opened f(tiff);
    QVRef<MetaData> m(new MetaData);
    ASSERT_EQ(f.x.extractGPS(f.Dir(0), m.get()), 0);
    _QVGPSCoordinate lat{};
    EXPECT_EQ(m->GetGPSLatitude(&lat), c.set) << c.latitude.size() << " values";
    _QVGPSCoordinate lon{};
    EXPECT_TRUE(m->GetGPSLongitude(&lon));
    EXPECT_EQ(lon.minutes.numerator, 17);
    // The four version bytes 2, 3, 0, 0 become the digits "2300" without separators. This getter
    // is not a Copy one, so the string is not released here.
    CFStringRef version = m->GetModel()->GetValueString(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSVersionID);
    char text[8] = {};
    ASSERT_TRUE(version && CFStringGetCString(version, text, sizeof text, kCFStringEncodingUTF8));
    EXPECT_STREQ(text, "2300");
  }
}

// The refused blocks fail for different reasons: one runs a byte past the end of the file, the
// other lies wholly inside it but is one byte over kPreviewXmpMaxBytes. Both return 0 and leave
// the metadata without a packet.
TEST(PreviewTiff, BlocksAreReadOnlyWhenTheFileHoldsThem) {
  const std::string packet =
      "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='4'/>"
      "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
  struct Case {
    const char* what;
    uint32_t countDelta;
    size_t blockSize;
    bool read;
  } cases[] = {{"a packet ending at the end of the file", 0, packet.size(), true},
               {"a packet one byte past it", 1, packet.size(), false},
               {"a block above 16 MiB", 0, kPreviewXmpMaxBytes + 1, false}};
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    std::vector<uint8_t> block(packet.begin(), packet.end());
    // Trailing spaces bring the block to its size; for the first two rows this changes nothing.
    block.resize(c.blockSize, ' ');
    int blob = tiff.AddBlob(block);
    tiff.BlobEntry(ifd0, 700, 1, blob, uint32_t(block.size()));
    std::vector<uint8_t> bytes = tiff.Build();
    // If bytes followed the block, a count one too long would still be inside the file and the
    // second row would test nothing.
    ASSERT_EQ(tiff.BlobOffset(blob) + block.size(), bytes.size()) << "the block is the file's last bytes";
    // The directory is read as it is; only the extractor sees the longer count.
    Opened f(tiff);
    TiffIFDEntry* entry = f.Dir(0)->GetEntry(700u);
    ASSERT_NE(entry, nullptr);
    // Keeps the true offset and replaces only the length.
    entry->SetBinary(tiff.BlobOffset(blob), block.size() + c.countDelta);
    QVRef<MetaData> m(new MetaData);
    EXPECT_EQ(f.x.readXMP(m.get(), entry), 0) << c.what;
    EXPECT_EQ(m->GetRawXMP() != nullptr, c.read) << c.what;
  }
}

// The third argument is the size of one element and multiplies the entry's count of 40. The block
// starts at byte 26 and ends the 66-byte file, so 40 x 1 fits and 40 x 2 does not.
TEST(PreviewTiff, CopyBinaryDataChecksTheBlockAgainstTheStream) {
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir();
  int blob = tiff.AddBlob(std::vector<uint8_t>(40, 7));
  tiff.BlobEntry(ifd0, 0xC634, 1, blob, 40);
  // The row has the tag treated as binary, the form copyBinaryData() is tested with.
  Opened f(tiff, kQVPreviewThumbnail, {0, 0}, {{0xC634, -1, kTiffBehaviorBinary}});
  TiffIFDEntry* entry = f.Dir(0)->GetEntry(0xC634u);
  ASSERT_NE(entry, nullptr);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(f.x.copyBinaryData(f.stream, entry, 1, &bytes), 0);
  EXPECT_EQ(bytes.size(), 40u);
  EXPECT_NE(f.x.copyBinaryData(f.stream, entry, 2, &bytes), 0) << "80 bytes do not fit";
  // The vector still held the 40 bytes of the first call, so a failed copy must empty it. Unlike
  // readXMP(), this step reports the misfit as an error.
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
