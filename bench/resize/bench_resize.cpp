// Resampling throughput in source megapixels per second: the own blitters
// (set-up and blit of the whole image) against OpenCV's cv::resize and
// libvips' vips_resize with the closest filters, 8-bit RGBA and 16-bit RGB,
// one thread and all threads, the three programs side by side for each case.
// `--benchmark_repetitions=N` adds a "best" aggregate (the fastest
// repetition's time) for runs on a busy machine; with
// `--benchmark_enable_random_interleaving=true` the repetitions are spread
// over the whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BlitThreads.h"
#include "QVAccelerate.h"
#include "QVBlitter.h"

#if ZELK_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if ZELK_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

template <class T>
const std::vector<T>& Source(int channels) {
  static std::vector<T> images[5];
  std::vector<T>& img = images[channels];
  if (img.empty()) {
    std::mt19937 rng(42);
    img.resize(static_cast<size_t>(kWidth) * kHeight * channels);
    for (auto& v : img) v = static_cast<T>(rng() >> (sizeof(T) == 1 ? 24 : 16));
  }
  return img;
}

// The fastest repetition's time (its MPix/s is 12 / seconds; the statistic
// of the rate counter itself is its lowest value).
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// One configuration (filter, scale factor x 100, threads) of one program.
void Setup(benchmark::internal::Benchmark* b, int mode, int scale, int threads) {
  b->Args({mode, scale, threads})->ArgNames({"filter", "scale%", "threads"});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
  b->ComputeStatistics("best", Least, benchmark::StatisticUnit::kTime);
}

void Rate(benchmark::State& state) {
  state.counters["MPix/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

template <class T, int C>
void Own(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int dw = kWidth * static_cast<int>(state.range(1)) / 100, dh = kHeight * static_cast<int>(state.range(1)) / 100;
  QVAccelerateInit();
  BlitThreadsSetLimit(static_cast<int>(state.range(2)));
  const std::vector<T>& src = Source<T>(C);
  std::vector<T> dst(static_cast<size_t>(dw) * dh * C);
  for (auto _ : state) {
    QVBlitterRef b = nullptr;
    if (QVBlitterCreate({0, 0, kWidth, kHeight}, {0, 0, dw, dh}, C, sizeof(T) * 8, mode, &b) != 0) {
      state.SkipWithError("create failed");
      break;
    }
    _QVRect core, filter;
    QVBlitterGetSourceROI(b, {0, 0, dw, dh}, &core, &filter);
    QVBlitterBlit(b, src.data(), kWidth * C * sizeof(T), core, filter, dst.data(), dw * C * sizeof(T), {0, 0, dw, dh});
    QVBlitterRelease(b);
    benchmark::DoNotOptimize(dst.data());
  }
  BlitThreadsSetLimit(0);
  Rate(state);
}

#if ZELK_BENCH_OPENCV
// Closest OpenCV filters: INTER_AREA when shrinking with the linear filter
// (OpenCV's only antialiased shrink), else INTER_LINEAR, INTER_CUBIC
// (a = -0.75) and INTER_LANCZOS4, which do not widen when shrinking.
template <class T, int C>
void OpenCV(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int scale = static_cast<int>(state.range(1));
  const int dw = kWidth * scale / 100, dh = kHeight * scale / 100;
  cv::setNumThreads(static_cast<int>(state.range(2)));
  const std::vector<T>& src = Source<T>(C);
  const int type = CV_MAKETYPE(sizeof(T) == 1 ? CV_8U : CV_16U, C);
  const cv::Mat in(kHeight, kWidth, type, const_cast<T*>(src.data()));
  cv::Mat out(dh, dw, type);
  const int interpolation = mode == 1   ? (scale < 100 ? cv::INTER_AREA : cv::INTER_LINEAR)
                            : mode == 2 ? cv::INTER_CUBIC
                                        : cv::INTER_LANCZOS4;
  for (auto _ : state) {
    cv::resize(in, out, cv::Size(dw, dh), 0, 0, interpolation);
    benchmark::DoNotOptimize(out.data);
  }
  Rate(state);
}
#endif

#if ZELK_BENCH_VIPS
// vips_resize with the same kernel: linear, cubic (Catmull-Rom in libvips),
// Lanczos-3. "gap" 0 keeps it from box-shrinking first, so a shrink is one
// reduce with the kernel widened by the whole factor, like the blitters'.
// Enlarging goes through vips_affine with its bilinear or bicubic
// interpolator. The operation cache is off, so every iteration computes, and
// the result is written to memory (one copy of the output).
template <class T, int C>
void Vips(benchmark::State& state) {
  static const bool started = VIPS_INIT("bench_resize") == 0;
  if (!started) {
    state.SkipWithError("vips_init failed");
    return;
  }
  vips_cache_set_max(0);
  const int mode = static_cast<int>(state.range(0));
  const double scale = static_cast<double>(state.range(1)) / 100.0;
  vips_concurrency_set(static_cast<int>(state.range(2)));
  const std::vector<T>& src = Source<T>(C);
  const VipsKernel kernel = mode == 1 ? VIPS_KERNEL_LINEAR : mode == 2 ? VIPS_KERNEL_CUBIC : VIPS_KERNEL_LANCZOS3;
  for (auto _ : state) {
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * sizeof(T), kWidth, kHeight, C,
                                               sizeof(T) == 1 ? VIPS_FORMAT_UCHAR : VIPS_FORMAT_USHORT);
    VipsImage* out = nullptr;
    if (!in || vips_resize(in, &out, scale, "kernel", kernel, "gap", 0.0, nullptr) != 0) {
      if (in) g_object_unref(in);
      state.SkipWithError("vips_resize failed");
      break;
    }
    size_t bytes = 0;
    void* pixels = vips_image_write_to_memory(out, &bytes);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(out);
    g_object_unref(in);
    if (!pixels) {
      state.SkipWithError("vips computation failed");
      break;
    }
  }
  Rate(state);
}
#endif

// The programs side by side for each configuration, so that a change in the
// machine's load between configurations does not favour one of them.
template <class T, int C>
void Register(const char* image) {
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int mode = 1; mode <= 3; ++mode)
    for (int scale : {50, 25, 10, 200})
      for (int t : {1, threads}) {
        Setup(benchmark::RegisterBenchmark((std::string("Own/") + image).c_str(), Own<T, C>), mode, scale, t);
#if ZELK_BENCH_OPENCV
        Setup(benchmark::RegisterBenchmark((std::string("OpenCV/") + image).c_str(), OpenCV<T, C>), mode, scale, t);
#endif
#if ZELK_BENCH_VIPS
        Setup(benchmark::RegisterBenchmark((std::string("Vips/") + image).c_str(), Vips<T, C>), mode, scale, t);
#endif
      }
}

}  // namespace

int main(int argc, char** argv) {
  Register<uint8_t, 4>("RGBA8");
  Register<uint16_t, 3>("RGB16");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
