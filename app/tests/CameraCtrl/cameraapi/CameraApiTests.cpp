// The camera route's client against a scripted companion server: the connection pair with
// its token, every command's name and parameters, the replies read into records, the
// session's rules, messages read and answered, and the records' typed fields.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCameraAPI.h"
#include "CCameraMsgImage.h"
#include "CCameraMsgImagesDeleted.h"
#include "CCameraMsgPropsChanged.h"
#include "CCameraMsgShutdown.h"
#include "CCameraMsgTaskFailed.h"
#include "CCameraProtocol.h"
#include "CameraCompanionFake.h"
#include "CClientCamera.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

using namespace CCameraProtocol;

namespace {

using camtest::FakeCompanion;
using camtest::Params;
using camtest::Std;
using camtest::Str;

// Puts a real client object in front of a fake companion server that runs inside the test and
// speaks over a local connection. A test scripts replies by command name, calls the client, then
// uses Take to fetch the requests seen so far, which also empties the log. SetUp connects and
// OpenCam1 opens a session, and both drain the log, so a test counts only its own requests.
// Objects from Core Foundation follow its ownership rule: what is created here is released here.
class CameraApi : public ::testing::Test {
 protected:
  void SetUp() override {
    api = QVRef<CCameraAPI>(new CCameraAPI());
    // The mixed case is deliberate: the check for a local host name must not depend on case.
    ASSERT_EQ(api->ConnectToServer(CFSTR("LocalHost"), companion.port, companion.token), 0);
    companion.Take();  // the handshake
  }
  // Opens a session on camera "cam-1" whose record the companion describes.
  void OpenCam1() {
    CFStringRef model = CFSTR("Model X");
    CFMutableDictionaryRef camera =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(camera, CFSTR("camera_id"), CFSTR("cam-1"));
    CFDictionarySetValue(camera, CFSTR("model_name"), model);
    QVUtilsCFDictionarySetValueInt(camera, CFSTR("battery_level"), 74);
    // Opening a session takes two commands, open_session for the id and get_camera for the record,
    // so both replies are scripted before the call.
    companion.script.Reply("open_session", {{kSessionID, CFSTR("s-1")}});
    companion.script.Reply("get_camera", {{kCamera, camera}});
    CFRelease(camera);
    // A failure here leaves only this helper; the calling test goes on without a session.
    ASSERT_EQ(api->OpenSession(CFSTR("cam-1")), 0);
    companion.Take();
  }
  // Declared before api, so it is destroyed after it, and the client goes away while its server
  // still exists.
  FakeCompanion companion;
  QVRef<CCameraAPI> api;
};

// Goes from refused to accepted on one client object: a foreign host, a wrong token, then the
// right pair. The refusals must leave no command stream, and must not spoil the later attempt.
TEST(CameraApiConnect, OnlyThisMachineAndOnlyWithTheToken) {
  FakeCompanion companion;
  QVRef<CCameraAPI> api(new CCameraAPI());
  // Port and token are right here, so the host name alone causes the 1005.
  EXPECT_EQ(api->ConnectToServer(CFSTR("camera.example.org"), companion.port, companion.token), 1005);
  EXPECT_EQ(api->GetCmdStream(), nullptr);
  CFStringRef wrong = Str("ffffffffffffffffffffffffffffffff");
  // Now the host is allowed and the token is wrong. The exact code is left open, only that it is a
  // failure.
  EXPECT_NE(api->ConnectToServer(CFSTR("127.0.0.1"), companion.port, wrong), 0);
  CFRelease(wrong);
  EXPECT_EQ(api->GetCmdStream(), nullptr);
  EXPECT_EQ(api->ConnectToServer(CFSTR("localhost"), companion.port, companion.token), 0);
  EXPECT_NE(api->GetConnectionID(), nullptr);
  bool ready = false;
  int one = 1;
  CFNumberRef yes = CFNumberCreate(nullptr, kCFNumberIntType, &one);
  // The flag starts out false, so a true afterwards can only come from this reply.
  companion.script.Reply("get_camera_server_info", {{kServerReady, yes}});
  CFRelease(yes);
  EXPECT_EQ(api->GetServerInfo(ready), 0);
  EXPECT_TRUE(ready);
  api->Disconnect();
  EXPECT_NE(api->GetServerInfo(ready), 0);  // no stream any more
}

// Runs the operations one after another in a single session and compares the command and the full
// parameter set of the one request each sends. Commands without a scripted reply are answered by
// the companion as successes.
TEST_F(CameraApi, EachOperationSendsItsCommandAndParameters) {
  OpenCam1();
  // Parameters are compared as text, in the form in which they are sent, so numbers appear here as
  // strings.
  struct Case {
    const char* name;
    std::function<int(CCameraAPI&)> run;
    std::string cmd;
    Params params;
  };
  // The client reports the process it runs in, which here is the test itself, so the expected
  // value is only known at run time.
  const std::string pid = std::to_string(getpid());
  // Order matters at the end: "close" drops the session the other rows need. An image id wins over
  // the index, so "picture by id" passes 3 but sends no image_index. Asking for cam-2 does not
  // change the held camera, as later rows still send cam-1. The fire count 4000000000 is above
  // 2147483647 and must be sent unsigned. AutoBracketStart takes the interval last: (3, 1, 2, 7)
  // becomes range 3, stop 1, lock_var 2, interval 7.
  const std::vector<Case> cases = {
      {"take", [](CCameraAPI& a) { return a.TakePicture(500, 400); }, "take_picture",
       {{"camera_id", "cam-1"}, {"width", "500"}, {"height", "400"}}},
      {"picture by id",
       [](CCameraAPI& a) { return a.GetPictureCopy(CFSTR("img-9"), 3, 1, 2, 4, 50, 60, 90, nullptr); },
       "get_picture",
       {{"image_id", "img-9"}, {"zoom", "1"}, {"x", "2"}, {"y", "4"}, {"width", "50"}, {"height", "60"},
        {"quality", "90"}}},
      {"picture by index", [](CCameraAPI& a) { return a.GetPictureCopy(nullptr, 3, 0, 0, 0, 8, 8, 70, nullptr); },
       "get_picture",
       {{"image_index", "3"}, {"zoom", "0"}, {"x", "0"}, {"y", "0"}, {"width", "8"}, {"height", "8"},
        {"quality", "70"}}},
      {"thumbnail", [](CCameraAPI& a) { return a.GetThumbnailCopy(nullptr, 2, 0, 0, 0, 8, 8, nullptr); },
       "get_thumbnail",
       {{"image_index", "2"}, {"zoom", "0"}, {"x", "0"}, {"y", "0"}, {"width", "8"}, {"height", "8"}}},
      {"live view start", [](CCameraAPI& a) { return a.StartLiveView(); }, "start_live_view", {{"camera_id", "cam-1"}}},
      {"live view stop", [](CCameraAPI& a) { return a.StopLiveView(); }, "stop_live_view", {{"camera_id", "cam-1"}}},
      {"live view kick", [](CCameraAPI& a) { return a.KickStartLiveView(); }, "kick_start_live_view",
       {{"camera_id", "cam-1"}}},
      {"live view picture", [](CCameraAPI& a) { return a.GetLiveViewImage(500, 500); }, "get_live_view_picture",
       {{"camera_id", "cam-1"}, {"width", "500"}, {"height", "500"}}},
      {"video mode", [](CCameraAPI& a) { return a.StartVideoMode(); }, "start_video_mode", {{"camera_id", "cam-1"}}},
      {"video mode off", [](CCameraAPI& a) { return a.StopVideoMode(); }, "stop_video_mode", {{"camera_id", "cam-1"}}},
      {"record", [](CCameraAPI& a) { return a.StartVideoRecording(); }, "start_movie_recording",
       {{"camera_id", "cam-1"}}},
      {"record stop", [](CCameraAPI& a) { return a.StopVideoRecording(); }, "stop_movie_recording",
       {{"camera_id", "cam-1"}}},
      {"camera held", [](CCameraAPI& a) { return a.GetCameraCopy(nullptr, nullptr); }, "get_camera",
       {{"camera_id", "cam-1"}}},
      {"camera given", [](CCameraAPI& a) { return a.GetCameraCopy(CFSTR("cam-2"), nullptr); }, "get_camera",
       {{"camera_id", "cam-2"}}},
      {"bulb start", [](CCameraAPI& a) { return a.BulbStart(); }, "bulb_start", {{"camera_id", "cam-1"}}},
      {"bulb end", [](CCameraAPI& a) { return a.BulbEnd(5, 6); }, "bulb_end",
       {{"camera_id", "cam-1"}, {"width", "5"}, {"height", "6"}}},
      {"intervalometer", [](CCameraAPI& a) { return a.IntervalometerStart(10, 4000000000u, 1, 5, 6); },
       "intervalometer_start",
       {{"camera_id", "cam-1"}, {"interval", "10"}, {"number_of_fires", "4000000000"}, {"fire_immediate", "1"},
        {"width", "5"}, {"height", "6"}}},
      {"intervalometer stop", [](CCameraAPI& a) { return a.IntervalometerStop(); }, "intervalometer_stop",
       {{"camera_id", "cam-1"}}},
      {"delete", [](CCameraAPI& a) { return a.DeleteImage(CFSTR("img-1")); }, "delete_image",
       {{"camera_id", "cam-1"}, {"image_id", "img-1"}}},
      {"live view focus", [](CCameraAPI& a) { return a.InitiateLiveViewAF(1); }, "initiate_liveview_af",
       {{"camera_id", "cam-1"}, {"state", "1"}}},
      {"shutter button", [](CCameraAPI& a) { return a.SetShutterButtonState(2); }, "shutter_button_state",
       {{"camera_id", "cam-1"}, {"state", "2"}}},
      {"bracket", [](CCameraAPI& a) { return a.AutoBracketStart(3, 1, 2, 7); }, "auto_bracket_start",
       {{"camera_id", "cam-1"}, {"interval", "7"}, {"range", "3"}, {"stop", "1"}, {"lock_var", "2"}}},
      {"preview size", [](CCameraAPI& a) { return a.SetPreviewSize(500, 500); }, "set_preview_size",
       {{"width", "500"}, {"height", "500"}}},
      {"client info", [](CCameraAPI& a) { return a.SetLocalClientInfo(); }, "set_local_client_info",
       {{"process_id", pid}}},
      {"images folder", [](CCameraAPI& a) { return a.SetImagesDir(CFSTR("/tmp/arrivals")); },
       "set_picture_folder_path", {{"path", "/tmp/arrivals"}}},
      {"make", [](CCameraAPI& a) { return a.SetCameraMake(kCameraMakeNikon); }, "set_camera_make",
       {{"camera_make", "1"}}},
      {"close", [](CCameraAPI& a) { return a.CloseSession(true); }, "close_session",
       {{"camera_id", "cam-1"}, {"session_id", "s-1"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(*api.get()), 0) << c.name;
    // Emptying the log for each row ties the request to that row. The size is asserted before the
    // entry is indexed.
    auto seen = companion.Take();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].first, c.cmd) << c.name;
    // The whole set is compared, so a surplus parameter fails just as an absent one does.
    EXPECT_EQ(seen[0].second, c.params) << c.name;
  }
  // The last row closed the session, which must also clear the client's own copy of its state.
  EXPECT_EQ(api->GetSessionID(), nullptr);
  EXPECT_EQ(api->GetCamera(), nullptr);
}

// The changed record carries no camera id, so the camera_id in the request comes from the open
// session. Fields that were not set are not sent.
TEST_F(CameraApi, UpdatePropertiesSendsEveryFieldOfTheRecord) {
  OpenCam1();
  CClientCamera changed;
  changed.SetShutterSpeed(96);
  changed.SetAperture(48);
  changed.SetModelName(CFSTR("Model X"));
  // A field holding an array is sent as one parameter with its numbers joined by commas: 72, 75
  // and 77 become "72,75,77".
  CFMutableArrayRef offered = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (int v : {72, 75, 77}) {
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
    // The array retains the number, so the local reference is released straight after.
    CFArrayAppendValue(offered, n);
    CFRelease(n);
  }
  changed.SetField(CFSTR("iso_speed_avail"), offered);
  CFRelease(offered);
  EXPECT_EQ(api->UpdateCameraProperties(changed), 0);
  auto seen = companion.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "update_properties");
  EXPECT_EQ(seen[0].second, (Params{{"camera_id", "cam-1"},
                                    {"shutter_speed", "96"},
                                    {"aperture", "48"},
                                    {"model_name", "Model X"},
                                    {"iso_speed_avail", "72,75,77"}}));
}

