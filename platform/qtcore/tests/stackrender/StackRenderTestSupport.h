// What the develop renderer's tests share: DNG fixtures made once per binary with the fixture
// script (the chart's patch layout read from its JSON), renders of recipes, patch statistics of
// linear float renders, and the colour formulas the checks compare in (Lab, hue, CIEDE2000).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <vector>

#include "QVCoreImage.h"
#include "QVStackColour.h"
#include "QVStackRecipe.h"
#include "QVStackRenderer.h"
#include "QVStackSource.h"
#include "SpawnProgram.h"

namespace stackrendertest {

struct Patch {
  int x = 0, y = 0, w = 0, h = 0;
  std::array<double, 3> camera{};  // camera-linear value, fractions of white
};

struct Fixture {
  QString path;
  QMap<QString, Patch> patches;
  int width = 0, height = 0;
};

inline QTemporaryDir& FixtureFolder() {
  static QTemporaryDir dir;  // removed when the binary ends
  return dir;
}

// A DNG made by the fixture script with these arguments (once per binary and argument list;
// through posix_spawn, which ThreadSanitizer follows where QProcess's clone is not).
inline const Fixture& MakeDng(const QStringList& arguments) {
  static QMap<QString, Fixture> made;
  const QString key = arguments.join(QLatin1Char(' '));
  if (made.contains(key)) return made[key];
  Fixture fixture;
  const QString stem = FixtureFolder().path() + QStringLiteral("/f%1").arg(made.size());
  fixture.path = stem + QStringLiteral(".dng");
  std::vector<std::string> args{STACK_DNG_FIXTURE_SCRIPT, "cfa", fixture.path.toStdString()};
  for (const QString& a : arguments) args.push_back(a.toStdString());
  args.push_back("--layout");
  args.push_back((stem + QStringLiteral(".json")).toStdString());
  EXPECT_TRUE(zelktest::SpawnProgram("/usr/bin/python3", args)) << key.toStdString();
  QFile layout(stem + QStringLiteral(".json"));
  if (layout.open(QIODevice::ReadOnly)) {
    const QJsonObject root = QJsonDocument::fromJson(layout.readAll()).object();
    fixture.width = root.value(QStringLiteral("width")).toInt();
    fixture.height = root.value(QStringLiteral("height")).toInt();
    for (const QJsonValue& v : root.value(QStringLiteral("patches")).toArray()) {
      const QJsonObject p = v.toObject();
      const QJsonArray r = p.value(QStringLiteral("rect")).toArray(), c = p.value(QStringLiteral("rgb")).toArray();
      Patch patch{
          r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt(), {c[0].toDouble(), c[1].toDouble(), c[2].toDouble()}};
      fixture.patches.insert(p.value(QStringLiteral("name")).toString(), patch);
    }
  }
  return made[key] = fixture;
}

// The 600 x 400 chart under the neutral 0.5, 1, 0.8 (identity colour matrix).
inline const Fixture& Chart(const QStringList& more = {}) {
  return MakeDng(QStringList{QStringLiteral("--size"), QStringLiteral("600x400"), QStringLiteral("--fill"),
                             QStringLiteral("chart"), QStringLiteral("--neutral"), QStringLiteral("0.5,1,0.8")}
                 << more);
}

inline QVRef<QVStackSource> Open(const QString& path) {
  QVStackSource* source = nullptr;
  EXPECT_EQ(QVStackSource::open(path, source), 0) << path.toStdString();
  return QVRef<QVStackSource>(source);
}

// The source shared by the tests of one fixture (decoded once per binary, as a document would).
inline QVRef<QVStackSource> Shared(const Fixture& fixture) {
  static QMap<QString, QVRef<QVStackSource>> sources;
  if (!sources.contains(fixture.path)) sources.insert(fixture.path, Open(fixture.path));
  return sources[fixture.path];
}

inline QVStackRecipe RecipeFor(const QVRef<QVStackSource>& source) {
  QVStackRecipe recipe;
  recipe.source = source;
  return recipe;
}

// Bent geometries the tests walk: full perspective with a turn, a turn with a shift, and a zoom out
// past the frame's edges.
inline QVStackRecipe::Transform Tilted(float vertical = 1.0f, float horizontal = -0.6f, float rotation = 7.0f) {
  QVStackRecipe::Transform t;
  t.vertical = vertical, t.horizontal = horizontal, t.rotation = rotation;
  return t;
}
inline QVStackRecipe::Transform Turned() {
  QVStackRecipe::Transform t;
  t.rotation = -20.0f, t.shift = 0.1f;
  return t;
}
inline QVStackRecipe::Transform Zoomed() {
  QVStackRecipe::Transform t;
  t.vertical = -0.5f, t.scale = 0.3f;
  return t;
}

// The chart's recipe with Distortion, a transform and a view's part (empty: all of it).
inline QVStackRecipe BentChart(float distortion, const QVStackRecipe::Transform& transform,
                               const _QVRect& view = {0, 0, 0, 0}) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.distortion = distortion;
  recipe.transform = transform;
  recipe.viewRegion = view;
  return recipe;
}

