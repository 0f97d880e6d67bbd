// Content tests that look inside camera raw containers; until the TIFF-structure based tests
// come, a .tif is never raw and a DNG is taken as rendered (its library reader reads both).
#include "CImageFormatDesc.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageFormat.h"

bool QVImageFormatIsTiffRaw(CFURLRef url) {
  QV_REQUIRE_ARG(url, false);
  return false;
}

int QVImageFormatIsDNGRaw(CFURLRef url, bool* outRaw) {
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(outRaw, kQVResultBadParam);
  return kQVResultOK;
}

bool QVImageFormatIsRawFile(CFURLRef url) {
  if (!url) return false;
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  if (!ext) return false;
  bool raw = false;
  if (CFStringCompare(ext, CFSTR("qvphoto"), 0) == kCFCompareEqualTo) {
    raw = true;
  } else if (CFStringCompare(ext, CFSTR("dng"), 0) == kCFCompareEqualTo) {
    bool dngRaw = false;
    raw = QVImageFormatIsDNGRaw(url, &dngRaw) == kQVResultOK && dngRaw;
  } else if (CFStringCompare(ext, CFSTR("tif"), 0) == kCFCompareEqualTo ||
             CFStringCompare(ext, CFSTR("tiff"), 0) == kCFCompareEqualTo) {
    raw = QVImageFormatIsTiffRaw(url);
  } else if (CImageFormatDesc* desc = CImageFormatDesc::GetImageFormatDescWithType(kQVImageFormatRaw)) {
    raw = desc->HasExtension(ext);
  }
  CFRelease(ext);
  return raw;
}
