// The images-deleted message.
#include "CCameraMsgImagesDeleted.h"

#include "CCameraProtocol.h"

CCameraMsgImagesDeleted::CCameraMsgImagesDeleted() : CBaseMsg(CCameraProtocol::kMsgImagesDeleted) {
  CFMutableArrayRef empty = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  SetField(CCameraProtocol::kImageID, empty);
  CFRelease(empty);
}

CCameraMsgImagesDeleted::CCameraMsgImagesDeleted(CFDictionaryRef fields) : CBaseMsg(fields) {}

void CCameraMsgImagesDeleted::AddImage(CFStringRef id) {
  if (!id) return;
  CFArrayRef images = GetImages();
  CFMutableArrayRef grown = images ? CFArrayCreateMutableCopy(nullptr, 0, images)
                                   : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(grown, id);
  SetField(CCameraProtocol::kImageID, grown);
  CFRelease(grown);
}

CFArrayRef CCameraMsgImagesDeleted::GetImages() const {
  CFTypeRef value = GetField(CCameraProtocol::kImageID);
  return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}
