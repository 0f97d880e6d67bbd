// What a peer cannot do: connect without the server's token (403, 1025), send more than
// the limits allow (400, 1026), open more connections than the cap, or dribble a request
// past its time limit. Each is refused on its own connection; the server keeps serving.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "CServer.h"
#include "QVUtilsServerData.h"
#include "ServerTestSupport.h"

using namespace srvtest;

namespace {

CFStringRef NewToken() {
  CFStringRef token = nullptr;
  EXPECT_EQ(QVUtilsCreateServerToken(&token), 0);
  return token;
}

// A client with the right token still gets answers: the server is serving.
void ExpectServing(uint16_t port, CFStringRef token) {
  CServerBroadcaster* broadcaster = CServerBroadcaster::GetSharedInstance();
  const int32_t listeners = broadcaster->GetListenerCount();
  Client client(port, true, token);
  ASSERT_EQ(client.Connect(0), 0);
  // Its message connection was taken too: "connect_listener" carried the token as well.
  EXPECT_EQ(broadcaster->GetListenerCount(), listeners + 1);
  int rc = 0;
  QVRef<CHTTPMessage> answer = client.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(StringField(*answer.get(), CFSTR("cmd")), "ping");
  EXPECT_EQ(IntField(*answer.get(), CFSTR("token")), 0) << "handlers never see the token";
}

}  // namespace

TEST(ServerSafety, FirstRequestWithoutTheTokenIsRefused) {
  CFStringRef token = NewToken();
  TestServer server(InstallEcho, token);
  const int createdBefore = TheCounters().created.load();

  struct Case {
    const char* what;
    CFStringRef token;  // null: none sent
    CFStringRef uri;
    CFStringRef cmd;
  };
  const Case cases[] = {
      {"no token, any uri", nullptr, CFSTR("layers"), CFSTR("ping")},
      {"no token, connect", nullptr, kURIServer, kCmdConnect},
      {"wrong token", CFSTR("0000000000000000000000000000000000000000000000000000000000000000"), CFSTR("quit"),
       CFSTR("quit")},
      {"short token", CFSTR("00"), kURIServer, kCmdConnectListener},
  };
  for (const Case& c : cases) {
    RawClient raw(server.port);
    CHTTPMessage request(kHTTPMethodGet, c.uri, c.cmd);
    if (c.token) request.SetParam(kParamToken, c.token);
    ASSERT_EQ(raw.Send(request), 0);
    int32_t status = 0;
    EXPECT_EQ(raw.ReceiveResult(&status), kQVResultUnsupported) << c.what;
    EXPECT_EQ(status, 403) << c.what;
    QVRef<CHTTPMessage> more;
    EXPECT_NE(raw.Receive(more), 0) << c.what << ": the connection is closed";
  }
  // The refusal's status line says what it is.
  {
    RawClient raw(server.port);
    ASSERT_EQ(raw.Send("GET /layers?cmd=ping HTTP/1.1\r\n\r\n"), 0);
    size_t capacity = 64;
    char* line = static_cast<char*>(std::malloc(capacity));
    ASSERT_EQ(QVStreamReadLine(raw.stream, &line, &capacity), 0);
    EXPECT_STREQ(line, "HTTP/1.1 403 Forbidden");
    std::free(line);
  }
  // The token is looked at before the body: a peer without it that announces a large body is
  // refused at once instead of being waited for.
  {
    RawClient raw(server.port);
    ASSERT_EQ(raw.Send("GET /layers?cmd=ping HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n"), 0);
    int32_t status = 0;
    EXPECT_EQ(raw.ReceiveResult(&status), kQVResultUnsupported);
    EXPECT_EQ(status, 403);
  }
  EXPECT_EQ(TheCounters().created.load(), createdBefore);  // no handler saw them

  // With the token: the handshake on both connections, and plain first requests.
  ExpectServing(server.port, token);
  Client plain(server.port, false, token);
  ASSERT_EQ(plain.GetCmdStream() != nullptr, true);
  ASSERT_EQ(QVStreamOpen(plain.GetCmdStream()), 0);
  int rc = 0;
  QVRef<CHTTPMessage> answer = plain.Ask(CFSTR("layers"), CFSTR("first"), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(StringField(*answer.get(), CFSTR("cmd")), "first");
  EXPECT_EQ(IntField(*answer.get(), CFSTR("token")), 0) << "handlers never see the token";
  answer = plain.Ask(CFSTR("layers"), CFSTR("second"), &rc);  // later requests need none
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(StringField(*answer.get(), CFSTR("cmd")), "second");
  CFRelease(token);
}

TEST(ServerSafety, RequestsOverALimitAreRefusedAndClosed) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.maxLineBytes = 256;
  limits.maxHeaderLines = 8;
  limits.maxBodyBytes = 1000;
  CFStringRef token = NewToken();
  TestServer server(InstallEcho, token, &limits);
  const std::string tokenParam = "token=" + Text(token);
  std::string nineHeaders;
  for (int i = 0; i < 9; ++i) nineHeaders += "X-" + std::to_string(i) + ": v\r\n";
  const std::string cases[] = {
      "GET /layers?cmd=" + std::string(300, 'a') + "&" + tokenParam + " HTTP/1.1\r\n\r\n",
      "GET /layers?" + tokenParam + " HTTP/1.1\r\nX-Long: " + std::string(300, 'v') + "\r\n\r\n",
      "GET /layers?" + tokenParam + " HTTP/1.1\r\n" + nineHeaders + "\r\n",
      "GET /layers?" + tokenParam + " HTTP/1.1\r\nContent-Length: 1001\r\n\r\n",
  };
  for (const std::string& text : cases) {
    // On the first request of a connection ...
    RawClient first(server.port);
    ASSERT_EQ(first.Send(text), 0);
    int32_t status = 0;
    EXPECT_EQ(first.ReceiveResult(&status), kQVResultInvalidRequest) << text.substr(0, 60);
    EXPECT_EQ(status, 400);
    QVRef<CHTTPMessage> more;
    EXPECT_NE(first.Receive(more), 0);

    // ... and on a later one.
    Client later(server.port, false, token);
    ASSERT_EQ(later.Connect(0), 0);
    QVStreamRef cmd = later.GetCmdStream();
    ASSERT_EQ(QVStreamWrite(cmd, text.data(), text.size()), 0);
    QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
    ASSERT_EQ(answer->Read(cmd), 0);
    EXPECT_EQ(answer->GetStatusCode(), 400);
    ASSERT_NE(answer->GetBaseResponse(), nullptr);
    EXPECT_EQ(answer->GetBaseResponse()->GetResult(), kQVResultInvalidRequest);
    EXPECT_NE(answer->Read(cmd), 0);
  }
  // A body at the limit is fine.
  Client ok(server.port, false, token);
  ASSERT_EQ(ok.Connect(0), 0);
  CHTTPMessage big(kHTTPMethodPut, CFSTR("layers"), CFSTR("body"));
  CFMutableDataRef bytes = CFDataCreateMutable(nullptr, 0);
  CFDataSetLength(bytes, 1000);
  big.SetContentBinary(bytes);
  CFRelease(bytes);
  CHTTPMessage answer(kHTTPMessageResponse);
  ASSERT_EQ(ok.SendRequest(big, answer), 0);
  EXPECT_EQ(IntField(answer, CFSTR("body")), 1000);
  ExpectServing(server.port, token);
  CFRelease(token);
}

