// qvtool warp: rotates a binary PGM/PPM/PAM image about its centre through the affine
// warp of the image handle interface; the result has the size of the input.
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BlitThreads.h"
#include "PamIO.h"
#include "QVAccelerate.h"
#include "QVImage.h"
#include "QVToolCommands.h"

namespace {

bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// "R,G,B" (or one value per colour channel), each 0..1.
bool ParseColour(const std::string& s, float out[4], int* count) {
  *count = 0;
  size_t start = 0;
  while (*count < 4) {
    const size_t comma = s.find(',', start);
    if (!ParseFloat(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), out[*count]))
      return false;
    ++*count;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
  return false;
}

int Warp(const qvtool::Args& args) {
  std::vector<std::string> positional;
  std::string filter = "bilinear";
  float degrees = 0;
  bool haveAngle = false, replicate = false, timing = false;
  float background[4] = {0, 0, 0, 0};
  int backgroundCount = 0;
  long threads = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--rotate" && hasValue) {
      haveAngle = ParseFloat(args[++i], degrees);
      if (!haveAngle) {
        std::fprintf(stderr, "warp: bad angle\n");
        return 2;
      }
    } else if (args[i] == "--filter" && hasValue) {
      filter = args[++i];
    } else if (args[i] == "--background" && hasValue) {
      if (!ParseColour(args[++i], background, &backgroundCount)) {
        std::fprintf(stderr, "warp: bad background colour\n");
        return 2;
      }
    } else if (args[i] == "--replicate") {
      replicate = true;
    } else if (args[i] == "--threads" && hasValue) {
      threads = std::strtol(args[++i].c_str(), nullptr, 10);
      if (threads < 1 || threads > 4096) {
        std::fprintf(stderr, "warp: bad thread count\n");
        return 2;
      }
    } else if (args[i] == "--time") {
      timing = true;
    } else {
      positional.push_back(args[i]);
    }
  }
  int32_t method = 0;
  if (filter == "nearest") method = 1;
  else if (filter == "bilinear") method = 2;
  else if (filter == "bicubic") method = 3;
  if (positional.size() != 2 || !haveAngle || method == 0) {
    std::fprintf(stderr,
                 "usage: qvtool warp IN OUT --rotate DEG [--filter nearest|bilinear|bicubic] "
                 "[--replicate | --background R,G,B] [--threads N] [--time]\n");
    return 2;
  }
  qvtool::PamImage in;
  std::string error;
  if (!qvtool::ReadPam(positional[0], in, error)) {
    std::fprintf(stderr, "warp: %s\n", error.c_str());
    return 1;
  }
  // Two and four channels carry alpha, as in the tuple types of the format.
  const int32_t alpha = in.channels == 2 || in.channels == 4 ? 1 : 0;
  if (backgroundCount != 0 && backgroundCount != in.channels - alpha) {
    std::fprintf(stderr, "warp: the background needs %d values\n", in.channels - alpha);
    return 2;
  }
  QVAccelerateInit();
  if (threads > 0) BlitThreadsSetLimit(static_cast<int>(threads));
  const _QVRect bounds = {0, 0, in.width, in.height};
  const int32_t depth = in.bytesPerSample * 8;
  const QVColorSpaceType space = in.channels >= 3 ? kQVColorSpaceRGB : kQVColorSpaceGray;
  qvtool::PamImage out = in;
  out.pixels.assign(in.pixels.size(), 0);
  QVImageRef source = nullptr, destination = nullptr;
  int err = QVImageCreateMemory(bounds, depth, in.channels, space, alpha, in.pixels.data(), &source);
  if (err == 0) err = QVImageCreateMemory(bounds, depth, in.channels, space, alpha, out.pixels.data(), &destination);
  double ms = 0;
  if (err == 0) {
    const QVAffineTransform rotation =
        QVAffineTransformMake(degrees, 1, 1, in.width * 0.5f, in.height * 0.5f, 0, 0);
    const float* edges = replicate ? kReplicatingEdges : backgroundCount ? background : nullptr;
    const auto start = std::chrono::steady_clock::now();
    err = QVImageTransformImageWithMethod(source, destination, bounds, rotation, edges, method);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  if (source) QVImageRelease(source);
  if (destination) QVImageRelease(destination);
  if (err != 0) {
    std::fprintf(stderr, "warp: failed (%d)\n", err);
    return 1;
  }
  if (timing) std::fprintf(stderr, "warp: %.2f ms\n", ms);
  const std::string& path = positional[1];
  const bool pam = path.size() >= 4 && path.compare(path.size() - 4, 4, ".pam") == 0;
  if (!qvtool::WritePam(path, out, pam, error)) {
    std::fprintf(stderr, "warp: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QVTOOL_COMMAND("warp",
               "IN OUT --rotate DEG [--filter nearest|bilinear|bicubic] [--replicate | --background R,G,B] "
               "[--threads N] [--time]",
               Warp);
