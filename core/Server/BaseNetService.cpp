// BaseNetService: publishing with the fixed TXT record, browsing for the first reply,
// resolving the current service and its address, and the report of the outcome.
#include "BaseNetService.h"

#include <arpa/inet.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "QVLog.h"
#include "QVSocket.h"
#include "ZelkDNSSD.h"

namespace {

// The TXT record every publication carries: 2,048 zero bytes.
constexpr uint16_t kTXTLength = 2048;

// At most 1,023 bytes of UTF-8; an absent string gives an empty text.
std::string UTF8(CFStringRef s) {
  char buffer[1024] = {};
  if (s) {
    if (!CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8)) {
      // Too long: the longest whole-character prefix that fits.
      CFIndex used = 0;
      // Writing at most 1,023 bytes leaves the last one for the terminator, and used counts the
      // bytes written. With 1,022 ASCII letters followed by "é" (two bytes), used is 1,022 and the
      // "é" is dropped whole.
      CFStringGetBytes(s, CFRangeMake(0, CFStringGetLength(s)), kCFStringEncodingUTF8, 0, false,
                       reinterpret_cast<UInt8*>(buffer), sizeof buffer - 1, &used);
      buffer[used] = '\0';
    }
  }
  return buffer;
}

// Cuts to size - 1 bytes and always terminates, so a long reply cannot run past a record's array.
// The cut counts bytes, not characters.
void Copy(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

// The text travels as the argument of "%@", so a percent sign in it is not read as a format.
void Log(int level, int code, const char* text) {
  CFStringRef message = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
  if (!message) return;
  QVLogWithParams(level, nullptr, code, CFSTR("%@"), message);
  CFRelease(message);
}

// Waits at most ms for the reference's descriptor to become readable; 0, or -1 when nothing came.
int WaitForReply(DNSServiceRef ref, int ms) {
  int fd = DNSServiceRefSockFD(ref);
  if (fd < 0) return -1;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500,000 µs. With ms =
  // 0, select only polls and returns at once.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  int n = select(fd + 1, &readable, nullptr, nullptr, &tv);
  // A timeout (0) and a select error (-1) both become -1, so callers cannot tell them apart.
  return n > 0 ? 0 : -1;
}

// Retains the new value before releasing the old one, so storing the string already held cannot
// free it in between. A null value empties the slot.
void Hold(CFStringRef& slot, CFStringRef value) {
  if (value) CFRetain(value);
  if (slot) CFRelease(slot);
  slot = value;
}

}  // namespace

// Empty text means "not known yet", and other code relies on it: ResolveCB fills a record only
// while fullName is empty, and Resolve falls back to this machine while address is empty.
BaseNetServiceRec::BaseNetServiceRec() {
  std::memset(name, 0, sizeof name);
  std::memset(type, 0, sizeof type);
  std::memset(domain, 0, sizeof domain);
  std::memset(fullName, 0, sizeof fullName);
  std::memset(hostTarget, 0, sizeof hostTarget);
  std::memset(address, 0, sizeof address);
  interfaceIndex = 0;
  port = 0;
  std::memset(token, 0, sizeof token);
}

// Deallocating the registration also withdraws the published service, so the service is visible no
// longer than this object lives.
BaseNetService::~BaseNetService() {
  if (fRegistration) DNSServiceRefDeallocate(fRegistration);
  Hold(fDomain, nullptr);
  Hold(fType, nullptr);
  Hold(fName, nullptr);
  Hold(fToken, nullptr);
  if (fCurrent) fCurrent->Release();
}

// Only stores the values; nothing reaches the network before Publish or Browse. The port is in
// host byte order, and the token is set separately with SetToken.
int BaseNetService::Init(CFStringRef domain, CFStringRef name, CFStringRef type, uint16_t port, bool localOnly) {
  SetDomain(domain);
  SetName(name);
  SetType(type);
  fPort = port;
  fLocalOnly = localOnly;
  return 0;
}

// The setters retain their string, and null clears the field. Publish and Browse read the fields
// when called, so a change does not alter a registration already made.
void BaseNetService::SetDomain(CFStringRef domain) { Hold(fDomain, domain); }
void BaseNetService::SetType(CFStringRef type) { Hold(fType, type); }
void BaseNetService::SetName(CFStringRef name) { Hold(fName, name); }
void BaseNetService::SetToken(CFStringRef token) { Hold(fToken, token); }

