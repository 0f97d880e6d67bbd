// Reading JPEG files: pixels against djpeg, reduced decoding, damaged and failing streams,
// the embedded profile and its pieces, gray and CMYK files.
#include <lcms2.h>

#include <algorithm>

#include "DocTestLog.h"
#include "IccSegments.h"
#include "ImageFormatJPEGDataSrc.h"
#include "JpegTestSupport.h"
#include "QVImageLimits.h"
#include "jpeg_glue.h"

using namespace jpegtest;

namespace {

// Googletest builds a new fixture for each test, so files of the same name in two tests do not
// meet. The expected pixels come from the command line tools cjpeg and djpeg, not from the code
// under test.
class JpegRead : public ::testing::Test {
 protected:
  // Writes the test picture as a PPM and encodes it with cjpeg and the given switches.
  std::string MakeJpeg(const std::string& name, int width, int height, const std::string& switches) {
    // Both files take their name from the argument, so a second call with the same name in one
    // test overwrites the first picture.
    std::string ppm = dir / (name + ".ppm"), jpg = dir / (name + ".jpg");
    WritePpm(ppm, width, height, MakePicture(width, height));
    // ASSERT_EQ cannot be used in a function that returns a value. A failed cjpeg is therefore
    // recorded, and the path is returned although the file may not be there.
    EXPECT_EQ(Shell("cjpeg " + switches + " -outfile '" + jpg + "' '" + ppm + "'"), 0);
    return jpg;
  }
  // The result has one channel for a gray file and three for a colour one, so callers that compare
  // with RGB must widen gray samples themselves. Extra switches choose the scale and the
  // transform.
  Pnm Djpeg(const std::string& jpg, const std::string& switches = "") {
    Pnm pnm;
    EXPECT_TRUE(ParsePnm(Output("djpeg -pnm " + switches + " '" + jpg + "'"), &pnm)) << jpg;
    return pnm;
  }
  TempDir dir;
};

TEST_F(JpegRead, DecodesLikeDjpeg) {
  struct Case {
    const char* name;
    const char* switches;
  } cases[] = {{"baseline", "-quality 90"},
               {"progressive", "-quality 85 -progressive"},
               {"subsampled", "-quality 75 -sample 2x2"},
               {"restart", "-quality 80 -restart 2"}};
  for (const Case& c : cases) {
    // Neither side is a multiple of 8 (333 = 41 * 8 + 5, 201 = 25 * 8 + 1), so the blocks at the
    // right and bottom edges are only partly used and a wrong row width would show.
    std::string jpg = MakeJpeg(c.name, 333, 201, c.switches);
    Pnm expected = Djpeg(jpg);
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(jpg, &raw), 0) << c.name;
    QVRef<CImageDoc> doc(raw);
    EXPECT_EQ(doc->GetImageMode(), 3) << c.name;
    EXPECT_EQ(doc->GetWidth(), 333);
    EXPECT_EQ(doc->GetHeight(), 201);
    // The layer is named after the file without its extension: baseline.jpg gives "baseline".
    CFStringRef name = CFStringCreateWithCString(nullptr, c.name, kCFStringEncodingUTF8);
    EXPECT_EQ(CFStringCompare(doc->GetLayerAtIndex(0)->GetName(), name, 0), kCFCompareEqualTo) << "the file's name";
    CFRelease(name);
    // The samples must be equal, not just close, so the reader has to use the same transform and
    // chroma upsampling as djpeg does by default.
    EXPECT_TRUE(LayerRGB(doc.get()) == expected.samples) << c.name;
  }
}

TEST_F(JpegRead, GrayIsReplicatedIntoThreeChannels) {
  std::string jpg = MakeJpeg("gray", 120, 77, "-grayscale -quality 90");
  Pnm gray = Djpeg(jpg);
  // If djpeg gave three channels here, tripling each sample below would build a wrong expectation.
  ASSERT_EQ(gray.channels, 1);
  Bytes expected;
  for (uint8_t v : gray.samples) expected.insert(expected.end(), {v, v, v});
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(jpg, &raw), 0);
  QVRef<CImageDoc> doc(raw);
  EXPECT_EQ(doc->GetImageMode(), 3);
  EXPECT_EQ(LayerRGB(doc.get()), expected);
}

