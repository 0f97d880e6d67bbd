// The conduit client against a fake "layers" server on 127.0.0.1: its save-path and raw rules,
// an edit's requests in order with the files it reports, a batch into a running application
// (no "quit"), and what each failure answers (no port file, a refusal, a wrong token, no photos,
// a cancelled session, an application that stops answering).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QVConduitCommunicator.h"
#include "QVHttpMessage.h"
#include "QVProxySupport.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"

namespace {

// Runs the client's real connect and processImages against an in-process server, so requests cross
// a loopback socket and go through the port file the client looks up. FakeLayers starts the
// server, writes that file, records the requests that get past the token check and lets a per-test
// Answer fill in each response. Application builds the usual scripted Answer, which moves from
// idle to processing to a chosen end status. The port file is named after the product, so two
// FakeLayers alive at once would overwrite each other's entry.
std::string Text(CFTypeRef value) {
  // Null and values of other types read as an empty string, so a missing or mistyped value shows
  // up as a failed comparison and not as a crash.
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return {};
  char buffer[4096] = {};
  CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// The caller owns the new string and has to release it.
CFStringRef New(const std::string& text) { return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8); }

// One request as the fake server saw it: the command and each parameter's values.
struct Seen {
  std::string cmd;
  // Values are lists because a batch sends "path" once for each photo. A parameter that was absent
  // from the request gets no entry, so at() throws for it.
  std::map<std::string, std::vector<std::string>> params;
};

// The application as the client sees it: every request recorded and answered by answer().
class FakeLayers {
 public:
  using Answer = std::function<void(const Seen&, QVHttpMessageRef response)>;
  explicit FakeLayers(Answer answerWith, bool writePortFile = true, bool tokenInPortFile = true) : fAnswer(std::move(answerWith)) {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVUtilsCreateServerToken(&token);
    // Token and callback are set before listening starts, so that no connection can arrive while
    // either is missing. Port 0 lets the system pick a free port, which is read back below for the
    // port file.
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, Install, this);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    CFStringRef fileToken = token;
    // Only the file gets the second token; the server keeps the first, so a client that trusts the
    // file presents the wrong one.
    if (!tokenInPortFile) QVUtilsCreateServerToken(&fileToken);  // another launch's
    if (writePortFile) EXPECT_EQ(QVUtilsWriteServerData2(CFSTR("Zelk Lumora"), QVServerGetListeningPort(server), fileToken), 0);
    // fileToken borrows token unless a second one was made. The pointer comparison keeps token
    // alive here, as the destructor releases it.
    if (fileToken != token) CFRelease(fileToken);
  }
  ~FakeLayers() {
    // The server stops before the members go away, because Handle reaches the mutex, the list and
    // the answer through the context pointer.
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    // Without this a later test's client could read the port and token of a server that no longer
    // exists.
    QVUtilsDeleteServerData(CFSTR("Zelk Lumora"));
    CFRelease(token);
  }
  std::vector<std::string> commands() {
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<std::string> out;
    for (const Seen& s : fSeen) out.push_back(s.cmd);
    return out;
  }
  std::vector<Seen> seen() {
    // Returns a copy made under the lock, so a test can walk it while further requests are being
    // recorded.
    std::lock_guard<std::mutex> lock(fMutex);
    return fSeen;
  }

