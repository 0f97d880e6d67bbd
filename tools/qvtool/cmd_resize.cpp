// qvtool resize: resamples a binary PGM/PPM/PAM image through the blitter
// C interface (one blit of the whole destination).
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BlitThreads.h"
#include "PamIO.h"
#include "QVAccelerate.h"
#include "QVBlitter.h"
#include "QVToolCommands.h"

namespace {

bool ParseInt(const std::string& s, int64_t max, int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v <= 0 || v > max) return false;
  out = static_cast<int32_t>(v);
  return true;
}

int Resize(const qvtool::Args& args) {
  std::vector<std::string> positional;
  std::string filter = "lanczos3";
  int32_t threads = 0;
  bool timing = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--filter" && i + 1 < args.size()) {
      filter = args[++i];
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      if (!ParseInt(args[++i], 4096, threads)) {
        std::fprintf(stderr, "resize: bad thread count\n");
        return 2;
      }
    } else if (args[i] == "--time") {
      timing = true;
    } else {
      positional.push_back(args[i]);
    }
  }
  int32_t dw = 0, dh = 0;
  if (positional.size() != 4 || !ParseInt(positional[2], 1 << 20, dw) || !ParseInt(positional[3], 1 << 20, dh)) {
    std::fprintf(stderr, "usage: qvtool resize IN OUT WIDTH HEIGHT [--filter nearest|linear|cubic|lanczos3]\n");
    return 2;
  }
  QVAccelerateBlitMode mode;
  if (filter == "nearest") mode = kQVAccelerateBlitModeNearest;
  else if (filter == "linear") mode = kQVAccelerateBlitModeLinear;
  else if (filter == "cubic") mode = kQVAccelerateBlitModeCubic;
  else if (filter == "lanczos3") mode = kQVAccelerateBlitModeLanczos3;
  else {
    std::fprintf(stderr, "resize: unknown filter '%s'\n", filter.c_str());
    return 2;
  }
  qvtool::PamImage in;
  std::string error;
  if (!qvtool::ReadPam(positional[0], in, error)) {
    std::fprintf(stderr, "resize: %s\n", error.c_str());
    return 1;
  }
  QVAccelerateInit();
  if (threads > 0) BlitThreadsSetLimit(threads);
  const uint32_t depth = static_cast<uint32_t>(in.bytesPerSample * 8);
  if (!QVBlitterSupported(mode, static_cast<uint32_t>(in.channels), depth)) {
    std::fprintf(stderr, "resize: no blitter for filter %s with %d channels of %u bits\n", filter.c_str(),
                 in.channels, depth);
    return 1;
  }
  QVBlitterRef blitter = nullptr;
  int err = QVBlitterCreate({0, 0, in.width, in.height}, {0, 0, dw, dh}, static_cast<uint32_t>(in.channels), depth,
                            mode, &blitter);
  if (err != 0) {
    std::fprintf(stderr, "resize: cannot create the blitter (%d)\n", err);
    return 1;
  }
  qvtool::PamImage out = in;
  out.width = dw;
  out.height = dh;
  out.pixels.assign(out.rowBytes() * dh, 0);
  const _QVRect rect = {0, 0, dw, dh};
  _QVRect core, region;
  const auto start = std::chrono::steady_clock::now();
  err = QVBlitterGetSourceROI(blitter, rect, &core, &region);
  if (err == 0) {
    const uint8_t* src = in.pixels.data() + static_cast<size_t>(region.y) * in.rowBytes() +
                         static_cast<size_t>(region.x) * in.channels * in.bytesPerSample;
    err = QVBlitterBlit(blitter, src, static_cast<uint32_t>(in.rowBytes()), core, region, out.pixels.data(),
                        static_cast<uint32_t>(out.rowBytes()), rect);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  QVBlitterRelease(blitter);
  if (err != 0) {
    std::fprintf(stderr, "resize: blit failed (%d)\n", err);
    return 1;
  }
  if (timing) std::fprintf(stderr, "resize: %.2f ms\n", ms);
  const std::string& path = positional[1];
  const bool pam = path.size() >= 4 && path.compare(path.size() - 4, 4, ".pam") == 0;
  if (!qvtool::WritePam(path, out, pam, error)) {
    std::fprintf(stderr, "resize: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QVTOOL_COMMAND("resize", "IN OUT WIDTH HEIGHT [--filter nearest|linear|cubic|lanczos3] [--threads N] [--time]",
               Resize);