TEST_F(JpegRead, SixteenBitLoadWidensTheSamples) {
  std::string jpg = MakeJpeg("deep", 64, 48, "-quality 90");
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fLoad16Bit = 1;
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(jpg, &raw, options.get()), 0);
  QVRef<CImageDoc> doc(raw);
  EXPECT_EQ(doc->GetImageMode(), 11);
  // The mode and the image depth change with the option, while the original depth still reports
  // the 8 bits of the file.
  EXPECT_EQ(doc->GetOriginalDepth(), 8);
  EXPECT_EQ(QVImageGetDepth(doc->GetLayerAtIndex(0)->GetImage()), 16);
  // The widened samples are compared with djpeg's 8-bit ones, so widening must not shift any
  // value.
  EXPECT_EQ(LayerRGB(doc.get()), Djpeg(jpg).samples);
}

// The smallest decode that still covers the image fitted into the request, either way round:
// 2048 x 1365 in 1024 x 1024 fits as 1024 x 683, which half the size covers; in a 160 x 120
// cell as 160 x 107 (120 x 80 turned), which an eighth (256 x 171) covers.
TEST(JpegScale, TheReducedDecodeCoversTheFittedPicture) {
  // The table sits on the edges of the rule. For 6000 x 4000 a request of 2999 x 1999 is covered
  // by the half, 3000 x 2000, while 3001 x 2001 is not and needs full size. Reduced sizes round
  // up: half of 2049 is 1025, which just covers a request of 1025, but half of 2048 is 1024 and
  // does not. A zero side, or a request larger than the picture, gives 1.
  struct Case {
    uint32_t width, height;
    int32_t requestWidth, requestHeight;
    int scale;
  } cases[] = {{6000, 4000, 512, 512, 8},    {6000, 4000, 100, 100, 8},   {6000, 4000, 4000, 4000, 1},
               {6000, 4000, 0, 512, 1},      {300, 200, 1000, 1000, 1},   {4000, 6000, 512, 512, 8},
               {6000, 4000, 2999, 1999, 2},  {6000, 4000, 3001, 2001, 1}, {2048, 1365, 1024, 1024, 2},
               {2048, 1365, 832, 856, 2},    {2048, 1365, 640, 640, 2},   {2048, 1365, 512, 512, 4},
               {2048, 1365, 160, 120, 8},    {2048, 1365, 1025, 1025, 1}, {2048, 1365, 120, 400, 8},
               {1365, 2048, 160, 120, 8},    {2049, 1367, 1025, 1025, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CImageFormatJPEG::ScaleForRequest(c.width, c.height, c.requestWidth, c.requestHeight), c.scale)
        << c.width << "x" << c.height << " for " << c.requestWidth << "x" << c.requestHeight;
}

TEST_F(JpegRead, RequestedSizeDecodesReducedAndKeepsTheBounds) {
  std::string big = dir / "big.jpg";
  ASSERT_EQ(Shell("convert -size 6000x4000 gradient:red-blue -quality 60 '" + big + "'"), 0);
  // Requests of 512 and 100 both end at an eighth, the smallest decode there is. 2000 fits as 2000
  // x 1333, which a quarter (1500 x 1000) does not cover, so the half is taken; for 1400 the
  // quarter is enough.
  struct Case {
    int32_t request;
    int32_t width, height;
  } cases[] = {{512, 750, 500}, {100, 750, 500}, {2000, 3000, 2000}, {1400, 1500, 1000}};
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fRequestedPreviewSize = {c.request, c.request};
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(big, &raw, options.get()), 0);
    QVRef<CImageDoc> doc(raw);
    // The document keeps the size of the file; only the layer's image is smaller. Code that works
    // on a preview must not take the image bounds for the document size.
    EXPECT_EQ(doc->GetWidth(), 6000);
    EXPECT_EQ(doc->GetHeight(), 4000);
    _QVRect bounds = QVImageGetBounds(doc->GetLayerAtIndex(0)->GetImage());
    EXPECT_EQ(bounds.width, c.width) << c.request;
    EXPECT_EQ(bounds.height, c.height) << c.request;
  }
  // The reduced pixels are the library's own at that scale.
  std::string small = MakeJpeg("small", 800, 600, "-quality 90");
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  // The request is exactly a quarter of 800 x 600, so equality counts as covered.
  options->fRequestedPreviewSize = {200, 150};
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(small, &raw, options.get()), 0);
  QVRef<CImageDoc> doc(raw);
  // A preview read uses the fast transform. Its samples differ slightly from the accurate one, so
  // djpeg needs the same switch for an exact match.
  EXPECT_EQ(LayerRGB(doc.get()), Djpeg(small, "-scale 1/4 -dct fast").samples);
}

