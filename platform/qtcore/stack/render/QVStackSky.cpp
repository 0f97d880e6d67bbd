// The sky replacement: the classical sky mask, the sky pictures and the pass over the rows.
#include "render/QVStackSky.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <list>

#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVOpenCVModule.h"
#include "render/QVStackPlan.h"

namespace stacksky {
namespace {

// Finds the sky of a photo as a soft mask, loads a replacement picture and lays it into the masked
// rows. FindSky prepares the brightness and leaves the search to the OpenCV module; RefineSky
// decides the border again at a larger size with the same colour term and the same white.
// LoadTexture hands out shared pictures from a small cache behind a lock. ApplyRows maps each
// output pixel to the oriented photo, then lights the foreground, blends the reflection and lays
// the sky, in that order. With no horizon found the plan is inactive and the rows stay as they
// are.
constexpr double kSkyPi = 3.14159265358979323846;
constexpr int32_t kSkyTextureWidth = 1024;

// Linear sRGB (D65) to linear ProPhoto (D50, Bradford), the render's working space.
constexpr float kSkySRGBToProPhoto[9] = {0.5293f, 0.3300f, 0.1407f, 0.0984f, 0.8734f,
                                         0.0282f, 0.0169f, 0.1177f, 0.8654f};

// The clamp comes first, so an out of range setting never reaches the curve. 0.5 comes out as
// about 0.214.
float SkyLinearOfSRGB(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Each row of the matrix adds up to 1, so white and greys stay neutral: (1, 1, 1) gives (1, 1, 1).
std::array<float, 3> SkyWorkingOfSRGB(const std::array<float, 3>& c) {
  const float l[3] = {SkyLinearOfSRGB(c[0]), SkyLinearOfSRGB(c[1]), SkyLinearOfSRGB(c[2])};
  std::array<float, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[size_t(i)] =
        kSkySRGBToProPhoto[3 * i] * l[0] + kSkySRGBToProPhoto[3 * i + 1] * l[1] + kSkySRGBToProPhoto[3 * i + 2] * l[2];
  return out;
}

float SkyBilinear(const std::vector<float>& plane, int32_t w, int32_t h, double u, double v) {
  // A plane smaller than its stated size reads as 0, so an empty mask means no sky at every
  // position.
  if (w <= 0 || h <= 0 || plane.size() < size_t(w) * size_t(h)) return 0.0f;
  // The half pixel puts samples at pixel centres: with w = 4, u = 0.5 gives x = 1.5, halfway
  // between columns 1 and 2. The clamps repeat the border pixels.
  const double x = std::clamp(u * w - 0.5, 0.0, double(w - 1)), y = std::clamp(v * h - 0.5, 0.0, double(h - 1));
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  const int32_t x1 = std::min(w - 1, x0 + 1), y1 = std::min(h - 1, y0 + 1);
  const float fx = float(x - x0), fy = float(y - y0);
  const float* p = plane.data();
  const float top = p[size_t(y0) * size_t(w) + size_t(x0)] * (1 - fx) + p[size_t(y0) * size_t(w) + size_t(x1)] * fx;
  const float bottom = p[size_t(y1) * size_t(w) + size_t(x0)] * (1 - fx) + p[size_t(y1) * size_t(w) + size_t(x1)] * fx;
  return top * (1 - fy) + bottom * fy;
}

// A few decoded pictures, newest first.
struct SkyCacheEntry {
  QString path;
  // Part of the key, so a file saved again is decoded anew while its old entry ages out of the
  // list.
  qint64 modified = 0;
  float blur = 0;
  int32_t angle = 0;
  std::shared_ptr<const Texture> texture;
};
QMutex gSkyCacheLock;
std::list<SkyCacheEntry> gSkyCache;
constexpr size_t kSkyCacheSize = 4;

std::shared_ptr<Texture> SkyDecode(const QString& path) {
  QImageReader reader(path);
  const QSize size = reader.size();
  // The size is tested before the pixels are read, so an oversized picture is refused early.
  // Dividing the limit by the height avoids multiplying the sides.
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0 ||
      int64_t(size.width()) > QVImageGetPixelLimit() / int64_t(size.height())) {
    QVLogUTF8("stacksky: %s is not a sky picture within the pixel limit", qPrintable(path));
    return nullptr;
  }
  // Only wider pictures are scaled, and by the reader itself: 4000 x 3000 becomes 1024 x 768. The
  // max keeps a very flat picture at least one row high.
  if (size.width() > kSkyTextureWidth)
    reader.setScaledSize(QSize(kSkyTextureWidth, std::max(1, size.height() * kSkyTextureWidth / size.width())));
  // A failed read gives a null image, which stays null through the conversion, so one test covers
  // both steps.
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) {
    QVLogUTF8("stacksky: %s does not decode", qPrintable(path));
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = image.width();
  texture->height = image.height();
  texture->rgb.resize(size_t(texture->width) * size_t(texture->height) * 3);
  double sum[3] = {0, 0, 0};
  int64_t counted = 0;
  for (int y = 0; y < image.height(); ++y) {
    // QImage rows may be padded, so each is fetched by its own pointer, while the texture is
    // packed.
    const uchar* line = image.constScanLine(y);
    float* out = texture->rgb.data() + size_t(y) * size_t(texture->width) * 3;
    for (int x = 0; x < image.width(); ++x) {
      const std::array<float, 3> srgb{line[3 * x] / 255.0f, line[3 * x + 1] / 255.0f, line[3 * x + 2] / 255.0f};
      const std::array<float, 3> w = SkyWorkingOfSRGB(srgb);
      std::copy(w.begin(), w.end(), out + 3 * x);
      // The average is taken over the encoded values, not the linear ones in w, because the
      // lighting colour is kept as display sRGB. Of 768 rows, 512 to 767 count.
      if (y >= image.height() * 2 / 3) {
        for (int c = 0; c < 3; ++c) sum[c] += srgb[size_t(c)];
        ++counted;
      }
    }
  }
  if (counted > 0)
    for (int c = 0; c < 3; ++c) texture->lighting[size_t(c)] = float(sum[c] / double(counted));
  return texture;
}

// A blur along a line of the angle (degrees), its length blur x 5 % of the width.
void SkyBlur(Texture& texture, float blur, int32_t angle) {
  // A width of 1024 and blur 0.5 give 26, and setting the lowest bit in the call makes it 27, an
  // odd length with a middle pixel. The texture changes in place, so this must run before
  // LoadTexture shares it.
  const int length = int(std::lround(std::clamp(blur, 0.0f, 1.0f) * 0.05f * float(texture.width)));
  if (length < 2) return;
  if (const QVOpenCVCalls* opencv = QVOpenCVModule::calls())
    opencv->lineBlur(texture.rgb.data(), texture.width, texture.height, length | 1, angle);
}

// The blend of the reflection's modes, per channel (both 0..1).
float SkyBlendMode(int32_t mode, float base, float top) {
  // Linear render values can pass 1, where these formulas no longer hold, and the square root
  // needs a base that is not negative. The result therefore lies within 0..1.
  base = std::clamp(base, 0.0f, 1.0f);
  top = std::clamp(top, 0.0f, 1.0f);
  switch (mode) {
    case 1:
      return 1 - (1 - base) * (1 - top);
    case 2:
      return std::max(base, top);
    case 3:
      return std::min(base, top);
    case 4:
      return base * top;
    case 5:
      // A top of 0.5 leaves the base alone; a base of 0.25 under a top of 1 becomes 0.5, its
      // square root.
      return top < 0.5f ? base - (1 - 2 * top) * base * (1 - base) : base + (2 * top - 1) * (std::sqrt(base) - base);
    case 6:
      return top < 0.5f ? 2 * base * top : 1 - 2 * (1 - base) * (1 - top);
    default:
      // Taken by mode 0 and by unknown values. It is mode 6 with the roles swapped, the base
      // picking the branch: base 0.25 and top 0.8 give 0.4.
      return base < 0.5f ? 2 * base * top : 1 - 2 * (1 - base) * (1 - top);
  }
}

// The sky picture's colour at a position of the oriented photo (pixels), placed: its bottom on
// the horizon, as wide as the photo at least, scaled, shifted, turned and mirrored.
std::array<float, 3> SkySample(const Plan& plan, double ox, double oy, double horizonY) {
  const Settings& s = plan.settings;
  const Texture& t = *s.texture;
  const double W = plan.orientedWidth, H = plan.orientedHeight;
  // Photo pixels per picture pixel. For a photo 3000 wide with its horizon at 1000 and a 1000 x
  // 500 picture, the larger of 3 and 2 is taken, so both the width and the height above the
  // horizon are filled at scale 1.
  const double cover = std::max(W / t.width, std::max(1.0, horizonY) / t.height) * std::max(0.1, double(s.scale));
  // The sky's anchor: the middle of the horizon, moved up by the shift.
  const double ax = W / 2, ay = horizonY - double(s.shiftHorizon) * H;
  double dx = ox - ax, dy = oy - ay;
  // The sampling position is turned, not the picture, so with y downwards a positive level shows
  // the sky turned anticlockwise. The mirror follows in the picture's own columns and does not
  // reverse the turn.
  if (s.level != 0) {
    const double r = double(s.level) * kSkyPi / 180.0, c = std::cos(r), n = std::sin(r);
    const double x = c * dx - n * dy, y = n * dx + c * dy;
    dx = x, dy = y;
  }
  // Above the anchor dy is negative, so v counts up from the picture's bottom: with cover 3, a
  // point 300 photo pixels higher reads 100 rows higher. Positions past the picture repeat its
  // border.
  double u = t.width / 2.0 + dx / cover, v = t.height + dy / cover;
  if (s.flip) u = t.width - u;
  const int32_t x = std::clamp(int32_t(std::floor(u)), 0, t.width - 1);
  const int32_t y = std::clamp(int32_t(std::floor(v)), 0, t.height - 1);
  const float* p = t.rgb.data() + (size_t(y) * size_t(t.width) + size_t(x)) * 3;
  std::array<float, 3> c{p[0], p[1], p[2]};
  // Brightness counts in stops, so 1 doubles and -1 halves. Warmth 1 takes red times 1.25 and blue
  // times 0.75. Haze comes last and mixes in at most 70 % of a 0.75 grey, so haze 1 turns 0.2 into
  // 0.585.
  const float gain = std::exp2(s.brightness);
  c[0] *= gain * (1.0f + 0.25f * s.warmth);
  c[2] *= gain * (1.0f - 0.25f * s.warmth);
  c[1] *= gain;
  const float haze = std::clamp(s.haze, 0.0f, 1.0f) * 0.7f;
  for (float& v2 : c) v2 = v2 * (1 - haze) + 0.75f * haze;
  return c;
}

// The likelihood of sky by a pixel's colour and height alone (light: its luminance over the
// picture's white, perceptually spaced; high: 0 top, 1 bottom), before the smoothness's share.
float SkyColourTerm(const float* p, float light, float high) {
  // The small addend keeps black from dividing by zero. A result above 0 speaks for sky: a neutral
  // white (light 1) at the top gives 2.2 - 0.9 = 1.3, and the same white at the bottom only 0.1.
  const float sum = p[0] + p[1] + p[2] + 1e-6f;
  const float blue = std::clamp((p[2] - p[0]) / sum, -0.5f, 0.5f);  // blue sky > 0, grey 0, foliage < 0
  const float green = std::clamp((p[1] - std::max(p[0], p[2])) / sum, 0.0f, 0.5f);
  return 2.2f * light + 2.5f * blue - 4.0f * green - 1.2f * high - 0.9f;
}

// Must stay the same measure as the light values in FindSky, or RefineSky would judge border
// pixels on another scale.
float SkyLight(const float* p, float white) {
  const float lum = std::max(0.0f, 0.2880f * p[0] + 0.7119f * p[1] + 0.0001f * p[2]);
  return std::pow(std::min(1.5f, lum / white), 1 / 2.2f);
}

}  // namespace

float Mask::skyAt(double u, double v) const { return SkyBilinear(sky, width, height, u, v); }
float Mask::waterAt(double u, double v) const { return SkyBilinear(water, width, height, u, v); }

std::shared_ptr<const Mask> FindSky(const float* rgb, int32_t width, int32_t height, int32_t method) {
  auto mask = std::make_shared<Mask>();
  // The mask returned here keeps horizon 0, which makes Plan::active false, so the caller gets a
  // valid pointer and no sky.
  if (!rgb || width < 2 || height < 2 || width > 4096 || height > 4096) return mask;
  const size_t n = size_t(width) * size_t(height);
  // Brightness: luminance over the picture's 99th percentile, perceptually spaced.
  std::vector<float> lum(n);
  for (size_t i = 0; i < n; ++i)
    lum[i] = std::max(0.0f, 0.2880f * rgb[3 * i] + 0.7119f * rgb[3 * i + 1] + 0.0001f * rgb[3 * i + 2]);
  // nth_element reorders its input, so it works on a copy and lum keeps its pixel order. A
  // percentile instead of the maximum stops a few glints from darkening the rest.
  std::vector<float> ranked = lum;
  const size_t at = std::min(n - 1, size_t(double(n) * 0.99));
  std::nth_element(ranked.begin(), ranked.begin() + std::ptrdiff_t(at), ranked.end());
  const float white = std::max(1e-6f, ranked[at]);
  std::vector<float> light(n);
  for (size_t i = 0; i < n; ++i) light[i] = std::pow(std::min(1.5f, lum[i] / white), 1 / 2.2f);
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) return mask;
  QVOpenCVSkyMaps maps;
  opencv->findSky(rgb, light.data(), width, height, method, SkyColourTerm, maps);
  mask->width = width;
  mask->height = height;
  mask->white = white;
  mask->sky = std::move(maps.sky);
  mask->horizon = maps.horizon;
  mask->water = std::move(maps.water);
  return mask;
}

