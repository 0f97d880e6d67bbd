// The system-decoder raw reader on a small CFA DNG copied to ".raw" (orientation 6, a 32 x 24
// preview): the factory's choice, upright pixels, metadata, thumbnail, metadata-only reads,
// a damaged copy, no writing, and the date texts the decoder hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageFormatImageIO.h"
#include "CImageLayer.h"
#include "DocTestFiles.h"
#include "MetaData.h"
#include "QVColorProfile.h"

namespace {

const std::string kFixture = std::string(IMAGEIO_FIXTURE_DIR) + "/cfa_orient6.dng";

std::string Text(CFStringRef s) {
  char buffer[256] = {};
  return s && CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<none>";
}

struct Reader {
  // Copies the fixture bytes (optionally changed) to name.raw and opens it through the factory.
  explicit Reader(std::vector<uint8_t> bytes, CImageFormatOptions* options = nullptr) {
    const std::string path = folder.Write("frame.raw", bytes);
    DocFileURL url(path);
    QVImageFormatImplementation implementation = kQVImageFormatImplementationSystem;
    format = CImageFormat::CreateFromFile(url.ref, &implementation, options);
    if (format && options) format->SetOptions(options);
    if (format) openResult = format->Open(url.ref, CFSTR("r"));
  }
  ~Reader() {
    if (format) {
      format->Close();
      format->Release();
    }
  }
  DocTempFolder folder;
  CImageFormat* format = nullptr;
  int openResult = -99;
};

// The red and blue samples (0..32768) of one pixel of a 16-bit RGB image.
void Sample(QVImageRef image, int32_t x, int32_t y, uint16_t* red, uint16_t* blue) {
  uint16_t rgb[3] = {};
  ASSERT_EQ(QVImageRead(image, _QVRect{x, y, 1, 1}, 0, 2, rgb, 0), 0);
  *red = rgb[0];
  *blue = rgb[2];
}

TEST(SystemDecoder, ReadsUprightPixelsMetadataAndThumbnail) {
  Reader reader(DocFileBytes(kFixture));
  ASSERT_NE(reader.format, nullptr);
  ASSERT_NE(dynamic_cast<CImageFormatImageIO*>(reader.format), nullptr);
  ASSERT_EQ(reader.openResult, 0);
  CImageDoc* doc = nullptr;
  ASSERT_EQ(reader.format->CreateDoc(&doc), 0);
  QVRef<CImageDoc> held(doc);

  // Stored 64 x 48 with orientation 6: returned turned a quarter clockwise.
  EXPECT_EQ(doc->GetWidth(), 48);
  EXPECT_EQ(doc->GetHeight(), 64);
  EXPECT_EQ(doc->fImageFormat, 5);
  ASSERT_EQ(doc->GetLayerCount(), 1);
  QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(QVImageGetWidth(image), 48);
  EXPECT_EQ(QVImageGetHeight(image), 64);
  EXPECT_EQ(QVImageGetDepth(image), 16);
  EXPECT_EQ(QVImageGetNumPlanes(image), 3);
  EXPECT_EQ(Text(doc->GetLayerAtIndex(0)->GetName()), "frame");
  // Red rose left to right in the stored mosaic and blue top to bottom; upright, red rises
  // top to bottom and blue right to left.
  uint16_t redTop, redBottom, blueLeft, blueRight, unused;
  Sample(image, 24, 4, &redTop, &unused);
  Sample(image, 24, 59, &redBottom, &unused);
  Sample(image, 4, 32, &unused, &blueLeft);
  Sample(image, 43, 32, &unused, &blueRight);
  EXPECT_LT(redTop, redBottom);
  EXPECT_GT(blueLeft, blueRight);

  MetaData* meta = doc->GetMetaData();
  QVMetaDataOrientation camera = 0;
  EXPECT_TRUE(meta->GetCameraOrientation(&camera));
  EXPECT_EQ(camera, 6);
  CFStringRef model = meta->GetModelCopy();
  EXPECT_EQ(Text(model), "CFA One");
  if (model) CFRelease(model);
  QVRational focal{}, aperture{}, shutter{};
  ASSERT_TRUE(meta->GetFocalLength(&focal));
  EXPECT_EQ(double(focal.numerator) / focal.denominator, 35.0);
  ASSERT_TRUE(meta->GetAperture(&aperture));
  EXPECT_NEAR(double(aperture.numerator) / aperture.denominator, 2.8, 1e-6);
  ASSERT_TRUE(meta->GetShutterSpeed(&shutter));
  EXPECT_EQ(shutter.numerator, 1);
  EXPECT_EQ(shutter.denominator, 250);
  QVDateRef date = meta->GetDateTimeCopy();
  ASSERT_NE(date, nullptr);
  QVDateComponents parts{};
  ASSERT_EQ(QVDateGetComponents(date, &parts), 0);
  EXPECT_EQ(std::vector<int>({parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second}),
            std::vector<int>({2024, 5, 17, 13, 45, 9}));
  QVDateRelease(date);

  // The embedded 32 x 24 preview, turned upright like the pixels.
  QVImageRef thumbnail = doc->GetThumbnail();
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(QVImageGetWidth(thumbnail), 24);
  EXPECT_EQ(QVImageGetHeight(thumbnail), 32);
  uint8_t rgb[3] = {};
  ASSERT_EQ(QVImageRead(thumbnail, _QVRect{5, 5, 1, 1}, 0, 2, rgb, 0), 0);
  EXPECT_EQ(std::vector<int>({rgb[0], rgb[1], rgb[2]}), std::vector<int>({200, 100, 50}));
  EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), kQVColorProfileStandardSRGB);
}

