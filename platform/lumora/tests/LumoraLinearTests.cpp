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

// Checks linear decoding from the bytes of its description up to the finished pixels. The blob
// tests pin the two encoded versions and build a list of malformed ones, which the decoding tests
// reuse to see the same refusals through the public calls. The pixel tests wrap a description in
// an InfoHolder, decode a small image and compare the samples with a gamma 2.2 curve computed here
// in double precision. Outputs are often filled with a marker first, so that a cleared or
// untouched result can be told from a lucky one.
uint16_t Gamma(double linear) {
  linear = linear < 0 ? 0 : linear > 1 ? 1 : linear;
  return static_cast<uint16_t>(std::lround(65535.0 * std::pow(linear, 1 / 2.2)));
}

// Takes over the reference it is initialised with and releases it at the end of the scope.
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
  // 60 bytes are an 8-byte header, nine matrix floats from 8, three gains from 44 and the bit
  // depth at 56.
  ASSERT_EQ(bytes.size(), 60u);
  // The explicit length 8 keeps the zero bytes of the version, which a plain C string would end
  // at.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("QVLI\0\0\0\1", 8));
  // 0x3F800000 is 1.0, the first entry of the default matrix; the 0x3F000000 after it is the 0.5
  // set above.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{0x3F, 0x80, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16), (std::vector<uint8_t>{0x3F, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 14}));
  QVLumoraLinearBlob back;
  ASSERT_TRUE(QVLumoraLinearBlobDecode(bytes.data(), bytes.size(), &back));
  // Compares bit patterns, which is stricter than comparing floats: 0 and -0 would count as
  // different.
  EXPECT_EQ(std::memcmp(&back, &blob, sizeof blob), 0);
}

// A description with every field beyond the first version set.
QVLumoraLinearBlob Blob12() {
  QVLumoraLinearBlob blob;
  blob.matrix[3] = -0.25f;
  blob.gains[0] = 1.5f;
  blob.bitDepth = 12;
  return blob;
}

QVLumoraLinearCamera CameraFields() {
  QVLumoraLinearCamera camera;
  camera.illuminants[0] = 17;
  camera.illuminants[1] = 21;
  for (int m = 0; m < 5; ++m)
    for (int i = 0; i < 9; ++i) camera.matrices[m][i] = 0.125f * float(m + 1) - 0.0625f * float(i);
  camera.calibration = {7, 2, 0.5f, -1.0f, 0.25f, 1, {1.25f, 1.0f, 0.75f}};
  return camera;
}

// Starts from the default camera and applies one change, so a table row shows exactly which field
// departs from the default.
template <typename Change>
QVLumoraLinearCamera CameraWith(Change change) {
  QVLumoraLinearCamera camera;
  change(camera);
  return camera;
}

