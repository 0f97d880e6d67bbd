// The camera route's client: one request per operation on the command connection, the
// replies' fields read into records, and the messages read and answered.
#include "CCameraAPI.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>
#include <unistd.h>

#include "CCameraMsgImage.h"
#include "CCameraProtocol.h"
#include "CClientCamera.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVLog.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

namespace camproto = CCameraProtocol;

namespace {

void ReplaceString(CFStringRef& held, CFStringRef value) {
  if (value) CFRetain(value);
  if (held) CFRelease(held);
  held = value;
}

// A request of the route with its command and the empty dictionary body.
QVRef<CHTTPMessage> CameraRequest(CFStringRef cmd) {
  QVRef<CHTTPMessage> request(new CHTTPMessage(CFSTR("GET"), camproto::kURI, cmd));
  CFMutableDictionaryRef empty =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  request->SetContent(empty);
  CFRelease(empty);
  return request;
}

// A list of numbers as the companion reads it back: decimal values joined by commas.
CFStringRef CreateListText(CFArrayRef list) {
  CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
  for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(list, i);
    if (i) CFStringAppend(text, CFSTR(","));
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
      int64_t number = 0;
      CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number);
      CFStringRef digits = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%lld"), static_cast<long long>(number));
      CFStringAppend(text, digits);
      CFRelease(digits);
    } else if (value && CFGetTypeID(value) == CFStringGetTypeID()) {
      CFStringAppend(text, static_cast<CFStringRef>(value));
    }
  }
  return text;
}

}  // namespace

CCameraAPI::CCameraAPI() = default;

CCameraAPI::~CCameraAPI() { DropSession(); }

void CCameraAPI::DropSession() {
  ReplaceString(fSessionID, nullptr);
  ReplaceString(fCameraID, nullptr);
  SetCamera(nullptr);
}

void CCameraAPI::SetSessionID(CFStringRef id) { ReplaceString(fSessionID, id); }
void CCameraAPI::SetCameraID(CFStringRef id) { ReplaceString(fCameraID, id); }

void CCameraAPI::SetCamera(CClientCamera* camera) {
  if (camera) camera->AddRef();
  if (fCamera) fCamera->Release();
  fCamera = camera;
}

int CCameraAPI::ConnectToServer(CFStringRef host, uint16_t port, CFStringRef token) {
  if (!host || (CFStringCompare(host, CFSTR("localhost"), kCFCompareCaseInsensitive) != kCFCompareEqualTo &&
                !CFEqual(host, CFSTR("127.0.0.1"))))
    return kQVResultBadParam;
  Disconnect();
  QVStreamRef command = nullptr, message = nullptr;
  int rc = CreateLoopbackStream(port, &command);
  if (rc == 0) rc = CreateLoopbackStream(port, &message);
  if (rc == 0) {
    SetCmdStream(command);
    SetMsgStream(message);
    SetToken(token);
    rc = Connect(camproto::kInterfaceVersion);  // disconnects on failure
  }
  if (command) QVStreamRelease(command);
  if (message) QVStreamRelease(message);
  return rc;
}

int CCameraAPI::Send(CHTTPMessage& request, CFDictionaryRef* outReply) {
  if (outReply) *outReply = nullptr;
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  const int rc = SendRequest(request, *response.get(), camproto::kCommandTimeLimitMs);
  if (rc != 0) return rc;
  if (outReply) {
    CFDictionaryRef reply = response->GetResponse();
    if (reply) *outReply = static_cast<CFDictionaryRef>(CFRetain(reply));
  }
  return 0;
}

int CCameraAPI::SendCameraCmd(CFStringRef cmd) {
  QVRef<CHTTPMessage> request = CameraRequest(cmd);
  request->SetParam(camproto::kCameraID, fCameraID);
  return Send(*request.get(), nullptr);
}

int CCameraAPI::TakePicture(int32_t width, int32_t height) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdTakePicture);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::GetImageCopy(CFStringRef cmd, CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x,
                             int32_t y, int32_t width, int32_t height, const int32_t* quality,
                             CCameraMsgImage** outImage) {
  if (outImage) *outImage = nullptr;
  QVRef<CHTTPMessage> request = CameraRequest(cmd);
  if (imageID)
    request->SetParam(camproto::kImageID, imageID);
  else
    request->SetParam(camproto::kImageIndex, static_cast<int>(imageIndex));
  request->SetParam(camproto::kZoom, static_cast<int>(zoom));
  request->SetParam(camproto::kX, static_cast<int>(x));
  request->SetParam(camproto::kY, static_cast<int>(y));
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  if (quality) request->SetParam(camproto::kQuality, static_cast<int>(*quality));
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0) return rc;
  if (!reply) return -1;
  auto* image = new CCameraMsgImage(reply);
  CFRelease(reply);
  if (outImage)
    *outImage = image;
  else
    image->Release();
  return 0;
}

int CCameraAPI::GetPictureCopy(CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x, int32_t y,
                               int32_t width, int32_t height, int32_t quality, CCameraMsgImage** outImage) {
  return GetImageCopy(camproto::kCmdGetPicture, imageID, imageIndex, zoom, x, y, width, height, &quality, outImage);
}

