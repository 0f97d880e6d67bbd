// The engine's raw data records through the reader: a copy is independent and holds the
// same objects once more, release gives them back; the flags of raw, non-raw, raw-proxy
// and chroma records survive a copy; missing arguments and the camera data of a camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "CImageFormatLumora.h"
#include "LumoraTestFiles.h"
#include "QVImageFormat.h"
#include "QVImage.h"

namespace {

using lumoratest::ConfigFiles;

// Fixture that has the engine set up before each test, since copies, releases and camera queries
// all go through its functions. The set-up runs once per process; later calls of InitSupport
// answer 0 without repeating it.
class LumoraRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigFiles files;
    ASSERT_EQ(CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url), 0);
    ASSERT_EQ(CImageFormatLumora::InitSupport(), 0);
  }

  // The orientation is left to the helper's default, which FlagsSurviveACopy expects to be 6.
  static QVLumoraData* Record(bool raw, bool rawProxy, bool chroma) {
    return lumoratest::StandInRecord(raw, rawProxy, chroma);
  }
};

TEST_F(LumoraRecords, CopyHoldsTheSameObjectsOnceMoreAndReleaseGivesThemBack) {
  // With all three flags set, each of the five objects checked below exists.
  QVLumoraData* record = Record(true, true, true);
  QVLumoraData* copy = nullptr;
  ASSERT_EQ(CImageFormatLumora::CreateCopy(record, &copy), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, record);
  // The comparison covers the pointers too, so the copy is shallow: it refers to the same objects
  // instead of duplicating them.
  EXPECT_EQ(std::memcmp(copy, record, sizeof(QVLumoraData)), 0) << "the same values";
  // Each object goes from one reference to two, and releasing the copy must bring it back to
  // exactly one. A missing retain would free objects the original still uses.
  for (CFTypeRef object :
       {record->proxyData, record->sourceData, record->rawData, record->rawProxyData, record->chromaData})
    EXPECT_EQ(CFGetRetainCount(object), 2);
  ASSERT_EQ(CImageFormatLumora::ReleaseGPUData(copy), 0);
  for (CFTypeRef object :
       {record->proxyData, record->sourceData, record->rawData, record->rawProxyData, record->chromaData})
    EXPECT_EQ(CFGetRetainCount(object), 1);
  // The copy held the same image pointer, so reading the width through the original shows that
  // releasing the copy did not take the image away.
  EXPECT_EQ(QVImageGetWidth(record->referenceImage), 8) << "the original keeps its reference image";
  EXPECT_EQ(CImageFormatLumora::ReleaseGPUData(record), 0);
}

TEST_F(LumoraRecords, FlagsSurviveACopy) {
  // The raw proxy and chroma cases are raw as well, because those objects come in addition to the
  // raw data.
  struct Case {
    const char* what;
    bool raw, rawProxy, chroma;
  } cases[] = {
      {"raw", true, false, false},
      {"non-raw", false, false, false},
      {"raw proxy", true, true, false},
      {"chroma", true, false, true},
  };
  for (const Case& c : cases) {
    QVLumoraData* record = Record(c.raw, c.rawProxy, c.chroma);
    QVLumoraData* copy = nullptr;
    ASSERT_EQ(CImageFormatLumora::CreateCopy(record, &copy), 0) << c.what;
    // A record says it is raw in two ways, by its data and by its flag, and a copy has to keep
    // both in step.
    EXPECT_EQ(copy->rawData != nullptr, c.raw) << c.what;
    EXPECT_EQ(copy->isRaw != 0, c.raw) << c.what;
    EXPECT_EQ(copy->rawProxyData != nullptr, c.rawProxy) << c.what;
    EXPECT_EQ(copy->chromaData != nullptr, c.chroma) << c.what;
    EXPECT_EQ(copy->orientation, 6) << c.what;
    EXPECT_EQ(copy->fullFrameWidth, 6000) << c.what;
    EXPECT_FLOAT_EQ(copy->scaleFactor35mm, 1.5f) << c.what;
    CImageFormatLumora::ReleaseGPUData(copy);
    CImageFormatLumora::ReleaseGPUData(record);
  }
}

