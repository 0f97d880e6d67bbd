// The conduit server over a real local server on 127.0.0.1: each command's answer, the token
// every request needs, a job's files (counts, write paths that may not aim anywhere, a missing
// photo), the round trip with the conduit client library (one photo sent, edited, the written
// file reported), "send_meta" (sidecar and cache; identifiers that are names) and quitting.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "EventWaits.h"
#include "HMConduitFileOptions.h"
#include "HMConduitMgr.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMPluginWizardFileDesc.h"
#include "HMUndoCmdCreateVersion.h"
#include "QVExploreAlbum.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVHttpMessage.h"
#include "QVProxySupport.h"
#include "QVQtCF.h"
#include "QVQtServerMsg.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVUtilsPlist.h"
#include "QVUtilsServerData.h"

namespace {

// Runs f on the main thread and waits for its end, so f may capture the caller's locals by
// reference. It must be called from another thread, since a blocking queued call to one's own
// thread deadlocks, and the main thread has to be handling events meanwhile.
void OnMainThread(const std::function<void()>& f) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

// The tests wait with this on the main thread rather than block, because the server hands its
// requests to that thread's event loop through OnMainThread.
bool SpinUntil(const std::function<bool()>& done) { return apptest::WaitFor(done, 60000); }

// The application's server as the main window serves "layers": every request but "ping" handed
// to the manager on the main thread.
class LayersServer {
 public:
  // The token and the connection callback are set before listening starts, so no connection can
  // arrive without them. Port 0 lets the system choose a free port, which is why it is read back
  // afterwards. The server data is written last, when both port and token are known, under the
  // name the client library is later created with.
  LayersServer() {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVUtilsCreateServerToken(&token);
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, Install, nullptr);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    port = QVServerGetListeningPort(server);
    EXPECT_EQ(QVUtilsWriteServerData2(CFSTR("Zelk Lumora"), port, token), 0);
  }
  // The server is shut down before anything it uses is taken away, and the token is released last,
  // after the server that was given it.
  ~LayersServer() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    QVUtilsDeleteServerData(CFSTR("Zelk Lumora"));
    CFRelease(token);
  }
  QVServerRef server;
  CFStringRef token = nullptr;
  uint16_t port = 0;

 private:
  // Called on a thread other than the main one. "ping" is answered right there, so it doesn't
  // depend on the main thread; a request without a command goes to the manager like the others.
  // OnMainThread returns when the manager is done, so the response is filled in before it is sent,
  // and the references captured by the lambda stay valid.
  static int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void*) {
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    CFStringRef cmd = QVHttpMessageGetParamCmd(request);
    if (cmd && CFEqual(cmd, CFSTR("ping")))
      QVHttpMessageSetContentString(response, CFSTR("Output:"), CFSTR("Pong"));
    else
      OnMainThread([&] { HMConduitMgr::handleServerRequest(QVQtServerMsg(request, response, connection)); });
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }
  // The callbacks are static because the connection is handed their address and may use it after
  // this function has returned.
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
    static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
  }
};

// One answer: the status and the body's dictionary (null without one).
struct Reply {
  // The HTTP status when the exchange worked, otherwise the negated error code: a refused token
  // gives 403, while an error 5 from the stream gives -5. A transport failure can't be mistaken
  // for an answer of the server.
  int status = 0;
  std::shared_ptr<const __CFDictionary> body;
  // Gives -999 when there is no body, no such key or no number under it, so that a missing value
  // can't pass for the 0 and -1 that tests expect as real answers.
  int integer(const char* key) const {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    CFTypeRef value = body ? CFDictionaryGetValue(body.get(), name.get()) : nullptr;
    int n = -999;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
      CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &n);
    return n;
  }
  // A missing key and an empty string both come back as an empty string; has() tells the first
  // apart.
  QString text(const char* key) const {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    return body ? QVQtCF::toQString(CFDictionaryGetValue(body.get(), name.get())) : QString();
  }
  // An absent key gives the same empty list as an empty array. A test that cares about the
  // difference asks has() first, as the one for "get_result_paths" does.
  QStringList strings(const char* key) const {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    CFTypeRef value = body ? CFDictionaryGetValue(body.get(), name.get()) : nullptr;
    QStringList out;
    if (value && CFGetTypeID(value) == CFArrayGetTypeID())
      for (CFIndex i = 0; i < CFArrayGetCount(static_cast<CFArrayRef>(value)); ++i)
        out << QVQtCF::toQString(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), i));
    return out;
  }
  bool has(const char* key) const {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    return body && CFDictionaryContainsKey(body.get(), name.get());
  }
};

using Params = QList<QPair<QString, QString>>;