// A whole read asked for a box decodes at the smallest scale still covering it, with the
// library's accurate transform (djpeg's own pixels at that scale), and the document is that
// picture; a box the half does not cover, and none, read the file at full size.
TEST_F(JpegRead, ReducedWholeReadIsTheLibrarysDecodeAtThatScale) {
  std::string jpg = MakeJpeg("whole", 800, 600, "-quality 90");
  // A box of 500 needs 500 x 375, more than the half's 400 x 300, so the file is read at full
  // size. A box of 150 needs 150 x 113, which the quarter's 200 x 150 covers and the eighth's 100
  // x 75 does not.
  struct Case {
    int32_t box;
    int32_t width, height;
    const char* scale;
  } cases[] = {{0, 800, 600, ""},
               {500, 800, 600, ""},
               {400, 400, 300, "-scale 1/2"},
               {150, 200, 150, "-scale 1/4"},
               {100, 100, 75, "-scale 1/8"}};
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fReducedDecodeBox = {c.box, c.box};
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(jpg, &raw, options.get()), 0) << c.box;
    QVRef<CImageDoc> doc(raw);
    // Unlike a preview request, this option makes the document itself smaller, so its size and the
    // image bounds agree.
    EXPECT_EQ(doc->GetWidth(), c.width) << c.box;
    EXPECT_EQ(doc->GetHeight(), c.height) << c.box;
    const _QVRect bounds = QVImageGetBounds(doc->GetLayerAtIndex(0)->GetImage());
    EXPECT_EQ(bounds.width, c.width) << c.box;
    EXPECT_EQ(bounds.height, c.height) << c.box;
    // No transform switch is passed, so djpeg uses its default, the accurate one.
    EXPECT_TRUE(LayerRGB(doc.get()) == Djpeg(jpg, c.scale).samples) << c.box;
  }
}

// Rows decoded straight into the layer image: three planes, and four with an opaque alpha (the
// preview extraction's layout), hold the library's own samples at every scale; gray rows still
// take the converting road.
TEST_F(JpegRead, RowsGoStraightIntoThreeAndFourPlaneImages) {
  // The odd sizes make each scale round up: 803 x 601 gives 402 x 301, 201 x 151 and 101 x 76. A
  // row length that is rounded down would shift the pixels.
  const std::string colour = MakeJpeg("straight", 803, 601, "-quality 90");
  const std::string gray = MakeJpeg("graystraight", 803, 601, "-grayscale -quality 90");
  struct Case {
    std::string file;
    int transparency;
    int32_t request;  // 0: full size
    std::string djpeg;
  } cases[] = {{colour, 0, 0, ""},
               {colour, 1, 0, ""},
               {colour, 1, 400, "-scale 1/2 -dct fast"},
               {colour, 1, 100, "-scale 1/8 -dct fast"},
               {colour, 0, 200, "-scale 1/4 -dct fast"},
               {gray, 1, 200, "-scale 1/4 -dct fast"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " transparency " + std::to_string(c.transparency) + " request " + std::to_string(c.request));
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fAddTransparency = c.transparency;
    // For 0 the preview size is left untouched, which means a read at full size.
    if (c.request) options->fRequestedPreviewSize = {c.request, c.request};
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(c.file, &raw, options.get()), 0);
    QVRef<CImageDoc> doc(raw);
    QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
    // The option adds a fourth plane even though a JPEG file has no alpha of its own.
    ASSERT_EQ(QVImageGetNumPlanes(image), c.transparency ? 4 : 3);
    const Pnm decoded = Djpeg(c.file, c.djpeg);
    Bytes expected;
    for (uint8_t v : decoded.samples) {
      // A gray file has one sample for each pixel, and the reader repeats it in the three colour
      // planes.
      if (decoded.channels == 1)
        expected.insert(expected.end(), {v, v, v});
      else
        expected.push_back(v);
    }
    EXPECT_EQ(LayerRGB(doc.get()), expected);
    if (c.transparency) {
      const _QVRect bounds = QVImageGetBounds(image);
      Bytes alpha(size_t(bounds.width) * bounds.height);
      // Planes count from 0, so plane 3 is the alpha behind the three colours. It is read alone,
      // one byte for each pixel.
      ASSERT_EQ(QVImageRead2(image, bounds, 3, 3, alpha.data(), bounds.width, 0), 0);
      // As many values of 255 as there are pixels means that no row or edge was left unset.
      EXPECT_EQ(std::count(alpha.begin(), alpha.end(), uint8_t(255)), std::ptrdiff_t(alpha.size()));
    }
  }
}

