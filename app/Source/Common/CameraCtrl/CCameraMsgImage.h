// The capture companion's image message: a live-view or preview picture's bytes with its
// exposure, geometry and the paths of pictures it has just stored.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CHTTPMessageRecords.h"

class CCameraMsgImage : public CBaseMsg {
 public:
  CCameraMsgImage();  // empty, named "live_view_image"
  explicit CCameraMsgImage(CFDictionaryRef fields);

  void SetImage(CFDataRef data) { SetRawContent(data); }
  CFDataRef GetImage() const { return GetRawContent(); }  // borrowed
  CFDataRef GetImageCopy() const;                         // new bytes, null without data

  void SetImageID(CFStringRef id) { SetField(CFSTR("image_id"), id); }
  CFStringRef GetImageID() const { return String(CFSTR("image_id")); }
  void SetImageName(CFStringRef name) { SetField(CFSTR("name"), name); }
  CFStringRef GetImageName() const { return String(CFSTR("name")); }
  void SetImageIndex(int32_t v) { SetField(CFSTR("image_index"), static_cast<int>(v)); }
  int32_t GetImageIndex() const { return GetFieldInt(CFSTR("image_index")); }
  void SetTotalImages(int32_t v) { SetField(CFSTR("total_images"), static_cast<int>(v)); }
  int32_t GetTotalImages() const { return GetFieldInt(CFSTR("total_images")); }
  void SetAperture(CFStringRef text) { SetField(CFSTR("aperture"), text); }
  CFStringRef GetAperture() const { return String(CFSTR("aperture")); }
  void SetShutterSpeed(CFStringRef text) { SetField(CFSTR("shutter_speed"), text); }
  CFStringRef GetShutterSpeed() const { return String(CFSTR("shutter_speed")); }
  void SetZoom(int32_t v) { SetField(CFSTR("zoom"), static_cast<int>(v)); }
  int32_t GetZoom() const { return GetFieldInt(CFSTR("zoom")); }
  void SetOrigWidth(int32_t v) { SetField(CFSTR("orig_width"), static_cast<int>(v)); }
  int32_t GetOrigWidth() const { return GetFieldInt(CFSTR("orig_width")); }
  void SetOrigHeight(int32_t v) { SetField(CFSTR("orig_height"), static_cast<int>(v)); }
  int32_t GetOrigHeight() const { return GetFieldInt(CFSTR("orig_height")); }
  void SetX(int32_t v) { SetField(CFSTR("x"), static_cast<int>(v)); }
  int32_t GetX() const { return GetFieldInt(CFSTR("x")); }
  void SetY(int32_t v) { SetField(CFSTR("y"), static_cast<int>(v)); }
  int32_t GetY() const { return GetFieldInt(CFSTR("y")); }
  void SetLiveview(int32_t v) { SetField(CFSTR("live_view"), static_cast<int>(v)); }
  int32_t GetLiveview() const { return GetFieldInt(CFSTR("live_view")); }
  void SetVideoRecording(int32_t v) { SetField(CFSTR("video_recording"), static_cast<int>(v)); }
  int32_t VideoRecording() const { return GetFieldInt(CFSTR("video_recording")); }
  // JPEG 0, raw 1 (the companion's values).
  void SetImageType(int32_t v) { SetField(CFSTR("image_type"), static_cast<int>(v)); }
  int32_t GetImageType() const { return GetFieldInt(CFSTR("image_type")); }
  // The EXIF orientation 1 to 8, 0 unknown.
  void SetOrientation(int32_t v) { SetField(CFSTR("orientation"), static_cast<int>(v)); }
  int32_t GetOrientation() const { return GetFieldInt(CFSTR("orientation")); }

  // The paths of pictures newly stored; AddPath makes the list on first use.
  void AddPath(CFStringRef path);
  CFArrayRef GetPaths() const;  // borrowed, null when absent

 private:
  CFStringRef String(CFStringRef key) const;
};
