// A heal stroke of radius 50 px on a 24 MP photo as users wait for it: from the release, the
// source found on the small level the edit controller searches, then the photo rendered at fit
// (1920 across) with the heal on a worker while the main thread ticks every 5 ms (its largest gap);
// and the strokes' own pixel work on their region against OpenCV called directly on the same
// region: the heal's membrane beside cv::seamlessClone, the eraser's fill beside cv::inpaint
// (Telea, plane by plane as the module runs it). One JSON line.
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "QVCoreImage.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"
#include "ToolBenchRender.h"
#include "ToolBenchTiming.h"
#include "render/QVStackRecipe.h"
#include "render/QVStackRenderer.h"
#include "render/QVStackRetouch.h"
#include "render/QVStackSource.h"

namespace {
using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
constexpr int kW = 6000, kH = 4000, kRuns = 10;
constexpr float kRadius = 50.0f, kSpotX = 3000.5f, kSpotY = 2000.5f;
// The region of the strokes' own work: the stroke and its source 150 px to the right.
constexpr int kRegionX = 2900, kRegionY = 1900, kRegionW = 360, kRegionH = 200;
constexpr float kSourceDx = 150.0f;

// A smooth grey ramp with a fine texture, and a dark spot of radius 20 at the centre; 16 bits,
// three samples a pixel.
std::vector<uint16_t> Photo() {
  std::vector<uint16_t> pixels(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t hash = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
      double v = 0.3 + 0.4 * x / double(kW) + 0.02 * double(hash % 101u) / 100.0;
      if (std::hypot(x + 0.5 - kSpotX, y + 0.5 - kSpotY) < 20.0) v = 0.05;
      for (int c = 0; c < 3; ++c)
        pixels[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = uint16_t(std::lround(v * (0.9 + 0.05 * c) * 65535));
    }
  return pixels;
}

stackretouch::Stroke Stroke(stackretouch::Stroke::Kind kind, float x, float y, float dx) {
  stackretouch::Stroke s;
  s.kind = kind;
  s.path = {x, y};
  s.radius = kRadius;
  s.feather = 0.25f;
  s.dx = dx;
  return s;
}

// The median of kRuns runs of f, in milliseconds.
template <class F>
double Median(F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const Clock::time_point start = Clock::now();
    f();
    ms.push_back(Ms(start, Clock::now()));
  }
  return Percentile(ms, 0.5);
}
}  // namespace

