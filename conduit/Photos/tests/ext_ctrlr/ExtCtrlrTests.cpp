// The extension controller against a fake application: a session from "run_plugin" to the end,
// its answers to the application's requests, what ends it early, and the photo editing
// controller's adjustment data.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CHTTPMessage.h"
#include "CProxyPluginAPI.h"
#include "CRunInfo.h"
#include "ExtCtrlr.h"
#include "PhotoEditingController.h"
#include "QVHttpMessage.h"
#include "QVProxyProtocol.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsServerData.h"

using namespace QVProxyProtocol;

namespace {

// Plays both ends of a session in one process: a fake application listens on a loopback server and
// records the commands it gets, while a real ExtCtrlr runs against it. The two find each other
// through the port file, which the fake writes when it is built and deletes when it goes, so its
// lifetime decides whether an application seems to be running. After Run, a test speaks for the
// application through Requester and reads the outcome from Ended. The tests need ZELK_HOME to be
// set, as they put their files there.
std::string Std(CFStringRef s) {
  if (!s) return {};
  char buffer[2048] = {};
  CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

CFStringRef Str(const std::string& s) { return CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8); }

std::string Bytes(CFDataRef d) {
  return d ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(d)), static_cast<size_t>(CFDataGetLength(d)))
           : std::string();
}

CFDataRef Data(const std::string& s) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()));
}

// The application as the extension meets it: its port file, "server_info" and the run's
// commands; it records what the extension sent.
class FakeApplication {
 public:
  // Token and callback are in place before the server listens. Port 0 lets the system pick a free
  // port, so the port file can be written only after listening has begun.
  explicit FakeApplication(bool inUse = false) : fInUse(inUse) {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVUtilsCreateServerToken(&token);
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, Install, this);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    EXPECT_EQ(QVUtilsWriteServerData2(CFSTR("Vintrel"), QVServerGetListeningPort(server), token), 0);
  }
  ~FakeApplication() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    // Without its port file this fake is no longer found by a controller of a later test.
    QVUtilsDeleteServerData(CFSTR("Vintrel"));
    if (connection) QVServerConnectionRelease(connection);
    CFRelease(token);
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> guard(lock);
    // A copy, because Handle may append while the test looks at the list.
    return commands;
  }
  // The application's requester on the extension's listening link.
  QVRef<CProxyPluginAPI> Requester() {
    QVRef<CProxyPluginAPI> api(new CProxyPluginAPI());
    std::lock_guard<std::mutex> guard(lock);
    if (connection) api->SetStream(QVServerConnectionGetListeningStream(connection));
    return api;
  }
  uint32_t hostID = 0;
  std::string pluginID, scripting;

 private:
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void* context) {
    // Static, so the table outlives this call; the context carries the fake on to Handle.
    static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, context);
  }
  static int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void* user) {
    auto* app = static_cast<FakeApplication*>(user);
    const std::string cmd = Std(QVHttpMessageGetParamCmd(request));
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    {
      std::lock_guard<std::mutex> guard(app->lock);
      app->commands.push_back(cmd);
      // The first connection is retained, because Requester later uses its listening stream; the
      // destructor gives the reference back.
      if (!app->connection) {
        app->connection = connection;
        QVServerConnectionRetain(connection);
      }
    }
    if (cmd == "server_info") {
      // The busy fake differs in this one value, which makes Run return -128.
      QVHttpMessageSetContentInt(response, kInUse, app->fInUse ? 1 : 0);
      QVHttpMessageSetContentInt(response, kReadyToRun, 1);
      QVHttpMessageSetContentInt(response, kSupportsNonRGB, 1);
    } else if (cmd == "get_process_pid") {
      // The test process is the application here, so it answers with its own id.
      QVHttpMessageSetContentInt(response, kProcessID, static_cast<int32_t>(getpid()));
    } else if (cmd == "run_plugin") {
      // Stored before the response goes out, so the test can read these fields once Run has
      // returned.
      CRunInfo run;
      run.Load(QVHttpMessageGetContent(request));
      app->hostID = run.fHostID;
      app->pluginID = Std(run.GetKTZPluginID());
      app->scripting = Bytes(run.GetScriptingParams());
    }
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }

  QVServerRef server;
  CFStringRef token = nullptr;
  bool fInUse;
  std::mutex lock;
  std::vector<std::string> commands;
  QVServerConnectionRef connection = nullptr;
};

