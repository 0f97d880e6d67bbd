// The local server's routing: "ping" and a second start's "instance" answered by the window,
// other "layers" commands handed to the conduit unchanged, exact uri matching, nothing routed
// once the window closes, "quit" after the save question; and the whole road from a client on
// 127.0.0.1 with the port file's token through the started server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include "HMServerRouting.h"
#include "QVPresetConverter.h"
#include "QVHttpMessage.h"
#include "QVQtCF.h"
#include "QVQtServer.h"
#include "QVSocket.h"
#include "QVStream.h"
#include "QVUtilsServerData.h"
#include "SettingsTestSupport.h"

namespace {

// Gathers the file-open events posted to the application object, in order.
class FileOpenCatcher : public QObject {
 public:
  FileOpenCatcher() { QCoreApplication::instance()->installEventFilter(this); }
  ~FileOpenCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::FileOpen) {
      files << static_cast<QFileOpenEvent*>(event)->file();
      return true;
    }
    return false;
  }
  QStringList files;
};

// The "arg" values as the second start sends them: one repeated parameter.
void AddArgs(QVHttpMessageRef request, const QStringList& args) {
  CFMutableArrayRef values = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const QString& arg : args) {
    QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(arg));
    CFArrayAppendValue(values, value.get());
  }
  QVHttpMessageAddParams(request, CFSTR("arg"), values);
  CFRelease(values);
}

// One exchange built by hand: request uri, command and "arg" values; an empty response.
class Exchange {
 public:
  Exchange(const QString& uri, const QString& command, const QStringList& args = {}) {
    QVQtCF::Ref<CFStringRef> uriRef(QVQtCF::createString(uri));
    QVQtCF::Ref<CFStringRef> cmdRef(command.isNull() ? nullptr : QVQtCF::createString(command));
    request = QVHttpMessageCreateRequest(uriRef.get(), cmdRef.get());
    if (!args.isEmpty()) AddArgs(request, args);
    response = QVHttpMessageCreateResponse();
  }
  ~Exchange() {
    QVHttpMessageRelease(request);
    QVHttpMessageRelease(response);
  }
  QVQtServerMsg msg() const { return QVQtServerMsg(request, response, nullptr); }
  // The response's content as "key=value" texts, sorted.
  QStringList content() const {
    QStringList entries;
    CFDictionaryRef dictionary = QVHttpMessageGetContent(response);
    if (!dictionary) return entries;
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
      QString value = QVQtCF::toQString(values[size_t(i)]);
      if (CFGetTypeID(values[size_t(i)]) == CFNumberGetTypeID()) {
        int number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(values[size_t(i)]), kCFNumberIntType, &number);
        value = QString::number(number);
      }
      entries << QVQtCF::toQString(keys[size_t(i)]) + "=" + value;
    }
    entries.sort();
    return entries;
  }
  QVHttpMessageRef request;
  QVHttpMessageRef response;
};

class RoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.isClosing = [this] { return closing; };
    window.verifyWithUser2 = [this](bool noAsk, bool forceAsk) {
      questions << QString("%1 %2").arg(noAsk).arg(forceAsk);
      return answer;
    };
    // Each component records what reached it: the request's command, and that the exchange
    // arrived unchanged (the same request and response).
    window.conduit = [this](const QVQtServerMsg& msg) { Record("conduit", msg.first, msg.second); };
    window.pluginProxy = [this](const QVQtServerMsg& msg) { Record("proxy", msg.first, msg.second); };
    window.camera = [this](QVHttpMessageRef request, QVHttpMessageRef response) {
      Record("camera", request, response);
    };
    window.filterPlugin = [this](QVHttpMessageRef request, QVHttpMessageRef response) {
      Record("filter", request, response);
    };
  }
  void Record(const char* who, QVHttpMessageRef request, QVHttpMessageRef response) {
    const bool same = current && request == current->request && response == current->response;
    reached << QString("%1 %2%3").arg(who, QVQtCF::toQString(QVHttpMessageGetParamCmd(request)),
                                      same ? "" : " (another exchange)");
  }
  const Exchange* current = nullptr;
  QStringList reached;
  HMServerRouting::Window window;
  bool closing = false;
  bool answer = false;
  QStringList questions;
};

