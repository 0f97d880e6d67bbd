// Helpers of the colour tests: ICC profiles made with Little CMS (version, device class,
// model, description and colour space chosen) and the shared test helpers they use.
#pragma once

#include <CoreFoundation/CFData.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <vector>

#include "ZelkTestSupport.h"

// The temporary home, log capture, text, file URLs and whole files are the shared ones.
using zelktest::FileURL;
using zelktest::LogCapture;
using zelktest::Text;
using zelktest::WriteFile;

struct ProfileSpec {
  double version = 2.1;
  cmsProfileClassSignature deviceClass = cmsSigDisplayClass;
  uint32_t model = 0;                    // header device model, 0 for none
  const wchar_t* description = nullptr;  // null: no description tag
  bool cmyk = false;
};

inline std::vector<uint8_t> SaveProfile(cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  EXPECT_TRUE(cmsSaveProfileToMem(h, nullptr, &size));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(cmsSaveProfileToMem(h, bytes.data(), &size));
  return bytes;
}

// An RGB (sRGB primaries) or CMYK profile as ICC bytes.
inline std::vector<uint8_t> MakeProfileBytes(const ProfileSpec& spec) {
  cmsHPROFILE h = nullptr;
  if (spec.cmyk) {
    h = cmsCreateProfilePlaceholder(nullptr);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
  } else {
    h = cmsCreate_sRGBProfile();
    // The built-in description would otherwise stay.
    cmsWriteTag(h, cmsSigProfileDescriptionTag, nullptr);
  }
  cmsSetDeviceClass(h, spec.deviceClass);
  cmsSetProfileVersion(h, spec.version);
  cmsSetHeaderModel(h, spec.model);
  if (spec.description) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", spec.description);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
  }
  std::vector<uint8_t> bytes = SaveProfile(h);
  cmsCloseProfile(h);
  return bytes;
}

inline CFDataRef CreateData(const std::vector<uint8_t>& bytes) {
  return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}
