// The effects' colour tables: the parser refuses every malformed ".cube" and ".3dl" (sizes,
// counts, numbers), reads good ones in the right order; files are read with their limits and
// kept; an identity table changes nothing, a red-blue swap draws red where blue was; contrast and
// saturation work on the table's look; the bytes do not depend on threads or bands.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "QVStackColorTable.h"
#include "QVStackColour.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

using Look = std::function<std::array<double, 3>(double r, double g, double b)>;

// A ".cube" of a look on a grid of size samples (red fastest), with its heading.
QByteArray Cube(int size, const Look& look, const QByteArray& heading = "TITLE \"test\"\n") {
  // The heading comes before the size line, so a caller can put comments or DOMAIN lines there in
  // place of the title. Size must be at least 2: the samples are spaced 1 / (size - 1) apart, and
  // a size of 1 would divide zero by zero.
  QByteArray text = heading + "LUT_3D_SIZE " + QByteArray::number(size) + "\n";
  for (int b = 0; b < size; ++b)
    for (int g = 0; g < size; ++g)
      for (int r = 0; r < size; ++r) {
        const std::array<double, 3> v = look(r / double(size - 1), g / double(size - 1), b / double(size - 1));
        // Fixed notation with six decimals gives each sample of numbers from 0 to 1 the same
        // width, 27 bytes with its line end. The malformed cases below rely on that: they search
        // for exact text such as "0.000000 0.000000 0.000000" and cut by bytes.
        text += QByteArray::number(v[0], 'f', 6) + " " + QByteArray::number(v[1], 'f', 6) + " " +
                QByteArray::number(v[2], 'f', 6) + "\n";
      }
  return text;
}

const Look kSame = [](double r, double g, double b) { return std::array<double, 3>{r, g, b}; };
const Look kSwap = [](double r, double g, double b) { return std::array<double, 3>{b, g, r}; };

