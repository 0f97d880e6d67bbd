// Loopback sockets: address layout, loopback-only listening without port sharing, transfers,
// peer-closed (57) and connect time-out (60), partial reads that keep the rest, socket streams.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CBaseSocket.h"
#include "QVSocket.h"
#include "QVStream.h"
#include "ZelkTestSupport.h"

namespace {

// Tests use the handle as the CBaseSocket object itself to reach GetDescriptor. The cast takes no
// reference, so the pointer holds only while the handle is still owned.
CBaseSocket* Impl(QVSocketRef s) { return reinterpret_cast<CBaseSocket*>(s); }

// A listener on 127.0.0.1, a client connected to it and the server side of that connection.
class Connected : public ::testing::Test {
 protected:
  // Port 0 lets the system choose, so the client can only learn the port from the listener after
  // Listen. One thread suffices for both ends: the kernel completes the connection into the
  // listener's backlog, and Accept picks it up afterwards.
  void SetUp() override {
    listener = QVSocketCreate();
    ASSERT_EQ(QVSocketSetAddressLoopback(listener, 0), 0);
    ASSERT_EQ(QVSocketListen(listener, 0, kQVSocketListenBacklog), 0);
    client = QVSocketCreate();
    ASSERT_EQ(QVSocketSetAddressLoopback(client, static_cast<uint16_t>(QVSocketGetPort(listener))), 0);
    ASSERT_EQ(QVSocketOpen(client), 0);
    ASSERT_EQ(QVSocketAccept(listener, &server), 0);
    ASSERT_NE(server, nullptr);
  }
  // Runs even when a fatal assertion ends SetUp early, and server is then still null. A test that
  // closes a socket keeps its reference, which is dropped here.
  void TearDown() override {
    if (server) QVSocketRelease(server);
    QVSocketRelease(client);
    QVSocketRelease(listener);
  }
  // n goes in as the size to write and comes back as the count written. A failed assertion leaves
  // only this helper; the calling test goes on.
  static void Send(QVSocketRef s, const std::string& text) {
    uint64_t n = text.size();
    ASSERT_EQ(QVSocketWriteChunk(s, text.data(), &n), 0);
    ASSERT_EQ(n, text.size());
  }
  // The buffer is cut to the count reported, also when the read fails, so a caller can check both
  // the error and the bytes that came before it. EXPECT is needed here because ASSERT cannot be
  // used in a function that returns a value.
  static std::string Read(QVSocketRef s, uint64_t count, bool readAll, int expect = 0) {
    std::string buf(count, '\0');
    uint64_t n = count;
    EXPECT_EQ(QVSocketReadChunk(s, buf.data(), readAll, &n), expect);
    buf.resize(n);
    return buf;
  }

  QVSocketRef listener = nullptr;
  QVSocketRef client = nullptr;
  QVSocketRef server = nullptr;
};

}  // namespace

TEST(Socket, LoopbackAddressHasTheLinuxSockaddrLayout) {
  QVSocketRef s = QVSocketCreate();
  ASSERT_EQ(QVSocketSetAddressLoopback(s, 8080), 0);
  CFDataRef data = QVSocketGetAddressData(s);
  ASSERT_NE(data, nullptr);
  const UInt8* p = CFDataGetBytePtr(data);
  std::vector<uint8_t> bytes(p, p + CFDataGetLength(data));
  // The family AF_INET is 2 in little-endian host order, hence 2, 0. The port is in network order:
  // 31 * 256 + 144 = 8080. Then come the four address bytes and eight bytes of zero padding, 16 in
  // all.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 31, 144, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

  ASSERT_EQ(QVSocketSetAddress(s, CFSTR("10.1.2.3"), 1), 0);
  // Byte 4 is the first number of the address, after two bytes of family and two of port.
  EXPECT_EQ(CFDataGetBytePtr(QVSocketGetAddressData(s))[4], 10);
  EXPECT_EQ(QVSocketSetAddress(s, CFSTR("not an address"), 1), 1005);
  QVSocketRelease(s);
}

