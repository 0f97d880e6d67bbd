// The preview extraction framework: the choice of extractor by extension and camera, the size
// classes, the slots and turning of stored previews, the embedded JPEG read with its size
// checks, the wanted-kind answers and the log gate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "CImagePreviewExtractorDNG.h"
#include "CImagePreviewExtractorLeicaDNG.h"
#include "CImagePreviewExtractorPentaxDNG.h"
#include "DocTestFiles.h"
#include "DocTestLog.h"
#include "MetaData.h"
#include "PreviewTestSupport.h"

namespace {
using previewtest::JpegBytes;
using previewtest::TestExtractor;
using previewtest::TiffBuilder;

// The caller owns the returned image and must release it. A failed creation is reported, but does
// not stop the test, and then the result may be null.
QVImageRef NewImage(int32_t width, int32_t height) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 8, 3, 2, 0, 1, &image), 0);
  return image;
}

QVRef<CImageFormatOptions> Options(int32_t kinds, _QVSize size = {0, 0}) {
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fPreviewTypes = kinds;
  options->fRequestedPreviewSize = size;
  return options;
}

// The stream comes back open; the caller has to close it and then release it.
QVStreamRef OpenFile(const std::string& path) {
  DocFileURL url(path);
  QVStreamRef stream = QVStreamCreateForFile(url.ref, CFSTR("r"));
  EXPECT_EQ(QVStreamOpen(stream), 0);
  return stream;
}

TEST(PreviewChoice, ExtensionMustEqualAKnownOneWithoutRegardToCase) {
  DocTempFolder folder;
  // The Nikon extractor, when chosen, says so at log level 2 with its prefix.
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir();
  tiff.Ascii(ifd0, 271, "NIKON CORPORATION");
  tiff.Ascii(ifd0, 272, "NIKON D5300");
  // All names get the same Nikon bytes, so a difference between the rows can come only from the
  // extension. The name c.xnefx contains "nef" and must still be refused.
  const std::vector<uint8_t> bytes = tiff.Build();
  struct Case {
    const char* name;
    bool chosen;
  } cases[] = {{"a.nef", true}, {"b.NEF", true}, {"c.xnefx", false}, {"d.jpg", false}};
  // The line counted below appears at level 2. The level is global, so it is set back to 0 after
  // the loop.
  QVImageFormatSetLogLevel(2);
  for (const Case& c : cases) {
    DocFileURL url(folder.Write(c.name, bytes));
    DocLogCapture log;
    CImageDoc* doc = nullptr;
    auto options = Options(kQVPreviewMetaData | kQVPreviewNoSidecar);
    const int result = extractPreviews(url.ref, options.get(), nullptr, nullptr, &doc);
    // Any other extension gives -1 and no document.
    if (!c.chosen) { EXPECT_EQ(result, -1) << c.name; }
    EXPECT_EQ(doc != nullptr, c.chosen) << c.name;
    // The document is handed over with a reference that the caller must release; for a refused
    // extension there is none.
    if (doc) doc->Release();
    EXPECT_EQ(log.Lines("Nikon extractor: found 1 IFD's"), c.chosen ? 1 : 0) << c.name;
    EXPECT_EQ(isFormatSupportedForPreviewExtraction(url.ref), c.chosen) << c.name;
  }
  QVImageFormatSetLogLevel(0);
  CImageDoc* doc = nullptr;
  // A missing URL answers 1, which keeps a wrong call apart from the -1 of an unknown extension.
  EXPECT_EQ(extractPreviews(nullptr, nullptr, nullptr, nullptr, &doc), 1);
}

