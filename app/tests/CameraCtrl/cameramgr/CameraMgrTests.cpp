// The tethered-camera manager against a scripted companion found through its port file: the
// connection and camera choice, the lists it fills, the commands it sends, every message it
// handles on the main thread (settings, arrivals, failures, the camera leaving) and the
// companion going away.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>

#include <thread>
#include <vector>

#include "CCameraMsgTaskFailed.h"
#include "CCameraProtocol.h"
#include "CClientCamera.h"
#include "CameraCompanionFake.h"
#include "EventWaits.h"
#include "HMCameraMgr.h"
#include "QVProductNames.h"
#include "QVUtilsServerData.h"
#include "ZarvoMessageBox.h"

using namespace CCameraProtocol;
using camtest::FakeCompanion;
using camtest::Std;

namespace {

// Drives the shared HMCameraMgr instance against a FakeCompanion that lives in the test process.
// The fixture scripts the companion's replies and writes its port file before it initialises the
// manager; Connect() then starts the manager and chooses the one camera. From there traffic is
// checked both ways: Commands() and companion.Take() show what the manager sent, and Send() pushes
// a message to it and waits for the effect. Since the manager outlives each test, TearDown has to
// cut the signal hooks, stop it and wait for it. The small CF helpers return objects that their
// caller must release. The last test needs none of this and checks a static text function.
CFNumberRef Num(int v) { return CFNumberCreate(nullptr, kCFNumberIntType, &v); }

// The array retains what is appended, so each number's own reference is released at once. The
// caller owns the returned array.
CFArrayRef Nums(std::vector<int> values) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (int v : values) {
    CFNumberRef n = Num(v);
    CFArrayAppendValue(array, n);
    CFRelease(n);
  }
  return array;
}

// A message's fields: its name and integer fields.
CFMutableDictionaryRef Message(CFStringRef name, std::vector<std::pair<const char*, int>> ints = {}) {
  // The type callbacks make the dictionary retain its keys and values, which lets the key strings
  // below be released inside the loop. The caller releases the dictionary.
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(d, kMsgName, name);
  for (auto& [key, value] : ints) {
    CFStringRef k = camtest::Str(key);
    QVUtilsCFDictionarySetValueInt(d, k, value);
    CFRelease(k);
  }
  return d;
}

