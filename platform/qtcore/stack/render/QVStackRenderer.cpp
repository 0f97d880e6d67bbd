// The develop renderer: decode, level, geometry (cached for a view), develop, detail and output
// in bands on the core's thread pool; a view's requests on one worker, the newest winning.
#include "QVStackRenderer.h"
#include "QVStackMesh.h"
#include "QVStackOverlay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackMips.h"
#include "QVCoreViewDataProvider.h"
#include "QVDoc.h"
#include "QVImageLimits.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVStackBandScratch.h"
#include "QVStackBlendWeight.h"
#include "QVStackBands.h"
#include "QVStackBlackAndWhite.h"
#include "QVStackDefringe.h"
#include "QVStackDetail.h"
#include "QVStackDevelop.h"
#include "QVStackDust.h"
#include "QVStackFilmGrain.h"
#include "QVStackGeometrySampler.h"
#include "QVStackGlow.h"
#include "QVStackGrunge.h"
#include "QVStackLensFlare.h"
#include "QVStackLocal.h"
#include "QVStackLocalDetail.h"
#include "QVStackMaskChange.h"
#include "QVStackOutput.h"
#include "QVStackBleachBypass.h"
#include "QVStackPhotoFilter.h"
#include "QVStackPlan.h"
#include "QVStackRetouch.h"
#include "QVStackSky.h"
#include "QVStackChannelMixer.h"
#include "QVStackColorBalance.h"
#include "QVStackColorTable.h"
#include "QVStackSplitTone.h"
#include "QVStackStructure.h"
#include "QVStackSkinRetouch.h"
#include "QVStackSunshine.h"
#include "QVStackTexture.h"
#include "QVEffects.h"
#include "QVStackVignette.h"
#include "QVStackVignetteBlend.h"
#include "QVThreadPool.h"
#include "model/QVStackCanvas.h"

namespace {
constexpr int32_t kDefaultBandRows = 64;
// A filled crop's fill is made at most this many pixels a side and enlarged (a canvas's is too).
constexpr int kCropFillSide = 2048;
// A part of a filled crop's output takes its fill from the whole output rendered at most this
// many pixels a side.
constexpr int32_t kRegionFillGuideSide = 1024;

// Pixels of a band's rows at most, halo included, when the renderer chooses the band.
constexpr int64_t kBandPixelBudget = int64_t(1) << 20;

// The renderer's band: 64 rows, or with a halo (each band develops its halo's rows again) bands
// eight times the halo, no taller than a worker's share of the rows nor than the pixel budget,
// so a halo of a large radius (structure at 100 %) is not developed over and over.
int32_t ChosenBandRows(int32_t width, int32_t height, int32_t halo, int32_t threads) {
  if (halo <= 0 || width <= 0 || height <= 0) return kDefaultBandRows;
  const int64_t workers = threads > 0 ? threads : stackbands::Processors();
  const int64_t share = (int64_t(height) + workers - 1) / workers;
  const int64_t budget = std::max<int64_t>(1, kBandPixelBudget / width - 2 * int64_t(halo));
  const int64_t ceiling = std::max<int64_t>(kDefaultBandRows, std::min(share, budget));
  return int32_t(std::clamp<int64_t>(8 * int64_t(halo), kDefaultBandRows, ceiling));
}

// The processor time the calling thread has used, in microseconds.
int64_t ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What a view's geometry depends on: the source's decode and level, and the map.
struct GeometryKey {
  const QVStackSource* source = nullptr;
  QVImageRef level = nullptr;
  QVStackGeometry geometry;

  bool operator==(const GeometryKey& o) const {
    const QVStackGeometry &a = geometry, &b = o.geometry;
    return source == o.source && level == o.level && a.outWidth == b.outWidth && a.outHeight == b.outHeight &&
           a.region.x == b.region.x && a.region.y == b.region.y && a.region.width == b.region.width &&
           a.region.height == b.region.height && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx &&
           a.ty == b.ty && a.distortion == b.distortion && a.vignette == b.vignette &&
           a.vignetteMidpoint == b.vignetteMidpoint && a.lens == b.lens && a.liquify == b.liquify && a.projective == b.projective &&
           std::equal(std::begin(a.h), std::end(a.h), std::begin(b.h));
  }
};
// The painted values of a bundle mask over the region's row y, into its width values (1 where it
// keeps no pixels).
void PaintedValues(const QVStackBundleMaskPlan& mask, const QVStackGeometry& g, int32_t y, float* out) {
  if (!mask.painted.row(g, y, out)) std::fill(out, out + g.region.width, 1.0f);
}

// The effects' vignettes over the region's rows y0..y1 (linear floats, three a pixel): each pixel
// centre's distance from the vignette's centre on its frame (the whole output, or the canvas). A
// vignette with a mask, or under the overall settings' mask, applies its fall-off by the masks'
// weight there, judged on the pixel it receives; a blend type other than Normal scales each pixel
// by its luminance's factor (QVStackVignetteBlend.h).
void ApplyVignettes(const QVStackPlan& plan, int32_t y0, int32_t y1, float* rows) {
  if (plan.vignettes.empty()) return;
  const QVStackGeometry& g = plan.geometry;
  const int32_t width = g.region.width;
  const size_t count = plan.vignettes.size(), w = size_t(width);
  const QVStackBundleMaskPlan& overall = plan.overallMask;
  const bool masked = overall.active() || std::any_of(plan.vignettes.begin(), plan.vignettes.end(),
                                                      [](const QVStackVignettePlan& v) { return v.mask.active(); });
  const bool plain = !masked && std::all_of(plan.vignettes.begin(), plan.vignettes.end(), [](const QVStackVignettePlan& v) {
    return v.blend == stackvignette::kBlendNormal;
  });
  // The vignettes' painted values, then the overall mask's.
  std::vector<float> painted(masked ? w * (count + 1) : 0);
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + size_t(y - y0) * w * 3;
    const double oy = double(g.region.y + y) + 0.5;
    if (masked) {
      for (size_t k = 0; k < count; ++k) PaintedValues(plan.vignettes[k].mask, g, y, painted.data() + k * w);
      PaintedValues(overall, g, y, painted.data() + count * w);
    }
    for (int32_t x = 0; x < width; ++x) {
      const double ox = double(g.region.x + x) + 0.5;
      const auto radius = [&](const QVStackVignettePlan& v) {
        return stackvignette::ShapedRadiusAbout(ox - v.frameX, oy - v.frameY, v.centerX, v.centerY, v.frameWidth,
                                                v.frameHeight, v.roundness);
      };
      float* px = row + size_t(x) * 3;
      if (plain) {
        double gain = 1.0;
        for (const QVStackVignettePlan& v : plan.vignettes)
          gain *= stackvignette::Gain(radius(v), v.amount, v.midpoint, v.feather);
        for (int c = 0; c < 3; ++c) px[c] = float(double(px[c]) * gain);
        continue;
      }
      for (size_t k = 0; k < count; ++k) {
        const QVStackVignettePlan& v = plan.vignettes[k];
        double gain = stackvignette::Gain(radius(v), v.amount, v.midpoint, v.feather);
        if (gain != 1.0 && v.blend != stackvignette::kBlendNormal) {
          const double luma = 0.2126 * double(px[0]) + 0.7152 * double(px[1]) + 0.0722 * double(px[2]);
          gain = stackvignette::BlendFactor(luma, gain, v.blend, v.highlights);
        }
        float weight = 1.0f;
        if (v.mask.active()) weight = v.mask.weight(px[0], px[1], px[2], painted[k * w + size_t(x)]);
        if (overall.active()) weight *= overall.weight(px[0], px[1], px[2], painted[count * w + size_t(x)]);
        if (weight < 1.0f) gain = 1.0 + double(weight) * (gain - 1.0);
        for (int c = 0; c < 3; ++c) px[c] = float(double(px[c]) * gain);
      }
    }
  }
}

