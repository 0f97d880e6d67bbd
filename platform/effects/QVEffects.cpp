// The blend of two images in the rendered modes, the colour fill.
#include "QVEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "QVGeometry.h"
#include "QVLog.h"
#include "QVStandInResults.h"

namespace {

bool Alike(QVImageRef a, QVImageRef b) {
  _QVRect ra = QVImageGetBounds(a), rb = QVImageGetBounds(b);
  return ra.width == rb.width && ra.height == rb.height && QVImageGetDepth(a) == QVImageGetDepth(b) &&
         QVImageGetNumPlanes(a) == QVImageGetNumPlanes(b) && QVImageGetColorSpaceType(a) == QVImageGetColorSpaceType(b);
}

// Bytes as samples 0 to 1: the same values as the division, looked up.
struct ByteSamples {
  float value[256];
  ByteSamples() {
    for (int v = 0; v < 256; ++v) value[v] = float(v) / float(std::numeric_limits<uint8_t>::max());
  }
};
const ByteSamples kByteSamples;

template <class T>
struct Sample {
  static float Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::is_floating_point_v<T>)
      return v;
    else if constexpr (std::is_same_v<T, uint8_t>)
      return kByteSamples.value[v];
    else
      return float(v) / float(std::numeric_limits<T>::max());
  }
  static void Store(uint8_t* p, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    T v;
    if constexpr (std::is_floating_point_v<T>)
      v = f;
    else
      v = T(f * float(std::numeric_limits<T>::max()) + 0.5f);
    std::memcpy(p, &v, sizeof v);
  }
};

// The separable blend functions of the rendered modes over a backdrop sample cb and a source
// sample cs (0 to 1): what the source's colour becomes where the backdrop is opaque.
struct BlendNormal {
  static float Mix(float, float cs) { return cs; }
};
struct BlendMultiply {
  static float Mix(float cb, float cs) { return cb * cs; }
};
struct BlendScreen {
  static float Mix(float cb, float cs) { return cb + cs - cb * cs; }
};
struct BlendOverlay {
  static float Mix(float cb, float cs) {
    return cb <= 0.5f ? 2.0f * cb * cs : 1.0f - 2.0f * (1.0f - cb) * (1.0f - cs);
  }
};
struct BlendSoftLight {
  static float Mix(float cb, float cs) {
    if (cs <= 0.5f) return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
    const float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
    return cb + (2.0f * cs - 1.0f) * (d - cb);
  }
};
struct BlendDarken {
  static float Mix(float cb, float cs) { return std::min(cb, cs); }
};
struct BlendLighten {
  static float Mix(float cb, float cs) { return std::max(cb, cs); }
};
struct BlendDifference {
  static float Mix(float cb, float cs) { return std::fabs(cb - cs); }
};

// Straight-alpha "over" of every pixel of top onto bottom, written into out; the top's alpha
// is scaled by its mask's sample (0 to 1) when there is one. Outside the normal mode the top's
// colour is first mixed with the bottom's by the mode, as far as the bottom is opaque:
// cs' = (1 - ab) cs + ab B(cb, cs).
template <class T, class Mode, int kRGBA = 0>
void OverPixels(const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t pixels, int dynamicPlanes,
                bool dynamicAlpha, float topOpacity, float bottomOpacity, const float* mask) {
  constexpr bool kNormal = std::is_same_v<Mode, BlendNormal>;
  // RGBA (kRGBA) is known when compiled: the compiler unrolls the samples of a pixel.
  const int planes = kRGBA ? 4 : dynamicPlanes;
  const bool alpha = kRGBA ? true : dynamicAlpha;
  const size_t stride = size_t(planes) * sizeof(T);
  const int colours = alpha ? planes - 1 : planes;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* t = top + i * stride;
    const uint8_t* b = bottom + i * stride;
    uint8_t* o = out + i * stride;
    float at = (alpha ? Sample<T>::Load(t + colours * sizeof(T)) : 1.0f) * topOpacity;
    if (mask) at *= mask[i];
    if constexpr (kNormal && !std::is_floating_point_v<T>) {
      // An opaque top covers the bottom: the blend below gives the top's samples exactly.
      if (at >= 1.0f) {
        std::memcpy(o, t, stride);
        if (alpha) Sample<T>::Store(o + colours * sizeof(T), 1.0f);
        continue;
      }
    }
    float ab = (alpha ? Sample<T>::Load(b + colours * sizeof(T)) : 1.0f) * bottomOpacity;
    float ao = at + ab * (1.0f - at);
    if constexpr (kNormal) {
      for (int c = 0; c < colours; ++c) {
        float ct = Sample<T>::Load(t + c * sizeof(T)), cb = Sample<T>::Load(b + c * sizeof(T));
        float value = ao > 0.0f ? (ct * at + cb * ab * (1.0f - at)) / ao : 0.0f;
        Sample<T>::Store(o + c * sizeof(T), value);
      }
    } else {
      // The weights of the mixed source and of the backdrop, once per pixel.
      const float inverse = ao > 0.0f ? 1.0f / ao : 0.0f;
      const float ws = at * inverse, wb = ab * (1.0f - at) * inverse;
      for (int c = 0; c < colours; ++c) {
        float ct = Sample<T>::Load(t + c * sizeof(T)), cb = Sample<T>::Load(b + c * sizeof(T));
        ct = (1.0f - ab) * ct + ab * std::clamp(Mode::Mix(cb, ct), 0.0f, 1.0f);
        Sample<T>::Store(o + c * sizeof(T), ct * ws + cb * wb);
      }
    }
    if (alpha) Sample<T>::Store(o + colours * sizeof(T), ao);
  }
}