int CCameraAPI::GetThumbnailCopy(CFStringRef imageID, int32_t imageIndex, int32_t zoom, int32_t x, int32_t y,
                                 int32_t width, int32_t height, CCameraMsgImage** outImage) {
  return GetImageCopy(camproto::kCmdGetThumbnail, imageID, imageIndex, zoom, x, y, width, height, nullptr, outImage);
}

int CCameraAPI::StartLiveView() { return SendCameraCmd(camproto::kCmdStartLiveView); }
int CCameraAPI::StopLiveView() { return SendCameraCmd(camproto::kCmdStopLiveView); }
int CCameraAPI::KickStartLiveView() { return SendCameraCmd(camproto::kCmdKickStartLiveView); }

int CCameraAPI::GetLiveViewImage(int32_t width, int32_t height) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdGetLiveViewPicture);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::StartVideoMode() { return SendCameraCmd(camproto::kCmdStartVideoMode); }
int CCameraAPI::StopVideoMode() { return SendCameraCmd(camproto::kCmdStopVideoMode); }
int CCameraAPI::StartVideoRecording() { return SendCameraCmd(camproto::kCmdStartMovieRecording); }
int CCameraAPI::StopVideoRecording() { return SendCameraCmd(camproto::kCmdStopMovieRecording); }

int CCameraAPI::GetCameraCopy(CFStringRef cameraID, CClientCamera** outCamera) {
  if (outCamera) *outCamera = nullptr;
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdGetCamera);
  request->SetParam(camproto::kCameraID, cameraID ? cameraID : fCameraID);
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0) return rc;
  if (!reply) return -1;
  CFDictionaryRef fields = QVUtilsCFDictionaryGetCFDictionary(reply, camproto::kCamera);
  auto* camera = fields ? new CClientCamera(fields) : new CClientCamera();
  CFRelease(reply);
  if (outCamera)
    *outCamera = camera;
  else
    camera->Release();
  return 0;
}

int CCameraAPI::GetCamerasCopy(std::vector<QVRef<CClientCamera>>& outCameras) {
  outCameras.clear();
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdGetCameras);
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0 || !reply) return rc;
  CFTypeRef list = CFDictionaryGetValue(reply, camproto::kCameras);
  if (list && CFGetTypeID(list) == CFArrayGetTypeID()) {
    auto cameras = static_cast<CFArrayRef>(list);
    for (CFIndex i = 0; i < CFArrayGetCount(cameras); ++i) {
      CFTypeRef element = CFArrayGetValueAtIndex(cameras, i);
      // A malformed element is still a camera of the list, an empty one.
      if (element && CFGetTypeID(element) == CFDictionaryGetTypeID())
        outCameras.emplace_back(new CClientCamera(static_cast<CFDictionaryRef>(element)));
      else
        outCameras.emplace_back(new CClientCamera());
    }
  }
  CFRelease(reply);
  return 0;
}

int CCameraAPI::OpenSession(CFStringRef cameraID) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdOpenSession);
  request->SetParam(camproto::kCameraID, cameraID);
  CFDictionaryRef reply = nullptr;
  int rc = Send(*request.get(), &reply);
  if (rc != 0) return rc;
  if (!reply) return -1;
  const int32_t result = QVUtilsCFDictionaryGetValueInt(reply, camproto::kResult);
  CFStringRef session = QVUtilsCFDictionaryGetValueCFStringRef(reply, camproto::kSessionID);
  if (session) CFRetain(session);
  CFRelease(reply);
  if (result != 0 || !session) {
    if (session) CFRelease(session);
    return result != 0 ? result : -1;
  }
  CClientCamera* camera = nullptr;
  rc = GetCameraCopy(cameraID, &camera);
  if (rc == 0) {
    SetCameraID(cameraID);
    SetSessionID(session);
    SetCamera(camera);
  }
  if (camera) camera->Release();
  CFRelease(session);
  return rc;
}

int CCameraAPI::CloseSession(bool send) {
  if (!fCameraID || !fSessionID) return 0;
  int rc = 0;
  if (send && GetCmdStream()) {
    QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdCloseSession);
    request->SetParam(camproto::kCameraID, fCameraID);
    request->SetParam(camproto::kSessionID, fSessionID);
    rc = Send(*request.get(), nullptr);
  }
  DropSession();
  return rc;
}

int CCameraAPI::UpdateCameraProperties(CClientCamera& camera) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdUpdateProperties);
  request->SetParam(camproto::kCameraID, fCameraID);
  CFDictionaryRef fields = camera.GetDictionary();
  const CFIndex count = fields ? CFDictionaryGetCount(fields) : 0;
  std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  if (count) CFDictionaryGetKeysAndValues(fields, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    auto key = static_cast<CFStringRef>(keys[static_cast<size_t>(i)]);
    auto value = static_cast<CFTypeRef>(values[static_cast<size_t>(i)]);
    if (!key || CFGetTypeID(key) != CFStringGetTypeID() || !value) continue;
    if (CFGetTypeID(value) == CFArrayGetTypeID()) {
      CFStringRef text = CreateListText(static_cast<CFArrayRef>(value));
      request->SetParam(key, text);
      CFRelease(text);
    } else {
      request->SetParamObj(key, value);
    }
  }
  return Send(*request.get(), nullptr);
}

