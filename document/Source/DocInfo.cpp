// Keys of the document information dictionary and its checked reads and writes.
#include "DocInfo.h"

#include <cmath>

#include "QVUtilsDictionary.h"

namespace DocInfo {

const CFStringRef kLayers = CFSTR("layers"), kDocName = CFSTR("doc_name"), kDoc15Bit = CFSTR("doc_15_bit"),
                  kMode = CFSTR("mode"), kWidth = CFSTR("width"), kHeight = CFSTR("height"),
                  kDensityUnit = CFSTR("density_unit"), kDensityX = CFSTR("density_x"), kDensityY = CFSTR("density_y"),
                  kTileWidth = CFSTR("tile_width"), kTileHeight = CFSTR("tile_height"),
                  kOutTileWidth = CFSTR("out_tile_width"), kOutTileHeight = CFSTR("out_tile_height"),
                  kHaveMask = CFSTR("have_mask"), kFilterX = CFSTR("filter_rect_x"), kFilterY = CFSTR("filter_rect_y"),
                  kFilterWidth = CFSTR("filter_rect_width"), kFilterHeight = CFSTR("filter_rect_height"),
                  kDocPath = CFSTR("doc_path"), kAlpha = CFSTR("alpha"), kSelection = CFSTR("selection"),
                  kNewSelection = CFSTR("new_selection"), kLayerID = CFSTR("layer_id"),
                  kLayerName = CFSTR("layer_name"), kDepth = CFSTR("depth"), kX = CFSTR("x"), kY = CFSTR("y"),
                  kChannels = CFSTR("channels"), kTarget = CFSTR("target"), kPSLayerID = CFSTR("ps_layer_id"),
                  kLayerType = CFSTR("layer_type"), kBlend = CFSTR("blend"), kCreateEmpty = CFSTR("layer_create_empty"),
                  kMaskBugSelector = CFSTR("mask_bug_selector"), kMasks = CFSTR("masks"),
                  kDefaultColor = CFSTR("default_color"), kEnabled = CFSTR("enabled"), kInverted = CFSTR("inverted"),
                  kTrimask = CFSTR("trimask"), kPositionRelative = CFSTR("position_relative_to_layer"),
                  kType = CFSTR("type"), kPSType = CFSTR("pstype"), kChannelID = CFSTR("channel_id"),
                  kChannelIndex = CFSTR("channel_index"), kWriteChannel = CFSTR("write_channel"),
                  kDirty = CFSTR("dirty"), kTileX = CFSTR("tile_x"), kTileY = CFSTR("tile_y");

namespace {
CFTypeRef Value(CFDictionaryRef dict, CFStringRef key) { return dict ? CFDictionaryGetValue(dict, key) : nullptr; }
}  // namespace

int32_t GetInt(CFDictionaryRef dict, CFStringRef key) { return dict ? QVUtilsCFDictionaryGetValueInt(dict, key) : 0; }

int64_t GetInt64(CFDictionaryRef dict, CFStringRef key) {
  CFTypeRef v = Value(dict, key);
  if (!v || CFGetTypeID(v) != CFNumberGetTypeID()) return 0;
  CFNumberRef n = static_cast<CFNumberRef>(v);
  if (CFNumberIsFloatType(n)) {
    double d = 0;
    CFNumberGetValue(n, kCFNumberDoubleType, &d);
    // Fractions and values beyond 64 bits never pass a range check: map them outside every range.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e18) return INT64_MIN;
    return static_cast<int64_t>(d);
  }
  int64_t i = 0;
  CFNumberGetValue(n, kCFNumberSInt64Type, &i);
  return i;
}

double GetDouble(CFDictionaryRef dict, CFStringRef key) {
  return dict ? QVUtilsCFDictionaryGetValueDouble(dict, key) : 0.0;
}

CFStringRef GetString(CFDictionaryRef dict, CFStringRef key) {
  CFTypeRef v = Value(dict, key);
  return v && CFGetTypeID(v) == CFStringGetTypeID() ? static_cast<CFStringRef>(v) : nullptr;
}

CFArrayRef GetArray(CFDictionaryRef dict, CFStringRef key, bool* ok) {
  CFTypeRef v = Value(dict, key);
  if (!v) return nullptr;
  if (CFGetTypeID(v) != CFArrayGetTypeID()) {
    *ok = false;
    return nullptr;
  }
  return static_cast<CFArrayRef>(v);
}

CFDictionaryRef GetDict(CFDictionaryRef dict, CFStringRef key, bool* ok) {
  CFTypeRef v = Value(dict, key);
  if (!v) return nullptr;
  if (CFGetTypeID(v) != CFDictionaryGetTypeID()) {
    *ok = false;
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(v);
}

void SetInt(CFMutableDictionaryRef dict, CFStringRef key, int32_t value) {
  QVUtilsCFDictionarySetValueInt(dict, key, value);
}

void SetDouble(CFMutableDictionaryRef dict, CFStringRef key, double value) {
  QVUtilsCFDictionarySetValueDouble(dict, key, value);
}

void SetString(CFMutableDictionaryRef dict, CFStringRef key, CFStringRef value) {
  if (value) CFDictionarySetValue(dict, key, value);
}

bool InRange(CFDictionaryRef dict, CFStringRef key, int64_t lo, int64_t hi) {
  int64_t v = GetInt64(dict, key);
  return v >= lo && v <= hi;
}

bool RectOK(CFDictionaryRef dict) {
  return InRange(dict, kX, -kMaxOrigin, kMaxOrigin) && InRange(dict, kY, -kMaxOrigin, kMaxOrigin) &&
         InRange(dict, kWidth, 0, kMaxExtent) && InRange(dict, kHeight, 0, kMaxExtent);
}

bool DepthOK(CFDictionaryRef dict) {
  int64_t d = GetInt64(dict, kDepth);
  return d == 0 || d == 8 || d == 16 || d == 32;
}

bool AllDictionaries(CFArrayRef array) {
  CFIndex n = CFArrayGetCount(array);
  for (CFIndex i = 0; i < n; ++i) {
    CFTypeRef v = CFArrayGetValueAtIndex(array, i);
    if (!v || CFGetTypeID(v) != CFDictionaryGetTypeID()) return false;
  }
  return true;
}

}  // namespace DocInfo