TEST(ServerSafety, ConnectionsOverTheCapAreClosedAtOnce) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.maxConnections = 3;
  TestServer server(InstallEcho, nullptr, &limits);
  Client a(server.port, true);
  ASSERT_EQ(a.Connect(0), 0);  // two sockets
  RawClient b(server.port);    // the third
  CHTTPMessage ping(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
  ASSERT_EQ(b.Send(ping), 0);
  EXPECT_EQ(b.ReceiveResult(), 0);

  RawClient over(server.port);
  ASSERT_EQ(over.opened, 0);  // the kernel accepts; the server closes it unread
  (void)over.Send(ping);
  QVRef<CHTTPMessage> answer;
  EXPECT_NE(over.Receive(answer), 0);

  // Once a client has gone, there is room again.
  b.Send(ping);
  b.ReceiveResult();
  QVStreamClose(b.stream);
  ASSERT_TRUE(WaitFor([&] {
    RawClient again(server.port);
    return again.Send(ping) == 0 && again.ReceiveResult() == 0;
  }));
}

TEST(ServerSafety, ASlowSenderIsCutOffOthersAreServed) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.requestTimeLimitMs = 300;
  TestServer server(InstallEcho, nullptr, &limits);

  // One byte of a first request, then nothing more.
  RawClient slow(server.port);
  ASSERT_EQ(slow.Send("G"), 0);
  // A connection whose later request stops half way.
  Client stalled(server.port, false);
  ASSERT_EQ(stalled.Connect(0), 0);
  const std::string part = "GET /layers?cmd=ping HTTP/1.1\r\nContent-Length: 10\r\n\r\n01234";
  ASSERT_EQ(QVStreamWrite(stalled.GetCmdStream(), part.data(), part.size()), 0);

  const auto start = std::chrono::steady_clock::now();
  QVRef<CHTTPMessage> answer;
  EXPECT_NE(slow.Receive(answer), 0);
  QVRef<CHTTPMessage> none(new CHTTPMessage(kHTTPMessageResponse));
  EXPECT_NE(none->Read(stalled.GetCmdStream()), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ExpectServing(server.port, nullptr);
}