int CCameraAPI::BulbStart() { return SendCameraCmd(camproto::kCmdBulbStart); }

int CCameraAPI::BulbEnd(int32_t width, int32_t height) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdBulbEnd);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::IntervalometerStart(uint32_t interval, uint32_t numberOfFires, uint32_t fireImmediate, int32_t width,
                                    int32_t height) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdIntervalometerStart);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kInterval, static_cast<unsigned int>(interval));
  request->SetParam(camproto::kNumberOfFires, static_cast<unsigned int>(numberOfFires));
  request->SetParam(camproto::kFireImmediate, static_cast<unsigned int>(fireImmediate));
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::IntervalometerStop() { return SendCameraCmd(camproto::kCmdIntervalometerStop); }

int CCameraAPI::DeleteImage(CFStringRef imageID) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdDeleteImage);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kImageID, imageID);
  return Send(*request.get(), nullptr);
}

int CCameraAPI::InitiateLiveViewAF(int32_t state) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdInitiateLiveViewAF);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kState, static_cast<int>(state));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::SetContinuousMode(int32_t state, int32_t numberOfFires) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdContinuous);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kState, static_cast<int>(state));
  request->SetParam(camproto::kNumberOfFires, static_cast<int>(numberOfFires));
  const int rc = Send(*request.get(), nullptr);
  if (rc == 0 && fCamera) fCamera->SetField(CFSTR("continuous_mode"), static_cast<int>(state));
  return rc;
}

int CCameraAPI::SetShutterButtonState(int32_t state) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdShutterButtonState);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kState, static_cast<int>(state));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::AutoBracketStart(int32_t range, int32_t stop, int32_t lockVar, int32_t interval) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdAutoBracketStart);
  request->SetParam(camproto::kCameraID, fCameraID);
  request->SetParam(camproto::kInterval, static_cast<int>(interval));
  request->SetParam(camproto::kRange, static_cast<int>(range));
  request->SetParam(camproto::kStop, static_cast<int>(stop));
  request->SetParam(camproto::kLockVar, static_cast<int>(lockVar));
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0 || !reply) return rc;
  const int32_t result = QVUtilsCFDictionaryGetValueInt(reply, camproto::kResult);
  CFRelease(reply);
  return result;
}

int CCameraAPI::GetImageCount(int32_t& count) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdImageCount);
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0 || !reply) return rc;
  const int32_t result = QVUtilsCFDictionaryGetValueInt(reply, camproto::kResult);
  if (result == 0) count = QVUtilsCFDictionaryGetValueInt(reply, camproto::kTotalImages);
  CFRelease(reply);
  return result;
}

int CCameraAPI::SetPreviewSize(int32_t width, int32_t height) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdSetPreviewSize);
  request->SetParam(camproto::kWidth, static_cast<int>(width));
  request->SetParam(camproto::kHeight, static_cast<int>(height));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::GetServerInfo(bool& ready) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdGetServerInfo);
  CFDictionaryRef reply = nullptr;
  const int rc = Send(*request.get(), &reply);
  if (rc != 0 || !reply) return rc;
  ready = QVUtilsCFDictionaryGetValueInt(reply, camproto::kServerReady) != 0;
  CFRelease(reply);
  return 0;
}

int CCameraAPI::SetLocalClientInfo() {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdSetLocalClientInfo);
  request->SetParam(camproto::kProcessID, static_cast<unsigned int>(getpid()));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::SetImagesDir(CFStringRef folder) {
  if (!folder) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdSetPictureFolderPath);
  request->SetParam(camproto::kPath, folder);
  return Send(*request.get(), nullptr);
}

int CCameraAPI::SetCameraMake(int32_t make) {
  QVRef<CHTTPMessage> request = CameraRequest(camproto::kCmdSetCameraMake);
  request->SetParam(camproto::kCameraMake, static_cast<int>(make));
  return Send(*request.get(), nullptr);
}

int CCameraAPI::ReadMessageCopy(CFDictionaryRef* outMessage) {
  if (!outMessage) return kQVResultBadParam;
  *outMessage = nullptr;
  QVStreamRef stream = GetMsgStream();
  if (!stream) return kQVResultBadParam;
  CHTTPMessageLimits limits;
  limits.maxBodyBytes = kMaxMessageBytes;
  QVRef<CHTTPMessage> message(new CHTTPMessage(kHTTPMessageRequest));
  int rc = message->Read(stream, limits);
  if (rc != 0) return rc;
  CBaseResponse answer;
  rc = message->SendResponse(answer);
  if (rc != 0) return rc;
  CFDictionaryRef fields = message->GetResponse();
  if (fields)
    *outMessage = static_cast<CFDictionaryRef>(CFRetain(fields));
  else
    *outMessage = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                     &kCFTypeDictionaryValueCallBacks);
  return 0;
}
