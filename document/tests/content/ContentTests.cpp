// Content tests of raw containers: which DNGs hold raw sensor data (a camera's DNG from the
// public test files, a rendered DNG made with tifffile, and built variants), which TIFFs are
// a camera's raw files, and which files count as raw at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../tiff/TiffFixture.h"
#include "DocTestFiles.h"
#include "QVImageFormat.h"

namespace {

// TIFF 6.0 type numbers.
enum : uint16_t {
  kTiffTypeAscii = 2,
  kTiffTypeShort = 3,
  kTiffTypeLong = 4,
  kTiffTypeRational = 5,
  kTiffTypeUndefined = 7
};

// A DNG-like structure: directory 0 with its photometric interpretation and, when asked, a
// default scale (as two rationals), a compression and one sub-directory with its own
// photometric interpretation.
std::vector<uint8_t> DngLike(uint16_t photometric, uint16_t subPhotometric, uint32_t scale, uint16_t compression) {
  TiffBytes t;
  t.header(8);
  const uint16_t count = 1 + (compression ? 1 : 0) + (subPhotometric ? 1 : 0) + (scale ? 1 : 0);
  const uint32_t after = 8 + 2 + 12 * count + 4;
  t.u16(count);
  if (compression) t.entryBytes(259, kTiffTypeShort, 1, std::string(1, char(compression)));
  t.entry(262, kTiffTypeShort, 1, photometric);
  if (subPhotometric) t.entry(330, kTiffTypeLong, 1, after + (scale ? 16 : 0));
  if (scale) t.entry(50718, kTiffTypeRational, 2, after);
  t.u32(0);
  if (scale) {
    t.u32(scale);
    t.u32(1);
    t.u32(scale);
    t.u32(1);
  }
  if (subPhotometric) {
    t.u16(1);
    t.entry(262, kTiffTypeShort, 1, subPhotometric);
    t.u32(0);
  }
  return t.b;
}

// A TIFF whose directory 0 has a Model and, when asked, an EXIF directory with or without a
// maker note (an empty directory).
std::vector<uint8_t> CameraTiff(const std::string& model, bool exif, bool makerNote) {
  TiffBytes t;
  t.header(8);
  t.u16(exif ? 2 : 1);
  const uint32_t modelAt = 8 + 2 + 12 * (exif ? 2 : 1) + 4;
  const uint32_t exifAt = modelAt + uint32_t(model.size() + 1 + ((model.size() + 1) & 1));
  t.entry(272, kTiffTypeAscii, uint32_t(model.size() + 1), modelAt);
  if (exif) t.entry(34665, kTiffTypeLong, 1, exifAt);
  t.u32(0);
  t.raw(model);
  t.pad(1 + ((model.size() + 1) & 1));
  if (exif) {
    t.u16(makerNote ? 1 : 0);
    if (makerNote) t.entry(37500, kTiffTypeUndefined, 6, exifAt + 2 + 12 + 4);
    t.u32(0);
    if (makerNote) {  // an empty maker-note directory
      t.u16(0);
      t.u32(0);
    }
  }
  return t.b;
}

}  // namespace

TEST(ContentTests, DngRawData) {
  DocTempFolder folder;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool raw;
  } cases[] = {
      {"linear raw in directory 0", DngLike(34892, 0, 0, 0), true},
      {"colour filter array in directory 0", DngLike(32803, 0, 0, 0), true},
      {"rendered RGB only", DngLike(2, 0, 0, 0), false},
      {"raw sub-directory", DngLike(2, 32803, 0, 0), true},
      {"raw sub-directory, scale 1", DngLike(2, 32803, 1, 0), true},
      {"raw sub-directory, scale 2", DngLike(2, 32803, 2, 0), false},
      {"raw sub-directory, lossy compression", DngLike(2, 32803, 0, 9), false},
  };
  for (const auto& c : cases) {
    DocFileURL url(folder.Write("x.dng", c.bytes));
    bool raw = false;
    EXPECT_EQ(QVImageFormatIsDNGRaw(url.ref, &raw), 0) << c.what;
    EXPECT_EQ(raw, c.raw) << c.what;
    EXPECT_EQ(QVImageFormatIsRawFile(url.ref), c.raw) << c.what;
  }
}

