// The server handle: answers without callbacks, handler results, the connection-create
// callback once per connection and its refusals, first requests of any uri, a silent client
// beside others, a "connect" that cannot be answered, shutdown with idle clients, and an
// idle client served again after a long pause.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <future>

#include "CServer.h"
#include "ServerTestSupport.h"

using namespace srvtest;

namespace {
int Fails1005(QVServerConnectionRef, QVHttpMessageRef, void*) { return kQVResultBadParam; }
int Install1005(QVServerConnectionRef c, QVHttpMessageRef, void*) {
  QVServerConnectionCallbacks callbacks{nullptr, Fails1005, nullptr};
  QVServerConnectionSetCallbacks(c, &callbacks, nullptr);
  return 0;
}
// Installs the failing handler and refuses the first request itself.
int Install1005Refuse1026(QVServerConnectionRef c, QVHttpMessageRef r, void* x) {
  Install1005(c, r, x);
  return kQVResultInvalidRequest;
}
// Refuses the first request and installs nothing.
int Refuse1026(QVServerConnectionRef, QVHttpMessageRef, void*) { return kQVResultInvalidRequest; }
}  // namespace

TEST(ServerHandle, WithoutCallbacksEveryRequestIsAnsweredMinusOne) {
  TestServer server(nullptr);
  RawClient raw(server.port);
  for (int i = 0; i < 2; ++i) {
    CHTTPMessage ping(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
    ASSERT_EQ(raw.Send(ping), 0);
    EXPECT_EQ(raw.ReceiveResult(), -1) << i;  // and the connection stays open
  }
}

TEST(ServerHandle, HandlerResultsBecomeTheAnswer) {
  TestServer server(Install1005);
  Client client(server.port, false);
  ASSERT_EQ(client.Connect(0), 0);
  int rc = 0;
  QVRef<CHTTPMessage> answer = client.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(answer->GetBaseResponse(), nullptr);
  EXPECT_EQ(answer->GetBaseResponse()->GetResult(), kQVResultBadParam);
}

TEST(ServerHandle, CreateCallbackRunsOnceAndItsRefusalIsTheAnswer) {
  // The "result" of the first and of the second request on one connection.
  struct Case {
    const char* what;
    QVServerConnectionCreateProc create;
    int first;
    int second;
  };
  const Case cases[] = {
      {"handler installed", Install1005, kQVResultBadParam, kQVResultBadParam},
      {"first request refused, handler for the rest", Install1005Refuse1026, kQVResultInvalidRequest,
       kQVResultBadParam},
      {"first request refused, no handler", Refuse1026, kQVResultInvalidRequest, -1},
  };
  for (const Case& c : cases) {
    TestServer server(c.create);
    RawClient raw(server.port);
    for (int expected : {c.first, c.second}) {
      CHTTPMessage ping(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
      ASSERT_EQ(raw.Send(ping), 0) << c.what;
      EXPECT_EQ(raw.ReceiveResult(), expected) << c.what;
    }
  }
}

TEST(ServerHandle, ASilentClientHoldsUpNobody) {
  TestServer server;
  RawClient silent(server.port);  // connected, never sends a byte
  ASSERT_EQ(silent.opened, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // accepted by now
  // Served on a thread of its own: a wait here would mean the accept loop is stuck.
  auto served = std::async(std::launch::async, [&] {
    Client client(server.port, true);
    int rc = client.Connect(0);
    if (rc == 0) client.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
    return rc;
  });
  ASSERT_EQ(served.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(served.get(), 0);
}

TEST(ServerHandle, AConnectWhoseAnswerCannotBeSentLeavesNoConnection) {
  CServer server;
  QVRef<CServerConnectionFactory> factory(new CServerConnectionFactory());
  QVRef<CBaseMsgBroadcaster> broadcaster(new CBaseMsgBroadcaster());
  ASSERT_EQ(broadcaster->Initialize(), 0);
  ASSERT_EQ(server.Initialize(broadcaster.get(), factory.get(), 0), 0);
  // The request can be read, the answer cannot be written.
  const std::string text = "GET /server?cmd=connect&api-version=0 HTTP/1.1\r\n\r\n";
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  QVStreamSetReadOnly(stream, true);
  EXPECT_NE(server.StartConnection(stream), 0);
  EXPECT_EQ(server.GetConnectionCount(), 0);
  QVStreamRelease(stream);

  const auto start = std::chrono::steady_clock::now();
  server.Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ServerHandle, DestroyingAServerWhoseAcceptLoopEndedWaitsForFirstRequests) {
  QVRef<CServerConnectionFactory> factory(new CServerConnectionFactory());
  QVRef<CBaseMsgBroadcaster> broadcaster(new CBaseMsgBroadcaster());
  ASSERT_EQ(broadcaster->Initialize(), 0);
  auto* server = new CBaseServer();  // shut down by nothing but its destructor
  ASSERT_EQ(server->Initialize(broadcaster.get(), factory.get(), 0), 0);
  ASSERT_EQ(server->StartListening(0), 0);
  {
    RawClient silent(server->GetPort());  // its first request is being waited for
    ASSERT_EQ(silent.opened, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The accept loop fails and ends by itself.
    int listening = -1;
    for (int fd = 0; fd < 1024 && listening < 0; ++fd) {
      sockaddr_in address{};
      socklen_t length = sizeof address;
      int accepting = 0;
      socklen_t size = sizeof accepting;
      if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
          ntohs(address.sin_port) == server->GetPort() &&
          getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 && accepting)
        listening = fd;
    }
    ASSERT_GE(listening, 0);
    shutdown(listening, SHUT_RDWR);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    delete server;  // cuts the silent client's first request and waits for it
  }
  // The silent client has gone: nothing may touch the server now.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(ServerHandle, FirstRequestOfAnyUriStartsAConnection) {
  const int createdBefore = TheCounters().created.load();
  const int endedBefore = TheCounters().ended.load();
  {
    TestServer server;
    RawClient raw(server.port);
    int thread = 0;
    for (int i = 1; i <= 3; ++i) {
      CHTTPMessage ping(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
      ASSERT_EQ(raw.Send(ping), 0);
      QVRef<CHTTPMessage> answer;
      ASSERT_EQ(raw.Receive(answer), 0);
      EXPECT_EQ(StringField(*answer.get(), CFSTR("uri")), "layers");
      EXPECT_EQ(IntField(*answer.get(), CFSTR("seq")), i);  // the same connection each time
      if (i == 1) thread = IntField(*answer.get(), CFSTR("thread"));
      EXPECT_EQ(IntField(*answer.get(), CFSTR("thread")), thread);
    }
    EXPECT_EQ(TheCounters().created.load(), createdBefore + 1);
  }
  EXPECT_EQ(TheCounters().ended.load(), endedBefore + 1);
}

TEST(ServerHandle, ShutdownWithIdleClientsReturnsPromptly) {
  auto* server = new TestServer();
  Client a(server->port, true), b(server->port, true);
  ASSERT_EQ(a.Connect(0), 0);
  ASSERT_EQ(b.Connect(0), 0);
  RawClient silent(server->port);  // connected, never sends its first request
  ASSERT_EQ(silent.opened, 0);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(QVServerShutdown(server->server), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2));

  // The clients' next reads fail.
  QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
  EXPECT_NE(answer->Read(a.GetCmdStream()), 0);
  EXPECT_NE(answer->Read(silent.stream), 0);
  delete server;
}

TEST(ServerHandle, IdleClientIsServedAfterALongPause) {
  QVServerLimits limits = QVServerGetDefaultLimits();
  limits.requestTimeLimitMs = 200;  // applies from a request's first byte, not to idle time
  TestServer server(InstallEcho, nullptr, &limits);
  Client client(server.port, true);
  ASSERT_EQ(client.Connect(0), 0);
  int rc = 0;
  client.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
  ASSERT_EQ(rc, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  QVRef<CHTTPMessage> answer = client.Ask(CFSTR("layers"), CFSTR("again"), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(StringField(*answer.get(), CFSTR("cmd")), "again");
}

TEST(ServerHandle, PortZeroReportsTheChosenPortAndNullArgumentsAreRefused) {
  TestServer server;
  EXPECT_GT(server.port, 0);
  EXPECT_EQ(QVServerInitialize(nullptr), kQVResultBadParam);
  EXPECT_EQ(QVServerGetListeningPort(nullptr), 0);
  EXPECT_EQ(QVServerConnectionSetCallbacks(nullptr, nullptr, nullptr), kQVResultBadParam);
  EXPECT_EQ(QVServerConnectionGetListeningStream(nullptr), nullptr);
  QVServerLimits zero{};
  EXPECT_EQ(QVServerSetLimits(server.server, &zero), kQVResultBadParam);
}
