// Keys of the document information dictionary and the checked reads that every
// Load uses: values from another process are range-checked before anything is made.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <cstdint>

#include "QVCoreTypes.h"

namespace DocInfo {

// Limits of what a dictionary from another process may ask for.
constexpr int64_t kMaxExtent = 300000;  // width and height
constexpr int64_t kMaxOrigin = 300000;  // |x|, |y|
constexpr int64_t kMaxTileSize = 16384;
constexpr int64_t kMaxLayers = 32767;
constexpr int64_t kMaxChannelsPerGroup = 56;
constexpr int64_t kMaxMasksPerLayer = 16;
constexpr int64_t kMaxMode = 18;
constexpr int32_t kDefaultTileSize = 512;

// Every key of the dictionary form.
extern const CFStringRef kLayers, kDocName, kDoc15Bit, kMode, kWidth, kHeight, kDensityUnit, kDensityX, kDensityY,
    kTileWidth, kTileHeight, kOutTileWidth, kOutTileHeight, kHaveMask, kFilterX, kFilterY, kFilterWidth, kFilterHeight,
    kDocPath, kAlpha, kSelection, kNewSelection, kLayerID, kLayerName, kDepth, kX, kY, kChannels, kTarget, kPSLayerID,
    kLayerType, kBlend, kCreateEmpty, kMaskBugSelector, kMasks, kDefaultColor, kEnabled, kInverted, kTrimask,
    kPositionRelative, kType, kPSType, kChannelID, kChannelIndex, kWriteChannel, kDirty, kTileX, kTileY;

// Reads: a missing key or a value of another type reads as 0 / absent.
int32_t GetInt(CFDictionaryRef dict, CFStringRef key);
int64_t GetInt64(CFDictionaryRef dict, CFStringRef key);
double GetDouble(CFDictionaryRef dict, CFStringRef key);
CFStringRef GetString(CFDictionaryRef dict, CFStringRef key);

// Structured values: *ok becomes false when the key holds a value of another type
// (a missing key is fine and reads as null).
CFArrayRef GetArray(CFDictionaryRef dict, CFStringRef key, bool* ok);
CFDictionaryRef GetDict(CFDictionaryRef dict, CFStringRef key, bool* ok);

// Writes into a mutable dictionary.
void SetInt(CFMutableDictionaryRef dict, CFStringRef key, int32_t value);
void SetDouble(CFMutableDictionaryRef dict, CFStringRef key, double value);
void SetString(CFMutableDictionaryRef dict, CFStringRef key, CFStringRef value);

// Range checks used by the Check functions of the classes.
bool InRange(CFDictionaryRef dict, CFStringRef key, int64_t lo, int64_t hi);
bool RectOK(CFDictionaryRef dict);   // "x", "y", "width", "height"
bool DepthOK(CFDictionaryRef dict);  // "depth": 0, 8, 16 or 32
// Each element of an array must be a dictionary.
bool AllDictionaries(CFArrayRef array);

}  // namespace DocInfo
