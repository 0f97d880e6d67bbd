// The "server" handshake and the client end: connection ids per server, a protocol version
// mismatch, listener attachment, commands that get no answer, connecting without a server,
// and listening on the loopback address only.
#include <fstream>
#include <sstream>

#include "ServerTestSupport.h"

using namespace srvtest;

TEST(Handshake, ClientsGetConsecutiveConnectionIDs) {
  TestServer server;
  Client first(server.port, true), second(server.port, true);
  ASSERT_EQ(first.Connect(0), 0);
  ASSERT_EQ(second.Connect(0), 0);
  EXPECT_EQ(Text(first.GetConnectionID()), "connection-id-0");
  EXPECT_EQ(Text(second.GetConnectionID()), "connection-id-1");

  // Requests on the command stream are served, one after the other, by one thread.
  int rc = 0;
  QVRef<CHTTPMessage> a = first.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
  ASSERT_EQ(rc, 0);
  QVRef<CHTTPMessage> b = first.Ask(CFSTR("layers"), CFSTR("pong"), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(StringField(*b.get(), CFSTR("cmd")), "pong");
  EXPECT_EQ(IntField(*a.get(), CFSTR("seq")), 1);
  EXPECT_EQ(IntField(*b.get(), CFSTR("seq")), 2);
  EXPECT_EQ(IntField(*a.get(), CFSTR("thread")), IntField(*b.get(), CFSTR("thread")));
}

TEST(Handshake, VersionMismatchIsAnsweredButTheClientLetsGo) {
  TestServer server;
  Client client(server.port, true);
  EXPECT_EQ(client.Connect(3), kQVResultVersionMismatch);
  EXPECT_EQ(client.GetCmdStream(), nullptr);
  EXPECT_EQ(client.GetMsgStream(), nullptr);

  // The server answered with an id all the same: the next client gets the next one.
  RawClient raw(server.port);
  CHTTPMessage connect(kHTTPMethodGet, kURIServer, kCmdConnect);
  connect.SetParam(kParamAPIVersion, 3);
  ASSERT_EQ(raw.Send(connect), 0);
  QVRef<CHTTPMessage> answer;
  ASSERT_EQ(raw.Receive(answer), 0);
  ASSERT_NE(answer->GetBaseResponse(), nullptr);
  EXPECT_EQ(answer->GetBaseResponse()->GetResult(), kQVResultVersionMismatch);
  EXPECT_EQ(Text(answer->GetBaseResponse()->GetConnectionID()), "connection-id-1");
}

TEST(Handshake, ListenerAttachesOnlyToAKnownConnection) {
  std::atomic<QVServerConnectionRef> seen{nullptr};
  static std::atomic<QVServerConnectionRef>* sSeen;
  sSeen = &seen;
  // The test holds its own reference: the handle is used from this thread.
  auto remember = [](QVServerConnectionRef c, QVHttpMessageRef r, void* x) {
    QVServerConnectionRetain(c);
    sSeen->store(c);
    return InstallEcho(c, r, x);
  };
  TestServer server(remember);

  Client client(server.port, false);
  ASSERT_EQ(client.Connect(0), 0);  // without a message stream
  int rc = 0;
  client.Ask(CFSTR("layers"), CFSTR("ping"), &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(seen.load(), nullptr);
  EXPECT_EQ(QVServerConnectionGetListeningStream(seen.load()), nullptr);

  // An unknown id is answered with 0 and attaches nothing.
  RawClient stray(server.port);
  CHTTPMessage listen(kHTTPMethodGet, kURIServer, kCmdConnectListener);
  listen.SetParam(kParamConnectionID, CFSTR("connection-id-99"));
  ASSERT_EQ(stray.Send(listen), 0);
  EXPECT_EQ(stray.ReceiveResult(), 0);

  RawClient late(server.port);
  CHTTPMessage attach(kHTTPMethodGet, kURIServer, kCmdConnectListener);
  attach.SetParam(kParamConnectionID, client.GetConnectionID());
  ASSERT_EQ(late.Send(attach), 0);
  EXPECT_EQ(late.ReceiveResult(), 0);
  EXPECT_NE(QVServerConnectionGetListeningStream(seen.load()), nullptr);
  QVServerConnectionRelease(seen.load());
}

TEST(Handshake, OtherServerCommandsGetNoAnswer) {
  TestServer server;
  RawClient raw(server.port);
  CHTTPMessage odd(kHTTPMethodGet, kURIServer, CFSTR("reboot"));
  ASSERT_EQ(raw.Send(odd), 0);
  QVRef<CHTTPMessage> answer;
  EXPECT_EQ(raw.Receive(answer), kQVResultPeerClosed);
}

TEST(Handshake, ConnectDisconnectWithoutAServer) {
  uint16_t port;
  {
    TestServer gone;
    port = gone.port;
  }
  Client client(port, true);
  int rc = client.Connect(0);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(client.GetCmdStream(), nullptr);
  EXPECT_EQ(client.Disconnect(), 0);
  EXPECT_EQ(client.Disconnect(), 0);
}

TEST(Handshake, OnlyTheLoopbackAddressIsServed) {
  QVServerRef server = QVServerCreate();
  ASSERT_EQ(QVServerInitialize(server), 0);
  EXPECT_EQ(QVServerStartListening(server, kQVServerListenAny, 0), kQVResultUnsupported);
  EXPECT_EQ(QVServerStartListening(server, 7, 0), kQVResultUnsupported);
  ASSERT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
  const uint16_t port = QVServerGetListeningPort(server);
  EXPECT_NE(port, 0);

  // The kernel's table of listening sockets: local address 127.0.0.1 (0100007F), state 0A.
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  int listening = 0;
  while (std::getline(tcp, line)) {
    std::istringstream words(line);
    std::string slot, local, remote, state;
    words >> slot >> local >> remote >> state;
    if (local.size() > 5 && local.substr(local.size() - 5) == wanted && state == "0A") {
      EXPECT_EQ(local.substr(0, 8), "0100007F");
      ++listening;
    }
  }
  EXPECT_EQ(listening, 1);
  QVServerShutdown(server);
  QVServerRelease(server);
}