TEST(Socket, TheAnyAddressIsRefused) {
  QVSocketRef s = QVSocketCreate();
  EXPECT_EQ(QVSocketSetAddressAny(s, 80), 1025);
  // The refusal must also leave the socket without an address, not with a half-set one.
  EXPECT_EQ(QVSocketGetAddressData(s), nullptr);
  QVSocketRelease(s);
}

TEST(Socket, ListensOnLoopbackOnAPortOfItsOwn) {
  QVSocketRef s = QVSocketCreate();  // no address chosen: still loopback only
  ASSERT_EQ(QVSocketListen(s, 0, kQVSocketListenBacklog), 0);
  int port = QVSocketGetPort(s);
  ASSERT_GT(port, 0);
  ASSERT_LE(port, 65535);

  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  // Asks the kernel what was really bound, so the check does not rest on what the socket object
  // says about itself.
  ASSERT_EQ(getsockname(Impl(s)->GetDescriptor(), reinterpret_cast<sockaddr*>(&bound), &len), 0);
  EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(ntohs(bound.sin_port), port);
  // Starts at 1 so that the 0 expected below can only come from getsockopt.
  int reusePort = 1;
  len = sizeof reusePort;
  ASSERT_EQ(getsockopt(Impl(s)->GetDescriptor(), SOL_SOCKET, SO_REUSEPORT, &reusePort, &len), 0);
  EXPECT_EQ(reusePort, 0);

  // Nobody else can take the port while the server listens on it.
  QVSocketRef second = QVSocketCreate();
  EXPECT_EQ(QVSocketListen(second, static_cast<uint16_t>(port), kQVSocketListenBacklog), EADDRINUSE);
  int raw = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  // Linux shares a port through SO_REUSEPORT only when both sockets set it, and SO_REUSEADDR does
  // not help against a socket that is listening. With both set here, the bind still fails as long
  // as the listener left SO_REUSEPORT off.
  setsockopt(raw, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
  setsockopt(raw, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  EXPECT_NE(bind(raw, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
  close(raw);

  QVSocketRelease(second);
  QVSocketRelease(s);
}

TEST_F(Connected, BytesTravelBothWays) {
  Send(client, "ping");
  EXPECT_EQ(Read(server, 4, true), "ping");
  Send(server, "pong!");
  EXPECT_EQ(Read(client, 5, true), "pong!");
}

TEST_F(Connected, DescriptorsAreCloseOnExecWithNoDelay) {
  // The server's descriptor comes from accept and the other two from creating a socket. Linux does
  // not pass close-on-exec on to an accepted descriptor, so each way of getting one is checked.
  for (QVSocketRef s : {listener, client, server}) {
    int fd = Impl(s)->GetDescriptor();
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    int noDelay = 0;
    socklen_t len = sizeof noDelay;
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len), 0);
    EXPECT_NE(noDelay, 0);
  }
}

TEST_F(Connected, ReadCharThenPeerClosedGives57) {
  Send(server, "AB");
  QVSocketClose(server);
  char c = 0;
  ASSERT_EQ(QVSocketReadChar(client, &c), 0);
  EXPECT_EQ(c, 'A');
  ASSERT_EQ(QVSocketReadChar(client, &c), 0);
  EXPECT_EQ(c, 'B');
  // The close does not discard bytes already sent: A and B arrive first, and only the read after
  // them reports the closed peer.
  EXPECT_EQ(QVSocketReadChar(client, &c), kQVResultPeerClosed);
  EXPECT_EQ(QVSocketClose(server), 0) << "closing twice is harmless";
}

TEST_F(Connected, ReadOfFewerBytesThanBufferedKeepsTheRest) {
  Send(server, "HELLOWORLD");
  char c = 0;
  ASSERT_EQ(QVSocketReadChar(client, &c), 0);  // receives the whole message into the buffer
  EXPECT_EQ(c, 'H');
  // After H the buffer holds ELLOWORLD. Taking 3 bytes must leave OWORLD for the next read;
  // dropping the remainder would leave that read waiting for bytes that were already received.
  EXPECT_EQ(Read(client, 3, false), "ELL");
  EXPECT_EQ(Read(client, 6, true), "OWORLD");
}

TEST_F(Connected, ReadAllTakesTheBufferedBytesThenReceivesTheRest) {
  Send(server, "AB");
  char c = 0;
  ASSERT_EQ(QVSocketReadChar(client, &c), 0);
  // B is already buffered when the read of 5 starts, and CDEF is sent only 50 ms later. The read
  // must therefore hand out B and then block for the other four bytes, not return with one.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Send(server, "CDEF");
  });
  EXPECT_EQ(Read(client, 5, true), "BCDEF");
  later.join();
}

