// The camera raw reader over the raw engine: renders turned as asked (sides swapped for 6 and
// 8) equal LibRaw's tool, the engine data kept for the graphics processor, metadata-only
// documents, refused thread counts, raw proxies of the preview read and from kept data, and
// the lens override's raw parameters.
#include <gtest/gtest.h>

#include <cstring>

#include "CImageDocRawData.h"
#include "LumoraLensOverride.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVMetaData.h"
#include "RawTestSupport.h"

namespace rawengine {

using namespace rawtest;

// Compares the engine's render with LibRaw's tool for four turns. The camera must be listed first:
// an unlisted one would fail over to LibRaw, and the implementation check would no longer hold.
TEST(RawEngineReader, RendersTurnedAsAskedEqualLibRawsTool) {
  DocTempFolder folder;
  ASSERT_EQ(ListTestCamera(folder), 0);
  struct Case {
    const char* fixture;
    // Orientation numbers as in EXIF; 0 leaves the picture as stored even when the file records a
    // turn, as the second case shows with the file marked 6.
    int32_t orientation;  // asked for
    int32_t width, height;
    // The tool's -t has its own numbering: its 5 is the quarter turn that EXIF calls 8, while 3 is
    // a half turn in both. Without -t the tool follows the file. "-o 4 -g 2.2 0" gives ProPhoto
    // with a plain 2.2 gamma, matching the profile checked below.
    const char* tool;  // the same render by LibRaw's tool
  } cases[] = {
      {"cfa_o6.dng", 6, 48, 64, "-6 -w -o 4 -g 2.2 0"},       // the file's own orientation
      {"cfa_o6.dng", 0, 64, 48, "-6 -w -o 4 -g 2.2 0 -t 0"},  // as stored
      {"cfa_o1.dng", 8, 48, 64, "-6 -w -o 4 -g 2.2 0 -t 5"},
      {"cfa_o1.dng", 3, 64, 48, "-6 -w -o 4 -g 2.2 0 -t 3"},
  };
  for (const Case& c : cases) {
    Options options;
    QVImageFormatOptionsSetOrientation(options.ref, c.orientation);
    ReadResult read;
    ReadFile(kDngFixtures + "/" + c.fixture, options.ref, &read);
    ASSERT_EQ(read.code, 0) << c.fixture << " " << c.orientation;
    EXPECT_EQ(read.implementation, kQVImageFormatImplementationRawEngine);
    EXPECT_EQ(read.doc->GetWidth(), c.width) << c.fixture << " " << c.orientation;
    EXPECT_EQ(read.doc->GetHeight(), c.height) << c.fixture << " " << c.orientation;
    EXPECT_EQ(read.doc->GetDepth(), 16);
    EXPECT_EQ(QVColorProfileGetStandard(read.doc->GetColorProfile()), kQVColorProfileStandardProPhoto22);
    int width = 0, height = 0;
    std::vector<uint16_t> expected;
    ASSERT_TRUE(ToolSamples(kDngFixtures + "/" + c.fixture, c.tool, folder, &width, &height, &expected));
    // 64 x 48 and 48 x 64 both hold 3,072 pixels, so equal sample counts can't tell a turned
    // picture from an unturned one. The width does.
    EXPECT_EQ(width, c.width);
    EXPECT_TRUE(LayerSamples16(read.doc) == expected) << c.fixture << " " << c.orientation;
  }
}

TEST(RawEngineReader, GraphicsPathKeepsTheEngineDataWithTheFramesSides) {
  DocTempFolder folder;
  ASSERT_EQ(ListTestCamera(folder), 0);
  struct Case {
    const char* fixture;
    // The document's sides after the turn. Orientations 5 to 8 swap the stored 64 x 48, so both 5
    // and 6 give 48 x 64.
    int32_t width, height;
  } cases[] = {{"cfa_o1.dng", 64, 48}, {"cfa_o6.dng", 48, 64}, {"cfa_o5.dng", 48, 64}};  // 5: mirrored and turned
  for (const Case& c : cases) {
    Options options;
    QVImageFormatOptionsSetLoadGPUData(options.ref, true);
    ReadResult read;
    ReadFile(kDngFixtures + "/" + c.fixture, options.ref, &read);
    ASSERT_EQ(read.code, 0) << c.fixture;
    EXPECT_EQ(read.doc->GetWidth(), c.width) << c.fixture;
    EXPECT_EQ(read.doc->GetHeight(), c.height) << c.fixture;
    // Nothing is rendered on this path: the pixels stay in the raw data, which is why there is no
    // layer.
    EXPECT_EQ(read.doc->GetLayerCount(), 0);
    ASSERT_NE(read.doc->GetRawData(), nullptr);
    // The kept frame has the stored sides, so its width is 64 even where the document's is 48.
    EXPECT_EQ(read.doc->GetRawData()->fullFrameSize().width, 64);
    float factor = 0;
    ASSERT_TRUE(read.doc->GetMetaData()->Get35mmScaleFactor(&factor));
    // The 1.5 comes from the sizes file that ListTestCamera writes, not from the DNG.
    EXPECT_FLOAT_EQ(factor, 1.5f);

    // The kept data renders again through the image-format interface.
    QVImageRef proxy = nullptr;
    EXPECT_EQ(QVImageFormatBuildRawProxyFromData(reinterpret_cast<QVDocRawDataRef>(read.doc->GetRawData()), 0, nullptr,
                                                 nullptr, &proxy),
              0);
    ASSERT_NE(proxy, nullptr);
    // Half the stored width of 64 in all three cases. This proxy is therefore not turned, as half
    // of a turned document's 48 would be 24.
    EXPECT_EQ(QVImageGetBounds(proxy).width, 32);
    QVImageRelease(proxy);
  }
  QVImageRef proxy = nullptr;
  EXPECT_EQ(QVImageFormatBuildRawProxyFromData(nullptr, 0, nullptr, nullptr, &proxy), kQVResultBadParam);
}

TEST(RawEngineReader, MetaDataOnlyAndRefusedThreadCounts) {
  DocTempFolder folder;
  ASSERT_EQ(ListTestCamera(folder), 0);
  {
    Options options;
    QVImageFormatOptionsSetMetaDataOnly(options.ref, 1);
    ReadResult read;
    ReadFile(kDngFixtures + "/cfa_o1.dng", options.ref, &read);
    ASSERT_EQ(read.code, 0);
    EXPECT_EQ(read.doc->GetLayerCount(), 0);
    // The graphics path gives no layer either; the missing raw data is what sets a metadata-only
    // document apart from it.
    EXPECT_EQ(read.doc->GetRawData(), nullptr);
    EXPECT_EQ(QVColorProfileGetStandard(read.doc->GetColorProfile()), kQVColorProfileStandardProPhoto22);
    int32_t space = 0;
    EXPECT_TRUE(QVMetaDataGetColorSpace(reinterpret_cast<QVMetaDataRef>(read.doc->GetMetaData()), &space));
    EXPECT_EQ(space, kQVProfileProPhoto22);
  }
  // A thread count of 0 has to be refused on both paths, the one that renders and the one that
  // keeps the engine data.
  for (bool gpu : {false, true}) {
    Options options;
    QVImageFormatOptionsSetThreadCount(options.ref, 0);
    QVImageFormatOptionsSetLoadGPUData(options.ref, gpu);
    ReadResult read;
    ReadFile(kDngFixtures + "/cfa_o1.dng", options.ref, &read);
    EXPECT_EQ(read.code, kQVResultBadParam) << gpu;
    EXPECT_EQ(read.doc, nullptr);
  }
}

TEST(RawEngineReader, PreviewReadBuildsARawProxyFittedToTheRequest) {
  DocTempFolder folder;
  ASSERT_EQ(ListTestCamera(folder), 0);
  const std::string nef = CopyFixture(folder, "cfa_o1.dng", "proxy.nef");
  const _QVSize size{16, 16};
  DocFileURL url(nef);
  QVDocRef handle = nullptr;
  ASSERT_EQ(QVImageFormatGetPreviews(url.ref, kQVPreviewRawProxy | kQVPreviewRequestedSize, &size, nullptr, &handle),
            0);
  ASSERT_NE(handle, nullptr);
  auto* doc = reinterpret_cast<CImageDoc*>(handle);
  ASSERT_NE(doc->GetIntermediatePreview(), nullptr);
  // The 64 x 48 frame is fitted inside 16 x 16 with its proportions kept: the smaller scale, 16/64
  // = 1/4, gives 16 x 12. The document itself still reports the full size.
  EXPECT_EQ(QVImageGetBounds(doc->GetIntermediatePreview()).width, 16);
  EXPECT_EQ(QVImageGetBounds(doc->GetIntermediatePreview()).height, 12);
  EXPECT_EQ(doc->GetWidth(), 64);
  EXPECT_EQ(doc->GetHeight(), 48);
  EXPECT_NE(doc->GetRawData(), nullptr);
  EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), kQVColorProfileStandardProPhoto22);
  doc->Release();
}