// A request on a new connection from another thread while the main thread serves it.
Reply Request(const LayersServer& server, const QString& cmd, const Params& params = {}, bool withToken = true,
              const QByteArray& body = {}) {
  // Filled by the client thread through a reference. It is read after join(), so the fields need
  // no lock of their own.
  Reply reply;
  std::atomic<bool> done{false};
  std::thread client([&] {
    QVRef<CBaseServerAPI> api(new CBaseServerAPI());
    QVStreamRef stream = nullptr;
    // rc carries the first failure through the rest of the lambda: later steps are skipped, but
    // the end is still reached and done is set, without which the main thread would wait until the
    // time limit.
    int rc = CBaseServerAPI::CreateLoopbackStream(server.port, &stream);
    if (rc == 0) {
      api->SetCmdStream(stream);
      // Gives up this function's own reference; the stream is still used through GetCmdStream() on
      // the next line, so the API object must hold one.
      QVStreamRelease(stream);
      rc = QVStreamOpen(api->GetCmdStream());
    }
    if (withToken) api->SetToken(server.token);
    QVQtCF::Ref<CFStringRef> command(QVQtCF::createString(cmd));
    QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), command.get()));
    // A parameter may occur several times, such as one "path" for each photo. The values are
    // gathered by name and set once as an array: host, path a, path b become host [..] and path
    // [a, b]. The separate order list keeps the names as first given, since a QMap iterates in
    // sorted order.
    QMap<QString, QStringList> grouped;
    QStringList order;
    for (const auto& p : params) {
      if (!grouped.contains(p.first)) order << p.first;
      grouped[p.first] << p.second;
    }
    for (const QString& name : order) {
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(name));
      QVQtCF::Ref<CFMutableArrayRef> values(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
      for (const QString& v : grouped[name]) {
        QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(v));
        CFArrayAppendValue(values.get(), value.get());
      }
      request->SetParams(key.get(), values.get());
    }
    // An empty body sets no content at all, so the request goes out with its parameters alone.
    if (!body.isEmpty()) {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(body));
      request->SetContentBinary(data.get());
    }
    QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
    if (rc == 0) rc = api->SendRequest(*request.get(), *response.get());
    reply.status = rc == 0 ? response->GetStatusCode() : -rc;
    // The parsed dictionary is owned by the shared pointer, whose deleter calls CFRelease; copies
    // of the Reply share it. Content that doesn't parse as a dictionary leaves body null.
    if (rc == 0 && response->GetRawContent())
      if (CFDictionaryRef answer = QVUtilsCreateDictionaryFromXMLData(nullptr, response->GetRawContent(), 0, nullptr))
        reply.body.reset(answer, [](CFDictionaryRef d) { CFRelease(d); });
    done = true;
  });
  // The wait has to come before join(). The handler needs the main thread for its part of the
  // request, so joining at once would leave the two threads waiting for each other.
  EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
  client.join();
  return reply;
}

// The manager is one shared instance for the whole process, so it is reset before and after each
// test. Hooks stand in for the application around it: they record what the manager asks for and
// answer from the fixture's fields, which a test can change between requests.
class ConduitServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    HMConduitMgr::sharedInstance()->resetForTesting();
    HMConduitMgr::Hooks hooks;
    hooks.readyToRun = [] { return true; };
    hooks.busy = [this] { return busy; };
    // One plug-in exists for these tests. Any other identifier leads to the "Can not run plugin"
    // warning.
    hooks.pluginExists = [](const QString& id) { return id == QLatin1String("com.tesquali.ktz.processplugin"); };
    hooks.activePluginID = [] { return QString(); };
    hooks.warn = [this](const QString& title, const QString&) { warnings << title; };
    // No wizard opens. The call is noted as "operation count plugin", for example "3 1
    // com.tesquali.ktz.processplugin", the files are kept for inspection, and done is stored so
    // that the test itself decides when the job ends and with which files.
    hooks.startWizard = [this](HMConduitMgr::Operation operation, HMPluginWizardFileDescs& files, const QString& plugin,
                               const QString&, const QVQtPath&, std::function<void(const QList<QVQtPath>&)> done) {
      started << QStringLiteral("%1 %2 %3").arg(operation).arg(files.size()).arg(plugin);
      startedFiles = files;
      finish = done;
      return startResult;
    };
    hooks.cancelModule = [this] { ++cancels; };
    // No open document: one of the conditions for the session to leave when its job is over.
    hooks.documentCount = [] { return 0; };
    hooks.unsavedDocuments = [this] { return unsaved; };
    hooks.quitOrHide = [this] { ++quits; };
    hooks.catalogFolders = [this](const QString&, const QStringList& folders) {
      catalogued = folders;
      return true;
    };
    // This hook does the real work instead of recording it, because the catalogue tests read the
    // created versions back from the catalogue.
    hooks.createVersion = [](const QVExploreKey& photo, QVExploreKey* outVersion) {
      return HMUndoCmdCreateVersion::createWithMetadata(photo, outVersion);
    };
    HMConduitMgr::setHooks(hooks);
  }
  void TearDown() override {
    // The hooks capture this, so they must be gone before the fixture is destroyed; the manager
    // would otherwise call into a dead object.
    HMConduitMgr::setHooks({});
    HMConduitMgr::sharedInstance()->resetForTesting();
  }
  // Writes a real 32 by 24 image, since the manager checks that the photos it is given exist. The
  // same name a second time overwrites the first file.
  QString Photo(const QString& name) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 160));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QTemporaryDir dir;
  bool busy = false, unsaved = false;
  QStringList warnings, started, catalogued;
  HMPluginWizardFileDescs startedFiles;
  // Empty until a wizard starts, so tests wait for it to become callable. It stays set after the
  // job, so a second wait in the same test would return at once.
  std::function<void(const QList<QVQtPath>&)> finish;
  int cancels = 0, quits = 0;
  int startResult = 0;  // what the wizard's start answers
};

}  // namespace

