// Load generator: one thread per keep-alive connection, a blocking socket, responses framed
// by Content-Length, latencies gathered and sorted for the percentiles.
#include "LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace msgbench {

namespace {

using Clock = std::chrono::steady_clock;

// RunLoad gives each client thread its own ClientStats and a shared start and end time, and merges
// the stats only after joining, so the threads need no lock. Within a thread, RunClient connects
// once, then alternates SendAll and ReadResponse on that socket, with a buffer that carries
// surplus bytes from one response to the next. FetchOnce runs the same helpers a single time. A
// failed send or receive ends that client's run, because the position in the stream is then
// unknown.
int Connect(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  // Without this, Nagle's algorithm could hold back a small segment while earlier data is
  // unacknowledged, and the wait would be counted as server latency.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the process.
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one response; keeps bytes of a following one in buffer. The body length, or -1.
// whole (when given) receives the response's bytes.
int64_t ReadResponse(int fd, std::string& buffer, bool* ok200, std::string* whole = nullptr) {
  size_t headEnd;
  char chunk[65536];
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return -1;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  *ok200 = buffer.compare(0, 12, "HTTP/1.1 200") == 0;
  int64_t length = 0;
  // Starts after the status line. The last header's line end is the first half of the blank line,
  // so end equals headEnd there and the next step leaves the loop.
  for (size_t at = buffer.find("\r\n") + 2; at < headEnd;) {
    size_t end = buffer.find("\r\n", at);
    // For "Content-Length: 42" the line is 18 long, which passes the test, and strtoll skips the
    // space. Without the header, length stays 0.
    if (end - at > 15 && strncasecmp(buffer.data() + at, "content-length:", 15) == 0)
      length = std::strtoll(buffer.c_str() + at + 15, nullptr, 10);
    at = end + 2;
  }
  const size_t total = headEnd + 4 + static_cast<size_t>(length);
  while (buffer.size() < total) {
    // Capped at what is missing, so only the head reads above can pull in bytes of a following
    // response.
    ssize_t n = recv(fd, chunk, std::min(sizeof chunk, total - buffer.size()), 0);
    if (n <= 0) return -1;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  if (whole) whole->assign(buffer, 0, total);
  buffer.erase(0, total);
  return length;
}

struct ClientStats {
  std::vector<uint32_t> latencyNs;
  uint64_t bodyBytes = 0;
  uint64_t errors = 0;
};

void RunClient(uint16_t port, Clock::time_point start, Clock::time_point end, const std::string& first,
               const std::string& request, ClientStats* stats) {
  // Room for 1,048,576 samples is reserved before the start time, which keeps reallocation out of
  // the timed loop up to that count.
  stats->latencyNs.reserve(1 << 20);
  std::this_thread::sleep_until(start);
  int fd = Connect(port);
  if (fd < 0) {
    ++stats->errors;
    return;
  }
  std::string buffer;
  bool useFirst = true;
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    bool ok200 = false;
    int64_t length = SendAll(fd, useFirst ? first : request) ? ReadResponse(fd, buffer, &ok200) : -1;
    useFirst = false;
    if (length < 0) {
      ++stats->errors;
      break;
    }
    // A non-200 answer counts as an error but is still timed, and the connection goes on because
    // its framing is intact.
    if (!ok200) ++stats->errors;
    const auto t1 = Clock::now();
    stats->bodyBytes += static_cast<uint64_t>(length);
    stats->latencyNs.push_back(static_cast<uint32_t>(
        std::min<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count(), UINT32_MAX)));
  }
  close(fd);
}

}  // namespace

std::string FetchOnce(uint16_t port, const std::string& request) {
  int fd = Connect(port);
  if (fd < 0) return std::string();
  std::string buffer, whole;
  bool ok200 = false;
  if (!SendAll(fd, request) || ReadResponse(fd, buffer, &ok200, &whole) < 0 || !ok200) whole.clear();
  close(fd);
  return whole;
}

LoadResult RunLoad(uint16_t port, int clients, int durationMs, const std::string& firstRequest,
                   const std::string& request) {
  // Sized once before the threads start, so the pointers to its elements stay valid.
  std::vector<ClientStats> stats(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  // The 50 ms lead lets the threads be created and reserve memory before they all connect.
  const auto start = Clock::now() + std::chrono::milliseconds(50);
  const auto end = start + std::chrono::milliseconds(durationMs);
  for (int i = 0; i < clients; ++i)
    threads.emplace_back(RunClient, port, start, end, std::cref(firstRequest), std::cref(request), &stats[i]);
  for (auto& t : threads) t.join();

  LoadResult result;
  std::vector<uint32_t> all;
  for (auto& s : stats) {
    all.insert(all.end(), s.latencyNs.begin(), s.latencyNs.end());
    result.bodyBytes += s.bodyBytes;
    result.errors += s.errors;
  }
  result.requests = all.size();
  result.seconds = durationMs / 1000.0;
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    result.p50Us = all[all.size() / 2] / 1000.0;
    // With 200 samples p50 is all[100] and p99 is all[198]; the division turns nanoseconds into
    // microseconds.
    result.p99Us = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
  }
  return result;
}

}  // namespace msgbench
