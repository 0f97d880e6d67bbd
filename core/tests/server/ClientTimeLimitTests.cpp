// The client side bounds how long an answer may take: a server that accepts and never
// answers, or answers a byte at a time, gives 60 within the request's limit, and the
// client is disconnected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerTestSupport.h"

using namespace srvtest;

namespace {

// A loopback listener that takes connections and then, when dribble is set, writes the
// start of an answer one byte every 50 ms; it never finishes one.
class MuteServer {
 public:
  explicit MuteServer(bool dribble) {
    fListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(fListen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fListen, 4), 0);
    EXPECT_EQ(getsockname(fListen, reinterpret_cast<sockaddr*>(&address), &size), 0);
    port = ntohs(address.sin_port);
    if (dribble) {
      fThread = std::thread([this] {
        int peer = accept(fListen, nullptr, nullptr);
        const std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        for (size_t i = 0; peer >= 0 && !fStop.load(); i = (i + 1) % text.size()) {
          (void)send(peer, text.data() + i, 1, MSG_NOSIGNAL);
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (peer >= 0) close(peer);
      });
    }
  }
  ~MuteServer() {
    fStop = true;
    shutdown(fListen, SHUT_RDWR);
    if (fThread.joinable()) fThread.join();
    close(fListen);
  }
  uint16_t port = 0;

 private:
  int fListen = -1;
  std::atomic<bool> fStop{false};
  std::thread fThread;
};

TEST(ClientTimeLimit, AnAnswerThatDoesNotComeWholeGives60AndDisconnects) {
  for (bool dribble : {false, true}) {
    MuteServer server(dribble);
    QVRef<CBaseServerAPI> client(new CBaseServerAPI());
    QVStreamRef stream = nullptr;
    ASSERT_EQ(CBaseServerAPI::CreateLoopbackStream(server.port, &stream), 0);
    client->SetCmdStream(stream);
    QVStreamRelease(stream);
    ASSERT_EQ(QVStreamOpen(client->GetCmdStream()), 0);
    CHTTPMessage request(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
    CHTTPMessage answer(kHTTPMessageResponse);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client->SendRequest(request, answer, 400), kQVResultConnectTimedOut) << dribble;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(390)) << dribble;
    EXPECT_LT(took, std::chrono::seconds(3)) << dribble;
    EXPECT_EQ(client->GetCmdStream(), nullptr) << "the connection is closed";
  }
}

TEST(ClientTimeLimit, AnswersWithinTheLimitAreRead) {
  TestServer server;
  Client client(server.port, false);
  ASSERT_EQ(QVStreamOpen(client.GetCmdStream()), 0);
  for (uint32_t limit : {0u, 5000u, CBaseServerAPI::kDefaultAnswerTimeLimitMs}) {
    CHTTPMessage request(kHTTPMethodGet, CFSTR("layers"), CFSTR("ping"));
    CHTTPMessage answer(kHTTPMessageResponse);
    ASSERT_EQ(client.SendRequest(request, answer, limit), 0) << limit;
    EXPECT_EQ(StringField(answer, CFSTR("cmd")), "ping");
  }
}

}  // namespace