// Failed attempts to open are tried twice, first with no session and then with cam-1 open, because
// a failure must leave whichever state was there before.
TEST_F(CameraApi, SessionRules) {
  // A reply without a body, or with a failing result, or without a session: the earlier
  // session stays (none here at first, then cam-1's).
  companion.script.noBody = {"open_session"};
  // With no reply body there is nothing to read a result from, and the call returns -1.
  EXPECT_EQ(api->OpenSession(CFSTR("cam-1")), -1);
  companion.script.noBody.clear();
  companion.script.Reply("open_session", {{kResult, CFSTR("x")}});
  EXPECT_EQ(api->OpenSession(CFSTR("cam-1")), -1);  // "result" 0 (not a number), no "session_id"
  EXPECT_EQ(api->GetSessionID(), nullptr);
  EXPECT_EQ(api->CloseSession(true), 0);  // no session: nothing sent
  companion.Take();

  OpenCam1();
  ASSERT_NE(api->GetCamera(), nullptr);
  EXPECT_EQ(Std(api->GetCameraID()), "cam-1");
  EXPECT_EQ(Std(api->GetSessionID()), "s-1");
  EXPECT_EQ(Std(api->GetCamera()->GetModelName()), "Model X");
  EXPECT_EQ(api->GetCamera()->GetBatteryLevel(), 74);

  // An error code holds two halves: the general error in the upper 16 bits and a detail, here 9,
  // in the lower. OpenSession returns the whole value and GetNormalError takes out the upper half.
  int failing = MakeCameraError(kCameraErrorBusy, 9);
  CFNumberRef code = CFNumberCreate(nullptr, kCFNumberIntType, &failing);
  // The reply offers a session id along with the failing result. The result decides, so "s-2" must
  // not be taken over.
  companion.script.Reply("open_session", {{kResult, code}, {kSessionID, CFSTR("s-2")}});
  EXPECT_EQ(api->OpenSession(CFSTR("cam-2")), failing);
  EXPECT_EQ(CCameraAPI::GetNormalError(failing), kCameraErrorBusy);
  // An empty reply has no failing result but no session id either, which again gives -1.
  companion.script.Reply("open_session", {});
  EXPECT_EQ(api->OpenSession(CFSTR("cam-2")), -1);
  // After both failures the camera and the session are still those of cam-1.
  EXPECT_EQ(Std(api->GetCameraID()), "cam-1");
  EXPECT_EQ(Std(api->GetSessionID()), "s-1");

  // Continuous mode is recorded only when the command succeeded.
  EXPECT_EQ(api->SetContinuousMode(1, 5), 0);
  EXPECT_EQ(api->GetCamera()->GetContinuousMode(), 1);
  // Drains the log so that the check for an empty one below concerns CloseSession(false) alone.
  companion.Take();
  companion.script.Reply("open_session", {});
  CFRelease(code);

  // Dropped without a request.
  EXPECT_EQ(api->CloseSession(false), 0);
  EXPECT_TRUE(companion.Take().empty());
  EXPECT_EQ(api->GetCameraID(), nullptr);
  EXPECT_EQ(api->GetSessionID(), nullptr);
  EXPECT_EQ(api->GetCamera(), nullptr);
}

