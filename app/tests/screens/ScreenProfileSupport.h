// Colour profiles made for the screen tests: small RGB profiles with a chosen description
// and device class, written with Little CMS.
#pragma once

#include <lcms2.h>

#include <QByteArray>
#include <string>

namespace screentest {

// The ICC bytes of an sRGB-primaries profile described as description, of device class cls.
inline QByteArray MakeProfile(const char* description, cmsProfileClassSignature cls = cmsSigDisplayClass) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsSetDeviceClass(profile, cls);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace screentest