TEST_F(JpegRead, EmptyStreamAnswersMinusOne) {
  WriteFile(dir / "empty.jpg", {});
  // The pointer starts with a value that is not null and is never followed, so the check below
  // proves that the reader clears it on failure.
  CImageDoc* doc = reinterpret_cast<CImageDoc*>(1);
  EXPECT_EQ(ReadDoc(dir / "empty.jpg", &doc), -1);
  EXPECT_EQ(doc, nullptr);
}

TEST_F(JpegRead, TruncatedDataIsFinishedWithAnEndMarker) {
  std::string jpg = MakeJpeg("whole", 256, 256, "-quality 90");
  Bytes bytes = ReadFile(jpg);
  // Half of the file keeps all headers and tables but has neither the later rows nor the end
  // marker.
  Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  Pnm whole = Djpeg(jpg);
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadMemory(cut, &raw), 0);
  QVRef<CImageDoc> doc(raw);
  Bytes rgb = LayerRGB(doc.get());
  // The full size is required even for cut data. The check also keeps the comparison below from
  // running past the end of rgb.
  ASSERT_EQ(rgb.size(), whole.samples.size());
  // The rows before the cut are whole.
  size_t firstRows = 256 * 3 * 32;
  // The compared part is 256 * 3 * 32 = 24576 bytes, the top 32 rows. A baseline file stores its
  // rows from the top down, so they lie well before the cut.
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.begin() + firstRows, whole.samples.begin()));
}

// The DHT segment's first table declares more codes than a table may hold.
TEST_F(JpegRead, CorruptHuffmanTableGivesTheLibraryCode) {
  Bytes bytes = ReadFile(MakeJpeg("huff", 64, 64, "-quality 90"));
  size_t at = 0;
  // The search begins behind the start marker, and at stays 0 if no table segment is found.
  for (size_t i = 2; i + 4 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC4) {
      at = i;
      break;
    }
  ASSERT_NE(at, 0u);
  // Two marker bytes, two length bytes and the table's class and number come first, so the counts
  // begin at at + 5. Sixteen counts of 255 declare 4080 codes, where a table holds at most 256.
  for (int i = 0; i < 16; ++i) bytes[at + 5 + i] = 0xFF;  // the 16 code counts
  DocLogCapture log;
  CImageDoc* doc = nullptr;
  int result = ReadMemory(bytes, &doc);
  // A code of the JPEG library is passed on as it is. The range keeps it apart from the program's
  // own codes, such as 1027 or 1082, and from the negative answers.
  EXPECT_GT(result, 0);
  EXPECT_LT(result, 200) << "a library message code";
  EXPECT_EQ(doc, nullptr);
}

