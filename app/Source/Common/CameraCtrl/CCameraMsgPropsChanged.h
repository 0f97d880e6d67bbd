// The capture companion's message that camera settings changed: the changed fields under
// the keys of the camera record, with their new values.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include "CHTTPMessageRecords.h"

class CCameraMsgPropsChanged : public CBaseMsg {
 public:
  CCameraMsgPropsChanged();  // empty, named "camera_properties_changed"
  explicit CCameraMsgPropsChanged(CFDictionaryRef fields);
};