TEST_F(ConduitServer, EachCommandAnswersWhatTheHostReads) {
  LayersServer server;
  EXPECT_EQ(Request(server, "check_load_status").text("LoadStatus:"), QStringLiteral("Not loading"));
  const Reply status = Request(server, "check_conduit_status");
  EXPECT_EQ(status.integer("conduit_status"), 0);
  EXPECT_EQ(status.integer("app_ready_to_run"), 1);
  // The file type before any host preference arrives. It is the same 4 that the name
  // "SMART_PHOTO_PSD" sets.
  EXPECT_EQ(Request(server, "file_save_info").integer("file_type"), 4);
  const Reply results = Request(server, "get_result_paths");
  EXPECT_TRUE(results.has("result_paths"));
  EXPECT_TRUE(results.strings("result_paths").isEmpty());
  // An unknown command still gets an answer with a result of -1, which differs from the -999 of a
  // missing key.
  EXPECT_EQ(Request(server, "no_such_command").integer("result"), -1);

  struct AutoQuit {
    const char* value;
    bool on;
  } const autoQuits[] = {{"0", false}, {"1", true}, {"2", false}};
  // The order matters: "2" follows "1", so it shows that another value switches the state off
  // again and isn't just ignored.
  for (const AutoQuit& c : autoQuits) {
    Request(server, "set_auto_quit", {{"auto_quit_state", c.value}});
    EXPECT_EQ(HMConduitMgr::sharedInstance()->autoQuit(), c.on) << c.value;
  }

  // Operation 1 accepts the start and 0 refuses it. The last row names the plug-in that exists, so
  // its refusal comes from the busy hook alone, and it gets a different warning from the unknown
  // plug-in.
  struct Start {
    const char* plugin;
    bool busy;
    int operation;
    const char* warning;
  } const starts[] = {{"com.tesquali.ktz.processplugin", false, 1, nullptr},
                      {"com.tesquali.ktz.nosuchplugin", false, 0, "Can not run plugin"},
                      {"com.tesquali.ktz.processplugin", true, 0, "Plugin in use"}};
  for (const Start& c : starts) {
    busy = c.busy;
    warnings.clear();
    const Reply reply = Request(server, "open_layers_start", {{"ktz_plugin_ID", c.plugin}, {"host", "Lightroom"}});
    EXPECT_EQ(reply.integer("layer_operation"), c.operation) << c.plugin;
    EXPECT_EQ(reply.has("file_type"), c.operation == 1) << "the host edit preferences";
    EXPECT_EQ(warnings, c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList());
    // The host is "Lightroom" here and "lightroom" in other tests; both spellings must be
    // recognised.
    EXPECT_TRUE(HMConduitMgr::sharedInstance()->hostIsLightroom());
  }
}

TEST_F(ConduitServer, EveryCommandNeedsTheToken) {
  LayersServer server;
  const QString photo = Photo("IMG_1.png");
  // Each request carries a photo, a folder and a body, so the commands that need material have
  // some to act on and the missing token is what stops them.
  for (const char* cmd : {"quit", "cancel", "open_browse", "send_meta", "check_conduit_status", "edit_single_image"}) {
    const Reply reply = Request(server, QString::fromLatin1(cmd), {{"path", photo}, {"folder", dir.path()}}, false,
                                QByteArray("<plist><dict><key>crs</key><dict/></dict></plist>"));
    EXPECT_EQ(reply.status, 403) << cmd;
  }
  // A 403 alone doesn't show that nothing was done first. These checks cover the effects the same
  // commands have with a token, down to the sidecar that "send_meta" would write beside the photo.
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(catalogued.isEmpty());
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("IMG_1.zelkx")));
}

TEST_F(ConduitServer, AJobTakesItsFilesAsTheRulesSay) {
  LayersServer server;
  const QString a = Photo("a.png"), b = Photo("b.png"), c = Photo("c.png");
  const QString taken = Photo("taken.png");
  QTemporaryDir elsewhere;
  // Write paths belong to the photos by position and count only if there is one for each. Three
  // photos with two write paths therefore leave all three files without one, rather than pairing
  // the first two.
  struct Case {
    const char* name;
    QStringList paths;
    QStringList writePaths;
    QStringList expectWrite;  // per file; empty: none
  } const cases[] = {
      {"three paths, two write paths", {a, b, c}, {dir.filePath("x.tif"), dir.filePath("y.tif")}, {"", "", ""}},
      {"the original itself", {a}, {a}, {a}},
      {"a new file beside it", {a}, {dir.filePath("a-edit.psd")}, {dir.filePath("a-edit.psd")}},
      {"another existing file: a free name", {a}, {taken}, {"*"}},
      {"outside the folder", {a}, {elsewhere.filePath("a.tif")}, {""}},
      {"an extension no writer knows", {a}, {dir.filePath("a.sh")}, {""}},
  };
  for (const Case& k : cases) {
    // No case calls finish, so the job of the previous row is still running. Without the reset the
    // next one would be turned away.
    HMConduitMgr::sharedInstance()->resetForTesting();
    started.clear();
    Params params{{"ktz_plugin_ID", "com.tesquali.ktz.processplugin"}, {"host", "lightroom"}};
    for (const QString& p : k.paths) params << qMakePair(QStringLiteral("path"), p);
    for (const QString& p : k.writePaths) params << qMakePair(QStringLiteral("writePath"), p);
    Request(server, "edit_single_image", params);
    // The answer to the request may come before the wizard is started, so the start is waited for,
    // not assumed.
    ASSERT_TRUE(SpinUntil([&] { return !started.isEmpty(); })) << k.name;
    EXPECT_EQ(started.first(), QStringLiteral("3 %1 com.tesquali.ktz.processplugin").arg(k.paths.size())) << k.name;
    ASSERT_EQ(startedFiles.size(), k.paths.size()) << k.name;
    for (int i = 0; i < k.paths.size(); ++i) {
      EXPECT_EQ(startedFiles.paths().at(i).path(), k.paths[i]) << k.name;
      const QString expected = k.expectWrite[i];
      // An empty expectation means the write path was dropped while the job itself still starts
      // with the photo; a refused write path doesn't fail the job.
      EXPECT_EQ(startedFiles.at(i)->writePathText().isEmpty(), expected.isEmpty()) << k.name;
      const QFileInfo got(startedFiles.at(i)->writePathText());
      // For an existing file other than the photo, the manager has to pick a new name with the
      // same extension in the same folder. Asking for taken.png must give some other .png beside
      // it.
      if (expected == QLatin1String("*")) {
        EXPECT_NE(got.fileName(), QFileInfo(taken).fileName()) << k.name;
        EXPECT_EQ(got.suffix(), QStringLiteral("png")) << k.name;
        EXPECT_EQ(got.absolutePath(), QFileInfo(taken).absolutePath()) << k.name;
      } else if (!expected.isEmpty()) {
        EXPECT_EQ(got.fileName(), QFileInfo(expected).fileName()) << k.name;
      }
    }
    // A second job while this one runs is not started.
    Request(server, "edit_single_image", {{"path", a}});
    EXPECT_EQ(started.size(), 1) << k.name;
    // The busy hook still answers false here, so the refusal comes from the manager's own
    // knowledge of the running job.
    EXPECT_EQ(Request(server, "open_layers_start", {{"ktz_plugin_ID", "com.tesquali.ktz.processplugin"}})
                  .integer("layer_operation"),
              0);
  }
  EXPECT_TRUE(QFile::exists(taken));
}