std::shared_ptr<const Mask> RefineSky(const std::shared_ptr<const Mask>& found, const float* rgb, int32_t width,
                                      int32_t height) {
  if (!found || found->horizon <= 0.0f || !rgb || width < 2 || height < 2 || width > 8192 || height > 8192)
    return found;
  // The masks are matched by shares of the sides, so both pictures must have one shape: a found
  // mask of 1.5 accepts about 1.47 to 1.53.
  const double shape = double(width) / height, foundShape = double(found->width) / std::max(1, found->height);
  if (std::fabs(shape - foundShape) > 0.02 * foundShape) return found;
  auto mask = std::make_shared<Mask>();
  mask->width = width;
  mask->height = height;
  mask->horizon = found->horizon;
  mask->white = found->white;
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) return found;
  std::vector<float> sky(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width, v = (y + 0.5) / height;
      float m = found->skyAt(u, v);
      // Only the undecided band is judged by colour. Doing it everywhere could turn a bright wall
      // deep in the foreground into sky.
      if (m > 0.02f && m < 0.98f) {
        const float* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
        m = SkyColourTerm(p, SkyLight(p, found->white), float(v)) > 0.0f ? 1.0f : 0.0f;
      }
      sky[size_t(y) * size_t(width) + size_t(x)] = m;
    }
  // The decisions above are hard 0 or 1, and this blur gives the border a ramp for EdgeWeight to
  // work on.
  opencv->blurPlaneFloat(sky.data(), width, height, 3, 0.6);
  mask->sky = std::move(sky);
  mask->water.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      mask->water[size_t(y) * size_t(width) + size_t(x)] = found->waterAt((x + 0.5) / width, (y + 0.5) / height);
  return mask;
}

