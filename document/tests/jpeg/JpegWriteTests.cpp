// Writing JPEG files: pixels and density, a profile larger than one segment, CMYK as YCCK,
// documents the format cannot hold, and a stream that refuses the bytes.
#include <lcms2.h>

#include "DocTestLog.h"
#include "ImageFormatJPEGDataSrc.h"
#include "JpegTestSupport.h"
#include "jpeg_glue.h"

using namespace jpegtest;

namespace {

// The header of a JPEG held in memory, as the library reads it.
JpegGlueHeader HeaderOf(const Bytes& file) {
  // A zeroed header comes back when the library cannot be bound or the decoder cannot be made, so
  // a caller's check against a non-zero value fails rather than reading garbage.
  const JpegGlueLibrary* library = nullptr;
  JpegGlueHeader header{};
  if (JpegBindLibrary(&library) != 0) return header;
  struct Feed {
    const Bytes* bytes;
    bool done;
  } feed{&file, false};
  // The first call gives as much of the file as the buffer takes, and later calls give a count of
  // 0 with result 0. The rest of a file larger than the buffer is not delivered, so this feed
  // serves for reading the header only.
  auto read = [](void* context, unsigned char* buffer, size_t capacity, size_t* count) -> int {
    auto* f = static_cast<Feed*>(context);
    *count = f->done ? 0 : std::min(capacity, f->bytes->size());
    if (*count) std::memcpy(buffer, f->bytes->data(), *count);
    f->done = true;
    return 0;
  };
  JpegGlueStream stream{&feed, read, nullptr};
  JpegGlueDecoder* decoder = nullptr;
  if (JpegGlueDecoderCreate(library, &stream, &decoder) == 0) JpegGlueDecoderGetHeader(decoder, &header);
  JpegGlueDecoderDestroy(decoder);
  return header;
}

// The segments before the image data: marker and payload.
std::vector<std::pair<int, Bytes>> SegmentsOf(const Bytes& file) {
  std::vector<std::pair<int, Bytes>> found;
  // The walk starts behind the two bytes of the start marker and goes on only while a marker and
  // its length field still fit.
  for (size_t i = 2; i + 4 <= file.size() && file[i] == 0xFF;) {
    int marker = file[i + 1];
    // The length is big-endian and counts its own two bytes but not the marker. A length of 16
    // therefore means 14 payload bytes, from i + 4 up to i + 18, and the next marker stands at i +
    // 18.
    size_t length = (size_t(file[i + 2]) << 8) | file[i + 3];
    // 0xDA starts the scan, whose coded data has no length to step over. A segment running past
    // the end of the file also stops the walk.
    if (marker == 0xDA || i + 2 + length > file.size()) break;
    found.emplace_back(marker, Bytes(file.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                     file.begin() + static_cast<std::ptrdiff_t>(i + 2 + length)));
    i += length + 2;
  }
  return found;
}

TEST(JpegWrite, RgbRoundTripKeepsPixelsAndDensity) {
  TempDir dir;
  Bytes picture = MakePicture(97, 64);
  QVRef<CImageDoc> doc(MakeRGBDoc(97, 64, picture));
  doc->fDensityUnit = 1;
  // The file holds whole numbers, so 300.7 shows whether the fraction is cut or rounded: 300 is
  // expected below, where rounding would give 301.
  doc->fDensityX = doc->fDensityY = 300.7;
  ASSERT_EQ(SaveDoc(doc.get(), dir / "rgb.jpg"), 0);
  Pnm decoded, reference;
  ASSERT_TRUE(ParsePnm(Output("djpeg -pnm '" + dir / "rgb.jpg" + "'"), &decoded));
  // Quality 100 by default, with the library's own defaults: the pixels of cjpeg's file.
  WritePpm(dir / "rgb.ppm", 97, 64, picture);
  ASSERT_TRUE(ParsePnm(Output("cjpeg -quality 100 '" + dir / "rgb.ppm" + "' | djpeg -pnm"), &reference));
  EXPECT_TRUE(decoded.samples == reference.samples);
  JpegGlueHeader header = HeaderOf(ReadFile(dir / "rgb.jpg"));
  EXPECT_EQ(header.densityUnit, 1);
  EXPECT_EQ(header.densityX, 300);

  CImageDoc* raw = nullptr;
  ASSERT_EQ(ReadDoc(dir / "rgb.jpg", &raw), 0);
  QVRef<CImageDoc> back(raw);
  EXPECT_EQ(back->fDensityUnit, 1);
  EXPECT_EQ(back->fDensityX, 300.0);
  // The reader must give the very pixels djpeg gives, so this ties reading to the same reference
  // as writing.
  EXPECT_EQ(LayerRGB(back.get()), decoded.samples);
}

TEST(JpegWrite, ProfileLargerThanOneSegmentComesBackWhole) {
  TempDir dir;
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  // The long description pushes the profile past 65536 bytes, more than one segment can hold; the
  // assertion on the size below guards that premise.
  std::string text(50000, 'd');
  cmsMLUsetASCII(mlu, "en", "US", text.c_str());
  cmsWriteTag(srgb, cmsSigProfileDescriptionTag, mlu);
  cmsMLUfree(mlu);
  cmsUInt32Number size = 0;
  // With no buffer the call only reports the size needed; the second call fills the buffer.
  cmsSaveProfileToMem(srgb, nullptr, &size);
  Bytes icc(size);
  cmsSaveProfileToMem(srgb, icc.data(), &size);
  cmsCloseProfile(srgb);
  ASSERT_GT(icc.size(), 65536u);

  QVRef<CImageDoc> doc(MakeRGBDoc(40, 30, MakePicture(40, 30)));
  QVColorProfileRef profile = QVColorProfileCreate();
  CFDataRef data = CFDataCreate(nullptr, icc.data(), static_cast<CFIndex>(icc.size()));
  ASSERT_EQ(QVColorProfileSetICCData(profile, data), 0);
  CFRelease(data);
  doc->SetColorProfile(profile);
  QVColorProfileRelease(profile);
  ASSERT_EQ(SaveDoc(doc.get(), dir / "icc.jpg"), 0);

  for (const auto& [marker, payload] : SegmentsOf(ReadFile(dir / "icc.jpg")))
    if (marker == 0xE2) {
      // The bound comes to 65504 bytes of payload. With the two length bytes that makes 65506,
      // still within the 65535 a segment's length field can express.
      EXPECT_LE(payload.size(), size_t{14 + 65501 - 11});
    }
  // The tool joins the pieces again, so equality shows that none is lost, repeated or out of
  // order.
  EXPECT_EQ(Output("exiftool -icc_profile -b '" + dir / "icc.jpg" + "'"), icc);
  // djpeg also exits with a non-zero status after mere warnings, so 0 rules out damaged data as
  // well as outright errors.
  EXPECT_EQ(Shell("djpeg -outfile /dev/null '" + dir / "icc.jpg" + "'"), 0);
}

TEST(JpegWrite, CmykIsStoredAsYcckWithTheEmptyResourceSegment) {
  TempDir dir;
  // Ink values: pure red (no cyan, full magenta and yellow, no black).
  const int width = 24, height = 16;
  auto* raw = new CImageDoc();
  QVRef<CImageDoc> doc(raw);
  _QVRect rect{0, 0, width, height};
  doc->SetImageBounds(rect);
  doc->SetImageMode(3, 8);
  CImageLayer* layer = doc->AddLayer(CFSTR("Layer"), rect, true, 0, 0, 0);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(rect, 8, 4, 3, 0, 1, &image), 0);
  Bytes ink;
  for (int i = 0; i < width * height; ++i) ink.insert(ink.end(), {0, 255, 255, 0});
  ASSERT_EQ(QVImageWrite(image, rect, 0, 3, ink.data(), width * 4), 0);
  layer->SetImage(image);
  QVImageRelease(image);
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  // With metadata left out, the file should still carry one 0xED segment, and that one should have
  // no content of its own.
  options->fNoMetaData = 1;
  ASSERT_EQ(SaveDoc(doc.get(), dir / "cmyk.jpg", options.get()), 0);

