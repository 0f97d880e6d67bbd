// Plain baseline server: accept loop on a thread, one detached thread per connection,
// buffered reads of start line, headers and Content-Length body, one send per answer.
#include "PlainServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace msgbench {

// Start binds a loopback socket and leaves accepting to a background thread, which hands each
// connection to Serve on a thread of its own. Serve answers requests in turn until the peer closes
// or a call fails, and reads the stored answers without a lock because nothing changes them after
// construction. The threads are detached and use the server through a plain pointer, so the object
// must outlive them.
PlainServer::PlainServer(std::string small, std::string large) : fSmall(std::move(small)), fLarge(std::move(large)) {}

PlainServer::~PlainServer() {
  // Makes the accept4 that Accept is blocked in fail, which ends its loop.
  if (fListen >= 0) shutdown(fListen, SHUT_RDWR);
}

uint16_t PlainServer::Start() {
  fListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(fListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fListen, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || listen(fListen, 128) != 0) return 0;
  socklen_t len = sizeof sin;
  // The bind used port 0, so the kernel chose the port and it has to be read back.
  getsockname(fListen, reinterpret_cast<sockaddr*>(&sin), &len);
  std::thread([this] { Accept(); }).detach();
  return ntohs(sin.sin_port);
}

void PlainServer::Accept() {
  for (;;) {
    int fd = accept4(fListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread(Serve, fd, this).detach();
  }
}

void PlainServer::Serve(int fd, const PlainServer* self) {
  std::string buffer;
  char chunk[65536];
  for (;;) {
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        close(fd);
        return;
      }
      buffer.append(chunk, static_cast<size_t>(n));
    }
    size_t length = 0;
    size_t at = buffer.find("Content-Length: ");
    // The match is case-sensitive and must lie before headEnd, so the same text in a body is
    // ignored; 16 is the length of the searched string.
    if (at != std::string::npos && at < headEnd) length = std::strtoul(buffer.c_str() + at + 16, nullptr, 10);
    // Decided before the request is erased from the buffer. "/tile" must be followed by a query or
    // a space, so "/tiles" gets the small answer.
    const bool large = buffer.compare(0, 10, "GET /tile?") == 0 || buffer.compare(0, 10, "GET /tile ") == 0;
    const size_t total = headEnd + 4 + length;
    while (buffer.size() < total) {
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        close(fd);
        return;
      }
      buffer.append(chunk, static_cast<size_t>(n));
    }
    // Reads here are not capped at the request's end, so any surplus stays as the start of the
    // next request.
    buffer.erase(0, total);
    const std::string& answer = large ? self->fLarge : self->fSmall;
    size_t done = 0;
    while (done < answer.size()) {
      ssize_t n = send(fd, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
      if (n <= 0) {
        close(fd);
        return;
      }
      done += static_cast<size_t>(n);
    }
  }
}

}  // namespace msgbench