// A render's pixels as doubles (three a pixel; 8 and 16 bits as fractions of full scale).
struct Picture {
  int width = 0, height = 0, depth = 0;
  std::vector<double> values;
  const double* at(int x, int y) const { return &values[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

inline Picture Pixels(QVImageRef image) {
  Picture p;
  const _QVRect b = QVImageGetBounds(image);
  p.width = b.width, p.height = b.height, p.depth = QVImageGetDepth(image);
  const int bytes = QVImageGetPlaneBytes(image);
  std::vector<uint8_t> raw(size_t(b.width) * size_t(b.height) * 3 * size_t(bytes));
  EXPECT_EQ(QVImageRead(image, b, 0, 2, raw.data(), int64_t(b.width) * 3 * bytes), 0);
  p.values.resize(raw.size() / size_t(bytes));
  for (size_t i = 0; i < p.values.size(); ++i) {
    if (bytes == 1) p.values[i] = raw[i] / 255.0;
    if (bytes == 2) p.values[i] = reinterpret_cast<const uint16_t*>(raw.data())[i] / 65535.0;
    if (bytes == 4) p.values[i] = reinterpret_cast<const float*>(raw.data())[i];
  }
  return p;
}

inline int RenderPicture(const QVStackRecipe& recipe, Picture& out, const QVStackRenderOptions& options = {},
                         QVStackRenderReport* report = nullptr) {
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVCoreImage* image = nullptr;
  const int err = renderer->render(recipe, options, image, report);
  if (err) return err;
  out = Pixels(image->image());
  image->Release();
  return 0;
}

inline Picture Render(const QVStackRecipe& recipe, const QVStackRenderOptions& options = {}) {
  Picture p;
  EXPECT_EQ(RenderPicture(recipe, p, options), 0);
  return p;
}

// The recipe renders to the same bytes for 1, 2 and 8 threads and bands of 16 and 256 rows.
inline void ExpectSameBytesForAnyThreadsAndBands(const QVStackRecipe& recipe) {
  QVStackRenderOptions reference;
  reference.threads = 1;
  reference.bandHeight = 16;
  const Picture expected = Render(recipe, reference);
  for (int threads : {1, 2, 8})
    for (int band : {0, 16, 256}) {  // 0: the band the renderer chooses
      QVStackRenderOptions options;
      options.threads = threads;
      options.bandHeight = band;
      EXPECT_EQ(Render(recipe, options).values, expected.values) << threads << " threads, bands of " << band;
    }
}

// The mean and standard deviation of a patch (inset by a fifth of its smaller side), per channel.
struct Stats {
  std::array<double, 3> mean{}, deviation{};
  double luma() const { return 0.2880402 * mean[0] + 0.7118741 * mean[1] + 0.0000857 * mean[2]; }
};

inline Stats PatchStats(const Picture& p, const Patch& patch, double scale = 1.0, int inset = -1) {
  const int x0 = int(patch.x * scale), y0 = int(patch.y * scale), w = int(patch.w * scale), h = int(patch.h * scale);
  const int m = inset >= 0 ? inset : std::max(2, std::min(w, h) / 5);
  Stats s;
  std::array<double, 3> sum{}, squares{};
  int n = 0;
  for (int y = y0 + m; y < y0 + h - m; ++y)
    for (int x = x0 + m; x < x0 + w - m; ++x, ++n)
      for (int c = 0; c < 3; ++c) {
        sum[size_t(c)] += p.at(x, y)[c];
        squares[size_t(c)] += p.at(x, y)[c] * p.at(x, y)[c];
      }
  for (int c = 0; c < 3; ++c) {
    s.mean[size_t(c)] = sum[size_t(c)] / std::max(1, n);
    s.deviation[size_t(c)] =
        std::sqrt(std::max(0.0, squares[size_t(c)] / std::max(1, n) - s.mean[size_t(c)] * s.mean[size_t(c)]));
  }
  return s;
}

// Linear ProPhoto (D50) to CIE Lab.
inline std::array<double, 3> Lab(const std::array<double, 3>& rgb) {
  const double m[9] = {0.7976749, 0.1351917, 0.0313534, 0.2880402, 0.7118741, 0.0000857, 0, 0, 0.8252100};
  const double white[3] = {0.9642, 1.0, 0.8249};
  double f[3];
  for (int i = 0; i < 3; ++i) {
    const double t = (m[3 * i] * rgb[0] + m[3 * i + 1] * rgb[1] + m[3 * i + 2] * rgb[2]) / white[i];
    f[i] = t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// Linear ProPhoto (D50) to linear sRGB (D65), where the channel mixer and colour tables work.
inline std::array<double, 3> SRGBOf(const std::array<double, 3>& pro) {
  return stackcolour::Apply(stackcolour::kProPhotoToSRGB, pro);
}

inline double HueDegrees(const std::array<double, 3>& lab) { return std::atan2(lab[2], lab[1]) * 180.0 / M_PI; }

// CIEDE2000 between two Lab colours.
inline double DeltaE2000(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double kPi = M_PI, deg = kPi / 180.0;
  const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]), cm = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
  const double a1 = a[1] * (1 + g), a2 = b[1] * (1 + g);
  const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
  auto hue = [&](double bb, double aa) {
    double h = std::atan2(bb, aa);
    if (h < 0) h += 2 * kPi;
    return h;
  };
  const double h1 = (cp1 == 0) ? 0 : hue(a[2], a1), h2 = (cp2 == 0) ? 0 : hue(b[2], a2);
  const double dl = b[0] - a[0], dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > kPi) dh -= 2 * kPi;
    if (dh < -kPi) dh += 2 * kPi;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2);
  const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
  double hm = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::fabs(h1 - h2) > kPi) hm += (h1 + h2 < 2 * kPi) ? 2 * kPi : -2 * kPi;
    hm /= 2;
  }
  const double t = 1 - 0.17 * std::cos(hm - 30 * deg) + 0.24 * std::cos(2 * hm) + 0.32 * std::cos(3 * hm + 6 * deg) -
                   0.20 * std::cos(4 * hm - 63 * deg);
  const double dtheta = 30 * deg * std::exp(-std::pow((hm / deg - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
  const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t, rt = -std::sin(2 * dtheta) * rc;
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

// The scene-linear level of grey ramp step k of the chart.
inline double RampLevel(int k) { return std::pow(k / 10.0, 2.2); }

}  // namespace stackrendertest