// Gives each test a running companion and an initialised manager that is not yet connected. Tests
// that need a camera call Connect() first.
class CameraMgr : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera the companion describes: Model X, manual exposure, three shutter speeds offered.
    CFMutableDictionaryRef camera = Message(CFSTR("unused"), {{"battery_level", 74},
                                                             {"ae_mode", 4},
                                                             {"shutter_speed", 40},
                                                             {"iso_speed", 5},
                                                             {"make", 0},
                                                             {"total_images", 3}});
    // Message() always sets a name, but this dictionary is a camera record and not a message, so
    // the placeholder comes out again.
    CFDictionaryRemoveValue(camera, kMsgName);
    CFDictionarySetValue(camera, CFSTR("camera_id"), CFSTR("cam-1"));
    CFDictionarySetValue(camera, CFSTR("model_name"), CFSTR("Model X"));
    // These are setting table values, not speeds: 2, 40 and 74 carry the labels 30", 1/20 and
    // 1/8000. The current value, 40, is the middle one.
    CFArrayRef offered = Nums({2, 40, 74});
    CFDictionarySetValue(camera, CFSTR("shutter_speed_avail"), offered);
    CFRelease(offered);
    // CFArrayCreate reads a C array of pointers, and the address of a single pointer serves as an
    // array of one.
    const void* only = camera;
    CFArrayRef list = CFArrayCreate(nullptr, &only, 1, &kCFTypeArrayCallBacks);
    CFNumberRef one = Num(1);
    companion.script.Reply("get_camera_server_info", {{kServerReady, one}});
    companion.script.Reply("get_cameras", {{kCameras, list}});
    companion.script.Reply("open_session", {{kSessionID, CFSTR("s-1")}});
    companion.script.Reply("get_camera", {{kCamera, camera}});
    // The local references go only after the replies are scripted. The list holds its own
    // reference to the camera.
    CFRelease(one);
    CFRelease(list);
    CFRelease(camera);
    // The companion runs already: its port file names its port and token.
    ASSERT_EQ(QVUtilsWriteServerData2(kQVProductCapture, companion.port, companion.token), 0);
    // Boxes are answered with OK in place of a user and kept as "title | text", so tests can count
    // and compare them. The lambda uses the fixture, which is why TearDown replaces it.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box.title + QStringLiteral(" | ") + box.text;
      return QStringLiteral("OK");
    });
    manager = HMCameraMgr::sharedInstance();
    // The port file and the box responder are in place by now, so whatever the manager does from
    // here on meets the test's companion and not a real user.
    ASSERT_EQ(manager->initialize(nullptr), 0);
  }
  // The hooks go first: their lambdas refer to locals of the test body, which has already
  // returned, so a signal sent while stopping would touch dead variables. The responder stays
  // until the manager has finished, in case a box still appears.
  void TearDown() override {
    for (const auto& hook : hooks) QObject::disconnect(hook);
    manager->stopServer();
    manager->wait();
    ZarvoMessageBox::setResponder({});
    QVUtilsDeleteServerData(kQVProductCapture);
  }
  // Take() empties the companion's record, so each call lists just the commands since the previous
  // one.
  std::vector<std::string> Commands() {
    std::vector<std::string> cmds;
    for (auto& [cmd, params] : companion.Take()) cmds.push_back(cmd);
    return cmds;
  }
  // Sends a message as the companion and waits until the manager's handling shows.
  void Send(CFDictionaryRef fields, const std::function<bool()>& handled) {
    QVStreamRef listening = companion.ListeningStream();
    ASSERT_NE(listening, nullptr);
    // Starts at a value that is not success, so a send that never sets it fails the check below.
    int rc = -99;
    // The send runs on its own thread so that this one stays free inside WaitFor, where the
    // manager's main-thread handling takes place.
    std::thread sender([&] { rc = camtest::SendMessage(listening, fields, nullptr); });
    EXPECT_TRUE(apptest::WaitFor(handled, 30000));
    // The thread writes rc and uses locals by reference, so it must end before rc is read and
    // before the function returns.
    sender.join();
    EXPECT_EQ(rc, 0);
  }
  // Starts the manager and chooses the camera. An ASSERT that fails in here leaves only this
  // helper, and the calling test carries on.
  void Connect() {
    ASSERT_EQ(manager->startServer(), 0);
    QStringList connected;
    auto hook = QObject::connect(manager, &HMCameraMgr::cameraConnected, [&](const QString& id) { connected << id; });
    const HMCameraResult result = manager->chooseCamera();
    // The lambda appends to a local list, so the connection must not outlive this call. The signal
    // is expected to have arrived by the time chooseCamera returns, as nothing waits for it.
    QObject::disconnect(hook);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.kind, HMCameraResult::kNone);
    EXPECT_EQ(connected, QStringList{QStringLiteral("cam-1")});
  }

  FakeCompanion companion;
  // The shared instance, borrowed and never deleted here.
  HMCameraMgr* manager = nullptr;
  QStringList boxes;
  // Connections whose lambdas use a test's locals belong here, so that TearDown can cut them.
  QList<QMetaObject::Connection> hooks;
};

