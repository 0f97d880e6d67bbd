// The decoded source and bad input: a truncated raw answers the decoder's code, an unusable
// as-shot white falls back to the camera's, sizes beyond the pixel limit are refused before
// anything is allocated, values that are not numbers are refused, a non-raw image renders back to
// itself, an 8-bit RGB picture's stage holds its colours as the library converts them, and hot
// photosites are mended when asked.
#include <QFile>

#include <cstring>

#include "QVColorProfile.h"
#include "QVImageLimits.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

TEST(Source, ATruncatedRawAnswersTheDecodersCode) {
  const Fixture& chart = Chart();
  QFile whole(chart.path);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString cut = FixtureFolder().path() + QStringLiteral("/cut.dng");
  QFile part(cut);
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  part.write(bytes.left(bytes.size() * 2 / 3));
  part.close();
  QVStackSource* source = nullptr;
  int err = QVStackSource::open(cut, source);
  if (err == 0) {
    QVRef<QVStackSource> held(source);
    err = source->decode(QVStackSource::Decode::kFull, nullptr);
    EXPECT_FALSE(source->hasDecode(QVStackSource::Decode::kFull));
  }
  EXPECT_NE(err, 0);
  EXPECT_NE(err, 1007);
}

TEST(Source, AnUnusableAsShotWhiteFallsBackToTheCamerasOwn) {
  for (const char* neutral : {"0,1,0.8", "-0.5,1,0.8"}) {
    const Fixture& odd = MakeDng({QStringLiteral("--size"), QStringLiteral("64x48"), QStringLiteral("--fill"),
                                  QStringLiteral("flat:0.3,0.3,0.3"), QStringLiteral("--neutral=") + QLatin1String(neutral)});
    const QVRef<QVStackSource> source = Open(odd.path);
    ASSERT_TRUE(source);
    for (float m : source->referenceMultipliers()) {
      EXPECT_TRUE(std::isfinite(m)) << neutral;
      EXPECT_GE(m, 1.0f) << neutral;
    }
    const Picture p = Render(RecipeFor(source));
    for (double v : p.values) ASSERT_TRUE(std::isfinite(v) && v >= 0) << neutral;
  }
}

TEST(Source, SizesBeyondThePixelLimitAreRefused) {
  const Fixture& chart = Chart();
  const int64_t limit = QVImageGetPixelLimit();
  ASSERT_EQ(QVImageSetPixelLimit(600 * 400 - 1), 0);
  QVStackSource* source = nullptr;
  EXPECT_EQ(QVStackSource::open(chart.path, source), 1002);
  EXPECT_EQ(source, nullptr);
  ASSERT_EQ(QVImageSetPixelLimit(limit), 0);
  // An output beyond it (a scale asking for more) is refused too.
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.scale = 16;
  ASSERT_EQ(QVImageSetPixelLimit(600 * 400 * 4), 0);
  Picture p;
  EXPECT_EQ(RenderPicture(recipe, p), 1002);
  ASSERT_EQ(QVImageSetPixelLimit(limit), 0);
}

TEST(Source, ValuesThatAreNoNumbersAreRefused) {
  const Fixture& chart = Chart();
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.exposure = bad;
    Picture p;
    EXPECT_EQ(RenderPicture(recipe, p), 1005);
    recipe = RecipeFor(Shared(chart));
    recipe.crop = {true, bad, {0, 0, 100, 100}};
    EXPECT_EQ(RenderPicture(recipe, p), 1005);
  }
}

TEST(Source, ANonRawImageRendersBackToItself) {
  // An sRGB picture linearised into the develop's space and rendered into sRGB again.
  const int w = 64, h = 48;
  std::vector<uint8_t> pixels(size_t(w) * h * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37) % 251);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVStackSource* made = nullptr;
  ASSERT_EQ(QVStackSource::createFromImage(image, srgb, made), 0);
  QVImageRelease(image);
  QVStackRecipe recipe = RecipeFor(QVRef<QVStackSource>(made));
  recipe.profile = QVStackRecipe::holdProfile(srgb);
  recipe.depth = 8;
  QVColorProfileRelease(srgb);
  const Picture p = Render(recipe);
  double worst = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    worst = std::max(worst, std::fabs(p.values[i] * 255 - pixels[i]));
  }
  EXPECT_LE(worst, 1.0);
}

