// Exported message functions and constants: the C face of CHTTPMessage.
#include "QVHttpMessage.h"

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" {

const CFStringRef kHTTPMethodGet = CFSTR("GET");
const CFStringRef kHTTPMethodPut = CFSTR("PUT");
const CFStringRef kParamCmd = CFSTR("cmd");
const CFStringRef kContentTypeXML = CFSTR("text/xml; charset=UTF8");
const CFStringRef kContentTypePacked = CFSTR("packed/packed");
const CFStringRef kContentTypeBinary = CFSTR("application/octet-stream");
const CFStringRef kContentTypeJson = CFSTR("application/json");
const CFStringRef kURIServer = CFSTR("server");
const CFStringRef kCmdConnect = CFSTR("connect");
const CFStringRef kCmdConnectListener = CFSTR("connect_listener");
const CFStringRef kCmdMessage = CFSTR("message");
const CFStringRef kParamConnectionID = CFSTR("connection-id");
const CFStringRef kParamDirect = CFSTR("direct");
const CFStringRef kParamTaskID = CFSTR("task-id");
const CFStringRef kParamName = CFSTR("name");
const CFStringRef kParamMsgName = CFSTR("msg_name");
const CFStringRef kParamID = CFSTR("id");
const CFStringRef kParamAPIVersion = CFSTR("api-version");
const CFStringRef kParamToken = CFSTR("token");
const CFStringRef kBaseResponseResult = CFSTR("result");
const CFStringRef kBaseResponseConnectionID = kParamConnectionID;

}  // extern "C"

namespace {

// Runs body for a message handle: a null handle (or another null argument) is logged and
// answered with 1005.
template <class F>
int WithMessage(QVHttpMessageRef message, bool argsOK, F&& body) {
  if (!message || !argsOK) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return body(MessageOf(message)); });
}

template <class R, class F>
R GetFrom(QVHttpMessageRef message, R none, F&& body) {
  if (!message) {
    QV_LOG_EVENT(kQVResultBadParam);
    return none;
  }
  return QVGuardValue<R>(none, [&] { return body(MessageOf(message)); });
}

}  // namespace

