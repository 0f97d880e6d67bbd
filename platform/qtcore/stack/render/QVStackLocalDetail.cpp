// The local adjustments' pass with their haze, structure and noise.
#include "QVStackLocalDetail.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "QVStackDetail.h"
#include "QVStackDevelop.h"
#include "QVStackFilmGrain.h"
#include "QVStackLocal.h"
#include "QVStackStructure.h"

namespace stacklocal {

namespace {
// The size of the grain a local Noise above 0 adds ("FilmGrainSize" 0..1).
constexpr float kLocalGrainSize = 0.25f;

// One adjustment with neighbourhood moves over the band: its whole result, then mixed.
void ApplyWithDetail(const QVStackPlan& plan, const QVStackLocalPlan& p, const QVStackLocalDetailPlan& d, int32_t width,
                     int32_t height, int32_t first, int32_t last, float* rows, const float* painted) {
  // Weights are taken from the untouched pixels before any move, because the moves would change
  // what a colour or tone mask selects.
  const size_t n = size_t(width) * size_t(last - first);
  std::vector<float> weights(n);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    weights[i] = Weight(p, rows[3 * i], rows[3 * i + 1], rows[3 * i + 2], painted ? painted[i] : 1.0f);
    any = any || weights[i] > 0.0f;
  }
  // Without a single weighted pixel the copy and the filters are skipped.
  if (!any) return;
  // The whole band is copied, pixels of weight 0 included, since the filters read them as
  // neighbours of weighted ones.
  std::vector<float> result(rows, rows + 3 * n);
  if (d.dehaze != 0) {
    const float* air = plan.develop.airlight.data();
    for (size_t i = 0; i < n; ++i) {
      float* px = result.data() + 3 * i;
      stackdevelop::Dehaze(d.dehaze, air, plan.develop.hazeFloor, px[0], px[1], px[2]);
    }
  }
  // The whole plan carries opacity 1 and no mask, so each pixel takes the moves in full here; the
  // weights come in once, in the final mix. Applying them here too would count them twice.
  if (d.moves) ApplyRow(&d.whole, 1, result.data(), int32_t(n));
  stackstructure::ApplyStructure(d.structure, width, height, first, last, result.data());
  // The filters write to a second buffer, so they read unreduced neighbours throughout; the swap
  // hands the reduced pixels to the mix.
  if (d.noise.active()) {
    std::vector<float> reduced(result.size());
    stackdetail::ApplyDetail(d.noise, width, height, first, last, result.data(), first, last, reduced.data());
    result.swap(reduced);
  }
  if (d.grain > 0) {
    // Each pixel centre taken back to the full photo, as the effects' grain.
    const QVStackGeometry& g = plan.geometry;
    const double toPhoto = g.scale > 0 ? 1.0 / g.scale : 1.0;
    for (int32_t y = first; y < last; ++y) {
      // Placing the noise by photo position keeps the grain fixed when the region moves: output
      // column 99 at scale 0.5 has its centre at 99.5 and samples the photo at 199.
      const double py = (double(g.region.y + y) + 0.5) * toPhoto;
      float* row = result.data() + size_t(y - first) * size_t(width) * 3;
      for (int32_t x = 0; x < width; ++x) {
        const double px = (double(g.region.x + x) + 0.5) * toPhoto;
        stackfilmgrain::AddToPixel(row + 3 * size_t(x), stackfilmgrain::Noise(px, py, d.grainSide, d.grainSeed),
                                   d.grain);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const float w = weights[i];
    if (!(w > 0.0f)) continue;
    float* px = rows + 3 * i;
    const float* r = result.data() + 3 * i;
    for (int c = 0; c < 3; ++c) px[c] = w >= 1.0f ? r[c] : px[c] + w * (r[c] - px[c]);
  }
}
}  // namespace

bool MakeDetailPlan(const QVStackRecipe::Local& local, const QVStackLocalPlan& made, int32_t structureRadius,
                    double scale, uint32_t seed, QVStackLocalDetailPlan& out) {
  // This also resets moves, which nothing below sets although ApplyRows reads it, so a caller has
  // to set it after this call.
  out = QVStackLocalDetailPlan();
  if (!(made.opacity > 0.0f) || (made.paint && made.paintMode == 0)) return false;
  out.dehaze = std::clamp(local.dehaze, -1.0f, 1.0f);
  if (const float structure = std::clamp(local.structure, -1.0f, 1.0f); structure != 0.0f) {
    out.structure.amount = structure;
    out.structure.radius = std::max(1, structureRadius);
  }
  const float noise = std::clamp(local.noise, -1.0f, 1.0f);
  // The slider's sign picks one of two effects: -0.4 reduces noise with both amounts at 0.4, while
  // 0.4 adds grain of that amount.
  if (noise < 0.0f) out.noise = QVStackNoiseReductionPlan(-noise, -noise, scale);
  if (noise > 0.0f) {
    out.grain = noise;
    out.grainSide = stackfilmgrain::GrainSide(kLocalGrainSize);
    out.grainSeed = seed;
  }
  if (!out.active()) return false;
  // The per-pixel moves are copied without their opacity and mask, which ApplyWithDetail applies
  // itself from the original plan.
  out.whole = made;
  out.whole.opacity = 1.0f;
  out.whole.mask = stackblend::MaskPlan();
  return true;
}

// Halos add up because each adjustment reads neighbours already changed by the one before: halos
// of 10 and 4 rows need 14 on each side.
int32_t Halo(const QVStackPlan& plan) {
  int32_t halo = 0;
  for (const QVStackLocalDetailPlan& d : plan.localDetails) halo += d.halo();
  return halo;
}

void ApplyRows(const QVStackPlan& plan, int32_t width, int32_t height, int32_t first, int32_t last, float* rows) {
  if (width <= 0 || last <= first) return;
  const int32_t n = width * (last - first);
  // The two lists are paired by index, entry k of each describing the same adjustment.
  const size_t count = std::min(plan.locals.size(), plan.localDetails.size());
  // One buffer serves the adjustments in turn; weights points into it and is used up before the
  // next resize.
  std::vector<float> painted;
  for (size_t k = 0; k < count; ++k) {
    const QVStackLocalPlan& p = plan.locals[k];
    const QVStackLocalDetailPlan& d = plan.localDetails[k];
    if (!d.active() && !d.moves) continue;
    // The painted mask's values at the band's pixels, when the adjustment has painted pixels.
    const float* weights = nullptr;
    // The mask rows are laid out at the region's width, so they fit the band only when the widths
    // agree. If weights stays null, the painted weight counts as 1 everywhere.
    if (p.painted.active() && plan.geometry.region.width == width) {
      painted.resize(size_t(n));
      if (p.painted.rows(plan.geometry, first, last, painted.data())) weights = painted.data();
    }
    // A view of the adjustment's mask shows the mask, whatever the adjustment's moves.
    if (d.active() && !p.view)
      ApplyWithDetail(plan, p, d, width, height, first, last, rows, weights);
    else
      ApplyRow(&p, 1, rows, n, weights ? &weights : nullptr);
  }
}

}  // namespace stacklocal