// Each version's bytes decode to the fields they were encoded from; the second version only
// when a camera field differs from what the first stands for.
TEST(LumoraLinearBlob, SecondVersionCarriesCameraDataAndOnlyWhenNeeded) {
  // The rows with a single changed field show that one difference is enough to move from 60 to 284
  // bytes; testing only the illuminants, or only the matrices, would not pass.
  struct Case {
    const char* what;
    QVLumoraLinearCamera camera;
    size_t size;
    uint32_t version;
  } cases[] = {
      {"plain", QVLumoraLinearCamera{}, 60, 1},
      {"camera data", CameraFields(), 284, 2},
      {"illuminant 2 alone", CameraWith([](QVLumoraLinearCamera& c) { c.illuminants[1] = 17; }), 284, 2},
      {"illuminant 1 not D50", CameraWith([](QVLumoraLinearCamera& c) { c.illuminants[0] = 21; }), 284, 2},
      {"a forward matrix", CameraWith([](QVLumoraLinearCamera& c) { c.matrices[4][1] = 0.1f; }), 284, 2},
      {"a private value", CameraWith([](QVLumoraLinearCamera& c) { c.calibration.correctedWhiteBalance = 1; }), 284, 2},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = QVLumoraLinearBlobEncode(Blob12(), c.camera);
    ASSERT_EQ(bytes.size(), c.size) << c.what;
    // The version is big-endian in bytes 4 to 7, so byte 7 holds its low end.
    EXPECT_EQ(bytes[7], c.version) << c.what;
    QVLumoraLinearBlob back;
    // Starts with a foreign illuminant. For a first-version blob, which has no camera bytes, the
    // comparison below passes only if the decoder writes the defaults itself.
    QVLumoraLinearCamera camera = CameraWith([](QVLumoraLinearCamera& x) { x.illuminants[0] = 3; });
    ASSERT_TRUE(QVLumoraLinearBlobDecode(bytes.data(), bytes.size(), &back, &camera)) << c.what;
    const QVLumoraLinearBlob expected = Blob12();
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << c.what;
    EXPECT_EQ(std::memcmp(&camera, &c.camera, sizeof camera), 0) << c.what;
    // The renderer's part alone decodes from either version.
    QVLumoraLinearBlob alone;
    ASSERT_TRUE(QVLumoraLinearBlobDecode(bytes.data(), bytes.size(), &alone)) << c.what;
    EXPECT_EQ(alone.bitDepth, 12u) << c.what;
  }
  // The second version's fields at their places, big-endian.
  const std::vector<uint8_t> b = QVLumoraLinearBlobEncode(Blob12(), CameraFields());
  // Offsets follow from the sizes: illuminants at 60 and 64, five matrices of 36 bytes from 68 to
  // 247, then the calibration from 248 to 283.
  auto at = [&](size_t offset) { return std::vector<uint8_t>(b.begin() + long(offset), b.begin() + long(offset) + 4); };
  EXPECT_EQ(at(56), (std::vector<uint8_t>{0, 0, 0, 12}));
  EXPECT_EQ(at(60), (std::vector<uint8_t>{0, 0, 0, 17}));
  EXPECT_EQ(at(64), (std::vector<uint8_t>{0, 0, 0, 21}));
  EXPECT_EQ(at(68), (std::vector<uint8_t>{0x3E, 0, 0, 0}));              // 0.125, colour matrix 2 first
  EXPECT_EQ(at(68 + 36 * 4), (std::vector<uint8_t>{0x3F, 0x20, 0, 0}));  // 0.625, forward matrix 2 first
  EXPECT_EQ(at(248), (std::vector<uint8_t>{0, 0, 0, 7}));
  EXPECT_EQ(at(252), (std::vector<uint8_t>{0, 0, 0, 2}));
  EXPECT_EQ(at(260), (std::vector<uint8_t>{0xBF, 0x80, 0, 0}));  // EV bias -1
  EXPECT_EQ(at(268), (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(at(280), (std::vector<uint8_t>{0x3F, 0x40, 0, 0}));  // blue 0.75
}

// Blobs the decoder refuses with 1006, beside a missing proxy data.
std::vector<std::pair<const char*, std::vector<uint8_t>>> BadBlobs() {
  // One valid blob of each version; the bad ones are made from these.
  const std::vector<uint8_t> good = QVLumoraLinearBlobEncode({}), good2 = QVLumoraLinearBlobEncode({}, CameraFields());
  // Copies a blob and overwrites bytes in place, so the length stays the same. The offset plus the
  // new bytes must lie within the blob.
  auto with = [](const std::vector<uint8_t>& from, size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = from;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(offset));
    return b;
  };
  std::vector<uint8_t> shorter(good.begin(), good.end() - 1), longer = good;
  longer.push_back(0);
  std::vector<uint8_t> shorter2(good2.begin(), good2.end() - 1), longer2 = good2;
  longer2.push_back(0);
  // Most rows break a single rule in a blob that is otherwise valid, so a refusal points to that
  // rule. 0x7FC00000 is a NaN and 0x7F800000 infinity. The illuminant rows catch a reader that
  // looks at the low byte alone: 0x80000011 ends in 17, an accepted code. Offsets 244 and 280 are
  // the last matrix entry and the last field, where a loop ending too early would miss them.
  return {
      {"wrong signature", with(good, 0, {'Q', 'V', 'L', 'J'})},
      {"version 2 of the first version's size", with(good, 4, {0, 0, 0, 2})},
      {"version 1 of the second version's size", with(good2, 4, {0, 0, 0, 1})},
      {"version 3", with(good2, 4, {0, 0, 0, 3})},
      {"version 0", with(good, 4, {0, 0, 0, 0})},
      {"one byte short", shorter},
      {"one byte long", longer},
      {"second version one byte short", shorter2},
      {"second version one byte long", longer2},
      {"bit depth 0", with(good, 56, {0, 0, 0, 0})},
      {"bit depth 17", with(good, 56, {0, 0, 0, 17})},
      {"second version bit depth 17", with(good2, 56, {0, 0, 0, 17})},
      {"matrix entry NaN", with(good, 8, {0x7F, 0xC0, 0, 0})},
      {"gain infinite", with(good, 44, {0x7F, 0x80, 0, 0})},
      {"illuminant 1 is 256", with(good2, 60, {0, 0, 1, 0})},
      {"illuminant 2 beyond any code", with(good2, 64, {0x80, 0, 0, 17})},
      {"colour matrix 2 entry NaN", with(good2, 68, {0x7F, 0xC0, 0, 0})},
      {"forward matrix 2 entry infinite", with(good2, 244, {0xFF, 0x80, 0, 0})},
      {"brightness bias NaN", with(good2, 256, {0x7F, 0xC0, 0, 1})},
      {"blue coefficient infinite", with(good2, 280, {0x7F, 0x80, 0, 0})},
      {"signature alone", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
      {"empty", {}},
  };
}

TEST(LumoraLinearBlob, MalformedFormsLeaveTheOutputAlone) {
  for (const auto& [what, bytes] : BadBlobs()) {
    // Both outputs start with non-default values, so a decoder that resets or half fills them
    // before refusing is noticed.
    QVLumoraLinearBlob out = Blob12();
    QVLumoraLinearCamera camera = CameraFields();
    EXPECT_FALSE(QVLumoraLinearBlobDecode(bytes.data(), bytes.size(), &out, &camera)) << what;
    const QVLumoraLinearBlob blob = Blob12();
    const QVLumoraLinearCamera fields = CameraFields();
    EXPECT_EQ(std::memcmp(&out, &blob, sizeof out), 0) << what;
    EXPECT_EQ(std::memcmp(&camera, &fields, sizeof camera), 0) << what;
  }
}

TEST(LumoraLinear, RefusesBadArgumentsDescriptionsAndImages) {
  ImageHolder rgb{MakeImage16({0, 0, 2, 2}, 3, kQVColorSpaceRGB, false)};
  InfoHolder good{MakeLinearInfo(QVLumoraLinearBlob{})};
  // Its own address serves as a non-null marker: the check for null then proves the call cleared
  // the output even though it refused.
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
    // Set again each round, because the previous refusal left it null.
    out = reinterpret_cast<QVImageRef>(&out);
    EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, bad.info, 1, 0, nullptr, &out), 1006) << what;
    EXPECT_EQ(out, nullptr) << what;
    EXPECT_EQ(QVLumoraDecodeForGPULinearRGB(rgb.image, nullptr, bad.info, &data), 1006) << what;
  }
  // An info without proxy data is a bad description, 1006, whereas a null info is a bad argument,
  // 1005.
  InfoHolder none{QVLinearImageInfoCreate()};
  EXPECT_EQ(QVLumoraDecodeLinearRGB(rgb.image, none.info, 1, 0, nullptr, &out), 1006) << "no proxy data";

  ImageHolder grey{MakeImage16({0, 0, 2, 2}, 1, kQVColorSpaceGray, false)};
  // Three planes including alpha leave only two for colour, so the plane count alone must not be
  // taken as RGB.
  ImageHolder twoAndAlpha{MakeImage16({0, 0, 2, 2}, 3, kQVColorSpaceRGB, true)};
  ImageHolder eightBit;
  QVImageCreateWithParams2({0, 0, 2, 2}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &eightBit.image);
  // The description is valid here, so 1020 comes from the image: too few colour planes or the
  // wrong depth.
  for (QVImageRef image : {grey.image, twoAndAlpha.image, eightBit.image})
    EXPECT_EQ(QVLumoraDecodeLinearRGB(image, good.info, 1, 0, nullptr, &out), 1020);
}