template <class T, class Mode>
void Over(const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t pixels, int planes, bool alpha,
          float topOpacity, float bottomOpacity, const float* mask) {
  if (planes == 4 && alpha)
    OverPixels<T, Mode, 1>(top, bottom, out, pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  else
    OverPixels<T, Mode>(top, bottom, out, pixels, planes, alpha, topOpacity, bottomOpacity, mask);
}

// Calls f with the blend function of a rendered mode; false for another mode.
template <class F>
bool WithMode(uint32_t mode, F&& f) {
  switch (mode) {
    case kQVEffectsBlendNormal: f(BlendNormal{}); return true;
    case kQVEffectsBlendMultiply: f(BlendMultiply{}); return true;
    case kQVEffectsBlendScreen: f(BlendScreen{}); return true;
    case kQVEffectsBlendOverlay: f(BlendOverlay{}); return true;
    case kQVEffectsBlendSoftLight: f(BlendSoftLight{}); return true;
    case kQVEffectsBlendDarken: f(BlendDarken{}); return true;
    case kQVEffectsBlendLighten: f(BlendLighten{}); return true;
    case kQVEffectsBlendDifference: f(BlendDifference{}); return true;
    default: return false;
  }
}

template <class T>
bool OverInMode(uint32_t mode, const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t pixels, int planes,
                bool alpha, float topOpacity, float bottomOpacity, const float* mask) {
  return WithMode(mode, [&](auto blend) {
    Over<T, decltype(blend)>(top, bottom, out, pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  });
}

int Fail(int code) {
  QV_LOG_EVENT(code);
  return code;
}

}  // namespace

int QVEffectsBlendImagesWithOpacitiesAndMasks(QVImageRef top, QVImageRef bottom, QVImageRef destination, uint32_t mode,
                                              float topOpacity, float bottomOpacity, QVImageRef topMask,
                                              QVImageRef bottomMask) {
  if (int forced = QVStandInResults::forced(QStringLiteral("QVEffectsBlendImagesWithOpacitiesAndMasks")))
    return Fail(forced);
  if (!top || !bottom || !destination) return Fail(kQVResultBadParam);
  if (!QVEffectsBlendModeIsRendered(mode) || bottomMask) return Fail(kQVResultUnsupported);
  if (!Alike(top, bottom) || !Alike(top, destination)) return Fail(kQVResultBadParam);
  if (topMask) {
    const _QVRect rm = QVImageGetBounds(topMask), rt = QVImageGetBounds(top);
    if (rm.width != rt.width || rm.height != rt.height || QVImageGetNumPlanes(topMask) != 1)
      return Fail(kQVResultBadParam);
    if (QVImageGetDepth(topMask) != 8 && QVImageGetDepth(topMask) != 16) return Fail(kQVResultUnsupported);
  }
  if (!(topOpacity >= 0.0f && topOpacity <= 1.0f && bottomOpacity >= 0.0f && bottomOpacity <= 1.0f))
    return Fail(kQVResultBadParam);
  const int32_t depth = QVImageGetDepth(top);
  if (depth != 8 && depth != 16 && depth != 32) return Fail(kQVResultUnsupported);
  const int32_t planes = QVImageGetNumPlanes(top);
  const _QVRect bounds = QVImageGetBounds(top);
  if (planes < 1 || bounds.width <= 0 || bounds.height <= 0) return 0;
  const bool alpha = QVImageGetTransparency(top) != 0 && planes > 1;

  const size_t pixels = size_t(bounds.width) * size_t(bounds.height);
  const size_t bytes = pixels * size_t(planes) * size_t(depth / 8);
  // Bands of a compositor come here many times a second on each thread: their buffers are kept
  // per thread (up to a few megabytes) instead of being mapped and zeroed anew for every call.
  constexpr size_t kKeptBytes = size_t(8) << 20;
  thread_local std::vector<uint8_t> keptTop, keptBottom, keptOut;
  std::vector<uint8_t> ownTop, ownBottom, ownOut;
  const bool keep = bytes <= kKeptBytes;
  std::vector<uint8_t>& t = keep ? keptTop : ownTop;
  std::vector<uint8_t>& b = keep ? keptBottom : ownBottom;
  std::vector<uint8_t>& o = keep ? keptOut : ownOut;
  t.resize(bytes);
  b.resize(bytes);
  o.resize(bytes);
  if (int err = QVImageRead(top, bounds, 0, -1, t.data(), 0)) return err;
  if (int err = QVImageRead(bottom, QVImageGetBounds(bottom), 0, -1, b.data(), 0)) return err;
  std::vector<float> m;
  if (topMask) {
    const int32_t maskDepth = QVImageGetDepth(topMask);
    std::vector<uint8_t> raw(pixels * size_t(maskDepth / 8));
    if (int err = QVImageRead(topMask, QVImageGetBounds(topMask), 0, -1, raw.data(), 0)) return err;
    m.resize(pixels);
    for (size_t i = 0; i < pixels; ++i)
      m[i] = maskDepth == 8 ? Sample<uint8_t>::Load(raw.data() + i) : Sample<uint16_t>::Load(raw.data() + i * 2);
  }
  const float* mask = topMask ? m.data() : nullptr;
  if (depth == 8)
    OverInMode<uint8_t>(mode, t.data(), b.data(), o.data(), pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  else if (depth == 16)
    OverInMode<uint16_t>(mode, t.data(), b.data(), o.data(), pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  else
    OverInMode<float>(mode, t.data(), b.data(), o.data(), pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  return QVImageWrite(destination, QVImageGetBounds(destination), 0, -1, o.data(), 0);
}

bool QVEffectsBlendModeIsRendered(uint32_t mode) {
  return WithMode(mode, [](auto) {});
}

float QVEffectsBlendSample(uint32_t mode, float cb, float cs) {
  float mixed = cs;
  WithMode(mode, [&](auto blend) { mixed = decltype(blend)::Mix(cb, cs); });
  return std::clamp(mixed, 0.0f, 1.0f);
}

int QVEffectsFillColor(QVImageRef image, _QVRect rect, const float color[4]) {
  if (!image || !color) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const _QVRect area = QVRectIntersect(rect, bounds);
  if (area.width <= 0 || area.height <= 0) return 0;
  const int32_t planes = std::max(1, QVImageGetNumPlanes(image));
  std::vector<float> values(static_cast<size_t>(planes), 0.0f);
  if (QVImageGetColorSpaceType(image) == kQVColorSpaceGray) {
    values[0] = color[0];
    if (planes > 1) values[static_cast<size_t>(planes) - 1] = color[3];
  } else {
    for (int32_t p = 0; p < planes && p < 4; ++p) values[static_cast<size_t>(p)] = color[p];
  }
  if (QVRectEqual(area, bounds)) return QVImageFillColor(image, values.data(), QVImageGetLoPlane(image), -1);
  QVImageRef patch = nullptr;
  int err = QVImageCreateWithParams2(QVRectMake(0, 0, area.width, area.height), QVImageGetDepth(image), planes,
                                     QVImageGetColorSpaceType(image), QVImageGetTransparency(image),
                                     kQVImageDataSourceMemory, &patch);
  if (err == 0) err = QVImageFillColor(patch, values.data(), QVImageGetLoPlane(patch), -1);
  if (err == 0) err = QVImageBlit(patch, QVRectMake(0, 0, area.width, area.height), image, area, kQVBlitModeNearest);
  if (patch) QVImageRelease(patch);
  return err;
}