TEST_F(CameraMgr, ConnectsChoosesTheCameraAndFillsItsLists) {
  EXPECT_EQ(manager->cameraName(), QString());
  Connect();
  // The order is part of the check: the server is asked about itself first, and a session is open
  // before the camera's record is requested.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"get_camera_server_info", "set_local_client_info", "get_cameras",
                                                  "open_session", "get_camera", "set_preview_size"}));
  EXPECT_EQ(manager->cameraName(), QStringLiteral("Model X (74% Bat)"));
  EXPECT_EQ(manager->startServer(), 0);  // connected already: nothing sent
  EXPECT_TRUE(Commands().empty());

  QComboBox shutter, aperture, modes, unknown;
  ASSERT_EQ(manager->fillCombo(&shutter, QStringLiteral("shutter_speed")), 0);
  QStringList texts;
  for (int i = 0; i < shutter.count(); ++i) texts << shutter.itemText(i);
  EXPECT_EQ(texts, (QStringList{QStringLiteral("30\""), QStringLiteral("1/20"), QStringLiteral("1/8000")}));
  // Row 1 is the camera's current value, 40.
  EXPECT_EQ(shutter.currentIndex(), 1);
  // An item carries its table value and not its row, so row 2 gives 74, the number setShutterSpeed
  // takes below.
  EXPECT_EQ(shutter.itemData(2).toInt(), 74);
  EXPECT_TRUE(shutter.isEnabled());
  ASSERT_EQ(manager->fillCombo(&aperture, QStringLiteral("aperture")), 0);
  EXPECT_EQ(aperture.count(), 93);  // nothing offered: the whole table
  // The scripted camera record has no aperture field, so no row can be current.
  EXPECT_EQ(aperture.currentIndex(), -1);
  EXPECT_TRUE(aperture.isEnabled());
  ASSERT_EQ(manager->fillCombo(&modes, QStringLiteral("ae_mode")), 0);
  EXPECT_EQ(modes.count(), 26);
  EXPECT_EQ(modes.currentText(), QStringLiteral("Manual"));
  EXPECT_FALSE(modes.isEnabled());
  // No shipped table has this field, so the call reports an error and leaves the list empty.
  EXPECT_EQ(manager->fillCombo(&unknown, QStringLiteral("metering_mode")), 1016);
  EXPECT_EQ(unknown.count(), 0);

  // A choice reaches the companion with the whole record; Fire asks for a picture.
  manager->setShutterSpeed(74);
  auto seen = companion.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "update_properties");
  // Parameters are compared as text, so the integer 74 appears as "74". A missing key would read
  // as an empty string and fail here.
  EXPECT_EQ(seen[0].second["shutter_speed"], "74");
  EXPECT_EQ(seen[0].second["camera_id"], "cam-1");
  EXPECT_EQ(manager->takePicture(), 0);
  seen = companion.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "take_picture");
  // Comparing the whole map also catches parameters that should not be there.
  EXPECT_EQ(seen[0].second, (camtest::Params{{"camera_id", "cam-1"}, {"width", "500"}, {"height", "500"}}));

  // Shutter priority greys the aperture.
  manager->setAEMode(2);
  // Throws away what the mode change sent, which is not under test here.
  companion.Take();
  ASSERT_EQ(manager->fillCombo(&aperture, QStringLiteral("aperture")), 0);
  // Mode 2 is not among the modes 3, 4 and 5 in which the aperture table allows a change. Manual,
  // mode 4, was, so the same list was enabled before.
  EXPECT_FALSE(aperture.isEnabled());
}

