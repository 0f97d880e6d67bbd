// Server test helpers: a handle server with an echoing request handler on a loopback port, a
// raw client that writes text and reads one answer, and a protocol client with both connections.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "CServer.h"
#include "QVHttpMessage.h"
#include "QVServer.h"
#include "QVSocket.h"
#include "QVStream.h"
#include "QVThread.h"
#include "ZelkTestSupport.h"

namespace srvtest {

using zelktest::Text;

// Per-connection state of the echo handler.
struct ConnectionState {
  std::atomic<int> requests{0};
};

struct Counters {
  std::atomic<int> created{0};
  std::atomic<int> ended{0};
};

inline Counters& TheCounters() {
  static Counters c;
  return c;
}

// Answers {result 0, cmd, uri, thread, seq, body, token}: the command and uri it was asked, the
// serving thread, the number of requests this connection has served, the body's length and
// whether the request still carried a "token" parameter.
inline int EchoHandler(QVServerConnectionRef, QVHttpMessageRef request, void* user) {
  auto* state = static_cast<ConnectionState*>(user);
  int seq = ++state->requests;
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  QVHttpMessageSetContentInt(response, kBaseResponseResult, 0);
  if (CFStringRef cmd = QVHttpMessageGetParamCmd(request)) QVHttpMessageSetContentString(response, CFSTR("cmd"), cmd);
  if (CFStringRef uri = QVHttpMessageGetUri(request)) QVHttpMessageSetContentString(response, CFSTR("uri"), uri);
  QVHttpMessageSetContentInt(response, CFSTR("thread"), static_cast<int32_t>(QVThreadGetCurrentThreadID()));
  QVHttpMessageSetContentInt(response, CFSTR("seq"), seq);
  CFDataRef body = QVHttpMessageGetRawContent(request);
  QVHttpMessageSetContentInt(response, CFSTR("body"), body ? static_cast<int32_t>(CFDataGetLength(body)) : 0);
  QVHttpMessageSetContentInt(response, CFSTR("token"), QVHttpMessageGetParamRaw(request, kParamToken) ? 1 : 0);
  int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc == 0 ? 0 : rc;
}

inline void EndHandler(QVServerConnectionRef, void* user) {
  delete static_cast<ConnectionState*>(user);
  ++TheCounters().ended;
}

inline int InstallEcho(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
  ++TheCounters().created;
  QVServerConnectionCallbacks callbacks{nullptr, EchoHandler, EndHandler};
  QVServerConnectionSetCallbacks(connection, &callbacks, new ConnectionState());
  return 0;
}

// A handle server on 127.0.0.1 at a port the system chooses.
class TestServer {
 public:
  explicit TestServer(QVServerConnectionCreateProc create = InstallEcho, CFStringRef token = nullptr,
                      const QVServerLimits* limits = nullptr) {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVServerSetConnectionCreateCB(server, create, nullptr);
    if (token) QVServerSetToken(server, token);
    if (limits) QVServerSetLimits(server, limits);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    port = QVServerGetListeningPort(server);
  }
  // A connection leaves the shared broadcaster when its last reference goes, which may be on a
  // server thread after the shutdown: wait for that, so the next test of the process counts
  // listeners from where this one started.
  ~TestServer() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CServerBroadcaster::GetSharedInstance()->GetListenerCount() > listenersBefore &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int32_t listenersBefore = CServerBroadcaster::GetSharedInstance()->GetListenerCount();
  QVServerRef server;
  uint16_t port;
};

// A plain connection that writes text and reads answers.
class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    socket = QVSocketCreate();
    QVSocketSetAddressLoopback(socket, port);
    stream = QVStreamCreateForSocket(socket);
    opened = QVStreamOpen(stream);
  }
  ~RawClient() {
    QVStreamRelease(stream);
    QVSocketRelease(socket);
  }
  int Send(const std::string& text) { return QVStreamWrite(stream, text.data(), text.size()); }
  int Send(CHTTPMessage& request) { return request.Write(stream); }
  // Reads one response into out; the read's result.
  int Receive(QVRef<CHTTPMessage>& out) {
    out = QVRef<CHTTPMessage>(new CHTTPMessage(kHTTPMessageResponse));
    return out->Read(stream);
  }
  // The "result" of the next answer, or the read failure as a negative number below -100000.
  int ReceiveResult(int32_t* status = nullptr) {
    QVRef<CHTTPMessage> answer;
    int rc = Receive(answer);
    if (rc != 0) return -100000 - rc;
    if (status) *status = answer->GetStatusCode();
    CBaseResponse* record = answer->GetBaseResponse();
    return record ? record->GetResult() : -99999;
  }
  QVSocketRef socket;
  QVStreamRef stream;
  int opened;
};

inline int32_t IntField(CHTTPMessage& answer, CFStringRef key) {
  CFDictionaryRef d = answer.GetResponse();
  CFNumberRef n = d ? static_cast<CFNumberRef>(CFDictionaryGetValue(d, key)) : nullptr;
  int32_t v = -1;
  if (n) CFNumberGetValue(n, kCFNumberSInt32Type, &v);
  return v;
}

inline std::string StringField(CHTTPMessage& answer, CFStringRef key) {
  CFDictionaryRef d = answer.GetResponse();
  return Text(d ? static_cast<CFStringRef>(CFDictionaryGetValue(d, key)) : nullptr);
}

// A protocol client with its command stream and, when asked, its message stream.
class Client : public CBaseServerAPI {
 public:
  Client(uint16_t port, bool withMessageStream, CFStringRef token = nullptr) {
    QVStreamRef cmd = nullptr;
    CreateLoopbackStream(port, &cmd);
    SetCmdStream(cmd);
    QVStreamRelease(cmd);
    if (withMessageStream) {
      QVStreamRef msg = nullptr;
      CreateLoopbackStream(port, &msg);
      SetMsgStream(msg);
      QVStreamRelease(msg);
    }
    SetToken(token);
  }
  // One request with this command on the command stream; the answer.
  QVRef<CHTTPMessage> Ask(CFStringRef uri, CFStringRef cmd, int* rc) {
    QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, uri, cmd));
    QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
    *rc = SendRequest(*request.get(), *answer.get());
    return answer;
  }
};

template <class F>
bool WaitFor(F&& condition, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

}  // namespace srvtest
