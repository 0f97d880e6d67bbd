// The camera raw reader over LibRaw: pixels equal LibRaw's tool at the same output colour
// space (chosen by the options, a leading "_" or a stream), the camera's orientation applied
// once, fail-over from the raw engine, metadata-only documents, bitmap thumbnails dropped, a
// failing unpack and a cancel reported, the camera list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CImageFormatRAW.h"
#include "DocTestLog.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "RawTestSupport.h"

namespace librawreader {

using namespace rawtest;

// Every case runs once per storage kind, eight renders in all. The expected space and the tool's
// -o number must name the same colour space (1 sRGB, 2 Adobe RGB, 4 ProPhoto), or the samples
// differ though the reader is right.
TEST(LibRawReader, PixelsEqualLibRawsToolInTheChosenSpace) {
  DocTempFolder folder;
  struct Case {
    const char* fixture;
    const char* name;
    // A leading "_" in the name turns a request for sRGB into Adobe RGB, but a request for
    // ProPhoto stays ProPhoto. The second and fourth cases fix that order of precedence.
    int32_t profile;  // the options' colour profile
    QVColorProfileStandardProfile expected;
    const char* tool;
    int32_t width, height;
  } cases[] = {
      {"cfa_o6.dng", "plain.raw", kQVProfileSRGB, kQVColorProfileStandardSRGB, "-6 -w -o 1", 48, 64},
      {"cfa_o1.dng", "_under.raw", kQVProfileSRGB, kQVColorProfileStandardAdobeRGB1998, "-6 -w -o 2", 64, 48},
      {"cfa_o1.dng", "plain.raw", kQVProfileAdobeRGB, kQVColorProfileStandardAdobeRGB1998, "-6 -w -o 2", 64, 48},
      {"cfa_o1.dng", "_under.raw", kQVProfileProPhoto, kQVColorProfileStandardProPhoto, "-6 -w -o 4", 64, 48},
  };
  // Paged storage takes LibRaw's rows from its in-memory image; an image with a buffer of its own
  // is written by LibRaw directly. Both give the tool's samples.
  for (const Case& c : cases) {
    for (QVImageDataSourceType source : {kQVImageDataSourceUnset, kQVImageDataSourceMemory}) {
      // The name is part of the input, since the reader looks at its first character. Copies
      // overwrite, so both storage rounds and cases that share a name can use one folder.
      const std::string path = CopyFixture(folder, c.fixture, c.name);
      Options options;
      QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
      QVImageFormatOptionsSetColorProfile(options.ref, c.profile);
      QVImageFormatOptionsSetDataSourceType(options.ref, source);
      ReadResult read;
      ReadFile(path, options.ref, &read);
      ASSERT_EQ(read.code, 0) << c.name;
      EXPECT_EQ(read.implementation, kQVImageFormatImplementationLibRaw);
      EXPECT_EQ(read.doc->GetWidth(), c.width) << c.name;
      EXPECT_EQ(read.doc->GetHeight(), c.height) << c.name;
      EXPECT_EQ(QVColorProfileGetStandard(read.doc->GetColorProfile()), c.expected) << c.name;
      QVImageRef image = read.doc->GetLayerAtIndex(0)->GetImage();
      // Shows that the two rounds really take different paths: an image with memory of its own has
      // a buffer to lock, paged storage gives null.
      EXPECT_EQ(QVImageLockBuffer(image) != nullptr, source == kQVImageDataSourceMemory) << c.name;
      QVImageUnlockBuffer(image);
      int width = 0, height = 0;
      std::vector<uint16_t> expected;
      // The tool writes the same tool.ppm every round, so its samples have to be in the vector
      // before the next render replaces the file.
      ASSERT_TRUE(ToolSamples(path, c.tool, folder, &width, &height, &expected));
      // Comparing whole vectors checks the sample count too. EXPECT_TRUE keeps a failure to one
      // readable line instead of printing thousands of values.
      EXPECT_TRUE(LayerSamples16(read.doc) == expected) << c.name << " " << c.tool << " storage " << source;
    }
  }
}

// The sensor is stored 64 x 48 and orientation 6 is a quarter turn, so one turn gives 48 x 64. A
// second turn would bring back 64 x 48, which the size checks below catch.
TEST(LibRawReader, CameraOrientationIsRecordedAndAppliedOnce) {
  DocTempFolder folder;
  const std::string path = CopyFixture(folder, "cfa_o6.dng", "turned.raw");
  Options options;
  QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
  ReadResult read;
  ReadFile(path, options.ref, &read);
  ASSERT_EQ(read.code, 0);
  QVMetaDataOrientation camera = 0;
  ASSERT_TRUE(read.doc->GetMetaData()->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 6);
  EXPECT_EQ(read.doc->GetWidth(), 48);
  EXPECT_EQ(read.doc->GetHeight(), 64);
  // The preview the file carries is a bitmap, which is not taken as the thumbnail.
  EXPECT_EQ(read.doc->GetThumbnail(), nullptr);
}

// No implementation is set here, so the reader chooses. The camera list holds only "CFA One",
// which leaves this fixture's camera to LibRaw.
TEST(LibRawReader, UnlistedCamerasFailOverWithTheLogLine) {
  DocTempFolder folder;
  ASSERT_EQ(ListTestCamera(folder), 0);
  const std::string path = CopyFixture(folder, "cfa_other.dng", "other.nef");
  // The capture has to exist before the read, because the line is logged while the file is being
  // opened.
  DocLogCapture log;
  Options options;
  ReadResult read;
  ReadFile(path, options.ref, &read);
  ASSERT_EQ(read.code, 0);
  // ReadFile takes this value from the options after the read, so it tells which reader did the
  // work rather than what was asked for.
  EXPECT_EQ(read.implementation, kQVImageFormatImplementationLibRaw);
  EXPECT_EQ(log.Lines("Failing over to LibRaw for file://" + path + "."), 1);
  EXPECT_EQ(read.doc->GetWidth(), 64);
}

TEST(LibRawReader, MetaDataOnlyDocumentsHaveNoLayer) {
  DocTempFolder folder;
  const std::string path = CopyFixture(folder, "cfa_o1.dng", "meta.raw");
  Options options;
  QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
  // The document gets its properties and metadata but no pixels, so the depth of 8 below describes
  // no image.
  QVImageFormatOptionsSetMetaDataOnly(options.ref, 1);
  ReadResult read;
  ReadFile(path, options.ref, &read);
  ASSERT_EQ(read.code, 0);
  EXPECT_EQ(read.doc->GetLayerCount(), 0);
  EXPECT_EQ(read.doc->GetDepth(), 8);
  CFStringRef make = read.doc->GetMetaData()->GetMakeCopy();
  // Must stop the test here: CFStringCompare and CFRelease both crash on null. The copy belongs to
  // the test, hence the release.
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(CFStringCompare(make, CFSTR("Zelktest"), 0), kCFCompareEqualTo);
  CFRelease(make);
}

TEST(LibRawReader, AFailingUnpackAndACancelAreReported) {
  DocTempFolder folder;
  // The sensor data cut off after the directories: the header opens, the data does not read.
  std::vector<uint8_t> bytes = DocFileBytes(kDngFixtures + "/cfa_o1.dng");
  // 1,200 bytes keep the header readable, so the failure comes from the unpack and not from the
  // open. The range needs a fixture at least that long.
  const std::string cut = folder.Write("cut.raw", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1200));
  {
    Options options;
    QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
    ReadResult read;
    ReadFile(cut, options.ref, &read);
    EXPECT_NE(read.code, 0);
    EXPECT_EQ(read.doc, nullptr);
  }
  {
    const std::string path = CopyFixture(folder, "cfa_o1.dng", "cancel.raw");
    Options options;
    QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
    // Cancelled before the read starts, so the result doesn't depend on timing. The call is made
    // directly because ReadFile passes no progress object.
    QVProgressRef progress = QVProgressCreate();
    QVProgressSetCancel(progress, true);
    DocFileURL url(path);
    QVDocRef doc = nullptr;
    EXPECT_EQ(QVImageFormatCreateDocFromFile(url.ref, progress, options.ref, &doc), kQVResultCancelled);
    EXPECT_EQ(doc, nullptr);
    // Runs only if the check above has failed, so that an unexpected document isn't leaked.
    if (doc) QVDocRelease(doc);
    QVProgressRelease(progress);
  }
}

