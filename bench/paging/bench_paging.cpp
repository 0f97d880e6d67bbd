// bench_paging: a 20000 x 15000 16-bit RGBA paged image written and read tile by tile under a
// 256 MB budget and without one, and random tile reads, beside plain pwrite/pread of the
// same bytes in tile-sized blocks to a file in the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BaseFolders.h"
#include "CImageRecFile.h"
#include "CImageRecMgr.h"
#include "CTileStore.h"

namespace {

constexpr int32_t kWidth = 20000, kHeight = 15000, kPlanes = 4, kDepth = 16;
constexpr int32_t kTile = CImageRecFile::kTileSize;
constexpr size_t kTileBytes = size_t(kTile) * kTile * kPlanes * 2;
constexpr int kRandomReads = 600;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Peak resident memory since the last reset, in MB.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The tile rectangles of the image in row-major order, clipped to the bounds.
std::vector<_QVRect> TileRects() {
  std::vector<_QVRect> rects;
  for (int32_t y = 0; y < kHeight; y += kTile)
    for (int32_t x = 0; x < kWidth; x += kTile)
      rects.push_back({x, y, std::min(kTile, kWidth - x), std::min(kTile, kHeight - y)});
  return rects;
}

double ImageMB() { return double(kWidth) * kHeight * kPlanes * 2 / 1e6; }

std::vector<uint8_t>& Block() {
  static std::vector<uint8_t> block = [] {
    std::vector<uint8_t> b(kTileBytes);
    std::mt19937 random(1);
    for (auto& v : b) v = uint8_t(random());
    return b;
  }();
  return block;
}

std::string ScratchFolder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/zelk-bench-paging-XXXXXX";
    const char* made = mkdtemp(pattern);
    setenv("ZELK_HOME", made ? made : "/tmp", 1);
    const std::string cache = BaseFoldersGetPath(BaseFolderKind::kCacheHome) + "/Zelk";
    BaseFoldersCreatePrivate(cache);
    return cache;
  }();
  return folder;
}

void PagedSequential(benchmark::State& state) {
  ScratchFolder();
  const int64_t budgetMB = state.range(0);
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  manager.SetCacheMemAbsolute(budgetMB > 0 ? budgetMB * 1024 * 1024 : INT64_MAX);
  const auto rects = TileRects();
  std::vector<uint8_t> out(kTileBytes);
  double writeSeconds = 0, readSeconds = 0, peak = 0;
  uint64_t scratch = 0;
  for (auto _ : state) {
    ResetPeak();
    CTileStoreFile* store = manager.GetStore();
    const uint64_t before = store->GetBytesWritten() + store->GetBytesRead();
    QVRef<CImageRecFile> image(new CImageRecFile());
    image->Initialize({0, 0, kWidth, kHeight}, kDepth, kPlanes, 2, 1, kQVImageDataSourceTiled, true);
    auto start = std::chrono::steady_clock::now();
    for (const _QVRect& r : rects)
      if (image->Write(r, 0, -1, Block().data(), 0, 0) != 0) state.SkipWithError("write failed");
    writeSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (const _QVRect& r : rects) {
      if (image->Read(r, 0, -1, out.data(), 0, 0) != 0) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(out.data());
    }
    readSeconds = Seconds(start);
    scratch = store->GetBytesWritten() + store->GetBytesRead() - before;
    peak = PeakMB();
  }
  state.counters["write_MBps"] = ImageMB() / writeSeconds;
  state.counters["read_MBps"] = ImageMB() / readSeconds;
  state.counters["seconds"] = writeSeconds + readSeconds;
  state.counters["scratch_MB"] = double(scratch) / 1e6;
  state.counters["peak_RSS_MB"] = peak;
}