 private:
  // Static because the callback table takes plain function pointers; the object comes back through
  // context.
  static int Handle(QVServerConnectionRef, QVHttpMessageRef request, void* context) {
    auto* self = static_cast<FakeLayers*>(context);
    Seen seen;
    seen.cmd = Text(QVHttpMessageGetParamCmd(request));
    // Only these parameters are recorded, so a test that checks another one has to add its name
    // here. Reading each as an array treats a single value and a repeated one alike.
    for (const char* name : {"path", "savePath", "ktz_plugin_ID", "host", "auto_quit_state", "open_layers_as_layers"}) {
      CFStringRef key = New(name);
      CFArrayRef values = QVHttpMessageGetParamAsArrayCopy(request, key);
      for (CFIndex i = 0; values && i < CFArrayGetCount(values); ++i) {
        CFTypeRef value = CFArrayGetValueAtIndex(values, i);
        // Numbers become decimal text, so an "auto_quit_state" of 0 is compared as "0" whether it
        // arrived as a number or as a string.
        if (CFGetTypeID(value) == CFNumberGetTypeID()) {
          int n = 0;
          CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &n);
          seen.params[name].push_back(std::to_string(n));
        } else {
          seen.params[name].push_back(Text(value));
        }
      }
      if (values) CFRelease(values);
      CFRelease(key);
    }
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    {
      // The request is stored before its answer is sent, so once the client has the reply the
      // entry is already in the list. The block ends the lock before fAnswer runs, which keeps the
      // answer code outside it.
      std::lock_guard<std::mutex> lock(self->fMutex);
      self->fSeen.push_back(seen);
    }
    self->fAnswer(seen, response);
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void* context) {
    // Each new connection gets the same handler, with the FakeLayers passed on as its context.
    QVServerConnectionCallbacks callbacks = {nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, context);
  }

  QVServerRef server = nullptr;
  // Owned by this object; the server is given the same string in the constructor.
  CFStringRef token = nullptr;
  Answer fAnswer;
  std::mutex fMutex;
  std::vector<Seen> fSeen;
};

// A communicator for the product with short waits.
QVRef<QVConduitCommunicator> NewClient(const char* plugin = "com.tesquali.ktz.processplugin") {
  QVRef<QVConduitCommunicator> client(new QVConduitCommunicator());
  CFStringRef id = New(plugin);
  // The id is released right after this call although later requests still carry it, so Initialize
  // has to keep its own hold on it.
  EXPECT_EQ(client->Initialize(CFSTR("Zelk Lumora"), id, CFSTR("lightroom")), 0);
  CFRelease(id);
  // The silence limit has to stay well above the poll interval: 1000 ms leaves room for about 50
  // polls of 20 ms, so a slow answer does not end a session, while the failure cases still finish
  // quickly.
  client->pollMs = 20;
  client->firstWaitMs = 10;
  client->readyLimitMs = 2000;
  client->silenceLimitMs = 1000;
  return client;
}

// The caller releases the array. An empty list gives an empty array and not null, a difference the
// 1006 and 1026 checks depend on.
CFArrayRef Paths(const std::vector<std::string>& paths) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const std::string& p : paths) {
    CFStringRef s = New(p);
    CFArrayAppendValue(array, s);
    // The array's callbacks retained the string, so the local reference can go.
    CFRelease(s);
  }
  return array;
}

// The application of most cases: ready, takes the request, saves TIFFs, and finishes a session
// after two "processing" answers with the status statusAtEnd.
FakeLayers::Answer Application(int statusAtEnd, std::vector<std::string> written) {
  // The state sits behind shared pointers because std::function may copy the closure and the
  // lambda cannot change its by-value captures; all copies then advance the same counter.
  auto polls = std::make_shared<int>(0);
  auto started = std::make_shared<bool>(false);
  return [=](const Seen& seen, QVHttpMessageRef response) {
    if (seen.cmd == "ping") QVHttpMessageSetContentString(response, CFSTR("Output:"), CFSTR("Pong"));
    if (seen.cmd == "open_layers_start") QVHttpMessageSetContentInt(response, CFSTR("layer_operation"), 1);
    // 3 is kFileTIFF, the reason the edit test expects a ".tif" save path.
    if (seen.cmd == "file_save_info") QVHttpMessageSetContentInt(response, CFSTR("file_type"), 3);
    // The prefix match on "run_batch" covers its variants, such as
    // "run_batch_pause_on_every_photo".
    if (seen.cmd.rfind("edit_single_image", 0) == 0 || seen.cmd.rfind("run_batch", 0) == 0 || seen.cmd == "open_as_layers")
      *started = true;
    if (seen.cmd == "check_conduit_status") {
      int status = 0;
      // Polls count only after a start command. The first two then answer 3 and the third and
      // later ones statusAtEnd; before the start the status is 0. Nothing resets the counter, so a
      // second session on the same Answer would end at its first poll.
      if (*started) status = ++*polls > 2 ? statusAtEnd : 3;
      QVHttpMessageSetContentInt(response, CFSTR("conduit_status"), status);
      // Ready from the first poll on, so connect has no start-up to wait for.
      QVHttpMessageSetContentInt(response, CFSTR("app_ready_to_run"), 1);
    }
    if (seen.cmd == "get_result_paths") {
      // The list is fixed by the test and does not depend on the paths the client sent.
      CFArrayRef array = Paths(written);
      QVHttpMessageSetContentValue(response, CFSTR("result_paths"), array);
      CFRelease(array);
    }
  };
}