// An 8-bit and a 16-bit RGB picture (taller than one band of the conversion, with a part band at
// the end): each stage 1 holds, sample for sample, what one conversion of the whole picture
// through the library gives.
TEST(Source, APicturesStageHoldsItsColoursAsTheLibraryConvertsThem) {
  const int w = 37, h = 601;
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVColorProfileRef linear = QVColorProfileCreateLinearProPhoto();
  for (int32_t depth : {8, 16}) {
    SCOPED_TRACE(depth);
    std::vector<uint16_t> samples(size_t(w) * h * 3);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t((i * 7919 + i / 3 * 104729) % 65536);
    std::vector<uint8_t> bytes(samples.size() * size_t(depth / 8));
    for (size_t i = 0; i < samples.size(); ++i) {
      if (depth == 8)
        bytes[i] = uint8_t(samples[i] >> 8);
      else
        std::memcpy(&bytes[2 * i], &samples[i], 2);
    }
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateMemory({0, 0, w, h}, depth, 3, kQVColorSpaceRGB, 0, bytes.data(), &image), 0);
    QVImageRef expected = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &expected),
              0);
    ASSERT_EQ(QVColorProfileConvertProfile2(srgb, linear, image, expected, {0, 0, w, h}, 1,
                                            kQVColorProfileRenderIntentRelative),
              0);
    QVStackSource* made = nullptr;
    ASSERT_EQ(QVStackSource::createFromImage(image, srgb, made), 0);
    QVRef<QVStackSource> source(made);
    QVImageRelease(image);
    ASSERT_EQ(source->decode(QVStackSource::Decode::kFull, nullptr), 0);
    QVImageRef stage = source->stageOne(QVStackSource::Decode::kFull);
    ASSERT_TRUE(stage);
    std::vector<uint16_t> got(samples.size()), want(samples.size());
    ASSERT_EQ(QVImageRead(stage, {0, 0, w, h}, 0, 2, got.data(), int64_t(w) * 6), 0);
    ASSERT_EQ(QVImageRead(expected, {0, 0, w, h}, 0, 2, want.data(), int64_t(w) * 6), 0);
    QVImageRelease(expected);
    size_t differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0u);
  }
  QVColorProfileRelease(linear);
  QVColorProfileRelease(srgb);
}

// "Remove Hot Pixels": five isolated hot photosites (one of each colour of the mosaic and a second
// red, bright but below the clip, which would turn them neutral) render at the flat grey around them, the pixels away from them keep their bytes, and
// switching the setting back decodes the photo as it was.
TEST(Source, HotPhotositesTakeTheirNeighboursLevelAndNothingElseChanges) {
  const int hot[][2] = {{20, 20}, {41, 20}, {60, 31}, {21, 45}, {80, 50}};
  QString sites;
  for (const auto& h : hot) sites += QStringLiteral("%1%2,%3").arg(sites.isEmpty() ? "" : ";").arg(h[0]).arg(h[1]);
  const Fixture& f = MakeDng({QStringLiteral("--size"), QStringLiteral("96x64"), QStringLiteral("--fill"),
                              QStringLiteral("flat:0.2,0.2,0.2"), QStringLiteral("--hot"), sites,
                              QStringLiteral("--hot-level"), QStringLiteral("0.45")});
  const QVRef<QVStackSource> source = Open(f.path);
  ASSERT_TRUE(source);
  const Picture plain = Render(RecipeFor(source));
  source->setRemoveHotPixels(true);
  EXPECT_FALSE(source->hasDecode(QVStackSource::Decode::kFull));
  const Picture mended = Render(RecipeFor(source));
  const double* flat = plain.at(5, 5);
  // The largest share by which a pixel's channels stand off the flat grey's.
  auto off = [&](const double* v) {
    double most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::fabs(v[c] - flat[c]) / flat[c]);
    return most;
  };
  auto near = [&](int x, int y, int reach) {
    for (const auto& h : hot)
      if (std::abs(x - h[0]) <= reach && std::abs(y - h[1]) <= reach) return true;
    return false;
  };
  for (const auto& h : hot) {
    SCOPED_TRACE(testing::Message() << h[0] << "," << h[1]);
    double hottest = 0, mendedMost = 0;
    for (int y = h[1] - 2; y <= h[1] + 2; ++y)
      for (int x = h[0] - 2; x <= h[0] + 2; ++x) {
        hottest = std::max(hottest, off(plain.at(x, y)));
        mendedMost = std::max(mendedMost, off(mended.at(x, y)));
      }
    EXPECT_GT(hottest, 0.3) << "the fixture's site is hot";
    EXPECT_LT(mendedMost, 0.02);
  }
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x)
      if (!near(x, y, 6))
        for (int c = 0; c < 3; ++c) ASSERT_EQ(mended.at(x, y)[c], plain.at(x, y)[c]) << x << "," << y;
  source->setRemoveHotPixels(false);
  EXPECT_EQ(Render(RecipeFor(source)).values, plain.values);
}

// A raw's decodes let go (an export rendered once) leave no stage 1 and no levels; the next
// render decodes the photo again and gives the same pixels. A non-raw source's stage 1, which no
// decode could make again, stays and renders as before.
TEST(Source, ReleasedDecodesAreMadeAgainByTheNextRender) {
  const Fixture& f = MakeDng({QStringLiteral("--size"), QStringLiteral("96x64")});
  const QVRef<QVStackSource> raw = Open(f.path);
  ASSERT_TRUE(raw);
  const Picture first = Render(RecipeFor(raw));
  ASSERT_TRUE(raw->hasDecode(QVStackSource::Decode::kFull));
  raw->releaseDecodes();
  EXPECT_FALSE(raw->hasDecode(QVStackSource::Decode::kFull));
  EXPECT_EQ(raw->stageOne(QVStackSource::Decode::kFull), nullptr);
  EXPECT_FALSE(raw->mips());
  EXPECT_EQ(Render(RecipeFor(raw)).values, first.values);
  EXPECT_EQ(raw->decodeCount(QVStackSource::Decode::kFull), 2);

  std::vector<uint8_t> pixels(size_t(32) * 24 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37) % 251);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, 32, 24}, 8, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  ASSERT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  const QVRef<QVStackSource> picture(made);
  const Picture before = Render(RecipeFor(picture));
  picture->releaseDecodes();
  EXPECT_TRUE(picture->hasDecode(QVStackSource::Decode::kFull));
  EXPECT_EQ(Render(RecipeFor(picture)).values, before.values);
}

}  // namespace
