// Colour conversion throughput in megapixels per second, sRGB to Adobe RGB (1998), relative
// colorimetric with black-point compensation, on a 6000 x 4000 image: the profile handles'
// conversion (in-memory and paged images, one band and four) beside one Little CMS call over
// the whole contiguous buffer, and the command-line peers tificc and `vips icc_transform` on
// the same pixels (whole commands, file reading and writing included; `vips copy` of the same
// files gives that share). 8-bit RGBA and 16-bit RGB.
// Run: bench_colour --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <lcms2.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProduct.h"

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr size_t kPixels = size_t(kWidth) * kHeight;
enum Format { kRGBA8 = 0, kRGB16 = 1 };

int Channels(int format) { return format == kRGBA8 ? 4 : 3; }
int Bytes(int format) { return format == kRGBA8 ? 1 : 2; }

// Colour management started in a scratch home (unless ZELK_HOME is set) and the two profiles.
struct Colour {
  std::string home;
  QVColorProfileRef srgb = nullptr, adobe = nullptr;
  std::string adobeFile;

  Colour() {
    if (!getenv("ZELK_HOME")) {
      char pattern[] = "/tmp/zelk-bench-colour-XXXXXX";
      home = mkdtemp(pattern);
      setenv("ZELK_HOME", home.c_str(), 1);
    }
    QVColorProfileInitialize(QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr));
    srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("ZELK_HOME"))) {
      if (entry.path().filename() == "AdobeRGB1998.icc") adobeFile = entry.path().string();
    }
  }
  ~Colour() {
    if (!home.empty()) std::filesystem::remove_all(home);
  }
};

Colour& Shared() {
  static Colour colour;
  return colour;
}

// Random samples (no two neighbours alike, so no cached colour helps anyone).
const std::vector<uint8_t>& Samples(int format) {
  static std::map<int, std::vector<uint8_t>> samples;
  std::vector<uint8_t>& s = samples[format];
  if (s.empty()) {
    std::mt19937 rng(7 + format);
    s.resize(kPixels * Channels(format) * Bytes(format));
    for (auto& v : s) v = static_cast<uint8_t>(rng() >> 24);
  }
  return s;
}

struct ImagePair {
  QVImageRef source = nullptr, destination = nullptr;
};

// Source and destination images of one format and record kind (1 memory, 2 paged), made once.
const ImagePair& Images(int format, int kind) {
  static std::map<std::pair<int, int>, ImagePair> images;
  ImagePair& pair = images[{format, kind}];
  if (!pair.source) {
    const _QVRect bounds = {0, 0, kWidth, kHeight};
    const int32_t alpha = format == kRGBA8;
    QVImageCreateWithParams2(bounds, Bytes(format) * 8, Channels(format), kQVColorSpaceRGB, alpha, kind, &pair.source);
    QVImageCreateWithParams2(bounds, Bytes(format) * 8, Channels(format), kQVColorSpaceRGB, alpha, kind,
                             &pair.destination);
    QVImageWrite2(pair.source, bounds, QVImageGetLoPlane(pair.source), -1, Samples(format).data(), 0, 0);
  }
  return pair;
}