// One scope serves registering, browsing and resolving. The address query in Resolve uses the
// interface stored in the record instead.
uint32_t BaseNetService::Interface() const {
  return fLocalOnly ? kDNSServiceInterfaceIndexLocalOnly : kDNSServiceInterfaceIndexAny;
}

// Adds the new reference before dropping the old one, so passing the current record again is
// harmless; null leaves no current record.
void BaseNetService::SetCurrentServiceRec(BaseNetServiceRec* record) {
  if (record) record->AddRef();
  if (fCurrent) fCurrent->Release();
  fCurrent = record;
}

// Callbacks return nothing, so the error is kept in fLastError; it does not become the return
// value of the method that was processing the reply.
void BaseNetService::CallbackFailed(int32_t error, const char* text) {
  fLastError = error;
  Log(1, error, text);
}

// ---- publishing ----

void BaseNetService::RegisterCB(ZelkDNSServiceOp*, uint32_t, int32_t error, const char* name, const char* type,
                                const char* domain, void* context) {
  auto* self = static_cast<BaseNetService*>(context);
  if (error != kDNSServiceErr_NoError) {
    self->CallbackFailed(error, "BaseNetService::RegisterCB failed");
    return;
  }
  // The record takes the name from the reply, which can differ from the one asked for when that
  // was already in use. fFound and fCurrent each hold a reference to it.
  QVRef<BaseNetServiceRec> record(new BaseNetServiceRec());
  Copy(record->name, sizeof record->name, name);
  Copy(record->type, sizeof record->type, type);
  Copy(record->domain, sizeof record->domain, domain);
  self->fFound.push_back(record);
  self->SetCurrentServiceRec(record.get());
}

int BaseNetService::Publish() {
  const std::string domain = UTF8(fDomain), type = UTF8(fType), name = UTF8(fName);
  const std::string token = fToken ? UTF8(fToken) : std::string();
  static const unsigned char kTXT[kTXTLength] = {};
  // Withdraws the earlier registration first, so that publishing again does not collide with this
  // object's own name.
  if (fRegistration) {
    DNSServiceRefDeallocate(fRegistration);
    fRegistration = nullptr;
  }
  // The empty host name stands for this machine, and the port goes out in network byte order. An
  // empty token is passed as null, the same as no token.
  int rc = ZelkDNSServiceRegisterWithToken(&fRegistration, 0, Interface(), name.c_str(), type.c_str(), domain.c_str(),
                                           "", htons(fPort), kTXTLength, kTXT, token.empty() ? nullptr : token.c_str(),
                                           &BaseNetService::RegisterCB, this);
  if (rc != kDNSServiceErr_NoError) {
    Log(1, rc, "BaseNetService::Publish DNSServiceRegister failed");
    fRegistration = nullptr;
    return rc;
  }
  // RegisterCB runs inside this call, with this object as its context. The registration is kept
  // even if processing fails, until the next Publish or the destructor.
  rc = DNSServiceProcessResult(fRegistration);
  if (rc != kDNSServiceErr_NoError) Log(1, rc, "BaseNetService::Publish DNSServiceProcessResult failed");
  return rc;
}

// ---- browsing ----

void BaseNetService::BrowseCB(ZelkDNSServiceOp*, uint32_t, uint32_t interfaceIndex, int32_t error, const char* name,
                              const char* type, const char* domain, void* context) {
  auto* self = static_cast<BaseNetService*>(context);
  if (error != kDNSServiceErr_NoError) {
    self->CallbackFailed(error, "BaseNetService::BrowseCB failed");
    return;
  }
  QVRef<BaseNetServiceRec> record(new BaseNetServiceRec());
  Copy(record->name, sizeof record->name, name);
  Copy(record->type, sizeof record->type, type);
  Copy(record->domain, sizeof record->domain, domain);
  record->interfaceIndex = interfaceIndex;
  // Only collects the record. The caller picks one, for instance with FindServiceWithName, and
  // passes it to SetCurrentServiceRec before Resolve.
  self->fFound.push_back(record);
}