// The counterpart to the successful case above: the mode is set to 0 first, a client without a
// connection tries to set 1, and the record must still read 0.
TEST_F(CameraApi, ContinuousModeFailingLeavesTheRecord) {
  OpenCam1();
  api->GetCamera()->SetField(CFSTR("continuous_mode"), 0);
  QVRef<CCameraAPI> other(new CCameraAPI());  // never connected: the command fails
  other->SetCamera(api->GetCamera());
  EXPECT_NE(other->SetContinuousMode(1, 3), 0);
  EXPECT_EQ(api->GetCamera()->GetContinuousMode(), 0);
}

TEST_F(CameraApi, RepliesReadIntoRecords) {
  // No "cameras": an empty list and 0; no body: the same.
  std::vector<QVRef<CClientCamera>> cameras;
  // A reply without the list is not an error: it means no cameras.
  companion.script.Reply("get_cameras", {});
  EXPECT_EQ(api->GetCamerasCopy(cameras), 0);
  EXPECT_TRUE(cameras.empty());

  CFMutableDictionaryRef one =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(one, CFSTR("model_name"), CFSTR("Model X"));
  CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(list, one);
  // An entry that is no dictionary still yields a record, one with no fields, so the result has as
  // many entries as the reply and the positions match.
  CFArrayAppendValue(list, CFSTR("not a camera"));
  companion.script.Reply("get_cameras", {{kCameras, list}});
  CFRelease(list);
  CFRelease(one);
  EXPECT_EQ(api->GetCamerasCopy(cameras), 0);
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(Std(cameras[0]->GetModelName()), "Model X");
  EXPECT_EQ(cameras[1]->GetFieldCount(), 0);

  // The image count: a failing result is returned and leaves the count.
  int32_t count = 41;
  // (3 << 16) | 1 is 196609. GetImageCount returns that full number, and GetNormalError reduces it
  // to 3.
  int failing = static_cast<int>((3u << 16) | 1u);
  CFNumberRef code = CFNumberCreate(nullptr, kCFNumberIntType, &failing);
  companion.script.Reply("image_count", {{kResult, code}});
  CFRelease(code);
  EXPECT_EQ(api->GetImageCount(count), failing);
  EXPECT_EQ(CCameraAPI::GetNormalError(api->GetImageCount(count)), 3);
  EXPECT_EQ(count, 41);
  int total = 12;
  CFNumberRef twelve = CFNumberCreate(nullptr, kCFNumberIntType, &total);
  companion.script.Reply("image_count", {{kTotalImages, twelve}});
  CFRelease(twelve);
  EXPECT_EQ(api->GetImageCount(count), 0);
  EXPECT_EQ(count, 12);

  // A picture: the reply becomes an image record; no body gives -1 and no image.
  companion.script.Reply("get_picture", {{CFSTR("name"), CFSTR("IMG_0001.JPG")}});
  // The image handed out belongs to the caller, who must Release it, as is done below.
  CCameraMsgImage* image = nullptr;
  EXPECT_EQ(api->GetPictureCopy(CFSTR("a"), 0, 0, 0, 0, 1, 1, 90, &image), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Std(image->GetImageName()), "IMG_0001.JPG");
  image->Release();
  // The assignment replaces the earlier set of commands answered without a body, so these two are
  // now the only ones.
  companion.script.noBody = {"get_thumbnail", "get_camera"};
  // A non-null marker that is not dereferenced. It proves that the call itself writes null on
  // failure and does not merely leave the pointer alone.
  image = reinterpret_cast<CCameraMsgImage*>(0x1);
  EXPECT_EQ(api->GetThumbnailCopy(CFSTR("a"), 0, 0, 0, 0, 1, 1, &image), -1);
  EXPECT_EQ(image, nullptr);
  CClientCamera* camera = reinterpret_cast<CClientCamera*>(0x1);
  EXPECT_EQ(api->GetCameraCopy(CFSTR("cam-1"), &camera), -1);
  EXPECT_EQ(camera, nullptr);

  // A bracket's "result" is the result.
  int five = MakeCameraError(kCameraErrorInvalidBracket);
  CFNumberRef bracket = CFNumberCreate(nullptr, kCFNumberIntType, &five);
  companion.script.Reply("auto_bracket_start", {{kResult, bracket}});
  CFRelease(bracket);
  EXPECT_EQ(api->AutoBracketStart(1, 1, 1, 1), five);

  // No folder: nothing is sent.
  companion.Take();
  // The missing folder is caught before anything is sent. The Take above makes sure that the empty
  // log below speaks for this call.
  EXPECT_EQ(api->SetImagesDir(nullptr), 1026);
  EXPECT_TRUE(companion.Take().empty());
}