// Catches the completion, which arrives on the listener thread, hence the lock. The lambda holds a
// plain pointer to this object, so the tests declare it before the controller and it is destroyed
// after it.
struct Ended {
  std::mutex lock;
  bool called = false, failed = false;
  std::string jpeg, preset;
  ExtCtrlr::Completion Completion() {
    return [this](bool f, CFDataRef j, CFDataRef p) {
      std::lock_guard<std::mutex> guard(lock);
      called = true;
      failed = f;
      jpeg = Bytes(j);
      preset = Bytes(p);
    };
  }
};

std::string Photo() {
  const std::string path = std::string(std::getenv("ZELK_HOME")) + "/photo.jpg";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when the path is returned. The length is 2 marker bytes, 13 of text and 2 more, 17 in all.
  std::ofstream(path, std::ios::binary) << std::string("\xFF\xD8 photo bytes \xFF\xD9", 17);
  return path;
}

QVRef<ExtCtrlr> Controller() {
  QVRef<ExtCtrlr> ctrlr(new ExtCtrlr());
  // With these limits a session that hangs fails within seconds instead of the hour a real run may
  // take.
  ctrlr->fLimits.connectTries = 2;
  ctrlr->fLimits.serverInfoSeconds = 5;
  ctrlr->fLimits.runSeconds = 5;
  ctrlr->fLimits.pollMs = 20;
  return ctrlr;
}

// A run description with the product type and result the application sends back.
QVRef<CRunInfo> AppRun(int32_t type, int32_t result, const std::string& params) {
  QVRef<CRunInfo> run(new CRunInfo());
  run->fProductType = type;
  run->fResult = result;
  CFDataRef data = Data(params);
  run->SetScriptingParams(data);
  CFRelease(data);
  return run;
}

// Follows one session in order: the handshake, the application's requests, its end of the run,
// then the extension's own goodbye.
TEST(ExtCtrlr, ASessionWithARunningApplicationFromRunPluginToTheEnd) {
  FakeApplication app;
  const std::string photo = Photo();
  CFStringRef path = Str(photo);
  CFDataRef stored = Data("stored settings");
  Ended ended;
  QVRef<ExtCtrlr> ctrlr = Controller();
  ASSERT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("com.tesquali.ktz.processplugin"), path, stored, false,
                       ended.Completion()),
            0);
  CFRelease(stored);
  EXPECT_TRUE(ctrlr->Running());
  EXPECT_EQ(app.hostID, kHostApplePhotos);
  EXPECT_EQ(app.pluginID, "com.tesquali.ktz.processplugin");
  EXPECT_EQ(app.scripting, "stored settings");
  const std::vector<std::string> handshake{"server_info", "run_plugin"};
  EXPECT_EQ(app.Commands(), handshake);  // the application ran: nothing was launched
  EXPECT_EQ(ctrlr->GetAppPID(), static_cast<uint32_t>(getpid()));  // from its port file

  // Possible only after Run, since the fake learns its connection from the first request.
  QVRef<CProxyPluginAPI> api = app.Requester();
  CFStringRef docPath = nullptr;
  ASSERT_EQ(api->GetDocPathCopy(&docPath), 0);
  EXPECT_EQ(Std(docPath), photo);
  CFRelease(docPath);
  CFDataRef contents = nullptr;
  ASSERT_EQ(api->GetDocContentsCopy(&contents), 0);
  EXPECT_EQ(Bytes(contents), std::string("\xFF\xD8 photo bytes \xFF\xD9", 17));
  CFRelease(contents);
  EXPECT_EQ(api->Progress(1, 10), 0);
  // "save_jpeg_data" without binary data is refused while no JPEG is held.
  QVRef<CHTTPMessage> bare(new CHTTPMessage(kHTTPMethodGet, kURI, kCmdSaveJpegData));
  QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
  // Written and read by hand, because the requester's own call takes the data this request must
  // lack. Reading the answer also keeps the stream in step for the requests that follow.
  ASSERT_EQ(bare->Write(api->GetStream()), 0);
  ASSERT_EQ(answer->Read(api->GetStream()), 0);
  EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(answer->GetResponse(), kBaseResponseResult), -1);
  CFDataRef jpeg = Data("\xFF\xD8 rendered \xFF\xD9");
  EXPECT_EQ(api->SaveJpegData(jpeg), 0);
  CFRelease(jpeg);
  CRunInfo* back = nullptr;
  // Brings the new settings but does not end the run; that takes the "proxy_finished" below. The
  // run description handed back is the test's to release.
  EXPECT_EQ(api->RunCompleted(*AppRun(13, 0, "new settings").get(), &back), 0);
  ASSERT_NE(back, nullptr);
  back->Release();
  EXPECT_EQ(Bytes(ctrlr->GetPresetData()), "new settings");
  EXPECT_EQ(api->ProxyFinished(*AppRun(13, 0, "new settings").get()), 0);

  // This wait sends nothing, which is why the list of commands at the end has no "apply_changes".
  EXPECT_EQ(ctrlr->WaitForEnd(), 0);
  EXPECT_FALSE(ctrlr->Running());
  {
    std::lock_guard<std::mutex> guard(ended.lock);
    EXPECT_TRUE(ended.called);
    EXPECT_FALSE(ended.failed);
    EXPECT_EQ(ended.jpeg, std::string("\xFF\xD8 rendered \xFF\xD9"));
    EXPECT_EQ(ended.preset, "new settings");
  }
  // The application has already sent its "proxy_finished"; this sends the extension's own, the
  // third command the fake records.
  ctrlr->Done(false);
  const std::vector<std::string> all{"server_info", "run_plugin", "proxy_finished"};
  EXPECT_EQ(app.Commands(), all);
  CFRelease(path);
}

