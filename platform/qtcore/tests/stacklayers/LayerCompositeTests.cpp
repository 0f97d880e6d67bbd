// The composite of several layers in their blend modes against a reference worked from the blend
// formulas here: a three-layer fixture (normal, multiply at half opacity through a ramp mask,
// screen hidden), each mode alone over a grey ramp and a colour ramp, opacity 0, hidden layers,
// an unknown mode composited as normal, the same bytes on 1, 2 and 8 threads, and a layered file's
// modes and opacities read back from a written PSD compositing the same.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "StackLayersTestSupport.h"

namespace {

using Pixel = std::array<double, 4>;  // straight RGBA, 0 to 1
using Picture = std::function<Pixel(int x, int y)>;

// 600 x 300: more than one compositor block across, several bands down.
constexpr int kCanvasW = 600, kCanvasH = 300;

// The blend functions as the W3C compositing formulas define them.
double Mix(uint32_t mode, double cb, double cs) {
  // Both arguments are straight colour values from 0 to 1, and alpha plays no part here; Blend
  // weighs the result by coverage afterwards.
  switch (mode) {
    case kQVEffectsBlendMultiply: return cb * cs;
    case kQVEffectsBlendScreen: return cb + cs - cb * cs;
    // The two halves meet at cb = 0.5, where both give cs, so the side the boundary falls on does
    // not matter.
    case kQVEffectsBlendOverlay: return cb <= 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
    case kQVEffectsBlendSoftLight: {
      if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
      // The polynomial and the square root join at cb = 0.25: ((4 - 12) * 0.25 + 4) * 0.25 = 0.5 =
      // sqrt(0.25).
      const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
      return cb + (2 * cs - 1) * (d - cb);
    }
    case kQVEffectsBlendDarken: return std::min(cb, cs);
    case kQVEffectsBlendLighten: return std::max(cb, cs);
    case kQVEffectsBlendDifference: return std::fabs(cb - cs);
    // Normal has no case of its own and shares this one with unknown codes, so the reference
    // treats both alike.
    default: return cs;
  }
}

// The source in a mode with its coverage (alpha x opacity x mask) over the backdrop.
Pixel Blend(uint32_t mode, const Pixel& backdrop, const Pixel& source, double coverage) {
  const double as = source[3] * coverage, ab = backdrop[3], ao = as + ab * (1 - as);
  Pixel out{0, 0, 0, ao};
  for (int c = 0; c < 3; ++c) {
    // The mode counts only as far as the backdrop is opaque. Over an empty backdrop (ab = 0) the
    // source colour comes through unmixed, which is why the bottom layer shows as itself in any
    // mode.
    const double cs = (1 - ab) * source[c] + ab * Mix(mode, backdrop[c], source[c]);
    // Dividing by ao returns the premultiplied sum to straight colour; the test avoids 0 / 0 where
    // both are transparent. Multiply of 0.6 over an opaque 0.5 at coverage 0.5 gives 0.3 * 0.5 +
    // 0.5 * 0.5 = 0.4.
    out[c] = ao > 0 ? (cs * as + backdrop[c] * ab * (1 - as)) / ao : 0;
  }
  return out;
}

// Snaps a value to the nearest of the 256 levels an 8-bit sample can hold: 0.5 becomes 128 / 255,
// about 0.502.
double Q8(double v) { return std::round(v * 255) / 255; }

using MaskPicture = std::function<double(int x, int y)>;

struct LayerSpec {
  // Not explicit, so a braced picture alone, as in {kColourRamp}, makes an opaque, visible,
  // unmasked layer in normal mode.
  LayerSpec(Picture p, uint32_t m = kQVEffectsBlendNormal, int o = 255, bool v = true, MaskPicture k = {})
      : picture(std::move(p)), mode(m), opacity(o), visible(v), mask(std::move(k)) {}
  Picture picture;
  uint32_t mode;
  // 0 to 255, where 255 is full; Reference divides by 255.
  int opacity;
  bool visible;
  MaskPicture mask;  // null: none
};

// A document of the layers, bottom first (the document's index 0 is the top).
QVDocRef MakeDoc(const std::vector<LayerSpec>& layers, int depth = 8) {
  // The caller owns the returned document and ends it with QVDocRelease.
  QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kCanvasW, kCanvasH), kQVColorSpaceRGB, depth, 4, 0, 72.0, 72.0);
  EXPECT_NE(doc, nullptr);
  const double full = depth == 8 ? 255 : 65535;
  for (const LayerSpec& spec : layers) {
    QVLayerRef layer = QVLayerCreateWithParams(CFSTR("layer"), kQVColorSpaceRGB, depth, QVRectMake(0, 0, kCanvasW, kCanvasH), 1, 0);
    // The layer may come without an image, and the write below needs one.
    if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
    std::vector<uint16_t> wide;
    std::vector<uint8_t> narrow;
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x)
        for (double v : spec.picture(x, y)) {
          // Both buffers are filled at either depth, but only the one matching the depth is handed
          // on. At 16 bits the narrow values are cut to their low byte and never read.
          wide.push_back(uint16_t(std::lround(v * full)));
          narrow.push_back(uint8_t(std::lround(v * full)));
        }
    const void* data = depth == 8 ? static_cast<const void*>(narrow.data()) : static_cast<const void*>(wide.data());
    EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kCanvasW, kCanvasH), 0, -1, data, 0), 0);
    if (spec.mask) {
      QVImageRef mask = nullptr;
      EXPECT_EQ(QVImageCreateWithParams2(QVRectMake(0, 0, kCanvasW, kCanvasH), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory,
                                         &mask),
                0);
      std::vector<uint8_t> m;
      for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x) m.push_back(uint8_t(std::lround(spec.mask(x, y) * 255)));
      EXPECT_EQ(QVImageWrite(mask, QVRectMake(0, 0, kCanvasW, kCanvasH), 0, -1, m.data(), 0), 0);
      // The mask has the canvas's size and is always 8-bit, even on a 16-bit layer.
      EXPECT_EQ(QVLayerCreateLayerMask2(layer, mask), 0);
      QVImageRelease(mask);
    }
    QVLayerSetBlend(layer, spec.mode);
    QVLayerSetOpacity(layer, spec.opacity);
    QVLayerSetVisible(layer, spec.visible ? 1 : 0);
    // Each layer goes in above those before it, so of four specs the first ends at index 3 and the
    // last at index 0.
    QVDocAddLayer(doc, layer, 0, 0);
    QVLayerRelease(layer);
  }
  return doc;
}

