// The names of the camera route spoken with the capture companion: its URI, commands,
// parameters, reply fields, message names and the record keys of a camera.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

namespace CCameraProtocol {

inline const CFStringRef kURI = CFSTR("camera");
inline const CFStringRef kParamCmd = CFSTR("cmd");
constexpr int kInterfaceVersion = 6;
// The answer time of a command (a running capture included).
constexpr uint32_t kCommandTimeLimitMs = 120000;

// Commands.
inline const CFStringRef kCmdTakePicture = CFSTR("take_picture");
inline const CFStringRef kCmdGetPicture = CFSTR("get_picture");
inline const CFStringRef kCmdGetThumbnail = CFSTR("get_thumbnail");
inline const CFStringRef kCmdStartLiveView = CFSTR("start_live_view");
inline const CFStringRef kCmdStopLiveView = CFSTR("stop_live_view");
inline const CFStringRef kCmdKickStartLiveView = CFSTR("kick_start_live_view");
inline const CFStringRef kCmdGetLiveViewPicture = CFSTR("get_live_view_picture");
inline const CFStringRef kCmdStartVideoMode = CFSTR("start_video_mode");
inline const CFStringRef kCmdStopVideoMode = CFSTR("stop_video_mode");
inline const CFStringRef kCmdStartMovieRecording = CFSTR("start_movie_recording");
inline const CFStringRef kCmdStopMovieRecording = CFSTR("stop_movie_recording");
inline const CFStringRef kCmdGetCamera = CFSTR("get_camera");
inline const CFStringRef kCmdGetCameras = CFSTR("get_cameras");
inline const CFStringRef kCmdOpenSession = CFSTR("open_session");
inline const CFStringRef kCmdCloseSession = CFSTR("close_session");
inline const CFStringRef kCmdUpdateProperties = CFSTR("update_properties");
inline const CFStringRef kCmdBulbStart = CFSTR("bulb_start");
inline const CFStringRef kCmdBulbEnd = CFSTR("bulb_end");
inline const CFStringRef kCmdIntervalometerStart = CFSTR("intervalometer_start");
inline const CFStringRef kCmdIntervalometerStop = CFSTR("intervalometer_stop");
inline const CFStringRef kCmdDeleteImage = CFSTR("delete_image");
inline const CFStringRef kCmdInitiateLiveViewAF = CFSTR("initiate_liveview_af");
inline const CFStringRef kCmdContinuous = CFSTR("continuous");
inline const CFStringRef kCmdShutterButtonState = CFSTR("shutter_button_state");
inline const CFStringRef kCmdAutoBracketStart = CFSTR("auto_bracket_start");
inline const CFStringRef kCmdImageCount = CFSTR("image_count");
inline const CFStringRef kCmdSetPreviewSize = CFSTR("set_preview_size");
inline const CFStringRef kCmdGetServerInfo = CFSTR("get_camera_server_info");
inline const CFStringRef kCmdSetLocalClientInfo = CFSTR("set_local_client_info");
inline const CFStringRef kCmdSetPictureFolderPath = CFSTR("set_picture_folder_path");
inline const CFStringRef kCmdSetCameraMake = CFSTR("set_camera_make");

// Parameters and reply fields.
inline const CFStringRef kCameraID = CFSTR("camera_id");
inline const CFStringRef kSessionID = CFSTR("session_id");
inline const CFStringRef kCamera = CFSTR("camera");
inline const CFStringRef kCameras = CFSTR("cameras");
inline const CFStringRef kResult = CFSTR("result");
inline const CFStringRef kWidth = CFSTR("width");
inline const CFStringRef kHeight = CFSTR("height");
inline const CFStringRef kImageID = CFSTR("image_id");
inline const CFStringRef kImageIndex = CFSTR("image_index");
inline const CFStringRef kZoom = CFSTR("zoom");
inline const CFStringRef kX = CFSTR("x");
inline const CFStringRef kY = CFSTR("y");
inline const CFStringRef kQuality = CFSTR("quality");
inline const CFStringRef kInterval = CFSTR("interval");
inline const CFStringRef kNumberOfFires = CFSTR("number_of_fires");
inline const CFStringRef kFireImmediate = CFSTR("fire_immediate");
inline const CFStringRef kState = CFSTR("state");
inline const CFStringRef kRange = CFSTR("range");
inline const CFStringRef kStop = CFSTR("stop");
inline const CFStringRef kLockVar = CFSTR("lock_var");
inline const CFStringRef kTotalImages = CFSTR("total_images");
inline const CFStringRef kServerReady = CFSTR("server_ready");
inline const CFStringRef kProcessID = CFSTR("process_id");
inline const CFStringRef kPath = CFSTR("path");
inline const CFStringRef kCameraMake = CFSTR("camera_make");
// Declared by the vocabulary; nothing here sends or reads them.
inline const CFStringRef kImage = CFSTR("image");
inline const CFStringRef kMode = CFSTR("mode");
inline const CFStringRef kLiveViewSwitch = CFSTR("live_view_switch");
inline const CFStringRef kVideoSwitch = CFSTR("video_switch");
inline const CFStringRef kBurstSwitch = CFSTR("burst_switch");
inline const CFStringRef kIntervalometerOptions = CFSTR("intervalometer_options");
inline const CFStringRef kBracketingOptions = CFSTR("bracketing_options");

// Messages on the message connection.
inline const CFStringRef kMsgName = CFSTR("msg_name");
inline const CFStringRef kMsgLiveViewImage = CFSTR("live_view_image");
inline const CFStringRef kMsgCameraShutdown = CFSTR("camera_shutdown");
inline const CFStringRef kMsgCamerasAdded = CFSTR("cameras_added");
inline const CFStringRef kMsgPropertiesChanged = CFSTR("camera_properties_changed");
inline const CFStringRef kMsgTaskFailed = CFSTR("task_failed");
inline const CFStringRef kMsgImagesDeleted = CFSTR("images_deleted");
inline const CFStringRef kMsgAutoFocusNeeded = CFSTR("auto_focus_needed");
inline const CFStringRef kMsgDownloadMovieBegin = CFSTR("download_movie_begin");
inline const CFStringRef kMsgDownloadMovieEnd = CFSTR("download_movie_end");

// The camera's make.
enum CameraMake : int32_t { kCameraMakeCanon = 0, kCameraMakeNikon = 1 };

// The normal error numbers a companion's code carries in its upper 16 bits.
enum CameraNormalError : int32_t {
  kCameraErrorOutOfFocus = 1,
  kCameraErrorCardFull = 2,
  kCameraErrorNotSupported = 3,
  kCameraErrorWrongVersion = 4,
  kCameraErrorInvalidBracket = 5,
  kCameraErrorBusy = 6,
  kCameraErrorQualityNotSupported = 7,
  kCameraErrorVideoNeedsRecordMode = 8,
  kCameraErrorVideoLeaveNeedsRecordModeOff = 9,
  kCameraErrorVideoNeedsCard = 10,
  kCameraErrorMirrorUp = 11,
  kCameraErrorBatteryLow = 12,
};

// A companion's code built from a normal error and a detail of its own.
constexpr int32_t MakeCameraError(int32_t normal, int32_t detail = 0) {
  return static_cast<int32_t>((static_cast<uint32_t>(normal) << 16) | (static_cast<uint32_t>(detail) & 0xFFFFu));
}

}  // namespace CCameraProtocol
