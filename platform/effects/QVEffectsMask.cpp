// The adjustment of a mask by its settings (invert, feather, levels, window, density) and the
// views of a mask over the picture it limits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVEffects.h"
#include "QVLog.h"

namespace {

int MaskFail(int code) {
  QV_LOG_EVENT(code);
  return code;
}

// Origins are not compared: images lying at different positions still match, since each is read
// and written by its own bounds and paired by sample index.
bool MaskSameSize(QVImageRef a, QVImageRef b) {
  const _QVRect ra = QVImageGetBounds(a), rb = QVImageGetBounds(b);
  return ra.width == rb.width && ra.height == rb.height;
}

float MaskFull(int32_t depth) { return depth == 16 ? 65535.0f : 255.0f; }

// Every sample of a one-or-more-plane image of 8 or 16 bits, 0 to 1, planes interleaved.
int MaskReadSamples(QVImageRef image, std::vector<float>& out) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image);
  const size_t count = size_t(bounds.width) * size_t(bounds.height) * size_t(QVImageGetNumPlanes(image));
  std::vector<uint8_t> raw(count * size_t(depth / 8));
  if (int err = QVImageRead(image, bounds, 0, -1, raw.data(), 0)) return err;
  out.resize(count);
  const float full = MaskFull(depth);
  for (size_t i = 0; i < count; ++i) {
    if (depth == 16) {
      uint16_t v;
      std::memcpy(&v, raw.data() + i * 2, 2);
      out[i] = float(v) / full;
    } else {
      out[i] = float(raw[i]) / full;
    }
  }
  return 0;
}

// The reverse of MaskReadSamples: the samples must cover the image's whole bounds, with its planes
// interleaved in the same order.
int MaskWriteSamples(QVImageRef image, const std::vector<float>& samples) {
  const int32_t depth = QVImageGetDepth(image);
  const float full = MaskFull(depth);
  std::vector<uint8_t> raw(samples.size() * size_t(depth / 8));
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping comes before scaling so that the casts below stay in range, and the half rounds to
    // nearest: 0.5 at 8 bits is 127.5 + 0.5, stored as 128.
    const float v = std::clamp(samples[i], 0.0f, 1.0f) * full + 0.5f;
    if (depth == 16) {
      const uint16_t s = uint16_t(v);
      std::memcpy(raw.data() + i * 2, &s, 2);
    } else {
      raw[i] = uint8_t(v);
    }
  }
  return QVImageWrite(image, QVImageGetBounds(image), 0, -1, raw.data(), 0);
}

// The weight of a luminance in the window [low, high]: 1 inside, falling smoothly to 0 over a
// soft edge outside each bound that is not at the end of the range.
float MaskWindowWeight(float luminance, float low, float high) {
  // The edge is 0.05 of the luminance range wide and lies outside the window. With low at 0.5, a
  // luminance of 0.475 is half way down and weighs 0.5; at 0.45 and below the weight is 0.
  constexpr float kEdge = 0.05f;
  auto fall = [](float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
  };
  // A bound at the end of the range has no edge, so a luminance that rounding carries just past 1
  // keeps its full weight when high is 1.
  if (luminance < low && low > 0.0f) return fall((low - luminance) / kEdge);
  if (luminance > high && high < 1.0f) return fall((luminance - high) / kEdge);
  return 1.0f;
}

// A NaN fails both comparisons and so counts as out of range.
bool MaskInUnit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