// A sun flare's sunshine over the region's rows y0..y1, its weight falling away from the flare's
// centre on its frame (output pixels) by its fade.
void ApplyFlareSunshine(const QVStackRecipe::EffectsTexture& t, const QVStackGeometry& g, double frameX,
                        double frameY, double frameW, double frameH, int32_t y0, int32_t y1, float* rows) {
  QVStackSunshinePlan sun;
  sun.amount = std::clamp(t.sunshineAmount, 0.0f, 1.0f);
  sun.warmth = std::clamp(t.sunshineWarmth, -1.0f, 1.0f);
  sun.saturation = std::clamp(t.sunshineSaturation, -1.0f, 1.0f);
  if (!sun.active()) return;
  const double fade = std::clamp(double(t.sunshineFade), 0.0, 1.0);
  const double cx = frameX + std::clamp(double(t.centerX), 0.0, 1.0) * frameW;
  const double cy = frameY + std::clamp(double(t.centerY), 0.0, 1.0) * frameH;
  const double reachX = std::max(cx - frameX, frameX + frameW - cx), reachY = std::max(cy - frameY, frameY + frameH - cy);
  const double reach = std::max(1e-9, std::hypot(reachX, reachY));
  const int32_t width = g.region.width;
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + size_t(y - y0) * size_t(width) * 3;
    const double dy = double(g.region.y + y) + 0.5 - cy;
    for (int32_t x = 0; x < width; ++x) {
      float* px = row + size_t(x) * 3;
      const float before[3] = {px[0], px[1], px[2]};
      stacksunshine::Apply(sun, px);
      if (fade <= 0.0) continue;
      const double d = std::hypot(double(g.region.x + x) + 0.5 - cx, dy);
      const float weight = float(1.0 - fade * std::min(1.0, d / reach));
      for (int c = 0; c < 3; ++c) px[c] = before[c] + weight * (px[c] - before[c]);
    }
  }
}

// The effects' textures, borders, sun flares, weathers (a fog, then its picture) and lens flares over the region's rows
// y0..y1: each pixel centre as shares of the whole output frame, so a texture covers the frame the same way
// at any scale and in any band.
void ApplyTextures(const QVStackPlan& plan, int32_t y0, int32_t y1, float* rows) {
  const std::vector<QVStackRecipe::EffectsTexture>& textures = plan.recipe.effectsTextures;
  const QVStackGeometry& g = plan.geometry;
  const int32_t width = g.region.width;
  // A border's Fit Image: its mat, white, about the smaller photo, under every picture.
  if (g.fitImage < 1.0)
    for (int32_t y = y0; y < y1; ++y) {
      float* row = rows + size_t(y - y0) * size_t(width) * 3;
      const double oy = double(g.region.y + y) + 0.5;
      for (int32_t x = 0; x < width; ++x)
        if (g.inFitMargin(double(g.region.x + x) + 0.5, oy)) std::fill_n(row + size_t(x) * 3, 3, 1.0f);
    }
  if (textures.empty()) return;
  if (g.outWidth <= 0 || g.outHeight <= 0) return;
  const double aspect = double(g.outWidth) / double(g.outHeight);
  for (const QVStackRecipe::EffectsTexture& t : textures) {
    if (t.fogAmount > 0.0f) {
      QVStackPhotoFilterPlan gradient;
      gradient.type = QVStackPhotoFilterPlan::kGraduated;
      gradient.rotation = t.fogRotation;
      gradient.distance = t.fogDistance;
      gradient.transition = t.fogTransition;
      const float amount = std::min(t.fogAmount, 1.0f);
      for (int32_t y = y0; y < y1; ++y) {
        float* row = rows + size_t(y - y0) * size_t(width) * 3;
        const double v = (double(g.region.y + y) + 0.5) / double(g.outHeight);
        for (int32_t x = 0; x < width; ++x) {
          const double u = (double(g.region.x + x) + 0.5) / double(g.outWidth);
          stacktexture::Fog(row + size_t(x) * 3, amount * stackphotofilter::Place(gradient, u, v, aspect));
        }
      }
    }
    const float opacity = std::clamp(t.opacity, 0.0f, 1.0f);
    if (t.lensFlare) {
      const bool lit = opacity > 0.0f, toned = t.flare.toned();
      for (int32_t y = y0; y < y1 && (lit || toned); ++y) {
        float* row = rows + size_t(y - y0) * size_t(width) * 3;
        const double v = (double(g.region.y + y) + 0.5) / double(g.outHeight);
        for (int32_t x = 0; x < width; ++x) {
          if (lit) {
            float light[3];
            stacklensflare::Light(t.flare, (double(g.region.x + x) + 0.5) / double(g.outWidth), v, aspect, light);
            stacktexture::Blend(row + size_t(x) * 3, light, kQVEffectsBlendScreen, opacity);
          }
          if (toned) stacklensflare::Tone(t.flare, row + size_t(x) * 3);
        }
      }
      continue;
    }
    // The frame the picture covers: the output, or the document's canvas about it.
    double frameX = 0, frameY = 0, frameW = double(g.outWidth), frameH = double(g.outHeight);
    if (t.fitToCanvas && t.canvasWidth > 0 && t.canvasHeight > 0) {
      frameX = double(t.canvasX) * g.scale, frameY = double(t.canvasY) * g.scale;
      frameW = double(t.canvasWidth) * g.scale, frameH = double(t.canvasHeight) * g.scale;
    }
    ApplyFlareSunshine(t, g, frameX, frameY, frameW, frameH, y0, y1, rows);
    if (!t.picture || t.picture->width <= 0 || t.picture->height <= 0 || !(opacity > 0.0f)) continue;
    const bool toned = t.tone.active();
    for (int32_t y = y0; y < y1; ++y) {
      float* row = rows + size_t(y - y0) * size_t(width) * 3;
      const double v = (double(g.region.y + y) + 0.5 - frameY) / frameH;
      for (int32_t x = 0; x < width; ++x) {
        double uu = (double(g.region.x + x) + 0.5 - frameX) / frameW - (double(t.centerX) - 0.5),
               vv = v - (double(t.centerY) - 0.5);
        stacktexture::Orient(uu, vv, t.rotation, t.flipHorizontal, t.flipVertical);
        float value[3];
        const float alpha = stacktexture::Sample(*t.picture, uu, vv, t.scale, t.repeat, value);
        if (!(alpha > 0.0f)) continue;
        if (toned) stacktexture::ApplyTone(t.tone, value);
        stacktexture::Blend(row + size_t(x) * 3, value, t.blend, opacity * alpha);
      }
    }
  }
}

