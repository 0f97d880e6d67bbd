// Helpers of the colour transform, cube and handle tests: start-up of colour management in
// the test's ZELK_HOME, profiles by standard code, and Little CMS called directly as the
// reference for every conversion.
#pragma once

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../colour/ColourTestSupport.h"
#include "../images/ImageTestSupport.h"
#include "Color/IImageColorProfile.h"
#include "QVColorProfile.h"
#include "QVProduct.h"

constexpr QVColorProfileStandardProfile kSRGB = kQVColorProfileStandardSRGB;
constexpr QVColorProfileStandardProfile kAdobe = kQVColorProfileStandardAdobeRGB1998;
constexpr QVColorProfileStandardProfile kProPhoto = kQVColorProfileStandardProPhoto;
constexpr QVColorProfileStandardProfile kProPhoto22 = kQVColorProfileStandardProPhoto22;

inline QVProductRef TestProduct() { return QVProductGetProduct(CFSTR("Zelk Lumora"), nullptr); }

// Colour management started once for the process; the display profile is the built-in sRGB.
inline void StartColour() {
  static const int result = QVColorProfileInitialize(TestProduct());
  ASSERT_EQ(0, result);
}

// Holds one profile reference.
class Profile {
 public:
  explicit Profile(QVColorProfileRef adopt = nullptr) : fProfile(adopt) {}
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  ~Profile() {
    if (fProfile) QVColorProfileRelease(fProfile);
  }
  QVColorProfileRef get() const { return fProfile; }
  operator QVColorProfileRef() const { return fProfile; }
  cmsHPROFILE native() const {
    return static_cast<cmsHPROFILE>(IImageColorProfile::From(fProfile)->GetNativeProfileRef());
  }

 private:
  QVColorProfileRef fProfile;
};

// A shared standard profile (colour management started first).
inline QVColorProfileRef Standard(QVColorProfileStandardProfile code) {
  StartColour();
  QVColorProfileRef profile = QVColorProfileCreateStandard(code);
  EXPECT_NE(nullptr, profile) << code;
  return profile;
}

// A profile opened from ICC bytes.
inline QVColorProfileRef FromBytes(const std::vector<uint8_t>& bytes) {
  QVColorProfileRef profile = QVColorProfileCreate();
  CFDataRef data = CreateData(bytes);
  EXPECT_EQ(0, QVColorProfileSetICCData(profile, data));
  CFRelease(data);
  return profile;
}

// pixels converted by one Little CMS transform over the whole buffer (black-point compensation).
template <class T>
std::vector<T> Reference(cmsHPROFILE from, cmsUInt32Number inFormat, cmsHPROFILE to, cmsUInt32Number outFormat,
                         cmsUInt32Number intent, const std::vector<T>& pixels, size_t count, size_t outSamples) {
  std::vector<T> out(count * outSamples, 0);
  // As the program converts images: 16-bit samples through the whole pipeline, never a grid.
  const bool gridded = T_BYTES(inFormat) == 2 && !T_FLOAT(inFormat);
  const cmsUInt32Number flags =
      cmsFLAGS_BLACKPOINTCOMPENSATION | (gridded ? cmsUInt32Number(cmsFLAGS_NOOPTIMIZE) : cmsUInt32Number(0));
  cmsHTRANSFORM t = cmsCreateTransform(from, inFormat, to, outFormat, intent, flags);
  EXPECT_NE(nullptr, t);
  if (t) {
    cmsDoTransform(t, pixels.data(), out.data(), static_cast<cmsUInt32Number>(count));
    cmsDeleteTransform(t);
  }
  return out;
}

// An RGB profile of sRGB primaries whose perceptual tables (A2B0, B2A0) darken every colour
// to 80 % while the colorimetric ones (A2B1, B2A1) pass it through: the intent decides the
// outcome. Table-based (version 2 lut16 tables over Lab), like printer and camera profiles.
inline std::vector<uint8_t> IntentSensitiveProfileBytes() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  struct Cargo {
    cmsHTRANSFORM transform;
    double scale;
  };
  // Version 2 Lab encoding of lut16 tables: L 0..100 as 0..0xFF00, a and b with 0 at 0x8000.
  auto toLabSampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
    auto* c = static_cast<Cargo*>(cargo);
    double rgb[3], labValue[3];
    for (int i = 0; i < 3; ++i) rgb[i] = in[i] / 65535.0 * c->scale;
    cmsDoTransform(c->transform, rgb, labValue, 1);
    const double encoded[3] = {labValue[0] / 100.0 * 65280.0, (labValue[1] + 128.0) * 256.0,
                               (labValue[2] + 128.0) * 256.0};
    for (int i = 0; i < 3; ++i) out[i] = cmsUInt16Number(std::min(65535.0, std::max(0.0, encoded[i] + 0.5)));
    return 1;
  };
  auto fromLabSampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
    auto* c = static_cast<Cargo*>(cargo);
    const double labValue[3] = {in[0] / 65280.0 * 100.0, in[1] / 256.0 - 128.0, in[2] / 256.0 - 128.0};
    double rgb[3];
    cmsDoTransform(c->transform, labValue, rgb, 1);
    for (int i = 0; i < 3; ++i)
      out[i] = cmsUInt16Number(std::min(1.0, std::max(0.0, rgb[i] * c->scale)) * 65535.0 + 0.5);
    return 1;
  };
  cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigOutputClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigLabData);
  const struct {
    cmsTagSignature tag;
    bool toPCS;
    double scale;
  } tables[] = {{cmsSigAToB0Tag, true, 0.8},
                {cmsSigAToB1Tag, true, 1.0},
                {cmsSigBToA0Tag, false, 0.8},
                {cmsSigBToA1Tag, false, 1.0}};
  for (const auto& t : tables) {
    Cargo cargo{t.toPCS ? toLab : fromLab, t.scale};
    cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    cmsStageSampleCLut16bit(clut, t.toPCS ? +toLabSampler : +fromLabSampler, &cargo, 0);
    cmsPipelineInsertStage(pipe, cmsAT_END, clut);
    cmsWriteTag(h, t.tag, pipe);
    cmsPipelineFree(pipe);
  }
  cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  std::vector<uint8_t> bytes = SaveProfile(h);
  cmsCloseProfile(h);
  cmsDeleteTransform(toLab);
  cmsDeleteTransform(fromLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return bytes;
}