TEST(JpegGlue, AStreamFailingMidReadGives1082) {
  const JpegGlueLibrary* library = nullptr;
  ASSERT_EQ(JpegBindLibrary(&library), 0);
  TempDir dir;
  WritePpm(dir / "p.ppm", 200, 200, MakePicture(200, 200));
  ASSERT_EQ(Shell("cjpeg -quality 95 -outfile '" + dir / "p.jpg" + "' '" + dir / "p.ppm" + "'"), 0);
  // The state of the stream that the callback below receives through its context pointer.
  struct Feed {
    Bytes bytes;
    size_t at = 0;
    size_t failAt;
  } feed{ReadFile(dir / "p.jpg"), 0, 0};
  // The limit depends on the size of the bytes, so it can be set only once feed holds them.
  feed.failAt = feed.bytes.size() / 2;
  // The lambda captures nothing, which lets it convert to the plain function pointer the stream
  // structure takes.
  auto read = [](void* context, unsigned char* buffer, size_t capacity, size_t* count) -> int {
    auto* f = static_cast<Feed*>(context);
    // A nonzero answer reports failure. Below the limit at least one byte is handed out, so the
    // error is never mistaken for an empty read.
    if (f->at >= f->failAt) return 5;  // an input/output error of the stream
    *count = std::min({capacity, f->failAt - f->at, size_t{1000}});
    // The count is the smallest of the buffer, the bytes left before the limit, and 1000. The
    // small portions make the decoder come back many times before the failure.
    std::memcpy(buffer, f->bytes.data() + f->at, *count);
    f->at += *count;
    return 0;
  };
  JpegGlueStream stream{&feed, read, nullptr};
  JpegGlueDecoder* decoder = nullptr;
  ASSERT_EQ(JpegGlueDecoderCreate(library, &stream, &decoder), 0);
  JpegGlueOutput output;
  // The headers lie in the first half, so the start still succeeds and the failure falls into the
  // reading of rows.
  ASSERT_EQ(JpegGlueDecoderStart(decoder, &output), 0);
  Bytes row(output.width * 3);
  unsigned char* rows[1] = {row.data()};
  int result = 0;
  // The loop ends at the first failure, which keeps that code in result for the check below.
  for (uint32_t y = 0; y < output.height && result == 0; ++y) {
    unsigned got = 0;
    result = JpegGlueDecoderReadRows(decoder, rows, 1, &got);
  }
  EXPECT_EQ(result, 1082);
  EXPECT_EQ(JpegGlueDecoderFinish(decoder), 1082) << "a failed decoder answers its failure";
  JpegGlueDecoderDestroy(decoder);
}

TEST_F(JpegRead, PixelCountLimitRefusesLargeImages) {
  std::string jpg = MakeJpeg("limit", 300, 200, "-quality 50");
  int64_t before = QVImageGetPixelLimit();
  // The limit is 59999, one less than the 60000 pixels of the picture, so this tests the exact
  // edge.
  ASSERT_EQ(QVImageSetPixelLimit(300 * 200 - 1), 0);
  CImageDoc* doc = nullptr;
  int result = ReadDoc(jpg, &doc);
  // The limit belongs to no document and would outlast the test, so it is put back before anything
  // is checked.
  QVImageSetPixelLimit(before);
  EXPECT_EQ(result, 1002);
  EXPECT_EQ(doc, nullptr);
}

TEST_F(JpegRead, ProfileNameRuleWithoutAnEmbeddedProfile) {
  std::string jpg = MakeJpeg("plain", 16, 16, "-quality 90");
  // Both files hold the same bytes, so only the name can decide. A leading underscore means Adobe
  // RGB, as in the naming convention of digital cameras; other names get sRGB.
  struct Case {
    const char* name;
    QVColorProfileStandardProfile standard;
  } cases[] = {{"_DSC0001.JPG", kQVColorProfileStandardAdobeRGB1998}, {"DSC0001.JPG", kQVColorProfileStandardSRGB}};
  for (const Case& c : cases) {
    ASSERT_EQ(Shell("cp '" + jpg + "' '" + dir / c.name + "'"), 0);
    CImageDoc* raw = nullptr;
    ASSERT_EQ(ReadDoc(dir / c.name, &raw), 0);
    QVRef<CImageDoc> doc(raw);
    EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), c.standard) << c.name;
  }
}

