// The camera-gone message.
#include "CCameraMsgShutdown.h"

#include "CCameraProtocol.h"

CCameraMsgShutdown::CCameraMsgShutdown() : CBaseMsg(CCameraProtocol::kMsgCameraShutdown) {}

CCameraMsgShutdown::CCameraMsgShutdown(CFDictionaryRef fields) : CBaseMsg(fields) {}

CFStringRef CCameraMsgShutdown::GetCameraID() const {
  CFTypeRef value = GetField(CCameraProtocol::kCameraID);
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}