// The settings must already be in range, as QVEffectsAdjustMask checks: levelsLow below
// levelsHigh, because span becomes a divisor, and levelsMid strictly between 0 and 1 for its
// logarithm. A levelsMid of 0.25 gives an exponent of 2, which takes the half-way sample 0.5 to
// 0.25.
QVEffectsMaskTone::QVEffectsMaskTone(const QVEffectsMaskSettings& s, bool withWindow)
    : levels(s.levelsLow > 0.0f || s.levelsHigh < 1.0f || s.levelsMid != 0.5f),
      window(withWindow && (s.windowLow > 0.0f || s.windowHigh < 1.0f)),
      low(s.levelsLow),
      span(s.levelsHigh - s.levelsLow),
      // The middle handle sets where the half-way sample lands: an exponent of log(mid) / log(1/2),
      // 1 at the middle.
      exponent(std::log(s.levelsMid) / std::log(0.5f)),
      windowLow(s.windowLow),
      windowHigh(s.windowHigh),
      density(s.density) {}

// For example, with levels 0.2, 0.25 and 0.6 and a density of 0.5, a sample of 0.4 lies half way
// (0.5), the exponent 2 makes it 0.25, and the density lifts it to 1 - 0.5 x 0.75 = 0.625.
float QVEffectsMaskTone::apply(float v, float luminanceBelow) const {
  if (levels) {
    const float t = std::clamp((v - low) / span, 0.0f, 1.0f);
    v = exponent == 1.0f ? t : std::pow(t, exponent);
  }
  if (window) v *= MaskWindowWeight(luminanceBelow, windowLow, windowHigh);
  // Density comes after the window, so it also lifts what the window shut out: at a density of 0.8
  // a sample of 0 ends as 0.2.
  if (density < 1.0f) v = 1.0f - density * (1.0f - v);
  return v;
}

// Values beyond the ends of a range also pass as defaults here, so QVEffectsAdjustMask checks the
// ranges before it asks.
bool QVEffectsMaskSettingsAreIdentity(const QVEffectsMaskSettings& s) {
  return !s.invert && s.featherRadius <= 0.0f && s.levelsLow <= 0.0f && s.levelsMid == 0.5f && s.levelsHigh >= 1.0f &&
         s.windowLow <= 0.0f && s.windowHigh >= 1.0f && s.density >= 1.0f;
}

int QVEffectsAdjustMask(QVImageRef mask, const QVEffectsMaskSettings& settings, QVImageRef below, QVImageRef* outMask) {
  if (!outMask) return MaskFail(kQVResultBadParam);
  *outMask = nullptr;
  if (!mask || QVImageGetNumPlanes(mask) != 1) return MaskFail(kQVResultBadParam);
  const QVEffectsMaskSettings& s = settings;
  // The comparisons are written as negated conditions so that a NaN in any of these settings is
  // refused too.
  if (!MaskInUnit(s.density) || !MaskInUnit(s.levelsLow) || !MaskInUnit(s.levelsHigh) ||
      !(s.levelsLow < s.levelsHigh) || !(s.levelsMid > 0.0f && s.levelsMid < 1.0f) || !MaskInUnit(s.windowLow) ||
      !MaskInUnit(s.windowHigh) || !(s.windowLow <= s.windowHigh) ||
      !(s.featherRadius >= 0.0f && s.featherRadius <= 10000.0f))
    return MaskFail(kQVResultBadParam);
  const int32_t depth = QVImageGetDepth(mask);
  if (depth != 8 && depth != 16) return MaskFail(kQVResultUnsupported);
  // The same test as the tone's own, so the image below is checked and read only when its
  // luminance will be used.
  const bool window = below && (s.windowLow > 0.0f || s.windowHigh < 1.0f);
  if (window) {
    if (!MaskSameSize(mask, below)) return MaskFail(kQVResultBadParam);
    if (QVImageGetDepth(below) != 8 && QVImageGetDepth(below) != 16) return MaskFail(kQVResultUnsupported);
  }
  // The result is then the caller's own mask with one more reference: it is released like a new
  // image, but writing into it would change the original.
  if (QVEffectsMaskSettingsAreIdentity(s)) {
    *outMask = QVImageRetain(mask);
    return 0;
  }
  const _QVRect bounds = QVImageGetBounds(mask);
  std::vector<float> m;
  if (int err = MaskReadSamples(mask, m)) return err;
  // Turned over first, so the levels and the window act on the inverted mask.
  if (s.invert)
    for (float& v : m) v = 1.0f - v;
  if (s.featherRadius > 0.0f && bounds.width > 0 && bounds.height > 0) {
    QVEffectsGaussianBlurPlane(m, bounds.width, bounds.height, s.featherRadius);
  }
  const QVEffectsMaskTone tone(s, window);
  std::vector<float> pixels;
  if (window)
    if (int err = MaskReadSamples(below, pixels)) return err;
  const size_t planes = window ? size_t(QVImageGetNumPlanes(below)) : 0;
  // With one or two planes the first is taken as the luminance itself; planes after the third are
  // not used.
  const bool rgb = planes >= 3;
  for (size_t i = 0; i < m.size(); ++i) {
    float luminance = 0.0f;
    if (window) {
      const float* p = pixels.data() + i * planes;
      luminance = rgb ? 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] : p[0];
    }
    m[i] = tone.apply(m[i], luminance);
  }
  QVImageRef out = nullptr;
  int err = QVImageCreateWithParams2(bounds, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &out);
  if (err == 0) err = MaskWriteSamples(out, m);
  if (err != 0) {
    // A failed write gives up the new image here, and the caller's pointer is still null.
    if (out) QVImageRelease(out);
    return err;
  }
  *outMask = out;
  return 0;
}

