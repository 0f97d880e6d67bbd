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

// A sample as 0 to 1 and back (rounded, clamped): the division and the product written out so
// that the loops below vectorise (no table to gather from, no copy through memory per sample).
template <class T>
inline float Unit(T v) {
  if constexpr (std::is_floating_point_v<T>)
    return v;
  else
    return float(v) / float(std::numeric_limits<T>::max());
}
template <class T>
inline T FromUnit(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if constexpr (std::is_floating_point_v<T>)
    return f;
  else
    return T(int32_t(f * float(std::numeric_limits<T>::max()) + 0.5f));  // through int32: it vectorises
}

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
  static float Mix(float cb, float cs) { return cb <= 0.5f ? 2.0f * cb * cs : 1.0f - 2.0f * (1.0f - cb) * (1.0f - cs); }
};
struct BlendSoftLight {
  static float Mix(float cb, float cs) {
    // Both halves worked and one chosen, without a branch (cb is 0 to 1: its root is defined;
    // the library is built without errno from maths, so the root is one instruction).
    const float dark = cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
    const float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
    const float light = cb + (2.0f * cs - 1.0f) * (d - cb);
    return cs <= 0.5f ? dark : light;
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
// cs' = (1 - ab) cs + ab B(cb, cs). The mode, the planes (kPlanes, 0: given at run time), the
// alpha plane and the mask are fixed for the whole call. The pixels go a run at a time through
// planes of floats (read apart, blended plane by plane, put together again): each step a loop
// without a branch per sample (each choice a select), which the compiler vectorises. The
// arithmetic is the per-sample formula's, in its order, so every result is the same as one pixel
// at a time.
constexpr size_t kOverRun = 256;
template <class T, class Mode, int kPlanes, bool kAlpha, bool kMask>
void OverPixels(const T* top, const T* bottom, T* out, size_t pixels, int dynamicPlanes, float topOpacity,
                float bottomOpacity, const float* mask) {
  constexpr bool kNormal = std::is_same_v<Mode, BlendNormal>;
  constexpr bool kCover = kNormal && !std::is_floating_point_v<T>;
  const int planes = kPlanes ? kPlanes : dynamicPlanes;
  const size_t stride = size_t(planes);
  const int colours = kAlpha ? planes - 1 : planes;
  // The runs' planes: top, bottom and out, kOverRun samples each.
  std::vector<float> topRun(stride * kOverRun), bottomRun(stride * kOverRun);
  // Out as whole numbers (in the sample's range) until put together: the rounding vectorises.
  using Out = std::conditional_t<std::is_floating_point_v<T>, float, int32_t>;
  std::vector<Out> outRun(stride * kOverRun);
  float at[kOverRun], ab[kOverRun], ao[kOverRun], divisor[kOverRun], ws[kOverRun], wb[kOverRun];
  for (size_t start = 0; start < pixels; start += kOverRun) {
    const size_t n = std::min(kOverRun, pixels - start);
    const T* t = top + start * stride;
    const T* b = bottom + start * stride;
    T* o = out + start * stride;
    float* ft = topRun.data();
    float* fb = bottomRun.data();
    Out* to = outRun.data();
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < planes; ++c) ft[size_t(c) * kOverRun + i] = Unit<T>(t[i * stride + size_t(c)]);
    const float* alphaTop = ft + size_t(colours) * kOverRun;
    bool covered = kCover;
    for (size_t i = 0; i < n; ++i) {
      at[i] = (kAlpha ? alphaTop[i] : 1.0f) * topOpacity;
      if constexpr (kMask) at[i] *= mask[start + i];
      covered = covered && at[i] >= 1.0f;
    }
    if (covered) {
      // An opaque normal run covers the bottom: its samples exactly, as they are, and opaque.
      std::memcpy(o, t, n * stride * sizeof(T));
      if constexpr (kAlpha)
        for (size_t i = 0; i < n; ++i) o[i * stride + size_t(colours)] = std::numeric_limits<T>::max();
      continue;
    }
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < planes; ++c) fb[size_t(c) * kOverRun + i] = Unit<T>(b[i * stride + size_t(c)]);
    const float* alphaBottom = fb + size_t(colours) * kOverRun;
    for (size_t i = 0; i < n; ++i) {
      ab[i] = (kAlpha ? alphaBottom[i] : 1.0f) * bottomOpacity;
      ao[i] = at[i] + ab[i] * (1.0f - at[i]);
      // The weights of the mixed source and of the backdrop.
      divisor[i] = ao[i] > 0.0f ? ao[i] : 1.0f;
      const float inverse = ao[i] > 0.0f ? 1.0f / divisor[i] : 0.0f;
      ws[i] = at[i] * inverse;
      wb[i] = ab[i] * (1.0f - at[i]) * inverse;
    }
    for (int c = 0; c < colours; ++c) {
      const float* ct = ft + size_t(c) * kOverRun;
      const float* cb = fb + size_t(c) * kOverRun;
      Out* value = to + size_t(c) * kOverRun;
      for (size_t i = 0; i < n; ++i) {
        float mixed;
        if constexpr (kNormal) {
          // Where nothing shows (ao 0) both alphas are 0, so the sum of finite samples is 0 and so is
          // the quotient; float samples may not be finite, and are given the 0 outright.
          mixed = (ct[i] * at[i] + cb[i] * ab[i] * (1.0f - at[i])) / divisor[i];
          if constexpr (std::is_floating_point_v<T>) mixed = ao[i] > 0.0f ? mixed : 0.0f;
        } else {
          const float cs = (1.0f - ab[i]) * ct[i] + ab[i] * std::clamp(Mode::Mix(cb[i], ct[i]), 0.0f, 1.0f);
          mixed = cs * ws[i] + cb[i] * wb[i];
        }
        value[i] = Out(FromUnit<T>(mixed));
      }
    }
    if constexpr (kAlpha) {
      Out* value = to + size_t(colours) * kOverRun;
      for (size_t i = 0; i < n; ++i) value[i] = Out(FromUnit<T>(ao[i]));
    }
    for (size_t i = 0; i < n; ++i) {
      // An opaque normal top covers the bottom: its samples exactly, as they are, and opaque.
      const bool cover = kCover && at[i] >= 1.0f;
      for (int c = 0; c < planes; ++c) {
        const T own = kAlpha && c == colours ? std::numeric_limits<T>::max() : t[i * stride + size_t(c)];
        o[i * stride + size_t(c)] = cover ? own : T(to[size_t(c) * kOverRun + i]);
      }
    }
  }
}