TEST(ExtCtrlr, AFailedOrCancelledRunHandsBackNothingAndCancelOnlyBeforeTheEnd) {
  struct Case {
    int32_t result;
    bool finishFirst;
    std::vector<std::string> sent;  // after the handshake
  } const cases[] = {
      {-128, true, {}},            // the application ended it: no "proxy_cancel"
      {1002, true, {}},
      {0, false, {"proxy_cancel"}},  // cancelled in the photo library while the run goes on
  };
  // A new fake for each case, so its list of commands starts empty.
  for (const Case& c : cases) {
    FakeApplication app;
    CFStringRef path = Str(Photo());
    Ended ended;
    QVRef<ExtCtrlr> ctrlr = Controller();
    ASSERT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("com.tesquali.ktz.processplugin"), path, nullptr, false,
                         ended.Completion()),
              0);
    CFRelease(path);
    QVRef<CProxyPluginAPI> api = app.Requester();
    if (c.finishFirst) {
      // The JPEG does arrive before the failed end, so the empty one checked below shows that a
      // failure withholds it.
      CFDataRef jpeg = Data("\xFF\xD8 x \xFF\xD9");
      EXPECT_EQ(api->SaveJpegData(jpeg), 0);
      CFRelease(jpeg);
      EXPECT_EQ(api->ProxyFinished(*AppRun(13, c.result, "s").get()), 0);
      EXPECT_EQ(ctrlr->WaitForEnd(), 0);
      std::lock_guard<std::mutex> guard(ended.lock);
      EXPECT_TRUE(ended.called);
      EXPECT_TRUE(ended.failed);
      EXPECT_EQ(ended.jpeg, "");
      EXPECT_EQ(ended.preset, "");
    }
    // The same call in all three cases: after a finished run it adds no command, and in the third
    // the list becomes "server_info", "run_plugin", "proxy_cancel".
    ctrlr->Done(true);
    std::vector<std::string> expected{"server_info", "run_plugin"};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(app.Commands(), expected) << c.result;
  }
}