TEST_F(ConduitServer, LayersAreWrittenWhereTheHostAskedNeverOverTheFirstPhoto) {
  LayersServer server;
  const QString a = Photo("a.png"), b = Photo("b.png");
  struct Case {
    const char* name;
    QString savePath;
    QString expected;  // the first file's write path ("*": a free name beside it)
  } const cases[] = {
      {"a PSD beside the first photo", dir.filePath("a.psd"), dir.filePath("a.psd")},
      {"no save path: nothing named", QString(), QString()},
      {"elsewhere: refused", QStringLiteral("/tmp/elsewhere/a.psd"), QString()},
  };
  for (const Case& k : cases) {
    HMConduitMgr::sharedInstance()->resetForTesting();
    started.clear();
    Params params{{"host", "lightroom"}, {"path", a}, {"path", b}};
    // With no save path the parameter is left out entirely, not sent empty.
    if (!k.savePath.isEmpty()) params << qMakePair(QStringLiteral("savePath"), k.savePath);
    Request(server, "open_as_layers", params);
    ASSERT_TRUE(SpinUntil([&] { return !started.isEmpty(); })) << k.name;
    // Compares the first two words of the note, "1 2": operation 1 with two files. The plug-in is
    // left out, as the request names none.
    EXPECT_EQ(started.first().section(QLatin1Char(' '), 0, 1), QStringLiteral("1 2")) << k.name;
    EXPECT_EQ(startedFiles.at(0)->writePathText(), k.expected) << k.name;
    // All photos go into one layered file, so the save path goes to the first descriptor and the
    // second stays without one.
    EXPECT_TRUE(startedFiles.at(1)->writePathText().isEmpty()) << k.name;
    if (!k.expected.isEmpty()) EXPECT_EQ(HMConduitMgr::sharedInstance()->fileOptions().format, 4) << k.name;
  }
}

TEST_F(ConduitServer, AMissingPhotoFailsTheJobOnceAndStartsNothing) {
  LayersServer server;
  Request(server, "edit_single_image", {{"path", dir.filePath("gone.tif")}, {"host", "lightroom"}});
  // Asking for the status also uses it up: the failure is told once and the next question gets 0.
  // The two calls can't be swapped or merged.
  EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), HMConduitMgr::kFailed);
  EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), 0);
  // A relative path fails the job like a missing file, and the failure is reported afresh although
  // the previous one was already told.
  Request(server, "edit_single_image", {{"path", "relative.tif"}});
  EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), HMConduitMgr::kFailed);
  EXPECT_TRUE(started.isEmpty());
}

// A start the user says no to (the question before several photos open) is a cancelled job for
// the host, not a failed one; any other refused start fails it.
TEST_F(ConduitServer, AStartTheUserDeclinesIsToldAsCancelled) {
  LayersServer server;
  const QString a = Photo("a.png"), b = Photo("b.png");
  const struct {
    // What the start hook returns: 1007 is the user's no and has to reach the host as cancelled,
    // while 1003 stands for any other error and is told as failed.
    int startResult;
    int status;
  } cases[] = {{1007, HMConduitMgr::kCancelled}, {1003, HMConduitMgr::kFailed}};
  for (const auto& k : cases) {
    HMConduitMgr::sharedInstance()->resetForTesting();
    started.clear();
    startResult = k.startResult;
    Request(server, "open_as_layers", {{"host", "lightroom"}, {"path", a}, {"path", b}});
    ASSERT_TRUE(SpinUntil([&] { return !started.isEmpty(); })) << k.startResult;
    // A second wait is needed because started is filled inside the hook, before its result goes
    // back to the manager. Until processing() turns false the status may not be settled.
    ASSERT_TRUE(SpinUntil([&] { return !HMConduitMgr::sharedInstance()->processing(); })) << k.startResult;
    EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), k.status) << k.startResult;
    EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), 0) << k.startResult;
    EXPECT_TRUE(Request(server, "get_result_paths").strings("result_paths").isEmpty()) << k.startResult;
  }
}

