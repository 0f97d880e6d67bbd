// TCP endpoint: connect with a 10-second limit, loopback-only listen and accept,
// receive-buffered reads and complete writes, with Linux errors mapped onto 57 and 60.
#include "CBaseSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "QVCoreTypes.h"
#include "QVLog.h"

namespace {

// Runs one IPv4 TCP connection or listener on a descriptor that another thread may close. Open,
// Listen and SetSocket retire the previous descriptor through CloseDescriptor, then install the
// new one and empty the read buffer. Accept, reads and writes hold the descriptor through Use, so
// that a close wakes them by shutdown while the number stays taken until the last user has left.
// ReadChunk hands out what ReadChar has buffered before it turns to the socket, so both can be
// mixed on one connection.
std::atomic<int> gConnectTimeoutMs{CBaseSocket::kConnectTimeoutSeconds * 1000};

// One system call moves at most this many bytes, so counts never overflow an int.
constexpr uint64_t kMaxTransfer = 1u << 30;

// With a deadline (steady clock, nanoseconds; 0 none): waits until fd has something to
// read or the deadline passes. 0 when a read may go ahead, 60 when the time is up.
int WaitForDeadline(int fd, int64_t deadline) {
  // Without a deadline recv does the waiting itself, bounded by SO_RCVTIMEO if one is set.
  if (deadline == 0) return 0;
  for (;;) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (now >= deadline) return kQVResultConnectTimedOut;
    // Rounded up to whole milliseconds, so that poll does not get 0 while time remains: 1 ns left
    // gives (1 + 999999) / 1000000 = 1. The cap keeps the value within poll's int; when it runs
    // out before the deadline, the loop waits again.
    const int64_t leftMs = std::min<int64_t>((deadline - now + 999999) / 1000000, 1 << 30);
    pollfd pfd{fd, POLLIN, 0};
    int ready = poll(&pfd, 1, static_cast<int>(leftMs));
    if (ready > 0) return 0;  // readable, closed or failed: recv tells which
    if (ready < 0 && errno != EINTR) return 0;
  }
}

// Fails when text is null or needs more than maxBytes bytes in UTF-8; the extra byte of the buffer
// is for the terminator. On failure out stays as it was.
bool UTF8Of(CFStringRef text, size_t maxBytes, std::string* out) {
  if (!text) return false;
  std::string buf(maxBytes + 1, '\0');
  if (!CFStringGetCString(text, buf.data(), static_cast<CFIndex>(buf.size()), kCFStringEncodingUTF8)) return false;
  // The buffer was made at full size, so it is cut to the converted text.
  buf.resize(std::strlen(buf.c_str()));
  *out = std::move(buf);
  return true;
}

void LogFailure(const char* text, int error) {
  CFStringRef message = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
  if (!message) return;
  // The message is an argument of %@, so a percent sign in it is not taken for a format.
  QVLogWithParams(1, nullptr, error, CFSTR("%@"), message);
  CFRelease(message);
}

int SetIntOption(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value) == 0 ? 0 : errno;
}

}  // namespace

CBaseSocket::CBaseSocket() { std::memset(fBuffer, 0, sizeof fBuffer); }

CBaseSocket::~CBaseSocket() { Close(); }

// errno belongs to the calling thread and is overwritten by later calls, so it has to be asked for
// right after the failure.
int CBaseSocket::GetLastError() { return errno; }

void CBaseSocket::SetConnectTimeoutForTesting(int milliseconds) {
  gConnectTimeoutMs.store(milliseconds > 0 ? milliseconds : kConnectTimeoutSeconds * 1000);
}

int CBaseSocket::MapError(int error) {
  switch (error) {
    // Not connected, reset and broken pipe all tell the caller the same thing: the connection is
    // gone.
    case ENOTCONN:
    case ECONNRESET:
    case EPIPE:
      return kQVResultPeerClosed;
    case ETIMEDOUT:
    // A blocking send or receive that outlasts its SO_SNDTIMEO or SO_RCVTIMEO fails with
    // EAGAIN on Linux; it is the same time-out as far as callers are concerned.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return kQVResultConnectTimedOut;
    default:
      return error;
  }
}

// The descriptor is read and the user counted under the lock that CloseDescriptor takes. A close
// therefore either comes first, and Use gets -1, or finds the user counted and puts off closing
// the number.
CBaseSocket::Use::Use(CBaseSocket& socket) : fSocket(socket) {
  std::lock_guard<std::mutex> lock(socket.fUseLock);
  fFd = socket.fDescriptor.load();
  if (fFd >= 0) ++socket.fUsers;
}

