// Service discovery around the DNS-SD calls: publishing a server, browsing for services of
// a type, resolving one to its port and address; every wait for a reply is bounded.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

struct ZelkDNSServiceOp;

// One found or published service. Texts are NUL-terminated UTF-8.
class BaseNetServiceRec : public CBaseCore {
 public:
  BaseNetServiceRec();
  char name[1024];
  char type[1024];
  char domain[1024];
  char fullName[1024];
  char hostTarget[1024];
  char address[64];
  uint32_t interfaceIndex;
  uint16_t port;    // host byte order
  char token[257];  // the entry's per-launch token, empty when none
};

class BaseNetService : public CBaseCore {
 public:
  // Bounds of the waits for replies: a browse's first reply, a resolve's and an address's.
  static constexpr int kBrowseWaitMs = 100;
  static constexpr int kResolveWaitMs = 1000;
  // After the first reply of a browse, the replies already waiting that are taken too.
  static constexpr int kMoreReplies = 256;

  BaseNetService() = default;
  ~BaseNetService() override;  // withdraws a publication

  int Init(CFStringRef domain, CFStringRef name, CFStringRef type, uint16_t port, bool localOnly);
  void SetDomain(CFStringRef domain);
  void SetType(CFStringRef type);
  void SetName(CFStringRef name);
  void SetToken(CFStringRef token);

  int Publish();
  int Browse();
  int Resolve();
  // Exactly that name first, then its renamed form "name (N)" (see QVNetService.h).
  BaseNetServiceRec* FindServiceWithName(const char* name);
  BaseNetServiceRec* FindServiceWithName(CFStringRef name);
  BaseNetServiceRec* GetCurrentServiceRec() const { return fCurrent; }
  void SetCurrentServiceRec(BaseNetServiceRec* record);
  void PrintResult();
  int32_t GetLastError() const { return fLastError; }
  size_t GetFoundCount() const { return fFound.size(); }

 private:
  uint32_t Interface() const;
  static void RegisterCB(ZelkDNSServiceOp*, uint32_t, int32_t, const char*, const char*, const char*, void*);
  static void BrowseCB(ZelkDNSServiceOp*, uint32_t, uint32_t, int32_t, const char*, const char*, const char*, void*);
  static void ResolveCB(ZelkDNSServiceOp*, uint32_t, uint32_t, int32_t, const char*, const char*, uint16_t, uint16_t,
                        const unsigned char*, void*);
  static void QueryCB(ZelkDNSServiceOp*, uint32_t, uint32_t, int32_t, const char*, uint16_t, uint16_t, uint16_t,
                      const void*, uint32_t, void*);
  void CallbackFailed(int32_t error, const char* text);

  ZelkDNSServiceOp* fRegistration = nullptr;
  int32_t fLastError = 0;
  CFStringRef fDomain = nullptr;
  CFStringRef fType = nullptr;
  CFStringRef fName = nullptr;
  CFStringRef fToken = nullptr;
  uint16_t fPort = 0;
  bool fLocalOnly = false;
  std::vector<QVRef<BaseNetServiceRec>> fFound;
  BaseNetServiceRec* fCurrent = nullptr;
};

inline BaseNetService* NetServiceOf(struct __QVNetService* s) { return reinterpret_cast<BaseNetService*>(s); }
inline BaseNetServiceRec* NetServiceRecOf(struct __QVNetServiceRec* r) {
  return reinterpret_cast<BaseNetServiceRec*>(r);
}
inline struct __QVNetServiceRec* HandleOf(BaseNetServiceRec* r) {
  return reinterpret_cast<struct __QVNetServiceRec*>(r);
}