// Plain file I/O of the same bytes in tile-sized blocks. With range(0) = 0 every block comes
// from (and goes to) one buffer that stays in the processor's cache; with a number of MB it
// cycles through that much memory, as the tile cache's blocks do under its budget. With
// range(1) = 1 each block's disk space is reserved (fallocate, size kept) just before it is
// first written, as the tile store does for a slot.
void PlainSequential(benchmark::State& state) {
  const std::string path = ScratchFolder() + "/plain.bin";
  const size_t tiles = TileRects().size();
  const size_t buffers = state.range(0) > 0 ? size_t(state.range(0)) * 1024 * 1024 / kTileBytes : 1;
  const bool reserve = state.range(1) != 0;
  std::vector<std::vector<uint8_t>> pool(buffers, Block());
  std::vector<uint8_t>& out = pool[0];
  double writeSeconds = 0, readSeconds = 0, peak = 0;
  for (auto _ : state) {
    ResetPeak();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < tiles; ++i) {
      if (reserve) (void)fallocate(fd, FALLOC_FL_KEEP_SIZE, off_t(i * kTileBytes), off_t(kTileBytes));
      if (pwrite(fd, pool[i % buffers].data(), kTileBytes, off_t(i * kTileBytes)) != ssize_t(kTileBytes))
        state.SkipWithError("pwrite failed");
    }
    writeSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < tiles; ++i) {
      auto& into = pool[i % buffers];
      if (pread(fd, into.data(), kTileBytes, off_t(i * kTileBytes)) != ssize_t(kTileBytes))
        state.SkipWithError("pread failed");
      benchmark::DoNotOptimize(into.data());
    }
    readSeconds = Seconds(start);
    close(fd);
    unlink(path.c_str());
    peak = PeakMB();
  }
  (void)out;
  // The same image bytes, moved as whole tiles.
  const double mb = double(tiles) * kTileBytes / 1e6;
  state.counters["write_MBps"] = mb / writeSeconds;
  state.counters["read_MBps"] = mb / readSeconds;
  state.counters["seconds"] = writeSeconds + readSeconds;
  state.counters["scratch_MB"] = 2 * mb;
  state.counters["peak_RSS_MB"] = peak;
}

std::vector<size_t> RandomTiles(size_t count) {
  std::mt19937 random(42);
  std::uniform_int_distribution<size_t> pick(0, count - 1);
  std::vector<size_t> order(kRandomReads);
  for (auto& i : order) i = pick(random);
  return order;
}

void PagedRandom(benchmark::State& state) {
  ScratchFolder();
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  manager.SetCacheMemAbsolute(256LL * 1024 * 1024);
  const auto rects = TileRects();
  const auto order = RandomTiles(rects.size());
  std::vector<uint8_t> out(kTileBytes);
  QVRef<CImageRecFile> image(new CImageRecFile());
  image->Initialize({0, 0, kWidth, kHeight}, kDepth, kPlanes, 2, 1, kQVImageDataSourceTiled, true);
  for (const _QVRect& r : rects) image->Write(r, 0, -1, Block().data(), 0, 0);
  // The whole image in the store, as the plain file holds it: the changed tiles still in
  // memory are saved now rather than by the first random reads that purge them.
  if (image->Purge() != 0) state.SkipWithError("purge failed");
  for (auto _ : state) {
    for (size_t i : order) {
      if (image->Read(rects[i], 0, -1, out.data(), 0, 0) != 0) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["tiles_per_s"] =
      benchmark::Counter(double(kRandomReads), benchmark::Counter::kIsIterationInvariantRate);
}

// Random tile reads with pread, into one buffer (range(0) = 0) or cycling through that many
// MB of buffers, as the tile cache's blocks do under its budget.
void PlainRandom(benchmark::State& state) {
  const std::string path = ScratchFolder() + "/plain-random.bin";
  const size_t tiles = TileRects().size();
  const auto order = RandomTiles(tiles);
  const size_t buffers = state.range(0) > 0 ? size_t(state.range(0)) * 1024 * 1024 / kTileBytes : 1;
  std::vector<std::vector<uint8_t>> pool(buffers, std::vector<uint8_t>(kTileBytes));
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  for (size_t i = 0; i < tiles; ++i) (void)!pwrite(fd, Block().data(), kTileBytes, off_t(i * kTileBytes));
  size_t next = 0;
  for (auto _ : state) {
    for (size_t i : order) {
      auto& into = pool[next++ % buffers];
      if (pread(fd, into.data(), kTileBytes, off_t(i * kTileBytes)) != ssize_t(kTileBytes))
        state.SkipWithError("pread failed");
      benchmark::DoNotOptimize(into.data());
    }
  }
  close(fd);
  unlink(path.c_str());
  state.counters["tiles_per_s"] =
      benchmark::Counter(double(kRandomReads), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(PagedSequential)
    ->Arg(256)
    ->Arg(0)
    ->ArgName("budget_mb")
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(PlainSequential)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({256, 0})
    ->Args({256, 1})
    ->ArgNames({"buffers_mb", "reserve"})
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(PagedRandom)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRandom)
    ->Arg(0)
    ->Arg(256)
    ->ArgName("buffers_mb")
    ->Iterations(3)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CImageRecMgr::GetSharedInstance().Shutdown();
  std::error_code ec;
  const std::string home = getenv("ZELK_HOME") ? getenv("ZELK_HOME") : "";
  if (home.rfind("/tmp/zelk-bench-paging-", 0) == 0) system(("rm -rf " + home).c_str());
  return 0;
}
