// qvtool colour and convert-colour: 8-bit colours (through the float conversion, or the 8-bit
// one with --bytes), or a whole PGM/PPM/PAM image, converted between two colour profiles.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"
#include "ImageCommands.h"
#include "PamIO.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProduct.h"
#include "QVToolCommands.h"

namespace {

// Converts either colours typed as operands or a whole image from one colour profile to another.
// Both commands read their options first, then open the two profiles through the same helper,
// convert, release the profiles, and only then report or write the result. The helper hands over
// either two open profiles, which the command must release, or none. Image samples are converted
// in place in the memory the reader filled, and the writer takes them from there.
const qvtool::Option kFrom = {"--from", qvtool::OptionKind::kText, "PROFILE",
                              "source profile: srgb, 1998, prop, pp22, an ICC file or a profile name", nullptr};
const qvtool::Option kTo = {"--to", qvtool::OptionKind::kText, "PROFILE", "target profile, as --from", nullptr};
// The table holds the value to 0 to 3 before a handler casts it to the enum; without the option
// the handlers get 2.
const qvtool::Option kIntent = {"--intent", qvtool::OptionKind::kInt,
                                "N",        "rendering intent: 1 perceptual, any other relative colorimetric",
                                "2",        0,
                                3};

// The caller releases the string. It is null when text is not valid UTF-8, which OpenProfile tests
// before using it.
CFStringRef CreateText(const std::string& text) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                 static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
}

// A profile from a standard code (srgb, 1998, prop, pp22), an ICC file, or a name: a standard
// profile's file or display name, a registered or installed profile's name.
QVColorProfileRef OpenProfile(const std::string& arg) {
  struct Code {
    const char* text;
    QVColorProfileStandardProfile code;
  };
  for (const Code& c :
       {Code{"srgb", kQVColorProfileStandardSRGB}, Code{"1998", kQVColorProfileStandardAdobeRGB1998},
        Code{"prop", kQVColorProfileStandardProPhoto}, Code{"pp22", kQVColorProfileStandardProPhoto22}}) {
    // Codes are compared exactly and before the disk is looked at, so a file called srgb in the
    // current folder is reached only by a longer path such as ./srgb.
    if (arg == c.text) return QVColorProfileCreateStandard(c.code);
  }
  std::string bytes;
  // Once the file can be read, the argument counts as a file: bytes refused as ICC data give null,
  // and the argument is not tried again as a profile name.
  if (qvtool::ReadWholeFile(arg, bytes)) {
    CFDataRef data =
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
    QVColorProfileRef profile = QVColorProfileCreate();
    const int err = QVColorProfileSetICCData(profile, data);
    CFRelease(data);
    if (err == 0) return profile;
    QVColorProfileRelease(profile);
    return nullptr;
  }
  CFStringRef name = CreateText(arg);
  if (!name) return nullptr;
  // Standard names come first; a code not above kQVColorProfileStandardOther means the name is
  // none of them, and it is then looked up as a device profile.
  const QVColorProfileStandardProfile code = QVColorProfileGetStandardFromName(name);
  QVColorProfileRef profile =
      code > kQVColorProfileStandardOther ? QVColorProfileCreateStandard(code) : QVColorProfileCreateDeviceNamed(name);
  CFRelease(name);
  return profile;
}

// Starts colour management (the "Profiles" folders and their standard files) and opens both
// profiles; false after saying why.
bool OpenProfiles(const qvtool::Invocation& call, QVColorProfileRef* from, QVColorProfileRef* to) {
  const std::string prefix = call.prefix();
  // A start-up error is only reported: the profiles are still tried, and their opening decides
  // whether the command goes on.
  if (int err = QVColorProfileInitialize(QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr)))
    std::fprintf(stderr, "%scolour management started with %d\n", prefix.c_str(), err);
  *from = OpenProfile(call.text("--from"));
  *to = OpenProfile(call.text("--to"));
  // Both are opened before either is tested, so on failure the one that did open is released
  // below. When both fail, the message names --from only.
  if (*from && *to) return true;
  std::fprintf(stderr,
               "%sno profile '%s': not srgb, 1998, prop or pp22, not a readable ICC file, not a known profile name\n",
               prefix.c_str(), call.text(*from ? "--to" : "--from").c_str());
  if (*from) QVColorProfileRelease(*from);
  if (*to) QVColorProfileRelease(*to);
  return false;
}