TEST(LumoraLinear, IdentityAndUnitGainsGiveGamma22OfTheSamples) {
  // Both ends of the range and the steep dark end are covered: sample 1 becomes about 424 and
  // 32768 about 47824. The tolerance of 1 leaves room for rounding.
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
  // The 12-bit row divides by 4095, so 4095 is full white. In the second row the gains turn 10000,
  // 20000, 40000 into three times 20000, and swapping red and blue changes nothing; with the
  // matrix first, red would be 80000 and clip. In the third, red is half of 40000 plus half of
  // 20000, green is -20000 and clips to 0, and blue is 80000 and clips to 1.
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
    // Allows 2 steps, as the expected value is computed in double and rounded on its own.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], Gamma(c.linear[k]), 2.0) << c.what << " channel " << k;
  }
}

TEST(LumoraLinear, TransparencyFlagAddsAlphaFromTheSourceOrOpaque) {
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  ImageHolder withAlpha{MakeImage16({0, 0, 1, 1}, 4, kQVColorSpaceRGB, true, {65535, 0, 0, 1234})};
  ImageHolder plain{MakeImage16({0, 0, 1, 1}, 3, kQVColorSpaceRGB, false, {65535, 0, 0})};
  // The alpha column is read only when four planes are expected; the zeros in the three-plane rows
  // are fillers.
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
      // Alpha is compared exactly and must bypass the curve: 1234 sent through the gamma would
      // come out near 10772.
      EXPECT_EQ(got[3], c.alpha) << c.what;
    }
  }
}

