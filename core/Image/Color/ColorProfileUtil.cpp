// Small helpers of the colour profile unit.
#include "ColorProfileUtil.h"

#include <lcms2.h>

#include "QVColorProfile.h"

namespace colorprofile {

namespace {

const StandardNames kStandards[] = {
    {kQVColorProfileStandardSRGB, &kQVColorProfileNameSRGB, &kQVColorProfileDisplayNameSRGB},
    {kQVColorProfileStandardAdobeRGB1998, &kQVColorProfileNameAdobeRGB1998, &kQVColorProfileDisplayNameAdobeRGB1998},
    {kQVColorProfileStandardProPhoto, &kQVColorProfileNameProPhoto, &kQVColorProfileDisplayNameProPhoto},
    {kQVColorProfileStandardProPhoto22, &kQVColorProfileNameProPhoto22, &kQVColorProfileDisplayNameProPhoto22},
};

}  // namespace

const StandardNames* FindStandardNames(QVColorProfileStandardProfile code) {
  for (const StandardNames& entry : kStandards) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

const StandardNames* FindStandardNamesByName(CFStringRef name) {
  for (const StandardNames& entry : kStandards) {
    if (EqualNoCase(name, *entry.fileName) || EqualNoCase(name, *entry.displayName)) return &entry;
  }
  return nullptr;
}

bool EqualNoCase(CFStringRef a, CFStringRef b) {
  return a && b && CFStringCompare(a, b, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

int DescTypeOfProfile(void* native) {
  switch (cmsGetDeviceClass(static_cast<cmsHPROFILE>(native))) {
    case cmsSigDisplayClass: return kQVColorProfileDescTypeDisplay;
    case cmsSigOutputClass: return kQVColorProfileDescTypePrinter;
    case cmsSigInputClass: return kQVColorProfileDescTypeScanner;
    default: return kQVColorProfileDescTypeOther;
  }
}

bool IsRGBProfile(void* native) { return cmsGetColorSpace(static_cast<cmsHPROFILE>(native)) == cmsSigRgbData; }

}  // namespace colorprofile