TEST_F(ConduitServer, OnePhotoTravelsThroughTheClientAndTheWrittenFileComesBack) {
  LayersServer server;
  const QString photo = Photo("IMG_7.png");
  const QString written = dir.filePath("IMG_7-edited.png");
  // -1 marks the client as still running. It is set last in the thread, after savePath and
  // results, which the test reads once the thread is joined.
  std::atomic<int> rc{-1};
  QString savePath;
  QStringList results;
  // The client library blocks until the job is over, so it runs on its own thread while the main
  // thread serves its requests. It is given no port or token: it finds the server through the data
  // that LayersServer wrote under the same application name.
  std::thread plugin([&] {
    QVProxyCommunicatorRef client =
        QVProxyCommunicatorCreate(CFSTR("Zelk Lumora"), CFSTR("com.tesquali.ktz.processplugin"), CFSTR("lightroom"));
    int result = QVProxyCommunicatorConnect(client);
    if (result == 0) {
      QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(photo));
      const void* values[] = {path.get()};
      QVQtCF::Ref<CFArrayRef> paths(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
      result = QVProxyCommunicatorProcessImages(client, paths.get());
    }
    // Save path and results are copied into Qt strings here because they belong to the client and
    // may not outlive its release below.
    savePath = QVQtCF::toQString(QVProxyCommunicatorGetSavePath(client));
    if (CFArrayRef images = QVProxyCommunicatorResultImages(client))
      for (CFIndex i = 0; i < CFArrayGetCount(images); ++i)
        results << QVQtCF::toQString(CFArrayGetValueAtIndex(images, i));
    QVProxyCommunicatorRelease(client);
    rc = result;
  });
  // The job opens; the "user" saves: the wizard writes the file and completes.
  ASSERT_TRUE(SpinUntil([&] { return static_cast<bool>(finish); }));
  EXPECT_EQ(HMConduitMgr::sharedInstance()->conduitStatus(), HMConduitMgr::kProcessing);
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->isBusy());
  ASSERT_TRUE(QFile::copy(photo, written));
  // Plays the end of the wizard. The list given here is what the host receives as result paths, so
  // the file is put on disk first.
  finish({QVQtPath(written)});
  ASSERT_TRUE(SpinUntil([&] { return rc.load() != -1; }));
  plugin.join();
  EXPECT_EQ(rc.load(), 0);
  EXPECT_EQ(savePath, photo);  // a PNG is saved in place unless the application names another file
  EXPECT_EQ(results, QStringList{written});
  EXPECT_FALSE(HMConduitMgr::sharedInstance()->isBusy());
  // Told once, then the completion: no document open and no module before, so it leaves.
  ASSERT_TRUE(SpinUntil([&] { return quits == 1; }));
}

TEST_F(ConduitServer, ACancelledJobIsToldAsCancelledAndQuitWaitsForUnsavedWork) {
  LayersServer server;
  const QString photo = Photo("IMG_2.png");
  Request(server, "edit_single_image", {{"path", photo}, {"host", "capture_one"}});
  ASSERT_TRUE(SpinUntil([&] { return static_cast<bool>(finish); }));
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->hostIsCaptureOne());
  Request(server, "cancel");
  // The cancel command asks the running module to stop but doesn't end the job. That happens when
  // finish is called, here with an empty list because nothing was written.
  EXPECT_EQ(cancels, 1);
  finish({});
  EXPECT_EQ(Request(server, "check_conduit_status").integer("conduit_status"), HMConduitMgr::kCancelled);
  // The end of a cancelled job completes the session once: it leaves.
  ASSERT_TRUE(SpinUntil([&] { return quits == 1; }));
  // Set after the session has left once, so quits stands at 1. With unsaved work "quit" changes
  // nothing; once the work is saved the same command brings it to 2.
  unsaved = true;
  Request(server, "quit");
  EXPECT_EQ(quits, 1);  // unsaved work keeps the window
  unsaved = false;
  Request(server, "quit");
  EXPECT_EQ(quits, 2);
}