// The effects' film grains over the region's rows y0..y1: each pixel centre taken back to the
// full photo, so the grain stays on the photo's pixels at any scale and in any band. A grain with
// a mask, or under the overall settings' mask, adds its amount by the masks' weight there.
void ApplyFilmGrains(const QVStackPlan& plan, int32_t y0, int32_t y1, float* rows) {
  if (plan.grains.empty()) return;
  const QVStackGeometry& g = plan.geometry;
  const int32_t width = g.region.width;
  const size_t count = plan.grains.size(), w = size_t(width);
  const double toPhoto = g.scale > 0 ? 1.0 / g.scale : 1.0;
  const QVStackBundleMaskPlan& overall = plan.overallMask;
  const bool masked = overall.active() || std::any_of(plan.grains.begin(), plan.grains.end(),
                                                      [](const QVStackFilmGrainPlan& f) { return f.mask.active(); });
  std::vector<float> painted(masked ? w * (count + 1) : 0);
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + size_t(y - y0) * w * 3;
    const double py = (double(g.region.y + y) + 0.5) * toPhoto;
    if (masked) {
      for (size_t k = 0; k < count; ++k) PaintedValues(plan.grains[k].mask, g, y, painted.data() + k * w);
      PaintedValues(overall, g, y, painted.data() + count * w);
    }
    for (int32_t x = 0; x < width; ++x) {
      const double px = (double(g.region.x + x) + 0.5) * toPhoto;
      float* p = row + size_t(x) * 3;
      for (size_t k = 0; k < count; ++k) {
        const QVStackFilmGrainPlan& f = plan.grains[k];
        float amount = f.amount;
        if (masked) {
          if (f.mask.active()) amount *= f.mask.weight(p[0], p[1], p[2], painted[k * w + size_t(x)]);
          if (overall.active()) amount *= overall.weight(p[0], p[1], p[2], painted[count * w + size_t(x)]);
          if (!(amount > 0.0f)) continue;
        }
        const double n = f.picture ? stackfilmgrain::PictureNoise(*f.picture, px, py, f.side)
                                   : stackfilmgrain::Noise(px, py, f.side, f.seed);
        stackfilmgrain::AddToPixel(p, n, amount);
      }
    }
  }
}

// The effects' noise reduction and sharpening under the overall settings' mask and the noise
// reduction's Apply To ranges: their result (rows y0..y1) mixed back over their input by the
// weights, judged on the input.
void MixEffectsDetail(const QVStackPlan& plan, int32_t y0, int32_t y1, const float* input, float* result) {
  const QVStackBundleMaskPlan& overall = plan.overallMask;
  const std::vector<QVStackPlan::DenoiseRange>& ranges = plan.effectsDenoiseRanges;
  if (!overall.active() && ranges.empty()) return;
  const QVStackGeometry& g = plan.geometry;
  const size_t w = size_t(g.region.width);
  std::vector<float> painted(w);
  for (int32_t y = y0; y < y1; ++y) {
    PaintedValues(overall, g, y, painted.data());
    const float* in = input + size_t(y - y0) * w * 3;
    float* out = result + size_t(y - y0) * w * 3;
    for (size_t x = 0; x < w; ++x) {
      const float* a = in + 3 * x;
      float* b = out + 3 * x;
      float m = overall.active() ? overall.weight(a[0], a[1], a[2], painted[x]) : 1.0f;
      if (!ranges.empty()) {
        float ranged = 0.0f;
        for (const QVStackPlan::DenoiseRange& range : ranges)
          ranged += range.share * stackblend::Weight(range.weight, a[0], a[1], a[2]);
        m *= std::clamp(ranged, 0.0f, 1.0f);
      }
      for (int c = 0; c < 3; ++c) b[c] = a[c] + m * (b[c] - a[c]);
    }
  }
}

