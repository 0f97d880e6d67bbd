// Channel descriptions: names by layered-file type, copies and the dictionary form.
#include "CImageChannel.h"

#include "CFSlot.h"
#include "DocInfo.h"
#include "QVLog.h"

using namespace DocInfo;

namespace {}  // namespace

// Both strings may be unset, and CFRelease does not accept null, hence the tests.
CImageChannel::~CImageChannel() {
  if (fExternalID) CFRelease(fExternalID);
  if (fName) CFRelease(fName);
}

// Null clears the name. The channel takes its own reference, so the caller still releases the
// string it created.
void CImageChannel::SetName(CFStringRef name) { ReplaceCF(&fName, name); }
void CImageChannel::SetExternalID(CFStringRef identifier) { ReplaceCF(&fExternalID, identifier); }

// The numbers have a gap: 11 to 15 give "Untitled", and so does kPSTypeAlpha (19), while
// kPSTypeGray (7) gives "Black". The results are constant strings that the caller does not own.
CFStringRef CImageChannel::GetPSNameFromPSType(int32_t psType) {
  switch (psType) {
    case 1:
      return CFSTR("Red");
    case 2:
      return CFSTR("Green");
    case 3:
      return CFSTR("Blue");
    case 4:
      return CFSTR("Cyan");
    case 5:
      return CFSTR("Magenta");
    case 6:
      return CFSTR("Yellow");
    case 7:
      return CFSTR("Black");
    case 8:
      return CFSTR("L");
    case 9:
      return CFSTR("A");
    case 10:
      return CFSTR("B");
    case 16:
      return CFSTR("Transparency");
    case 17:
      return CFSTR("Mask");
    default:
      return CFSTR("Untitled");
  }
}

// Fields are copied one by one, so a field added to the class must be added here too. The strings
// go through the setters, which retain them, so copy and original can be destroyed in either
// order.
CImageChannel* CImageChannel::CreateCopy() const {
  auto* copy = new CImageChannel();
  copy->fRect = fRect;
  copy->fTileOrigin = fTileOrigin;
  copy->fTileSize = fTileSize;
  copy->fPSType = fPSType;
  copy->fTarget = fTarget;
  copy->fDepth = fDepth;
  copy->fIndex = fIndex;
  copy->fWriteChannel = fWriteChannel;
  copy->fDirty = fDirty;
  copy->fType = fType;
  copy->SetExternalID(fExternalID);
  copy->SetName(fName);
  return copy;
}

int CImageChannel::CheckInfo(CFDictionaryRef info) {
  // The null test has to come first, because CFGetTypeID reads the object it is given.
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return kQVResultInconsistent;
  // Tile sizes are kept as read (0 is a channel's initial value): the peer lays pixels out by them.
  bool ok = RectOK(info) && DepthOK(info) && InRange(info, kTileX, -kMaxOrigin, kMaxOrigin) &&
            InRange(info, kTileY, -kMaxOrigin, kMaxOrigin) && InRange(info, kTileWidth, 0, kMaxTileSize) &&
            InRange(info, kTileHeight, 0, kMaxTileSize);
  return ok ? 0 : kQVResultInconsistent;
}

// The check runs before Fill, so a refused dictionary never leaves the channel half overwritten.
int CImageChannel::Load(CFDictionaryRef info) {
  int err = CheckInfo(info);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  Fill(info);
  return 0;
}

// Does no checking of its own and replaces every field. Its keys must match those written by
// GetInfoCopy, or a value is lost between the two processes.
void CImageChannel::Fill(CFDictionaryRef info) {
  SetName(GetString(info, kDocName));
  fPSType = GetInt(info, kPSType);
  fType = GetInt(info, kType);
  fDepth = GetInt(info, kDepth);
  SetExternalID(GetString(info, kChannelID));
  fIndex = GetInt(info, kChannelIndex);
  fWriteChannel = GetInt(info, kWriteChannel);
  // Any positive number counts as dirty; zero and negative numbers do not. GetInfoCopy writes 1 or
  // 0.
  fDirty = GetInt(info, kDirty) > 0;
  fTarget = GetInt(info, kTarget);
  fRect = {GetInt(info, kX), GetInt(info, kY), GetInt(info, kWidth), GetInt(info, kHeight)};
  fTileOrigin = {GetInt(info, kTileX), GetInt(info, kTileY)};
  fTileSize = {GetInt(info, kTileWidth), GetInt(info, kTileHeight)};
}

// The caller owns the returned dictionary and releases it.
CFMutableDictionaryRef CImageChannel::GetInfoCopy() const {
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  SetString(d, kDocName, fName);
  SetInt(d, kPSType, fPSType);
  SetInt(d, kType, fType);
  SetInt(d, kDepth, fDepth);
  SetString(d, kChannelID, fExternalID);
  SetInt(d, kChannelIndex, fIndex);
  SetInt(d, kWriteChannel, fWriteChannel);
  SetInt(d, kDirty, fDirty ? 1 : 0);
  SetInt(d, kTarget, fTarget);
  SetInt(d, kX, fRect.x);
  SetInt(d, kY, fRect.y);
  SetInt(d, kWidth, fRect.width);
  SetInt(d, kHeight, fRect.height);
  SetInt(d, kTileX, fTileOrigin.x);
  SetInt(d, kTileY, fTileOrigin.y);
  SetInt(d, kTileWidth, fTileSize.width);
  SetInt(d, kTileHeight, fTileSize.height);
  return d;
}