TEST_F(ConduitServer, SendMetaWritesTheSidecarAndKeepsTheSettingsForTheMigration) {
  LayersServer server;
  const QString photo = Photo("IMG_1.png");
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();
  // The two parts of a "send_meta" body: develop settings under crs and descriptive metadata under
  // xmp. The settings are kept in the migration cache and the sidecar is written beside the photo.
  const QByteArray plain =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>crs</key><dict><key>Exposure2012</key><real>0.5</real>"
      "</dict><key>xmp</key><dict><key>title</key><string>Harbour</string></dict></dict></plist>";
  EXPECT_EQ(Request(server, "send_meta", {{"path", photo}}, true, plain).status, 200);
  EXPECT_TRUE(QFile::exists(dir.filePath("IMG_1.zelkx")));
  EXPECT_TRUE(cache->LrDataExists(photo));
  // The extension is replaced, not appended to, and an identifier adds a version suffix: IMG_1.png
  // with "7" gives IMG_1-version7.zelkx, while an empty identifier gives plain IMG_1.zelkx.
  EXPECT_EQ(HMConduitMgr::sidecarPath(photo, QStringLiteral("7")), dir.filePath("IMG_1-version7.zelkx"));
  EXPECT_EQ(HMConduitMgr::sidecarPath(QStringLiteral("/p/IMG_1.CR2"), QString()), QStringLiteral("/p/IMG_1.zelkx"));

  // The identifier becomes part of a file name, so "../../x" has to be turned down before it is
  // used. A folder and a missing file are refused even with the body that was accepted above.
  struct Refused {
    const char* name;
    QString path;
    QByteArray body;
  } const refused[] = {
      {"an identifier that is a path", Photo("IMG_2.png"),
       "<plist "
       "version=\"1.0\"><dict><key>crs</key><dict><key>lrId</key><string>../../x</string></dict></dict></plist>"},
      {"a folder", dir.path(), plain},
      {"no file", dir.filePath("IMG_3.tif"), plain},
  };
  for (const Refused& r : refused) {
    Request(server, "send_meta", {{"path", r.path}}, true, r.body);
    EXPECT_FALSE(cache->LrDataExists(r.path)) << r.name;
  }
  // Listing the folder checks all refusals at once: the sidecar of the accepted photo must be the
  // single one there.
  const QStringList sidecars = QDir(dir.path()).entryList({QStringLiteral("*.zelkx")});
  EXPECT_EQ(sidecars, QStringList{QStringLiteral("IMG_1.zelkx")});
  EXPECT_TRUE(HMConduitMgr::identifierUsable(QStringLiteral("A-1_b")));
  // Letters, digits, hyphen and underscore pass above; 65 characters are too many even when each
  // of them is allowed.
  EXPECT_FALSE(HMConduitMgr::identifierUsable(QString(65, QLatin1Char('a'))));
  // The cache is a shared instance, so the entry is removed here to keep it from reaching other
  // tests.
  cache->deleteLrMetaDataForPhoto(photo, true);
}

TEST_F(ConduitServer, OpenBrowseCataloguesOnlyFoldersThatAreNoRoots) {
  LayersServer server;
  // The folder must exist before the request, since the list below also holds one that doesn't and
  // that has to be dropped.
  QDir(dir.path()).mkdir(QStringLiteral("shoot"));
  Request(server, "open_browse",
          {{"host", "lightroom"},
           {"folder", dir.filePath("shoot")},
           {"folder", "/"},
           {"folder", dir.filePath("none")},
           {"folder", Photo("f.png")}});
  // Of the four folders sent, the root, the missing one and the plain file are left out without
  // failing the rest. The expected path is canonical because the temporary folder may be reached
  // through a link.
  EXPECT_EQ(catalogued, QStringList{QFileInfo(dir.filePath("shoot")).canonicalFilePath()});
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->hostIsLightroom());
}

TEST(ConduitFileOptionsNames, TheHostsNamesAndNumbers) {
  // Blanks around the number are ignored, so " 72 " gives 72. Negative values, zero, "nan", plain
  // text, 1e400 (beyond a double's range) and 100001 all end as 0, so that no unusable density
  // reaches the file options.
  struct Density {
    const char* text;
    double resolution;
  } const densities[] = {{"240", 240}, {" 72 ", 72},  {"-300", 0}, {"0", 0},
                         {"1e400", 0}, {"100001", 0}, {"nan", 0},  {"abc", 0}};
  for (const Density& d : densities) {
    HMConduitFileOptions options;
    options.setDensityConduit(QString::fromLatin1(d.text));
    EXPECT_EQ(options.resolution, d.resolution) << d.text;
  }
  // Names are matched with their case: "JPEG" gives 2, but "jpeg" isn't recognised and leaves
  // format 4. Each row uses new options, so nothing carries over from the row before.
  struct Format {
    const char* text;
    int format;
    bool smart;
  } const formats[] = {{"JPEG", 2, false}, {"TIFF", 3, false}, {"SMART_PHOTO_PSD", 4, true}, {"jpeg", 4, false}};
  for (const Format& f : formats) {
    HMConduitFileOptions options;
    options.setFormatConduit(QString::fromLatin1(f.text));
    EXPECT_EQ(options.format, f.format) << f.text;
    EXPECT_EQ(options.smart, f.smart) << f.text;
  }
  HMConduitFileOptions options;
  options.setDensityUnitsConduit(QStringLiteral("cm"));
  EXPECT_EQ(options.resolutionUnit, 2);
  options.setDensityUnitsConduit(QStringLiteral("inch"));
  EXPECT_EQ(options.resolutionUnit, 1);
}

