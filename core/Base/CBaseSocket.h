// The IPv4 TCP endpoint of the local message protocol: loopback listening, connecting
// with a time-out, accepting, and buffered reads for line-by-line parsing.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CBaseCore.h"

class CBaseSocket : public CBaseCore {
 public:
  static constexpr size_t kBufferSize = 32768;
  static constexpr int kConnectTimeoutSeconds = 10;

  CBaseSocket();
  ~CBaseSocket() override;

  static int Initialize() { return 0; }
  // The connect limit of the Opens that follow, in milliseconds: tests that only need a
  // connection to time out shorten it (0 restores kConnectTimeoutSeconds).
  static void SetConnectTimeoutForTesting(int milliseconds);
  static int GetLastError();
  // Maps the errno of a failed connection, send or receive onto the codes the core reports
  // (57 peer closed, 60 timed out).
  static int MapError(int error);

  void SetSocket(int descriptor);
  int GetDescriptor() const { return fDescriptor.load(std::memory_order_relaxed); }

  int SetAddress(CFDataRef address);
  int SetAddress(const sockaddr_in& address);
  int SetAddress(CFStringRef text, uint16_t port);
  int SetAddressLoopback(uint16_t port);
  int SetAddressAny(uint16_t port);
  int SetAddressHostName(CFStringRef name, uint16_t port);
  CFDataRef GetAddress() const { return fPeerAddress; }
  int SetTimeouts(int32_t sendSeconds, int32_t receiveSeconds);
  // A moment on the steady clock (nanoseconds, 0: none) after which every read fails with
  // 60 instead of waiting on: bounds the whole of an answer, however slowly it arrives.
  void SetReceiveDeadline(int64_t steadyNs) { fReceiveDeadline.store(steadyNs, std::memory_order_relaxed); }

  int Open();
  int Listen(uint16_t port, int backlog);
  int Accept(CBaseSocket** outSocket);
  int GetPort(uint16_t* outPort);
  uint16_t Port() const { return fPort; }

  int ReadChunk(void* buffer, bool readAll, uint64_t* count);
  int ReadChar(char* outChar);
  int WriteChunk(const void* bytes, uint64_t* count);
  // Whether the peer has closed its end or the connection failed, so that nothing more can come
  // from it: looked at without reading or waiting. Bytes still to be read count as not closed.
  bool PeerHasClosed();

  static int GetAddrInfo(CFStringRef host, char* out);

  int Close();

 private:
  // Holds the descriptor for one blocking call. Close from another thread shuts the
  // connection down at once (waking the call) but closes the descriptor only after the
  // last such call has returned, so a descriptor number is never reused under a caller.
  class Use {
   public:
    explicit Use(CBaseSocket& socket);
    ~Use();
    int fd() const { return fFd; }

   private:
    CBaseSocket& fSocket;
    int fFd;
  };

  void ApplyTimeouts(int descriptor);
  void CloseDescriptor();
  void EmptyBuffer() { fBufferLength = fReadPos = 0; }
  int Receive(void* buffer, uint64_t want, bool readAll, uint64_t* got);

  std::atomic<int> fDescriptor{-1};    // -1 when there is none
  std::mutex fUseLock;                 // guards the two fields below and descriptor changes
  int fUsers = 0;                      // blocking calls using the descriptor
  std::vector<int> fPendingClose;      // shut-down descriptors to close when fUsers drops to 0
  unsigned char fBuffer[kBufferSize];  // receive buffer of ReadChar
  uint64_t fBufferLength = 0;
  uint64_t fReadPos = 0;
  CFDataRef fPeerAddress = nullptr;
  sockaddr_in fListenAddress{};
  bool fListenAddressSet = false;
  int32_t fSendTimeout = 0;
  int32_t fReceiveTimeout = 0;
  std::atomic<int64_t> fReceiveDeadline{0};
  uint16_t fPort = 0;
};