  Bytes file = ReadFile(dir / "cmyk.jpg");
  JpegGlueHeader header = HeaderOf(file);
  EXPECT_EQ(header.colorSpace, 5) << "YCCK";
  EXPECT_EQ(header.adobeMarker, 1);
  int app13 = 0;
  for (const auto& [marker, payload] : SegmentsOf(file))
    if (marker == 0xED) {
      ++app13;
      // The octal escape ends after three digits, so the 8 belongs to the text that follows. The
      // literal gives 13 + 1 + 4 = 18 characters, and the array's size fills the other 8 bytes
      // with zeros, all of which are compared.
      static const char kExpected[26] = "Photoshop 3.0\0008BIM";
      EXPECT_EQ(payload, Bytes(kExpected, kExpected + 26));
    }
  EXPECT_EQ(app13, 1);

  Pnm converted;
  // A separate program judges the polarity of the inks. Taken inverted, (0, 255, 255, 0) would be
  // (255, 0, 0, 255), which is full black, and the first sample would be near 0 instead of above
  // 240.
  ASSERT_TRUE(ParsePnm(Output("convert '" + dir / "cmyk.jpg" + "' -colorspace sRGB ppm:-"), &converted));
  ASSERT_GE(converted.samples.size(), 3u);
  EXPECT_GT(converted.samples[0], 240) << "red, not its negative";
  EXPECT_LT(converted.samples[1], 15);
  CImageDoc* back = nullptr;
  ASSERT_EQ(ReadDoc(dir / "cmyk.jpg", &back), 0);
  QVRef<CImageDoc> read(back);
  // The limits of 240 and 15 leave room for the loss of compression and colour conversion, yet
  // still tell red from its negative.
  Bytes rgb = LayerRGB(read.get());
  ASSERT_GE(rgb.size(), 3u);
  EXPECT_GT(rgb[0], 240);
  EXPECT_LT(rgb[1], 15);
  EXPECT_LT(rgb[2], 15);
}