// The sRGB transfer curve from linear to encoded, so 0.18 becomes about 0.461. Zero and negative
// values take the straight branch, so pow never gets a negative base.
double Encoded(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

// Returns the path once the text is on disk: the QFile closes as it leaves scope, which flushes it
// before a caller opens the path. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

TEST(EffectsColorTable, MalformedTablesAreRefused) {
  const QByteArray good = Cube(2, kSame);
  QByteArray nan = good;
  // White is the last sample and the only one with this text, so exactly one number turns bad. The
  // replacement works in place, hence the copy: good must stay whole for the cases built from it.
  nan.replace("1.000000 1.000000 1.000000", "1.0 nan 1.0");
  struct Case {
    const char* what;
    QByteArray text;
    bool threeDL;
  };
  // Truncated drops 30 bytes: the last 27-byte row and "00" with the line end from the row before.
  // That row still reads as three numbers, so the fault is the count, seven samples where size 2
  // needs eight. The single-fault cases derive from good for the same reason: nothing else in them
  // can cause the refusal.
  const Case cases[] = {
      {"truncated", good.left(good.size() - 30), false},
      {"a size of 1000", "LUT_3D_SIZE 1000\n0 0 0\n", false},
      {"a size of 1", "LUT_3D_SIZE 1\n0 0 0\n", false},
      {"a size that is no number", "LUT_3D_SIZE many\n", false},
      {"no size", "0 0 0\n1 1 1\n", false},
      {"a NaN sample", nan, false},
      {"an infinite sample", QByteArray(good).replace("0.000000 0.000000 0.000000", "0 inf 0"), false},
      {"a sample with two numbers", QByteArray(good).replace("0.000000 0.000000 0.000000", "0 0"), false},
      {"a sample that is no number", QByteArray(good).replace("0.000000 0.000000 0.000000", "0 0 0x1"), false},
      {"one sample too many", good + "0 0 0\n", false},
      {"a 1D table", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", false},
      {"an empty domain", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 0 1\n" + good, false},
      {"an unknown keyword", "LUT_3D_SHAPE 2\n" + good, false},
      {"a .3dl with a short row", "0 1023\n0 0 0\n0 0 1023\n0 1023 0\n0 1023\n1023 0 0\n1023 0 1023\n1023 1023 0\n1023 1023 1023\n", true},
      {"a .3dl too short", "0 1023\n0 0 0\n", true},
      {"a .3dl of one position", "0\n0 0 0\n", true},
      {"a .3dl with a fraction", "0 1023\n0 0 0.5\n0 0 1023\n0 1023 0\n0 1023 1023\n1023 0 0\n1023 0 1023\n1023 1023 0\n1023 1023 1023\n", true},
      {"a .3dl above 16 bits", "0 1023\n0 0 0\n0 0 70000\n0 1023 0\n0 1023 1023\n1023 0 0\n1023 0 1023\n1023 1023 0\n1023 1023 1023\n", true},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh table for each case, so the size of 0 checked below can only change if this very
    // parse wrote to it before failing.
    QVStackColorTable table;
    QString why;
    EXPECT_EQ(stackcolortable::Parse(c.text, c.threeDL, table, &why), 1005);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(table.size, 0) << "the table is left as it was";
  }
}

TEST(EffectsColorTable, GoodTablesReadInTheirOrder) {
  QVStackColorTable cube;
  ASSERT_EQ(stackcolortable::Parse("# a comment\n" + Cube(3, kSwap, "TITLE \"swap\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n"), false, cube), 0);
  // Entries are three floats a sample, and a sample's number is (b * size + g) * size + r. Here
  // that is (1 * 3 + 0) * 3 + 2 = 5, so its floats start at entry 15.
  EXPECT_EQ(cube.size, 3);
  // Sample (r 2, g 0, b 1): red fastest; it holds (b, g, r) = (0.5, 0, 1).
  const float* s = &cube.entries[3 * ((1 * 3 + 0) * 3 + 2)];
  EXPECT_FLOAT_EQ(s[0], 0.5f);
  EXPECT_FLOAT_EQ(s[1], 0.0f);
  EXPECT_FLOAT_EQ(s[2], 1.0f);
  // A .3dl runs blue fastest and is scaled by its depth (here 12 bits).
  QByteArray text = "0 4095\n";
  // Red is the outer loop and blue the inner one, and each row writes blue, green, red: a red-blue
  // swap again, so a parser that kept the file's order would be caught.
  for (int r = 0; r < 2; ++r)
    for (int g = 0; g < 2; ++g)
      for (int b = 0; b < 2; ++b) text += QByteArray::number(b * 4095) + " " + QByteArray::number(g * 4095) + " " + QByteArray::number(r * 4095) + "\n";
  QVStackColorTable dl;
  ASSERT_EQ(stackcolortable::Parse(text, true, dl), 0);
  EXPECT_EQ(dl.size, 2);
  // Whatever the file's order, the entries are stored red fastest, so bit 0 of the index is red
  // and bit 2 blue. Index 1 is r 1, g 0, b 0, which is the fifth row of the text, "0 0 4095", and
  // must come out as (0, 0, 1).
  for (int i = 0; i < 8; ++i) {
    const int r = i & 1, g = (i >> 1) & 1, b = i >> 2;
    EXPECT_FLOAT_EQ(dl.entries[size_t(3 * i)], float(b)) << i;
    EXPECT_FLOAT_EQ(dl.entries[size_t(3 * i + 2)], float(r)) << i;
    EXPECT_FLOAT_EQ(dl.entries[size_t(3 * i + 1)], float(g)) << i;
  }
  // Read between samples: trilinear.
  const float at[3] = {0.25f, 0.5f, 1.0f};
  float out[3];
  // On three samples an axis, red 0.25 lies halfway between samples 0 and 1, green 0.5 on sample 1
  // and blue 1.0 on the last one, where no further sample exists to blend with. The swap is
  // linear, so interpolation gives it exactly: (1, 0.5, 0.25).
  stackcolortable::Lookup(cube, at, out);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  EXPECT_NEAR(out[1], 0.5f, 1e-6);
  EXPECT_NEAR(out[2], 0.25f, 1e-6);
}

TEST(EffectsColorTable, FilesAreReadWithTheirLimitsAndKept) {
  QTemporaryDir dir;
  const QString good = Write(dir, QStringLiteral("same.cube"), Cube(5, kSame));
  std::shared_ptr<const QVStackColorTable> first, again;
  ASSERT_EQ(stackcolortable::Load(good, first), 0);
  ASSERT_EQ(stackcolortable::Load(good, again), 0);
  EXPECT_EQ(first.get(), again.get()) << "read once while the file stays";
  QFile big(dir.filePath(QStringLiteral("big.cube")));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // One byte over the limit, set by length alone, so no content has to be written.
  ASSERT_TRUE(big.resize(stackcolortable::kMaxFileBytes + 1));
  big.close();
  const QString fifo = dir.filePath(QStringLiteral("pipe.cube"));
  // Opening a pipe for reading normally waits for a writer, and none comes here. Load has to
  // refuse it without such a wait, or the test would hang.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The ".txt" holds a good table, so only its name can get it refused. The last file passes the
  // name and size limits and fails in the parser, which shows that the parser's error and reason
  // come out through Load.
  const QString cases[] = {dir.filePath(QStringLiteral("missing.cube")), big.fileName(), fifo, dir.path(),
                           Write(dir, QStringLiteral("same.txt"), Cube(2, kSame)),
                           Write(dir, QStringLiteral("bad.cube"), "LUT_3D_SIZE 1000\n")};
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    std::shared_ptr<const QVStackColorTable> table;
    QString why;
    EXPECT_EQ(stackcolortable::Load(path, table, &why), 1005);
    EXPECT_FALSE(table);
    EXPECT_FALSE(why.isEmpty());
  }
}

// Builds the table in memory, without a file. With 17 samples the steps are 1/16 = 0.0625, which
// six decimals hold exactly, so the text adds no rounding to kSame or kSwap.
std::shared_ptr<const QVStackColorTable> Table(const Look& look, int size = 17) {
  auto table = std::make_shared<QVStackColorTable>();
  EXPECT_EQ(stackcolortable::Parse(Cube(size, look), false, *table), 0);
  return table;
}

TEST(EffectsColorTable, AnIdentityChangesNothingAndASwapDrawsBlueAsRed) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe same = RecipeFor(Shared(chart));
  same.effectsColorTables.push_back({Table(kSame), 0, 0});
  const Picture unchanged = Render(same);
  ASSERT_EQ(unchanged.values.size(), plain.values.size());
  double worst = 0;
  // The largest difference over all values, not a mean, so a single wrong pixel fails. A small
  // tolerance is needed because the colours pass through the table's interpolation in floats.
  for (size_t i = 0; i < plain.values.size(); ++i) worst = std::max(worst, std::fabs(unchanged.values[i] - plain.values[i]));
  EXPECT_LT(worst, 1e-4) << "the clipped part comes back too";
  QVStackRecipe swap = RecipeFor(Shared(chart));
  swap.effectsColorTables.push_back({Table(kSwap), 0, 0});
  const Picture swapped = Render(swap);
  for (const char* patch : {"red", "green", "blue", "cyan", "yellow", "skin", "grey18"}) {
    SCOPED_TRACE(patch);
    const std::array<double, 3> a = SRGBOf(PatchStats(plain, chart.patches[patch]).mean);
    const std::array<double, 3> b = SRGBOf(PatchStats(swapped, chart.patches[patch]).mean);
    // Compared as encoded values, where 2e-3 is about half an 8-bit step (1/255 is about 0.0039)
    // for dark and light patches alike. Red must equal the plain blue and blue the plain red,
    // while green keeps its own value.
    EXPECT_NEAR(Encoded(b[0]), Encoded(a[2]), 2e-3);
    EXPECT_NEAR(Encoded(b[1]), Encoded(a[1]), 2e-3);
    EXPECT_NEAR(Encoded(b[2]), Encoded(a[0]), 2e-3);
  }
}

TEST(EffectsColorTable, ContrastAndSaturationWorkOnTheLook) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // With the identity table the look itself adds nothing, so the grey can only come from the
  // saturation.
  recipe.effectsColorTables.push_back({Table(kSame), 0, -1});
  const Picture grey = Render(recipe);
  for (const char* patch : {"red", "blue", "yellow"}) {
    const std::array<double, 3> s = SRGBOf(PatchStats(grey, chart.patches[patch]).mean);
    EXPECT_NEAR(s[0], s[1], 1e-3) << patch << ": saturation -1 leaves grey";
    EXPECT_NEAR(s[1], s[2], 1e-3) << patch;
  }
  // The distance between a light and a dark grey, read in green. Contrast 0 is rendered through
  // the same table, so the comparisons below differ in contrast alone.
  const auto spread = [&](float contrast) {
    QVStackRecipe r = RecipeFor(Shared(chart));
    r.effectsColorTables.push_back({Table(kSame), contrast, 0});
    const Picture p = Render(r);
    return SRGBOf(PatchStats(p, chart.patches["grey8"]).mean)[1] - SRGBOf(PatchStats(p, chart.patches["grey2"]).mean)[1];
  };
  EXPECT_GT(spread(0.5f), 1.1 * spread(0.0f));
  EXPECT_LT(spread(-0.5f), 0.9 * spread(0.0f));
}

