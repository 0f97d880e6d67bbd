// The decoded source and bad input: a truncated raw answers the decoder's code, an unusable
// as-shot white falls back to the camera's, sizes beyond the pixel limit are refused before
// anything is allocated, values that are not numbers are refused, and a non-raw image renders
// back to itself.
#include <QFile>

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

}  // namespace
