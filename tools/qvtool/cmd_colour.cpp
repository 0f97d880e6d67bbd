// qvtool colour and convert-colour: one 8-bit colour (through the float conversion, or the 8-bit
// one with --bytes), or a whole PGM/PPM/PAM image, converted between two colour profiles.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PamIO.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProduct.h"
#include "QVToolCommands.h"

namespace {

// Options shared by both commands.
struct ColourOptions {
  std::vector<std::string> positional;
  std::string from, to;
  QVColorProfileRenderIntent intent = kQVColorProfileRenderIntentRelative;
  int32_t threads = 1;
  bool bytes = false;  // colour: convert through the 8-bit interface
};

bool ParseInt(const std::string& s, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return errno == 0 && end != s.c_str() && *end == '\0' && out >= min && out <= max;
}

bool ParseOptions(const qvtool::Args& args, ColourOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    long value = 0;
    if (a == "--from" && hasValue) {
      options.from = args[++i];
    } else if (a == "--to" && hasValue) {
      options.to = args[++i];
    } else if (a == "--intent" && hasValue) {
      if (!ParseInt(args[++i], -1000, 1000, value)) return false;
      options.intent = static_cast<QVColorProfileRenderIntent>(value);
    } else if (a == "--bytes") {
      options.bytes = true;
    } else if (a == "--threads" && hasValue) {
      if (!ParseInt(args[++i], -4096, 4096, value)) return false;
      options.threads = static_cast<int32_t>(value);
    } else {
      options.positional.push_back(a);
    }
  }
  return !options.from.empty() && !options.to.empty();
}

CFStringRef CreateText(const std::string& text) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()),
                                 kCFStringEncodingUTF8, false);
}

// A profile from a standard code (srgb, 1998, prop, pp22), an ICC file, or a name: a standard
// profile's file or display name, a registered or installed profile's name.
QVColorProfileRef OpenProfile(const std::string& arg) {
  struct Code {
    const char* text;
    QVColorProfileStandardProfile code;
  };
  for (const Code& c : {Code{"srgb", kQVColorProfileStandardSRGB}, Code{"1998", kQVColorProfileStandardAdobeRGB1998},
                        Code{"prop", kQVColorProfileStandardProPhoto}, Code{"pp22", kQVColorProfileStandardProPhoto22}}) {
    if (arg == c.text) return QVColorProfileCreateStandard(c.code);
  }
  std::ifstream file(arg, std::ios::binary);
  if (file) {
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
    QVColorProfileRef profile = QVColorProfileCreate();
    const int err = QVColorProfileSetICCData(profile, data);
    CFRelease(data);
    if (err == 0) return profile;
    QVColorProfileRelease(profile);
    return nullptr;
  }
  CFStringRef name = CreateText(arg);
  if (!name) return nullptr;
  const QVColorProfileStandardProfile code = QVColorProfileGetStandardFromName(name);
  QVColorProfileRef profile = code > kQVColorProfileStandardOther ? QVColorProfileCreateStandard(code)
                                                                  : QVColorProfileCreateDeviceNamed(name);
  CFRelease(name);
  return profile;
}

// Starts colour management (the "Profiles" folders and their standard files) and opens both
// profiles; false after saying why.
bool OpenProfiles(const char* command, const ColourOptions& options, QVColorProfileRef* from, QVColorProfileRef* to) {
  if (int err = QVColorProfileInitialize(QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr)))
    std::fprintf(stderr, "%s: colour management started with %d\n", command, err);
  *from = OpenProfile(options.from);
  *to = OpenProfile(options.to);
  if (*from && *to) return true;
  std::fprintf(stderr, "%s: cannot open the profile '%s'\n", command, (*from ? options.to : options.from).c_str());
  if (*from) QVColorProfileRelease(*from);
  if (*to) QVColorProfileRelease(*to);
  return false;
}