void Rate(benchmark::State& state) {
  state.counters["MPix/s"] =
      benchmark::Counter(double(kPixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Own(benchmark::State& state) {
  const int format = int(state.range(0)), kind = int(state.range(1)), bands = int(state.range(2));
  Colour& colour = Shared();
  const ImagePair& images = Images(format, kind);
  for (auto _ : state) {
    const int err = QVColorProfileConvertProfile2(colour.srgb, colour.adobe, images.source, images.destination,
                                                  {0, 0, kWidth, kHeight}, bands, kQVColorProfileRenderIntentRelative);
    if (err) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  Rate(state);
}

// Little CMS called directly: the transform made and applied to the whole buffer at once.
void Direct(benchmark::State& state) {
  const int format = int(state.range(0));
  Colour& colour = Shared();
  const std::vector<uint8_t>& in = Samples(format);
  std::vector<uint8_t> out(in.size());
  CFDataRef srgbBytes = QVColorProfileCreateICCData(colour.srgb),
            adobeBytes = QVColorProfileCreateICCData(colour.adobe);
  cmsHPROFILE from = cmsOpenProfileFromMem(CFDataGetBytePtr(srgbBytes), cmsUInt32Number(CFDataGetLength(srgbBytes)));
  cmsHPROFILE to = cmsOpenProfileFromMem(CFDataGetBytePtr(adobeBytes), cmsUInt32Number(CFDataGetLength(adobeBytes)));
  const cmsUInt32Number type = format == kRGBA8 ? TYPE_RGBA_8 : TYPE_RGB_16;
  for (auto _ : state) {
    cmsHTRANSFORM t =
        cmsCreateTransform(from, type, to, type, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    cmsDoTransform(t, in.data(), out.data(), cmsUInt32Number(kPixels));
    cmsDeleteTransform(t);
    benchmark::DoNotOptimize(out.data());
  }
  cmsCloseProfile(from);
  cmsCloseProfile(to);
  CFRelease(srgbBytes);
  CFRelease(adobeBytes);
  Rate(state);
}

// ---- command-line peers on files of the same pixels ----

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// "in8.tif"/"in8.v" (RGBA, 8 bits) and "in16.tif"/"in16.v" (RGB, 16 bits) in the scratch home.
std::string PeerFile(int format, const char* extension) {
  const std::string dir = std::string(getenv("ZELK_HOME")) + "/peers";
  const std::string base = dir + (format == kRGBA8 ? "/in8" : "/in16");
  const std::string file = base + extension;
  if (std::filesystem::exists(file)) return file;
  std::filesystem::create_directories(dir);
  const std::string ppm = base + ".ppm";
  if (!std::filesystem::exists(ppm)) {
    // The colour samples as a PPM (16-bit samples big-endian); vips adds the alpha band.
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n" << (format == kRGBA8 ? 255 : 65535) << "\n";
    const std::vector<uint8_t>& s = Samples(format);
    const int c = Channels(format), b = Bytes(format);
    std::vector<uint8_t> row(size_t(kWidth) * 3 * b);
    for (size_t y = 0; y < size_t(kHeight); ++y) {
      for (size_t x = 0; x < size_t(kWidth); ++x) {
        for (int k = 0; k < 3; ++k) {
          const uint8_t* sample = &s[((y * kWidth + x) * c + k) * b];
          for (int i = 0; i < b; ++i) row[(x * 3 + k) * b + i] = sample[b - 1 - i];
        }
      }
      out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
  }
  const std::string cmd = format == kRGBA8 ? "vips bandjoin_const '" + ppm + "' '" + file + "' 255"
                                           : "vips copy '" + ppm + "' '" + file + "'";
  std::system(cmd.c_str());
  return file;
}

// Times one shell command per iteration (wall clock).
void Command(benchmark::State& state, const std::string& cmd) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError(("failed: " + cmd).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Rate(state);
}

void Tificc(benchmark::State& state) {
  const int format = int(state.range(0));
  if (!Have("tificc") || !Have("vips")) return state.SkipWithError("tificc or vips missing");
  const std::string in = PeerFile(format, ".tif"), out = std::string(getenv("ZELK_HOME")) + "/peers/out.tif";
  Command(state, "tificc -t1 -b -w" + std::to_string(Bytes(format) * 8) + " '-i*sRGB' '-o" + Shared().adobeFile +
                     "' '" + in + "' '" + out + "'");
}

void Vips(benchmark::State& state) {
  const int format = int(state.range(0)), threads = int(state.range(1));
  if (!Have("vips")) return state.SkipWithError("vips missing");
  const std::string in = PeerFile(format, ".v"), out = std::string(getenv("ZELK_HOME")) + "/peers/out.v";
  Command(state, "VIPS_CONCURRENCY=" + std::to_string(threads) + " vips icc_transform '" + in + "' '" + out + "' '" +
                     Shared().adobeFile +
                     "' --input-profile srgb --intent relative --black-point-compensation --depth " +
                     std::to_string(Bytes(format) * 8));
}

// The file share of the peers' figures: reading and writing the same files without converting.
void VipsCopy(benchmark::State& state) {
  const int format = int(state.range(0));
  const char* extension = state.range(1) ? ".v" : ".tif";
  if (!Have("vips")) return state.SkipWithError("vips missing");
  const std::string in = PeerFile(format, extension);
  Command(state, "vips copy '" + in + "' '" + std::string(getenv("ZELK_HOME")) + "/peers/copy" + extension + "'");
}

// With --benchmark_repetitions, "best" is the fastest repetition's time, the figure least
// disturbed by other work on a busy machine.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("best", Least, benchmark::StatisticUnit::kTime);
}
void Manual(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->ComputeStatistics("best", Least, benchmark::StatisticUnit::kTime);
}

}  // namespace

// format 0: RGBA 8 bits, 1: RGB 16 bits; record 1: in memory, 2: paged.
BENCHMARK(Own)->ArgNames({"format", "record", "bands"})->ArgsProduct({{0, 1}, {1, 2}, {1, 4}})->Apply(Timed);
BENCHMARK(Direct)->ArgNames({"format"})->Args({0})->Args({1})->Apply(Timed);
BENCHMARK(Tificc)->ArgNames({"format"})->Args({0})->Args({1})->Apply(Manual);
BENCHMARK(Vips)->ArgNames({"format", "threads"})->ArgsProduct({{0, 1}, {1, 4}})->Apply(Manual);
BENCHMARK(VipsCopy)->ArgNames({"format", "v"})->ArgsProduct({{0, 1}, {0, 1}})->Apply(Manual);

BENCHMARK_MAIN();
