// The local server over the core's server: requests reach the owner's thread as signals and
// travel back as the receivers left them, only with the token of the 0600 port file and only on
// 127.0.0.1; the registry entry; and a shutdown that releases a request still waiting for a busy
// owner thread (answered 1007) instead of deadlocking, deleting its port file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QVHttpMessage.h"
#include "QVNetService.h"
#include "QVQtCF.h"
#include "QVQtServer.h"
#include "QVSocket.h"
#include "QVStream.h"
#include "QVUtilsServerData.h"

namespace {

// The server runs inside the test process, and a request is answered only while its owner thread,
// here the test's own, serves Qt events. So each client that sends a request runs on a second
// thread while the test thread pumps events, or deliberately does not, in the shutdown test. The
// environment first points the home and runtime folders to a temporary place. The fixture then
// initializes the server, starts it and reads the token from the port file, since startListening
// is what makes both port and token known. Send covers a single request, and tests that need other
// timing or raw bytes open their own connection.
const char* const kProduct = "Zelk Lumora";

// One application object and one private home for the whole binary.
class LocalServerEnvironment : public ::testing::Environment {
 public:
  // The variables are set before the application object and any server exist, so whatever looks up
  // its folders later finds the temporary ones and not the user's.
  void SetUp() override {
    home = std::make_unique<QTemporaryDir>();
    qputenv("ZELK_HOME", home->path().toUtf8());
    const QString runtime = home->path() + "/run";
    QDir().mkpath(runtime);
    // Read, write and enter for the owner alone (0700), which is what the XDG rules ask of a
    // runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    static int argc = 1;
    static char name[] = "qtcore_server_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override {
    // The reverse of SetUp: the application goes while the folder its variables point to still
    // exists, and then the folder is deleted.
    app.reset();
    home.reset();
  }
  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<QCoreApplication> app;
};
// Being initialized at namespace scope registers the environment before the tests run. GoogleTest
// takes ownership of the object and deletes it, so nothing here does.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new LocalServerEnvironment);

struct Answer {
  int rc = -1;         // the write and read
  int result = -100;   // "result", -100 when absent
  std::string output;  // "Output:"
  // Stays -1 when no answer could be read, and is 0 when one came without any content, so an empty
  // answer can be told from a failed one.
  int entries = -1;    // content entries
};

// Sends one request on a new connection from a thread of its own; the calling (owner) thread
// keeps serving events until the answer is in.
Answer Send(uint16_t port, const QString& token, const char* uri, const char* cmd) {
  Answer answer;
  std::atomic<bool> done{false};
  // The lambda writes to answer and done on the caller's stack, which is why Send may not return
  // before the join.
  std::thread client([&] {
    QVSocketRef socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, port);
    QVStreamRef stream = QVStreamCreateForSocket(socket);
    // The first step that fails leaves its code in rc, and the later ones are skipped because they
    // ask for 0.
    answer.rc = QVStreamOpen(stream);
    QVQtCF::Ref<CFStringRef> uriRef(QVQtCF::createString(uri));
    QVQtCF::Ref<CFStringRef> cmdRef(cmd ? QVQtCF::createString(cmd) : nullptr);
    QVHttpMessageRef request = QVHttpMessageCreateRequest(uriRef.get(), cmdRef.get());
    // An empty token adds no parameter at all, so the server sees a request without a token and
    // not one with an empty value.
    if (!token.isEmpty()) {
      QVQtCF::Ref<CFStringRef> tokenRef(QVQtCF::createString(token));
      QVHttpMessageAddParamString(request, kParamToken, tokenRef.get());
    }
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    if (answer.rc == 0) answer.rc = QVHttpMessageWrite(request, stream);
    if (answer.rc == 0) answer.rc = QVHttpMessageRead(response, stream);
    if (answer.rc == 0) {
      // The content and its values come from Get calls and are not released here. They are copied
      // into answer before the response goes.
      if (CFDictionaryRef content = QVHttpMessageGetContent(response)) {
        answer.entries = static_cast<int>(CFDictionaryGetCount(content));
        if (auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(content, kBaseResponseResult)))
          CFNumberGetValue(number, kCFNumberIntType, &answer.result);
        answer.output = QVQtCF::toQString(CFDictionaryGetValue(content, CFSTR("Output:"))).toStdString();
      } else {
        answer.entries = 0;
      }
    }
    QVHttpMessageRelease(response);
    QVHttpMessageRelease(request);
    // The stream was made on the socket, so it is released first.
    QVStreamRelease(stream);
    QVSocketRelease(socket);
    // Set last: once the owner thread reads true, each field of the answer has been written.
    done = true;
  });
  // The pump is what lets the request be delivered at all. Each pass serves events for about 10 ms
  // at most and then looks at done again, and the clock ends the pumping after 20 seconds.
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  client.join();
  return answer;
}