int Colour(const qvtool::Args& args) {
  ColourOptions options;
  long rgb[3] = {0, 0, 0};
  if (!ParseOptions(args, options) || options.positional.size() != 3 || !ParseInt(options.positional[0], 0, 255, rgb[0]) ||
      !ParseInt(options.positional[1], 0, 255, rgb[1]) || !ParseInt(options.positional[2], 0, 255, rgb[2])) {
    std::fprintf(stderr, "usage: qvtool colour R G B --from PROFILE --to PROFILE [--intent N] [--bytes]\n");
    return 2;
  }
  QVColorProfileRef from = nullptr, to = nullptr;
  if (!OpenProfiles("colour", options, &from, &to)) return 1;
  int err;
  int out[3];
  if (options.bytes) {
    uint8_t r = static_cast<uint8_t>(rgb[0]), g = static_cast<uint8_t>(rgb[1]), b = static_cast<uint8_t>(rgb[2]);
    err = QVColorProfileConvertColor(from, to, &r, &g, &b, options.intent);
    out[0] = r;
    out[1] = g;
    out[2] = b;
  } else {
    // The float conversion, rounded to 8 bits at the end: Little CMS's 8-bit transforms trade
    // precision near black, and white-on-white fixing, for speed.
    _QVVec3F c = {float(rgb[0]) / 255.0f, float(rgb[1]) / 255.0f, float(rgb[2]) / 255.0f};
    err = QVColorProfileConvertColorQVVec3F(from, to, &c, options.intent);
    out[0] = static_cast<int>(std::lround(c.x * 255.0f));
    out[1] = static_cast<int>(std::lround(c.y * 255.0f));
    out[2] = static_cast<int>(std::lround(c.z * 255.0f));
  }
  QVColorProfileRelease(from);
  QVColorProfileRelease(to);
  if (err) {
    std::fprintf(stderr, "colour: conversion failed (%d)\n", err);
    return 1;
  }
  std::printf("%d %d %d\n", out[0], out[1], out[2]);
  return 0;
}

int ConvertColour(const qvtool::Args& args) {
  ColourOptions options;
  if (!ParseOptions(args, options) || options.positional.size() != 2) {
    std::fprintf(stderr,
                 "usage: qvtool convert-colour IN OUT --from PROFILE --to PROFILE [--intent N] [--threads N]\n");
    return 2;
  }
  qvtool::PamImage image;
  std::string error;
  if (!qvtool::ReadPam(options.positional[0], image, error)) {
    std::fprintf(stderr, "convert-colour: %s\n", error.c_str());
    return 1;
  }
  if (image.maxval != (image.bytesPerSample == 1 ? 255u : 65535u)) {
    std::fprintf(stderr, "convert-colour: samples must use the full range (maxval 255 or 65535)\n");
    return 1;
  }
  QVColorProfileRef from = nullptr, to = nullptr;
  if (!OpenProfiles("convert-colour", options, &from, &to)) return 1;
  // Gray with or without alpha, RGB with or without alpha: the last of 2 or 4 channels is alpha.
  const QVColorSpaceType space = image.channels <= 2 ? kQVColorSpaceGray : kQVColorSpaceRGB;
  const int32_t alpha = image.channels == 2 || image.channels == 4;
  QVImageRef pixels = nullptr;
  const _QVRect bounds = {0, 0, image.width, image.height};
  int err = QVImageCreateMemory(bounds, image.bytesPerSample * 8, image.channels, space, alpha, image.pixels.data(),
                                &pixels);
  if (err == 0) err = QVColorProfileConvertProfile2(from, to, pixels, pixels, bounds, options.threads, options.intent);
  if (pixels) QVImageRelease(pixels);
  QVColorProfileRelease(from);
  QVColorProfileRelease(to);
  if (err) {
    std::fprintf(stderr, "convert-colour: conversion failed (%d)\n", err);
    return 1;
  }
  const std::string& path = options.positional[1];
  const bool pam = image.channels == 2 || image.channels == 4 ||
                   (path.size() >= 4 && path.compare(path.size() - 4, 4, ".pam") == 0);
  if (!qvtool::WritePam(path, image, pam, error)) {
    std::fprintf(stderr, "convert-colour: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QVTOOL_COMMAND("colour", "R G B --from PROFILE --to PROFILE [--intent N] [--bytes]", Colour);
QVTOOL_COMMAND("convert-colour", "IN OUT --from PROFILE --to PROFILE [--intent N] [--threads N]", ConvertColour);