// Messages travel the other way, from the companion to the client over the second connection of
// the pair. The test plays both sides, so it needs a second thread.
TEST_F(CameraApi, MessagesAreAnsweredAndHandedOnWithTheirBytes) {
  // The companion learns which connection it can send on from a first command, so this must
  // precede ListeningStream.
  ASSERT_EQ(api->SetPreviewSize(500, 500), 0);  // the companion meets the connection
  QVStreamRef listening = companion.ListeningStream();
  ASSERT_NE(listening, nullptr);

  CCameraMsgImage sent;
  const UInt8 jpeg[] = {0xFF, 0xD8, 0x00, 0x01, 0xFF, 0xD9};
  CFDataRef bytes = CFDataCreate(nullptr, jpeg, sizeof jpeg);
  // Starts from a default message's fields, which include its name, and works on a mutable copy so
  // that the message's own dictionary stays unchanged.
  CFMutableDictionaryRef fields = CFDictionaryCreateMutableCopy(nullptr, 0, sent.GetDictionary());
  // The bytes are sent under "raw". The receiving side turns them into the message's image, and
  // the checks below expect "raw" itself to be gone.
  CFDictionarySetValue(fields, CFSTR("raw"), bytes);
  CFRelease(bytes);
  CFMutableArrayRef paths = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(paths, CFSTR("/arrivals/IMG_0001.JPG"));
  CFDictionarySetValue(fields, CFSTR("image_paths"), paths);
  CFRelease(paths);

  int32_t status = 0;
  int sendRc = -99;
  // Sending waits for the answer that ReadMessageCopy gives, so both on one thread would block
  // each other. The lambda writes to sendRc and status by reference.
  std::thread companionSide([&] { sendRc = camtest::SendMessage(listening, fields, &status); });
  CFDictionaryRef received = nullptr;
  // A non-fatal check on purpose: leaving the test here would destroy a thread that has not been
  // joined, which ends the program.
  EXPECT_EQ(api->ReadMessageCopy(&received), 0);
  // Only after the join may fields be released and sendRc and status be read, since the other
  // thread uses them until then.
  companionSide.join();
  CFRelease(fields);
  EXPECT_EQ(sendRc, 0);
  EXPECT_EQ(status, 200);
  ASSERT_NE(received, nullptr);
  // The record has to keep what it needs from the dictionary, because the test gives up its own
  // reference on the next line.
  QVRef<CCameraMsgImage> image(new CCameraMsgImage(received));
  CFRelease(received);
  EXPECT_EQ(Std(image->GetMsgName()), "live_view_image");
  ASSERT_NE(image->GetImage(), nullptr);
  // Length and content are compared separately. The data contains a zero byte, so handling it as a
  // C string would cut it short.
  EXPECT_EQ(CFDataGetLength(image->GetImage()), static_cast<CFIndex>(sizeof jpeg));
  EXPECT_EQ(memcmp(CFDataGetBytePtr(image->GetImage()), jpeg, sizeof jpeg), 0);
  ASSERT_NE(image->GetPaths(), nullptr);
  EXPECT_EQ(Std(CFArrayGetValueAtIndex(image->GetPaths(), 0)), "/arrivals/IMG_0001.JPG");
  EXPECT_EQ(image->GetField(CFSTR("raw")), nullptr);

  // The companion goes away: the read fails instead of waiting.
  QVServerShutdown(companion.server);
  CFDictionaryRef none = nullptr;
  EXPECT_NE(api->ReadMessageCopy(&none), 0);
  EXPECT_EQ(none, nullptr);
}