// The signals fill local containers whose sizes serve both as the condition to wait for and as the
// count to check.
TEST_F(CameraMgr, MessagesAreHandledOnTheMainThreadInOrder) {
  Connect();
  std::vector<std::pair<QString, QStringList>> changed;
  std::vector<QStringList> added;
  QStringList gone;
  hooks << QObject::connect(manager, &HMCameraMgr::cameraSettingsChanged,
                            [&](const QString& id, const QStringList& keys) { changed.emplace_back(id, keys); });
  hooks << QObject::connect(manager, &HMCameraMgr::imagesAdded, [&](const QStringList& paths) { added.push_back(paths); });
  hooks << QObject::connect(manager, &HMCameraMgr::cameraDisconnected, [&](const QString& id) { gone << id; });

  // Fields of one properties message and the keys the signal should name for it.
  struct Case {
    std::vector<std::pair<const char*, int>> fields;
    QStringList changedKeys;
  };
  // The rows build on each other, so their order matters: ISO goes from the scripted 5 to 7, stays
  // at 7, then moves to 8 along with the mode. An empty key list has two readings, nothing changed
  // or refill everything, so a listener cannot take it to mean that nothing happened.
  const std::vector<Case> cases = {
      {{{"iso_speed", 7}}, {QStringLiteral("iso_speed")}},
      {{{"iso_speed", 7}}, {}},                        // the same value: nothing changed
      {{{"ae_mode", 2}, {"iso_speed", 8}}, {}},        // a new mode: every list is refilled
      {{{"not_a_camera_key", 3}}, {}},
  };
  for (const Case& c : cases) {
    CFMutableDictionaryRef message = Message(kMsgPropertiesChanged, c.fields);
    const int before = int(changed.size());
    Send(message, [&] { return int(changed.size()) > before; });
    CFRelease(message);
    // The wait ends on one signal or more; this insists on exactly one per message, even when no
    // value changed.
    ASSERT_EQ(int(changed.size()), before + 1);
    EXPECT_EQ(changed.back().first, QStringLiteral("cam-1"));
    EXPECT_EQ(changed.back().second, c.changedKeys);
  }
  // The ISO value was stored although the mode row named no keys, and the unknown key disturbed
  // neither value.
  EXPECT_EQ(manager->cameraSettings()->GetISOSpeed(), 8);
  EXPECT_EQ(manager->cameraSettings()->GetAEMode(), 2);

  // The battery warning shows once per camera choice, below 20 percent.
  for (int level : {20, 19, 10}) {
    CFMutableDictionaryRef message = Message(kMsgPropertiesChanged, {{"battery_level", level}});
    const int before = int(changed.size());
    Send(message, [&] { return int(changed.size()) > before; });
    CFRelease(message);
  }
  // Level 20 is not below the limit, 19 raises the box, and 10 stays silent because the warning
  // was already given.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QStringLiteral("Camera Battery Low | The camera battery level is low.  The current level is 19 percent"));

  // A stored picture's path is handed on.
  CFMutableDictionaryRef image = Message(kMsgLiveViewImage);
  CFStringRef path = CFSTR("/arrivals/IMG_0001.JPG");
  const void* onePath = path;
  CFArrayRef paths = CFArrayCreate(nullptr, &onePath, 1, &kCFTypeArrayCallBacks);
  CFDictionarySetValue(image, CFSTR("image_paths"), paths);
  CFRelease(paths);
  Send(image, [&] { return int(added.size()) == 1; });
  CFRelease(image);
  ASSERT_EQ(int(added.size()), 1);
  EXPECT_EQ(added[0], QStringList{QStringLiteral("/arrivals/IMG_0001.JPG")});

  // A full card is said in words.
  CFMutableDictionaryRef failed =
      Message(kMsgTaskFailed, {{"task_cmd", CCameraMsgTaskFailed::kTakePicture}, {"error", MakeCameraError(2, 4)}});
  // The error packs 2 into the upper 16 bits and 4 into the lower, 00020004, and the 2 chooses the
  // sentence. The count waited for is two because the battery box is still in the list.
  Send(failed, [&] { return boxes.size() == 2; });
  CFRelease(failed);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1], QStringLiteral("Camera Error | The camera failed to take the picture because it could not find "
                                     "room on the card to store the picture."));

  // The camera leaves: the session is dropped without a request.
  companion.Take();
  CFMutableDictionaryRef shutdown = Message(kMsgCameraShutdown);
  Send(shutdown, [&] { return gone.size() == 1; });
  CFRelease(shutdown);
  ASSERT_EQ(gone.size(), 1);
  EXPECT_EQ(gone[0], QStringLiteral("cam-1"));
  // The record is null once the camera has left, so code that reads it must test for that first.
  EXPECT_EQ(manager->cameraSettings(), nullptr);
  EXPECT_EQ(manager->cameraName(), QString());
  // The record was emptied just before the message, so an empty list here means that no closing
  // request was sent.
  EXPECT_TRUE(Commands().empty());
}