CBaseSocket::Use::~Use() {
  // Without a descriptor the constructor counted nothing, so there is nothing to take back.
  if (fFd < 0) return;
  std::lock_guard<std::mutex> lock(fSocket.fUseLock);
  // fUsers counts the calls on this object, not on one descriptor, so a replaced descriptor may
  // also wait for calls that already use its successor.
  if (--fSocket.fUsers == 0) {
    for (int pending : fSocket.fPendingClose) close(pending);
    fSocket.fPendingClose.clear();
  }
}

// Takes ownership of the descriptor. Bytes buffered from the previous connection are dropped, or
// they would be read as the start of the new one.
void CBaseSocket::SetSocket(int descriptor) {
  CloseDescriptor();
  fDescriptor.store(descriptor);
  EmptyBuffer();
}

int CBaseSocket::SetAddress(CFDataRef address) {
  // Retain before release, because the address passed in may be the one already held.
  if (address) CFRetain(address);
  if (fPeerAddress) CFRelease(fPeerAddress);
  fPeerAddress = address;
  return 0;
}

int CBaseSocket::SetAddress(const sockaddr_in& address) {
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(&address), sizeof address);
  if (!data) return kQVResultNotCreated;
  SetAddress(data);
  // The object retained the data in SetAddress, so the reference from CFDataCreate is given up
  // here.
  CFRelease(data);
  return 0;
}

int CBaseSocket::SetAddress(CFStringRef text, uint16_t port) {
  std::string address;
  in_addr parsed{};
  // inet_aton returns 0 for text that is not a numeric address; names are not looked up here. It
  // takes shortened forms too: 127.1 is 127.0.0.1.
  if (!UTF8Of(text, 255, &address) || inet_aton(address.c_str(), &parsed) == 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr = parsed;
  return SetAddress(sin);
}

// Also makes loopback the peer address, so that a following Open connects to this machine. Listen
// does not depend on this call, since it fills in its own address.
int CBaseSocket::SetAddressLoopback(uint16_t port) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  fListenAddress = sin;
  fListenAddressSet = true;
  return SetAddress(sin);
}

int CBaseSocket::SetAddressAny(uint16_t) {
  // Servers of this system are reachable from this machine only.
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

// A null name stands for this machine's own host name. The first IPv4 result becomes the peer
// address. A failure may be a core code, an errno or a getaddrinfo code, which are separate number
// ranges.
int CBaseSocket::SetAddressHostName(CFStringRef name, uint16_t port) {
  std::string host;
  if (name) {
    if (!UTF8Of(name, 1023, &host)) return kQVResultBadParam;
  } else {
    char buf[1024] = {};
    // The last byte of the zeroed buffer is kept out of reach, so the name is terminated even when
    // it fills the rest.
    if (gethostname(buf, sizeof buf - 1) != 0) return errno;
    host = buf;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0) return rc;
  // Stays the result when the list holds no IPv4 entry.
  int result = EAI_NONAME;
  for (addrinfo* ai = found; ai; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET) continue;
    // Copied, because the port is set in it and the list belongs to getaddrinfo until
    // freeaddrinfo.
    sockaddr_in sin = *reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
    sin.sin_port = htons(port);
    result = SetAddress(sin);
    break;
  }
  freeaddrinfo(found);
  return result;
}

void CBaseSocket::ApplyTimeouts(int descriptor) {
  if (descriptor < 0) return;
  // Zero sets no option, which leaves a new descriptor at the system default of waiting without
  // limit.
  if (fSendTimeout != 0) {
    timeval tv{fSendTimeout, 0};
    (void)setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  if (fReceiveTimeout != 0) {
    timeval tv{fReceiveTimeout, 0};
    (void)setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
}

// The values are kept for the descriptors of later Opens; one that is already open gets them at
// once.
int CBaseSocket::SetTimeouts(int32_t sendSeconds, int32_t receiveSeconds) {
  fSendTimeout = sendSeconds;
  fReceiveTimeout = receiveSeconds;
  ApplyTimeouts(GetDescriptor());
  return 0;
}

int CBaseSocket::Open() {
  if (!fPeerAddress) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFIndex length = CFDataGetLength(fPeerAddress);
  // The address must fit into sockaddr_storage, or the copy below would run past it.
  if (length <= 0 || length > static_cast<CFIndex>(sizeof(sockaddr_storage))) return EINVAL;
  sockaddr_storage peer{};
  std::memcpy(&peer, CFDataGetBytePtr(fPeerAddress), static_cast<size_t>(length));

  // A second Open replaces the earlier connection rather than leaking it.
  CloseDescriptor();

  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return errno;
  // The object owns the descriptor from here on, so the error returns below do not close it: the
  // next Open, Close or the destructor does.
  fDescriptor.store(fd);
  EmptyBuffer();
  ApplyTimeouts(fd);

  if (int rc = SetIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1)) return rc;
  int flags = fcntl(fd, F_GETFL);
  // Non-blocking for the connect alone, so that poll can bound the wait. The flag is cleared again
  // at the end, because reads and writes rely on calls that block.
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return errno;

  if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), static_cast<socklen_t>(length)) != 0) {
    // EINPROGRESS is the normal answer of a non-blocking connect: the attempt goes on, and poll
    // reports when it has ended.
    if (errno != EINPROGRESS) return MapError(errno);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(gConnectTimeoutMs.load());
    for (;;) {
      // Rounded up, and the deadline decides, not poll's own timing: the attempt never gives up
      // before the whole limit has passed.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return kQVResultConnectTimedOut;
      pollfd pfd{fd, POLLOUT, 0};
      int ready = poll(&pfd, 1, static_cast<int>(left));
      if (ready < 0) {
        // A signal does not end the attempt; the time left is worked out anew from the same
        // deadline.
        if (errno == EINTR) continue;
        return errno;
      }
      if (ready == 0) continue;
      break;
    }
    // Writable means that the attempt has ended, not that it succeeded. SO_ERROR holds the
    // outcome: ETIMEDOUT comes back as 60, while ECONNREFUSED passes through MapError unchanged.
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return errno;
    if (error != 0) return MapError(error);
  }
  if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) return errno;
  return 0;
}

