// The plug-in proxy server with the photo-library extension's controller as its peer: the file
// route from "run_plugin" to the JPEG handed back, what the server answers on its own, the
// combined preset data that lies about its lengths, the files a run may delete, and what a run
// starts from by the setting to start with the last used settings.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "EventWaits.h"
#include "CRunInfo.h"
#include "ExtCtrlr.h"
#include "CProxyPluginAPI.h"
#include "HMProxyDoc.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "KTZTypes.h"
#include "KTZPreset.h"
#include "QVDoc.h"
#include "QVHttpMessage.h"
#include "QVProduct.h"
#include "QVProxyProtocol.h"
#include "QVUtilsPlist.h"
#include "QVQtCF.h"
#include "QVQtServerMsg.h"
#include "QVServer.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsServerData.h"

namespace {

// Runs f on the main thread and waits for it (the window's blocking queued connection).
void OnMainThread(const std::function<void()>& f) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

// Serves the main thread's events until done() (a minute at most).
bool SpinUntil(const std::function<bool()>& done) { return apptest::WaitFor(done, 60000); }

// The application's server as the main window serves "plugin_proxy": every request handed to
// the manager on the main thread.
class ProxyServer {
 public:
  ProxyServer() {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVUtilsCreateServerToken(&token);
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, Install, nullptr);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    EXPECT_EQ(QVUtilsWriteServerData2(CFSTR("Zelk Lumora"), QVServerGetListeningPort(server), token), 0);
  }
  ~ProxyServer() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    QVUtilsDeleteServerData(CFSTR("Zelk Lumora"));
    CFRelease(token);
  }

 private:
  static int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void*) {
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    OnMainThread([&] { HMProxyMgr::handleRequest(QVQtServerMsg(request, response, connection)); });
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
    static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
  }
  QVServerRef server;
  CFStringRef token = nullptr;
};

class ProxyServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    HMProxyMgr::Hooks hooks;
    hooks.readyToRun = [] { return true; };
    hooks.documentOpen = [this] { return opened != nullptr; };
    hooks.openDoc = [this](QVDocRef doc) {
      opened = QVDocRetain(doc);
      return 0;
    };
    hooks.currentDoc = [this] { return opened; };
    hooks.startedForRun = [] { return false; };
    hooks.loadFailed = [this](const QString& text) { failures << text; };
    HMProxyMgr::setHooks(hooks);
  }
  void TearDown() override {
    if (opened) QVDocRelease(opened);
  }
  QString Photo(const char* name, const char* format) {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  // One session of the extension's controller on its own thread, from "run_plugin" until the
  // server has loaded the photo (or ended the run).
  struct Session {
    QVRef<ExtCtrlr> ctrlr{new ExtCtrlr()};
    std::thread thread;
    std::atomic<int> started{1};
    std::mutex lock;
    bool ended = false, failed = false;
    QByteArray jpeg;
  };
  void Start(Session& s, const QString& photo) {
    s.ctrlr->fLimits.connectTries = 2;
    s.ctrlr->fLimits.serverInfoSeconds = 30;
    s.ctrlr->fLimits.pollMs = 20;
    s.thread = std::thread([&s, photo] {
      QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(photo));
      s.started = s.ctrlr->Run(CFSTR("Zelk Lumora"), CFSTR("com.tesquali.ktz.emptyplugin"), path.get(), nullptr,
                               false, [&s](bool failed, CFDataRef jpeg, CFDataRef) {
                                 std::lock_guard<std::mutex> guard(s.lock);
                                 s.ended = true;
                                 s.failed = failed;
                                 s.jpeg = QVQtCF::toByteArray(jpeg);
                               });
    });
  }
  bool Ended(Session& s) {
    std::lock_guard<std::mutex> guard(s.lock);
    return s.ended;
  }
  // The extension's end ("proxy_finished") while the main thread serves it.
  void Finish(Session& s) {
    s.thread.join();
    std::atomic<bool> done{false};
    std::thread end([&] {
      s.ctrlr->Done(false);
      done = true;
    });
    EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
    end.join();
  }
  QTemporaryDir dir;
  QVDocRef opened = nullptr;
  QStringList failures;
};