TEST_F(RoutingTest, TheWindowAnswersPingAndInstanceAndHandsOnTheRest) {
  FileOpenCatcher catcher;
  struct Row {
    const char* uri;
    const char* cmd;
    QStringList args;
    QStringList content;
    QStringList opened;
    QStringList reached;
  };
  const Row rows[] = {
      {"layers", "ping", {}, {"Output:=Pong"}, {}, {}},
      {"layers",
       "instance",
       {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"},
       {"result=0"},
       {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"},
       {}},
      {"layers", "instance", {}, {"result=0"}, {}, {}},
      {"layers", nullptr, {}, {}, {}, {}},
      {"layers", "status", {}, {}, {}, {"conduit status"}},
      {"Layers", "ping", {}, {}, {}, {}},
      {"layers/", "ping", {}, {}, {}, {}},
      {"test", "ping", {}, {}, {}, {}},
      {"plugin_proxy", "run", {}, {}, {}, {"proxy run"}},
      {"camera", "event", {}, {}, {}, {"camera event"}},
      {"run_photoshop_plugin", "run", {}, {}, {}, {"filter run"}},
      {"elsewhere", "ping", {}, {}, {}, {}},
  };
  for (const Row& row : rows) {
    const QString label = QString("%1/%2").arg(row.uri, row.cmd ? row.cmd : "(none)");
    catcher.files.clear();
    reached.clear();
    Exchange exchange(row.uri, row.cmd ? QString(row.cmd) : QString(), row.args);
    current = &exchange;
    HMServerRouting::route(exchange.msg(), window);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(exchange.content(), row.content) << label.toStdString();
    EXPECT_EQ(catcher.files, row.opened) << label.toStdString();
    EXPECT_EQ(reached, row.reached) << label.toStdString();
  }
  EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RoutingTest, NothingIsRoutedOnceTheWindowCloses) {
  closing = true;
  FileOpenCatcher catcher;
  for (const char* uri : {"layers", "camera", "plugin_proxy", "run_photoshop_plugin"}) {
    const char* cmd = "ping";
    Exchange exchange(uri, cmd, {"/p/a.jpg"});
    HMServerRouting::route(exchange.msg(), window);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(exchange.content().isEmpty()) << uri;
  }
  Exchange quit("quit", QString());
  HMServerRouting::route(quit.msg(), window);
  EXPECT_TRUE(catcher.files.isEmpty());
  EXPECT_TRUE(reached.isEmpty());
  EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RoutingTest, QuitAsksTheSaveQuestionFirst) {
  // Cancel keeps the application running: the loop below ends only by its own timer.
  bool quitByRequest = false;
  for (bool yes : {false, true}) {
    answer = yes;
    bool timedOut = false;
    QTimer::singleShot(0, [&] {
      Exchange quit("quit", QString());
      HMServerRouting::route(quit.msg(), window);
    });
    QTimer::singleShot(yes ? 5000 : 300, [&] {
      timedOut = true;
      QCoreApplication::exit(7);
    });
    const int rc = QCoreApplication::exec();
    quitByRequest = !timedOut && rc == 0;
    EXPECT_EQ(quitByRequest, yes);
  }
  EXPECT_EQ(questions, QStringList({"0 1", "0 1"}));  // noAsk false, forceAsk true
}

// The components not built yet answer "result" 1025 (not supported) instead of an empty 200 (the
// plug-in proxy server and the host applications' conduit, built, answer a command they do not
// know with -1); the
// functional-test uri stays an empty answer, as it is meant to, and so does the filter emulator's
// uri for a command it does not know. The legacy preset converter answers 1025 too.
TEST_F(RoutingTest, StandInsAnswerNotSupported) {
  HMServerRouting::addComponents(window);
  const struct {
    const char* uri;
    const char* cmd;
    QStringList content;
  } rows[] = {
      {"layers", "status", {"result=-1"}},               // not a command of the host applications' conduit
      {"plugin_proxy", "run", {"result=-1"}},            // not a command of the plug-in proxy server
      {"camera", "event", {"result=1025"}},              // no browse module for the tethering pane
      {"run_photoshop_plugin", "run", {}},               // not a command of the filter emulator's
      {"test", "ping", {}},
  };
  for (const auto& row : rows) {
    Exchange exchange(row.uri, row.cmd);
    HMServerRouting::route(exchange.msg(), window);
    EXPECT_EQ(exchange.content(), row.content) << row.uri;
  }
  QVPresetConverter converter;
  EXPECT_EQ(converter.convert("/nowhere/legacy"), 0);
  QVPresetConverter::clearForTesting();
}

// The slots of a window as far as the server reaches them.
class RoutingReceiver : public QObject {
  Q_OBJECT
 public slots:
  void serverRequestSlot(const QVQtServerMsg& msg) { HMServerRouting::route(msg, window); }
  void serverConnectionAddedSlot(const QVQtServerMsg&) { ++connections; }

 public:
  HMServerRouting::Window window;
  int connections = 0;
};

TEST(RoutingServer, ASecondStartReachesTheWindowThroughTheStartedServer) {
  apptest::ConfigureEdition();
  RoutingReceiver receiver;
  ASSERT_EQ(HMServerRouting::startServer(&receiver, SLOT(serverRequestSlot(QVQtServerMsg)),
                                         SLOT(serverConnectionAddedSlot(QVQtServerMsg)), "Zelk Lumora",
                                         "Zelk Lumora Routing Test"),
            0);
  CFStringRef token = nullptr;
  uint16_t port = 0;
  int32_t pid = 0;
  ASSERT_EQ(QVUtilsReadServerData2(CFSTR("Zelk Lumora"), &port, &pid, &token), 0);
  QVQtCF::Ref<CFStringRef> tokenRef(token);
  EXPECT_EQ(port, QVQtServer::sharedInstance()->port());

  FileOpenCatcher catcher;
  std::atomic<int> result{-1};
  std::atomic<bool> done{false};
  std::thread client([&] {
    QVSocketRef socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, port);
    QVStreamRef stream = QVStreamCreateForSocket(socket);
    QVStreamOpen(stream);
    QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("layers"), CFSTR("instance"));
    QVHttpMessageAddParamString(request, kParamToken, tokenRef.get());
    AddArgs(request, {"/p/one.jpg", "/p/two.jpg"});
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    if (QVHttpMessageWrite(request, stream) == 0 && QVHttpMessageRead(response, stream) == 0) {
      if (CFDictionaryRef content = QVHttpMessageGetContent(response)) {
        int value = -1;
        if (auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(content, CFSTR("result"))))
          CFNumberGetValue(number, kCFNumberIntType, &value);
        result = value;
      }
    }
    QVHttpMessageRelease(response);
    QVHttpMessageRelease(request);
    QVStreamRelease(stream);
    QVSocketRelease(socket);
    done = true;
  });
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  client.join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(receiver.connections, 1);
  EXPECT_EQ(catcher.files, QStringList({"/p/one.jpg", "/p/two.jpg"}));

  // A second start that gave up before the window got to its request (it closed its connection
  // and told its user that nothing was opened): nothing is opened, and the log says so.
  catcher.files.clear();
  {
    zelktest::LogCapture log;
    std::thread gone([&] {
      QVSocketRef socket = QVSocketCreate();
      QVSocketSetAddressLoopback(socket, port);
      QVStreamRef stream = QVStreamCreateForSocket(socket);
      QVStreamOpen(stream);
      QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("layers"), CFSTR("instance"));
      QVHttpMessageAddParamString(request, kParamToken, tokenRef.get());
      AddArgs(request, {"/p/late.jpg"});
      QVHttpMessageWrite(request, stream);
      QVHttpMessageRelease(request);
      QVStreamRelease(stream);
      QVSocketRelease(socket);  // closed before the window looked at the request
    });
    gone.join();
    clock.restart();
    while (!log.Contains("the second start has gone; not opened: /p/late.jpg") && clock.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(log.Contains("the second start has gone; not opened: /p/late.jpg"));
    EXPECT_TRUE(catcher.files.isEmpty()) << catcher.files.join(' ').toStdString();
  }
  QVQtServer::sharedInstance()->shutdown();
  EXPECT_NE(QVUtilsReadServerData(CFSTR("Zelk Lumora"), &port, &pid), 0);  // the port file is gone
}

}  // namespace

#include "RoutingTests.moc"
