// The application's client of the capture companion's camera route: the command and
// message connections, the session with the chosen camera and one request per operation.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "CBaseServerAPI.h"

class CCameraMsgImage;
class CHTTPMessage;
class CClientCamera;

class CCameraAPI : public CBaseServerAPI {
 public:
  CCameraAPI();
  ~CCameraAPI() override;  // drops the session, then the base disconnects

  // Both connections to the companion's local server at host:port and the handshake of
  // interface version 6, with the companion's per-launch token (null: none). "localhost"
  // in any case is 127.0.0.1; a host that is not this machine's loopback address is refused
  // with 1005. 0 or the failure, after which the client is disconnected.
  int ConnectToServer(CFStringRef host, uint16_t port, CFStringRef token);

  int TakePicture(int32_t width, int32_t height);
  // A null image id sends "image_index" instead. -1 and no image when the reply has no body.
  int GetPictureCopy(CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x, int32_t y, int32_t width,
                     int32_t height, int32_t quality, CCameraMsgImage** outImage);
  int GetThumbnailCopy(CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x, int32_t y, int32_t width,
                       int32_t height, CCameraMsgImage** outImage);
  int StartLiveView();
  int StopLiveView();
  int KickStartLiveView();
  int GetLiveViewImage(int32_t width, int32_t height);
  int StartVideoMode();
  int StopVideoMode();
  int StartVideoRecording();
  int StopVideoRecording();
  // A null camera id asks for the held one. -1 and no camera when the reply has no body.
  int GetCameraCopy(CFStringRef cameraID, CClientCamera** outCamera);
  // The list is given back in every case, empty when the command failed or listed none.
  int GetCamerasCopy(std::vector<QVRef<CClientCamera>>& outCameras);
  // On success the client holds the camera id, the session id and the camera's record;
  // a failure leaves the earlier session as it was.
  int OpenSession(CFStringRef cameraID);
  // Sends only with send and a command stream; the session is dropped in every case.
  int CloseSession(bool send);
  // Every field of the record as a parameter of its key.
  int UpdateCameraProperties(CClientCamera& camera);
  int BulbStart();
  int BulbEnd(int32_t width, int32_t height);
  int IntervalometerStart(uint32_t interval, uint32_t numberOfFires, uint32_t fireImmediate, int32_t width,
                          int32_t height);
  int IntervalometerStop();
  int DeleteImage(CFStringRef imageID);
  int InitiateLiveViewAF(int32_t state);
  // On success the held record's "continuous_mode" becomes the state.
  int SetContinuousMode(int32_t state, int32_t numberOfFires);
  int SetShutterButtonState(int32_t state);
  int AutoBracketStart(int32_t range, int32_t stop, int32_t lockVar, int32_t interval);
  int GetImageCount(int32_t& count);
  int SetPreviewSize(int32_t width, int32_t height);
  int GetServerInfo(bool& ready);
  int SetLocalClientInfo();
  // No folder: 1026, nothing sent.
  int SetImagesDir(CFStringRef folder);
  int SetCameraMake(int32_t make);

  // Reads one message of the message connection, answers it with the default success
  // response and gives its dictionary (one reference; an image's bytes under "raw"). A
  // failed read or answer ends the reading: its code, and no dictionary.
  int ReadMessageCopy(CFDictionaryRef* outMessage);

  void SetSessionID(CFStringRef id);
  CFStringRef GetSessionID() const { return fSessionID; }
  void SetCameraID(CFStringRef id);
  CFStringRef GetCameraID() const { return fCameraID; }
  void SetCamera(CClientCamera* camera);
  CClientCamera* GetCamera() const { return fCamera; }

  // The largest message the companion may send (a live-view picture with its fields).
  static constexpr int32_t kMaxMessageBytes = 64 << 20;

  static int32_t GetNormalError(int32_t code) { return static_cast<int32_t>(static_cast<uint32_t>(code) >> 16); }

 private:
  // Writes the request, reads its reply; the reply's dictionary (one reference, null
  // without a body) when outReply is given.
  int Send(CHTTPMessage& request, CFDictionaryRef* outReply);
  int SendCameraCmd(CFStringRef cmd);
  int GetImageCopy(CFStringRef cmd, CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x, int32_t y,
                   int32_t width, int32_t height, const int32_t* quality, CCameraMsgImage** outImage);
  void DropSession();

  CFStringRef fSessionID = nullptr;
  CFStringRef fCameraID = nullptr;
  CClientCamera* fCamera = nullptr;
};