// Adds to fFound without clearing it, so records from earlier calls and from Publish stay in the
// list. Silence for kBrowseWaitMs gives -1.
int BaseNetService::Browse() {
  const std::string domain = UTF8(fDomain), type = UTF8(fType);
  DNSServiceRef connection = nullptr;
  // The browse below does not use this connection; failing to open it ends the call before a
  // browse is started.
  int rc = DNSServiceCreateConnection(&connection);
  if (rc != kDNSServiceErr_NoError) return rc;
  DNSServiceRef browse = nullptr;
  rc = DNSServiceBrowse(&browse, 0, Interface(), type.c_str(), domain.c_str(), &BaseNetService::BrowseCB, this);
  if (rc == kDNSServiceErr_NoError) {
    if (WaitForReply(browse, kBrowseWaitMs) != 0) {
      rc = -1;
    } else {
      rc = DNSServiceProcessResult(browse);
      // Then every further reply that is already there: the product's server and its launcher
      // helper publish under one type, and the first alone would hide the other.
      for (int more = 0; rc == kDNSServiceErr_NoError && more < kMoreReplies && WaitForReply(browse, 0) == 0; ++more)
        rc = DNSServiceProcessResult(browse);
      if (rc != kDNSServiceErr_NoError) Log(1, rc, "BaseNetService::Browse DNSServiceProcessResult failed");
    }
    // Ends the browse before returning, so BrowseCB is not called later with this object as
    // context.
    DNSServiceRefDeallocate(browse);
  }
  DNSServiceRefDeallocate(connection);
  return rc;
}

// The result is borrowed from fFound: a caller that keeps it needs its own reference. An exact
// match wins over a numbered one wherever they stand in the list.
BaseNetServiceRec* BaseNetService::FindServiceWithName(const char* name) {
  if (!name) return nullptr;
  for (const auto& r : fFound)
    if (std::strcmp(r->name, name) == 0) return r.get();
  // A second server of one name is published as "name (2)" and may outlive the first.
  const size_t length = std::strlen(name);
  for (const auto& r : fFound) {
    const char* rest = r->name + length;
    // rest is read only after the prefix has matched, which puts it inside the record's text.
    if (std::strncmp(r->name, name, length) != 0 || std::strncmp(rest, " (", 2) != 0) continue;
    size_t digits = std::strspn(rest + 2, "0123456789");
    // For "Vintrel", the record "Vintrel (2)" leaves " (2)": one digit, then exactly ")", so it
    // matches. "Vintrel ()" has no digit and "Vintrel (2) b" has text after the bracket, so both
    // are passed over.
    if (digits > 0 && std::strcmp(rest + 2 + digits, ")") == 0) return r.get();
  }
  return nullptr;
}

BaseNetServiceRec* BaseNetService::FindServiceWithName(CFStringRef name) {
  if (!name) return nullptr;
  return FindServiceWithName(UTF8(name).c_str());
}

// ---- resolving ----

void BaseNetService::ResolveCB(ZelkDNSServiceOp* ref, uint32_t, uint32_t interfaceIndex, int32_t error,
                               const char* fullName, const char* hostTarget, uint16_t port, uint16_t,
                               const unsigned char*, void* context) {
  auto* self = static_cast<BaseNetService*>(context);
  if (error != kDNSServiceErr_NoError) {
    self->CallbackFailed(error, "BaseNetService::ResolveCB failed");
    return;
  }
  BaseNetServiceRec* record = self->fCurrent;
  // The first reply wins: a record that already has its full name keeps its host, port and token.
  if (!record || record->fullName[0] != '\0') return;
  record->interfaceIndex = interfaceIndex;
  Copy(record->fullName, sizeof record->fullName, fullName);
  Copy(record->hostTarget, sizeof record->hostTarget, hostTarget);
  record->port = ntohs(port);
  // The token is read from the operation itself, so it must be fetched here, before Resolve
  // deallocates ref. An empty token means none was obtained.
  if (ZelkDNSServiceGetResolvedToken(ref, record->token, sizeof record->token) != kDNSServiceErr_NoError)
    record->token[0] = '\0';
}