TEST(PreviewChoice, DngExtractorFollowsTheCamera) {
  struct Case {
    const char* make;
    const char* model;
    const char* expected;
  } cases[] = {{"RICOH IMAGING COMPANY, LTD.", "pentax k-1", "pentax"},
               {"Leica Camera AG", "LEICA M10", "leica"},
               {"RICOH", "GR III", "plain"},
               {"Canon", "Canon EOS R5", "plain"}};
  DocTempFolder folder;
  for (const Case& c : cases) {
    TiffBuilder tiff;
    int ifd0 = tiff.AddDir();
    tiff.Ascii(ifd0, 271, c.make);
    tiff.Ascii(ifd0, 272, c.model);
    QVStreamRef stream = OpenFile(folder.Write("x.dng", tiff.Build()));
    QVRef<CImagePreviewExtractor> extractor(makeDngExtractor(stream));
    ASSERT_TRUE(extractor) << c.make;
    // The casts ask for the real class of the extractor; "plain" means neither of the two special
    // ones. The make RICOH alone is not enough for the Pentax one: GR III stays plain, while the
    // lower-case "pentax k-1" is recognised.
    const std::string got = dynamic_cast<CImagePreviewExtractorPentaxDNG*>(extractor.get())  ? "pentax"
                            : dynamic_cast<CImagePreviewExtractorLeicaDNG*>(extractor.get()) ? "leica"
                                                                                             : "plain";
    EXPECT_EQ(got, c.expected) << c.make << " " << c.model;
    // The answer must be true for the plain extractor and false for the Pentax and Leica ones.
    EXPECT_TRUE(extractor->isPanorama() == (got == "plain"));
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
}

TEST(PreviewSizes, ThumbnailFullAndCustomClasses) {
  TestExtractor x;
  struct Thumb {
    int32_t w, h;
    bool thumb;
  } thumbs[] = {{330, 299, true}, {331, 299, false}, {330, 300, false},
                {300, 330, true}, {300, 300, true},  {299, 331, false}};
  // The rows lie on both sides of the limits: 330 x 299 passes, one more pixel on either side
  // fails. Upright, 300 x 330 passes and 299 x 331 fails. The limits differ with the direction, as
  // 300 is allowed for the width there but not for the height of a 330-wide picture.
  for (const Thumb& t : thumbs) EXPECT_EQ(x.isThumbnailSize(t.w, t.h), t.thumb) << t.w << "x" << t.h;

  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds(_QVRect{0, 0, 6000, 4000});
  struct Full {
    int32_t w, h;
    bool full;
  } fulls[] = {{5990, 100, true}, {5939, 3900, false}, {100, 3960, true}, {320, 200, false}};
  // One side close to the document's is enough: 5990 x 100 counts as full size, and so does 100 x
  // 3960, where 3960 is 99% of 4000. 5939 x 3900 does not, with 5939 just under 99% of 6000.
  for (const Full& f : fulls) {
    QVImageRef image = NewImage(f.w, f.h);
    // Starting from true means that a false answer must really have been written by the call.
    bool answer = true;
    EXPECT_EQ(x.isPreviewFullSize(image, doc.get(), &answer), 0);
    EXPECT_EQ(answer, f.full) << f.w << "x" << f.h;
    QVImageRelease(image);
  }
  bool answer = true;
  EXPECT_EQ(x.isPreviewFullSize(nullptr, doc.get(), &answer), 1);
  // An error must also overwrite the answer, so a caller who ignores the return value does not
  // take a missing image for a full-size one.
  EXPECT_FALSE(answer);

  auto options = Options(kQVPreviewRequestedSize, _QVSize{512, 512});
  x.setOptions(options.get());
  QVImageRef wide = NewImage(640, 480), small = NewImage(400, 300);
  EXPECT_EQ(x.isPreviewCustomSize(wide, &answer), 0);
  EXPECT_TRUE(answer) << "one side reaching the request is enough";
  EXPECT_EQ(x.isPreviewCustomSize(small, &answer), 0);
  EXPECT_FALSE(answer);
  // A side equal to the request counts as covering it. Below, 640 x 480 fails because 480 is under
  // 512, although the same size passes the custom-size check above.
  EXPECT_TRUE(x.shouldWeExtractThisPreview(512, 512));
  EXPECT_FALSE(x.shouldWeExtractThisPreview(640, 480)) << "an uncompressed preview must cover both sides";
  QVImageRelease(wide);
  QVImageRelease(small);
}

TEST(PreviewSizes, WantedKindsAndSatisfaction) {
  struct Case {
    int32_t kinds;
    bool satisfiedAtStart, metaOnly, thumb, full, custom, intermediate;
  } cases[] = {
      {0x042, true, true, false, false, false, false},  {0x002, false, false, false, false, false, false},
      {0x140, true, true, false, false, false, false},  {0x001, false, false, true, true, true, true},
      {0x048, false, false, true, false, false, false}, {0x060, false, false, false, true, false, false},
  };
  // The kinds are bits that work together: 0x002 alone answers no to everything, while 0x042,
  // which adds 0x040, means metadata only. Of these rows just 0x001 wants all four preview sizes.
  for (const Case& c : cases) {
    TestExtractor x;
    auto options = Options(c.kinds);
    x.setOptions(options.get());
    // There is no document yet, so the wanted kinds alone decide: extraction is finished at the
    // start exactly in the rows that ask for metadata only.
    EXPECT_EQ(x.isExtractionSatisfied(nullptr), c.satisfiedAtStart) << std::hex << c.kinds;
    EXPECT_EQ(x.extractMetaDataOnly(), c.metaOnly) << std::hex << c.kinds;
    EXPECT_EQ(x.getThumbnail(), c.thumb) << std::hex << c.kinds;
    EXPECT_EQ(x.getFullSize(), c.full) << std::hex << c.kinds;
    EXPECT_EQ(x.getCustomSize(), c.custom) << std::hex << c.kinds;
    EXPECT_EQ(x.getIntermediateSize(), c.intermediate) << std::hex << c.kinds;
  }
  TestExtractor none;
  EXPECT_FALSE(none.isExtractionSatisfied(nullptr)) << "no options";
}

TEST(PreviewStore, TurnsForTheOrientationUnlessTheCameraAlreadyDid) {
  struct Case {
    int32_t w, h;
    int32_t storedW, storedH;
    int alreadyRotatedLines;
  } cases[] = {{6000, 4000, 4000, 6000, 0}, {4000, 6000, 4000, 6000, 1}};
  for (const Case& c : cases) {
    DocLogCapture log;
    TestExtractor x;
    x.setLogLevel(1);
    QVRef<CImageDoc> doc(new CImageDoc);
    // The bounds are already upright, 4000 x 6000, while orientation 6 stands for a quarter turn.
    // A 6000 x 4000 image therefore still has to be turned; one of 4000 x 6000 has the right shape
    // and must be stored as it is, with one log line.
    doc->SetImageBounds(_QVRect{0, 0, 4000, 6000});
    doc->GetMetaData()->SetOrientation(6);
    doc->GetMetaData()->SetCameraOrientation(6);
    QVImageRef image = NewImage(c.w, c.h);
    ASSERT_EQ(x.storePreview(doc.get(), image, false, true), 0);
    // The test gives up its reference here and reads the stored picture afterwards, so the
    // document must hold what it needs itself.
    QVImageRelease(image);
    QVImageRef full = doc->GetFullSizePreview();
    ASSERT_NE(full, nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(QVImageGetWidth(full), c.storedW);
    EXPECT_EQ(QVImageGetHeight(full), c.storedH);
    QVMetaDataOrientation o = 0;
    EXPECT_TRUE(doc->GetMetaData()->GetOrientation(&o));
    // Turning the pixels must leave the orientation in the metadata at 6.
    EXPECT_EQ(o, 6);
    EXPECT_EQ(log.Lines("Preview looks like it was already rotated."), c.alreadyRotatedLines);
    EXPECT_TRUE(x.storedFullSize());
  }
}

TEST(PreviewStore, SortsIntoSlotsAndTakesCameraOrientationWhenAsked) {
  TestExtractor x;
  auto options = Options(kQVPreviewRequestedSize, _QVSize{200, 200});
  x.setOptions(options.get());
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds(_QVRect{0, 0, 6000, 4000});
  // Only the camera's orientation is set. The checks at the end find 8 as the ordinary orientation
  // too, so storing the second preview has to carry it over.
  doc->GetMetaData()->SetCameraOrientation(8);
  QVImageRef thumb = NewImage(160, 120), mid = NewImage(1600, 1200);
  ASSERT_EQ(x.storePreview(doc.get(), thumb, true, true), 0);
  EXPECT_EQ(doc->GetThumbnail() != nullptr, true);
  // 160 x 120 reaches 200 on neither side, so the request stays open after the thumbnail; 1600 x
  // 1200 then fulfils it.
  EXPECT_FALSE(x.satisfiedCustomSize());
  ASSERT_EQ(x.storePreview(doc.get(), mid, false, true), 0);
  ASSERT_NE(doc->GetIntermediatePreview(), nullptr);
  // Orientation 8 is a quarter turn, which swaps the sides: 1600 x 1200 becomes 1200 wide.
  EXPECT_EQ(QVImageGetWidth(doc->GetIntermediatePreview()), 1200) << "turned for the camera orientation 8";
  EXPECT_TRUE(x.satisfiedCustomSize());
  EXPECT_TRUE(x.isExtractionSatisfied(doc.get()));
  QVMetaDataOrientation o = 0;
  EXPECT_TRUE(doc->GetMetaData()->GetOrientation(&o));
  EXPECT_EQ(o, 8);
  // Storing without a document must answer 1. The image is still valid here because the test keeps
  // its own reference until the end.
  EXPECT_EQ(x.storePreview(nullptr, mid, false, false), 1);
  QVImageRelease(thumb);
  QVImageRelease(mid);
}

TEST(PreviewJpeg, ReadsOnlyWhatTheFileHolds) {
  DocTempFolder folder;
  // The filler puts the JPEG at offset 100, so an ignored offset would be noticed, and it provides
  // bytes that do not start with FF D8.
  std::vector<uint8_t> file(100, 0x11);
  const std::vector<uint8_t> jpeg = JpegBytes(64, 48);
  file.insert(file.end(), jpeg.begin(), jpeg.end());
  QVStreamRef stream = OpenFile(folder.Write("p.bin", file));
  TestExtractor x;
  struct Case {
    const char* what;
    uint64_t offset, size;
    bool image;
  } cases[] = {
      {"the JPEG", 100, jpeg.size(), true},
      {"bytes without an SOI marker", 0, 64, false},
      {"a size past the end of the file", 100, jpeg.size() + 1, false},
      {"a size of 2^63", 100, uint64_t(1) << 63, false},
      {"an offset past the end", file.size() + 10, 16, false},
      {"a size below 4", 100, 3, false},
      {"a size above the read limit", 100, kPreviewJpegMaxBytes + 1, false},
  };
  // The file ends with the JPEG's last byte, so one byte more already runs past the end. A size of
  // 2^63 would turn negative as a signed 64-bit number, and could then slip through a plain
  // comparison with the file's length.
  for (const Case& c : cases) {
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    // The call answers 0 in each row: an unusable preview is not an error, and only the image left
    // at null tells that nothing was read.
    EXPECT_EQ(x.extractJpegAtOffset(stream, c.offset, c.size, &image, &profile), 0) << c.what;
    EXPECT_EQ(image != nullptr, c.image) << c.what;
    if (image) {
      EXPECT_EQ(QVImageGetWidth(image), 64);
      EXPECT_EQ(QVImageGetHeight(image), 48);
      QVImageRelease(image);
    }
    // A profile may come with the image or not; when there is one, the caller has to release it.
    if (profile) QVColorProfileRelease(profile);
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
}

TEST(PreviewLog, LinesOnlyFromTheImageFormatLevelWithTheMakerPrefix) {
  DocTempFolder folder;
  TiffBuilder tiff;
  int ifd0 = tiff.AddDir();
  tiff.Ascii(ifd0, 271, "Maker");
  tiff.Ascii(ifd0, 272, "Model");
  DocFileURL url(folder.Write("plain.dng", tiff.Build()));
  for (int32_t level : {0, 2}) {
    DocLogCapture log;
    QVImageFormatSetLogLevel(level);
    CImageDoc* doc = nullptr;
    // The options are made anew for each level because the extraction adds a kind to them; a
    // reused object would carry that bit into the second run and make the last check pass by
    // itself.
    auto options = Options(kQVPreviewThumbnail | kQVPreviewNoSidecar);
    // The result is not checked, since a file with nothing but the camera's names holds no
    // thumbnail; the test looks at the log and the options.
    extractPreviews(url.ref, options.get(), nullptr, nullptr, &doc);
    if (doc) doc->Release();
    EXPECT_EQ(log.Lines("DNG extractor: found 1 IFD's"), level == 0 ? 0 : 1) << "level " << level;
    EXPECT_TRUE(options->fPreviewTypes & kQVPreviewFromExtraction) << "the caller sees the added kind";
  }
  // The level outlives the test, so it is set back to 0 to keep later tests from logging.
  QVImageFormatSetLogLevel(0);
}

}  // namespace
