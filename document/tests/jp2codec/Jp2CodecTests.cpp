// The JPEG 2000 reader and writer: bare codestreams in and out of images (the layered files'
// channel compression), their bounds and refusals, the quality's rate and cancelling a write.
#include <gtest/gtest.h>

#include "CImageFormatJPEG2000.h"
#include "CodecTestSupport.h"
#include "QVProgress.h"

using codectest::Bytes;

namespace {

// The samples depend on the seed alone. Targets for decoding are made with another seed than the
// source, so a decoder that leaves the target untouched can't pass as correct.
QVImageRef MakeImage(int width, int height, int planes, int depth, uint32_t seed) {
  QVImageRef image = nullptr;
  const _QVRect rect{0, 0, width, height};
  QVImageCreateWithParams2(rect, depth, planes, planes >= 3 ? 2 : 1, planes % 2 == 0 ? 1 : 0, 1, &image);
  Bytes samples = codectest::Pattern(size_t(width) * height * planes * (depth / 8), seed);
  // Rows are packed without gaps: 37 pixels of 3 planes at 16 bits take 222 bytes.
  QVImageWrite(image, rect, 0, -1, samples.data(), int64_t(width) * planes * (depth / 8));
  return image;
}

// Reads planes lo to hi, both included, as packed rows. A negative hi stands for the last plane; 0
// and 2 give the first three planes of a four-plane image.
Bytes Samples(QVImageRef image, int32_t lo = 0, int32_t hi = -1) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t planes = (hi < 0 ? QVImageGetNumPlanes(image) - 1 : hi) - lo + 1;
  const size_t rowBytes = size_t(bounds.width) * planes * (QVImageGetDepth(image) / 8);
  Bytes out(rowBytes * bounds.height);
  QVImageRead2(image, bounds, lo, hi, out.data(), int64_t(rowBytes), 0);
  return out;
}

Bytes Encoded(QVImageRef image, int32_t quality) {
  CFDataRef data = nullptr;
  EXPECT_EQ(CImageFormatJPEG2000::EncodeImage(image, quality, &data), 0);
  // After a failed encode the test goes on with an empty buffer instead of reading through a null
  // pointer.
  if (!data) return {};
  Bytes bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  CFRelease(data);
  return bytes;
}

TEST(Jp2Codestream, ImagesRoundTripLosslesslyAtQuality100AndLossyAtQuality90) {
  struct Case {
    int planes, depth;
  } cases[] = {{1, 8}, {3, 8}, {4, 8}, {3, 16}, {2, 16}};  // 37 x 21: fewer resolutions than the default
  for (const Case& c : cases) {
    QVImageRef image = MakeImage(37, 21, c.planes, c.depth, uint32_t(c.planes * 100 + c.depth));
    const Bytes lossless = Encoded(image, 100);
    const Bytes lossy = Encoded(image, 90);
    EXPECT_LT(lossy.size(), lossless.size()) << c.planes << "x" << c.depth;
    for (const Bytes* code : {&lossless, &lossy}) {
      QVImageRef back = MakeImage(37, 21, c.planes, c.depth, 7);
      ASSERT_EQ(CImageFormatJPEG2000::DecodeImage(code->data(), code->size(), back), 0);
      // Checks both directions: quality 100 must give back every sample, and quality 90 must not,
      // which shows that the quality really reaches the encoder.
      EXPECT_EQ(Samples(back) == Samples(image), code == &lossless) << c.planes << "x" << c.depth;
      QVImageRelease(back);
    }
    QVImageRelease(image);
  }
}