int CBaseSocket::Listen(uint16_t port, int backlog) {
  CloseDescriptor();
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    // Saved before logging, since the calls made there may change errno.
    int error = errno;
    LogFailure("::socket(AF_INET,SOCK_STREAM,0) Failed", error);
    return error;
  }
  fDescriptor.store(fd);
  EmptyBuffer();

  // SO_REUSEADDR lets a restarted server take its port back at once; SO_REUSEPORT is never
  // set, so no other process can bind a port this server listens on.
  if (int rc = SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1)) {
    LogFailure("setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR Failed", rc);
    return rc;
  }
  if (int rc = SetIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1)) {
    LogFailure("setsockopt(mSocket, IPPROTO_TCP, TCP_NODELAY Failed", rc);
    return rc;
  }

  // Always the loopback address, whatever the socket was prepared with.
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  fListenAddress = sin;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
    int error = errno;
    LogFailure("bind Failed", error);
    return error;
  }
  uint16_t actual = 0;
  // With port 0 the system picks a free port at bind, so the real number has to be asked for
  // before Port() can report it.
  if (int rc = GetPort(&actual)) return rc;
  fPort = actual;
  if (listen(fd, backlog) != 0) {
    int error = errno;
    LogFailure("listen Failed", error);
    return error;
  }
  return 0;
}