TEST_F(Connected, PeerClosedDuringReadAllGives57WithTheCountSoFar) {
  Send(server, "xyz");
  QVSocketClose(server);
  EXPECT_EQ(Read(client, 10, true, kQVResultPeerClosed), "xyz");
}

TEST_F(Connected, WritingToAClosedPeerGives57AndDoesNotKillTheProcess) {
  QVSocketClose(server);
  std::string chunk(65536, 'z');
  int rc = 0;
  // The first writes may succeed, because the kernel takes bytes before the peer's reset arrives.
  // The loop goes on until one fails, for at most 200 chunks of 64 KB. Such a write raises SIGPIPE
  // by default, which would end the process before the check below.
  for (int i = 0; i < 200 && rc == 0; ++i) {
    uint64_t n = chunk.size();
    rc = QVSocketWriteChunk(client, chunk.data(), &n);
  }
  EXPECT_EQ(rc, kQVResultPeerClosed);
}

// Waits until the thread `tid` of this process sits in the system call `number` (its
// /proc/self/task/TID/syscall line starts with the number), for at most ten seconds.
bool WaitUntilInSyscall(pid_t tid, long number) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
  // The space after the number keeps a short number from matching a longer one that begins with
  // the same digits, such as 28 and 288.
  const std::string prefix = std::to_string(number) + " ";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    // Read as a stream: the file tells no size and cannot be sought to its end.
    std::ifstream in(path);
    std::string line;
    // rfind with position 0 matches only at the start of the line. While the thread is running,
    // the file holds the word "running" instead of a number, so the loop tries again.
    if (std::getline(in, line) && line.rfind(prefix, 0) == 0) return true;
    std::this_thread::yield();
  }
  return false;
}

TEST_F(Connected, CloseFromAnotherThreadWakesABlockedAccept) {
  // Closing a listener while a thread waits in accept is how a server stops: the waiter gets
  // "closed", and nothing is logged as a failure.
  zelktest::LogCapture log;
  int rc = -2;
  std::atomic<pid_t> waiterId{0};
  std::thread waiter([&] {
    // The kernel's thread id is what names the directory under /proc/self/task. Zero means that
    // the waiter has not started yet.
    waiterId = static_cast<pid_t>(syscall(SYS_gettid));
    QVSocketRef none = nullptr;
    rc = QVSocketAccept(listener, &none);
  });
  while (waiterId.load() == 0) std::this_thread::yield();
  // Makes sure the close meets a thread already blocked in accept, not one still on its way there.
  // A fatal assertion would leave the test with the thread unjoined, and destroying a joinable
  // std::thread ends the process.
  EXPECT_TRUE(WaitUntilInSyscall(waiterId.load(), SYS_accept4));
  QVSocketClose(listener);
  waiter.join();
  EXPECT_EQ(rc, kQVResultPeerClosed);
  EXPECT_EQ(log.All().find("Accept - failed"), std::string::npos) << log.All();
}

TEST_F(Connected, CloseFromAnotherThreadEndsABlockedRead) {
  int rc = -2;
  std::thread reader([&] {
    char c = 0;
    rc = QVSocketReadChar(server, &c);
  });
  // Gives the reader time to block before the socket is closed under it. rc is read only after the
  // join, so the two threads do not race on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  QVSocketClose(server);
  reader.join();
  EXPECT_EQ(rc, kQVResultPeerClosed);
}