std::vector<uint8_t> Composite(QVDocRef doc, int threads) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVCoreImageUtils::createCompositePixels(doc, threads, nullptr, &image), 0);
  // Sized by depth: 720,000 bytes at 8 bits, twice that at 16. The buffer starts as zeros, so when
  // no image is made the callers still index a full-sized result and fail on its values, not by
  // reading past its end.
  std::vector<uint8_t> bytes(size_t(kCanvasW) * kCanvasH * 4 * (QVDocGetDepth(doc) / 8));
  if (image) {
    EXPECT_EQ(QVImageRead(image, QVRectMake(0, 0, kCanvasW, kCanvasH), 0, -1, bytes.data(), 0), 0);
    QVImageRelease(image);
  }
  return bytes;
}

// The reference of the visible layers, each sample rounded to 8 bits as the layer holds it.
Pixel Reference(const std::vector<LayerSpec>& layers, int x, int y) {
  // Starts fully transparent and gathers the layers bottom first, the order of the list.
  Pixel acc{0, 0, 0, 0};
  for (const LayerSpec& spec : layers) {
    if (!spec.visible || spec.opacity == 0) continue;
    Pixel source = spec.picture(x, y);
    // The layer stores rounded samples, so the reference must blend the same rounded ones;
    // otherwise the rounding error of the input would eat into the tolerance of one level.
    for (double& v : source) v = Q8(v);
    // The source's own alpha is left out here because Blend multiplies it in. Opacity 128 under a
    // mask of 0.5 gives 128/255 * 128/255, about 0.25.
    const double coverage = spec.opacity / 255.0 * (spec.mask ? Q8(spec.mask(x, y)) : 1.0);
    acc = Blend(spec.mode, acc, source, coverage);
  }
  return acc;
}