// The stored bounds, camera name and orientation agree with LibRaw's own identify tool.
TEST(SystemDecoder, AgreesWithRawIdentify) {
  const std::string report = DocShellOutput("raw-identify -v '" + kFixture + "' 2>/dev/null");
  ASSERT_FALSE(report.empty()) << "raw-identify (libraw-bin) is missing or failed";
  auto line = [&](const std::string& key) {
    size_t at = report.find("\n" + key);
    if (at == std::string::npos) return std::string();
    size_t start = report.find_first_not_of(' ', at + 1 + key.size());
    return report.substr(start, report.find('\n', start) - start);
  };
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fMetaDataOnly = 1;
  Reader reader(DocFileBytes(kFixture), options.get());
  CImageDoc* doc = nullptr;
  ASSERT_EQ(reader.format->CreateDoc(&doc), 0);
  QVRef<CImageDoc> held(doc);
  EXPECT_EQ(line("Image size:"), std::to_string(doc->GetWidth()) + " x " + std::to_string(doc->GetHeight()));
  CFStringRef make = doc->GetMetaData()->GetMakeCopy();
  CFStringRef model = doc->GetMetaData()->GetModelCopy();
  EXPECT_EQ(line("Camera:").substr(0, line("Camera:").find(" ID:")), Text(make) + " " + Text(model));
  if (make) CFRelease(make);
  if (model) CFRelease(model);
  QVMetaDataOrientation camera = 0;
  doc->GetMetaData()->GetCameraOrientation(&camera);
  EXPECT_EQ(line("Image flip:"), "6");  // LibRaw's flip 6 is orientation 6
  EXPECT_EQ(camera, 6);
}

TEST(SystemDecoder, MetadataOnlyHasNoLayerAndAddedTransparencyIsOpaque) {
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fMetaDataOnly = 1;
  {
    Reader reader(DocFileBytes(kFixture), options.get());
    ASSERT_EQ(reader.openResult, 0);
    CImageDoc* doc = nullptr;
    ASSERT_EQ(reader.format->CreateDoc(&doc), 0);
    QVRef<CImageDoc> held(doc);
    EXPECT_EQ(doc->GetLayerCount(), 0);
    EXPECT_EQ(doc->GetWidth(), 64);  // the stored bounds: no pixels were turned
    EXPECT_EQ(doc->GetHeight(), 48);
    EXPECT_NE(doc->GetThumbnail(), nullptr);
    QVMetaDataOrientation camera = 0;
    EXPECT_TRUE(doc->GetMetaData()->GetCameraOrientation(&camera));
    EXPECT_EQ(camera, 6);
    EXPECT_NE(doc->GetColorProfile(), nullptr);
    EXPECT_EQ(options->fImplementation, kQVImageFormatImplementationSystem);
  }
  options->fMetaDataOnly = 0;
  options->fAddTransparency = 1;
  Reader reader(DocFileBytes(kFixture), options.get());
  CImageDoc* doc = nullptr;
  ASSERT_EQ(reader.format->CreateDoc(&doc), 0);
  QVRef<CImageDoc> held(doc);
  QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
  ASSERT_EQ(QVImageGetNumPlanes(image), 4);
  EXPECT_EQ(doc->GetNumPlanes(), 4);
  uint16_t alpha = 0;
  ASSERT_EQ(QVImageRead(image, _QVRect{10, 10, 1, 1}, 3, 3, &alpha, 0), 0);
  EXPECT_EQ(alpha, 32768);
}