bool OverrideLens(CFStringRef, CFStringRef, CFStringRef* outMake, CFStringRef* outModel, float values[6]) {
  *outMake = CFSTR("Override Make");
  *outModel = CFSTR("Override Model");
  // Gives 0.25, 0.5, up to 1.5. Quarters are exact in binary floating point, so the test can
  // compare bytes.
  for (int i = 0; i < 6; ++i) values[i] = float(i + 1) / 4;
  return true;
}

TEST(RawEngineReader, ALensOverrideCarriesOnlyItsSixValuesAndItsNames) {
  QVImageFormatSetLensDataOverrideCB(OverrideLens);
  LumoraLensOverride override;
  ASSERT_TRUE(override.Ask(CFSTR("Lens Maker"), CFSTR("Lens 50")));
  // The callback is set outside any object, so it is removed as soon as the answer is in; the
  // second Ask below relies on it being gone.
  QVImageFormatSetLensDataOverrideCB(nullptr);
  // Byte positions of the six values in the raw parameters. They are not contiguous: the four
  // bytes at 108 are skipped and must stay zero.
  const size_t offsets[6] = {104, 112, 116, 120, 124, 128};
  QVRAWPARAMETERS expected{};
  for (int i = 0; i < 6; ++i) {
    const float v = float(i + 1) / 4;
    std::memcpy(expected.bytes + offsets[i], &v, sizeof v);
  }
  // The expected block starts as all zeros, so comparing its full size also proves that no byte
  // outside the six values was touched.
  EXPECT_EQ(std::memcmp(&override.rawParams, &expected, sizeof expected), 0);
  EXPECT_EQ(CFStringCompare(override.lensModel, CFSTR("Override Model"), 0), kCFCompareEqualTo);

  // A fresh object, because the first one already holds an answer. With no callback set, Ask
  // returns false and leaves it unapplied.
  LumoraLensOverride none;
  EXPECT_FALSE(none.Ask(CFSTR("Lens Maker"), CFSTR("Lens 50")));
  EXPECT_FALSE(none.applied);
}

}  // namespace rawengine