void ExpectReference(const std::vector<LayerSpec>& layers, const std::vector<uint8_t>& got, const char* what) {
  int misses = 0;
  // Every seventh row is checked, 43 of the 300, at full width.
  for (int y = 0; y < kCanvasH; y += 7)
    for (int x = 0; x < kCanvasW; ++x) {
      const Pixel want = Reference(layers, x, y);
      for (int c = 0; c < 4; ++c) {
        // Indexes four one-byte samples per pixel, so this check fits 8-bit composites only.
        const double g = got[(size_t(y) * kCanvasW + x) * 4 + c];
        // The count goes up only on a miss, since && stops before it otherwise. The first five
        // misses are reported one by one, and the rest show in the total below.
        if (std::fabs(g - want[size_t(c)] * 255) > 1.0 && misses++ < 5)
          ADD_FAILURE() << what << " at " << x << "," << y << " sample " << c << ": " << g << " want "
                        << want[size_t(c)] * 255;
      }
    }
  EXPECT_EQ(misses, 0) << what;
}

const Picture kGreyRamp = [](int x, int) {
  const double v = x / double(kCanvasW - 1);
  return Pixel{v, v, v, 1};
};
// Red follows y while green and blue follow x, so the channels differ from each other over most of
// the canvas. The sine repeats about every 126 pixels and stays within 0 to 1.
const Picture kColourRamp = [](int x, int y) {
  return Pixel{y / double(kCanvasH - 1), 1 - x / double(kCanvasW - 1), 0.5 + 0.5 * std::sin(x * 0.05), 1};
};

TEST(LayerComposite, ThreeLayerFixtureIsTheFormulaOnAnyNumberOfThreads) {
  // The second layer brings all three parts of coverage together: its own alpha (half in the top
  // 20 rows), opacity 128 and the mask ramp. The opaque bottom layer keeps the result's alpha at
  // 1.
  const std::vector<LayerSpec> layers = {
      {kColourRamp},
      {[](int, int y) { return Pixel{0.9, 0.3, 0.6, y < 20 ? 0.5 : 1.0}; }, kQVEffectsBlendMultiply, 128, true,
       [](int x, int) { return x / double(kCanvasW - 1); }},
      {[](int, int) { return Pixel{0.1, 0.2, 0.9, 1}; }, kQVEffectsBlendScreen, 255, false},
  };
  QVDocRef doc = MakeDoc(layers);
  const std::vector<uint8_t> one = Composite(doc, 1);
  ExpectReference(layers, one, "three layers");
  // Compared byte for byte with no tolerance: how the work is split among threads must not show in
  // the pixels.
  EXPECT_EQ(Composite(doc, 2), one);
  EXPECT_EQ(Composite(doc, 8), one);
  QVDocRelease(doc);
}

TEST(LayerComposite, EachModeAloneOverAGreyRampAndAColourRamp) {
  const uint32_t modes[] = {kQVEffectsBlendNormal,    kQVEffectsBlendMultiply, kQVEffectsBlendScreen,
                            kQVEffectsBlendOverlay,   kQVEffectsBlendSoftLight, kQVEffectsBlendDarken,
                            kQVEffectsBlendLighten,   kQVEffectsBlendDifference};
  // The source: a vertical ramp, so every backdrop meets every source value.
  const Picture source = [](int, int y) {
    const double v = y / double(kCanvasH - 1);
    return Pixel{v, 1 - v, 0.5, 1};
  };
  for (const Picture& backdrop : {kGreyRamp, kColourRamp})
    for (const uint32_t mode : modes) {
      const std::vector<LayerSpec> layers = {{backdrop}, {source, mode}};
      QVDocRef doc = MakeDoc(layers);
      // Splits the mode's code into its four bytes, high byte first, and ends it with a zero, so a
      // failure names the mode as text.
      char name[5] = {char(mode >> 24), char(mode >> 16), char(mode >> 8), char(mode), 0};
      ExpectReference(layers, Composite(doc, 4), name);
      QVDocRelease(doc);
    }
}

