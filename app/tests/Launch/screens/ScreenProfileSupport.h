// Colour profiles made for the screen tests: small RGB profiles with a chosen description
// and device class, written with Little CMS.
#pragma once

#include <lcms2.h>

#include <QByteArray>
#include <string>

namespace screentest {

// The ICC bytes of an open profile, which is closed.
inline QByteArray SaveAndCloseProfile(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// The ICC bytes of an sRGB-primaries profile described as description, of device class cls.
inline QByteArray MakeProfile(const char* description, cmsProfileClassSignature cls = cmsSigDisplayClass) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsSetDeviceClass(profile, cls);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  return SaveAndCloseProfile(profile);
}

// A grey profile of gamma 2.2, which is no RGB profile.
inline QByteArray MakeGreyProfile() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
  cmsFreeToneCurve(gamma);
  return SaveAndCloseProfile(grey);
}

}  // namespace screentest