// The loop for the planes, alpha and mask at hand: RGBA and grey with alpha (the compositor's
// bands) known when compiled, so the samples of a pixel are unrolled.
template <class T, class Mode, bool kMask>
void OverWithMask(const T* top, const T* bottom, T* out, size_t pixels, int planes, bool alpha, float topOpacity,
                  float bottomOpacity, const float* mask) {
  if (planes == 4 && alpha)
    OverPixels<T, Mode, 4, true, kMask>(top, bottom, out, pixels, planes, topOpacity, bottomOpacity, mask);
  else if (planes == 2 && alpha)
    OverPixels<T, Mode, 2, true, kMask>(top, bottom, out, pixels, planes, topOpacity, bottomOpacity, mask);
  else if (alpha)
    OverPixels<T, Mode, 0, true, kMask>(top, bottom, out, pixels, planes, topOpacity, bottomOpacity, mask);
  else
    OverPixels<T, Mode, 0, false, kMask>(top, bottom, out, pixels, planes, topOpacity, bottomOpacity, mask);
}

template <class T, class Mode>
void Over(const uint8_t* top, const uint8_t* bottom, uint8_t* out, size_t pixels, int planes, bool alpha,
          float topOpacity, float bottomOpacity, const float* mask) {
  // The buffers are the caller's vectors of bytes, aligned for any sample type.
  const T* t = reinterpret_cast<const T*>(top);
  const T* b = reinterpret_cast<const T*>(bottom);
  T* o = reinterpret_cast<T*>(out);
  if (mask)
    OverWithMask<T, Mode, true>(t, b, o, pixels, planes, alpha, topOpacity, bottomOpacity, mask);
  else
    OverWithMask<T, Mode, false>(t, b, o, pixels, planes, alpha, topOpacity, bottomOpacity, mask);
}

// Calls f with the blend function of a rendered mode; false for another mode.
template <class F>
bool WithMode(uint32_t mode, F&& f) {
  switch (mode) {
    case kQVEffectsBlendNormal:
      f(BlendNormal{});
      return true;
    case kQVEffectsBlendMultiply:
      f(BlendMultiply{});
      return true;
    case kQVEffectsBlendScreen:
      f(BlendScreen{});
      return true;
    case kQVEffectsBlendOverlay:
      f(BlendOverlay{});
      return true;
    case kQVEffectsBlendSoftLight:
      f(BlendSoftLight{});
      return true;
    case kQVEffectsBlendDarken:
      f(BlendDarken{});
      return true;
    case kQVEffectsBlendLighten:
      f(BlendLighten{});
      return true;
    case kQVEffectsBlendDifference:
      f(BlendDifference{});
      return true;
    default:
      return false;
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
    if (maskDepth == 8) {
      for (size_t i = 0; i < pixels; ++i) m[i] = Unit<uint8_t>(raw[i]);
    } else {
      const uint16_t* wide = reinterpret_cast<const uint16_t*>(raw.data());
      for (size_t i = 0; i < pixels; ++i) m[i] = Unit<uint16_t>(wide[i]);
    }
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