TEST_F(LumoraRecords, MissingArgumentsAre1005) {
  QVLumoraData* record = Record(true, false, false);
  // The result starts as a valid pointer, so finding null afterwards proves that the failing call
  // cleared it.
  QVLumoraData* copy = record;
  EXPECT_EQ(CImageFormatLumora::CreateCopy(nullptr, &copy), 1005);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(CImageFormatLumora::CreateCopy(record, nullptr), 1005);
  EXPECT_EQ(CImageFormatLumora::ReleaseGPUData(nullptr), 1005);
  bool supported = true;
  EXPECT_EQ(CImageFormatLumora::IsCameraSupported(static_cast<CFURLRef>(nullptr), &supported), 1005);
  EXPECT_FALSE(supported);
  supported = true;
  EXPECT_EQ(CImageFormatLumora::IsCameraSupported(CFSTR("Nikon"), nullptr, &supported), 1005);
  EXPECT_FALSE(supported);
  // Size and factor start at 5 to show that a refused lookup resets them to 0 instead of leaving
  // old values.
  _QVSize size{5, 5};
  float factor = 5;
  EXPECT_EQ(CImageFormatLumora::LookupCameraData(nullptr, CFSTR("D70"), &size, &factor), 1005);
  EXPECT_TRUE(size.width == 0 && size.height == 0 && factor == 0);
  CImageFormatLumora::ReleaseGPUData(record);
}

TEST_F(LumoraRecords, CameraDataAndSupportThroughTheReader) {
  // The last camera is not in the lists. That is no error: both queries answer 0, with false for
  // the support and zeros for the size and factor.
  struct Case {
    CFStringRef make, model;
    bool supported;
    int32_t width, height;
    float factor;
  } cases[] = {
      {CFSTR("Nikon"), CFSTR("D70"), true, 3008, 2000, 1.5f},
      {CFSTR("Canon"), CFSTR("EOS 350D"), true, 3456, 2304, 1.6f},
      {CFSTR("Fujifilm"), CFSTR("S5Pro"), false, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Beginning with the opposite of the expected answer catches a query that returns 0 without
    // writing its result.
    bool supported = !c.supported;
    EXPECT_EQ(CImageFormatLumora::IsCameraSupported(c.make, c.model, &supported), 0);
    EXPECT_EQ(supported, c.supported);
    _QVSize size{};
    float factor = -1;
    EXPECT_EQ(CImageFormatLumora::LookupCameraData(c.make, c.model, &size, &factor), 0);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_FLOAT_EQ(factor, c.factor);
  }
  std::string nef = lumoratest::RawFile("Nikon.nef");
  if (std::filesystem::exists(nef)) {  // the public raw files may lie elsewhere
    lumoratest::Url file(nef);
    bool supported = false;
    EXPECT_EQ(CImageFormatLumora::IsCameraSupported(file.url, &supported), 0);
    EXPECT_TRUE(supported);
  }
  EXPECT_EQ(CImageFormatLumora::DisableMatchReference(true), 0);
}

// The lens matcher and the lens lists through the framework: the installed database matches a
// lens it holds and lists its makers; an empty query matches nothing; a missing out-parameter is
// refused.
TEST_F(LumoraRecords, LensMatchThroughTheFramework) {
  // The placeholder text would pass the null check below only by going unreplaced; the empty query
  // further down uses it to prove that the result is cleared.
  CFStringRef lens = CFSTR("stale");
  // The body's maker and model are given in the long form, with the maker's name in both, while
  // the lens maker is the short form; the matcher has to cope with the mix.
  EXPECT_EQ(QVImageFormatGetLensMatch(CFSTR("Nikon Corporation"), CFSTR("Nikon D70"), CFSTR("Nikon"),
                                      CFSTR("AF-S DX 18-70mm"), 1.5f, &lens),
            0);
  ASSERT_NE(lens, nullptr);
  // Despite the Get in the function's name, the matched text belongs to the caller, who releases
  // it.
  CFRelease(lens);
  CFArrayRef makers = QVImageFormatCreateLensMakersList();
  ASSERT_NE(makers, nullptr);
  // More than ten makers means that a real database was read, not just an empty or token list.
  EXPECT_GT(CFArrayGetCount(makers), 10);
  CFRelease(makers);
  lens = CFSTR("stale");
  // Finding nothing counts as success: the code is 0 and the lens becomes null.
  EXPECT_EQ(QVImageFormatGetLensMatch(nullptr, nullptr, nullptr, nullptr, 0.0f, &lens), 0);
  EXPECT_EQ(lens, nullptr);
  EXPECT_EQ(QVImageFormatGetLensMatch(CFSTR("Nikon"), CFSTR("D70"), nullptr, nullptr, 0.0f, nullptr), 1005);
}

}  // namespace