TEST_F(ProxyServerTest, AJpegTravelsAsAFileAndComesBackAsTheDocumentsJpeg) {
  ProxyServer server;
  const QString photo = Photo("photo.jpg", "JPG");
  Session session;
  Start(session, photo);
  ASSERT_TRUE(SpinUntil([&] { return opened != nullptr; }));
  EXPECT_TRUE(HMProxyMgr::isRunningFromApplePhotos());
  EXPECT_EQ(HMProxyMgr::cachedFile(), QString());  // read from memory: no copy made
  HMProxyMgr::runCompleted(nullptr, kKTZExitModeApply);
  ASSERT_TRUE(SpinUntil([&] { return Ended(session); }));
  Finish(session);
  EXPECT_EQ(session.started, 0);
  EXPECT_FALSE(session.failed);
  QImage back;
  ASSERT_TRUE(back.loadFromData(session.jpeg, "JPG"));
  EXPECT_EQ(back.size(), QSize(64, 48));
  EXPECT_TRUE(QFile::exists(photo));
  EXPECT_FALSE(HMProxyMgr::isRunning());
}

TEST_F(ProxyServerTest, OnlyTheCopyTheApplicationMadeIsDeleted) {
  ProxyServer server;
  const QString photo = Photo("photo.png", "PNG");
  Session session;
  Start(session, photo);
  ASSERT_TRUE(SpinUntil([&] { return opened != nullptr || !failures.isEmpty(); }));
  ASSERT_TRUE(failures.isEmpty()) << failures.join(' ').toStdString();
  const QString copy = HMProxyMgr::cachedFile();
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_NE(copy, photo);
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_EQ(QFile(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
  HMProxyMgr::runCompleted(nullptr, kKTZExitModeCancel);
  ASSERT_TRUE(SpinUntil([&] { return Ended(session); }));
  Finish(session);
  EXPECT_TRUE(session.failed);  // cancelled
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_TRUE(QFile::exists(photo));
}

TEST_F(ProxyServerTest, APhotoThatCannotBeReadEndsTheRunWithItsCode) {
  ProxyServer server;
  Session session;
  Start(session, dir.filePath(QStringLiteral("gone.jpg")));
  ASSERT_TRUE(SpinUntil([&] { return Ended(session); }));
  EXPECT_EQ(session.ctrlr->GetRunResult(), ENOENT);  // the extension's read failed: its code
  Finish(session);
  EXPECT_TRUE(session.failed);
  EXPECT_EQ(failures, QStringList({QStringLiteral("The document failed to load.")}));
  EXPECT_EQ(opened, nullptr);
  EXPECT_FALSE(HMProxyMgr::isRunning());
}

TEST_F(ProxyServerTest, WhatTheServerAnswersOnItsOwn) {
  struct Case {
    const char* uri;
    const char* cmd;
    const char* key;
    int32_t value;
  } const cases[] = {
      {"plugin_proxy", "server_info", "in_use", 0},
      {"plugin_proxy", "server_info", "supports_non_RGB", 1},
      {"plugin_proxy", "server_info", "ready_to_run", 1},
      {"plugin_proxy", "create_image", "result", -1},
      {"plugin_proxy", nullptr, "result", -1},
      {"layers", "server_info", "result", -1},
  };
  for (const Case& c : cases) {
    QVQtCF::Ref<CFStringRef> uri(QVQtCF::createString(QString::fromLatin1(c.uri)));
    QVQtCF::Ref<CFStringRef> cmd(c.cmd ? QVQtCF::createString(QString::fromLatin1(c.cmd)) : nullptr);
    QVHttpMessageRef request = QVHttpMessageCreateRequest(uri.get(), cmd.get());
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    HMProxyMgr::handleRequest(QVQtServerMsg(request, response, nullptr));
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(c.key)));
    EXPECT_EQ(QVUtilsCFDictionaryGetValueInt(QVHttpMessageGetContent(response), key.get()), c.value)
        << c.uri << " " << (c.cmd ? c.cmd : "-") << " " << c.key;
    QVHttpMessageRelease(request);
    QVHttpMessageRelease(response);
  }
  EXPECT_FALSE(HMProxyMgr::isRunning());
}

TEST_F(ProxyServerTest, CombinedPresetDataThatRunsPastItsEndGivesNoSettings) {
  auto block = [](uint64_t a, const QByteArray& first, uint64_t b, const QByteArray& second) {
    QByteArray data("combined", 8);
    data.append(reinterpret_cast<const char*>(&a), 8).append(first);
    data.append(reinterpret_cast<const char*>(&b), 8).append(second);
    return data;
  };
  struct Case {
    QByteArray data;
    QByteArray info;
  } const cases[] = {
      {block(4, "info", 3, "ext"), "info"},
      {block(4, "info", 99, "ext"), ""},                      // the second length past the end
      {block(~uint64_t(0) - 7, "info", 3, "ext"), ""},        // a length that would wrap around
      {QByteArray("combined", 8) + QByteArray(3, 'x'), ""},  // cut inside the first length
      {QByteArray("plain settings"), "plain settings"},       // not combined: the whole data
  };
  for (const Case& c : cases) {
    HMProxyMgr::sScriptingData = c.data;
    KTZPreset* preset = nullptr;
    EXPECT_EQ(HMProxyMgr::createRunPreset(preset), 0);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->info(), c.info) << c.data.toHex().toStdString();
    preset->Release();
  }
}