// The rows of an image kept packed in its own memory, pixel after pixel and row after row (none
// otherwise: a pixel or a row with padding is read another way; unlocked on leaving).
class OwnRows {
 public:
  explicit OwnRows(QVImageRef image) : fImage(image) {
    void* pixels = QVImageLockBuffer(image);
    if (!pixels) return;
    const _QVRect bounds = QVImageGetBounds(image);
    fPixelBytes = int64_t(QVImageGetNumPlanes(image)) * QVImageGetPlaneBytes(image);
    fRowBytes = QVImageGetRowBytes(image);
    if (fPixelBytes > 0 && fRowBytes == int64_t(bounds.width) * fPixelBytes) {
      fPixels = static_cast<uint8_t*>(pixels);
    } else {
      QVImageUnlockBuffer(image);
    }
  }
  ~OwnRows() {
    if (fPixels) QVImageUnlockBuffer(fImage);
  }
  OwnRows(const OwnRows&) = delete;
  OwnRows& operator=(const OwnRows&) = delete;
  uint8_t* row(int32_t y) const { return fPixels + int64_t(y) * fRowBytes; }
  int64_t pixelBytes() const { return fPixelBytes; }
  explicit operator bool() const { return fPixels != nullptr; }

 private:
  QVImageRef fImage;
  uint8_t* fPixels = nullptr;
  int64_t fPixelBytes = 0, fRowBytes = 0;
};

// A new frame: the last one with a freshly drawn part laid over it at into (the last frame's
// pixels), bands of rows copied on the pool; 0 and null when either image does not keep its rows
// packed in its own memory (the caller copies them another way).
int FrameOver(QVImageRef last, QVImageRef drawn, const _QVRect& into, QVImageRef& out) {
  out = nullptr;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(last, &params)) return err;
  const _QVRect bounds = params.bounds, drawnBounds = QVImageGetBounds(drawn);
  if (into.x < bounds.x || into.y < bounds.y || into.x + into.width > bounds.x + bounds.width ||
      into.y + into.height > bounds.y + bounds.height || drawnBounds.width != into.width ||
      drawnBounds.height != into.height)
    return 0;
  const OwnRows from(last), part(drawn);
  if (!from || !part || from.pixelBytes() != part.pixelBytes()) return 0;
  params.dataSourceType = kQVImageDataSourceMemory;
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams3(&params, &made)) return err;
  std::unique_ptr<__QVImage, void (*)(QVImageRef)> held(made, [](QVImageRef i) { QVImageRelease(i); });
  {
    const OwnRows to(made);
    if (!to || to.pixelBytes() != from.pixelBytes()) return 0;
    constexpr int32_t kRows = 64;
    const size_t rowBytes = size_t(bounds.width) * size_t(from.pixelBytes());
    const size_t partBytes = size_t(into.width) * size_t(from.pixelBytes());
    const size_t partAt = size_t(into.x - bounds.x) * size_t(from.pixelBytes());
    const int32_t top = into.y - bounds.y;
    if (int err = stackbands::Run((bounds.height + kRows - 1) / kRows, 0, nullptr, nullptr, [&](int64_t band) {
          const int32_t y0 = int32_t(band) * kRows, y1 = std::min(bounds.height, y0 + kRows);
          for (int32_t y = y0; y < y1; ++y) {
            std::memcpy(to.row(y), from.row(y), rowBytes);
            if (y >= top && y < top + into.height) std::memcpy(to.row(y) + partAt, part.row(y - top), partBytes);
          }
          return 0;
        }))
      return err;
  }
  out = held.release();
  return 0;
}

// The geometry's rows of a plan's region, made already: within rows, the region's first sample
// at start and its rows stride floats apart (a part of a larger region reads that one's rows in
// place).
struct GivenRows {
  std::shared_ptr<const std::vector<float>> rows;
  size_t start = 0;
  int64_t stride = 0;
};

}  // namespace

struct QVStackRenderer::State {
  // The last view geometry (floats of stage 1, the region's rows); its level is retained.
  std::mutex cacheLock;
  GeometryKey cacheKey;
  std::shared_ptr<const std::vector<float>> cacheRows;
  // A view's band buffers, kept from render to render (its renders come one after another).
  QVStackBandScratch viewScratch;
  // The last retouched level: the level it was made from and the strokes (both images retained).
  std::mutex retouchLock;
  QVImageRef retouchFrom = nullptr;
  std::vector<stackretouch::Stroke> retouchStrokes;
  QVImageRef retouched = nullptr;

  // Requests.
  struct Pending {
    QVStackPlan plan;
    int planError = 0;
    QVStackRenderOptions options;
    Delivery delivery;
  };
  std::mutex requestLock;
  std::condition_variable idle;
  std::optional<Pending> pending;
  bool running = false;
  std::atomic<bool> cancelRunning{false};
  std::atomic<uint64_t> newest{0};

  ~State() {
    if (cacheKey.level) QVImageRelease(cacheKey.level);
    if (retouchFrom) QVImageRelease(retouchFrom);
    if (retouched) QVImageRelease(retouched);
  }
  // The level with the recipe's strokes laid over it (the level itself without strokes): a new
  // reference in out.
  int retouchedLevel(QVImageRef level, double kx, double ky, const std::vector<stackretouch::Stroke>& strokes,
                     QVImageRef& out);

  // part: only that rectangle of the plan's region (output pixels), its geometry taken from the
  // view's rows of the whole region. given: the geometry's rows of the plan's region.
  int render(QVStackPlan& plan, const QVStackRenderOptions& options, const std::atomic<bool>* cancel, bool cached,
             QVStackOutput& output, QVStackRenderReport& report, const _QVRect* part = nullptr, GivenRows given = {});
  // The view's last render drawn again where the plan's masks change it (QVStackMaskChange.h): a
  // new image in out; false, nothing made, when the whole must be rendered.
  bool drawOver(QVStackPlan& plan, const QVStackRenderOptions& options, const std::atomic<bool>* cancel,
                QVStackRenderReport& report, int& err, QVRef<QVCoreImage>& out);
  // The view's last render and its plan (the worker's only).
  std::optional<QVStackPlan> lastPlan;
  QVRef<QVCoreImage> lastImage;
  static void Work(void* context);
};