// Blocks until a connection arrives. On success the caller owns the new socket object; on failure
// the out value is null.
int CBaseSocket::Accept(CBaseSocket** outSocket) {
  *outSocket = nullptr;
  int fd;
  {
    // The inner scope ends the use as soon as accept returns, so a close that was put off
    // meanwhile is not held up by the rest of the method.
    Use use(*this);
    do {
      fd = accept4(use.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) {
    int error = errno;
    // A listening socket closed while a thread waits in accept (a server stopping) wakes it with
    // EINVAL: the end of listening, not a failure to report.
    if (fDescriptor.load() < 0) return kQVResultPeerClosed;
    LogFailure("CBaseSocket::Accept - failed", error);
    return error;
  }
  (void)SetIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  CBaseSocket* accepted = new (std::nothrow) CBaseSocket();
  // Until SetSocket takes it over nobody owns the new descriptor, so it is closed by hand here.
  if (!accepted) {
    close(fd);
    return kQVResultNoMemory;
  }
  accepted->SetSocket(fd);
  *outSocket = accepted;
  return 0;
}

// Asks the system about the current descriptor, unlike Port(), which returns what Listen recorded.
int CBaseSocket::GetPort(uint16_t* outPort) {
  sockaddr_in sin{};
  socklen_t len = sizeof sin;
  if (getsockname(GetDescriptor(), reinterpret_cast<sockaddr*>(&sin), &len) != 0) {
    int error = errno;
    LogFailure("CBaseSocket::GetPort getsockname - failed", error);
    return error;
  }
  *outPort = ntohs(sin.sin_port);
  return 0;
}

// Adds to the count instead of setting it, so ReadChunk can total buffered and received bytes, and
// the count is right even when a later recv fails. Without readAll, the first recv that delivers
// something ends the loop.
int CBaseSocket::Receive(void* buffer, uint64_t want, bool readAll, uint64_t* got) {
  auto* out = static_cast<unsigned char*>(buffer);
  Use use(*this);
  int fd = use.fd();
  if (fd < 0) return kQVResultPeerClosed;
  while (want != 0) {
    if (int rc = WaitForDeadline(fd, fReceiveDeadline.load(std::memory_order_relaxed))) return rc;
    ssize_t n = recv(fd, out, static_cast<size_t>(std::min(want, kMaxTransfer)), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return MapError(errno);
    }
    if (n == 0) return kQVResultPeerClosed;  // orderly close by the peer
    out += n;
    *got += static_cast<uint64_t>(n);
    want -= static_cast<uint64_t>(n);
    if (!readAll) break;
  }
  return 0;
}

// The count is the wanted size on entry and the delivered size on return, also after an error.
// With 10 bytes buffered and 4 of them read, a request for 20 copies min(20, 10 - 4) = 6 and asks
// Receive for the other 14.
int CBaseSocket::ReadChunk(void* buffer, bool readAll, uint64_t* count) {
  uint64_t want = *count;
  *count = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  if (fBufferLength > fReadPos) {
    // Bytes already received for ReadChar go first; what is not asked for stays buffered.
    uint64_t take = std::min(want, fBufferLength - fReadPos);
    std::memcpy(out, fBuffer + fReadPos, static_cast<size_t>(take));
    fReadPos += take;
    if (fReadPos == fBufferLength) EmptyBuffer();
    *count = take;
    want -= take;
    out += take;
  }
  if (want == 0) return 0;
  int rc = Receive(out, want, readAll, count);
  if (rc != 0) EmptyBuffer();
  return rc;
}

bool CBaseSocket::PeerHasClosed() {
  Use use(*this);
  const int fd = use.fd();
  if (fd < 0) return true;
  for (;;) {
    char peeked = 0;
    // MSG_PEEK leaves the byte in place for the next read, and MSG_DONTWAIT returns at once
    // although the descriptor blocks.
    const ssize_t n = recv(fd, &peeked, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return false;
    if (n == 0) return true;  // the peer's orderly close, nothing left before it
    if (errno == EINTR) continue;
    // EAGAIN means an open connection with nothing to read at the moment; other errors count as
    // closed.
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

int CBaseSocket::ReadChar(char* outChar) {
  if (fReadPos >= fBufferLength) {
    EmptyBuffer();
    uint64_t got = 0;
    // One recv of up to 32768 bytes serves many characters. It does not insist on a full buffer,
    // which would block after a short message.
    int rc = Receive(fBuffer, kBufferSize, false, &got);
    if (rc != 0) return rc;
    // Set only after success, so a failed refill leaves the buffer empty and the next call tries
    // again.
    fBufferLength = got;
  }
  *outChar = static_cast<char>(fBuffer[fReadPos++]);
  return 0;
}

// send may take fewer bytes than offered, so the loop goes on with the rest. After an error the
// count tells how much the system had already accepted, not how much the peer has received.
int CBaseSocket::WriteChunk(const void* bytes, uint64_t* count) {
  uint64_t want = *count;
  *count = 0;
  auto* in = static_cast<const unsigned char*>(bytes);
  Use use(*this);
  int fd = use.fd();
  // A write of zero bytes succeeds even without a descriptor.
  if (fd < 0 && want != 0) return kQVResultPeerClosed;
  while (want != 0) {
    // MSG_NOSIGNAL: a closed peer gives EPIPE (57) instead of killing the process.
    ssize_t n = send(fd, in, static_cast<size_t>(std::min(want, kMaxTransfer)), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return MapError(errno);
    }
    in += n;
    *count += static_cast<uint64_t>(n);
    want -= static_cast<uint64_t>(n);
  }
  return 0;
}

// Gives the first IPv4 address as dotted text. All INET_ADDRSTRLEN bytes are copied, so out must
// have room for 16 whatever the length of the address.
int CBaseSocket::GetAddrInfo(CFStringRef host, char* out) {
  std::string name;
  if (!UTF8Of(host, 1023, &name)) return kQVResultBadParam;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_V4MAPPED;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (rc != 0) return rc;
  for (addrinfo* ai = found; ai; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr, text, sizeof text))
      std::memcpy(out, text, sizeof text);
    break;
  }
  freeaddrinfo(found);
  return 0;
}

void CBaseSocket::CloseDescriptor() {
  std::lock_guard<std::mutex> lock(fUseLock);
  // The first call takes the number and leaves -1, so closing again does nothing.
  int fd = fDescriptor.exchange(-1);
  if (fd < 0) return;
  // shutdown wakes a thread blocked in accept or recv on this descriptor.
  shutdown(fd, SHUT_RDWR);
  if (fUsers == 0)
    close(fd);
  else
    fPendingClose.push_back(fd);
}

// Drops the peer address as well, so an Open after Close needs a SetAddress first.
int CBaseSocket::Close() {
  CloseDescriptor();
  SetAddress(static_cast<CFDataRef>(nullptr));
  return 0;
}
