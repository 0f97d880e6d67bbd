/* IPv4 TCP sockets under the local message protocol: loopback-only listening sockets for
   servers, connecting sockets for clients, and a receive buffer for line-by-line reads. */
#ifndef QVCORE_QVSOCKET_H
#define QVCORE_QVSOCKET_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVSocket* QVSocketRef;

enum {
  kQVSocketListenBacklog = 30, /* the backlog servers listen with */
  kQVSocketReceiveBufferSize = 32768,
  kQVSocketConnectTimeout = 10 /* seconds before a connection attempt gives 60 */
};

/* A new socket object without a descriptor; the last release closes it. */
QV_EXPORT QVSocketRef QVSocketCreate(void);
QV_EXPORT void QVSocketRetain(QVSocketRef socket);
QV_EXPORT void QVSocketRelease(QVSocketRef socket);
/* Nothing to prepare; 0. */
QV_EXPORT int QVSocketInitialize(void);

/* Peer address from dotted-quad text ("127.0.0.1"); 1005 when the text is not an address. */
QV_EXPORT int QVSocketSetAddress(QVSocketRef socket, CFStringRef address, uint16_t port);
/* The raw sockaddr bytes (held); QVSocketGetAddressData lends them (null when none). */
QV_EXPORT int QVSocketSetAddressData(QVSocketRef socket, CFDataRef data);
QV_EXPORT CFDataRef QVSocketGetAddressData(QVSocketRef socket);
/* Resolves name (null: this machine's host name) to its first IPv4 address; the resolver's
   code on failure. */
QV_EXPORT int QVSocketSetAddressHostName(QVSocketRef socket, CFStringRef name, uint16_t port);
/* 127.0.0.1 as peer and listening address; 0. */
QV_EXPORT int QVSocketSetAddressLoopback(QVSocketRef socket, uint16_t port);
/* Refused with 1025: sockets never listen on every interface. */
QV_EXPORT int QVSocketSetAddressAny(QVSocketRef socket, uint16_t port);
/* Seconds (0 = not set) for blocked sends and receives, applied now and to later
   connections; a send or receive that waits longer fails with 60. */
QV_EXPORT int QVSocketSetTimeouts(QVSocketRef socket, int32_t sendSeconds, int32_t receiveSeconds);

/* Connects to the peer address: 0, 60 after 10 s without an answer, or the system error number. */
QV_EXPORT int QVSocketOpen(QVSocketRef socket);
/* Shuts the connection down (waking a thread blocked on it) and closes it; 0; harmless twice. */
QV_EXPORT int QVSocketClose(QVSocketRef socket);
/* Listens on 127.0.0.1:port (0: a port the system chooses). */
QV_EXPORT int QVSocketListen(QVSocketRef socket, uint16_t port, int backlog);
/* Waits for a client; *outSocket is a new connected socket (one reference). */
QV_EXPORT int QVSocketAccept(QVSocketRef socket, QVSocketRef* outSocket);
/* The port learned by QVSocketListen (0..65535). */
QV_EXPORT int QVSocketGetPort(QVSocketRef socket);

/* Reads up to *count bytes (all of them when readAll); *count says how many came.
   57 when the peer has closed the connection. */
QV_EXPORT int QVSocketReadChunk(QVSocketRef socket, void* buffer, bool readAll, uint64_t* count);
/* One byte through the receive buffer; 57 when the peer has closed the connection. */
QV_EXPORT int QVSocketReadChar(QVSocketRef socket, char* outChar);
/* Sends all *count bytes; *count says how many went. */
QV_EXPORT int QVSocketWriteChunk(QVSocketRef socket, const void* bytes, uint64_t* count);

/* The first IPv4 address of host as dotted-quad text into out (at least 16 bytes); the
   getaddrinfo result (out untouched when there is no IPv4 address). */
QV_EXPORT int QVSocketGetAddrInfo(CFStringRef host, char* out);

QV_EXTERN_C_END

#endif