TEST(LayerComposite, OpacityZeroHiddenLayersAndUnknownModes) {
  const LayerSpec base{kColourRamp};
  const Picture red = [](int, int) { return Pixel{1, 0, 0, 1}; };
  QVDocRef alone = MakeDoc({base});
  const std::vector<uint8_t> below = Composite(alone, 4);
  QVDocRelease(alone);
  // Full red would alter the backdrop plainly in either mode, so a layer that was not skipped
  // would show.
  for (const uint32_t mode : {kQVEffectsBlendNormal, kQVEffectsBlendDifference}) {
    QVDocRef clear = MakeDoc({base, {red, mode, 0}});
    EXPECT_EQ(Composite(clear, 4), below) << "opacity 0";
    QVDocRelease(clear);
    QVDocRef hidden = MakeDoc({base, {red, mode, 255, false}});
    EXPECT_EQ(Composite(hidden, 4), below) << "hidden";
    QVDocRelease(hidden);
  }
  // An unknown code composites as the normal mode does, byte for byte.
  QVDocRef normal = MakeDoc({base, {red, kQVEffectsBlendNormal, 100}});
  // Opacity 100 lets the backdrop show through, so the comparison covers the mixing as well as the
  // source colour.
  QVDocRef unknown = MakeDoc({base, {red, 0x78787878, 100}});
  EXPECT_EQ(Composite(unknown, 4), Composite(normal, 4));
  QVDocRelease(normal);
  QVDocRelease(unknown);
}

TEST(LayerComposite, SixteenBitLayersBlendInSixteenBits) {
  // Multiply of two ramps whose product falls between 8-bit steps.
  const std::vector<LayerSpec> layers = {{kGreyRamp}, {[](int, int y) {
                                                         const double v = 0.25 + 0.5 * y / double(kCanvasH - 1);
                                                         return Pixel{v, v, v, 1};
                                                       },
                                                       kQVEffectsBlendMultiply}};
  QVDocRef doc = MakeDoc(layers, 16);
  const std::vector<uint8_t> bytes = Composite(doc, 3);
  // Composite returns raw bytes; at this depth each pair is one sample, and a pixel is four
  // samples.
  const uint16_t* samples = reinterpret_cast<const uint16_t*>(bytes.data());
  for (int y = 0; y < kCanvasH; y += 13)
    for (int x = 0; x < kCanvasW; x += 3) {
      const double cb = std::round(x / double(kCanvasW - 1) * 65535) / 65535;
      const double cs = std::round((0.25 + 0.5 * y / double(kCanvasH - 1)) * 65535) / 65535;
      // One level of 65535 is allowed. An 8-bit step is 257 such levels, so a blend rounded to 8
      // bits on the way would miss by far more at many pixels. Red alone is read, as both layers
      // are grey.
      EXPECT_NEAR(samples[(size_t(y) * kCanvasW + x) * 4], cb * cs * 65535, 1.0) << x << "," << y;
    }
  QVDocRelease(doc);
}

TEST(LayerComposite, AWrittenLayeredFileKeepsItsModesAndCompositesTheSame) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A checkerboard of 50-pixel squares whose green is 0.4 or 0.6.
  const Picture patch = [](int x, int y) { return Pixel{0.8, 0.4 + 0.2 * ((x / 50 + y / 50) % 2), 0.2, 1}; };
  const std::vector<LayerSpec> layers = {{kColourRamp},
                                         {patch, kQVEffectsBlendMultiply, 200},
                                         {kGreyRamp, kQVEffectsBlendSoftLight, 128},
                                         {patch, kQVEffectsBlendScreen, 60}};
  QVDocRef doc = MakeDoc(layers);
  const std::vector<uint8_t> before = Composite(doc, 4);
  QVDocRef read = stacklayerstest::WrittenAndRead(doc, dir.path(), QStringLiteral("layers.psd"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(QVDocGetLayerCount(read), 4);
  // Index 0 is the top.
  const uint32_t want[] = {kQVEffectsBlendScreen, kQVEffectsBlendSoftLight, kQVEffectsBlendMultiply, kQVEffectsBlendNormal};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(QVLayerGetBlend(QVDocGetLayerAtIndex(read, i)), want[i]) << i;
    // The specs run bottom first, hence 3 - i: index 0 is compared with the last spec, opacity 60.
    EXPECT_EQ(QVLayerGetOpacity(QVDocGetLayerAtIndex(read, i)), layers[size_t(3 - i)].opacity) << i;
  }
  EXPECT_EQ(Composite(read, 4), before);
  QVDocRelease(read);
  QVDocRelease(doc);
}

}  // namespace