int QVStackRenderer::State::retouchedLevel(QVImageRef level, double kx, double ky,
                                           const std::vector<stackretouch::Stroke>& strokes, QVImageRef& out) {
  if (strokes.empty()) {
    out = QVImageRetain(level);
    return 0;
  }
  {
    std::lock_guard<std::mutex> guard(retouchLock);
    if (retouched && retouchFrom == level && retouchStrokes == strokes) {
      out = QVImageRetain(retouched);
      return 0;
    }
  }
  QVImageRef made = nullptr;
  if (int err = stackretouch::Apply(level, kx, ky, strokes, made)) return err;
  std::lock_guard<std::mutex> guard(retouchLock);
  if (retouchFrom) QVImageRelease(retouchFrom);
  if (retouched) QVImageRelease(retouched);
  retouchFrom = QVImageRetain(level);
  retouchStrokes = strokes;
  retouched = QVImageRetain(made);
  out = made;
  return 0;
}

int QVStackRenderer::State::render(QVStackPlan& plan, const QVStackRenderOptions& options,
                                   const std::atomic<bool>* cancel, bool cached, QVStackOutput& output,
                                   QVStackRenderReport& report, const _QVRect* part, GivenRows given) {
  QVCoreViewDataProvider::noteHeavyWork("a develop render");
  const auto start = std::chrono::steady_clock::now();
  QVStackSource& source = *plan.recipe.source.get();
  auto stopped = [&] {
    return (cancel && cancel->load()) || (options.progress && QVProgressGetCancel(options.progress));
  };
  // 1. Decode (once per source and size).
  auto t = std::chrono::steady_clock::now();
  if (int err = source.decode(plan.decode, options.progress)) return err;
  report.decodeMs = Since(t);
  report.halfDecode =
      source.isRaw() && plan.decode == QVStackSource::Decode::kHalf && !source.hasDecode(QVStackSource::Decode::kFull);
  if (!plan.whiteResolved) plan.resolveWhite();
  if (!plan.hazeResolved) plan.resolveHaze();
  plan.resolveSky();
  if (stopped()) return kQVResultCancelled;
  // 2. The level that serves the scale.
  t = std::chrono::steady_clock::now();
  double baseScale = 1.0;
  QVRef<QVCoreStackMips> mips = source.mips(&baseScale);
  if (!mips) return kQVResultInvalidRequest;
  const QVStackGeometry& g = plan.geometry;
  QVCoreImage* levelImage = nullptr;
  bool built = false;
  if (int err = mips->imageForMag(QString(), float(std::min(1.0, g.scale / baseScale)), levelImage, built)) return err;
  QVRef<QVCoreImage> level(levelImage);
  const _QVSize full = source.fullSize();
  const double kx = double(level->width()) / full.width, ky = double(level->height()) / full.height;
  QVImageRef pixelsRef = nullptr;
  if (int err = retouchedLevel(level->image(), kx, ky, plan.recipe.retouch, pixelsRef)) return err;
  // The level's pixels as the strokes leave them (the level's own without strokes).
  std::unique_ptr<__QVImage, void (*)(QVImageRef)> pixels(pixelsRef, [](QVImageRef i) { QVImageRelease(i); });
  report.mipsMs = Since(t);
  if (stopped()) return kQVResultCancelled;

  const int32_t width = g.region.width, height = g.region.height;
  if (int64_t(width) * height > QVImageGetPixelLimit()) return kQVResultNotCreated;
  if (!part)
    if (int err = output.prepare(plan.recipe, width, height)) return err;
  QVStackGeometrySampler sampler;
  if (int err = sampler.prepare(g, pixels.get(), kx, ky)) return err;
  const int32_t effectsHalo = plan.effectsDetail.halo();
  const int32_t halo = plan.halo();
  const int32_t bandRows =
      options.bandHeight > 0 ? options.bandHeight : ChosenBandRows(width, height, halo, options.threads);
  const int64_t bands = (height + bandRows - 1) / bandRows;
  const int64_t rowFloats = int64_t(width) * 3;

  // 3. Geometry: a view keeps the whole region's; other renders sample each band with its halo.
  std::shared_ptr<const std::vector<float>> rows = std::move(given.rows);
  size_t rowsStart = rows ? given.start : 0;
  int64_t rowsStride = rows ? given.stride : rowFloats;
  std::atomic<int64_t> geometryCpuMicros{0};
  t = std::chrono::steady_clock::now();
  if (cached && !rows) {
    GeometryKey key{&source, pixels.get(), g};
    {
      std::lock_guard<std::mutex> guard(cacheLock);
      if (cacheRows && cacheKey == key) rows = cacheRows, rowsStart = 0, rowsStride = rowFloats;
    }
    report.geometryCached = rows != nullptr;
    if (!rows) {
      auto made = std::make_shared<std::vector<float>>(size_t(rowFloats) * size_t(height));
      QVStackBandScratch geometryScratch;
      if (int err = stackbands::Run(bands, options.threads, options.progress, cancel, [&](int64_t band) {
            const int32_t y0 = int32_t(band) * bandRows, y1 = std::min(height, y0 + bandRows);
            const QVStackBandScratch::Lease buffers(geometryScratch);
            const int64_t cpu = ThreadCpuMicros();
            const int e =
                sampler.sampleRows(g.region.y + y0, g.region.y + y1, made->data() + size_t(y0) * size_t(rowFloats),
                                   rowFloats, &buffers->geometry);
            geometryCpuMicros += ThreadCpuMicros() - cpu;
            return e;
          }))
        return err;
      rows = made;
      rowsStart = 0, rowsStride = rowFloats;
      std::lock_guard<std::mutex> guard(cacheLock);
      if (cacheKey.level) QVImageRelease(cacheKey.level);
      cacheKey = key;
      QVImageRetain(key.level);
      cacheRows = rows;
    }
    report.geometryMs = Since(t);
  }
  if (part) {
    // The part's rows read where they lie in the whole region's, so each pixel starts from the
    // same samples (no copy of them made for each part).
    if (!rows || part->width <= 0 || part->height <= 0 || part->x < g.region.x || part->y < g.region.y ||
        part->x + part->width > g.region.x + width || part->y + part->height > g.region.y + height)
      return kQVResultBadParam;
    GivenRows inPlace{rows, rowsStart + size_t(part->y - g.region.y) * size_t(rowsStride) + size_t(part->x - g.region.x) * 3,
                  rowsStride};
    QVStackPlan partPlan = plan;
    partPlan.geometry.region = *part;
    return render(partPlan, options, cancel, false, output, report, nullptr, std::move(inPlace));
  }

  // 4 and 5. Develop, detail and output band by band.
  std::atomic<int64_t> geometryMicros{0}, developMicros{0}, outputMicros{0};
  t = std::chrono::steady_clock::now();
  // Each stage writes every sample of its buffer before a later one reads it.
  QVStackBandScratch ownScratch;
  QVStackBandScratch& scratch = cached || rows ? viewScratch : ownScratch;
  const int err = stackbands::Run(bands, options.threads, options.progress, cancel, [&](int64_t band) -> int {
    const int32_t y0 = int32_t(band) * bandRows, y1 = std::min(height, y0 + bandRows);
    const int32_t first = std::max(0, y0 - halo), last = std::min(height, y1 + halo);
    const QVStackBandScratch::Lease buffers(scratch);
    const size_t workFloats = size_t(rowFloats) * size_t(last - first);
    float* const work = buffers->rows.get(workFloats);
    const int64_t cpu = ThreadCpuMicros();
    auto mark = std::chrono::steady_clock::now();
    auto lap = [&](std::atomic<int64_t>& into) {
      const auto now = std::chrono::steady_clock::now();
      into += std::chrono::duration_cast<std::chrono::microseconds>(now - mark).count();
      mark = now;
    };
    if (rows && rowsStride == rowFloats) {
      std::memcpy(work, rows->data() + rowsStart + size_t(first) * size_t(rowFloats), workFloats * sizeof(float));
    } else if (rows) {
      for (int32_t r = first; r < last; ++r)
        std::memcpy(work + size_t(r - first) * size_t(rowFloats),
                    rows->data() + rowsStart + size_t(r) * size_t(rowsStride), size_t(rowFloats) * sizeof(float));
    } else if (int e = sampler.sampleRows(g.region.y + first, g.region.y + last, work, rowFloats, &buffers->geometry)) {
      return e;
    }
    if (!rows) geometryCpuMicros += ThreadCpuMicros() - cpu;
    lap(geometryMicros);
    stackdefringe::Apply(plan.defringe, width, height, first, last, work);
    // The painted values of the blended curves' mask and of the overall mask over the band.
    const float* painted = nullptr;
    const float* overallPainted = nullptr;
    const size_t bandPixels = size_t(width) * size_t(last - first);
    if (plan.develop.painted.active() || plan.develop.overallMask.painted.active()) {
      float* values = buffers->painted.get(2 * bandPixels);
      if (plan.develop.painted.rows(g, first, last, values)) painted = values;
      if (plan.develop.overallMask.painted.rows(g, first, last, values + bandPixels))
        overallPainted = values + bandPixels;
    }
    stackdevelop::DevelopRow(plan.develop, work, work, width * (last - first), painted, overallPainted);
    if (!plan.locals.empty()) stacklocal::ApplyRows(plan, width, height, first, last, work);
    stackstructure::ApplyStructure(plan.structure, width, height, first, last, work, &buffers->structure);
    // Each pass leaves its halo's rows at the band's ends as the band's, not the image's: the
    // band's halo holds every pass's.
    for (const QVStackStructurePlan& pass : plan.localContrast)
      stackstructure::ApplyStructure(pass, width, height, first, last, work, &buffers->structure);
    for (const QVStackColorTargetsPlan& targets : plan.colorTargets)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackcolortargets::Apply(targets, work + 3 * i);
    for (const QVStackReplaceColorPlan& replace : plan.replaceColors)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackreplacecolor::Apply(replace, work + 3 * i);
    for (const QVStackSplitTonePlan& tone : plan.splitTones)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stacksplittone::Apply(tone, work + 3 * i);
    for (const QVStackChannelMixerPlan& mixer : plan.channelMixers)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackchannelmixer::Apply(mixer, work + 3 * i);
    for (const QVStackColorBalancePlan& balance : plan.colorBalances)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackcolorbalance::Apply(balance, work + 3 * i);
    for (const QVStackColorTablePlan& table : plan.colorTables)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackcolortable::Apply(table, work + 3 * i);
    for (const QVStackPhotoFilterPlan& filter : plan.photoFilters)
      stackphotofilter::ApplyRows(filter, g.region.x, g.region.y, g.outWidth, g.outHeight, width, first, last, work);
    for (const QVStackBleachBypassPlan& bleach : plan.bleachBypasses)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackbleachbypass::Apply(bleach, work + 3 * i);
    for (const QVStackSunshinePlan& sun : plan.sunshines)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stacksunshine::Apply(sun, work + 3 * i);
    for (const QVStackGrungePlan& grunge : plan.grunges)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackgrunge::Apply(grunge, work + 3 * i);
    for (const QVStackBlackAndWhitePlan& bw : plan.blackAndWhites)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackblackandwhite::Apply(bw, work + 3 * i);
    for (const QVStackAntiquePlan& antique : plan.antiques)
      for (size_t i = 0, n = bandPixels; i < n; ++i) stackantique::Apply(antique, work + 3 * i);
    for (const QVStackSkinRetouchPlan& skin : plan.skinRetouches)
      stackskinretouch::Apply(skin, width, first, last, work, &buffers->structure);
    for (const QVStackGlowPlan& glow : plan.glows)
      stackglow::ApplyGlow(glow, width, first, last, work, &buffers->structure);
    for (const QVStackBlurPlan& blur : plan.blurs) stackblur::ApplyBlur(blur, width, first, last, work, &buffers->blur);
    for (const QVStackLensBlurPlan& lens : plan.lensBlurs) stacklensblur::Apply(lens, width, first, last, work);
    for (const QVStackSharpenPlan& sharpen : plan.sharpenings)
      stacksharpen::ApplySharpen(sharpen, width, first, last, work, &buffers->structure);
    // With the effects' details the develop's are made for their halo's rows around the band too.
    const int32_t d0 = effectsHalo ? std::max(first, y0 - effectsHalo) : y0;
    const int32_t d1 = effectsHalo ? std::min(last, y1 + effectsHalo) : y1;
    float* result = work + size_t(d0 - first) * size_t(rowFloats);
    if (plan.detail.active()) {
      float* finished = buffers->detail.get(size_t(rowFloats) * size_t(d1 - d0));
      stackdetail::ApplyDetail(plan.detail, width, height, first, last, work, d0, d1, finished);
      result = finished;
    }
    if (effectsHalo) {
      float* effected = buffers->effects.get(size_t(rowFloats) * size_t(y1 - y0));
      stackdetail::ApplyDetail(plan.effectsDetail, width, height, d0, d1, result, y0, y1, effected);
      MixEffectsDetail(plan, y0, y1, result + size_t(y0 - d0) * size_t(rowFloats), effected);
      result = effected;
    }
    stacksky::ApplyRows(plan.sky, g, y0, y1, result);
    ApplyVignettes(plan, y0, y1, result);
    ApplyTextures(plan, y0, y1, result);
    ApplyFilmGrains(plan, y0, y1, result);
    if (plan.recipe.overlay) stackoverlay::ApplyRows(*plan.recipe.overlay, g, y0, y1, result, rowFloats);
    if (plan.recipe.dustView) stackdust::ApplyRows(width, y0, y1, result, size_t(rowFloats));
    if (plan.recipe.liquifyMesh) stackmesh::ApplyRows(g, y0, y1, result, rowFloats);
    lap(developMicros);
    const int e = output.writeRows(y0, y1, result);
    lap(outputMicros);
    return e;
  });
  if (!err && plan.recipe.cropFilled) {
    // What of a filled crop lies outside the photo, filled from the photo's edges.
    std::vector<uint8_t> uncovered(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        double sx = 0, sy = 0;
        const double ox = g.region.x + x + 0.5, oy = g.region.y + y + 0.5;
        const bool inside = g.sensorOf(ox, oy, sx, sy) && sx >= 0 && sy >= 0 && sx <= g.frameWidth &&
                            sy <= g.frameHeight;
        // A Fit Image's mat is the border's, not the photo's to fill.
        if (!inside && !g.inFitMargin(ox, oy)) uncovered[size_t(y) * size_t(width) + size_t(x)] = 1;
      }
    const bool whole = g.region.x == 0 && g.region.y == 0 && width == g.outWidth && height == g.outHeight;
    if (whole) {
      if (int e = QVStackFillUncovered(output.image(), uncovered, kCropFillSide)) return e;
    } else if (std::find(uncovered.begin(), uncovered.end(), uint8_t(1)) != uncovered.end()) {
      // A part of the output (a zoomed view) shows the fill of the whole output, which its own
      // pixels cannot make (one wholly in the margin has none): a smaller whole render, filled,
      // read where the part lies.
      QVStackRecipe guide = plan.recipe;
      guide.viewRegion = {0, 0, 0, 0};
      guide.box = {kRegionFillGuideSide, kRegionFillGuideSide};
      QVStackPlan guidePlan;
      if (int e = QVStackPlan::make(guide, guidePlan)) return e;
      QVStackOutput guideOutput;
      QVStackRenderReport guideReport;
      if (int e = render(guidePlan, options, cancel, false, guideOutput, guideReport)) return e;
      if (int e = QVStackFillUncoveredFromWhole(output.image(), g.region, g.outWidth, g.outHeight, guideOutput.image(),
                                                uncovered))
        return e;
    }
  }
  if (!cached) report.geometryMs = double(geometryMicros.load()) / 1000.0;
  report.geometryCpuMs = double(geometryCpuMicros.load()) / 1000.0;
  report.developMs = double(developMicros.load()) / 1000.0;
  report.outputMs = double(outputMicros.load()) / 1000.0;
  report.totalMs = Since(start);
  return err;
}