std::vector<std::string> Strings(CFArrayRef array) {
  std::vector<std::string> out;
  // A null array gives an empty vector, so a session without results can be compared like any
  // other.
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) out.push_back(Text(CFArrayGetValueAtIndex(array, i)));
  return out;
}

}  // namespace

// Needs no server, since the path rules work on the communicator's own state. The table runs with
// the file type still at kFileNone.
TEST(ConduitClientRules, SavePathAndRawNames) {
  QVRef<QVConduitCommunicator> edit = NewClient();
  QVRef<QVConduitCommunicator> hdr = NewClient("com.tesquali.ktz.HDRPLUGIN");
  // Flat ".TIF" and ".jpeg" paths stay as they are for the process module but not for the HDR
  // module. Of the layered rows only the ".psd" path stays. "/p.d/file" checks that a dot in a
  // folder name is not taken for an extension.
  struct Case {
    const char* path;
    bool asLayers;
    bool editNeeds;  // the process module
    bool hdrNeeds;   // the HDR module (letter case of its id ignored)
  } const cases[] = {
      {"/p/IMG_1.CR2", false, true, true},  {"/p/IMG_1.TIF", false, false, true}, {"/p/a.jpeg", false, false, true},
      {"/p/noext", false, true, true},      {"/p/x.psd", true, false, false},     {"/p/x.tif", true, true, true},
      {"/p.d/file", true, true, true},
  };
  for (const Case& c : cases) {
    CFStringRef path = New(c.path);
    EXPECT_EQ(edit->needToModifySavePath(path, c.asLayers), c.editNeeds) << c.path;
    EXPECT_EQ(hdr->needToModifySavePath(path, c.asLayers), c.hdrNeeds) << c.path;
    CFRelease(path);
  }
  CFStringRef nef = New("/p/IMG_1.nef");
  CFStringRef layers = edit->createSavePath(nef, true);
  // The old extension is replaced, not added to, and a layered save gives ".psd" although no file
  // type has been set.
  EXPECT_EQ(Text(layers), "/p/IMG_1.psd");
  edit->setFileType(QVConduitCommunicator::kFileJPEG);
  CFStringRef jpeg = edit->createSavePath(nef, false);
  EXPECT_EQ(Text(jpeg), "/p/IMG_1.jpg");
  CFRelease(layers);
  CFRelease(jpeg);
  CFRelease(nef);

  EXPECT_TRUE(QVProxyCommunicatorIsRawExtension(CFSTR("nef")));
  // The extension check is case-sensitive while IsRawPath below accepts "NEF", so callers that
  // hold a bare extension must lower it first.
  EXPECT_FALSE(QVProxyCommunicatorIsRawExtension(CFSTR("NEF")));
  EXPECT_TRUE(QVProxyCommunicatorIsRawExtension(CFSTR("cs16")));
  EXPECT_FALSE(QVProxyCommunicatorIsRawExtension(CFSTR("jpg")));
  EXPECT_TRUE(QVConduitCommunicator::IsRawPath(CFSTR("/a/b.NEF")));
  // Only the last path component counts; a folder named like a raw file does not make its contents
  // raw.
  EXPECT_FALSE(QVConduitCommunicator::IsRawPath(CFSTR("/a.nef/b")));
  EXPECT_TRUE(QVProxyCommunicatorIsFujiExtension(CFSTR("RaW")));
  EXPECT_FALSE(QVProxyCommunicatorIsFujiExtension(CFSTR("raf")));
}