void BaseNetService::QueryCB(ZelkDNSServiceOp*, uint32_t, uint32_t, int32_t error, const char*, uint16_t, uint16_t,
                             uint16_t length, const void* data, uint32_t, void* context) {
  auto* self = static_cast<BaseNetService*>(context);
  if (error != kDNSServiceErr_NoError) {
    self->CallbackFailed(error, "BaseNetService::QueryCB failed");
    return;
  }
  BaseNetServiceRec* record = self->fCurrent;
  // An IPv4 address record holds four bytes; shorter data leaves the address as it was.
  if (!record || length < 4 || !data) return;
  auto* b = static_cast<const unsigned char*>(data);
  std::snprintf(record->address, sizeof record->address, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

// Works on fCurrent in two steps: ResolveCB supplies host, port and interface, then QueryCB turns
// that host into an address. Each step waits at most kResolveWaitMs for its reply.
int BaseNetService::Resolve() {
  BaseNetServiceRec* record = fCurrent;
  if (!record) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  DNSServiceRef ref = nullptr;
  int rc = DNSServiceResolve(&ref, 0, Interface(), record->name, record->type, record->domain,
                             &BaseNetService::ResolveCB, this);
  if (rc != kDNSServiceErr_NoError) {
    Log(1, rc, "BaseNetService::Resolve DNSServiceResolve failed");
    ref = nullptr;
  } else {
    rc = WaitForReply(ref, kResolveWaitMs);
    if (rc == 0) rc = DNSServiceProcessResult(ref);
    if (rc != kDNSServiceErr_NoError) {
      Log(1, rc, "BaseNetService::Resolve DNSServiceProcessResult failed");
    } else {
      // The same variable takes the query next, so the finished resolve is released first.
      DNSServiceRefDeallocate(ref);
      ref = nullptr;
      rc = DNSServiceQueryRecord(&ref, 0, record->interfaceIndex, record->hostTarget, kDNSServiceType_A,
                                 kDNSServiceClass_IN, &BaseNetService::QueryCB, this);
      if (rc != kDNSServiceErr_NoError) {
        Log(1, rc, "BaseNetService::Resolve DNSServiceQueryRecord failed");
        ref = nullptr;
      } else {
        rc = WaitForReply(ref, kResolveWaitMs);
        if (rc == 0) rc = DNSServiceProcessResult(ref);
        if (rc != kDNSServiceErr_NoError) Log(1, rc, "BaseNetService::Resolve DNSServiceProcessResult 2 failed");
      }
    }
  }
  // Reached after a failure of either step as well. If the look-up succeeds, rc becomes 0, while
  // port and token stay as the record had them.
  if (record->address[0] == '\0') {
    // No address from the replies: this machine's own.
    char host[1024] = {};
    char address[64] = {};
    // The spare byte in the zeroed buffer keeps the name terminated even if it is cut.
    if (gethostname(host, sizeof host - 1) == 0) {
      CFStringRef hostName = CFStringCreateWithCString(kCFAllocatorDefault, host, kCFStringEncodingUTF8);
      if (hostName && QVSocketGetAddrInfo(hostName, address) == 0 && address[0] != '\0') {
        Copy(record->hostTarget, sizeof record->hostTarget, host);
        Copy(record->address, sizeof record->address, address);
        rc = 0;
      }
      if (hostName) CFRelease(hostName);
    }
  }
  PrintResult();
  if (ref) DNSServiceRefDeallocate(ref);
  return rc;
}

void BaseNetService::PrintResult() {
  BaseNetServiceRec* record = fCurrent;
  // Success is judged by the address alone, not by Resolve's result code. The first message shows
  // this object's own fPort, the second the port from the record.
  if (record && record->address[0] != '\0') {
    QVLogWithParams(1, nullptr, 0, CFSTR("Service Publish succeeded: %s:%d"), record->hostTarget, int(fPort));
    QVLogWithParams(3, nullptr, 0, CFSTR("Connection test in a web browser: http://%s:%d/"), record->address,
                    int(record->port));
  } else {
    QVLogWithParams(1, nullptr, 0, CFSTR("Service Publish failed: %s:%d"), record ? record->name : "", int(fPort));
  }
}
