// qvtool warp: rotates a binary PGM/PPM/PAM image about its centre through the affine warp of
// the image handle interface; the result has the size of the input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageCommands.h"
#include "PamIO.h"
#include "QVAccelerate.h"
#include "QVImage.h"
#include "QVToolCommands.h"

namespace {

// "R,G,B" (or one value per colour channel), each 0..1.
int ParseColour(const std::string& text, float out[4]) {
  // Returns how many values were read: "0.2,0.5,1" gives 3. Each part must be a number to its last
  // character, so "0.5," fails on the empty part after the comma. Whether the count suits the
  // image is checked by the caller, since the channels aren't known yet.
  int count = 0;
  size_t start = 0;
  while (count < 4) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    const float v = std::strtof(part.c_str(), &end);
    // Written as a negated range test so that "nan" is refused too: every comparison with it is
    // false.
    if (part.empty() || *end != '\0' || !(v >= 0 && v <= 1))
      throw qvtool::UsageError("--background takes one number from 0 to 1 per colour channel, not '" + text + "'");
    out[count++] = v;
    if (comma == std::string::npos) return count;
    start = comma + 1;
  }
  // Reached when a comma follows the fourth value; exactly four values return from inside the
  // loop.
  throw qvtool::UsageError("--background takes at most 4 values");
}

