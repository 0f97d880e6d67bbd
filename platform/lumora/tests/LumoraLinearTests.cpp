// Linear decoding: the description blob's form and refusals, the gamma 2.2 rendering with
// identity and with real gains and matrices, transparency, the wrapping for a renderer, the
// same pixels on one thread and on eight, and cancelling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "LumoraTestImages.h"
#include "QVGeometry.h"
#include "QVLumora.h"
#include "QVProgress.h"

namespace {

uint16_t Gamma(double linear) {
  linear = linear < 0 ? 0 : linear > 1 ? 1 : linear;
  return static_cast<uint16_t>(std::lround(65535.0 * std::pow(linear, 1 / 2.2)));
}

struct InfoHolder {
  QVLinearImageInfoRef info;
  ~InfoHolder() { QVLinearImageInfoRelease(info); }
};

TEST(LumoraLinearBlob, LayoutIsBigEndianAndRoundTrips) {
  QVLumoraLinearBlob blob;
  blob.matrix[1] = 0.5f;
  blob.gains[2] = 2.0f;
  blob.bitDepth = 14;
  std::vector<uint8_t> bytes = QVLumoraLinearBlobEncode(blob);
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("QVLI\0\0\0\1", 8));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{0x3F, 0x80, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16), (std::vector<uint8_t>{0x3F, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 14}));
  QVLumoraLinearBlob back;
  ASSERT_TRUE(QVLumoraLinearBlobDecode(bytes.data(), bytes.size(), &back));
  EXPECT_EQ(std::memcmp(&back, &blob, sizeof blob), 0);
}

// Blobs the decoder refuses with 1006, beside a missing proxy data.
std::vector<std::pair<const char*, std::vector<uint8_t>>> BadBlobs() {
  const std::vector<uint8_t> good = QVLumoraLinearBlobEncode({});
  auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + offset);
    return b;
  };
  std::vector<uint8_t> shorter(good.begin(), good.end() - 1), longer = good;
  longer.push_back(0);
  return {
      {"wrong signature", with(0, {'Q', 'V', 'L', 'J'})},
      {"version 2", with(4, {0, 0, 0, 2})},
      {"one byte short", shorter},
      {"one byte long", longer},
      {"bit depth 0", with(56, {0, 0, 0, 0})},
      {"bit depth 17", with(56, {0, 0, 0, 17})},
      {"matrix entry NaN", with(8, {0x7F, 0xC0, 0, 0})},
      {"gain infinite", with(44, {0x7F, 0x80, 0, 0})},
      {"empty", {}},
  };
}

TEST(LumoraLinear, RefusesBadArgumentsDescriptionsAndImages) {
  ImageHolder rgb{MakeImage16({0, 0, 2, 2}, 3, kQVColorSpaceRGB, false)};
  InfoHolder good{MakeLinearInfo(QVLumoraLinearBlob{})};
  QVImageRef out = reinterpret_cast<QVImageRef>(&out);
  EXPECT_EQ(QVLumoraDecodeLinearRGB(nullptr, good.info, 1, 0, nullptr, &out), 1005);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, nullptr, 1, 0, nullptr, &out), 1005);
  EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, good.info, 1, 0, nullptr, nullptr), 1005);
  QVLumoraData* data = reinterpret_cast<QVLumoraData*>(&data);
  EXPECT_EQ(QVLumoraDecodeForGPULinearRGB(rgb.image, nullptr, nullptr, &data), 1005);
  EXPECT_EQ(data, nullptr);

  for (const auto& [what, bytes] : BadBlobs()) {
    InfoHolder bad{MakeLinearInfo(bytes)};
    out = reinterpret_cast<QVImageRef>(&out);
    EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, bad.info, 1, 0, nullptr, &out), 1006) << what;
    EXPECT_EQ(out, nullptr) << what;
    EXPECT_EQ(QVLumoraDecodeForGPULinearRGB(rgb.image, nullptr, bad.info, &data), 1006) << what;
  }
  InfoHolder none{QVLinearImageInfoCreate()};
  EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, none.info, 1, 0, nullptr, &out), 1006) << "no proxy data";

  ImageHolder grey{MakeImage16({0, 0, 2, 2}, 1, kQVColorSpaceGray, false)};
  ImageHolder twoAndAlpha{MakeImage16({0, 0, 2, 2}, 3, kQVColorSpaceRGB, true)};
  ImageHolder eightBit;
  QVImageCreateWithParams2({0, 0, 2, 2}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &eightBit.image);
  for (QVImageRef image : {grey.image, twoAndAlpha.image, eightBit.image})
    EXPECT_EQ(QVLumoraDecodeLinearRGB(image, good.info, 1, 0, nullptr, &out), 1020);
}

