// The EXIF values read through libexif: resolution, resolution unit, colour space and
// orientation from blocks in both byte orders, their defaults, and the small block maker.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CExifFormat.h"
#include "ExifBlockBuilder.h"
#include "QVColorProfile.h"

using namespace exiftest;

namespace {

// The caller owns the result and must release it.
CFDataRef Data(const Bytes& bytes) { return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())); }

// Null maps to a text of its own, so an expected null and a returned null compare equal and a
// mismatch prints readably.
std::string Name(CFStringRef name) {
  if (!name) return "(none)";
  char buffer[256] = {};
  CFStringGetCString(name, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// Loads the block on construction and keeps the return code next to the object, so a test can
// check the getters even after a failed load. The data is released at once; the getters are called
// without it.
struct Loaded {
  QVRef<CExifFormat> exif{new CExifFormat()};
  int result = 0;
  explicit Loaded(const Bytes& block) {
    CFDataRef data = Data(block);
    result = exif->LoadFromData(data);
    CFRelease(data);
  }
};

TEST(ExifFormat, ValuesFromBlocks) {
  struct Case {
    const char* what;
    bool bigEndian;
    std::vector<Entry> ifd0, exif;
    // Each axis falls back to 72 on its own: 300/0 across with 200/1 down gives 72 and 200.
    // 2835/100 gives 28.35, with no conversion from centimetres to inches.
    double resX, resY;
    // The getter's number is one below the block's: 2 (inch) gives 1, 3 (centimetre) gives 2 and 1
    // (no unit) gives 0. An absent unit gives 1, as inches do.
    int32_t unit;
    // Colour space 1 gives sRGB and 2 Adobe RGB; 0xFFFF gives null, just like an absent entry.
    CFStringRef profile;
    int32_t orientation;
  } cases[] = {
      {"300 by 72 per inch, sRGB",
       false,
       {Rational(282, 300, 1), Rational(283, 72, 1), Short(296, 2)},
       {Short(40961, 1)},
       300,
       72,
       1,
       kQVColorProfileNameSRGB,
       1},
      {"per centimetre, Adobe RGB, turned, big-endian",
       true,
       {Short(274, 6), Rational(282, 2835, 100), Rational(283, 2835, 100), Short(296, 3)},
       {Short(40961, 2)},
       28.35,
       28.35,
       2,
       kQVColorProfileNameAdobeRGB1998,
       6},
      {"no resolution", false, {Short(274, 3)}, {}, 72, 72, 1, nullptr, 3},
      {"zero denominator, uncalibrated",
       true,
       {Rational(282, 300, 0), Rational(283, 200, 1)},
       {Short(40961, 0xFFFF)},
       72,
       200,
       1,
       nullptr,
       1},
      {"no unit in the block",
       false,
       {Rational(282, 96, 1), Rational(283, 96, 1), Short(296, 1)},
       {},
       96,
       96,
       0,
       nullptr,
       1},
      // Values of another kind than the tag's count as absent.
      {"wrong kinds", false, {Short(282, 300), Long(296, 3)}, {Long(40961, 1)}, 72, 72, 1, nullptr, 1},
  };
  for (const Case& c : cases) {
    Loaded block(ExifBlock(c.bigEndian, c.ifd0, c.exif));
    EXPECT_EQ(block.result, 0) << c.what;
    EXPECT_DOUBLE_EQ(block.exif->GetResX(), c.resX) << c.what;
    EXPECT_DOUBLE_EQ(block.exif->GetResY(), c.resY) << c.what;
    EXPECT_EQ(block.exif->GetResUnit(), c.unit) << c.what;
    EXPECT_EQ(Name(block.exif->GetColorProfileName()), Name(c.profile)) << c.what;
    EXPECT_EQ(block.exif->GetOrientation(), c.orientation) << c.what;
  }
}

// libexif's repairs would invent the entries a block "must" hold (a colour space of sRGB in
// an EXIF directory, a resolution); what the file does not state stays absent.
TEST(ExifFormat, AddsNothingTheBlockLacks) {
  // The exposure time is there to make ExifBlock write an EXIF directory at all; with an empty
  // list it would leave out both the directory and its pointer.
  Loaded block(ExifBlock(false, {Short(274, 1)}, {Rational(33434, 1, 125)}));
  EXPECT_EQ(block.result, 0);
  EXPECT_EQ(block.exif->GetColorProfileName(), nullptr);
  EXPECT_EQ(block.exif->GetResUnit(), 1);
  EXPECT_DOUBLE_EQ(block.exif->GetResX(), 72);
}

TEST(ExifFormat, EmptyAndUnreadableBlocksGiveDefaults) {
  struct Case {
    const char* what;
    // In the second block, offset 8 is exactly the length of the TIFF part, so the directory would
    // start where the data ends. In the third, the big-endian offset is 0x7F000000.
    Bytes block;
    int result;
  } cases[] = {
      {"not EXIF at all", Bytes{'g', 'a', 'r', 'b', 'a', 'g', 'e', 0, 1, 2}, -1},
      {"a header without directories", Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, -1},
      {"a directory offset beyond the block", Bytes{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0x7F, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    Loaded block(c.block);
    EXPECT_EQ(block.result, c.result) << c.what;
    EXPECT_DOUBLE_EQ(block.exif->GetResX(), 72) << c.what;
    EXPECT_EQ(block.exif->GetResUnit(), 1) << c.what;
    EXPECT_EQ(block.exif->GetColorProfileName(), nullptr) << c.what;
    EXPECT_EQ(block.exif->GetOrientation(), 1) << c.what;
  }
  // No data: a new empty block, and the getters' defaults.
  QVRef<CExifFormat> empty(new CExifFormat());
  // Null data is a success, unlike the unreadable blocks above, which answer -1.
  EXPECT_EQ(empty->LoadFromData(nullptr), 0);
  EXPECT_DOUBLE_EQ(empty->GetResY(), 72);
  EXPECT_EQ(empty->GetColorProfileName(), nullptr);
  // Never loaded: the same defaults.
  QVRef<CExifFormat> none(new CExifFormat());
  EXPECT_DOUBLE_EQ(none->GetResX(), 72);
  EXPECT_EQ(none->GetResUnit(), 1);
}

// The block maker: ISO, dimensions, version and shutter speed in the EXIF directory, read
// back by exiftool from the block written without its "Exif" name.
TEST(ExifFormat, MadeBlockReadsBackInExiftool) {
  ASSERT_EQ(std::system("exiftool -ver >/dev/null 2>&1"), 0) << "exiftool (libimage-exiftool-perl) is missing";
  QVRef<CExifFormat> exif(new CExifFormat());
  // Starts from an empty block, which the setters below then fill.
  ASSERT_EQ(exif->LoadFromData(nullptr), 0);
  EXPECT_EQ(exif->SetISO(400), 0);
  EXPECT_EQ(exif->SetDimensions(640, 480), 0);
  EXPECT_EQ(exif->SetVersion(), 0);
  EXPECT_EQ(exif->SetShutterSpeed(1.0 / 125), 0);
  // Zero seconds has no logarithm, and 70000 is above the 16-bit limit of 65535. The refused zero
  // must also leave the earlier 1/125 in place, as the last check of this test reads it back.
  EXPECT_EQ(exif->SetShutterSpeed(0), 1005);
  EXPECT_EQ(exif->SetDimensions(70000, 10), 1005);
  CFDataRef data = nullptr;
  ASSERT_EQ(exif->CreateExifData(&data), 0);
  ASSERT_NE(data, nullptr);
  const UInt8* bytes = CFDataGetBytePtr(data);
  ASSERT_GE(CFDataGetLength(data), 8);
  EXPECT_TRUE((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) << "a TIFF header first";
  char path[] = "/tmp/exifformat-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The stream takes over the descriptor, so fclose closes both, and it has to run before exiftool
  // reads the file.
  FILE* out = fdopen(fd, "wb");
  fwrite(bytes, 1, size_t(CFDataGetLength(data)), out);
  fclose(out);
  CFRelease(data);
  // Three -s options print bare values, one per line in the order asked for, which is what the
  // indices into lines rely on.
  std::string command =
      std::string("exiftool -s -s -s -n -EXIF:ISO -EXIF:ExifVersion -EXIF:ShutterSpeedValue '") + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128];
  std::vector<std::string> lines;
  while (fgets(line, sizeof line, pipe)) lines.emplace_back(line);
  // Waits for exiftool to end before the file is removed.
  pclose(pipe);
  std::remove(path);
  // A tag that exiftool does not find prints no line, so this also guards the indexing below.
  ASSERT_EQ(lines.size(), 3u);
  // fgets keeps the line break, hence the one in the expected text.
  EXPECT_EQ(lines[0], "400\n");
  EXPECT_EQ(lines[1].substr(0, 2), "02") << lines[1];
  // EXIF stores this value as a base-2 logarithm, about 6.97 for 1/125, and exiftool turns it back
  // into seconds; the tolerance, 0.0079 to 0.0081, leaves room for rounding.
  EXPECT_NEAR(std::atof(lines[2].c_str()), 1.0 / 125, 1e-4);
}

}  // namespace
