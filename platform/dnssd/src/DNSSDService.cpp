// The DNS-SD calls over the local registry: each operation is a reference with a queue of
// replies and a pollable descriptor (an eventfd for queued replies and an inotify watch of
// the registry folder, joined in one epoll set); ProcessResult hands out one reply.
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <new>
#include <set>
#include <string>

#include "DNSSDRegistry.h"
#include "ZelkDNSSD.h"

using zdnssd::Entry;

// Runs each discovery call as an operation object that owns its descriptors and a queue of
// entries, each waiting to become one callback. The public calls check their arguments, build the
// object through NewOp and fill in its criteria. Replies are then queued at once or, for browse
// and resolve, by Refill whenever the folder watch fires. DNSServiceProcessResult takes one entry
// off the queue and turns it into the callback for the operation's kind. Whoever changes the queue
// must call SyncReady afterwards, because callers wait on the descriptor and not on the queue.
// Deleting the object ends the operation and withdraws a published entry.
struct ZelkDNSServiceOp {
  enum Kind { kConnection, kRegister, kBrowse, kResolve, kQuery };

  explicit ZelkDNSServiceOp(Kind k) : kind(k) {}
  ~ZelkDNSServiceOp() {
    // published is set only after Publish succeeded, so a registration that failed halfway
    // withdraws nothing.
    if (kind == kRegister && published) zdnssd::Withdraw(folder, entry.file);
    if (epollFd >= 0) close(epollFd);
    if (eventFd >= 0) close(eventFd);
    if (inotifyFd >= 0) close(inotifyFd);
  }

  // The pollable descriptor; watchFolder adds the registry folder's new entries to it (entries
  // arrive by rename, so removals and temporary files do not wake a waiting caller).
  bool Open(bool watchFolder) {
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || eventFd < 0) return false;
    // The same event serves both descriptors: only the readiness of the epoll set itself is used,
    // so no data tells them apart. On a failure here the destructor closes whatever was opened,
    // since unopened descriptors stay -1.
    epoll_event ev{};
    ev.events = EPOLLIN;
    if (epoll_ctl(epollFd, EPOLL_CTL_ADD, eventFd, &ev) != 0) return false;
    if (watchFolder) {
      inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (inotifyFd < 0) return false;
      // The watch is in place before the first Refill lists the folder, so an entry published in
      // between is either in that listing or wakes the caller later.
      if (inotify_add_watch(inotifyFd, folder.c_str(), IN_MOVED_TO | IN_ONLYDIR) < 0) return false;
      if (epoll_ctl(epollFd, EPOLL_CTL_ADD, inotifyFd, &ev) != 0) return false;
    }
    return true;
  }

  // The eventfd is readable exactly while replies are queued.
  void SyncReady() {
    uint64_t v = 0;
    if (ready.empty()) {
      // One read returns the whole counter and resets it to 0: after three writes of 1 it yields
      // 3, and the next read fails at once because the descriptor does not block.
      while (read(eventFd, &v, sizeof v) > 0) {
      }
    } else {
      v = 1;
      (void)!write(eventFd, &v, sizeof v);
    }
  }

  // The content of the events does not matter, only that they are consumed: an unread event would
  // keep the epoll set readable and make the wait in DNSServiceProcessResult spin.
  void DrainWatch() {
    if (inotifyFd < 0) return;
    char buffer[4096];
    while (read(inotifyFd, buffer, sizeof buffer) > 0) {
    }
  }

  // New entries of the registry for a browse or a resolve.
  void Refill() {
    // Draining comes before listing. An entry that arrives after the drain leaves a new event
    // behind, so it is found on the next round even if this listing missed it; the other way round
    // its event could be thrown away unseen.
    DrainWatch();
    if (kind == kBrowse) {
      for (Entry& e : zdnssd::ListLive(folder)) {
        if (!zdnssd::SameType(e.type, type) || !zdnssd::SameType(e.domain, domain)) continue;
        // Each wake lists the whole folder again, so an entry file is queued only the first time
        // it is met. The set keeps its own copy of the file name, which the move below does not
        // disturb.
        if (!seen.insert(e.file).second) continue;
        ready.push_back(std::move(e));
      }
    } else if (kind == kResolve && !resolved) {
      for (Entry& e : zdnssd::ListLive(folder)) {
        // The instance name must match exactly, including case, while type and domain go through
        // the looser comparison. The first match in publication order wins, and a resolve queues
        // no more than that one reply.
        if (e.name != name || !zdnssd::SameType(e.type, type) || !zdnssd::SameType(e.domain, domain)) continue;
        ready.push_back(std::move(e));
        resolved = true;
        break;
      }
    }
    SyncReady();
  }

  Kind kind;
  int epollFd = -1;
  int eventFd = -1;
  int inotifyFd = -1;
  std::string folder;
  void* context = nullptr;
  DNSServiceRegisterReply registerReply = nullptr;
  DNSServiceBrowseReply browseReply = nullptr;
  DNSServiceResolveReply resolveReply = nullptr;
  DNSServiceQueryRecordReply queryReply = nullptr;
  uint32_t interfaceIndex = 0;

  Entry entry;  // a registration's entry
  bool published = false;
  std::string name, type, domain;  // what a browse or resolve looks for
  std::set<std::string> seen;      // entry files a browse has queued
  bool resolved = false;
  // Empty until a resolve reply is being delivered; read by ZelkDNSServiceGetResolvedToken.
  std::string resolvedToken;
  std::string queryName;
  uint16_t rrtype = 0, rrclass = 0;
  std::deque<Entry> ready;  // replies waiting for ProcessResult
};

