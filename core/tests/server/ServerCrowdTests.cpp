// A crowd of peers without the token (sockets held silent, requests dribbled at a byte a
// second) must not delay a client that has it: each of its answers comes within 100 ms at the
// 99th percentile, and the figure is printed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "QVUtilsServerData.h"
#include "ServerTestSupport.h"

using namespace srvtest;

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Opens count sockets towards the port without waiting for each connection to complete.
std::vector<int> OpenMany(uint16_t port, int count) {
  std::vector<int> fds;
  const sockaddr_in address = Loopback(port);
  for (int i = 0; i < count; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) break;
    (void)connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    fds.push_back(fd);
  }
  return fds;
}

// Waits until every socket has finished connecting (or been closed by the server after).
bool AllConnected(const std::vector<int>& fds, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (int fd : fds) {
    pollfd ready{fd, POLLOUT, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return false;
  }
  return true;
}

// Milliseconds from the start of a new connection until the first bytes of a successful
// answer to a request carrying the token; a large number when none comes within two seconds.
double TimeOneRequest(uint16_t port, const std::string& request) {
  const auto start = std::chrono::steady_clock::now();
  const sockaddr_in address = Loopback(port);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  double ms = 1e9;
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    pollfd answer{fd, POLLIN, 0};
    char head[12];
    if (poll(&answer, 1, 2000) == 1 && recv(fd, head, sizeof head, MSG_WAITALL) == sizeof head &&
        std::string(head + 9, 3) == "200")
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  if (fd >= 0) close(fd);
  return ms;
}

TEST(ServerCrowd, SilentAndSlowPeersDoNotDelayAClientWithTheToken) {
  CFStringRef token = nullptr;
  ASSERT_EQ(QVUtilsCreateServerToken(&token), 0);
  TestServer server(InstallEcho, token);

  std::vector<int> silent = OpenMany(server.port, 1000);
  std::vector<int> slow = OpenMany(server.port, 300);
  ASSERT_EQ(silent.size() + slow.size(), 1300u) << "too few descriptors for the crowd";
  // The slow peers send a request without the token, one byte per peer per second.
  std::atomic<bool> stop{false};
  std::thread dribbler([&] {
    const std::string text = "GET /layers?cmd=ping HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
    for (size_t at = 0; !stop.load(); at = (at + 1) % text.size()) {
      for (int fd : slow) (void)send(fd, text.data() + at, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      for (int i = 0; i < 20 && !stop.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // The crowd is in place once every connection has been made (the kernel repeats a connect
  // whose first attempt found the server's queue full); the server then takes what is left.
  ASSERT_TRUE(AllConnected(silent, 30000) && AllConnected(slow, 30000)) << "the crowd never got through";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  const std::string request = "GET /layers?cmd=ping&token=" + Text(token) + " HTTP/1.1\r\n\r\n";
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) times.push_back(TimeOneRequest(server.port, request));
  std::sort(times.begin(), times.end());
  const double p50 = times[times.size() / 2];
  const double p99 = times[(times.size() * 99 + 99) / 100 - 1];
  std::printf(
      "answers to a client with the token beside 1000 silent and 300 slow peers: p50 %.2f ms, "
      "p99 %.2f ms, worst %.2f ms\n",
      p50, p99, times.back());
  EXPECT_LT(p99, 100.0);

  stop = true;
  dribbler.join();
  for (int fd : silent) close(fd);
  for (int fd : slow) close(fd);
  CFRelease(token);
}

}  // namespace