// Gets the token the way a client would, from the port file. It returns an empty string when the
// file cannot be read, and then leaves port untouched.
QString PortFileToken(uint16_t* port = nullptr) {
  QVQtCF::Ref<CFStringRef> product(QVQtCF::createString(kProduct));
  CFStringRef token = nullptr;
  uint16_t filePort = 0;
  int32_t pid = 0;
  if (QVUtilsReadServerData2(product.get(), &filePort, &pid, &token) != 0) return {};
  // The reader hands the token over to its caller, so this Ref releases it, after the return value
  // has been made from it.
  QVQtCF::Ref<CFStringRef> owned(token);
  if (port) *port = filePort;
  return QVQtCF::toQString(token);
}

// The local addresses (hex, as the kernel lists them) of the sockets listening on port.
QStringList ListeningAddresses(uint16_t port) {
  QStringList addresses;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile file(table);
    // A table the kernel does not offer, such as tcp6 without IPv6, is passed over and adds no
    // addresses.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QList<QByteArray> fields = lines[i].simplified().split(' ');
      if (fields.size() < 4 || fields[3] != "0A") continue;
      const QList<QByteArray> local = fields[1].split(':');
      if (local.size() == 2 && local[1].toUInt(nullptr, 16) == port) addresses << QString::fromLatin1(local[0]);
    }
  }
  return addresses;
}

bool PortFileExists() {
  uint16_t port = 0;
  QVQtCF::Ref<CFStringRef> product(QVQtCF::createString(kProduct));
  int32_t pid = 0;
  // Judged by whether the file can be read, so one that is there but unreadable counts as absent
  // too.
  return QVUtilsReadServerData(product.get(), &port, &pid) == 0;
}

// GoogleTest makes a new fixture object for each test, so each one has its own server, port and
// token. A failed ASSERT in SetUp keeps the test body from running.
class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server.initialize(kProduct), 0);
    ASSERT_EQ(server.startListening(), 0);
    token = PortFileToken(&filePort);
  }
  QVQtServer server;
  QString token;
  uint16_t filePort = 0;
};