TEST(JpegWrite, DocumentsTheFormatCannotHoldAreRefused) {
  TempDir dir;
  // The capture has to stand before the saves whose events it counts.
  DocLogCapture log;
  QVRef<CImageDoc> empty(new CImageDoc());
  EXPECT_EQ(SaveDoc(empty.get(), dir / "none.jpg"), 1016);

  QVRef<CImageDoc> gray(new CImageDoc());
  _QVRect rect{0, 0, 8, 8};
  gray->SetImageBounds(rect);
  gray->SetImageMode(1, 8);
  CImageLayer* layer = gray->AddLayer(CFSTR("Gray"), rect, true, 0, 0, 0);
  QVImageRef image = nullptr;
  // One 8-bit channel makes this a valid gray layer. Its samples are left unwritten because the
  // save is expected to be refused for the kind of document, not for its content.
  ASSERT_EQ(QVImageCreateWithParams2(rect, 8, 1, 1, 0, 1, &image), 0);
  layer->SetImage(image);
  QVImageRelease(image);
  EXPECT_EQ(SaveDoc(gray.get(), dir / "gray.jpg"), 1004);
  EXPECT_EQ(log.Events(1004), 1);
}

TEST(JpegWrite, AStreamRefusingWritesEndsTheSaveWith1079) {
  const int side = 512;
  QVRef<CImageDoc> doc(MakeRGBDoc(side, side, MakePicture(side, side)));
  // A memory stream over data that cannot grow refuses every write.
  CFDataRef fixed = CFDataCreate(nullptr, nullptr, 0);
  QVStreamRef stream = QVStreamCreateForData(fixed);
  CFRelease(fixed);
  QVRef<CImageFormatJPEG> writer(new CImageFormatJPEG());
  // Opening succeeds even on a stream that takes no bytes; the refusal shows only once the save
  // writes.
  ASSERT_EQ(writer->Open(stream), 0);
  DocLogCapture log;
  EXPECT_EQ(writer->SaveDoc(doc.get()), 1079);
  EXPECT_EQ(log.Events(1079), 1);
  QVStreamRelease(stream);
}

TEST(JpegWrite, ImageServicesEncodeAndDecodeStreams) {
  const int width = 50, height = 20;
  Bytes picture = MakePicture(width, height);
  _QVRect rect{0, 0, width, height};
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(rect, 8, 3, 2, 0, 1, &image), 0);
  ASSERT_EQ(QVImageWrite(image, rect, 0, 2, picture.data(), width * 3), 0);
  // Without data the memory stream can grow and takes writes, unlike the one made over an empty
  // fixed block in the test above.
  QVStreamRef out = QVStreamCreateForData(nullptr);
  ASSERT_EQ(QVStreamOpen(out), 0);
  ASSERT_EQ(CImageFormatJPEG::SaveImage(image, 95, out), 0);
  // The data is only borrowed from the stream, so its bytes are copied out before the stream is
  // released.
  CFDataRef bytes = QVStreamGetData(out);
  Bytes file(CFDataGetBytePtr(bytes), CFDataGetBytePtr(bytes) + CFDataGetLength(bytes));
  QVStreamRelease(out);
  // An image alone carries no density here, and 72 is what the service writes then.
  EXPECT_EQ(HeaderOf(file).densityX, 72);

  QVImageRef decoded = nullptr;
  // ReadImage decodes into an image the caller has made, here with the size and format of the
  // source.
  ASSERT_EQ(QVImageCreateWithParams2(rect, 8, 3, 2, 0, 1, &decoded), 0);
  CFDataRef data = CFDataCreate(nullptr, file.data(), static_cast<CFIndex>(file.size()));
  QVStreamRef in = QVStreamCreateForData(data);
  CFRelease(data);
  // The input stream is handed over unopened, whereas the test opened the output stream itself.
  ASSERT_EQ(CImageFormatJPEG::ReadImage(in, 0, decoded), 0);
  QVStreamRelease(in);
  Bytes rgb(picture.size());
  ASSERT_EQ(QVImageRead(decoded, rect, 0, 2, rgb.data(), width * 3), 0);
  TempDir dir;
  WritePpm(dir / "p.ppm", width, height, picture);
  Pnm reference;
  ASSERT_TRUE(ParsePnm(Output("cjpeg -quality 95 '" + dir / "p.ppm" + "' | djpeg -pnm"), &reference));
  // Equality with the output of cjpeg and djpeg at quality 95 covers both directions at once: a
  // difference in either encoding or decoding would show.
  EXPECT_TRUE(rgb == reference.samples);
  QVImageRelease(image);
  QVImageRelease(decoded);
}

}  // namespace