TEST_F(Connected, TimeOutsApplyToLaterConnectionsAndEndBlockedReadsWith60) {
  // Set on a connected socket: a receive that waits longer than that fails with 60.
  ASSERT_EQ(QVSocketSetTimeouts(server, 0, 1), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Read(server, 4, true, kQVResultConnectTimedOut), "");
  auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound sits a little under the 1 s limit to allow for timer rounding.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The connection is still usable afterwards.
  Send(client, "late");
  EXPECT_EQ(Read(server, 4, true), "late");

  // Set before Open: the new descriptor gets both values.
  QVSocketRef later = QVSocketCreate();
  ASSERT_EQ(QVSocketSetTimeouts(later, 3, 2), 0);
  // The client's address is that of the listener, so this opens another connection to it. Nobody
  // accepts it; the backlog is enough for Open to succeed.
  ASSERT_EQ(QVSocketSetAddressData(later, QVSocketGetAddressData(client)), 0);
  ASSERT_EQ(QVSocketOpen(later), 0);
  struct Option {
    int name;
    long seconds;
  } options[] = {{SO_SNDTIMEO, 3}, {SO_RCVTIMEO, 2}};
  for (const Option& o : options) {
    timeval tv{};
    socklen_t len = sizeof tv;
    ASSERT_EQ(getsockopt(Impl(later)->GetDescriptor(), SOL_SOCKET, o.name, &tv, &len), 0);
    EXPECT_EQ(tv.tv_sec, o.seconds) << o.name;
  }
  QVSocketRelease(later);
}

TEST_F(Connected, APeerAddressCopiedIntoASecondSocketReachesTheSameServer) {
  QVSocketRef second = QVSocketCreate();
  ASSERT_EQ(QVSocketSetAddressData(second, QVSocketGetAddressData(client)), 0);
  ASSERT_NE(QVSocketGetAddressData(second), nullptr);
  ASSERT_EQ(QVSocketOpen(second), 0);
  QVSocketRef secondServer = nullptr;
  // SetUp has already accepted the first connection, so this one returns the connection of the
  // second socket.
  ASSERT_EQ(QVSocketAccept(listener, &secondServer), 0);
  Send(second, "two");
  EXPECT_EQ(Read(secondServer, 3, true), "two");
  QVSocketRelease(secondServer);
  QVSocketRelease(second);
}

TEST_F(Connected, SocketStreamsHaveNoPositionAndSkipByReading) {
  QVStreamRef in = QVStreamCreateForSocket(client);
  QVStreamRef out = QVStreamCreateForSocket(server);
  ASSERT_EQ(QVStreamWrite(out, "abcdef", 6), 0);
  // Without a position to move, the skip has to read a and b and throw them away, which makes c
  // the next byte.
  ASSERT_EQ(QVStreamSkip(in, 2), 0);
  char c = 0;
  uint64_t got = 0;
  ASSERT_EQ(QVStreamRead(in, &c, 1, &got), 0);
  EXPECT_EQ(c, 'c');

  uint64_t value = 42;
  EXPECT_EQ(QVStreamGetPos(in, &value), -1);
  EXPECT_EQ(value, 0u) << "the first form hands out its zeroed value";
  value = 42;
  EXPECT_EQ(QVStreamGetPos2(in, &value), -1);
  EXPECT_EQ(value, 42u) << "the second form leaves the caller's variable";
  EXPECT_EQ(QVStreamGetLength2(in, &value), -1);
  EXPECT_EQ(QVStreamSetPos(in, 0), -1);
  // Buffer and caching settings are refused on a socket stream, while a file stream accepts both
  // with 0.
  EXPECT_EQ(QVStreamSetBuffer(in, nullptr), -1);
  EXPECT_EQ(QVStreamSetCaching(in, true), -1);
  EXPECT_FALSE(QVStreamGetData(in));
  QVStreamRelease(out);
  QVStreamRelease(in);
}