TEST_F(LocalServerTest, RequestsAreAnsweredOnTheOwnerThreadAsTheReceiverLeftThem) {
  ASSERT_NE(server.port(), 0);
  EXPECT_EQ(filePort, server.port());
  EXPECT_EQ(token.size(), 32);
  QStringList seen;
  int added = 0;
  // Connected without a context object, the lambda runs in whatever thread emits the signal. The
  // thread check therefore shows that the server itself brought the message over to the owner's
  // thread.
  QObject::connect(&server, &QVQtServer::serverConnectionAdded, [&](const QVQtServerMsg& msg) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    EXPECT_NE(msg.connection(), nullptr);
    ++added;
  });
  QObject::connect(&server, &QVQtServer::serverRequest, [&](const QVQtServerMsg& msg) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    seen << QVQtCF::toQString(QVHttpMessageGetUri(msg.first)) + "/" +
                QVQtCF::toQString(QVHttpMessageGetParamCmd(msg.first));
    // The request is msg.first and the answer msg.second. A receiver replies by writing to the
    // second before it returns, and only ping gets a text here.
    if (QVQtCF::toQString(QVHttpMessageGetParamCmd(msg.first)) == "ping")
      QVHttpMessageSetContentString(msg.second, CFSTR("Output:"), CFSTR("Pong"));
  });
  Answer ping = Send(server.port(), token, "layers", "ping");
  EXPECT_EQ(ping.rc, 0);
  // Just the receiver's own entry: the server adds no result of its own to a served request.
  EXPECT_EQ(ping.entries, 1);
  EXPECT_EQ(ping.output, "Pong");
  Answer other = Send(server.port(), token, "camera", "status");
  EXPECT_EQ(other.rc, 0);
  EXPECT_EQ(other.entries, 0);  // left untouched: an empty answer
  EXPECT_EQ(seen, QStringList({"layers/ping", "camera/status"}));
  EXPECT_EQ(added, 2);  // one per connection
}

// Requests written together in one write (pipelined) are each answered, in order.
TEST_F(LocalServerTest, PipelinedRequestsAreAnsweredInOrder) {
  QStringList seen;
  QObject::connect(&server, &QVQtServer::serverRequest, [&](const QVQtServerMsg& msg) {
    const QString cmd = QVQtCF::toQString(QVHttpMessageGetParamCmd(msg.first));
    seen << cmd;
    // The answer repeats the command, so the client can tell which request each answer belongs to.
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(cmd));
    QVHttpMessageSetContentString(msg.second, CFSTR("Output:"), text.get());
  });
  // Built by hand so that all five requests go out in a single write. Each is a request line
  // followed by the empty line that ends it, with cmd running from c0 to c4.
  std::string wire;
  for (int i = 0; i < 5; ++i)
    wire += "GET /layers?cmd=c" + std::to_string(i) + "&token=" + token.toStdString() + " HTTP/1.1\r\n\r\n";
  // Filled by the client thread alone and read only after the join, so it needs no lock.
  std::vector<std::string> outputs;
  std::atomic<bool> done{false};
  std::thread client([&] {
    QVSocketRef socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, server.port());
    // Bounds a read whose answer never comes, so that the client can end and the join below
    // return.
    QVSocketSetTimeouts(socket, 20, 20);
    QVStreamRef stream = QVStreamCreateForSocket(socket);
    if (QVStreamOpen(stream) == 0 && QVStreamWrite(stream, wire.data(), wire.size()) == 0) {
      for (int i = 0; i < 5; ++i) {
        QVHttpMessageRef response = QVHttpMessageCreateResponse();
        const bool read = QVHttpMessageRead(response, stream) == 0;
        CFDictionaryRef content = read ? QVHttpMessageGetContent(response) : nullptr;
        if (content)
          outputs.push_back(QVQtCF::toQString(CFDictionaryGetValue(content, CFSTR("Output:"))).toStdString());
        QVHttpMessageRelease(response);
        // After a failed read there is no telling where the next answer starts, so the rest is
        // given up. The list is then too short and the comparison below fails.
        if (!read) break;
      }
    }
    QVStreamRelease(stream);
    QVSocketRelease(socket);
    done = true;
  });
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  client.join();
  // The two lists check the two ends: outputs is the order in which the answers came back, seen
  // the order in which the owner got the requests.
  EXPECT_EQ(outputs, std::vector<std::string>({"c0", "c1", "c2", "c3", "c4"}));
  EXPECT_EQ(seen, QStringList({"c0", "c1", "c2", "c3", "c4"}));
}