int QVEffectsMaskView(QVImageRef picture, QVImageRef mask, uint32_t view, QVImageRef destination) {
  // Picture and destination must agree in planes and depth because the picture's interleaved
  // samples are written straight into the destination.
  if (!picture || !mask || !destination || QVImageGetNumPlanes(mask) != 1 || !MaskSameSize(picture, mask) ||
      !MaskSameSize(picture, destination) || QVImageGetNumPlanes(picture) != QVImageGetNumPlanes(destination) ||
      QVImageGetDepth(picture) != QVImageGetDepth(destination))
    return MaskFail(kQVResultBadParam);
  if (view != kQVEffectsMaskViewNone && view != kQVEffectsMaskViewGrey && view != kQVEffectsMaskViewOverlay)
    return MaskFail(kQVResultUnsupported);
  const int32_t depth = QVImageGetDepth(picture), maskDepth = QVImageGetDepth(mask);
  if ((depth != 8 && depth != 16) || (maskDepth != 8 && maskDepth != 16)) return MaskFail(kQVResultUnsupported);
  std::vector<float> pixels, m;
  if (int err = MaskReadSamples(picture, pixels)) return err;
  // Without a view the mask is not read, and the picture's samples go to the destination
  // unchanged.
  if (view != kQVEffectsMaskViewNone) {
    if (int err = MaskReadSamples(mask, m)) return err;
    const size_t planes = size_t(QVImageGetNumPlanes(picture));
    const bool alpha = QVImageGetTransparency(picture) != 0 && planes > 1;
    const size_t colours = alpha ? planes - 1 : planes;
    for (size_t i = 0; i < m.size(); ++i) {
      float* p = pixels.data() + i * planes;
      for (size_t c = 0; c < colours; ++c) {
        if (view == kQVEffectsMaskViewGrey) {
          p[c] = m[i];
        } else {
          // Red at half strength where the mask holds; a grey picture shows the red's luminance.
          const float red = colours >= 3 ? (c == 0 ? 1.0f : 0.0f) : 0.299f;
          // Where the mask is 1, a pixel of red 0.2 and green 0.6 becomes red 0.6 and green 0.3;
          // where it is 0 the pixel stays as it was.
          p[c] = p[c] * (1.0f - 0.5f * m[i]) + red * 0.5f * m[i];
        }
      }
    }
  }
  // Writing starts only after both images have been read in full, which lets the destination be
  // the picture itself.
  return MaskWriteSamples(destination, pixels);
}
