// Reading and writing the resize settings archive: the size cap, the three places the bundle's
// keys may stand, and the check of its target size.
#include "GDStackSettings.h"

#include <cmath>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {
CFDictionaryRef AsDictionary(CFTypeRef value) {
  return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}
}  // namespace

int GDStackSettings::readArchive(CFDataRef data, CFDictionaryRef* outInfo) {
  if (!outInfo) return 1005;
  *outInfo = nullptr;
  if (!data || CFDataGetLength(data) <= 0 || CFDataGetLength(data) > kMaxArchiveBytes) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFPropertyListRef list =
      CFPropertyListCreateWithData(kCFAllocatorDefault, data, kCFPropertyListImmutable, nullptr, nullptr);
  CFDictionaryRef top = AsDictionary(list);
  if (!top) {
    if (list) CFRelease(list);
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFDictionaryRef layer = top;
  const void* layers = CFDictionaryGetValue(top, CFSTR("Layers"));
  if (layers && CFGetTypeID(layers) == CFArrayGetTypeID() && CFArrayGetCount(static_cast<CFArrayRef>(layers)) > 0)
    if (CFDictionaryRef first = AsDictionary(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(layers), 0))) layer = first;
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, kDocumentSizeKey, kCFStringEncodingUTF8);
  CFDictionaryRef bundle = AsDictionary(CFDictionaryGetValue(layer, key));
  CFRelease(key);
  *outInfo = static_cast<CFDictionaryRef>(CFRetain(bundle ? bundle : layer));
  CFRelease(list);
  return 0;
}

int GDStackSettings::check(CFDictionaryRef info) {
  if (!info) return 1005;
  const double width = QVUtilsCFDictionaryGetValueDouble(info, CFSTR("WidthPref"));
  const double height = QVUtilsCFDictionaryGetValueDouble(info, CFSTR("HeightPref"));
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) return 1029;
  const int type = QVUtilsCFDictionaryGetValueInt(info, CFSTR("ResizeTypePref"));
  if (type == kGDResizeDimensions ? (width == 0 || height == 0) : (width == 0 && height == 0)) return 1029;
  return 0;
}

CFDataRef GDStackSettings::createArchive(const GDBundleDocumentSize& bundle) {
  CFMutableDictionaryRef info = bundle.createInfo();
  CFMutableDictionaryRef layer = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                           &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueDouble(layer, CFSTR("Version"), 22.0);
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, kDocumentSizeKey, kCFStringEncodingUTF8);
  CFDictionarySetValue(layer, key, info);
  CFRelease(key);
  CFRelease(info);
  CFDataRef data = CFPropertyListCreateData(kCFAllocatorDefault, layer, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  CFRelease(layer);
  return data;
}

void GDStackSettings::setAll() { setSettingsFlags(0x7D); }

void GDStackSettings::setSettingsFlags(int mask) {
  fDocumentSize = mask & 0x01;
  fCrop = mask & 0x04;
  fSharpening = mask & 0x08;
  fFilmGrain = mask & 0x10;
  fTiling = mask & 0x20;
  fGalleryWrap = mask & 0x40;
}

bool GDStackSettings::hasDefaultSettings() const {
  return !fDocumentSize && !fCrop && !fSharpening && !fFilmGrain && !fTiling && !fGalleryWrap;
}

bool GDStackSettings::holdsResizeGroup(CFDictionaryRef info) {
  if (!info) return false;
  GDBundleDocumentSize defaults;
  CFMutableDictionaryRef keys = defaults.createInfo();
  bool holds = false;
  const CFIndex count = CFDictionaryGetCount(keys);
  std::vector<const void*> names(size_t(count), nullptr);
  CFDictionaryGetKeysAndValues(keys, names.data(), nullptr);
  for (const void* name : names)
    if (CFEqual(name, CFSTR("Version")) == false && CFDictionaryContainsKey(info, name)) holds = true;
  CFRelease(keys);
  return holds;
}
