// The record of one tethered camera as the capture companion describes it: its identity,
// current settings, the values of each setting it offers now, and its shooting states.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseRecord.h"

class CClientCamera : public CBaseRecord {
 public:
  CClientCamera();  // empty
  // Starts with the fields of a camera dictionary of a "get_camera" or "get_cameras" reply.
  explicit CClientCamera(CFDictionaryRef fields);

  // The field dictionary itself (borrowed).
  CFDictionaryRef GetDictionary() const { return fFields; }

  void SetID(CFStringRef id) { SetField(CFSTR("camera_id"), id); }
  CFStringRef GetID() const { return String(CFSTR("camera_id")); }
  void SetModelName(CFStringRef name) { SetField(CFSTR("model_name"), name); }
  CFStringRef GetModelName() const { return String(CFSTR("model_name")); }
  int32_t GetAvailableShots() const { return GetFieldInt(CFSTR("available_shots")); }
  int32_t GetBatteryLevel() const { return GetFieldInt(CFSTR("battery_level")); }

  int32_t GetAEMode() const { return GetFieldInt(CFSTR("ae_mode")); }
  void SetAEMode(int32_t mode) { SetField(CFSTR("ae_mode"), static_cast<int>(mode)); }
  int32_t GetISOSpeed() const { return GetFieldInt(CFSTR("iso_speed")); }
  void SetISOSpeed(int32_t v) { SetField(CFSTR("iso_speed"), static_cast<int>(v)); }
  int32_t GetAperture() const { return GetFieldInt(CFSTR("aperture")); }
  void SetAperture(int32_t v) { SetField(CFSTR("aperture"), static_cast<int>(v)); }
  int32_t GetShutterSpeed() const { return GetFieldInt(CFSTR("shutter_speed")); }
  void SetShutterSpeed(int32_t v) { SetField(CFSTR("shutter_speed"), static_cast<int>(v)); }
  int32_t GetQuality() const { return GetFieldInt(CFSTR("quality")); }
  void SetQuality(int32_t v) { SetField(CFSTR("quality"), static_cast<int>(v)); }
  int32_t GetWhiteBalance() const { return GetFieldInt(CFSTR("white_balance")); }
  void SetWhiteBalance(int32_t v) { SetField(CFSTR("white_balance"), static_cast<int>(v)); }
  int32_t GetExposureCompensation() const { return GetFieldInt(CFSTR("exposure_compensation")); }
  void SetExposureCompensation(int32_t v) { SetField(CFSTR("exposure_compensation"), static_cast<int>(v)); }
  int32_t GetAutoFocusMode() const { return GetFieldInt(CFSTR("auto_focus_mode")); }
  void SetAutoFocusMode(int32_t v) { SetField(CFSTR("auto_focus_mode"), static_cast<int>(v)); }
  int32_t GetSaveTo() const { return GetFieldInt(CFSTR("save_to")); }
  void SetSaveTo(int32_t v) { SetField(CFSTR("save_to"), static_cast<int>(v)); }

  // The values offered now, in the camera's order (borrowed, null when absent); the other
  // "…_avail" lists are read with GetAvail by key.
  CFArrayRef GetAvail(CFStringRef key) const;
  CFArrayRef GetISOSpeedAvail() const { return GetAvail(CFSTR("iso_speed_avail")); }
  CFArrayRef GetWhiteBalanceAvail() const { return GetAvail(CFSTR("white_balance_avail")); }

  int32_t GetLivePreview() const { return GetFieldInt(CFSTR("live_preview")); }
  int32_t GetHasLivePreview() const { return GetFieldInt(CFSTR("has_live_preview")); }
  int32_t GetHasLivePreviewAF() const { return GetFieldInt(CFSTR("has_live_preview_af")); }
  int32_t GetLivePreviewAF() const { return GetFieldInt(CFSTR("live_preview_af")); }
  int32_t GetLivePreviewAFMode() const { return GetFieldInt(CFSTR("live_preview_af_mode")); }
  CFArrayRef GetLivePreviewAFModeAvail() const { return GetAvail(CFSTR("live_preview_af_mode_avail")); }
  int32_t GetTotalImages() const { return GetFieldInt(CFSTR("total_images")); }
  int32_t GetBulbExposureMode() const { return GetFieldInt(CFSTR("exposure_mode")); }
  int32_t GetBulbExposureTime() const { return GetFieldInt(CFSTR("exposure_time")); }
  int32_t GetBulbMode() const { return GetFieldInt(CFSTR("bulb_mode")); }
  int32_t GetIntervalometerMode() const { return GetFieldInt(CFSTR("intervalometer_mode")); }
  int32_t GetDelayTime() const { return GetFieldInt(CFSTR("delay_time")); }
  int32_t GetBracketingMode() const { return GetFieldInt(CFSTR("bracketing_mode")); }
  bool GetIsLegacy() const { return GetFieldInt(CFSTR("protocol")) == 0; }
  int32_t GetMake() const { return GetFieldInt(CFSTR("make")); }
  int32_t GetExposureLevelIncrement() const { return GetFieldInt(CFSTR("exposure_level_increment")); }
  bool HasVideo() const { return GetFieldInt(CFSTR("has_video")) != 0; }
  bool IsInVideoMode() const { return GetFieldInt(CFSTR("video_mode")) != 0; }
  bool IsVideoRecording() const { return GetFieldInt(CFSTR("video_recording")) != 0; }
  int32_t GetVideoRecordingSize() const { return GetFieldInt(CFSTR("video_recording_size")); }
  CFArrayRef GetVideoRecordingSizesAvail() const { return GetAvail(CFSTR("video_recording_size_avail")); }
  int32_t GetHasContinuous() const { return GetFieldInt(CFSTR("has_continuous")); }
  int32_t GetContinuousMode() const { return GetFieldInt(CFSTR("continuous_mode")); }
  int32_t GetShootingLimit() const { return GetFieldInt(CFSTR("shooting_limit")); }
  int32_t GetShootingMode() const { return GetFieldInt(CFSTR("shooting_mode")); }
  int32_t GetCanChangeShootingMode() const { return GetFieldInt(CFSTR("can_change_shooting_mode")); }
  int32_t GetContinuousShootingNum() const { return GetFieldInt(CFSTR("continuous_shooting_num")); }
  double GetDiskFreeBytes() const { return GetFieldDouble(CFSTR("disk_free_bytes")); }

  // The start of the running video recording, seconds of the system's absolute time.
  double StartTimingVideo();
  double ElapsedVideoTime() const;

 private:
  CFStringRef String(CFStringRef key) const;

  double fVideoStart = 0.0;
};
