// The image message: its bytes and its typed fields.
#include "CCameraMsgImage.h"

#include "CCameraProtocol.h"

CCameraMsgImage::CCameraMsgImage() : CBaseMsg(CCameraProtocol::kMsgLiveViewImage) {}

CCameraMsgImage::CCameraMsgImage(CFDictionaryRef fields) : CBaseMsg(fields) {}

CFStringRef CCameraMsgImage::String(CFStringRef key) const {
  CFTypeRef value = GetField(key);
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

CFDataRef CCameraMsgImage::GetImageCopy() const {
  CFDataRef data = GetRawContent();
  // New bytes, not the held data retained: the copy outlives the record and its changes.
  return data ? CFDataCreate(nullptr, CFDataGetBytePtr(data), CFDataGetLength(data)) : nullptr;
}

void CCameraMsgImage::AddPath(CFStringRef path) {
  if (!path) return;
  CFArrayRef paths = GetPaths();
  CFMutableArrayRef grown = paths ? CFArrayCreateMutableCopy(nullptr, 0, paths)
                                  : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(grown, path);
  SetField(CFSTR("image_paths"), grown);
  CFRelease(grown);
}

CFArrayRef CCameraMsgImage::GetPaths() const {
  CFTypeRef value = GetField(CFSTR("image_paths"));
  return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}