TEST(ContentTests, RealDngs) {
  const std::string camera = DocTestDataFile("DNG.dng");
  ASSERT_TRUE(std::filesystem::exists(camera)) << "the public test files are not at " << camera;
  bool raw = false;
  DocFileURL cameraUrl(camera);
  EXPECT_EQ(QVImageFormatIsDNGRaw(cameraUrl.ref, &raw), 0);
  EXPECT_TRUE(raw);

  // A rendered DNG as tifffile writes one (python3-tifffile comes with the package list).
  DocTempFolder folder;
  const std::string rendered = folder.path + "/rendered.dng";
  const std::string script = "/usr/bin/python3 -c \"import numpy, tifffile; tifffile.imwrite('" + rendered +
                             "', numpy.zeros((8, 8, 3), 'uint8'), photometric='rgb', "
                             "extratags=[(50706, 'B', 4, (1, 4, 0, 0), True)])\"";
  ASSERT_EQ(system(script.c_str()), 0) << "python3-tifffile could not write a DNG";
  raw = false;
  DocFileURL renderedUrl(rendered);
  EXPECT_EQ(QVImageFormatIsDNGRaw(renderedUrl.ref, &raw), 0);
  EXPECT_FALSE(raw);
}

TEST(ContentTests, DngRefusals) {
  DocTempFolder folder;
  bool raw = false;
  DocFileURL missing(folder.path + "/missing.dng");
  EXPECT_NE(QVImageFormatIsDNGRaw(missing.ref, &raw), 0);
  DocFileURL notTiff(folder.Write("text.dng", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o'}));
  EXPECT_EQ(QVImageFormatIsDNGRaw(notTiff.ref, &raw), -1);
  EXPECT_EQ(QVImageFormatIsDNGRaw(nullptr, &raw), kQVResultBadParam);
  EXPECT_EQ(QVImageFormatIsDNGRaw(notTiff.ref, nullptr), kQVResultBadParam);
  EXPECT_FALSE(raw);
}

TEST(ContentTests, TiffRawCameras) {
  DocTempFolder folder;
  struct Case {
    std::string model;
    bool exif, makerNote, raw;
  } cases[] = {
      {"Canon EOS-1D", false, false, true},          {"canon eos-1ds", true, true, true},
      {"Canon EOS-1DS", true, false, false},         {"Canon EOS 5D", false, false, false},
      {"Canon EOS-1D Mark II", false, false, false},
  };
  for (const auto& c : cases) {
    DocFileURL url(folder.Write("x.tif", CameraTiff(c.model, c.exif, c.makerNote)));
    EXPECT_EQ(QVImageFormatIsTiffRaw(url.ref), c.raw) << c.model << " " << c.exif << c.makerNote;
    EXPECT_EQ(QVImageFormatIsRawFile(url.ref), c.raw) << c.model;
  }
  DocFileURL missing(folder.path + "/missing.tif");
  EXPECT_FALSE(QVImageFormatIsTiffRaw(missing.ref));
  EXPECT_FALSE(QVImageFormatIsTiffRaw(nullptr));
}

TEST(ContentTests, RawFilesByName) {
  struct Case {
    const char* name;
    bool raw;
  } cases[] = {
      {"/nowhere/a.qvphoto", true}, {"/nowhere/a.CR2", true}, {"/nowhere/a.nef", true},
      {"/nowhere/a.jpg", false},    {"/nowhere/a", false},
  };
  for (const auto& c : cases) {
    DocFileURL url(c.name);
    EXPECT_EQ(QVImageFormatIsRawFile(url.ref), c.raw) << c.name;
  }
  EXPECT_FALSE(QVImageFormatIsRawFile(nullptr));
}