TEST(LibRawReader, StreamsDecodeInSRGBWhateverTheOptions) {
  const std::vector<uint8_t> bytes = DocFileBytes(kDngFixtures + "/cfa_o1.dng");
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  Options options;
  QVImageFormatOptionsSetImplementation(options.ref, kQVImageFormatImplementationLibRaw);
  // Adobe RGB is asked for so that an sRGB result can only mean the option was passed over. With
  // sRGB here the test would prove nothing.
  QVImageFormatOptionsSetColorProfile(options.ref, kQVProfileAdobeRGB);
  QVDocRef handle = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromStream(stream, kQVImageFormatRaw, nullptr, options.ref, &handle), 0);
  auto* doc = reinterpret_cast<CImageDoc*>(handle);
  EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), kQVColorProfileStandardSRGB);
  EXPECT_EQ(doc->GetWidth(), 64);
  // The cast pointer and the handle are one object with one reference, so it is released once, and
  // before the stream and data it was read from.
  doc->Release();
  QVStreamRelease(stream);
  CFRelease(data);
}

TEST(LibRawReader, CameraListIsLibRaws) {
  CFArrayRef list = nullptr;
  ASSERT_EQ(QVImageFormatGetRawCameraListCopy(&list), 0);
  ASSERT_NE(list, nullptr);
  // A lower bound, not an exact count, because the number of cameras changes with the LibRaw
  // version.
  EXPECT_GT(CFArrayGetCount(list), 100);
  CFRelease(list);
}

}  // namespace librawreader
