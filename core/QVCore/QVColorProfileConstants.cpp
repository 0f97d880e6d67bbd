// The exported names of the standard colour profiles, their folder and the keys of a
// profile's info dictionary.
#include "QVColorProfile.h"

extern "C" {
const CFStringRef kQVColorProfileNameSRGB = CFSTR("sRGB Profile.icc");
const CFStringRef kQVColorProfileNameAdobeRGB1998 = CFSTR("AdobeRGB1998.icc");
const CFStringRef kQVColorProfileNameProPhoto = CFSTR("ProPhoto.icm");
const CFStringRef kQVColorProfileNameProPhoto22 = CFSTR("ProPhoto(2.2) RGB.icc");
const CFStringRef kQVColorProfileDisplayNameSRGB = CFSTR("sRGB IEC61966-2.1");
const CFStringRef kQVColorProfileDisplayNameAdobeRGB1998 = CFSTR("Adobe RGB (1998)");
const CFStringRef kQVColorProfileDisplayNameProPhoto = CFSTR("ProPhoto RGB");
const CFStringRef kQVColorProfileDisplayNameProPhoto22 = CFSTR("ProPhoto(2.2) RGB");
const CFStringRef kQVColorProfileSubFolder = CFSTR("Profiles");
const CFStringRef kImageFieldRawData = CFSTR("raw");
const CFStringRef kImageFieldGridSize = CFSTR("grid_size");
const CFStringRef kImageFieldICCData = CFSTR("icc");
}