// The connection wait must not use an fd_set, which holds descriptors below 1024 only.
TEST(Socket, ConnectsOnDescriptorsAboveTheSelectLimit) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur < 1200 && limit.rlim_max >= 1200) {
    limit.rlim_cur = 1200;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur < 1200) GTEST_SKIP() << "cannot open 1200 descriptors here";
  std::vector<int> fillers;
  // open returns the lowest free descriptor, so once it gives 1100 or more, the lower numbers are
  // all taken and the sockets below land above 1024. A failed open gives -1 and ends the loop. The
  // limit of 1200 leaves room for the sockets after the fillers.
  for (int fd = 0; fd >= 0 && fd < 1100;) {
    fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) fillers.push_back(fd);
  }
  QVSocketRef listener = QVSocketCreate();
  ASSERT_EQ(QVSocketListen(listener, 0, kQVSocketListenBacklog), 0);
  QVSocketRef client = QVSocketCreate();
  ASSERT_EQ(QVSocketSetAddressLoopback(client, static_cast<uint16_t>(QVSocketGetPort(listener))), 0);
  EXPECT_EQ(QVSocketOpen(client), 0);
  // Proves that the connection really used a high descriptor; otherwise the test could pass
  // without trying the case.
  EXPECT_GE(Impl(client)->GetDescriptor(), 1024);
  QVSocketRelease(client);
  QVSocketRelease(listener);
  for (int fd : fillers) close(fd);
}

TEST(Socket, ConnectToAClosedPortIsRefused) {
  // Listening on port 0 and closing again yields a port that was free a moment ago, with no need
  // to fix a number that some other program might use.
  QVSocketRef probe = QVSocketCreate();
  ASSERT_EQ(QVSocketListen(probe, 0, 1), 0);
  uint16_t port = static_cast<uint16_t>(QVSocketGetPort(probe));
  QVSocketClose(probe);
  QVSocketRelease(probe);

  QVSocketRef s = QVSocketCreate();
  ASSERT_EQ(QVSocketSetAddressLoopback(s, port), 0);
  EXPECT_EQ(QVSocketOpen(s), ECONNREFUSED);
  QVSocketRelease(s);
}

// A listener with a backlog of 0 whose queue is already full drops further handshakes, so
// the next connection attempt gets no answer. The limit is 10 s; the attempt here waits out a
// 2 s one (a program's start beside a stopped first waits out the full 10 s in its own test).
TEST(Socket, ConnectWithoutAnswerTimesOutWith60) {
  EXPECT_EQ(CBaseSocket::kConnectTimeoutSeconds, 10);
  // The limit is set on the class and not on one socket, so it would carry over into later tests.
  // The destructor resets it even when a fatal assertion leaves the test early.
  struct ShortLimit {
    ShortLimit() { CBaseSocket::SetConnectTimeoutForTesting(2000); }
    ~ShortLimit() { CBaseSocket::SetConnectTimeoutForTesting(0); }
  } limit;
  QVSocketRef full = QVSocketCreate();
  // Linux queues one connection more than the backlog, so a backlog of 0 still takes one. The
  // first client fills that place, since nothing here accepts it.
  ASSERT_EQ(QVSocketListen(full, 0, 0), 0);
  uint16_t port = static_cast<uint16_t>(QVSocketGetPort(full));
  QVSocketRef first = QVSocketCreate();
  QVSocketSetAddressLoopback(first, port);
  ASSERT_EQ(QVSocketOpen(first), 0);

  QVSocketRef second = QVSocketCreate();
  QVSocketSetAddressLoopback(second, port);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(QVSocketOpen(second), kQVResultConnectTimedOut);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::seconds(6));  // room for a loaded machine, well short of 10 s
  QVSocketRelease(second);
  QVSocketRelease(first);
  QVSocketRelease(full);
}

