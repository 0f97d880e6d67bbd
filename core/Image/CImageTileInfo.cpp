// The dictionary form of a tile: the keys other processes send pixels under, the check of
// a dictionary that came from outside, and the tile made from one.
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include "CImageTile.h"
#include "QVUtilsDictionary.h"

namespace {

// Carries a tile through a dictionary and back. GetInfoCopy writes the geometry and any kind 0
// pixels under these keys, and the dictionary constructor reads them again. That constructor
// repeats none of the checks, so IsValidInfo has to accept a foreign dictionary first. The plane
// count has no key and stays 0 in a tile made this way.
const CFStringRef kKeyWidth = CFSTR("tile_width");
const CFStringRef kKeyHeight = CFSTR("tile_height");
const CFStringRef kKeyX = CFSTR("tile_x");
const CFStringRef kKeyY = CFSTR("tile_y");
const CFStringRef kKeyDepth = CFSTR("depth");
const CFStringRef kKeyRowBytes = CFSTR("rowbytes");
const CFStringRef kKeyColBytes = CFSTR("colbytes");
const CFStringRef kKeyRaw = CFSTR("raw");
const CFStringRef kKeyContent = CFSTR("--content--");

int32_t IntValue(CFDictionaryRef info, CFStringRef key) { return QVUtilsCFDictionaryGetValueInt(info, key); }

// The result is borrowed from the dictionary, so a caller that keeps it must retain it. A value of
// another type counts as missing.
CFDataRef DataValue(CFDictionaryRef info, CFStringRef key) {
  CFTypeRef value = CFDictionaryGetValue(info, key);
  if (!value || CFGetTypeID(value) != CFDataGetTypeID()) return nullptr;
  return static_cast<CFDataRef>(value);
}

}  // namespace

bool CImageTile::IsValidInfo(CFDictionaryRef info) {
  if (!info) return false;
  // Held in 64 bits so that the products below cannot overflow before they are compared.
  const int64_t width = IntValue(info, kKeyWidth);
  const int64_t height = IntValue(info, kKeyHeight);
  const int64_t depth = IntValue(info, kKeyDepth);
  const int64_t rowBytes = IntValue(info, kKeyRowBytes);
  const int64_t colBytes = IntValue(info, kKeyColBytes);
  if (width <= 0 || height <= 0 || depth <= 0 || rowBytes <= 0 || colBytes <= 0) return false;
  // Padding is allowed: 3 column bytes and a width of 100 need at least 300 row bytes, so 304
  // passes.
  if (rowBytes < colBytes * width) return false;
  // The total must fit the 32-bit fAllocatedSize.
  if (rowBytes * height > INT32_MAX) return false;
  CFTypeRef raw = CFDictionaryGetValue(info, kKeyRaw);
  if (raw) {
    if (CFGetTypeID(raw) != CFDataGetTypeID()) return false;
    if (CFDataGetLength(static_cast<CFDataRef>(raw)) < rowBytes * height) return false;
  }
  return true;
}

CImageTile::CImageTile(CFDictionaryRef info) {
  Init();
  fWidth = IntValue(info, kKeyWidth);
  fHeight = IntValue(info, kKeyHeight);
  fX = IntValue(info, kKeyX);
  fY = IntValue(info, kKeyY);
  fDepth = IntValue(info, kKeyDepth);
  fRowBytes = IntValue(info, kKeyRowBytes);
  fColBytes = IntValue(info, kKeyColBytes);
  // Kept for the tile's lifetime because "raw" may point into it; Free releases it.
  if (CFDataRef content = DataValue(info, kKeyContent)) fContent = static_cast<CFDataRef>(CFRetain(content));
  if (CFDataRef raw = DataValue(info, kKeyRaw)) {
    SetData(raw);
    const int64_t size = GetStorageSize();
    // Recording the size lets a later Realloc with unchanged geometry keep the received pixels:
    // 304 row bytes x 50 rows give 15200, which matches what Allocate wants.
    fAllocatedSize = size > 0 && size <= INT32_MAX ? static_cast<int32_t>(size) : 0;
  }
}

CFMutableDictionaryRef CImageTile::GetInfoCopy() const {
  CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 16, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  if (!info) return nullptr;
  QVUtilsCFDictionarySetValueInt(info, kKeyWidth, fWidth);
  QVUtilsCFDictionarySetValueInt(info, kKeyHeight, fHeight);
  QVUtilsCFDictionarySetValueInt(info, kKeyX, fX);
  QVUtilsCFDictionarySetValueInt(info, kKeyY, fY);
  QVUtilsCFDictionarySetValueInt(info, kKeyDepth, fDepth);
  QVUtilsCFDictionarySetValueInt(info, kKeyRowBytes, fRowBytes);
  QVUtilsCFDictionarySetValueInt(info, kKeyColBytes, fColBytes);
  // The dictionary retains the same data object rather than copying it, so later writes to the
  // tile show through. Other kinds have no such object and send geometry alone.
  if (fAllocKind == kTileAllocData && fData) CFDictionarySetValue(info, kKeyRaw, fData);
  return info;
}