namespace {

// The albums and versions a host's collections and virtual copies become, over a real catalogue.
class ConduitCatalogue : public ConduitServer {
 protected:
  void SetUp() override {
    ConduitServer::SetUp();
    QVExploreParams params;
    // The catalogue lives inside the test's temporary folder, so every test starts with an empty
    // one.
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.filePath("catalogue"), true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
  }
  // Reverse order of SetUp: the service is shut down while the folder with its datastore still
  // exists, since the fixture's members are destroyed later.
  void TearDown() override {
    QVExploreService::shutdown();
    ConduitServer::TearDown();
  }
  // Reads an item and gives it back if it has the wanted type, otherwise an empty reference. That
  // makes it a type test as well, which Albums() and VersionsOf() rely on.
  template <typename Item>
  QVRef<Item> Read(const QVExploreKey& key, int32_t flags = 0) {
    QVExploreBaseItem* read = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, flags, &read);
    if (!dynamic_cast<Item*>(read)) {
      // readCopy hands over a reference. An item of another type has to be released here, while a
      // matching one is taken over by the returned QVRef.
      if (read) read->Release();
      return QVRef<Item>();
    }
    return QVRef<Item>(static_cast<Item*>(read));
  }
  // Album name to its key.
  QMap<QString, QVExploreKey> Albums() {
    QList<QVExploreKey> keys;
    EXPECT_EQ(QVExploreService::sharedInstance()->getAllAlbums(&keys), 0);
    QMap<QString, QVExploreKey> albums;
    for (const QVExploreKey& key : keys)
      if (QVRef<QVExploreAlbum> album = Read<QVExploreAlbum>(key)) albums.insert(album->name(), key);
    return albums;
  }
  QVExploreKey KeyOf(const QString& path) {
    QVExploreKey key;
    QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key);
    return key;
  }
  QString GuidOf(const QVExploreKey& key) {
    QString guid;
    QVExploreService::sharedInstance()->guidForKey(key, &guid);
    return guid;
  }
  // The catalogue keeps a photo's versions as its children, so the children are read one by one
  // and those of another type are left out.
  QList<QVExploreKey> VersionsOf(const QString& path) {
    QList<QVExploreKey> children, versions;
    QVExploreService::sharedInstance()->getChildren(KeyOf(path), &children);
    for (const QVExploreKey& key : children)
      if (Read<QVExploreVersion>(key)) versions << key;
    return versions;
  }
  // The inner text is inserted as it stands, so callers must pass well-formed plist elements.
  static QByteArray Plist(const QString& inner) {
    return (QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") + inner +
            QStringLiteral("</dict></plist>"))
        .toUtf8();
  }
  // A null identifier leaves the lrId key out, which marks an ordinary photo; any other value
  // makes the entry a virtual copy. An entry without a path is always added at the end, so each
  // collection sent also shows that such an entry is passed over.
  static QString Photos(const QList<QPair<QString, QString>>& entries) {
    QString text = QStringLiteral("<key>photos</key><array>");
    for (const auto& e : entries) {
      text += QStringLiteral("<dict><key>path</key><string>%1</string>").arg(e.first);
      if (!e.second.isNull()) text += QStringLiteral("<key>lrId</key><string>%1</string>").arg(e.second);
      text += QStringLiteral("</dict>");
    }
    return text + QStringLiteral("<dict/></array>");
  }
};

}  // namespace

TEST(ConduitAlbumNames, ATakenNameIsNumberedOn) {
  // A number after the last underscore is raised by one: "Trip_007" gives "Trip_8". Other text
  // there is replaced by 1, so "A_2b" gives "A_1", and so is 2147483647, where adding one would
  // overflow an int. With no underscore, or nothing after it, "_1" is appended: "Trip_" becomes
  // "Trip__1".
  struct Case {
    const char* name;
    const char* next;
  } const cases[] = {{"Trip", "Trip_1"},     {"Trip_1", "Trip_2"}, {"Trip_3", "Trip_4"},          {"A_2b", "A_1"},
                     {"Trip_007", "Trip_8"}, {"Day_1_x", "Day_1"}, {"Trip_2147483647", "Trip_1"}, {"Trip_", "Trip__1"}};
  for (const Case& c : cases)
    EXPECT_EQ(HMConduitMgr::nextAlbumName(QString::fromLatin1(c.name)), QString::fromLatin1(c.next)) << c.name;
}

