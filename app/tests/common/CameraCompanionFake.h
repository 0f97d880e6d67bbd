// The application tests' scripted capture companion: a local server of the camera route that
// records each request with its parameters, answers from a script, and sends messages.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCameraProtocol.h"
#include "CHTTPMessage.h"
#include "QVHttpMessage.h"
#include "QVServer.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

namespace camtest {

using namespace CCameraProtocol;

inline std::string Std(CFTypeRef value) {
  if (!value) return {};
  CFStringRef text = CFGetTypeID(value) == CFStringGetTypeID()
                         ? static_cast<CFStringRef>(CFRetain(value))
                         : CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@"), value);
  char buffer[2048] = {};
  CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
  CFRelease(text);
  return buffer;
}

inline CFStringRef Str(const char* s) { return CFStringCreateWithCString(nullptr, s, kCFStringEncodingUTF8); }

using Params = std::map<std::string, std::string>;

// The companion's replies, scripted per command: the reply's fields, or no body at all.
struct Script {
  std::map<std::string, CFDictionaryRef> replies;  // held
  std::vector<std::string> noBody;
  ~Script() {
    for (auto& [cmd, reply] : replies) CFRelease(reply);
  }
  void Reply(const std::string& cmd, std::initializer_list<std::pair<CFStringRef, CFTypeRef>> fields) {
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (auto& [key, value] : fields) CFDictionarySetValue(d, key, value);
    if (replies.count(cmd)) CFRelease(replies[cmd]);
    replies[cmd] = d;
  }
};

// The scripted companion: a local server that records each camera request and its
// parameters and answers from the script; it keeps the connection so the test can send
// messages on its listening link.
struct FakeCompanion {
  std::mutex lock;
  std::vector<std::pair<std::string, Params>> requests;
  QVServerConnectionRef connection = nullptr;
  Script script;
  QVServerRef server = nullptr;
  CFStringRef token = nullptr;
  uint16_t port = 0;
  CFDataRef notADictionary = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("?"), 1);

  FakeCompanion() {
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitializeWithVersion(server, kInterfaceVersion), 0);
    token = Str("00112233445566778899aabbccddeeff");
    QVServerSetToken(server, token);
    QVServerSetConnectionCreateCB(server, Install, this);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    port = QVServerGetListeningPort(server);
  }
  ~FakeCompanion() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    if (connection) QVServerConnectionRelease(connection);
    CFRelease(token);
    CFRelease(notADictionary);
  }

  static int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void* user) {
    auto* self = static_cast<FakeCompanion*>(user);
    CHTTPMessage* message = MessageOf(request);
    const std::string cmd = Std(message->GetParamCmd());
    Params params;
    if (CFDictionaryRef all = message->GetParams()) {
      const CFIndex n = CFDictionaryGetCount(all);
      std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
      CFDictionaryGetKeysAndValues(all, keys.data(), values.data());
      for (CFIndex i = 0; i < n; ++i)
        params[Std(static_cast<CFTypeRef>(keys[size_t(i)]))] = Std(static_cast<CFTypeRef>(values[size_t(i)]));
    }
    params.erase("cmd");
    params.erase("token");
    QVHttpMessageRef response = QVHttpMessageCreateResponse();
    {
      std::lock_guard<std::mutex> guard(self->lock);
      self->requests.emplace_back(cmd, params);
      if (!self->connection) {
        self->connection = connection;
        QVServerConnectionRetain(connection);
      }
      bool noBody = false;
      for (auto& c : self->script.noBody) noBody = noBody || c == cmd;
      if (!CFEqual(QVHttpMessageGetUri(request), kURI))
        QVHttpMessageSetContentInt(response, kBaseResponseResult, -1);
      else if (self->script.replies.count(cmd))
        QVHttpMessageSetContent(response, self->script.replies[cmd]);
      else if (noBody)
        QVHttpMessageSetContentBinary(response, self->notADictionary);
      else
        QVHttpMessageSetContentInt(response, CFSTR("echo"), 1);
    }
    const int rc = QVHttpMessageSendResponse(request, response);
    QVHttpMessageRelease(response);
    return rc;
  }
  static int Install(QVServerConnectionRef connection, QVHttpMessageRef, void* context) {
    static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
    return QVServerConnectionSetCallbacks(connection, &callbacks, context);
  }

  std::vector<std::pair<std::string, Params>> Take() {
    std::lock_guard<std::mutex> guard(lock);
    auto out = requests;
    requests.clear();
    return out;
  }
  // The listening link of the client's connection, once the handshake has tied it.
  QVStreamRef ListeningStream() {
    for (int i = 0; i < 4000; ++i) {
      {
        std::lock_guard<std::mutex> guard(lock);
        if (connection)
          if (QVStreamRef stream = QVServerConnectionGetListeningStream(connection)) return stream;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }
};

// Sends one message on the companion's listening link and reads the client's answer.
inline int SendMessage(QVStreamRef stream, CFDictionaryRef fields, int32_t* status) {
  QVRef<CHTTPMessage> message(new CHTTPMessage(CFSTR("GET"), kURIServer, kCmdMessage));
  message->SetContentPacked(fields);
  int rc = message->Write(stream);
  if (rc != 0) return rc;
  QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
  rc = answer->Read(stream);
  if (rc == 0 && status) *status = answer->GetStatusCode();
  return rc;
}


}  // namespace camtest