QVStackRenderer::QVStackRenderer() : fState(std::make_unique<State>()) {}

QVStackRenderer::~QVStackRenderer() { cancelRequests(); }

int QVStackRenderer::render(const QVStackRecipe& recipe, const QVStackRenderOptions& options, QVCoreImage*& out,
                            QVStackRenderReport* report) {
  out = nullptr;
  QVStackPlan plan;
  if (int err = QVStackPlan::make(recipe, plan)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVStackOutput output;
  QVStackRenderReport local;
  const int err = fState->render(plan, options, nullptr, false, output, local);
  if (report) *report = local;
  if (err) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  const QVStackGeometry& g = plan.geometry;
  auto* image = new QVCoreImage(output.image(),
                                {float(g.region.x), float(g.region.y), float(g.region.width), float(g.region.height)},
                                QStringLiteral("static_image"));
  image->setScale(float(g.scale));
  image->setGeneration(recipe.generation);
  image->setInput(recipe.inputSerial, recipe.inputNs);
  image->setColorProfile(output.profile());
  out = image;
  return 0;
}

int QVStackRenderer::renderDoc(const QVStackRecipe& recipe, const QVStackRenderOptions& options, QVDocRef& outDoc,
                               QVStackRenderReport* report) {
  outDoc = nullptr;
  QVCoreImage* image = nullptr;
  if (int err = render(recipe, options, image, report)) return err;
  QVRef<QVCoreImage> held(image);
  const _QVRect bounds{0, 0, image->width(), image->height()};
  const int32_t depth = QVImageGetDepth(image->image());
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, depth, 3, 1, 72.0, 72.0);
  QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (!layer) {
    if (doc) QVDocRelease(doc);
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  QVLayerSetImage(layer, image->image());
  QVColorProfileRef profile = recipe.profile ? recipe.profile.get() : nullptr;
  QVColorProfileRef linear = profile ? nullptr : QVColorProfileCreateLinearProPhoto();
  QVDocSetColorProfile(doc, profile ? profile : linear);
  if (linear) QVColorProfileRelease(linear);
  outDoc = doc;
  return 0;
}

bool QVStackRenderer::State::drawOver(QVStackPlan& plan, const QVStackRenderOptions& options,
                                     const std::atomic<bool>* cancel, QVStackRenderReport& report, int& err,
                                     QVRef<QVCoreImage>& out) {
  const uint64_t since = options.masksOnlySince, generation = plan.recipe.generation;
  if (since == 0 || !lastPlan || !lastImage || lastPlan->recipe.generation < since ||
      lastPlan->recipe.generation > generation)
    return false;
  _QVRect part{0, 0, 0, 0};
  if (!stackmaskchange::ChangedPart(*lastPlan, plan, part)) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!plan.whiteResolved) plan.resolveWhite();
  if (!plan.hazeResolved) plan.resolveHaze();
  plan.resolveSky();
  const QVStackGeometry& g = plan.geometry;
  QVImageRef copied = nullptr;
  if (part.width > 0 && part.height > 0) {
    QVStackOutput output;
    if ((err = render(plan, options, cancel, true, output, report, &part))) return true;
    const _QVRect bounds = QVImageGetBounds(lastImage->image());
    const _QVRect into{bounds.x + part.x - g.region.x, bounds.y + part.y - g.region.y, part.width, part.height};
    if ((err = FrameOver(lastImage->image(), output.image(), into, copied))) return true;
    if (!copied) {
      const int32_t planes = QVImageGetNumPlanes(output.image());
      const int64_t rowBytes = int64_t(part.width) * planes * QVImageGetPlaneBytes(output.image());
      std::vector<uint8_t> drawn(size_t(rowBytes) * size_t(part.height));
      if ((err = QVImageRead(output.image(), QVImageGetBounds(output.image()), 0, planes - 1, drawn.data(), rowBytes)) ||
          (err = QVImageCreateCopy(lastImage->image(), &copied)) ||
          (err = QVImageWrite(copied, into, 0, planes - 1, drawn.data(), rowBytes))) {
        if (copied) QVImageRelease(copied);
        return true;
      }
    }
  }
  // Without a part (nothing the masks change is in view) the last render's pixels stand for the new
  // generation as they are.
  QVImageRef pixels = copied ? copied : lastImage->image();
  out = QVRef<QVCoreImage>(new QVCoreImage(
      pixels, {float(g.region.x), float(g.region.y), float(g.region.width), float(g.region.height)},
      QStringLiteral("static_image")));
  if (copied) QVImageRelease(copied);
  out->setScale(float(g.scale));
  out->setGeneration(generation);
  out->setInput(plan.recipe.inputSerial, plan.recipe.inputNs);
  out->setColorProfile(lastImage->colorProfile());
  // A viewer showing the last render draws only the part anew.
  out->setChangedSince(lastImage->generation(), part.width > 0 && part.height > 0
                                                    ? _QVRect{part.x - g.region.x, part.y - g.region.y, part.width,
                                                              part.height}
                                                    : _QVRect{0, 0, 0, 0});
  report.drawnOver = true;
  report.redrawn = part;
  report.totalMs = Since(start);
  return true;
}

