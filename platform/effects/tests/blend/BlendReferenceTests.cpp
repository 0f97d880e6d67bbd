// The blend's vectorised loops against a plain per-sample reference written here from the
// formulas: random pixels (random alphas), every rendered mode, several opacities, no mask and
// 8- and 16-bit masks, 8 and 16 bits, RGBA and grey with alpha (partly clear or wholly opaque
// tops) and RGB without alpha, runs that end off a whole number of the loop's blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "QVEffects.h"

namespace {

// B(cb, cs) of each mode, the W3C separable blend functions, one sample at a time.
float ReferenceMix(uint32_t mode, float cb, float cs) {
  switch (mode) {
    case kQVEffectsBlendMultiply:
      return cb * cs;
    case kQVEffectsBlendScreen:
      return cb + cs - cb * cs;
    case kQVEffectsBlendOverlay:
      return cb <= 0.5f ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
    case kQVEffectsBlendSoftLight: {
      if (cs <= 0.5f) return cb - (1 - 2 * cs) * cb * (1 - cb);
      const float d = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
      return cb + (2 * cs - 1) * (d - cb);
    }
    case kQVEffectsBlendDarken:
      return std::min(cb, cs);
    case kQVEffectsBlendLighten:
      return std::max(cb, cs);
    case kQVEffectsBlendDifference:
      return std::fabs(cb - cs);
    default:
      return cs;
  }
}

// Straight-alpha over of one pixel (colours then, with alpha, its alpha; samples 0 to 1), the
// source first mixed by the mode as far as the backdrop is opaque.
void ReferencePixel(uint32_t mode, const float* t, const float* b, float* o, int colours, bool alpha, float topOpacity,
                    float bottomOpacity, float mask) {
  const float at = (alpha ? t[colours] : 1.0f) * topOpacity * mask;
  const float ab = (alpha ? b[colours] : 1.0f) * bottomOpacity;
  const float ao = at + ab * (1 - at);
  for (int c = 0; c < colours; ++c) {
    const float cs = mode == kQVEffectsBlendNormal
                         ? t[c]
                         : (1 - ab) * t[c] + ab * std::clamp(ReferenceMix(mode, b[c], t[c]), 0.0f, 1.0f);
    o[c] = ao > 0 ? (cs * at + b[c] * ab * (1 - at)) / ao : 0.0f;
  }
  if (alpha) o[colours] = ao;
}

// An image of random samples, and the samples it holds (0 to 1).
// With opaque, every alpha sample is full (runs a normal top covers whole).
QVImageRef RandomImage(int width, int depth, int planes, bool alpha, bool opaque, std::mt19937& random,
                       std::vector<float>& held) {
  QVImageRef image = nullptr;
  const int space = planes >= 3 ? kQVColorSpaceRGB : kQVColorSpaceGray;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, width, 1}, depth, planes, QVColorSpaceType(space), alpha ? 1 : 0,
                                     kQVImageDataSourceMemory, &image),
            0);
  const uint32_t full = depth == 8 ? 255 : 65535;
  std::uniform_int_distribution<uint32_t> sample(0, full);
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  held.clear();
  for (int i = 0; i < width * planes; ++i) {
    uint32_t v = sample(random);
    // Some fully clear and fully opaque pixels, the loops' special cases.
    if (alpha && i % planes == planes - 1 && i % 7 == 3) v = (i / planes) % 2 ? full : 0;
    if (alpha && opaque && i % planes == planes - 1) v = full;
    narrow.push_back(uint8_t(v));
    wide.push_back(uint16_t(v));
    held.push_back(float(v) / float(full));
  }
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1,
                         depth == 8 ? static_cast<const void*>(narrow.data()) : wide.data(), 0),
            0);
  return image;
}