// Running out of descriptors passes: the server waits and takes a waiting client once
// descriptors are free again, instead of giving up accepting for good.
TEST(ServerSafety, RunningOutOfDescriptorsOnlyPausesAccepting) {
  TestServer server;
  // Every kind of object the server makes has been made and let go of once before the table
  // is full: the sanitizers' first check of a type needs descriptors of its own.
  ExpectServing(server.port, nullptr);
  ASSERT_TRUE(WaitFor([] { return TheCounters().created.load() == TheCounters().ended.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int first = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int waiting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(first, 0);
  ASSERT_GE(waiting, 0);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur / 2, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> fillers;
  int filler;
  while (fillers.size() < 4096 && (filler = dup(first)) >= 0) fillers.push_back(filler);
  const int dupError = errno;

  // A blocked accept already holds the number it will hand out, so the first client is
  // taken; the accept after it finds the table full while the second client waits.
  const int firstConnected = connect(first, reinterpret_cast<sockaddr*>(&address), sizeof address);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int waitingConnected = connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  // The limit goes back up first: the sanitizers' own checks need spare descriptors too.
  setrlimit(RLIMIT_NOFILE, &saved);
  for (int fd : fillers) close(fd);
  ASSERT_EQ(dupError, EMFILE) << "the descriptor table was not filled";
  ASSERT_EQ(firstConnected, 0);
  ASSERT_EQ(waitingConnected, 0);

  for (int fd : {waiting, first}) {
    const std::string request = "GET /layers?cmd=ping HTTP/1.1\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    pollfd answer{fd, POLLIN, 0};
    ASSERT_EQ(poll(&answer, 1, 5000), 1) << (fd == waiting ? "the waiting client was never taken" : "first");
    char head[5] = {};
    EXPECT_EQ(recv(fd, head, 5, MSG_WAITALL), 5);
    EXPECT_EQ(std::string(head, 5), "HTTP/");
    close(fd);
  }
  ExpectServing(server.port, nullptr);
}

TEST(ServerSafety, ClientsSendTheTokenOnceAndOnlyWhenTheyHaveOne) {
  // A client over memory streams (every answer then fails to read) that keeps what it wrote
  // on its command stream when it lets go of it.
  class Capture : public CBaseServerAPI {
   public:
    int Disconnect() override {
      if (CFDataRef data = GetCmdStream() ? QVStreamGetData(GetCmdStream()) : nullptr)
        written.assign(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
      return CBaseServerAPI::Disconnect();
    }
    std::string written;
  };
  struct Case {
    const char* what;
    CFStringRef token;
    bool handshake;  // Connect, else two plain requests
  };
  const Case cases[] = {
      {"handshake with a token", CFSTR("c0ffee"), true},
      {"handshake without one", nullptr, true},
      {"plain requests with a token", CFSTR("c0ffee"), false},
      {"plain requests without one", nullptr, false},
  };
  for (const Case& c : cases) {
    QVRef<Capture> client(new Capture());
    QVStreamRef cmd = QVStreamCreateForData(nullptr);
    client->SetCmdStream(cmd);
    QVStreamRelease(cmd);
    client->SetToken(c.token);
    if (c.handshake) {
      EXPECT_NE(client->Connect(0), 0) << c.what;  // disconnects
    } else {
      ASSERT_EQ(QVStreamOpen(client->GetCmdStream()), 0);
      for (int i = 0; i < 2; ++i) {
        CHTTPMessage request(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
        CHTTPMessage answer(kHTTPMessageResponse);
        EXPECT_NE(client->SendRequest(request, answer), 0) << c.what;
      }
      client->Disconnect();
    }
    const std::string& text = client->written;
    std::vector<std::string> startLines;
    for (size_t at = text.find("GET /"); at != std::string::npos; at = text.find("GET /", at + 1))
      startLines.push_back(text.substr(at, text.find("\r\n", at) - at));
    ASSERT_EQ(startLines.size(), c.handshake ? 1u : 2u) << c.what;
    const bool first = startLines[0].find("token=c0ffee") != std::string::npos;
    EXPECT_EQ(first, c.token != nullptr) << c.what << ": " << startLines[0];
    if (c.handshake) {
      EXPECT_NE(startLines[0].find("cmd=connect"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(startLines[1].find("token"), std::string::npos) << c.what;
    }
  }
}