void QVStackRenderer::State::Work(void* context) {
  auto* state = static_cast<State*>(context);
  for (;;) {
    std::optional<Pending> job;
    {
      std::lock_guard<std::mutex> guard(state->requestLock);
      if (!state->pending) {
        state->running = false;
        state->idle.notify_all();
        return;
      }
      job.swap(state->pending);
      state->cancelRunning.store(false);
    }
    const uint64_t generation = job->plan.recipe.generation;
    QVStackRenderReport report;
    QVStackOutput output;
    int err = job->planError;
    QVRef<QVCoreImage> image;
    const bool drawnOver =
        !err && state->drawOver(job->plan, job->options, &state->cancelRunning, report, err, image);
    if (!err && !drawnOver) err = state->render(job->plan, job->options, &state->cancelRunning, true, output, report);
    if (!err && !drawnOver) {
      const QVStackGeometry& g = job->plan.geometry;
      image = QVRef<QVCoreImage>(new QVCoreImage(
          output.image(), {float(g.region.x), float(g.region.y), float(g.region.width), float(g.region.height)},
          QStringLiteral("static_image")));
      image->setScale(float(g.scale));
      image->setGeneration(generation);
      image->setInput(job->plan.recipe.inputSerial, job->plan.recipe.inputNs);
      image->setColorProfile(output.profile());
    }
    if (!err) {
      state->lastPlan = std::move(job->plan);
      state->lastImage = image;
    }
    // A result that a newer request overtook is dropped unseen.
    bool stale;
    {
      std::lock_guard<std::mutex> guard(state->requestLock);
      stale = state->newest.load() != generation || state->pending.has_value();
    }
    if (stale) continue;
    if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
    if (job->delivery) job->delivery(err, image.get(), generation, report);
  }
}

void QVStackRenderer::request(const QVStackRecipe& recipe, const QVStackRenderOptions& options, Delivery delivery) {
  State::Pending job;
  job.planError = QVStackPlan::make(recipe, job.plan);
  job.options = options;
  job.delivery = std::move(delivery);
  std::lock_guard<std::mutex> guard(fState->requestLock);
  fState->newest.store(recipe.generation);
  fState->pending = std::move(job);
  fState->cancelRunning.store(true);
  if (!fState->running) {
    fState->running = true;
    if (QVThreadPoolPush(&State::Work, fState.get()) != 0) {
      fState->running = false;
      fState->pending.reset();
      QV_LOG_EVENT(kQVResultNotCreated);
    }
  }
}

void QVStackRenderer::cancelRequests() {
  std::unique_lock<std::mutex> guard(fState->requestLock);
  fState->pending.reset();
  fState->cancelRunning.store(true);
  fState->idle.wait(guard, [&] { return !fState->running; });
}

uint64_t QVStackRenderer::newestGeneration() const { return fState->newest.load(); }
