// Exported service-discovery functions: the C face of BaseNetService and its records.
#include "QVNetService.h"

#include "BaseNetService.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
template <class F>
int WithService(QVNetServiceRef service, F&& body) {
  if (!service) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return body(NetServiceOf(service)); });
}
}  // namespace

extern "C" {

QVNetServiceRef QVNetServiceCreate(void) {
  return QVGuardValue<QVNetServiceRef>(nullptr, [] { return reinterpret_cast<QVNetServiceRef>(new BaseNetService()); });
}

void QVNetServiceRetain(QVNetServiceRef service) {
  if (service) NetServiceOf(service)->AddRef();
}

void QVNetServiceRelease(QVNetServiceRef service) {
  if (service) NetServiceOf(service)->Release();
}

int QVNetServiceInitialize(QVNetServiceRef service, CFStringRef domain, CFStringRef name, CFStringRef type,
                           uint16_t port, bool localOnly) {
  return WithService(service, [&](BaseNetService* s) { return s->Init(domain, name, type, port, localOnly); });
}

int QVNetServiceSetToken(QVNetServiceRef service, CFStringRef token) {
  return WithService(service, [&](BaseNetService* s) {
    s->SetToken(token);
    return 0;
  });
}

int QVNetServicePublish(QVNetServiceRef service) {
  return WithService(service, [](BaseNetService* s) { return s->Publish(); });
}

int QVNetServiceBrowse(QVNetServiceRef service) {
  return WithService(service, [](BaseNetService* s) { return s->Browse(); });
}

int QVNetServiceResolve(QVNetServiceRef service) {
  return WithService(service, [](BaseNetService* s) { return s->Resolve(); });
}

QVNetServiceRecRef QVNetServiceFindServiceWithName(QVNetServiceRef service, CFStringRef name) {
  if (!service || !name) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<QVNetServiceRecRef>(nullptr,
                                          [&] { return HandleOf(NetServiceOf(service)->FindServiceWithName(name)); });
}

QVNetServiceRecRef QVNetServiceGetCurrentServiceRec(QVNetServiceRef service) {
  if (!service) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return HandleOf(NetServiceOf(service)->GetCurrentServiceRec());
}

int QVNetServiceSetCurrentServiceRec(QVNetServiceRef service, QVNetServiceRecRef record) {
  return WithService(service, [&](BaseNetService* s) {
    s->SetCurrentServiceRec(NetServiceRecOf(record));
    return 0;
  });
}

void QVNetServiceRecRetain(QVNetServiceRecRef record) {
  if (record) NetServiceRecOf(record)->AddRef();
}

void QVNetServiceRecRelease(QVNetServiceRecRef record) {
  if (record) NetServiceRecOf(record)->Release();
}

uint16_t QVNetServiceRecGetPort(QVNetServiceRecRef record) {
  if (!record) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return NetServiceRecOf(record)->port;
}

CFStringRef QVNetServiceRecGetTokenCopy(QVNetServiceRecRef record) {
  if (!record) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  const char* token = NetServiceRecOf(record)->token;
  return token[0] ? CFStringCreateWithCString(kCFAllocatorDefault, token, kCFStringEncodingUTF8) : nullptr;
}

}  // extern "C"