std::vector<float> ReadUnit(QVImageRef image) {
  const _QVRect r = QVImageGetBounds(image);
  const int depth = QVImageGetDepth(image);
  const size_t n = size_t(r.width) * size_t(r.height) * size_t(QVImageGetNumPlanes(image));
  std::vector<uint8_t> narrow(depth == 8 ? n : 0);
  std::vector<uint16_t> wide(depth == 16 ? n : 0);
  EXPECT_EQ(QVImageRead(image, r, 0, -1, depth == 8 ? static_cast<void*>(narrow.data()) : wide.data(), 0), 0);
  std::vector<float> out;
  for (size_t i = 0; i < n; ++i) out.push_back(depth == 8 ? narrow[i] / 255.0f : wide[i] / 65535.0f);
  return out;
}

TEST(EffectsBlendReference, VectorLoopsEqualThePerSampleFormula) {
  const uint32_t modes[] = {kQVEffectsBlendNormal,  kQVEffectsBlendMultiply,  kQVEffectsBlendScreen,
                            kQVEffectsBlendOverlay, kQVEffectsBlendSoftLight, kQVEffectsBlendDarken,
                            kQVEffectsBlendLighten, kQVEffectsBlendDifference};
  struct Layout {
    int planes;
    bool alpha, opaqueTop;
  };
  const Layout layouts[] = {{4, true, false}, {4, true, true}, {2, true, false}, {2, true, true}, {3, false, false}};
  struct Opacities {
    float top, bottom;
  };
  const Opacities opacities[] = {{1, 1}, {0.37f, 1}, {0, 1}, {0.8f, 0.6f}};
  const int maskDepths[] = {0, 8, 16};  // 0: no mask
  constexpr int kWidth = 613;           // two whole blocks of the loop and a part
  std::mt19937 random(88);
  for (const int depth : {8, 16})
    for (const Layout& layout : layouts)
      for (const uint32_t mode : modes)
        for (const Opacities& opacity : opacities)
          for (const int maskDepth : maskDepths) {
            std::vector<float> t, b, m;
            QVImageRef top = RandomImage(kWidth, depth, layout.planes, layout.alpha, layout.opaqueTop, random, t);
            QVImageRef bottom = RandomImage(kWidth, depth, layout.planes, layout.alpha, false, random, b);
            QVImageRef mask = maskDepth ? RandomImage(kWidth, maskDepth, 1, false, false, random, m) : nullptr;
            ASSERT_EQ(QVEffectsBlendImagesWithOpacitiesAndMasks(top, bottom, bottom, mode, opacity.top, opacity.bottom,
                                                                mask, nullptr),
                      0);
            const std::vector<float> got = ReadUnit(bottom);
            const int colours = layout.alpha ? layout.planes - 1 : layout.planes;
            // The normal mode's bytes exactly as the formula rounds them; the other modes within the
            // tolerance of the blend's other tests, one sample at the depth.
            const float full = depth == 8 ? 255.0f : 65535.0f;
            const long tolerance = mode == kQVEffectsBlendNormal ? 0 : 1;
            int off = 0;
            for (int i = 0; i < kWidth; ++i) {
              const size_t at = size_t(i) * size_t(layout.planes);
              float want[4];
              ReferencePixel(mode, &t[at], &b[at], want, colours, layout.alpha, opacity.top, opacity.bottom,
                             mask ? m[size_t(i)] : 1.0f);
              for (int c = 0; c < layout.planes; ++c)
                if (std::labs(std::lround(got[at + size_t(c)] * full) -
                              long(std::clamp(want[c], 0.0f, 1.0f) * full + 0.5f)) > tolerance &&
                    off++ < 3)
                  ADD_FAILURE() << "depth " << depth << " planes " << layout.planes << " mode " << std::hex << mode
                                << std::dec << " opacity " << opacity.top << "/" << opacity.bottom << " mask "
                                << maskDepth << " pixel " << i << " plane " << c << ": " << got[at + size_t(c)]
                                << " want " << want[c];
            }
            EXPECT_EQ(off, 0);
            for (QVImageRef image : {top, bottom, mask})
              if (image) QVImageRelease(image);
          }
}

}  // namespace