// The options are checked first, then the image is read, warped in memory and written whole.
// Unlike a resize, the result can't be bigger than the input, so it is held complete.
int Warp(const qvtool::Invocation& call) {
  const std::string prefix = call.prefix();
  int32_t method = 0;
  // Turns the shared filter names into the warp's own numbers. Lanczos3 is in the shared list, so
  // the option parser lets it through and it has to be refused here; method therefore never stays
  // 0.
  switch (qvtool::FilterFromName(call.text("--filter"))) {
    case qvtool::Filter::kNearest:
      method = 1;
      break;
    case qvtool::Filter::kLinear:
      method = 2;
      break;
    case qvtool::Filter::kCubic:
      method = 3;
      break;
    case qvtool::Filter::kLanczos3:
      throw qvtool::UsageError("the warp has no lanczos3 filter (nearest, linear or cubic)");
  }
  const float degrees = static_cast<float>(call.number("--rotate"));
  float background[4] = {0, 0, 0, 0};
  // A count of 0 means that no background was given, which the tests below rely on; a given one
  // has at least one value.
  const int backgroundCount = call.given("--background") ? ParseColour(call.text("--background"), background) : 0;
  if (backgroundCount && call.flag("--replicate"))
    throw qvtool::UsageError("give --replicate or --background, not both");
  const int32_t threads = qvtool::ThreadCount(call);

  qvtool::PamImage in;
  std::string error;
  if (!qvtool::ReadPam(call.arg(0), qvtool::PamAccess::kReadOnly, in, error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  // Two and four channels carry alpha, as in the tuple types of the format.
  const int32_t alpha = in.channels == 2 || in.channels == 4 ? 1 : 0;
  // Alpha takes no background value: 4 channels need 3 values, 3 need 3, 2 need 1 and 1 needs 1.
  // The test has to wait until the image is read, and it returns 2 where the failures around it
  // return 1.
  if (backgroundCount != 0 && backgroundCount != in.channels - alpha) {
    std::fprintf(stderr, "%sthe background needs %d value(s) for this image\n", prefix.c_str(), in.channels - alpha);
    return 2;
  }
  qvtool::PamImage out;
  out.width = in.width;
  out.height = in.height;
  out.channels = in.channels;
  out.bytesPerSample = in.bytesPerSample;
  out.maxval = in.maxval;
  out.tupleType = in.tupleType;
  // The factor of 4 below is made up of the source, the result and up to two more images' worth
  // for the gathered area. An image of 100 MB is thus tested as 400 MB.
  std::string why;
  // The warp also gathers the source area it reads into one buffer, up to about twice the image.
  if (!qvtool::FitsInMemory(out.pixelBytes() * 4, why)) {
    std::fprintf(stderr, "%sa %d x %d image %s\n", prefix.c_str(), in.width, in.height, why.c_str());
    return 1;
  }
  if (!out.allocatePixels()) {
    std::fprintf(stderr, "%sno memory for the %s result\n", prefix.c_str(), qvtool::SizeText(out.pixelBytes()).c_str());
    return 1;
  }
  QVAccelerateInit();
  QVAccelerateSetBlitThreads(threads);
  const _QVRect bounds = {0, 0, in.width, in.height};
  const int32_t depth = in.bytesPerSample * 8;
  // Three or four channels are RGB with or without alpha, one or two are gray with or without it;
  // this matches the alpha flag worked out above.
  const QVColorSpaceType space = in.channels >= 3 ? kQVColorSpaceRGB : kQVColorSpaceGray;
  QVImageRef source = nullptr, destination = nullptr;
  // Both images are laid over the existing pixel buffers, so the warp writes straight into out,
  // which WritePam reads later. The source was opened read-only and must never be the destination.
  int err = QVImageCreateMemory(bounds, depth, in.channels, space, alpha, in.pixels, &source);
  if (err == 0) err = QVImageCreateMemory(bounds, depth, in.channels, space, alpha, out.pixels, &destination);
  double ms = 0;
  if (err == 0) {
    // The centre is taken in halves of the size, in floating point, so odd sizes keep their half
    // pixel: 641 x 480 turns about 320.5, 240. The scale is 1 on both axes and the shift 0.
    const QVAffineTransform rotation = QVAffineTransformMake(degrees, 1, 1, in.width * 0.5f, in.height * 0.5f, 0, 0);
    // Three cases: the special replicating value, the given colour, or null for the default, which
    // repeats the edge colour with alpha 0. The array has four floats whatever the count, with
    // unset ones at 0.
    const float* edges = call.flag("--replicate") ? kReplicatingEdges : backgroundCount ? background : nullptr;
    const auto start = std::chrono::steady_clock::now();
    err = QVImageTransformImageWithMethod(source, destination, bounds, rotation, edges, method);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // Either image may be null if its creation failed, so each is tested. Releasing them leaves the
  // pixel buffers in place, and out is still written below.
  if (source) QVImageRelease(source);
  if (destination) QVImageRelease(destination);
  if (err != 0) {
    std::fprintf(stderr, "%sthe warp failed: %s\n", prefix.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  if (call.flag("--time")) std::fprintf(stderr, "%s%.2f ms\n", prefix.c_str(), ms);
  if (!qvtool::WritePam(call.arg(1), out, qvtool::IsPamPath(call.arg(1)), error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// The angle may be up to 3600 degrees either way, ten full turns. Two plain arguments are
// required, IN and OUT, which Warp reads as arg(0) and arg(1).
QVTOOL_COMMAND("warp", "IN OUT --rotate DEGREES",
               "Rotates a binary PGM, PPM or PAM image about its centre and writes it to OUT, the same size.\n"
               "What falls outside the source repeats the nearest edge pixel's colour with alpha 0, or the whole "
               "pixel with --replicate, or takes the --background colour.",
               {{"--rotate", qvtool::OptionKind::kFloat, "DEGREES", "rotation angle in degrees", nullptr, -3600, 3600},
                {"--filter", qvtool::OptionKind::kChoice, "NAME", "interpolation filter; lanczos3 is for resize only",
                 "linear", 0, 0, qvtool::kFilterNames},
                {"--replicate", qvtool::OptionKind::kFlag, nullptr, "repeat the edge pixels whole", nullptr},
                {"--background", qvtool::OptionKind::kText, "R,G,B", "background colour, 0 to 1 per colour channel",
                 nullptr},
                qvtool::ThreadsOption(),
                {"--time", qvtool::OptionKind::kFlag, nullptr, "print the warp time to standard error", nullptr}},
               2, 2, Warp);