std::shared_ptr<const Texture> LoadTexture(const QString& path, float blur, int32_t angle) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) return nullptr;
  const qint64 modified = info.lastModified().toMSecsSinceEpoch();
  // Clamped before the lookup, so out of range values share the entry of the nearest limit.
  blur = std::clamp(blur, 0.0f, 1.0f);
  {
    QMutexLocker hold(&gSkyCacheLock);
    for (auto it = gSkyCache.begin(); it != gSkyCache.end(); ++it)
      if (it->path == path && it->modified == modified && it->blur == blur && it->angle == angle) {
        gSkyCache.splice(gSkyCache.begin(), gSkyCache, it);
        return gSkyCache.front().texture;
      }
  }
  // Decoding runs without the lock, so other threads can look up their pictures meanwhile.
  std::shared_ptr<Texture> texture = SkyDecode(path);
  if (!texture) return nullptr;
  if (blur > 0) SkyBlur(*texture, blur, angle);
  QMutexLocker hold(&gSkyCacheLock);
  // A texture dropped from the end lives on for the renders that still hold its shared pointer.
  gSkyCache.push_front({path, modified, blur, angle, texture});
  if (gSkyCache.size() > kSkyCacheSize) gSkyCache.pop_back();
  return texture;
}

float EdgeWeight(float mask, int32_t fadeEdge, int32_t shiftEdge) {
  // Fade 100: the found mask's ramp at twice its steepness (the small mask's border spreads over a
  // few of the photo's pixels); 200 the ramp as found, 0 and below a hard edge.
  const float width = std::clamp(float(fadeEdge) / 200.0f, 0.01f, 1.0f);
  // A positive shift lowers the mask value that counts as half sky, so the sky grows: shift 50
  // puts it at 0.3. With shift 0 and fade 100 the ramp runs from 0.25 to 0.75, and mask 0.6 weighs
  // 0.7.
  const float centre = 0.5f - 0.4f * std::clamp(float(shiftEdge) / 100.0f, -1.0f, 1.0f);
  return std::clamp((mask - centre) / width + 0.5f, 0.0f, 1.0f);
}