// An sRGB-like profile whose description makes it longer than one segment can hold.
Bytes BigRGBProfile(size_t descriptionLength) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  // The profile stores the text as UTF-16, two bytes for a character, so a length of 80000 adds
  // about 160000 bytes.
  std::string text(descriptionLength, 'x');
  cmsMLUsetASCII(mlu, "en", "US", text.c_str());
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
  // Little CMS keeps its own copy of a written tag, so the text can be freed before the profile is
  // saved.
  cmsMLUfree(mlu);
  cmsUInt32Number size = 0;
  // With no buffer the call only reports the size needed. The second call then fills a buffer of
  // that size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Each APP2 segment of a file, with its marker and length bytes.
std::vector<std::pair<size_t, size_t>> App2Segments(const Bytes& file) {
  std::vector<std::pair<size_t, size_t>> found;
  // The walk goes from segment to segment by their lengths instead of searching for bytes, so an
  // FF E2 inside profile data is not taken for a marker.
  for (size_t i = 2; i + 4 <= file.size() && file[i] == 0xFF;) {
    uint8_t marker = file[i + 1];
    size_t length = (size_t(file[i + 2]) << 8) | file[i + 3];
    // Compressed data follows the start of scan and has no length fields, so the walk cannot go
    // beyond it.
    if (marker == 0xDA) break;
    if (marker == 0xE2) found.emplace_back(i, length + 2);
    // The stored length leaves out the two marker bytes, hence the 2 here and in the recorded
    // size.
    i += length + 2;
  }
  return found;
}

TEST_F(JpegRead, ProfilePiecesStoredOutOfOrderAreJoinedBySequence) {
  Bytes icc = BigRGBProfile(80000);  // three pieces
  // More than two full pieces of data are needed to get a third piece, and with it an order worth
  // mixing up.
  ASSERT_GT(icc.size(), 2 * IccSegments::kMaxPieceLength);
  QVRef<CImageDoc> doc(MakeRGBDoc(32, 32, MakePicture(32, 32)));
  QVColorProfileRef profile = QVColorProfileCreate();
  CFDataRef data = CFDataCreate(nullptr, icc.data(), static_cast<CFIndex>(icc.size()));
  ASSERT_EQ(QVColorProfileSetICCData(profile, data), 0);
  CFRelease(data);
  doc->SetColorProfile(profile);
  QVColorProfileRelease(profile);
  ASSERT_EQ(SaveDoc(doc.get(), dir / "ordered.jpg"), 0);

  Bytes file = ReadFile(dir / "ordered.jpg");
  auto segments = App2Segments(file);
  // The offsets used below rely on exactly three segments, so the test stops here if there are
  // more or fewer.
  ASSERT_EQ(segments.size(), 3u);
  // Store the pieces 2, 1, 3.
  Bytes first(file.begin() + segments[0].first, file.begin() + segments[0].first + segments[0].second);
  Bytes second(file.begin() + segments[1].first, file.begin() + segments[1].first + segments[1].second);
  Bytes reordered(file.begin(), file.begin() + segments[0].first);
  reordered.insert(reordered.end(), second.begin(), second.end());
  reordered.insert(reordered.end(), first.begin(), first.end());
  // Everything from the third segment to the end of the file is copied unchanged, picture data
  // included.
  reordered.insert(reordered.end(), file.begin() + segments[2].first, file.end());
  // An equal size shows that the three segments stood side by side. Bytes between them would have
  // been dropped by the copying above.
  ASSERT_EQ(reordered.size(), file.size());

  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadMemory(reordered, &raw), 0);
  QVRef<CImageDoc> read(raw);
  CFDataRef back = QVColorProfileCreateICCData(read->GetColorProfile());
  ASSERT_NE(back, nullptr);
  // The joined profile must equal the original byte for byte, although its pieces came in the
  // wrong order.
  EXPECT_EQ(Bytes(CFDataGetBytePtr(back), CFDataGetBytePtr(back) + CFDataGetLength(back)), icc);
  CFRelease(back);

  // Without its second piece the profile is ignored and the read goes on.
  Bytes missing(file.begin(), file.begin() + segments[1].first);
  missing.insert(missing.end(), file.begin() + segments[1].first + segments[1].second, file.end());
  DocLogCapture log;
  raw = nullptr;
  ASSERT_EQ(ReadMemory(missing, &raw), 0);
  QVRef<CImageDoc> partial(raw);
  // The incomplete profile must not be used in part: the document falls back to sRGB, and the loss
  // is logged once as 1027.
  EXPECT_EQ(QVColorProfileGetStandard(partial->GetColorProfile()), kQVColorProfileStandardSRGB);
  EXPECT_EQ(log.Events(1027), 1);
  // The picture itself is still decoded in full, 32 * 32 pixels with three samples each.
  EXPECT_EQ(LayerRGB(partial.get()).size(), 32u * 32 * 3);
}

