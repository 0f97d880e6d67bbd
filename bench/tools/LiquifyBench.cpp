// A liquify stroke's live preview as users wait for it: a push stroke (250 px across) dragged over a
// 1920 x 1080 view-size photo in 40 steps, each step the strokes' field made again and the photo
// rendered through it by the stack's renderer (p50, p99), beside the same render with no warp. The
// last step's map of source places and the photo are written to the folder given, for the peer
// (vips mapim with the same map) that liquify.sh runs on them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "QVCoreImage.h"
#include "render/QVStackLiquify.h"
#include "render/QVStackRecipe.h"
#include "render/QVStackRenderer.h"
#include "render/QVStackSource.h"
#include "ToolBenchRender.h"
#include "ToolBenchTiming.h"

namespace {
using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
constexpr int kW = 1920, kH = 1080, kSteps = 40;
constexpr float kRadius = 125.0f;

// A grey ramp across with dark grid lines every 40 pixels, 16 bits, three samples a pixel.
std::vector<uint16_t> Photo() {
  std::vector<uint16_t> pixels(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool line = x % 40 < 2 || y % 40 < 2;
      const uint16_t v = line ? 4000 : uint16_t(20000 + 30000 * x / kW);
      for (int c = 0; c < 3; ++c) pixels[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = v;
    }
  return pixels;
}

bool Write(const std::string& path, const void* data, size_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, bytes, f) == bytes;
  return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "";
  std::vector<uint16_t> pixels = Photo();
  QVImageRef image = nullptr;
  if (QVImageCreateMemory({0, 0, kW, kH}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image) != 0) return 1;
  QVStackSource* made = nullptr;
  const int sourced = QVStackSource::createFromImage(image, nullptr, made);
  QVImageRelease(image);
  if (sourced != 0 || !made) return 1;
  QVRef<QVStackSource> source(made);
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVStackRecipe recipe;
  recipe.source = source;
  recipe.depth = 16;
  const auto render = [&](double& ms) { return toolbench::TimedRender(*renderer.get(), recipe, ms); };
  double ms = 0;
  // The first render decodes the photo: not timed.
  if (int err = render(ms)) {
    std::fprintf(stderr, "render failed: %d\n", err);
    return 1;
  }
  stackliquify::Stroke stroke;
  stroke.kind = stackliquify::Stroke::Kind::kPush;
  stroke.radius = kRadius;
  std::vector<double> stepMs, plainMs, fieldMs;
  std::shared_ptr<const stackliquify::Field> field;
  for (int i = 0; i <= kSteps; ++i) {
    // The drag's next place, 5 pixels on: a live preview shows the stroke as drawn so far.
    stroke.path.push_back(float(860 + 5 * i));
    stroke.path.push_back(540.0f);
    const Clock::time_point start = Clock::now();
    field = stackliquify::Field::make({stroke});
    fieldMs.push_back(Ms(start, Clock::now()));
    recipe.liquify = field;
    if (render(ms)) return 1;
    if (i > 0) stepMs.push_back(fieldMs.back() + ms);
    recipe.liquify = nullptr;
    if (render(ms)) return 1;
    plainMs.push_back(ms);
  }
  if (!field) return 1;
  // The peer's inputs: the photo as it was made, and the last step's map (two floats a pixel: the
  // photo's place each output pixel reads, pixel centres at whole numbers).
  if (!folder.empty()) {
    std::vector<float> map(size_t(kW) * kH * 2);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        double sx = x + 0.5, sy = y + 0.5;
        field->displace(sx, sy);
        map[(size_t(y) * kW + size_t(x)) * 2] = float(sx - 0.5);
        map[(size_t(y) * kW + size_t(x)) * 2 + 1] = float(sy - 0.5);
      }
    if (!Write(folder + "/photo.raw", pixels.data(), pixels.size() * sizeof(uint16_t)) ||
        !Write(folder + "/map.raw", map.data(), map.size() * sizeof(float))) {
      std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
      return 1;
    }
  }
  std::printf("{\"steps\": %d, \"view\": \"%dx%d\", \"radius\": %.0f, \"step_p50_ms\": %.3f, \"step_p99_ms\": %.3f, "
              "\"field_p50_ms\": %.3f, \"no_warp_p50_ms\": %.3f, \"no_warp_p99_ms\": %.3f}\n",
              kSteps, kW, kH, double(kRadius), Percentile(stepMs, 0.5), Percentile(stepMs, 0.99),
              Percentile(fieldMs, 0.5), Percentile(plainMs, 0.5), Percentile(plainMs, 0.99));
  return 0;
}