TEST(ConduitClient, EditSendsOnePhotoAndReportsWhatTheApplicationWrote) {
  // 4 is the end status that processImages turns into 0; FailuresAnswerTheirCodes covers 5 and 6.
  FakeLayers app(Application(4, {"/photos/IMG_1.tif"}));
  QVRef<QVConduitCommunicator> client = NewClient();
  ASSERT_EQ(client->connect(), 0);
  CFArrayRef paths = Paths({"/photos/IMG_1.CR2"});
  EXPECT_EQ(client->processImages(paths), 0);
  CFRelease(paths);
  EXPECT_EQ(Text(client->savePath()), "/photos/IMG_1.tif");  // the application saves TIFFs
  EXPECT_EQ(Strings(client->resultImages()), std::vector<std::string>{"/photos/IMG_1.tif"});
  // The application was found through the port file, so the client had no need to start one.
  EXPECT_FALSE(client->launched());

  const std::vector<Seen> seen = app.seen();
  std::vector<std::string> order;
  // Pings and status polls are left out because their number depends on timing; the order of the
  // remaining commands is fixed.
  for (const Seen& s : seen)
    if (s.cmd != "ping" && s.cmd != "check_conduit_status") order.push_back(s.cmd);
  // "file_save_info" has to precede the edit, because the savePath sent with the edit takes its
  // extension from that answer.
  EXPECT_EQ(order, (std::vector<std::string>{"open_layers_start", "file_save_info", "edit_single_image", "get_result_paths"}));
  for (const Seen& s : seen) {
    if (s.cmd == "open_layers_start") {
      EXPECT_EQ(s.params.at("open_layers_as_layers"), std::vector<std::string>{"0"});
      EXPECT_EQ(s.params.at("host"), std::vector<std::string>{"lightroom"});
    }
    if (s.cmd == "edit_single_image") {
      EXPECT_EQ(s.params.at("path"), std::vector<std::string>{"/photos/IMG_1.CR2"});
      EXPECT_EQ(s.params.at("savePath"), std::vector<std::string>{"/photos/IMG_1.tif"});
      EXPECT_EQ(s.params.at("ktz_plugin_ID"), std::vector<std::string>{"com.tesquali.ktz.processplugin"});
    }
  }
}

TEST(ConduitClient, BatchIntoARunningApplicationNeverQuitsIt) {
  FakeLayers app(Application(4, {"/p/a.psd", "/p/b.psd"}));
  QVRef<QVConduitCommunicator> client = NewClient();
  // 2 is kQVBatchActionPauseOnEvery, matching the "run_batch_pause_on_every_photo" command looked
  // for below.
  client->setBatchAction(2);
  ASSERT_EQ(client->connect(), 0);
  CFArrayRef paths = Paths({"/p/a.jpg", "/p/b.jpg"});
  EXPECT_EQ(client->processImages(paths), 0);
  CFRelease(paths);
  EXPECT_EQ(Strings(client->resultImages()), (std::vector<std::string>{"/p/a.psd", "/p/b.psd"}));
  std::vector<std::string> quits, autoQuit;
  for (const Seen& s : app.seen()) {
    if (s.cmd == "quit") quits.push_back(s.cmd);
    if (s.cmd == "set_auto_quit") autoQuit.push_back(s.params.at("auto_quit_state").at(0));
    // Both photos travel in one request, as two values of "path".
    if (s.cmd == "run_batch_pause_on_every_photo") EXPECT_EQ(s.params.at("path").size(), 2u);
  }
  EXPECT_TRUE(quits.empty());
  // Auto-quit is switched off for the batch and on again afterwards, in that order.
  EXPECT_EQ(autoQuit, (std::vector<std::string>{"0", "1"}));
}

TEST(ConduitClient, SeveralPhotosWithoutABatchActionSendNothing) {
  FakeLayers app(Application(4, {}));
  QVRef<QVConduitCommunicator> client = NewClient();
  ASSERT_EQ(client->connect(), 0);
  // Counted after connect, so the comparison covers only what processImages sends.
  const size_t before = app.seen().size();
  CFArrayRef paths = Paths({"/p/a.jpg", "/p/b.jpg"});
  // Two photos with the action left at 0 are nothing to do, not an error, hence 0.
  EXPECT_EQ(client->processImages(paths), 0);
  CFRelease(paths);
  EXPECT_EQ(app.seen().size(), before);
}

