// bench_codecs: how decoded rows get into the paged image store and out of it, as the readers
// and writers move them: a 24-megapixel 8-bit RGB image written in bands of 1, 16 (the JPEG
// reader's) and 512 rows into a fresh image each time (its tiles' storage new from the system, as
// in a decode), and read back in bands of about 1 MB (as qvtool writes its output), beside a
// plain memcpy of the same bytes into fresh memory and out of it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "CImageRecMgr.h"
#include "QVImage.h"

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000, kPlanes = 3;
constexpr size_t kRowBytes = size_t(kWidth) * kPlanes;
constexpr int64_t kImageBytes = int64_t(kRowBytes) * kHeight;

const std::vector<uint8_t>& Band() {
  static const std::vector<uint8_t> band = [] {
    std::vector<uint8_t> b(kRowBytes * 512);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 2654435761u >> 24);
    return b;
  }();
  return band;
}

QVImageRef Written(int32_t bandRows) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, kWidth, kHeight}, 8, kPlanes, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled,
                               &image))
    return nullptr;
  for (int32_t y = 0; y < kHeight; y += bandRows) {
    const int32_t rows = std::min(bandRows, kHeight - y);
    if (QVImageWrite2(image, {0, y, kWidth, rows}, 0, kPlanes - 1, Band().data(), int64_t(kRowBytes), 0)) {
      QVImageRelease(image);
      return nullptr;
    }
  }
  return image;
}

void BandWrite(benchmark::State& state) {
  const auto bandRows = int32_t(state.range(0));
  for (auto _ : state) {
    QVImageRef image = Written(bandRows);
    if (!image) {
      state.SkipWithError("the image could not be written");
      return;
    }
    QVImageRelease(image);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kImageBytes);
}
BENCHMARK(BandWrite)->Arg(1)->Arg(16)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BandRead(benchmark::State& state) {
  QVImageRef image = Written(16);
  if (!image) {
    state.SkipWithError("the image could not be written");
    return;
  }
  const int32_t bandRows = int32_t((size_t{1} << 20) / kRowBytes);
  std::vector<uint8_t> band(kRowBytes * size_t(bandRows));
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; y += bandRows) {
      const int32_t rows = std::min(bandRows, kHeight - y);
      if (QVImageRead2(image, {0, y, kWidth, rows}, 0, kPlanes - 1, band.data(), int64_t(kRowBytes), 0))
        state.SkipWithError("the image could not be read");
    }
    benchmark::DoNotOptimize(band.data());
  }
  QVImageRelease(image);
  state.SetBytesProcessed(int64_t(state.iterations()) * kImageBytes);
}
BENCHMARK(BandRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same bytes copied band by band into fresh anonymous memory and read back.
void PlainFreshCopy(benchmark::State& state) {
  const auto bandRows = int32_t(state.range(0));
  std::vector<uint8_t> out(kRowBytes * 64);
  for (auto _ : state) {
    void* made = mmap(nullptr, size_t(kImageBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (made == MAP_FAILED) {
      state.SkipWithError("no memory");
      return;
    }
    auto* image = static_cast<uint8_t*>(made);
    for (int32_t y = 0; y < kHeight; y += bandRows)
      std::memcpy(image + size_t(y) * kRowBytes, Band().data(), size_t(std::min(bandRows, kHeight - y)) * kRowBytes);
    for (int32_t y = 0; y < kHeight; y += 64)
      std::memcpy(out.data(), image + size_t(y) * kRowBytes, size_t(std::min(64, kHeight - y)) * kRowBytes);
    benchmark::DoNotOptimize(out.data());
    munmap(made, size_t(kImageBytes));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kImageBytes);
}
BENCHMARK(PlainFreshCopy)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/zelk-bench-codecs-XXXXXX";
  const char* home = mkdtemp(pattern);
  if (home) setenv("ZELK_HOME", home, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CImageRecMgr::GetSharedInstance().Shutdown();
  std::error_code ignored;
  if (home) std::filesystem::remove_all(home, ignored);
  return 0;
}