TEST(LumoraLinear, IdentityAndUnitGainsGiveGamma22OfTheSamples) {
  const std::vector<uint16_t> in = {0, 1, 2, 100, 1000, 4096, 16384, 32768, 50000, 65534, 65535, 12345};
  const _QVRect bounds = {7, -3, 2, 2};  // the bounds, origin included, are kept
  ImageHolder source{MakeImage16(bounds, 3, kQVColorSpaceRGB, false, in)};
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  ImageHolder out;
  ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 2, 0, nullptr, &out.image), 0);
  EXPECT_TRUE(QVRectEqual(QVImageGetBounds(out.image), bounds));
  EXPECT_EQ(QVImageGetDepth(out.image), 16);
  EXPECT_EQ(QVImageGetNumPlanes(out.image), 3);
  EXPECT_EQ(QVImageGetColorSpaceType(out.image), kQVColorSpaceRGB);
  EXPECT_EQ(QVImageGetTransparency(out.image), 0);
  const std::vector<uint16_t> got = Samples16(out.image);
  ASSERT_EQ(got.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i)
    EXPECT_NEAR(got[i], 65535.0 * std::pow(in[i] / 65535.0, 1 / 2.2), 1.0) << "sample " << in[i];
}

TEST(LumoraLinear, GainsMatrixAndBitDepthApplyInThatOrder) {
  struct Case {
    const char* what;
    QVLumoraLinearBlob blob;
    uint16_t in[3];
    double linear[3];  // expected before the gamma
  } cases[] = {
      {"12-bit samples", {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 1, 1}, 12}, {4095, 1024, 0}, {1.0, 1024 / 4095.0, 0}},
      {"gains before the matrix",
       {{0, 0, 1, 0, 1, 0, 1, 0, 0}, {2, 1, 0.5f}, 16},
       {10000, 20000, 40000},
       {20000 / 65535.0, 20000 / 65535.0, 20000 / 65535.0}},
      {"mixing rows, clipped at both ends",
       {{0.5f, 0.5f, 0, 0, -1, 0, 2, 0, 0}, {1, 1, 1}, 16},
       {40000, 20000, 0},
       {30000 / 65535.0, 0, 1.0}},
  };
  for (const Case& c : cases) {
    ImageHolder source{MakeImage16({0, 0, 1, 1}, 3, kQVColorSpaceRGB, false, {c.in[0], c.in[1], c.in[2]})};
    InfoHolder info{MakeLinearInfo(c.blob)};
    ImageHolder out;
    ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 1, 0, nullptr, &out.image), 0) << c.what;
    const std::vector<uint16_t> got = Samples16(out.image);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], Gamma(c.linear[k]), 2.0) << c.what << " channel " << k;
  }
}