TEST(ExtCtrlr, WhatEndsASessionBeforeItStarts) {
  CFStringRef path = Str(Photo());
  {
    QVRef<ExtCtrlr> ctrlr = Controller();
    // A null document path and an unknown product both give -1, and no application is running for
    // either.
    EXPECT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("id"), nullptr, nullptr, false, nullptr), -1);
    EXPECT_EQ(ctrlr->Run(CFSTR("No Such Product"), CFSTR("id"), path, nullptr, false, nullptr), -1);
  }
  {
    // No application and, outside a sandbox, no helper to be found: at once, without waiting.
    QVUtilsDeleteServerData(CFSTR("Vintrel"));
    QVRef<ExtCtrlr> ctrlr = Controller();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("id"), path, nullptr, false, nullptr), 1016);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The store build without its application's location.
    EXPECT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("id"), path, nullptr, true, nullptr), 1016);
  }
  {
    // The application is found and answers, but reports that it is in use, so the session is
    // refused.
    FakeApplication busy(true);
    QVRef<ExtCtrlr> ctrlr = Controller();
    EXPECT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("id"), path, nullptr, false, nullptr), -128);
  }
  CFRelease(path);
}

TEST(ExtCtrlr, AMissingPhotoAnswersItsCodeAndAWaitHasAnEnd) {
  FakeApplication app;
  const std::string gone = std::string(std::getenv("ZELK_HOME")) + "/no-such-photo.jpg";
  CFStringRef path = Str(gone);
  QVRef<ExtCtrlr> ctrlr = Controller();
  ctrlr->fLimits.runSeconds = 1;
  // Run succeeds although the photo does not exist; the error appears when the application asks
  // for the contents.
  ASSERT_EQ(ctrlr->Run(CFSTR("Vintrel"), CFSTR("id"), path, nullptr, false, nullptr), 0);
  CFRelease(path);
  CFDataRef contents = nullptr;
  // The system's error code reaches the application unchanged as the result of its request.
  EXPECT_EQ(app.Requester()->GetDocContentsCopy(&contents), ENOENT);
  EXPECT_EQ(contents, nullptr);
  // Sends "apply_changes" and then gives up after the one second set above.
  EXPECT_EQ(ctrlr->WaitDoneRunning(), 60);  // the application never ends the run
  // The time-out did not count as an end by the application, so cancelling still sends
  // "proxy_cancel".
  ctrlr->Done(true);
  const std::vector<std::string> sent{"server_info", "run_plugin", "apply_changes", "proxy_cancel"};
  EXPECT_EQ(app.Commands(), sent);
}

TEST(PhotoEditingController, ResumesOnlyItsOwnSettings) {
  // No session is started here: the check, the marker and the two static file functions work
  // without one.
  PhotoEditingController controller("com.tesquali.ktz.processplugin");
  struct Case {
    PhotoEditingController::AdjustmentData data;
    bool resumable;
  } const cases[] = {
      {{"com.other.plugin", "10", "settings"}, false},
      {{"com.tesquali.ktz.processplugin", "10", "com.tesquali.ktz.processplugin"}, false},  // the id-only marker
      {{"com.tesquali.ktz.processplugin", "9", "settings"}, false},
      {{"com.tesquali.ktz.processplugin", "10", "settings"}, true},
      {{"com.tesquali.ktz.processplugin", "10", "com"}, true},  // shorter than the id
  };
  // The case's data is printed on a failure, to tell the rows apart.
  for (const Case& c : cases) EXPECT_EQ(controller.canHandleAdjustmentData(c.data), c.resumable) << c.data.data;
  // Without settings the stored data is the id-only marker.
  const PhotoEditingController::AdjustmentData marker = controller.adjustmentData();
  EXPECT_EQ(marker.formatVersion, "10");
  EXPECT_EQ(marker.data, "com.tesquali.ktz.processplugin");
  const std::string file = std::string(std::getenv("ZELK_HOME")) + "/adj.plist";
  ASSERT_EQ(PhotoEditingController::writeAdjustmentData(file, {"com.tesquali.ktz.processplugin", "10", "a\0b"}), 0);
  PhotoEditingController::AdjustmentData back;
  ASSERT_EQ(PhotoEditingController::readAdjustmentData(file, back), 0);
  EXPECT_EQ(back.formatIdentifier, "com.tesquali.ktz.processplugin");
  EXPECT_EQ(back.formatVersion, "10");
}

}  // namespace
