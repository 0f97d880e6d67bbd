// The capture companion's message that a camera went away (switched off or pulled out):
// the identifier of the camera.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "CHTTPMessageRecords.h"

class CCameraMsgShutdown : public CBaseMsg {
 public:
  CCameraMsgShutdown();  // empty, named "camera_shutdown"
  explicit CCameraMsgShutdown(CFDictionaryRef fields);

  void SetCameraID(CFStringRef id) { SetField(CFSTR("camera_id"), id); }
  CFStringRef GetCameraID() const;  // borrowed, null when absent
};