TEST_F(ConduitCatalogue, ACollectionBecomesAnAlbumAndItsVirtualCopiesVersions) {
  LayersServer server;
  const QString a = Photo("A.png"), b = Photo("B.png");
  // A.png is an ordinary photo; B.png comes with identifier 7, so it stands for a virtual copy of
  // that file.
  const QByteArray body = Plist(Photos({{a, QString()}, {b, QStringLiteral("7")}}));
  Request(server, "send_collection", {{"collectionName", "Trip"}, {"collectionParent", "0"}, {"host", "lightroom"}},
          true, body);
  QMap<QString, QVExploreKey> albums = Albums();
  ASSERT_TRUE(albums.contains(QStringLiteral("Trip")));
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->hostIsLightroom());
  const QList<QVExploreKey> versions = VersionsOf(b);
  ASSERT_EQ(versions.size(), 1);
  QVRef<QVExploreVersion> version = Read<QVExploreVersion>(versions.first());
  EXPECT_EQ(version->original(), GuidOf(KeyOf(b)));
  EXPECT_EQ(version->name(), QStringLiteral("Bv1.png"));
  // The album holds the photo and the virtual copy's version, not the copy's photo.
  QVRef<QVExploreAlbum> trip = Read<QVExploreAlbum>(albums.value(QStringLiteral("Trip")));
  EXPECT_EQ(trip->childKeys(), (QList<QVExploreKey>{KeyOf(a), versions.first()}));
  // The parent "0" in the request means the top level, so the album has no valid parent key.
  EXPECT_FALSE(trip->parentKey().isValid());
  // The map from the host's identifier to the version's GUID is what lets a later "send_meta" for
  // copy 7 find the version made here.
  EXPECT_EQ(HMConduitMgr::sharedInstance()->versionMap().value(QStringLiteral("7")), GuidOf(versions.first()));

  // The same name again is numbered on; a parent named puts the album inside it.
  Request(server, "send_collection", {{"collectionName", "Trip"}, {"collectionParent", "0"}}, true,
          Plist(Photos({{a, QString()}})));
  // A collection without a body still becomes an album. It is the third "Trip", hence Trip_2, and
  // is checked to be empty below.
  Request(server, "send_collection", {{"collectionName", "Trip"}, {"collectionParent", "0"}}, true, QByteArray());
  Request(server, "send_collection", {{"collectionName", "Day 1"}, {"collectionParent", "Trip"}}, true,
          Plist(Photos({{a, QString()}})));
  albums = Albums();
  EXPECT_EQ(albums.keys(), (QStringList{"Day 1", "Trip", "Trip_1", "Trip_2"}));
  EXPECT_EQ(Read<QVExploreAlbum>(albums.value(QStringLiteral("Day 1")))->parentKey(), albums.value("Trip"));
  EXPECT_TRUE(Read<QVExploreAlbum>(albums.value(QStringLiteral("Trip_2")))->childKeys().isEmpty());

  // The copy's metadata and settings go to its version; the host's photo and folder stay as they were.
  Request(server, "send_meta", {{"path", b}}, true,
          Plist("<key>crs</key><dict><key>lrId</key><string>7</string><key>Exposure2012</key><real>0.5</real></dict>"
                "<key>xmp</key><dict><key>title</key><string>Harbour</string><key>rating</key><string>4</string>"
                "</dict>"));
  // The entry is used up once the metadata has arrived, and the version count stays at 1: the
  // announced version was filled and no second one made.
  EXPECT_FALSE(HMConduitMgr::sharedInstance()->versionMap().contains(QStringLiteral("7")));
  EXPECT_EQ(VersionsOf(b).size(), 1);
  // The metadata flag is needed because the record is read from this copy just below.
  QVRef<QVExploreMediaItem> filled = Read<QVExploreMediaItem>(versions.first(), QVExploreService::kReadMetadata);
  ASSERT_TRUE(filled);
  QVRef<QVExploreMetadataProperties> record(filled->metadataCopy());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->title(), QStringLiteral("Harbour"));
  EXPECT_EQ(filled->rating(), 4);
  // The rating of 4 was sent with the path of B.png but belongs to the copy, so the photo itself
  // must still have 0.
  EXPECT_EQ(Read<QVExploreMediaItem>(KeyOf(b))->rating(), 0);
  HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance();
  // For a virtual copy the cache is keyed by the version's GUID and not by the path, so the
  // settings can't be taken for those of the photo. No sidecar is written either.
  EXPECT_TRUE(cache->LrDataExists(GuidOf(versions.first())));
  EXPECT_FALSE(cache->LrDataExists(b));
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.zelkx")}).isEmpty());

  // A copy no collection announced gets a version of its own; a migration's start forgets the map.
  Request(server, "send_meta", {{"path", b}}, true,
          Plist("<key>crs</key><dict><key>lrId</key><string>9</string></dict>"));
  // Identifier 9 was in no collection, so there is no entry to look up and a second version is
  // created for it.
  EXPECT_EQ(VersionsOf(b).size(), 2);
  Request(server, "send_collection", {{"collectionName", "Later"}}, true, Plist(Photos({{a, QStringLiteral("11")}})));
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->versionMap().contains(QStringLiteral("11")));
  // The start of a migration empties the map, including 11, which was announced but whose metadata
  // hasn't come.
  Request(server, "open_layers_as_browse", {{"lrMigration", "1"}});
  EXPECT_TRUE(HMConduitMgr::sharedInstance()->versionMap().isEmpty());
  // Both versions of B.png left settings in the shared cache under their GUIDs, so both entries
  // are removed.
  for (const QVExploreKey& key : VersionsOf(b)) cache->deleteLrMetaDataForPhoto(GuidOf(key), true);
}

TEST_F(ConduitCatalogue, ACollectionWithABadEntryMakesNothing) {
  LayersServer server;
  const QString a = Photo("A.png");
  // Gives the link row a target that exists, so that it is refused for being a link and not for a
  // missing file.
  QFile::link(a, dir.filePath("link.png"));
  // In the first two rows a good entry comes before the bad one, and in the second that entry
  // would even make a version. They show that the whole list is checked before anything is
  // created.
  struct Refused {
    const char* what;
    QString name;
    QByteArray body;
  } const refused[] = {
      {"an identifier that is a path", QStringLiteral("R1"),
       Plist(Photos({{a, QString()}, {a, QStringLiteral("../x")}}))},
      {"a missing photo", QStringLiteral("R2"),
       Plist(Photos({{a, QStringLiteral("1")}, {dir.filePath("none.png"), QString()}}))},
      {"a relative path", QStringLiteral("R3"), Plist(Photos({{QStringLiteral("A.png"), QString()}}))},
      {"a link", QStringLiteral("R4"), Plist(Photos({{dir.filePath("link.png"), QString()}}))},
      {"a folder", QStringLiteral("R5"), Plist(Photos({{dir.path(), QString()}}))},
      {"an empty name", QStringLiteral(" "), Plist(Photos({{a, QString()}}))},
      {"a name too long", QString(1025, QLatin1Char('n')), Plist(Photos({{a, QString()}}))},
  };
  for (const Refused& r : refused) {
    Request(server, "send_collection", {{"collectionName", r.name}, {"collectionParent", "0"}}, true, r.body);
    // Album, version and identifier map are checked separately, since a collection given up
    // halfway could leave one of them behind. The list of albums must be empty after every row, so
    // a leftover would also fail the rows that follow.
    EXPECT_TRUE(Albums().isEmpty()) << r.what;
    EXPECT_TRUE(VersionsOf(a).isEmpty()) << r.what;
    EXPECT_TRUE(HMConduitMgr::sharedInstance()->versionMap().isEmpty()) << r.what;
  }
}