namespace {

std::string OrEmpty(const char* s) { return s ? std::string(s) : std::string(); }

std::string DomainOrLocal(const char* domain) {
  std::string d = OrEmpty(domain);
  return d.empty() ? std::string("local.") : d;
}

std::string WithDot(std::string s) {
  if (s.empty() || s.back() != '.') s.push_back('.');
  return s;
}

// The service name as one DNS label: dots and backslashes escaped, spaces and control
// characters as three decimal digits.
std::string FullName(const Entry& e) {
  std::string out;
  for (unsigned char c : e.name) {
    if (c == '.' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c <= ' ' || c == 127) {
      // Room for the backslash, three digits and the terminating zero; the largest value written
      // here is 127.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03u", static_cast<unsigned>(c));
      out += esc;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "." + WithDot(e.type) + WithDot(e.domain);
}

bool SameHost(const std::string& a, const std::string& b) { return zdnssd::Normalized(a) == zdnssd::Normalized(b); }

// Accepts three spellings: the ".local." target, "localhost" and the bare host name, each without
// regard to case or a final dot.
bool IsThisMachine(const std::string& name) {
  if (SameHost(name, zdnssd::LocalHostTarget()) || SameHost(name, "localhost")) return true;
  char host[256] = {};
  return gethostname(host, sizeof host - 1) == 0 && SameHost(name, host);
}

// Sets both out and op on success and neither reference on failure, where the half-made object is
// deleted. A connection never reads the registry, so it works without a usable folder.
DNSServiceErrorType NewOp(ZelkDNSServiceOp::Kind kind, bool watch, DNSServiceRef* out, ZelkDNSServiceOp** op) {
  *op = nullptr;
  auto* made = new (std::nothrow) ZelkDNSServiceOp(kind);
  if (!made) return kDNSServiceErr_NoMemory;
  if (kind != ZelkDNSServiceOp::kConnection && zdnssd::RegistryFolder(&made->folder) != 0) {
    delete made;
    return kDNSServiceErr_ServiceNotRunning;
  }
  if (!made->Open(watch)) {
    delete made;
    return kDNSServiceErr_Unknown;
  }
  *op = made;
  *out = made;
  return kDNSServiceErr_NoError;
}

}  // namespace

extern "C" {

DNSServiceErrorType ZelkDNSServiceRegisterWithToken(DNSServiceRef* sdRef, DNSServiceFlags, uint32_t interfaceIndex,
                                                    const char* name, const char* regtype, const char* domain,
                                                    const char* host, uint16_t port, uint16_t txtLen,
                                                    const void* txtRecord, const char* token,
                                                    DNSServiceRegisterReply callBack, void* context) {
  // Arguments are checked before anything is created or *sdRef is touched. A null TXT pointer is
  // accepted when its length is 0, and a token may have up to 256 characters.
  if (!sdRef || !regtype || !*regtype || (txtLen > 0 && !txtRecord) || txtLen > 8192 ||
      (token && std::strlen(token) > 256))
    return kDNSServiceErr_BadParam;
  *sdRef = nullptr;
  ZelkDNSServiceOp* op = nullptr;
  DNSServiceErrorType rc = NewOp(ZelkDNSServiceOp::kRegister, false, sdRef, &op);
  if (rc != kDNSServiceErr_NoError) return rc;
  Entry& e = op->entry;
  e.name = OrEmpty(name);
  if (e.name.empty()) {
    // The buffer is zeroed and gethostname gets one byte less, so even a cut-off name stays
    // terminated.
    char machine[256] = {};
    gethostname(machine, sizeof machine - 1);
    e.name = machine;
  }
  e.type = regtype;
  e.domain = DomainOrLocal(domain);
  e.host = (host && *host) ? std::string(host) : zdnssd::LocalHostTarget();
  // The caller passes the port in network byte order; the entry keeps host order, and the resolve
  // reply turns it back with htons.
  e.port = ntohs(port);
  e.interfaceIndex = interfaceIndex;
  e.token = OrEmpty(token);
  if (txtLen > 0) e.txt.assign(static_cast<const uint8_t*>(txtRecord), static_cast<const uint8_t*>(txtRecord) + txtLen);
  const bool tooLong = e.name.size() > 1023 || e.type.size() > 1023 || e.domain.size() > 1023 || e.host.size() > 1023;
  // The length test comes first, so an oversized field is refused before anything is written: 1023
  // bytes pass, 1024 do not.
  if (tooLong || zdnssd::Publish(op->folder, &e) != 0) {
    delete op;  // e belongs to op: nothing of it is read after this
    *sdRef = nullptr;
    return tooLong ? kDNSServiceErr_BadParam : kDNSServiceErr_ServiceNotRunning;
  }
  op->published = true;
  op->registerReply = callBack;
  op->context = context;
  // Queued after Publish, which may have changed the name to make it unique, so the callback
  // reports the name actually in use.
  op->ready.push_back(e);
  op->SyncReady();
  return kDNSServiceErr_NoError;
}

DNSServiceErrorType DNSServiceRegister(DNSServiceRef* sdRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       const char* name, const char* regtype, const char* domain, const char* host,
                                       uint16_t port, uint16_t txtLen, const void* txtRecord,
                                       DNSServiceRegisterReply callBack, void* context) {
  return ZelkDNSServiceRegisterWithToken(sdRef, flags, interfaceIndex, name, regtype, domain, host, port, txtLen,
                                         txtRecord, nullptr, callBack, context);
}

DNSServiceErrorType DNSServiceBrowse(DNSServiceRef* sdRef, DNSServiceFlags, uint32_t interfaceIndex,
                                     const char* regtype, const char* domain, DNSServiceBrowseReply callBack,
                                     void* context) {
  if (!sdRef || !regtype || !*regtype) return kDNSServiceErr_BadParam;
  *sdRef = nullptr;
  ZelkDNSServiceOp* op = nullptr;
  DNSServiceErrorType rc = NewOp(ZelkDNSServiceOp::kBrowse, true, sdRef, &op);
  if (rc != kDNSServiceErr_NoError) return rc;
  op->type = regtype;
  op->domain = DomainOrLocal(domain);
  op->interfaceIndex = interfaceIndex;
  op->browseReply = callBack;
  op->context = context;
  op->Refill();
  return kDNSServiceErr_NoError;
}

DNSServiceErrorType DNSServiceResolve(DNSServiceRef* sdRef, DNSServiceFlags, uint32_t interfaceIndex, const char* name,
                                      const char* regtype, const char* domain, DNSServiceResolveReply callBack,
                                      void* context) {
  if (!sdRef || !name || !regtype || !*regtype) return kDNSServiceErr_BadParam;
  *sdRef = nullptr;
  ZelkDNSServiceOp* op = nullptr;
  DNSServiceErrorType rc = NewOp(ZelkDNSServiceOp::kResolve, true, sdRef, &op);
  if (rc != kDNSServiceErr_NoError) return rc;
  op->name = name;
  op->type = regtype;
  op->domain = DomainOrLocal(domain);
  op->interfaceIndex = interfaceIndex;
  op->resolveReply = callBack;
  op->context = context;
  op->Refill();
  return kDNSServiceErr_NoError;
}

DNSServiceErrorType DNSServiceQueryRecord(DNSServiceRef* sdRef, DNSServiceFlags, uint32_t interfaceIndex,
                                          const char* fullname, uint16_t rrtype, uint16_t rrclass,
                                          DNSServiceQueryRecordReply callBack, void* context) {
  if (!sdRef || !fullname) return kDNSServiceErr_BadParam;
  *sdRef = nullptr;
  ZelkDNSServiceOp* op = nullptr;
  DNSServiceErrorType rc = NewOp(ZelkDNSServiceOp::kQuery, false, sdRef, &op);
  if (rc != kDNSServiceErr_NoError) return rc;
  op->queryName = fullname;
  op->rrtype = rrtype;
  op->rrclass = rrclass;
  op->interfaceIndex = interfaceIndex;
  op->queryReply = callBack;
  op->context = context;
  // Only this machine is known, and only by its address record.
  if (rrtype == kDNSServiceType_A && rrclass == kDNSServiceClass_IN && IsThisMachine(op->queryName)) {
    // The empty entry only triggers the reply; its content is taken from the operation's own query
    // fields. For any other name or record type nothing is queued, and DNSServiceProcessResult
    // ends in a timeout.
    op->ready.emplace_back();
    op->SyncReady();
  }
  return kDNSServiceErr_NoError;
}

// No reply is ever queued for a connection, so processing it waits out the full time limit and
// returns a timeout.
DNSServiceErrorType DNSServiceCreateConnection(DNSServiceRef* sdRef) {
  if (!sdRef) return kDNSServiceErr_BadParam;
  *sdRef = nullptr;
  ZelkDNSServiceOp* op = nullptr;
  return NewOp(ZelkDNSServiceOp::kConnection, false, sdRef, &op);
}

// The descriptor stays owned by the operation and is closed with it. Readable does not promise a
// reply: an entry of another type also wakes a browse.
int DNSServiceRefSockFD(DNSServiceRef sdRef) { return sdRef ? sdRef->epollFd : -1; }

DNSServiceErrorType DNSServiceProcessResult(DNSServiceRef op) {
  if (!op) return kDNSServiceErr_BadReference;
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so interrupted polls and wakes for entries that do not match
  // cannot stretch the total wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(kZelkDNSServiceMaxWaitMs);
  while (op->ready.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return kDNSServiceErr_Timeout;
    pollfd pfd{op->epollFd, POLLIN, 0};
    int n = poll(&pfd, 1, static_cast<int>(left));
    if (n < 0 && errno != EINTR) return kDNSServiceErr_Unknown;
    if (n > 0) op->Refill();
  }
  Entry e = std::move(op->ready.front());
  op->ready.pop_front();
  // If replies remain the descriptor stays readable, so a caller that polls comes back for the
  // next one.
  op->SyncReady();
  // An entry registered with interface index 0 is reported as local only.
  const uint32_t iface = e.interfaceIndex ? e.interfaceIndex : kDNSServiceInterfaceIndexLocalOnly;
  // Nothing reads op after a callback returns. The strings handed out are locals of this call,
  // except a query's name, which lives in op.
  switch (op->kind) {
    case ZelkDNSServiceOp::kRegister:
      if (op->registerReply)
        op->registerReply(op, 0, kDNSServiceErr_NoError, e.name.c_str(), e.type.c_str(), e.domain.c_str(), op->context);
      break;
    case ZelkDNSServiceOp::kBrowse:
      if (op->browseReply)
        op->browseReply(op, kDNSServiceFlagsAdd, iface, kDNSServiceErr_NoError, e.name.c_str(), WithDot(e.type).c_str(),
                        WithDot(e.domain).c_str(), op->context);
      break;
    case ZelkDNSServiceOp::kResolve: {
      // Stored before the callback runs, so the callback can already fetch the token.
      op->resolvedToken = e.token;
      const std::string full = FullName(e);
      if (op->resolveReply)
        op->resolveReply(op, 0, iface, kDNSServiceErr_NoError, full.c_str(), e.host.c_str(), htons(e.port),
                         static_cast<uint16_t>(e.txt.size()), e.txt.empty() ? nullptr : e.txt.data(), op->context);
      break;
    }
    case ZelkDNSServiceOp::kQuery: {
      const uint8_t loopback[4] = {127, 0, 0, 1};
      if (op->queryReply)
        op->queryReply(op, kDNSServiceFlagsAdd, op->interfaceIndex, kDNSServiceErr_NoError, op->queryName.c_str(),
                       op->rrtype, op->rrclass, sizeof loopback, loopback, 120, op->context);
      break;
    }
    case ZelkDNSServiceOp::kConnection:
      break;
  }
  return kDNSServiceErr_NoError;
}

// Null is accepted, as delete ignores it. For a registration this is also what takes the service
// out of the registry.
void DNSServiceRefDeallocate(DNSServiceRef sdRef) { delete sdRef; }

DNSServiceErrorType ZelkDNSServiceGetResolvedToken(DNSServiceRef sdRef, char* buffer, size_t size) {
  // The terminating zero counts: a token of 256 characters needs a buffer of 257 bytes. A service
  // without a token yields an empty string and no error.
  if (!sdRef || !buffer || sdRef->resolvedToken.size() + 1 > size) return kDNSServiceErr_BadParam;
  std::memcpy(buffer, sdRef->resolvedToken.c_str(), sdRef->resolvedToken.size() + 1);
  return kDNSServiceErr_NoError;
}

DNSServiceErrorType ZelkDNSServiceGetRegistryPath(char* buffer, size_t size) {
  std::string folder;
  if (!buffer || zdnssd::RegistryFolder(&folder) != 0) return kDNSServiceErr_ServiceNotRunning;
  if (folder.size() + 1 > size) return kDNSServiceErr_BadParam;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return kDNSServiceErr_NoError;
}

}  // extern "C"