// The program's own tables (the effect presets' generator writes them) read with the file limits:
// the identity gives each colour back, the swap exchanges red and blue, the warm look warms a grey
// and keeps black and white.
TEST(EffectsColorTable, TheProgramsOwnTablesDoWhatTheirNamesSay) {
  const QString folder = QStringLiteral(ZELK_SOURCE_DIR "/app/Resources/EffectPresets/LUTs/Basic/");
  // Inclusive bounds for each channel. Warm takes a grey of 0.5 to a red of at least 0.53 and a
  // blue of at most 0.47, while green may rise by 0.03 at most.
  const struct {
    const char* name;
    std::array<float, 3> in;
    std::array<float, 3> least, most;
  } rows[] = {
      {"Identity", {0.2f, 0.5f, 0.9f}, {0.199f, 0.499f, 0.899f}, {0.201f, 0.501f, 0.901f}},
      {"Swap Red Blue", {0.2f, 0.5f, 0.9f}, {0.899f, 0.499f, 0.199f}, {0.901f, 0.501f, 0.201f}},
      {"Warm", {0.5f, 0.5f, 0.5f}, {0.53f, 0.5f, 0.40f}, {0.6f, 0.53f, 0.47f}},
      {"Warm", {0.0f, 0.0f, 0.0f}, {0, 0, 0}, {0.001f, 0.001f, 0.001f}},
      {"Warm", {1.0f, 1.0f, 1.0f}, {0.999f, 0.999f, 0.999f}, {1, 1, 1}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::shared_ptr<const QVStackColorTable> table;
    QString why;
    // ASSERT, not EXPECT: after a failed load the pointer would be empty and the lookup below
    // would dereference it.
    ASSERT_EQ(stackcolortable::Load(folder + QString::fromLatin1(r.name) + QStringLiteral(".cube"), table, &why), 0)
        << why.toStdString();
    float out[3];
    stackcolortable::Lookup(*table, r.in.data(), out);
    for (size_t c = 0; c < 3; ++c) {
      EXPECT_GE(out[c], r.least[c]) << "channel " << c;
      EXPECT_LE(out[c], r.most[c]) << "channel " << c;
    }
  }
}

TEST(EffectsColorTable, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  // A look that mixes channels, bends one and inverts another, with contrast and saturation both
  // set, so the comparison covers more than a neutral pass.
  recipe.effectsColorTables.push_back(
      {Table([](double r, double g, double b) { return std::array<double, 3>{0.1 + 0.8 * g, r * r, 1 - b}; }, 9), 0.2f, 0.3f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace
