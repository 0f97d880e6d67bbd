/* Service discovery on this machine only: the DNS Service Discovery client calls the core uses,
   answered from a per-user registry folder (one entry per published service); nothing is sent. */
#ifndef ZELK_DNSSD_H
#define ZELK_DNSSD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZELK_DNSSD_EXPORT __attribute__((visibility("default")))

typedef struct ZelkDNSServiceOp* DNSServiceRef;
typedef uint32_t DNSServiceFlags;
typedef int32_t DNSServiceErrorType;

enum {
  kDNSServiceErr_NoError = 0,
  kDNSServiceErr_Unknown = -65537,
  kDNSServiceErr_NoSuchName = -65538,
  kDNSServiceErr_NoMemory = -65539,
  kDNSServiceErr_BadParam = -65540,
  kDNSServiceErr_BadReference = -65541,
  kDNSServiceErr_ServiceNotRunning = -65563, /* the registry folder cannot be used */
  kDNSServiceErr_Timeout = -65568            /* a reply did not come within the call's bound */
};

enum { kDNSServiceFlagsAdd = 0x2 };
#define kDNSServiceInterfaceIndexAny 0u
#define kDNSServiceInterfaceIndexLocalOnly ((uint32_t)-1)
enum { kDNSServiceType_A = 1, kDNSServiceClass_IN = 1 };

/* ProcessResult never waits longer than this for a reply that is not there. */
#define kZelkDNSServiceMaxWaitMs 5000

typedef void (*DNSServiceRegisterReply)(DNSServiceRef sdRef, DNSServiceFlags flags, DNSServiceErrorType errorCode,
                                        const char* name, const char* regtype, const char* domain, void* context);
typedef void (*DNSServiceBrowseReply)(DNSServiceRef sdRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                      DNSServiceErrorType errorCode, const char* serviceName, const char* regtype,
                                      const char* replyDomain, void* context);
/* port in network byte order. */
typedef void (*DNSServiceResolveReply)(DNSServiceRef sdRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       DNSServiceErrorType errorCode, const char* fullname, const char* hosttarget,
                                       uint16_t port, uint16_t txtLen, const unsigned char* txtRecord, void* context);
typedef void (*DNSServiceQueryRecordReply)(DNSServiceRef sdRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                           DNSServiceErrorType errorCode, const char* fullname, uint16_t rrtype,
                                           uint16_t rrclass, uint16_t rdlen, const void* rdata, uint32_t ttl,
                                           void* context);

/* Publishes a service until its reference is deallocated (or its process ends). host null or
   empty: this machine. port in network byte order. A name that a live entry of the same type
   and domain already has is made unique (" (2)", " (3)" ...); the reply tells the name used. */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceRegister(DNSServiceRef* sdRef, DNSServiceFlags flags,
                                                         uint32_t interfaceIndex, const char* name, const char* regtype,
                                                         const char* domain, const char* host, uint16_t port,
                                                         uint16_t txtLen, const void* txtRecord,
                                                         DNSServiceRegisterReply callBack, void* context);
/* One reply per published service of the type, in the order they were published, and later
   ones as they are published. Entries of processes that have ended are ignored. */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceBrowse(DNSServiceRef* sdRef, DNSServiceFlags flags,
                                                       uint32_t interfaceIndex, const char* regtype, const char* domain,
                                                       DNSServiceBrowseReply callBack, void* context);
/* The entry of that exact name (case-sensitive), type and domain, when one is published. */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceResolve(DNSServiceRef* sdRef, DNSServiceFlags flags,
                                                        uint32_t interfaceIndex, const char* name, const char* regtype,
                                                        const char* domain, DNSServiceResolveReply callBack,
                                                        void* context);
/* Address records (A, IN) of this machine's host target: 127.0.0.1. Other names get no reply. */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceQueryRecord(DNSServiceRef* sdRef, DNSServiceFlags flags,
                                                            uint32_t interfaceIndex, const char* fullname,
                                                            uint16_t rrtype, uint16_t rrclass,
                                                            DNSServiceQueryRecordReply callBack, void* context);
/* A shared connection reference; nothing uses it but deallocation. */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceCreateConnection(DNSServiceRef* sdRef);
/* Delivers one reply to the reference's callback, waiting for it (at most kZelkDNSServiceMaxWaitMs). */
ZELK_DNSSD_EXPORT DNSServiceErrorType DNSServiceProcessResult(DNSServiceRef sdRef);
/* A descriptor that polls readable while a reply is waiting. */
ZELK_DNSSD_EXPORT int DNSServiceRefSockFD(DNSServiceRef sdRef);
/* Ends the operation; a registration's entry is withdrawn. */
ZELK_DNSSD_EXPORT void DNSServiceRefDeallocate(DNSServiceRef sdRef);

/* ---- additions of this stand-in ---- */
/* DNSServiceRegister with the server's per-launch token stored in the entry (null: none). */
ZELK_DNSSD_EXPORT DNSServiceErrorType ZelkDNSServiceRegisterWithToken(DNSServiceRef* sdRef, DNSServiceFlags flags,
                                                                      uint32_t interfaceIndex, const char* name,
                                                                      const char* regtype, const char* domain,
                                                                      const char* host, uint16_t port, uint16_t txtLen,
                                                                      const void* txtRecord, const char* token,
                                                                      DNSServiceRegisterReply callBack, void* context);
/* The token of the entry a resolve reference last replied with (empty when it has none), into
   buffer; kDNSServiceErr_BadParam when it does not fit. */
ZELK_DNSSD_EXPORT DNSServiceErrorType ZelkDNSServiceGetResolvedToken(DNSServiceRef sdRef, char* buffer, size_t size);
/* The registry folder of this user (made 0700 when missing). */
ZELK_DNSSD_EXPORT DNSServiceErrorType ZelkDNSServiceGetRegistryPath(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