// rows begins at row y0, not at the region's top. A pixel depends only on its own old value, so
// bands of rows can be done separately.
void ApplyRows(const Plan& plan, const QVStackGeometry& g, int32_t y0, int32_t y1, float* rows) {
  if (!plan.active() || !rows) return;
  const Settings& s = plan.settings;
  const Mask& mask = *plan.mask;
  const double W = plan.orientedWidth, H = plan.orientedHeight;
  if (W <= 0 || H <= 0) return;
  const double horizonY = double(mask.horizon) * H;
  const std::array<float, 3> light = SkyWorkingOfSRGB(s.lightingColor);
  // Dividing by this luminance leaves a tint of colour alone: white lighting multiplies by 1 and
  // changes nothing. The floor keeps black lighting from dividing by zero.
  const float lightLum = std::max(1e-4f, 0.2880f * light[0] + 0.7119f * light[1] + 0.0001f * light[2]);
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + int64_t(y - y0) * int64_t(g.region.width) * 3;
    for (int32_t x = 0; x < g.region.width; ++x) {
      double sx = 0, sy = 0;
      if (!g.placeOf(double(g.region.x + x) + 0.5, double(g.region.y + y) + 0.5, sx, sy)) continue;
      const double ox = plan.fromSensor[0] * sx + plan.fromSensor[1] * sy + plan.fromSensor[2];
      const double oy = plan.fromSensor[3] * sx + plan.fromSensor[4] * sy + plan.fromSensor[5];
      const double u = ox / W, v = oy / H;
      if (u < 0 || u > 1 || v < 0 || v > 1) continue;
      float* p = row + 3 * x;
      const float found = mask.skyAt(u, v);
      const float w = EdgeWeight(found, s.fadeEdge, s.shiftEdge) * std::clamp(s.opacity, 0.0f, 1.0f);
      if (s.lighting && s.lightingAmount + s.lightingEdges > 0 && w < 1.0f) {
        // Far from the camera (near the horizon) the foreground takes more of the sky's light.
        const double below = std::max(0.0, v - double(mask.horizon));
        const float reach = std::max(0.05f, s.lightingDistance);
        const float distance = std::clamp(1.0f - float(below) / reach, 0.0f, 1.0f);
        // Mask values from 0.25 up count fully as edge. With amount 0.6, edges 0.4 and distance
        // 0.5, a pixel 0.25 below the horizon with mask 0.1 gets 0.6 x 0.5 + 0.4 x 0.4 = 0.46,
        // less the sky's own share.
        const float edge = std::clamp(found * 4.0f, 0.0f, 1.0f);
        const float amount = std::clamp(s.lightingAmount * distance + s.lightingEdges * edge, 0.0f, 1.0f) * (1.0f - w);
        for (int c = 0; c < 3; ++c) {
          const float tint = light[size_t(c)] / lightLum;
          const float lit =
              s.lightingMode == 1 ? 1 - (1 - std::clamp(p[c], 0.0f, 1.0f)) * (1 - light[size_t(c)]) : p[c] * tint;
          p[c] += (lit - p[c]) * amount;
        }
      }
      if (s.reflection && s.reflectionAmount > 0 && oy > horizonY) {
        const float wet = mask.waterAt(u, v) * std::clamp(s.reflectionAmount, 0.0f, 1.0f);
        if (wet > 0) {
          // With the horizon at 1000, row 1200 mirrors row 800. The min below keeps a negative
          // shift from sampling under the horizon.
          const double mirrored = 2 * horizonY - oy - double(s.reflectionShift) * H;
          const std::array<float, 3> sky = SkySample(plan, ox, std::min(horizonY - 1, mirrored), horizonY);
          for (int c = 0; c < 3; ++c) p[c] += (SkyBlendMode(s.reflectionMode, p[c], sky[size_t(c)]) - p[c]) * wet;
        }
      }
      if (w <= 0) continue;
      const std::array<float, 3> sky = SkySample(plan, ox, oy, horizonY);
      for (int c = 0; c < 3; ++c) p[c] += (sky[size_t(c)] - p[c]) * w;
    }
  }
}

}  // namespace stacksky
