// The layered photo document's own tagged blocks of a layer record: each block's data read
// from a stream bounded by its length, and each whole block written with its framing.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "PSDSupport.h"
#include "QVRawImageInfo.h"
#include "QVStream.h"

// Keys of the blocks (the layer record's, and "ooSp" and "ooSl" after the global mask).
enum : uint32_t {
  kTagZarvoSmartObject = PSDKey("ooSo"),
  kTagZarvoLinearImageInfo = PSDKey("oLii"),
  kTagToneCurve = PSDKey("tco1"),
  kTagZarvoCFAImageInfo = PSDKey("oCii"),
  kTagZarvoOrigRect100 = PSDKey("ooo1"),
  kTagZarvoOrigRect100Mask = PSDKey("oom1"),
  kTagZarvoColorFill = PSDKey("ooFl"),
  kTagZarvoSmartObjectPixels = PSDKey("ooSp"),
  kTagZarvoSmartPhotoLayers = PSDKey("ooSl")
};

// The oldest linear-info version read, and the only sensor-info version read.
inline constexpr int32_t kQVPhotoMinLinearInfoVersion = 3;
inline constexpr int32_t kQVPhotoCFAInfoVersion = 2;

// Readers: the stream stands at the block's data, `length` bytes long (the framing has checked
// that they lie within the file). A block shorter than its fields, or a count or length
// reaching past the block, gives 1006; nothing is handed out on failure.

// "oLii": version (below 3: 1006), u64 proxy length, proxy data -> a new linear info.
int QVPhotoReadLinearInfo(QVStreamRef stream, uint64_t length, QVLinearImageInfoRef* outInfo);
// "oCii": version (not 2: 1006), pattern, fix hot pixels, orientation -> a new sensor info.
int QVPhotoReadCFAInfo(QVStreamRef stream, uint64_t length, QVCFAImageInfoRef* outInfo);
// "tco1": u16; *outGammaEncoded is true when it is 1.
int QVPhotoReadToneCurve(QVStreamRef stream, uint64_t length, bool* outGammaEncoded);
// "ooo1", "oom1": x, y, width, height.
int QVPhotoReadRect(QVStreamRef stream, uint64_t length, _QVRect* outRect);
// "ooFl": four signed 32-bit components.
int QVPhotoReadFillColor(QVStreamRef stream, uint64_t length, int32_t outColor[4]);
// "ooSo": unique identifier, item count, items (plug-in identifier, visible, data, extended
// data) -> the identifier and a new array of smart items (CImageLayerSmartItem). Identifiers
// longer than the Unicode cap give 1003.
int QVPhotoReadSmartObject(QVStreamRef stream, uint64_t length, CFStringRef* outUniqueID, CFArrayRef* outItems);

// Writers: the whole block ("8BIM", key, u32 length, data, an odd byte counted, padding to 4).
int QVPhotoWriteLinearInfo(QVStreamRef stream, QVLinearImageInfoRef info);
int QVPhotoWriteCFAInfo(QVStreamRef stream, QVCFAImageInfoRef info);
int QVPhotoWriteToneCurve(QVStreamRef stream);
int QVPhotoWriteRect(QVStreamRef stream, uint32_t key, _QVRect rect);
int QVPhotoWriteFillColor(QVStreamRef stream, const int32_t color[4]);
int QVPhotoWriteSmartObject(QVStreamRef stream, CFStringRef uniqueID, CFArrayRef items);
