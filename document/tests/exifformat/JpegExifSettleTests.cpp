// The JPEG reader's colour profile and density settled from the file: the embedded profile
// before the EXIF colour space, the EXIF colour space before the file-name rule, and the EXIF
// resolution where the JFIF density is missing or 72.
#include <gtest/gtest.h>

#include <string>

#include "../jpeg/JpegTestSupport.h"
#include "ExifBlockBuilder.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVMetaData.h"
#include "ReadTestFile.h"

namespace {

using exiftest::Bytes;
using exiftest::Rational;
using exiftest::Short;

constexpr uint32_t kSRGB = kQVColorProfileStandardSRGB, kAdobe = kQVColorProfileStandardAdobeRGB1998,
                   kProPhoto = kQVColorProfileStandardProPhoto, kOther = kQVColorProfileStandardOther;

// A ghostscript profile (ICC 2.1), its device model set so that its header names a standard.
Bytes Profile(const std::string& name, const char* model) {
  Bytes bytes = zelktest::ReadFile<Bytes>("/usr/share/color/icc/ghostscript/" + name);
  if (model && bytes.size() >= 128) std::copy(model, model + 4, bytes.begin() + 52);
  return bytes;
}

class JpegExifSettle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string ppm = dir / "p.ppm";
    jpegtest::WritePpm(ppm, 32, 24, jpegtest::MakePicture(32, 24));
    ASSERT_EQ(jpegtest::Shell("cjpeg -quality 90 -outfile '" + dir / "p.jpg" + "' '" + ppm + "'"), 0);
    plain = jpegtest::ReadFile(dir / "p.jpg");
    ASSERT_GT(plain.size(), 20u);
    ASSERT_EQ(plain[3], 0xE0) << "cjpeg writes a JFIF segment";
  }
  QVRef<CImageDoc> Read(const std::string& name, const Bytes& bytes) {
    jpegtest::WriteFile(dir / name, bytes);
    CImageDoc* raw = nullptr;
    EXPECT_EQ(jpegtest::ReadDoc(dir / name, &raw), 0) << name;
    return QVRef<CImageDoc>(raw);
  }
  static int32_t ColorSpace(CImageDoc* doc) {
    int32_t value = 0;
    doc->GetMetaData()->GetModel()->GetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace, &value);
    return value;
  }
  jpegtest::TempDir dir;
  Bytes plain;
};

TEST_F(JpegExifSettle, ProfileAndColourSpace) {
  struct Case {
    const char* name;
    int colorSpace;     // EXIF ColorSpace, -1 for none
    const char* icc;    // a ghostscript profile, "" for none
    const char* model;  // the device model written into its header, or none
    uint32_t profile;   // the document profile's standard code
    uint32_t metaColorSpace;
  } cases[] = {
      {"photo.jpg", 2, "", nullptr, kAdobe, kAdobe},
      {"_DSC0002.JPG", 1, "", nullptr, kSRGB, kSRGB},         // the EXIF colour space before the name rule
      {"_DSC0003.JPG", 0xFFFF, "", nullptr, kAdobe, kAdobe},  // uncalibrated: the name rule
      {"DSC0004.JPG", 0xFFFF, "", nullptr, kSRGB, kSRGB},
      {"_DSC0005.JPG", -1, "", nullptr, kAdobe, kAdobe},
      // An embedded profile wins over the EXIF colour space.
      {"srgb.jpg", 2, "srgb.icc", "sRGB", kSRGB, kSRGB},
      {"romm.jpg", 1, "rommrgb.icc", "ROMM", kProPhoto, kProPhoto},
      {"a98.jpg", 1, "a98.icc", nullptr, kOther, kOther},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<uint8_t, Bytes>> segments;
    std::vector<exiftest::Entry> exif;
    if (c.colorSpace >= 0) exif.push_back(Short(40961, uint32_t(c.colorSpace)));
    segments.push_back({0xE1, exiftest::ExifBlock(false, {Short(274, 1)}, exif)});
    if (*c.icc) {
      Bytes profile = Profile(c.icc, c.model);
      ASSERT_GT(profile.size(), 128u) << c.icc;
      segments.push_back({0xE2, exiftest::IccSegment(profile)});
    }
    QVRef<CImageDoc> doc = Read(c.name, exiftest::WithSegments(plain, segments));
    ASSERT_TRUE(doc) << c.name;
    EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), c.profile) << c.name;
    EXPECT_TRUE(QVColorProfileValid(doc->GetColorProfile())) << c.name;
    EXPECT_EQ(uint32_t(ColorSpace(doc.get())), c.metaColorSpace) << c.name;
  }
}

TEST_F(JpegExifSettle, DensityFromExifWhereJfifSaysNothingOr72) {
  struct Case {
    const char* what;
    int jfifUnit;  // -1: as cjpeg writes it (unit 0, 1:1)
    uint16_t jfifX, jfifY;
    std::vector<exiftest::Entry> resolution;
    int32_t unit;
    double x, y;
  } cases[] = {
      {"no JFIF density", -1, 0, 0, {Rational(282, 300, 1), Rational(283, 240, 1), Short(296, 2)}, 1, 300, 240},
      {"per centimetre",
       -1,
       0,
       0,
       {Rational(282, 11811, 100), Rational(283, 11811, 100), Short(296, 3)},
       2,
       118.11,
       118.11},
      {"JFIF 72 dpi", 1, 72, 72, {Rational(282, 350, 1), Rational(283, 350, 1), Short(296, 2)}, 1, 350, 350},
      {"JFIF 150 dpi stands", 1, 150, 150, {Rational(282, 300, 1), Rational(283, 300, 1), Short(296, 2)}, 1, 150, 150},
      {"no EXIF resolution", -1, 0, 0, {}, 1, 72, 72},
  };
  for (const Case& c : cases) {
    Bytes jpeg = plain;
    if (c.jfifUnit >= 0) exiftest::SetJfifDensity(jpeg, uint8_t(c.jfifUnit), c.jfifX, c.jfifY);
    std::vector<exiftest::Entry> ifd0 = c.resolution;
    QVRef<CImageDoc> doc =
        Read("density.jpg", exiftest::WithSegments(jpeg, {{0xE1, exiftest::ExifBlock(true, ifd0, {})}}));
    ASSERT_TRUE(doc) << c.what;
    EXPECT_EQ(doc->fDensityUnit, c.unit) << c.what;
    EXPECT_DOUBLE_EQ(doc->fDensityX, c.x) << c.what;
    EXPECT_DOUBLE_EQ(doc->fDensityY, c.y) << c.what;
  }
}

}  // namespace