TEST_F(JpegRead, CmykWithoutProfileIsCloseToImageMagick) {
  std::string ppm = dir / "c.ppm", jpg = dir / "cmyk.jpg";
  WritePpm(ppm, 160, 120, MakePicture(160, 120));
  ASSERT_EQ(Shell("convert '" + ppm + "' -colorspace CMYK -quality 95 '" + jpg + "'"), 0);
  Pnm expected;
  // ImageMagick converts the same file, not the source picture, so the loss of the JPEG encoding
  // is the same on both sides.
  ASSERT_TRUE(ParsePnm(Output("convert '" + jpg + "' -colorspace sRGB ppm:-"), &expected));
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(jpg, &raw), 0);
  QVRef<CImageDoc> doc(raw);
  // A CMYK file opens in the same mode as an RGB one, so its samples were converted during the
  // read.
  EXPECT_EQ(doc->GetImageMode(), 3);
  EXPECT_EQ(doc->GetColorSpaceType(), 2);
  // With a peak of 255, 40 dB is a root mean square error of about 2.55 levels. The two
  // conversions need not round alike, so equality is not asked for.
  EXPECT_GE(Psnr(LayerRGB(doc.get()), expected.samples), 40.0);
}

// The embedded CMYK profile converts to sRGB, as ImageMagick's conversion through the same
// profiles does (both Little CMS; the core compensates black points, ImageMagick does not by
// default, so dark tones may differ a little).
TEST_F(JpegRead, CmykWithProfileIsCloseToImageMagick) {
  const std::string cmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
  ASSERT_EQ(Shell("test -r " + cmykProfile), 0) << "libgs-common is in the package list";
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  CFDataRef icc = QVColorProfileCreateICCData(srgb);
  ASSERT_NE(icc, nullptr);
  // The core's own sRGB profile is written out as ImageMagick's target, so both conversions aim at
  // the same profile.
  WriteFile(dir / "srgb.icc", Bytes(CFDataGetBytePtr(icc), CFDataGetBytePtr(icc) + CFDataGetLength(icc)));
  CFRelease(icc);
  QVColorProfileRelease(srgb);
  WritePpm(dir / "c.ppm", 160, 120, MakePicture(160, 120));
  std::string jpg = dir / "cmyk-icc.jpg";
  // A PPM carries no profile, so -profile attaches the CMYK profile here without converting
  // anything. In the next command the file already has one, and the same switch converts from it
  // to sRGB.
  ASSERT_EQ(
      Shell("convert '" + dir / "c.ppm" + "' -colorspace CMYK -profile " + cmykProfile + " -quality 95 '" + jpg + "'"),
      0);
  Pnm expected;
  ASSERT_TRUE(ParsePnm(Output("convert '" + jpg + "' -profile '" + dir / "srgb.icc" + "' ppm:-"), &expected));
  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(jpg, &raw), 0);
  QVRef<CImageDoc> doc(raw);
  // The samples are sRGB after the read, so the document must not keep the CMYK profile of the
  // file.
  EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), kQVColorProfileStandardSRGB);
  double psnr = Psnr(LayerRGB(doc.get()), expected.samples);
  EXPECT_GE(psnr, 40.0);
  // The figure is printed on passing runs too, which shows how much room is left above the limit.
  std::printf("CMYK through its profile against ImageMagick: %.1f dB\n", psnr);
}

}  // namespace