// Here the companion's server goes down with no shutdown message sent first, so the manager has to
// notice the loss itself.
TEST_F(CameraMgr, TheCompanionGoingAwayStopsTheManager) {
  Connect();
  int emergency = 0;
  hooks << QObject::connect(manager, &HMCameraMgr::emergencyShutdown, [&] { ++emergency; });
  QVServerShutdown(companion.server);
  // Both effects are awaited together, which leaves their order open.
  EXPECT_TRUE(apptest::WaitFor([&] { return emergency == 1 && manager->cameraSettings() == nullptr; }, 30000));
  EXPECT_TRUE(manager->wait(30000));
  // Asking for a picture afterwards must fail with an error; which error is not fixed here.
  EXPECT_NE(manager->takePicture(), 0);
  // Stopping on purpose raises nothing.
  ASSERT_EQ(manager->stopServer(), 0);
  // Still one: neither the loss nor the later stop announced it a second time. TearDown stops the
  // manager once more after this.
  EXPECT_EQ(emergency, 1);
}

// Leaves out Connect(), so these calls meet an initialised manager that has no camera.
TEST_F(CameraMgr, NoCompanionNoFolderChange) {
  // Without a client the folder is only remembered and the make only stored.
  EXPECT_EQ(manager->setImagesDir(QStringLiteral("/tmp/arrivals")), 0);
  EXPECT_EQ(manager->imagesDir(), QStringLiteral("/tmp/arrivals"));
  EXPECT_EQ(manager->setCameraMake(kCameraMakeNikon), 0);
  // The error code for a command given without a camera.
  EXPECT_EQ(manager->takePicture(), 1006);
  EXPECT_FALSE(manager->cameraCanDoBulbMode());
  EXPECT_FALSE(manager->shouldShowBulbModeNotSupported());
}

// The text function is static, so this test uses neither the companion nor the fixture.
TEST(CameraMgrTexts, WhatAFailedTaskSays) {
  struct Case {
    int32_t task;
    int32_t error;
    const char* text;
  };
  // The upper half of the error chooses the sentence, and the task can alter it: error 1 reads
  // differently for focusing and for a picture. Where no sentence fits, the text names the task
  // and prints the whole error as eight hex digits, so (3, 1) becomes 00030001. Task 4 has no name
  // and reads "Unknown". The last row has its top bit set, which makes it negative as an int32_t,
  // and must still print as FFFF0001.
  const std::vector<Case> cases = {
      {CCameraMsgTaskFailed::kInitiateLiveViewAF, MakeCameraError(1), "Could not focus"},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(1), "The camera failed to take the picture because it could not focus."},
      {CCameraMsgTaskFailed::kBulbStart, MakeCameraError(3), "Bulb shooting is not supported for this camera."},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(3, 1), "Take Picture failed with error = 00030001."},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(5, 2), "Take Picture failed with error = 00050002."},
      {4, MakeCameraError(0, 0xBEEF), "Unknown failed with error = 0000BEEF."},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(6),
       "Camera is busy.  Please turn the camera off and wait until the camera no longer displays in the Tethered "
       "Shooting Pane before turning the camera back on."},
      {CCameraMsgTaskFailed::kUpdateProperty, MakeCameraError(7), "Setting the image quality is not available with this camera."},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(11), "You cannot take a picture because the mirror is up."},
      {CCameraMsgTaskFailed::kTakePicture, MakeCameraError(12), "Battery Too Low."},
      {CCameraMsgTaskFailed::kDeleteImage, static_cast<int32_t>(0xFFFF0001u), "Delete Image failed with error = FFFF0001."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HMCameraMgr::taskFailedText(c.task, c.error), QString::fromUtf8(c.text)) << c.task << " " << c.error;
}

}  // namespace