TEST(LumoraLinear, TransparencyFlagAddsAlphaFromTheSourceOrOpaque) {
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  ImageHolder withAlpha{MakeImage16({0, 0, 1, 1}, 4, kQVColorSpaceRGB, true, {65535, 0, 0, 1234})};
  ImageHolder plain{MakeImage16({0, 0, 1, 1}, 3, kQVColorSpaceRGB, false, {65535, 0, 0})};
  struct Case {
    const char* what;
    QVImageRef source;
    int32_t flag;
    int32_t planes;
    uint16_t alpha;
  } cases[] = {
      {"alpha kept", withAlpha.image, 1, 4, 1234},
      {"opaque alpha added", plain.image, 1, 4, 65535},
      {"no flag drops alpha", withAlpha.image, 0, 3, 0},
      {"a bit depth is not the flag", withAlpha.image, 16, 3, 0},
  };
  for (const Case& c : cases) {
    ImageHolder out;
    ASSERT_EQ(QVLumoraDecodeLinearRGB(c.source, info.info, 1, c.flag, nullptr, &out.image), 0) << c.what;
    ASSERT_EQ(QVImageGetNumPlanes(out.image), c.planes) << c.what;
    EXPECT_EQ(QVImageGetTransparency(out.image), c.planes == 4 ? 1 : 0) << c.what;
    const std::vector<uint16_t> got = Samples16(out.image);
    EXPECT_EQ(got[0], 65535) << c.what;
    if (c.planes == 4) {
      EXPECT_EQ(got[3], c.alpha) << c.what;
    }
  }
}

// A picture big enough to span several bands and threads.
std::vector<uint16_t> Noise(size_t count) {
  std::vector<uint16_t> samples(count);
  uint32_t state = 12345;
  for (uint16_t& s : samples) s = static_cast<uint16_t>((state = state * 1664525u + 1013904223u) >> 16);
  return samples;
}

TEST(LumoraLinear, OneAndEightThreadsGiveTheSamePixels) {
  const _QVRect bounds = {0, 0, 301, 700};
  ImageHolder source{MakeImage16(bounds, 3, kQVColorSpaceRGB, false, Noise(301 * 700 * 3))};
  QVLumoraLinearBlob blob{{0.9f, 0.1f, 0, 0.05f, 0.9f, 0.05f, 0, 0.2f, 0.8f}, {1.8f, 1, 1.4f}, 14};
  InfoHolder info{MakeLinearInfo(blob)};
  ImageHolder one, eight;
  ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 1, 0, nullptr, &one.image), 0);
  ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 8, 0, nullptr, &eight.image), 0);
  EXPECT_TRUE(Samples16(one.image) == Samples16(eight.image));
}

TEST(LumoraLinear, CancelledProgressStopsWith1007) {
  ImageHolder source{MakeImage16({0, 0, 4, 4}, 3, kQVColorSpaceRGB, false)};
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  QVImageRef out = nullptr;
  QVLumoraData* data = nullptr;
  EXPECT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 1, 0, progress, &out), 1007);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(QVLumoraDecodeForGPULinearRGB(source.image, progress, info.info, &data), 1007);
  EXPECT_EQ(data, nullptr);
  QVProgressRelease(progress);
}

TEST(LumoraLinear, RendererRecordWrapsTheSamplesAndTheDescription) {
  const std::vector<uint16_t> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ImageHolder source{MakeImage16({5, 5, 2, 2}, 3, kQVColorSpaceRGB, false, in)};
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  QVLumoraData* data = nullptr;
  ASSERT_EQ(QVLumoraDecodeForGPULinearRGB(source.image, nullptr, info.info, &data), 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->proxyData, QVLinearImageInfoGetProxyData(info.info));
  EXPECT_EQ(data->fullFrameWidth, 2);
  EXPECT_EQ(data->fullFrameHeight, 2);
  EXPECT_EQ(data->orientation, 1);
  EXPECT_EQ(data->isRaw, 0);
  EXPECT_EQ(data->rawData, nullptr);
  auto source16 = static_cast<CFDataRef>(data->sourceData);
  ASSERT_EQ(CFDataGetLength(source16), CFIndex(in.size() * 2));
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(source16), in.data(), in.size() * 2), 0);
  EXPECT_EQ(QVLumoraRelease(data), 0);
}

}  // namespace
