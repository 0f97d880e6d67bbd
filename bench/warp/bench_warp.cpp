// Affine rotation of a 4000 x 3000 8-bit RGBA image by 15 degrees about its centre into an
// image of the same size: the own warp (QVImageTransformImageWithMethod over memory images)
// against OpenCV's cv::warpAffine with the same sampling positions, bilinear and bicubic,
// one thread and all threads. "peak_MB" is the process's peak resident size after the
// case; run each case in its own process (run_warp.sh) to read it per case.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "BlitThreads.h"
#include "QVAccelerate.h"
#include "QVImage.h"

#if ZELK_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kChannels = 4;
constexpr float kDegrees = 15.0f;

std::vector<uint8_t>& Source() {
  static std::vector<uint8_t> image;
  if (image.empty()) {
    std::mt19937 rng(42);
    image.resize(size_t(kWidth) * kHeight * kChannels);
    for (auto& v : image) v = uint8_t(rng() >> 24);
  }
  return image;
}

QVAffineTransform Rotation() { return QVAffineTransformMake(kDegrees, 1, 1, kWidth * 0.5f, kHeight * 0.5f, 0, 0); }

double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void Report(benchmark::State& state) {
  state.counters["MPix/s"] =
      benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMB();
}

int Threads(int arg) { return arg == 0 ? int(std::max(1u, std::thread::hardware_concurrency())) : arg; }

void Args(benchmark::internal::Benchmark* b) {
  for (int method : {2, 3})
    for (int threads : {1, 0}) b->Args({method, threads});
  b->ArgNames({"method", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Own(benchmark::State& state) {
  QVAccelerateInit();
  const int method = int(state.range(0));
  BlitThreadsSetLimit(Threads(int(state.range(1))));
  std::vector<uint8_t>& pixels = Source();
  std::vector<uint8_t> out(pixels.size());
  const _QVRect bounds = {0, 0, kWidth, kHeight};
  QVImageRef source = nullptr, destination = nullptr;
  QVImageCreateMemory(bounds, 8, kChannels, kQVColorSpaceRGB, 1, pixels.data(), &source);
  QVImageCreateMemory(bounds, 8, kChannels, kQVColorSpaceRGB, 1, out.data(), &destination);
  for (auto _ : state) {
    if (QVImageTransformImageWithMethod(source, destination, bounds, Rotation(), kReplicatingEdges, method) != 0) {
      state.SkipWithError("warp failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  QVImageRelease(source);
  QVImageRelease(destination);
  Report(state);
}
BENCHMARK(Own)->Apply(Args);

#if ZELK_BENCH_OPENCV
// The same sampling positions: source = inverse x (x + 0.5, y + 0.5) - 0.5, given to OpenCV
// as an inverse map of integer pixel positions.
cv::Mat InverseMap() {
  const QVAffineTransform m = QVAffineTransformInvert(Rotation());
  const double tx = m.tx + 0.5 * (m.a + m.b) - 0.5, ty = m.ty + 0.5 * (m.c + m.d) - 0.5;
  return (cv::Mat_<double>(2, 3) << m.a, m.b, tx, m.c, m.d, ty);
}

void OpenCV(benchmark::State& state) {
  const int method = int(state.range(0));
  cv::setNumThreads(Threads(int(state.range(1))));
  std::vector<uint8_t>& pixels = Source();
  const cv::Mat source(kHeight, kWidth, CV_8UC4, pixels.data());
  cv::Mat destination(kHeight, kWidth, CV_8UC4);
  const cv::Mat map = InverseMap();
  const int flags = (method == 2 ? cv::INTER_LINEAR : cv::INTER_CUBIC) | cv::WARP_INVERSE_MAP;
  for (auto _ : state) {
    cv::warpAffine(source, destination, map, destination.size(), flags, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(destination.data);
  }
  Report(state);
}
BENCHMARK(OpenCV)->Apply(Args);
#endif

}  // namespace

BENCHMARK_MAIN();