TEST(Socket, LinuxErrorsMapOntoTheCoreCodes) {
  struct Case {
    int error;
    int code;
  } cases[] = {{ENOTCONN, 57},
               {ECONNRESET, 57},
               {EPIPE, 57},
               {ETIMEDOUT, 60},
               {EAGAIN, 60},
               {EWOULDBLOCK, 60},
               {ECONNREFUSED, ECONNREFUSED}};
  // EAGAIN is what a receive reports when its SO_RCVTIMEO runs out, which is why a blocked read
  // ends with 60. ECONNREFUSED has no code of its own and passes through unchanged.
  for (const Case& c : cases) EXPECT_EQ(CBaseSocket::MapError(c.error), c.code) << c.error;
}

TEST(Socket, AddressLookupGivesDottedQuadText) {
  char out[16] = "untouched";
  ASSERT_EQ(QVSocketGetAddrInfo(CFSTR("127.0.0.1"), out), 0);
  EXPECT_STREQ(out, "127.0.0.1");
  char local[16] = {};
  ASSERT_EQ(QVSocketGetAddrInfo(CFSTR("localhost"), local), 0);
  EXPECT_STREQ(local, "127.0.0.1");

  QVSocketRef s = QVSocketCreate();
  ASSERT_EQ(QVSocketSetAddressHostName(s, CFSTR("localhost"), 8080), 0);
  EXPECT_EQ(CFDataGetBytePtr(QVSocketGetAddressData(s))[4], 127);
  QVSocketRelease(s);
}

TEST_F(Connected, SocketStreamsReadLinesAndRefuseOversizedLengths) {
  QVStreamRef in = QVStreamCreateForSocket(client);
  QVStreamRef out = QVStreamCreateForSocket(server);
  ASSERT_EQ(QVStreamWriteString(out, CFSTR("GET /server HTTP/1.1\r\nHost: x\r\n\r\n")), 0);
  size_t capacity = 4;
  // The first line needs 21 bytes with its terminator, so ReadLine has to replace this 4-byte
  // buffer and update both line and capacity. It must come from malloc, and the caller frees
  // whatever line points to in the end.
  char* line = static_cast<char*>(std::malloc(capacity));
  ASSERT_EQ(QVStreamReadLine(in, &line, &capacity), 0);
  EXPECT_STREQ(line, "GET /server HTTP/1.1");
  ASSERT_EQ(QVStreamReadLine(in, &line, &capacity), 0);
  EXPECT_STREQ(line, "Host: x");
  ASSERT_EQ(QVStreamReadLine(in, &line, &capacity), 0);
  // A blank line is a successful read of an empty string, which is how the end of the headers
  // differs from a failed read.
  EXPECT_STREQ(line, "");
  std::free(line);

  // A block the peer announces beyond the stream's read limit is refused before allocating.
  QVStreamSetReadLimit(in, 1000);
  // A block is a 64-bit length followed by its bytes. 1001 is one past the limit of 1000, and no
  // bytes follow it.
  ASSERT_EQ(QVStreamWriteUInt64(out, 1001), 0);
  CFMutableDataRef data = nullptr;
  EXPECT_EQ(QVStreamReadBlockCopy(in, &data), 1006);
  EXPECT_EQ(data, nullptr);
  // The refused read took only the length off the stream, so this next length is read from its
  // first byte and the connection stays usable.
  ASSERT_EQ(QVStreamWriteUInt64(out, 3), 0);
  ASSERT_EQ(QVStreamWrite(out, "abc", 3), 0);
  ASSERT_EQ(QVStreamReadBlockCopy(in, &data), 0);
  EXPECT_EQ(CFDataGetLength(data), 3);
  CFRelease(data);

  uint64_t pos = 0;
  EXPECT_EQ(QVStreamGetPos(in, &pos), -1);
  QVStreamRef copy = nullptr;
  // A socket stream cannot be copied, unlike a file stream, whose copy gets a position of its own.
  EXPECT_EQ(QVStreamCreateCopy(in, &copy), 1025);

  QVStreamClose(out);
  uint32_t v = 0;
  // Running out of bytes on a closed connection gives 57, where the same typed read at the end of
  // a file gives -1.
  EXPECT_EQ(QVStreamReadUInt32(in, &v), kQVResultPeerClosed);
  QVStreamRelease(out);
  QVStreamRelease(in);
}