TEST(SystemDecoder, DamagedFilesFailWithoutADocument) {
  std::vector<uint8_t> bytes = DocFileBytes(kFixture);
  ASSERT_GT(bytes.size(), 4000u);
  std::vector<uint8_t> noHeader = bytes;
  std::memset(noHeader.data(), 'Z', 8);
  Reader unreadable(noHeader);
  EXPECT_EQ(unreadable.openResult, -1);

  // Cut inside the mosaic: whatever the decoder makes of it, a document has the stored size.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() - 3000));
  Reader cut(truncated);
  if (cut.openResult == 0) {
    CImageDoc* doc = nullptr;
    int result = cut.format->CreateDoc(&doc);
    QVRef<CImageDoc> held(doc);
    if (result == 0) {
      ASSERT_NE(doc, nullptr);
      EXPECT_EQ(doc->GetWidth() * doc->GetHeight(), 64 * 48);
    } else {
      EXPECT_EQ(doc, nullptr);
    }
  }
}

// Camera files whose previews are a few dummy bytes and whose sensor data is cut short: the
// thumbnail falls back to one made from the image, within 512 pixels, or there is none; the
// metadata read either fails or gives a document.
TEST(SystemDecoder, CameraFilesWithDummyPreviews) {
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fMetaDataOnly = 1;
  for (const char* name : {"CanonRaw.cr2", "Nikon.nef", "DNG.dng", "KyoceraRaw.raw"}) {
    SCOPED_TRACE(name);
    Reader reader(DocFileBytes(DocTestDataFile(name)), options.get());
    ASSERT_NE(reader.format, nullptr);
    if (reader.openResult != 0) continue;
    CImageDoc* doc = nullptr;
    int result = reader.format->CreateDoc(&doc);
    QVRef<CImageDoc> held(doc);
    if (result == 0) {
      ASSERT_NE(doc, nullptr);
      EXPECT_GT(doc->GetWidth(), 0);
      if (QVImageRef thumbnail = doc->GetThumbnail()) {
        EXPECT_LE(std::max(QVImageGetWidth(thumbnail), QVImageGetHeight(thumbnail)), 512);
      }
    } else {
      EXPECT_EQ(doc, nullptr);
    }
  }
}

TEST(SystemDecoder, SavingWritesNothing) {
  DocTempFolder folder;
  const std::string path = folder.path + "/out.raw";
  DocFileURL url(path);
  CImageFormatImageIO format;
  EXPECT_EQ(format.Open(url.ref, CFSTR("w")), -1);
  QVRef<CImageDoc> doc(new CImageDoc);
  EXPECT_EQ(format.SaveDoc(doc.get()), kQVResultUnsupported);
  EXPECT_FALSE(format.WroteMetaData());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SystemDecoder, DateTexts) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"2024:05:17 13:45:09", true},
               {"2024:05:17 13:45:09.250", true},
               {"2024-05-17 13:45:09", false},
               {"2024:05:17", false},
               {"2024:05:17 13:45:09x", false},
               {"2024:05:17 13:45:09.", false},
               {"", false},
               {"2024:13:40 10:00:00", false}};
  for (const Case& c : cases) {
    QVDateRef date = CImageFormatImageIO::CreateDateFromText(c.text);
    EXPECT_EQ(date != nullptr, c.valid) << c.text;
    if (date) QVDateRelease(date);
  }
}

}  // namespace