using IntFields = std::vector<std::pair<const char*, int>>;

// Builds a dictionary of integers. The caller owns the result and releases it. The dictionary
// retains its keys, so the created key string is released within the loop.
CFDictionaryRef Dict(const IntFields& ints) {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (auto& [key, value] : ints) {
    CFStringRef k = Str(key);
    QVUtilsCFDictionarySetValueInt(d, k, value);
    CFRelease(k);
  }
  return d;
}

TEST(CameraRecords, TypedFieldsOfTheCameraRecord) {
  struct Case {
    const char* name;
    IntFields fields;
    std::function<bool(const CClientCamera&)> holds;
  };
  // Fields that are absent read as 0, which is why no protocol and protocol 0 both count as legacy
  // and 1 does not.
  const std::vector<Case> cases = {
      {"no battery level reads 0", {{"model_name_len", 3}}, [](const CClientCamera& c) { return c.GetBatteryLevel() == 0; }},
      {"no protocol is legacy", {}, [](const CClientCamera& c) { return c.GetIsLegacy(); }},
      {"protocol 0 is legacy", {{"protocol", 0}}, [](const CClientCamera& c) { return c.GetIsLegacy(); }},
      {"protocol 1 is not", {{"protocol", 1}}, [](const CClientCamera& c) { return !c.GetIsLegacy(); }},
      {"video mode 2", {{"video_mode", 2}}, [](const CClientCamera& c) { return c.IsInVideoMode(); }},
      {"manual", {{"ae_mode", 4}, {"shutter_speed", 1}},
       [](const CClientCamera& c) { return c.GetAEMode() == 4 && c.GetShutterSpeed() == 1; }},
      {"bulb mode", {{"bulb_mode", 2}}, [](const CClientCamera& c) { return c.GetBulbMode() == 2; }},
  };
  for (const Case& c : cases) {
    CFDictionaryRef d = Dict(c.fields);
    QVRef<CClientCamera> camera(new CClientCamera(d));
    // Released before the record is read, so the checks also show that the record does not depend
    // on the caller's reference.
    CFRelease(d);
    EXPECT_TRUE(c.holds(*camera.get())) << c.name;
  }
  // A record's setters do not reach the dictionary it was built from.
  CFDictionaryRef source = Dict({{"iso_speed", 72}});
  QVRef<CClientCamera> camera(new CClientCamera(source));
  // The record works on its own copy: it reads 80 afterwards while the source still holds 72.
  camera->SetISOSpeed(80);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(source, CFSTR("iso_speed")), 72);
  EXPECT_EQ(camera->GetISOSpeed(), 80);
  CFRelease(source);
}