TEST_F(LocalServerTest, OnlyTheTokenOfThePortFileIsServedOnLoopbackOnly) {
  int delivered = 0;
  QObject::connect(&server, &QVQtServer::serverRequest, [&](const QVQtServerMsg&) { ++delivered; });
  struct Row {
    QString token;
    int result;
  };
  // No token, one that has the right length but is not the file's, and the real one. The last
  // expects -100, Send's mark for no result entry, because the receiver leaves its answer
  // untouched.
  const Row rows[] = {{QString(), 1025}, {QString(32, QLatin1Char('0')), 1025}, {token, -100}};
  for (const Row& row : rows) {
    Answer answer = Send(server.port(), row.token, "layers", "ping");
    // A refusal is a proper answer as well: the exchange succeeds, and the 1025 stands in its
    // content.
    EXPECT_EQ(answer.rc, 0) << row.token.toStdString();
    EXPECT_EQ(answer.result, row.result) << row.token.toStdString();
  }
  // Of the three requests only the one with the real token got as far as the signal.
  EXPECT_EQ(delivered, 1);

  // The port file is private to the user.
  const QString home = qEnvironmentVariable("ZELK_HOME");
  QStringList files;
  // Searches the whole temporary home, hidden entries included, so the test needs no knowledge of
  // the subfolder. Exactly one match is required before first() is used.
  for (QDirIterator it(home, {"ServerData.plist"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();)
    files << it.next();
  ASSERT_EQ(files.size(), 1);
  struct stat info {};
  ASSERT_EQ(stat(files.first().toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The one listening socket of the port is bound to 127.0.0.1 (state 0A: listening).
  EXPECT_EQ(ListeningAddresses(server.port()), QStringList({"0100007F"}));
}

TEST_F(LocalServerTest, PublishesPortAndTokenInTheLocalRegistry) {
  ASSERT_EQ(server.publish("local", "Server Test Display", "_zarvo._tcp.", true), 0);
  // A separate service object looks the entry up, as another program would, instead of asking the
  // server that published it.
  QVNetServiceRef browser = QVNetServiceCreate();
  ASSERT_EQ(
      QVNetServiceInitialize(browser, CFSTR("local"), CFSTR("Server Test Display"), CFSTR("_zarvo._tcp."), 0, true), 0);
  ASSERT_EQ(QVNetServiceBrowse(browser), 0);
  QVNetServiceRecRef record = QVNetServiceFindServiceWithName(browser, CFSTR("Server Test Display"));
  ASSERT_NE(record, nullptr);
  // Resolving works on the current record, so it is chosen first, and the port and token are read
  // only after the resolve.
  ASSERT_EQ(QVNetServiceSetCurrentServiceRec(browser, record), 0);
  ASSERT_EQ(QVNetServiceResolve(browser), 0);
  EXPECT_EQ(QVNetServiceRecGetPort(record), server.port());
  // The Copy call gives the caller a string of its own, which the Ref releases.
  QVQtCF::Ref<CFStringRef> published(QVNetServiceRecGetTokenCopy(record));
  EXPECT_EQ(QVQtCF::toQString(published.get()), token);
  QVNetServiceRelease(browser);

  // Shutting down withdraws the entry.
  server.shutdown();
  // A new browser, so that the answer cannot come from the list the first one had gathered.
  QVNetServiceRef after = QVNetServiceCreate();
  QVNetServiceInitialize(after, CFSTR("local"), CFSTR("Server Test Display"), CFSTR("_zarvo._tcp."), 0, true);
  QVNetServiceBrowse(after);
  EXPECT_EQ(QVNetServiceFindServiceWithName(after, CFSTR("Server Test Display")), nullptr);
  QVNetServiceRelease(after);
}

TEST_F(LocalServerTest, ShutdownReleasesARequestWaitingForABusyOwnerThread) {
  int delivered = 0;
  QObject::connect(&server, &QVQtServer::serverRequest, [&](const QVQtServerMsg&) { ++delivered; });
  // Port and token are copied before the client starts, so that thread never touches the server or
  // the fixture while this one shuts the server down.
  const uint16_t port = server.port();
  const QString key = token;
  // The owner thread is "busy" (serves no events) while the client's request waits for it.
  std::atomic<int> result{-100};
  std::atomic<bool> done{false};
  std::thread client([&] {
    QVSocketRef socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, port);
    QVStreamRef stream = QVStreamCreateForSocket(socket);
    QVStreamOpen(stream);
    QVQtCF::Ref<CFStringRef> tokenRef(QVQtCF::createString(key));
    QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("layers"), CFSTR("ping"));
    QVHttpMessageAddParamString(request, kParamToken, tokenRef.get());
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    if (QVHttpMessageWrite(request, stream) == 0 && QVHttpMessageRead(response, stream) == 0) {
      if (CFDictionaryRef content = QVHttpMessageGetContent(response)) {
        int value = -100;
        if (auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(content, kBaseResponseResult)))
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
  // Give the request time to reach its wait (its delivery is queued for this thread) but serve
  // no events: the connection added notice waits as the request would.
  QThread::msleep(300);
  // shutdown is called on the very thread the request is waiting for, so it has to release the
  // waiting side and not wait for it. The limit of one second tells a prompt release from one that
  // sits out some timeout.
  QElapsedTimer clock;
  clock.start();
  server.shutdown();
  EXPECT_LT(clock.elapsed(), 1000);
  // No events are served before this join, so it returns only because the shutdown has already let
  // the client have its answer.
  client.join();
  EXPECT_TRUE(done);
  // The number was read from an answer's content, so the connection stayed open long enough to
  // carry the refusal. Without an answer the value would still be -100.
  EXPECT_EQ(result, 1007);
  // Without this pass the count below would be 0 merely because no events had been served. Now the
  // queued delivery has had its chance to run.
  QCoreApplication::processEvents();  // the queued delivery finds nothing left to deliver
  EXPECT_EQ(delivered, 0);
  EXPECT_FALSE(PortFileExists());
  EXPECT_FALSE(server.isListening());
  server.shutdown();  // a second call does nothing
  EXPECT_FALSE(PortFileExists());
}

TEST(LocalServerStates, RefusesOutOfOrderCallsAndStartsAgainAfterShutdown) {
  QVQtServer server;
  // An empty product name is refused and leaves the server uninitialized, as the 1003 from the
  // next call shows.
  EXPECT_EQ(server.initialize(QString()), 1005);
  EXPECT_EQ(server.startListening(), 1003);
  EXPECT_EQ(server.publish("local", "x", "_zarvo._tcp.", true), 1003);
  ASSERT_EQ(server.initialize(kProduct), 0);
  // A second initialize is refused but does no harm to the first: startListening still succeeds
  // below.
  EXPECT_EQ(server.initialize(kProduct), 1025);
  EXPECT_EQ(server.publish("local", "x", "_zarvo._tcp.", true), 1003);  // not listening yet
  ASSERT_EQ(server.startListening(), 0);
  const QString first = PortFileToken();
  server.shutdown();
  EXPECT_FALSE(PortFileExists());
  // shutdown takes the server back to its first state, so initialize has to come before
  // startListening again.
  ASSERT_EQ(server.initialize(kProduct), 0);
  ASSERT_EQ(server.startListening(), 0);
  EXPECT_NE(PortFileToken(), first);  // a fresh token per start
  // Writes a result of 0, which Send can tell from its -100 for an answer without one.
  QObject::connect(&server, &QVQtServer::serverRequest,
                   [](const QVQtServerMsg& msg) { QVHttpMessageSetContentInt(msg.second, kBaseResponseResult, 0); });
  // The token is read from the port file again, because the one held in first belonged to the
  // earlier start.
  EXPECT_EQ(Send(server.port(), PortFileToken(), "layers", "instance").result, 0);
}

}  // namespace
