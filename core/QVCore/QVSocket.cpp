// Exported socket handle functions: creation, addresses, connecting, listening and
// accepting, and the buffered transfer operations.
#include "QVSocket.h"

#include "CBaseSocket.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

CBaseSocket* SocketOf(QVSocketRef socket) { return reinterpret_cast<CBaseSocket*>(socket); }
QVSocketRef HandleOf(CBaseSocket* socket) { return reinterpret_cast<QVSocketRef>(socket); }

template <class F>
int WithSocket(QVSocketRef socket, F&& body) {
  if (!socket) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return body(SocketOf(socket)); });
}

int BadParam() {
  QV_LOG_EVENT(kQVResultBadParam);
  return kQVResultBadParam;
}

}  // namespace

extern "C" {

QVSocketRef QVSocketCreate(void) {
  return QVGuardValue<QVSocketRef>(nullptr, [] { return HandleOf(new CBaseSocket()); });
}

void QVSocketRetain(QVSocketRef socket) {
  if (socket) SocketOf(socket)->AddRef();
}

void QVSocketRelease(QVSocketRef socket) {
  if (socket) SocketOf(socket)->Release();
}

int QVSocketInitialize(void) { return CBaseSocket::Initialize(); }

int QVSocketSetAddress(QVSocketRef socket, CFStringRef address, uint16_t port) {
  if (!address) return BadParam();
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetAddress(address, port); });
}

int QVSocketSetAddressData(QVSocketRef socket, CFDataRef data) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetAddress(data); });
}

CFDataRef QVSocketGetAddressData(QVSocketRef socket) {
  if (!socket) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return SocketOf(socket)->GetAddress();
}

int QVSocketSetAddressHostName(QVSocketRef socket, CFStringRef name, uint16_t port) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetAddressHostName(name, port); });
}

int QVSocketSetAddressLoopback(QVSocketRef socket, uint16_t port) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetAddressLoopback(port); });
}

int QVSocketSetAddressAny(QVSocketRef socket, uint16_t port) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetAddressAny(port); });
}

int QVSocketSetTimeouts(QVSocketRef socket, int32_t sendSeconds, int32_t receiveSeconds) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->SetTimeouts(sendSeconds, receiveSeconds); });
}

int QVSocketOpen(QVSocketRef socket) {
  return WithSocket(socket, [](CBaseSocket* s) { return s->Open(); });
}

int QVSocketClose(QVSocketRef socket) {
  if (socket) SocketOf(socket)->Close();
  return 0;
}

int QVSocketListen(QVSocketRef socket, uint16_t port, int backlog) {
  return WithSocket(socket, [&](CBaseSocket* s) { return s->Listen(port, backlog); });
}

int QVSocketAccept(QVSocketRef socket, QVSocketRef* outSocket) {
  if (!outSocket) return BadParam();
  *outSocket = nullptr;
  return WithSocket(socket, [&](CBaseSocket* s) {
    CBaseSocket* accepted = nullptr;
    int rc = s->Accept(&accepted);
    if (rc == 0) *outSocket = HandleOf(accepted);
    return rc;
  });
}

int QVSocketGetPort(QVSocketRef socket) {
  if (!socket) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return SocketOf(socket)->Port();  // widened from an unsigned 16-bit value: 0..65535
}

int QVSocketReadChunk(QVSocketRef socket, void* buffer, bool readAll, uint64_t* count) {
  if (!count || (!buffer && *count != 0)) return BadParam();
  return WithSocket(socket, [&](CBaseSocket* s) { return s->ReadChunk(buffer, readAll, count); });
}

int QVSocketReadChar(QVSocketRef socket, char* outChar) {
  if (!outChar) return BadParam();
  return WithSocket(socket, [&](CBaseSocket* s) { return s->ReadChar(outChar); });
}

int QVSocketWriteChunk(QVSocketRef socket, const void* bytes, uint64_t* count) {
  if (!count || (!bytes && *count != 0)) return BadParam();
  return WithSocket(socket, [&](CBaseSocket* s) { return s->WriteChunk(bytes, count); });
}

int QVSocketGetAddrInfo(CFStringRef host, char* out) {
  if (!host || !out) return BadParam();
  return QVGuard([&] { return CBaseSocket::GetAddrInfo(host, out); });
}

}  // extern "C"