// Goes through the message types as built by default, then with fields added, since a getter on an
// unset field and the first setter call are where they differ.
TEST(CameraRecords, MessageRecords) {
  QVRef<CCameraMsgImage> image(new CCameraMsgImage());
  EXPECT_EQ(Std(image->GetMsgName()), "live_view_image");
  EXPECT_EQ(image->GetImageCopy(), nullptr);
  EXPECT_EQ(image->GetPaths(), nullptr);
  // There is no path array before this call, so adding the first path has to create it.
  image->AddPath(CFSTR("/a.jpg"));
  ASSERT_NE(image->GetPaths(), nullptr);
  EXPECT_EQ(CFArrayGetCount(image->GetPaths()), 1);
  const UInt8 raw[] = {1, 2, 3};
  CFDataRef data = CFDataCreate(nullptr, raw, 3);
  image->SetImage(data);
  CFRelease(data);
  CFDataRef copy = image->GetImageCopy();
  ASSERT_NE(copy, nullptr);
  // The copy must be a separate object with equal bytes, not a further reference to the same one,
  // and the caller releases it.
  EXPECT_NE(copy, image->GetImage());
  EXPECT_TRUE(CFEqual(copy, image->GetImage()));
  CFRelease(copy);

  QVRef<CCameraMsgTaskFailed> failed(new CCameraMsgTaskFailed());
  EXPECT_EQ(Std(failed->GetMsgName()), "task_failed");
  // The lower half is filled with ones to show that it does not leak into the general error, which
  // stays 6.
  failed->SetError(MakeCameraError(6, 0xFFFF));
  EXPECT_EQ(failed->GetNormalError(), 6);
  // As a signed number this value is negative, and a signed shift by 16 would give -1. The
  // expected result is 65535.
  failed->SetError(static_cast<int32_t>(0xFFFF0000u));
  EXPECT_EQ(failed->GetNormalError(), 0xFFFF);  // without sign
  // Numbers without a text, inside the range (4 and 19) as well as below it (-1), must read
  // "Unknown".
  const std::vector<std::pair<int, std::string>> tasks = {
      {0, "Take Picture"}, {4, "Unknown"}, {16, "Initiate LiveView Autofocus"}, {19, "Unknown"},
      {22, "Burst Mode"},  {23, "Shutter Button"}, {-1, "Unknown"}};
  for (auto& [task, text] : tasks) EXPECT_EQ(CCameraMsgTaskFailed::TaskText(task), text) << task;

  QVRef<CCameraMsgImagesDeleted> deleted(new CCameraMsgImagesDeleted());
  // Unlike the paths of an image message, the list of deleted images exists from the start, though
  // empty.
  ASSERT_NE(deleted->GetImages(), nullptr);
  EXPECT_EQ(CFArrayGetCount(deleted->GetImages()), 0);
  deleted->AddImage(CFSTR("img-1"));
  EXPECT_EQ(CFArrayGetCount(deleted->GetImages()), 1);
  // This received message has the "all" flag and no list. Adding an image must then create one
  // instead of failing.
  CFDictionaryRef received = Dict({{"all", 1}});
  QVRef<CCameraMsgImagesDeleted> all(new CCameraMsgImagesDeleted(received));
  CFRelease(received);
  EXPECT_EQ(all->GetAll(), 1);
  all->AddImage(CFSTR("img-2"));
  ASSERT_NE(all->GetImages(), nullptr);
  EXPECT_EQ(CFArrayGetCount(all->GetImages()), 1);

  QVRef<CCameraMsgShutdown> gone(new CCameraMsgShutdown());
  EXPECT_EQ(Std(gone->GetMsgName()), "camera_shutdown");
  // An unset camera id reads as null, not as an empty string.
  EXPECT_EQ(gone->GetCameraID(), nullptr);
  gone->SetCameraID(CFSTR("cam-1"));
  EXPECT_EQ(Std(gone->GetCameraID()), "cam-1");
  QVRef<CCameraMsgPropsChanged> changed(new CCameraMsgPropsChanged());
  EXPECT_EQ(Std(changed->GetMsgName()), "camera_properties_changed");
}

}  // namespace
