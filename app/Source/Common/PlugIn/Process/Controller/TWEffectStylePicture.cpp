// The pictures of effect styles.
#include "TWEffectStylePicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "QVCoreFilterMgr.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVStackFilmGrain.h"
#include "QVStackVignette.h"

namespace {

// The default of a float parameter of a filter in the registry (0 when it has none): a new item's.
float RegistryDefault(const char* filterID, const char* key) {
  QVCoreStackItem* item = QVCoreFilterMgr::sharedInstance()->createFilter(QString::fromLatin1(filterID));
  if (!item) return 0.0f;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  const float value = item->paramFloat(name.get());
  item->Release();
  return value;
}

// sRGB code values to linear light and back, for 8-bit pictures.
const std::array<float, 256>& SRGBToLinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}
int LinearToSRGBCode(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return int(std::lround(c * 255.0));
}

// The develop renderer's vignette (QVStackVignette.h) over the picture's frame, in linear light.
QImage VignettedCopy(const QImage& source, float amount, float midpoint) {
  QImage out = source.convertToFormat(QImage::Format_RGB888);
  const std::array<float, 256>& linear = SRGBToLinearTable();
  const double w = out.width(), h = out.height();
  for (int y = 0; y < out.height(); ++y) {
    uchar* row = out.scanLine(y);
    for (int x = 0; x < out.width(); ++x) {
      const double gain = stackvignette::Gain(stackvignette::Radius(x + 0.5, y + 0.5, w, h), amount, midpoint);
      uchar* px = row + x * 3;
      for (int c = 0; c < 3; ++c) px[c] = uchar(LinearToSRGBCode(double(linear[px[c]]) * gain));
    }
  }
  return out;
}

// The develop renderer's film grain (QVStackFilmGrain.h) over the picture, its seeded grain at the
// picture's own pixels (the picture stands for the photo at its size), one grain for the three
// channels as the render's.
QImage GrainedCopy(const QImage& source, float amount, float size) {
  QImage out = source.convertToFormat(QImage::Format_RGB888);
  const std::array<float, 256>& linear = SRGBToLinearTable();
  const double side = stackfilmgrain::GrainSide(size);
  for (int y = 0; y < out.height(); ++y) {
    uchar* row = out.scanLine(y);
    for (int x = 0; x < out.width(); ++x) {
      uchar* px = row + x * 3;
      const float luma = 0.2126f * linear[px[0]] + 0.7152f * linear[px[1]] + 0.0722f * linear[px[2]];
      if (luma <= 0.0f) continue;
      const double gain =
          double(stackfilmgrain::Apply(luma, stackfilmgrain::Noise(x + 0.5, y + 0.5, side, 1), amount)) / luma;
      for (int c = 0; c < 3; ++c) px[c] = uchar(LinearToSRGBCode(double(linear[px[c]]) * gain));
    }
  }
  return out;
}

// The film grain's registry defaults, read once.
struct FilmGrainDefaults {
  float amount, size;
};
const FilmGrainDefaults& FilmGrainLook() {
  static const FilmGrainDefaults look{RegistryDefault("QVCoreFilterFilmGrain", "FilmGrainAmount"),
                                      RegistryDefault("QVCoreFilterFilmGrain", "FilmGrainSize")};
  return look;
}

// The vignette's registry defaults, read once.
struct VignetteDefaults {
  float amount, midpoint;
};
const VignetteDefaults& VignetteLook() {
  static const VignetteDefaults look{RegistryDefault("QVCoreFilterVignette", "VignetteBrightness"),
                                     RegistryDefault("QVCoreFilterVignette", "VignetteMidpoint")};
  return look;
}

}  // namespace

void TWEffectStylePicture::prepare() {
  SRGBToLinearTable();
  VignetteLook();
  FilmGrainLook();
}

bool TWEffectStylePicture::hasRenderer(const QString& classID) {
  return classID == QLatin1String("vignette") || classID == QLatin1String("film_grain");
}

QImage TWEffectStylePicture::render(const QImage& source, const QString& classID, const QString& style,
                                    bool* rendered) {
  (void)style;  // every style of an effect is its defaults until the effect styles are stored
  if (classID == QLatin1String("vignette")) {
    *rendered = true;
    return VignettedCopy(source, VignetteLook().amount, VignetteLook().midpoint);
  }
  if (classID == QLatin1String("film_grain")) {
    *rendered = true;
    return GrainedCopy(source, FilmGrainLook().amount, FilmGrainLook().size);
  }
  *rendered = false;
  return source.copy();
}
