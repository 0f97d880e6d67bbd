// The capture companion's message that pictures were deleted on the camera: their
// identifiers, or every picture.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CHTTPMessageRecords.h"

class CCameraMsgImagesDeleted : public CBaseMsg {
 public:
  CCameraMsgImagesDeleted();  // named "images_deleted", with an empty "image_id" list
  explicit CCameraMsgImagesDeleted(CFDictionaryRef fields);

  // Appends to the "image_id" list, making it when a received record has none.
  void AddImage(CFStringRef id);
  CFArrayRef GetImages() const;  // borrowed, null when absent
  void SetAll(int32_t all) { SetField(CFSTR("all"), static_cast<int>(all)); }
  int32_t GetAll() const { return GetFieldInt(CFSTR("all")); }
};