extern "C" {

QVHttpMessageRef QVHttpMessageCreate(void) {
  return QVGuardValue<QVHttpMessageRef>(nullptr, [] { return HandleOf(new CHTTPMessage()); });
}

QVHttpMessageRef QVHttpMessageCreateRequest(CFStringRef uri, CFStringRef cmd) {
  if (!uri) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<QVHttpMessageRef>(nullptr, [&] { return HandleOf(new CHTTPMessage(kHTTPMethodGet, uri, cmd)); });
}

QVHttpMessageRef QVHttpMessageCreateResponse(void) {
  return QVGuardValue<QVHttpMessageRef>(nullptr, [] {
    auto* m = new CHTTPMessage(kHTTPMessageResponse);
    m->SetStatusCode(200);
    return HandleOf(m);
  });
}

void QVHttpMessageRetain(QVHttpMessageRef message) {
  if (message) MessageOf(message)->AddRef();
}

void QVHttpMessageRelease(QVHttpMessageRef message) {
  if (message) MessageOf(message)->Release();
}

int QVHttpMessageAddParamString(QVHttpMessageRef message, CFStringRef name, CFStringRef value) {
  return WithMessage(message, name && value, [&](CHTTPMessage* m) {
    m->SetParam(name, value);
    return 0;
  });
}

int QVHttpMessageAddParamInt(QVHttpMessageRef message, CFStringRef name, int32_t value) {
  return WithMessage(message, name != nullptr, [&](CHTTPMessage* m) {
    m->SetParam(name, static_cast<int>(value));
    return 0;
  });
}

int QVHttpMessageAddParams(QVHttpMessageRef message, CFStringRef name, CFArrayRef values) {
  return WithMessage(message, name && values, [&](CHTTPMessage* m) {
    m->SetParams(name, values);
    return 0;
  });
}

int QVHttpMessageSetContentInt(QVHttpMessageRef message, CFStringRef key, int32_t value) {
  return WithMessage(message, key != nullptr, [&](CHTTPMessage* m) {
    m->SetContentInt(key, value);
    return 0;
  });
}

int QVHttpMessageSetContentString(QVHttpMessageRef message, CFStringRef key, CFStringRef value) {
  return WithMessage(message, key && value, [&](CHTTPMessage* m) {
    m->SetContentString(key, value);
    return 0;
  });
}

int QVHttpMessageSetContentValue(QVHttpMessageRef message, CFStringRef key, CFTypeRef value) {
  return WithMessage(message, key && value, [&](CHTTPMessage* m) {
    m->SetContentValue(key, value);
    return 0;
  });
}

int QVHttpMessageSetContent(QVHttpMessageRef message, CFDictionaryRef dictionary) {
  return WithMessage(message, dictionary != nullptr, [&](CHTTPMessage* m) {
    QVRef<CBaseMsg> record(new CBaseMsg(dictionary));
    m->SetContent(record.get());
    return m->GetRawContent() ? 0 : kQVResultPlistWrite;
  });
}

int QVHttpMessageSetContentBinary(QVHttpMessageRef message, CFDataRef data) {
  return WithMessage(message, true, [&](CHTTPMessage* m) {
    m->SetContentBinary(data);
    return 0;
  });
}

int QVHttpMessageSetContentJson(QVHttpMessageRef message, CFDataRef data) {
  return WithMessage(message, true, [&](CHTTPMessage* m) {
    m->SetContentJson(data);
    return 0;
  });
}

int QVHttpMessageSetResponseCode(QVHttpMessageRef message, int32_t code) {
  return WithMessage(message, true, [&](CHTTPMessage* m) {
    m->SetStatusCode(code);
    return 0;
  });
}

int QVHttpMessageRead(QVHttpMessageRef message, QVStreamRef stream) {
  return WithMessage(message, stream != nullptr, [&](CHTTPMessage* m) {
    int rc = m->Read(stream);
    // A peer that closed (57) or a stream at its end (-1) is the normal end of a conversation.
    if (rc != kQVResultPeerClosed && rc != -1) QV_LOG_EVENT(rc);
    return rc;
  });
}

int QVHttpMessageWrite(QVHttpMessageRef message, QVStreamRef stream) {
  return WithMessage(message, stream != nullptr, [&](CHTTPMessage* m) {
    int rc = m->Write(stream);
    QV_LOG_EVENT(rc);
    return rc;
  });
}

int QVHttpMessageSendResponse(QVHttpMessageRef request, QVHttpMessageRef response) {
  return WithMessage(request, response != nullptr, [&](CHTTPMessage* m) {
    int rc = m->SendResponse(*MessageOf(response));
    QV_LOG_EVENT(rc);
    return rc;
  });
}

CFStringRef QVHttpMessageGetUri(QVHttpMessageRef message) {
  return GetFrom<CFStringRef>(message, nullptr, [](CHTTPMessage* m) { return m->GetUri(); });
}

CFStringRef QVHttpMessageGetParamCmd(QVHttpMessageRef message) {
  return GetFrom<CFStringRef>(message, nullptr, [](CHTTPMessage* m) { return m->GetParamCmd(); });
}

CFStringRef QVHttpMessageGetParamString(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<CFStringRef>(message, nullptr, [&](CHTTPMessage* m) -> CFStringRef {
    CFTypeRef v = m->GetParam(name);
    if (v && CFGetTypeID(v) == CFArrayGetTypeID())
      v = CFArrayGetCount(static_cast<CFArrayRef>(v)) > 0 ? CFArrayGetValueAtIndex(static_cast<CFArrayRef>(v), 0)
                                                          : nullptr;
    return v && CFGetTypeID(v) == CFStringGetTypeID() ? static_cast<CFStringRef>(v) : nullptr;
  });
}

CFTypeRef QVHttpMessageGetParamRaw(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<CFTypeRef>(message, nullptr, [&](CHTTPMessage* m) { return m->GetParam(name); });
}

CFNumberRef QVHttpMessageGetParamNumberCopy(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<CFNumberRef>(message, nullptr, [&](CHTTPMessage* m) { return m->GetParamNumberCopy(name); });
}

int32_t QVHttpMessageGetParamInt(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<int32_t>(message, 0, [&](CHTTPMessage* m) { return m->GetParamInt(name); });
}

double QVHttpMessageGetParamDouble(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<double>(message, 0.0, [&](CHTTPMessage* m) { return m->GetParamDouble(name); });
}

CFArrayRef QVHttpMessageGetParamAsArrayCopy(QVHttpMessageRef message, CFStringRef name) {
  return GetFrom<CFArrayRef>(message, nullptr, [&](CHTTPMessage* m) { return m->GetParamAsArrayCopy(name); });
}

CFDictionaryRef QVHttpMessageGetContent(QVHttpMessageRef message) {
  return GetFrom<CFDictionaryRef>(message, nullptr, [](CHTTPMessage* m) { return m->GetResponse(); });
}

CFDataRef QVHttpMessageGetRawContent(QVHttpMessageRef message) {
  return GetFrom<CFDataRef>(message, nullptr, [](CHTTPMessage* m) { return m->GetRawContent(); });
}

CFStringRef QVHttpMessageGetRawContentType(QVHttpMessageRef message) {
  return GetFrom<CFStringRef>(message, nullptr, [](CHTTPMessage* m) { return m->GetContentType(); });
}

bool QVHttpMessageIsBinaryContent(QVHttpMessageRef message) {
  return GetFrom<bool>(message, false, [](CHTTPMessage* m) { return m->isBinaryContent(); });
}

}  // extern "C"