TEST(ConduitClient, FailuresAnswerTheirCodes) {
  {
    // The session was cancelled in the application; one that wrote nothing failed.
    for (const auto& [status, code] : std::vector<std::pair<int, int>>{{5, 1007}, {6, 1003}}) {
      // Each status gets a fresh server and Answer, because the poll counter and the started flag
      // are never reset.
      FakeLayers app(Application(status, {}));
      QVRef<QVConduitCommunicator> client = NewClient();
      ASSERT_EQ(client->connect(), 0);
      CFArrayRef paths = Paths({"/p/a.tif"});
      EXPECT_EQ(client->processImages(paths), code) << status;
      CFRelease(paths);
    }
  }
  {
    // Refused: "layer_operation" 0.
    FakeLayers app([](const Seen& seen, QVHttpMessageRef response) {
      // Ping and readiness answer normally, which leaves the refusal as the only reason for 1003.
      if (seen.cmd == "ping") QVHttpMessageSetContentString(response, CFSTR("Output:"), CFSTR("Pong"));
      if (seen.cmd == "check_conduit_status") QVHttpMessageSetContentInt(response, CFSTR("app_ready_to_run"), 1);
      if (seen.cmd == "open_layers_start") QVHttpMessageSetContentInt(response, CFSTR("layer_operation"), 0);
    });
    EXPECT_EQ(NewClient()->connect(), 1003);
  }
  {
    // A port file of another launch: its token is refused (403), so no application is found;
    // the product's program is not installed here, so none is started either.
    FakeLayers app(Application(4, {}), true, false);
    QVRef<QVConduitCommunicator> client = NewClient();
    EXPECT_EQ(client->connect(), 1003);
    EXPECT_TRUE(app.commands().empty());  // the server answered 403 before handing anything on
  }
  {
    // No photos, no array; then no port file when the request goes out.
    FakeLayers app(Application(4, {}));
    QVRef<QVConduitCommunicator> client = NewClient();
    // Connected first, so that the codes below come from the argument checks and not from a
    // missing application.
    ASSERT_EQ(client->connect(), 0);
    CFArrayRef none = Paths({});
    EXPECT_EQ(client->processImages(none), 1006);
    CFRelease(none);
    EXPECT_EQ(client->processImages(nullptr), 1026);
    // The server keeps running and only its file is gone, so the 1016 below shows that the port is
    // looked up again after connect and not remembered.
    QVUtilsDeleteServerData(CFSTR("Zelk Lumora"));
    CFArrayRef one = Paths({"/p/a.tif"});
    EXPECT_EQ(client->processImages(one), 1016);
    CFRelease(one);
  }
  {
    // The application stops answering while the session runs.
    auto silent = std::make_shared<bool>(false);
    FakeLayers::Answer base = Application(4, {});
    // base is captured by reference; being declared before app, it outlives the server that calls
    // it.
    FakeLayers app([&, silent](const Seen& seen, QVHttpMessageRef response) {
      if (seen.cmd == "edit_single_image") *silent = true;
      if (*silent && seen.cmd == "check_conduit_status") return;  // an answer without the status
      base(seen, response);
    });
    QVRef<QVConduitCommunicator> client = NewClient();
    ASSERT_EQ(client->connect(), 0);
    CFArrayRef paths = Paths({"/p/a.tif"});
    // The replies still arrive, so silence is measured by the missing status. After
    // silenceLimitMs, 1000 here, the client gives up with the same code as for a cancelled
    // session.
    EXPECT_EQ(client->processImages(paths), 1007);
    CFRelease(paths);
  }
  // An unknown product: the handle is still handed out, and Connect says why.
  QVProxyCommunicatorRef unknown = QVProxyCommunicatorCreate(CFSTR("No Such Product"), CFSTR("x"), CFSTR("lightroom"));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(QVProxyCommunicatorConnect(unknown), 1016);
  QVProxyCommunicatorRelease(unknown);
}