int main() {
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
  recipe.scale = 1920.0f / kW;
  const auto render = [&](double& ms) { return toolbench::TimedRender(*renderer.get(), recipe, ms); };
  double ms = 0;
  // The first render decodes the photo and makes its levels: not timed.
  if (int err = render(ms)) {
    std::fprintf(stderr, "render failed: %d\n", err);
    return 1;
  }
  double levelScale = 1.0;
  QVRef<QVCoreStackMips> mips = source->mips(&levelScale);
  if (!mips || !mips->isLoaded()) return 1;
  // The level the edit controller searches: the smallest on which the radius is still 8 pixels.
  int32_t level = 0;
  while (level + 1 < mips->levelCount() && double(kRadius) * levelScale * std::pow(0.5, level + 1) >= 8.0) ++level;
  QVImageRef searched = nullptr;
  if (mips->levelImage(level, searched) != 0) return 1;
  const _QVRect sb = QVImageGetBounds(searched);

  std::vector<double> chooseMs, renderMs, releaseMs, plainMs, gapMs;
  int failures = 0;
  for (int i = 0; i < kRuns; ++i) {
    recipe.retouch.clear();
    render(ms);
    plainMs.push_back(ms);
    const Clock::time_point release = Clock::now();
    float dx = 0, dy = 0;
    if (stackretouch::ChooseSource(searched, double(sb.width) / kW, double(sb.height) / kH, {kSpotX, kSpotY},
                                   kRadius, dx, dy) != 0)
      ++failures;
    const Clock::time_point chosen = Clock::now();
    chooseMs.push_back(Ms(release, chosen));
    stackretouch::Stroke heal = Stroke(stackretouch::Stroke::Kind::kHeal, kSpotX, kSpotY, dx);
    heal.dy = dy;
    recipe.retouch = {heal};
    // The render on a worker, as the preview's; the main thread ticks meanwhile.
    std::atomic<bool> running{true};
    int code = 0;
    double workerMs = 0;
    std::thread worker([&] {
      code = render(workerMs);
      running = false;
    });
    double gap = Ms(release, chosen);  // the search runs on the main thread
    Clock::time_point tick = Clock::now();
    while (running.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const Clock::time_point now = Clock::now();
      gap = std::max(gap, Ms(tick, now));
      tick = now;
    }
    worker.join();
    if (code != 0) ++failures;
    renderMs.push_back(workerMs);
    releaseMs.push_back(Ms(release, Clock::now()));
    gapMs.push_back(gap);
  }
  QVImageRelease(searched);

  // The strokes' own work on their region, against OpenCV on the same region.
  std::vector<uint16_t> region(size_t(kRegionW) * kRegionH * 3);
  for (int y = 0; y < kRegionH; ++y)
    std::copy_n(&pixels[(size_t(kRegionY + y) * kW + kRegionX) * 3], size_t(kRegionW) * 3,
                &region[size_t(y) * kRegionW * 3]);
  QVImageRef part = nullptr;
  if (QVImageCreateMemory({0, 0, kRegionW, kRegionH}, 16, 3, kQVColorSpaceRGB, 0, region.data(), &part) != 0) return 1;
  const float cx = kSpotX - kRegionX, cy = kSpotY - kRegionY;
  const auto apply = [&](const stackretouch::Stroke& s) {
    QVImageRef out = nullptr;
    if (stackretouch::Apply(part, 1.0, 1.0, {s}, out) != 0) ++failures;
    if (out) QVImageRelease(out);
  };
  const double healMs = Median([&] { apply(Stroke(stackretouch::Stroke::Kind::kHeal, cx, cy, kSourceDx)); });
  // How well the heal takes the tone about it: the mean of the healed disc beside the mean the
  // photo has there without the spot (the same ramp; the texture is the source's).
  double toneError = 1.0;
  {
    QVImageRef healed = nullptr;
    if (stackretouch::Apply(part, 1.0, 1.0, {Stroke(stackretouch::Stroke::Kind::kHeal, cx, cy, kSourceDx)}, healed) ==
        0) {
      std::vector<uint16_t> out(region.size());
      QVImageRead(healed, {0, 0, kRegionW, kRegionH}, 0, -1, out.data(), int64_t(kRegionW) * 3 * 2);
      double got = 0, clean = 0;
      for (int y = 0; y < kRegionH; ++y)
        for (int x = 0; x < kRegionW; ++x) {
          if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) >= 0.7 * kRadius) continue;
          const int gx = kRegionX + x;
          got += out[(size_t(y) * kRegionW + size_t(x)) * 3 + 1];
          clean += (0.3 + 0.4 * gx / double(kW) + 0.01) * 0.95 * 65535;
        }
      toneError = std::fabs(got - clean) / clean;
      QVImageRelease(healed);
    }
  }
  const double eraseMs = Median([&] { apply(Stroke(stackretouch::Stroke::Kind::kErase, cx, cy, 0)); });
  QVImageRelease(part);
  // The peers: 8-bit for seamlessClone (it takes no other), 16-bit planes for inpaint.
  const cv::Mat wide(kRegionH, kRegionW, CV_16UC3, region.data());
  cv::Mat narrow;
  wide.convertTo(narrow, CV_8UC3, 1.0 / 257.0);
  cv::Mat disc(kRegionH, kRegionW, CV_8UC1, cv::Scalar(0));
  cv::circle(disc, cv::Point(int(cx + kSourceDx), int(cy)), int(kRadius), cv::Scalar(255), cv::FILLED);
  cv::Mat cloned;
  const double cloneMs =
      Median([&] { cv::seamlessClone(narrow, narrow, disc, cv::Point(int(cx), int(cy)), cloned, cv::NORMAL_CLONE); });
  cv::Mat hole(kRegionH, kRegionW, CV_8UC1, cv::Scalar(0));
  cv::circle(hole, cv::Point(int(cx), int(cy)), int(kRadius), cv::Scalar(255), cv::FILLED);
  const double inpaintMs = Median([&] {
    std::vector<cv::Mat> planes;
    cv::split(wide, planes);
    for (cv::Mat& p : planes) {
      cv::Mat filled;
      cv::inpaint(p, hole, filled, 3.0, cv::INPAINT_TELEA);
      p = filled;
    }
    cv::Mat merged;
    cv::merge(planes, merged);
  });
  const bool module = QVOpenCVModule::calls() != nullptr;
  std::printf("{\"photo\": \"%dx%d\", \"radius\": %.0f, \"searched_level\": %d, \"choose_p50_ms\": %.2f, "
              "\"render_fit_p50_ms\": %.1f, \"render_fit_p99_ms\": %.1f, \"plain_fit_p50_ms\": %.1f, "
              "\"release_to_painted_p50_ms\": %.1f, \"release_to_painted_p99_ms\": %.1f, "
              "\"main_gap_max_ms\": %.1f, \"region\": \"%dx%d\", \"heal_ms\": %.2f, \"seamless_clone_ms\": %.2f, "
              "\"heal_ratio\": %.3f, \"heal_tone_error\": %.4f, \"erase_ms\": %.2f, \"inpaint_telea_ms\": %.2f, \"erase_ratio\": %.3f, "
              "\"opencv_module\": %s, \"failures\": %d}\n",
              kW, kH, double(kRadius), level, Percentile(chooseMs, 0.5), Percentile(renderMs, 0.5),
              Percentile(renderMs, 0.99), Percentile(plainMs, 0.5), Percentile(releaseMs, 0.5),
              Percentile(releaseMs, 0.99), *std::max_element(gapMs.begin(), gapMs.end()), kRegionW, kRegionH, healMs,
              cloneMs, healMs / std::max(1e-9, cloneMs), toneError, eraseMs, inpaintMs, eraseMs / std::max(1e-9, inpaintMs),
              module ? "true" : "false", failures);
  return failures == 0 ? 0 : 1;
}