TEST(Jp2Codestream, ReadImageEndsAtStartPlusLengthAndChecksTheSize) {
  QVImageRef image = MakeImage(19, 13, 3, 8, 3);
  const Bytes code = Encoded(image, 100);
  // Other data before and after, and a declared length past the codestream's own end.
  Bytes container = {'h', 'e', 'a', 'd'};
  container.insert(container.end(), code.begin(), code.end());
  // ReadImage is given 5 bytes more than the codestream has, so the declared range ends inside
  // these 9 bytes and 4 of them stay unread.
  container.insert(container.end(), 9, 0xAB);
  CFDataRef data = CFDataCreate(nullptr, container.data(), CFIndex(container.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  struct Case {
    const char* what;
    int width, height;
    int expected;
  } cases[] = {{"same size", 19, 13, 0}, {"wider target", 20, 13, 1005}, {"lower target", 19, 12, 1005}};
  for (const Case& c : cases) {
    QVImageRef target = MakeImage(c.width, c.height, 3, 8, 5);
    // Each case starts again behind the 4 bytes of "head", since the call before has moved the
    // stream.
    ASSERT_EQ(QVStreamSetPos(stream, 4), 0);
    EXPECT_EQ(CImageFormatJPEG2000::ReadImage(stream, code.size() + 5, target), c.expected) << c.what;
    uint64_t position = 0;
    QVStreamGetPos(stream, &position);
    // The stream must stand at start plus declared length even when the image is refused with
    // 1005, so that a caller can go on with the data that follows. It must not stop at the
    // codestream's own end, 5 bytes earlier.
    EXPECT_EQ(position, 4 + code.size() + 5) << c.what;
    if (c.expected == 0) {
      EXPECT_EQ(Samples(target), Samples(image)) << c.what;
    }
    QVImageRelease(target);
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  QVImageRelease(image);
}

TEST(Jp2Codestream, ComponentsBeyondThePlanesAreLeftOutAndDamagedCodestreamsAreRefused) {
  QVImageRef four = MakeImage(16, 9, 4, 8, 11);
  const Bytes code = Encoded(four, 100);
  // The target has one plane fewer than the codestream has components; the first three must be
  // filled and the fourth ignored without an error.
  QVImageRef three = MakeImage(16, 9, 3, 8, 2);
  ASSERT_EQ(CImageFormatJPEG2000::DecodeImage(code.data(), code.size(), three), 0);
  EXPECT_EQ(Samples(three), Samples(four, 0, 2));

  for (size_t keep : {size_t(0), size_t(2), code.size() / 3}) {
    QVImageRef target = MakeImage(16, 9, 3, 8, 2);
    Bytes cut(code.begin(), code.begin() + std::ptrdiff_t(keep));
    cut.push_back(0);  // never an empty buffer
    // The length passed is keep, not the size of the buffer, so the extra byte only provides a
    // valid pointer and is not part of the codestream.
    EXPECT_EQ(CImageFormatJPEG2000::DecodeImage(cut.data(), keep, target), 1006) << keep;
    QVImageRelease(target);
  }
  QVImageRelease(three);
  QVImageRelease(four);
}

TEST(Jp2Codestream, SubsampledComponentsAreRefused) {
  DocTempFolder folder;
  const std::string ppm = folder.path + "/in.ppm", j2k = folder.path + "/sub.j2k";
  // The option -s 2,2 subsamples the components by two in both directions, so they no longer have
  // one sample for each pixel. The test needs both ImageMagick's convert and opj_compress and
  // fails here without them.
  ASSERT_EQ(codectest::Shell("convert -size 64x64 gradient:red-blue '" + ppm + "' && opj_compress -quiet -i '" + ppm +
                             "' -o '" + j2k + "' -s 2,2 > /dev/null"),
            0);
  const Bytes code = DocFileBytes(j2k);
  QVImageRef target = MakeImage(64, 64, 3, 8, 2);
  EXPECT_EQ(CImageFormatJPEG2000::DecodeImage(code.data(), code.size(), target), 1006);
  QVImageRelease(target);
}

TEST(Jp2File, ACancelledWriteStopsWith1007) {
  DocTempFolder folder;
  QVImageRef image = MakeImage(300, 300, 3, 8, 4);
  QVRef<CImageDoc> doc = codectest::MakeDoc(2, 8, 3, false, 300, 300, Samples(image));
  QVProgressRef progress = QVProgressCreate();
  // The cancel is set before the writer starts, so the result does not depend on timing.
  QVProgressSetCancel(progress, true);
  QVRef<CImageFormatJPEG2000> writer(new CImageFormatJPEG2000());
  writer->SetProgress(progress);
  DocFileURL url(folder.path + "/cancel.jp2");
  // Opening still succeeds with the cancel already set; it is SaveDoc that reports it.
  ASSERT_EQ(writer->Open(url.ref, CFSTR("w")), 0);
  EXPECT_EQ(writer->SaveDoc(doc.get()), 1007);
  writer->Close();
  QVProgressRelease(progress);
  QVImageRelease(image);
}

}  // namespace
