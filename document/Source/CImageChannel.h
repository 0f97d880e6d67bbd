// One plane of a channel group: where it lies, how it is tiled, what it holds and
// the flags a filter host uses; its dictionary form travels between processes.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

// What a channel holds.
enum : int32_t { kChannelColor = 1, kChannelAlpha = 2, kChannelLayerMask = 3, kChannelTransparency = 4 };

// Layered-file channel types used by the framework itself.
enum : int32_t { kPSTypeGray = 7, kPSTypeTransparency = 16, kPSTypeMask = 17, kPSTypeAlpha = 19 };

class CImageChannel : public CBaseCore {
 public:
  CImageChannel() = default;
  ~CImageChannel() override;

  // 0 when a channel dictionary from another process is acceptable, else 1006.
  static int CheckInfo(CFDictionaryRef info);
  // Checks, then reads every key; a refused dictionary logs 1006 and changes nothing.
  int Load(CFDictionaryRef info);
  // Reads a dictionary that passed CheckInfo.
  void Fill(CFDictionaryRef info);
  CFMutableDictionaryRef GetInfoCopy() const;

  void SetName(CFStringRef name);
  CFStringRef GetName() const { return fName; }
  void SetExternalID(CFStringRef identifier);
  CFStringRef GetExternalID() const { return fExternalID; }

  // A new channel with every field equal, sharing the two strings.
  CImageChannel* CreateCopy() const;

  // "Red", "Green" ... for the layered-file types 1 to 17; "Untitled" otherwise.
  static CFStringRef GetPSNameFromPSType(int32_t psType);

  _QVRect fRect{};
  _QVPoint fTileOrigin{};
  _QVSize fTileSize{};
  int32_t fPSType = 0;
  int32_t fTarget = 0;
  int32_t fDepth = 0;
  int32_t fIndex = 0;
  int32_t fWriteChannel = 0;
  bool fDirty = false;
  int32_t fType = 0;

 private:
  CFStringRef fExternalID = nullptr;
  CFStringRef fName = nullptr;
};