// A picture big enough to span several bands and threads.
std::vector<uint16_t> Noise(size_t count) {
  std::vector<uint16_t> samples(count);
  // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same picture on each run.
  // The upper 16 bits are used, since the low bits of such a generator repeat quickly.
  uint32_t state = 12345;
  for (uint16_t& s : samples) s = static_cast<uint16_t>((state = state * 1664525u + 1013904223u) >> 16);
  return samples;
}

TEST(LumoraLinear, OneAndEightThreadsGiveTheSamePixels) {
  const _QVRect bounds = {0, 0, 301, 700};
  ImageHolder source{MakeImage16(bounds, 3, kQVColorSpaceRGB, false, Noise(301 * 700 * 3))};
  QVLumoraLinearBlob blob;
  // Each matrix row sums to 1, but the gains and samples far above the 14-bit maximum of 16383
  // drive many results into the clip, so that path is compared too.
  const float matrix[9] = {0.9f, 0.1f, 0, 0.05f, 0.9f, 0.05f, 0, 0.2f, 0.8f}, gains[3] = {1.8f, 1, 1.4f};
  std::memcpy(blob.matrix, matrix, sizeof matrix);
  std::memcpy(blob.gains, gains, sizeof gains);
  blob.bitDepth = 14;
  InfoHolder info{MakeLinearInfo(blob)};
  ImageHolder one, eight;
  ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 1, 0, nullptr, &one.image), 0);
  ASSERT_EQ(QVLumoraDecodeLinearRGB(source.image, info.info, 8, 0, nullptr, &eight.image), 0);
  // No tolerance: how the rows are shared out must not change a single sample.
  EXPECT_TRUE(Samples16(one.image) == Samples16(eight.image));
}

TEST(LumoraLinear, CancelledProgressStopsWith1007) {
  ImageHolder source{MakeImage16({0, 0, 4, 4}, 3, kQVColorSpaceRGB, false)};
  InfoHolder info{MakeLinearInfo(QVLumoraLinearBlob{})};
  QVProgressRef progress = QVProgressCreate();
  // Cancelled before the call starts, so the outcome does not depend on timing.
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
  // The same object, not an equal one: the renderer gets the description as the info holds it.
  EXPECT_EQ(data->proxyData, QVLinearImageInfoGetProxyData(info.info));
  EXPECT_EQ(data->fullFrameWidth, 2);
  EXPECT_EQ(data->fullFrameHeight, 2);
  EXPECT_EQ(data->orientation, 1);
  EXPECT_EQ(data->isRaw, 0);
  EXPECT_EQ(data->rawData, nullptr);
  auto source16 = static_cast<CFDataRef>(data->sourceData);
  // Twelve samples of two bytes, 24 in all, with no row padding. They are compared with the input
  // as it was, so neither gains nor gamma may have been applied at this stage.
  ASSERT_EQ(CFDataGetLength(source16), CFIndex(in.size() * 2));
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(source16), in.data(), in.size() * 2), 0);
  EXPECT_EQ(QVLumoraRelease(data), 0);
}

}  // namespace