TEST_F(ProxyServerTest, BothSpellingsOfTheEmptyModuleNameNoModule) {
  EXPECT_TRUE(HMProxyMgr::isEmptyModuleID(QStringLiteral("com.tesquali.emptyplugin")));
  EXPECT_TRUE(HMProxyMgr::isEmptyModuleID(QStringLiteral("com.tesquali.ktz.emptyplugin")));
  EXPECT_TRUE(HMProxyMgr::isEmptyModuleID(QString()));
  EXPECT_FALSE(HMProxyMgr::isEmptyModuleID(QStringLiteral("com.tesquali.ktz.processplugin")));
}

TEST(ProxyRunStart, TheLastUsedSettingsRuleKeepsDropsOrFindsTheRecentPreset) {
  // The product's "Recently Used 1" preset, where a run of that product finds it.
  CRunInfo effects;
  effects.fProductType = 4;
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductCreatePresetPath(effects.GetProduct(), CFSTR("Recently Used"), CFSTR("Recently Used 1"), false, &url), 0);
  ASSERT_NE(url, nullptr);
  const QString recent = QVQtCF::toQString(QVQtCF::Ref<CFStringRef>(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)).get());
  CFRelease(url);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(recent).path()));
  {
    QFile file(recent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("recent settings");
  }
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings, nullptr);
  const bool before = settings->photoshopStartWithLastUsedSettings();
  const struct {
    bool lastUsed;
    bool smartObject;
    int display;
    int productType;
    bool scripting;
    bool keptScripting;
    bool recentFound;
  } cases[] = {
      {false, false, 1, 4, true, false, false},  // off, the module shown: its defaults
      {false, false, 2, 5, true, false, false},  // off, product type 5: its defaults
      {false, true, 1, 4, true, true, false},    // a smart object keeps its settings
      {false, false, 2, 4, true, true, false},   // a silent run keeps them
      {true, false, 1, 4, false, false, true},   // on, nothing given: the recent preset
      {true, false, 1, 4, true, true, false},    // on, its own settings win
      {true, false, 1, 5, false, false, false},  // product type 5 keeps no recent preset
      {true, false, 1, 9, false, false, false},  // another product's recent preset is not there
      {true, false, 1, 11, false, false, false}, // a product without presets of its own
  };
  for (const auto& c : cases) {
    settings->setPhotoshopStartWithLastUsedSettings(c.lastUsed);
    CRunInfo run;
    run.fSmartObject = c.smartObject;
    run.fDisplayOptions = c.display;
    run.fProductType = c.productType;
    if (c.scripting) {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(QByteArray("scripting")));
      run.SetScriptingParams(data.get());
    }
    HMProxyMgr::applyLastUsedSettingsRule(run);
    const QString where = QStringLiteral("lastUsed %1 smart %2 display %3 product %4 scripting %5")
                              .arg(c.lastUsed).arg(c.smartObject).arg(c.display).arg(c.productType).arg(c.scripting);
    EXPECT_EQ(run.GetScriptingParams() != nullptr, c.keptScripting) << qPrintable(where);
    EXPECT_EQ(run.GetPresetPath() ? QVQtCF::toQString(run.GetPresetPath()) : QString(), c.recentFound ? recent : QString())
        << qPrintable(where);
  }
  settings->setPhotoshopStartWithLastUsedSettings(before);
}

TEST(ProxyRunDocument, AnImageEditorsRunWhoseTargetLayerIsGoneSendsNothingBack) {
  // The document framework's demo description: three layers, none of them with id 999.
  const QString demo = QStringLiteral(ZELK_SOURCE_DIR "/document/tests/fuzz/demo.plist");
  QFile file(demo);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(demo);
  QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(file.readAll()));
  CFDictionaryRef info = QVUtilsCreateDictionaryFromXMLData(nullptr, bytes.get(), 0, nullptr);
  ASSERT_NE(info, nullptr);
  QVDocRef doc = QVDocCreateWithInfo(info);
  CFRelease(info);
  ASSERT_NE(doc, nullptr);
  // No link to a proxy: anything sent would fail with another code than 1006.
  QVRef<CProxyPluginAPI> api(new CProxyPluginAPI());
  HMProxyDoc proxyDoc(api.get(), QVProxyProtocol::kHostPhotoshop);
  proxyDoc.appTargetLayerID = 999;
  EXPECT_EQ(proxyDoc.save(doc), 1006);
  QVDocRelease(doc);
}

}  // namespace