int Colour(const qvtool::Invocation& call) {
  // Operands and options are read before any profile is opened, so a UsageError thrown up here
  // leaves no reference behind. Four operands pass the table's count of 3 to 768 but are refused
  // here.
  if (call.args().size() % 3 != 0) throw qvtool::UsageError("colours are given as R G B triples");
  std::vector<std::array<int64_t, 3>> colours;
  for (size_t i = 0; i < call.args().size(); i += 3)
    colours.push_back({call.intArg(i, "R", 0, 255), call.intArg(i + 1, "G", 0, 255), call.intArg(i + 2, "B", 0, 255)});
  const QVColorProfileRenderIntent intent = static_cast<QVColorProfileRenderIntent>(call.integer("--intent"));
  QVColorProfileRef from = nullptr, to = nullptr;
  if (!OpenProfiles(call, &from, &to)) return 1;
  int err = 0;
  // Output is collected and printed only after the last colour succeeds: if the third of five
  // fails, nothing reaches stdout and the exit status is 1.
  std::string lines;
  for (const std::array<int64_t, 3>& rgb : colours) {
    int out[3];
    if (call.flag("--bytes")) {
      uint8_t r = static_cast<uint8_t>(rgb[0]), g = static_cast<uint8_t>(rgb[1]), b = static_cast<uint8_t>(rgb[2]);
      err = QVColorProfileConvertColor(from, to, &r, &g, &b, intent);
      out[0] = r;
      out[1] = g;
      out[2] = b;
    } else {
      // The float conversion, rounded to 8 bits at the end: Little CMS's 8-bit transforms trade
      // precision near black, and white-on-white fixing, for speed.
      _QVVec3F c = {float(rgb[0]) / 255.0f, float(rgb[1]) / 255.0f, float(rgb[2]) / 255.0f};
      err = QVColorProfileConvertColorQVVec3F(from, to, &c, intent);
      // Rounds to nearest where a plain cast would cut off: 0.5 gives 127.5 and so 128, not 127.
      out[0] = static_cast<int>(std::lround(c.x * 255.0f));
      out[1] = static_cast<int>(std::lround(c.y * 255.0f));
      out[2] = static_cast<int>(std::lround(c.z * 255.0f));
    }
    // Leaves the loop instead of returning, so that both profiles are released before the error is
    // reported.
    if (err) break;
    lines += std::to_string(out[0]) + " " + std::to_string(out[1]) + " " + std::to_string(out[2]) + "\n";
  }
  QVColorProfileRelease(from);
  QVColorProfileRelease(to);
  if (err) {
    std::fprintf(stderr, "%sconversion failed: %s\n", call.prefix().c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  std::fputs(lines.c_str(), stdout);
  return 0;
}

int ConvertColour(const qvtool::Invocation& call) {
  const std::string prefix = call.prefix();
  const QVColorProfileRenderIntent intent = static_cast<QVColorProfileRenderIntent>(call.integer("--intent"));
  const int32_t threads = qvtool::ThreadCount(call);
  qvtool::PamImage image;
  std::string error;
  // kWritable because the conversion below overwrites the pixels; read-only access may hand back a
  // mapping of the file that cannot be written.
  if (!qvtool::ReadPam(call.arg(0), qvtool::PamAccess::kWritable, image, error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  // The conversion is told only the bits per sample, not maxval. A 16-bit file with maxval 1023
  // would have its white taken as 1023 / 65535, under 2 percent of full scale.
  if (image.maxval != (image.bytesPerSample == 1 ? 255u : 65535u)) {
    std::fprintf(stderr, "%ssamples must use the full range (maxval 255 or 65535), not maxval %u\n", prefix.c_str(),
                 image.maxval);
    return 1;
  }
  QVColorProfileRef from = nullptr, to = nullptr;
  if (!OpenProfiles(call, &from, &to)) return 1;
  // Gray with or without alpha, RGB with or without alpha: the last of 2 or 4 channels is alpha.
  const QVColorSpaceType space = image.channels <= 2 ? kQVColorSpaceGray : kQVColorSpaceRGB;
  // The comparison gives 1 or 0, the number of alpha channels: 2 channels are gray plus 1 alpha, 3
  // are RGB with 0.
  const int32_t alpha = image.channels == 2 || image.channels == 4;
  QVImageRef pixels = nullptr;
  const _QVRect bounds = {0, 0, image.width, image.height};
  // Built over image.pixels, with 1 or 2 bytes per sample becoming 8 or 16 bits. WritePam later
  // writes from image, so the converted samples have to end up in that memory.
  int err = QVImageCreateMemory(bounds, image.bytesPerSample * 8, image.channels, space, alpha, image.pixels, &pixels);
  // Source and target are the same image. The step is skipped when the image could not be created,
  // and that error goes through the same releases and message.
  if (err == 0) err = QVColorProfileConvertProfile2(from, to, pixels, pixels, bounds, threads, intent);
  if (pixels) QVImageRelease(pixels);
  QVColorProfileRelease(from);
  QVColorProfileRelease(to);
  if (err) {
    std::fprintf(stderr, "%sconversion failed: %s\n", prefix.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  const std::string& path = call.arg(1);
  // P5 and P6 have no place for alpha, so 2 or 4 channels force P7. RGB goes to out.ppm as P6 but
  // to out.pam as P7.
  const bool pam = image.channels == 2 || image.channels == 4 || qvtool::IsPamPath(path);
  if (!qvtool::WritePam(path, image, pam, error)) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// At most 256 colours, that is 768 operands, in one call.
QVTOOL_COMMAND("colour", "R G B [R G B ...] --from PROFILE --to PROFILE",
               "Converts 8-bit colours between two profiles and prints each as R G B, one per line.\n"
               "The conversion runs in floating point and is rounded at the end; --bytes uses the 8-bit "
               "conversion instead.",
               {kFrom,
                kTo,
                kIntent,
                {"--bytes", qvtool::OptionKind::kFlag, nullptr, "convert through the 8-bit interface", nullptr}},
               3, 3 * 256, Colour);
QVTOOL_COMMAND("convert-colour", "IN OUT --from PROFILE --to PROFILE",
               "Converts a binary PGM, PPM or PAM image (8 or 16 bits, full range) between two profiles.\n"
               "Gray and RGB, each with or without alpha; alpha is kept. OUT keeps the P7 form for alpha or a name "
               "ending in .pam.",
               {kFrom, kTo, kIntent, qvtool::ThreadsOption()}, 2, 2, ConvertColour);
