/* Local message servers for the other deliverables: a server handle that listens on
   127.0.0.1, per-connection callbacks for requests and ends, a per-launch token and limits. */
#ifndef QVCORE_QVSERVER_H
#define QVCORE_QVSERVER_H

#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVServer* QVServerRef;
typedef struct __QVServerConnection* QVServerConnectionRef;
typedef struct __QVHttpMessage* QVHttpMessageRef;
typedef struct __QVStream* QVStreamRef;

/* Where a server listens. Only the loopback address is served: 1 (every address) and any
   other value are refused with 1025. */
typedef int32_t QVServerListenAddress;
enum { kQVServerListenLoopback = 0, kQVServerListenAny = 1 };

/* The kind of stream a connection is told about: its command stream or its message stream. */
typedef int32_t QVConnectionType;
enum { kQVConnectionTypeCommand = 0, kQVConnectionTypeListening = 1 };

/* What peers may do. A first request without the server's token is answered with status 403
   and "result" 1025; a request over a size limit with status 400 and "result" 1026; both
   connections are then closed and the server goes on serving the others. */
typedef struct QVServerLimits {
  uint32_t maxLineBytes;          /* the start line and each header line (65,536) */
  uint32_t maxHeaderLines;        /* header lines of one message (100) */
  int32_t maxBodyBytes;           /* Content-Length (1 GiB) */
  int32_t maxConnections;         /* connections that have shown the token, open at once; more are
                                     closed at accept (256) */
  uint32_t requestTimeLimitMs;    /* a connection's first request from accept, every later one from its
                                     first byte, until all of it has arrived (30,000; 0: none) */
  uint32_t pushAnswerTimeLimitMs; /* a pushed message written and its answer read (10,000; 0: none) */
  int32_t maxWaitingConnections;  /* accepted sockets that have not shown the token yet; a new one over
                                     it closes the one waiting longest (64; 0: the default) */
} QVServerLimits;

/* The entries of QVServerConnectionCallbacks, in this order. The first is stored, never called. */
typedef void (*QVServerConnectionReservedProc)(QVServerConnectionRef connection, void* userData);
/* Answers the request (exactly one response on its stream) and returns 0, or returns another
   code for the connection to answer with that "result". The request lives for the call only. */
typedef int (*QVServerConnectionRequestProc)(QVServerConnectionRef connection, QVHttpMessageRef request,
                                             void* userData);
/* The last call for a connection; the user data may be freed here. */
typedef void (*QVServerConnectionEndProc)(QVServerConnectionRef connection, void* userData);
typedef struct QVServerConnectionCallbacks {
  QVServerConnectionReservedProc reserved;
  QVServerConnectionRequestProc request;
  QVServerConnectionEndProc end;
} QVServerConnectionCallbacks;

/* Runs once per connection, on its first request, before the request handler. */
typedef int (*QVServerConnectionCreateProc)(QVServerConnectionRef connection, QVHttpMessageRef request, void* context);

/* ---- the server ---- */
QV_EXPORT QVServerRef QVServerCreate(void);
QV_EXPORT void QVServerRetain(QVServerRef server);
QV_EXPORT void QVServerRelease(QVServerRef server);
/* Server, factory and the process's shared broadcaster (protocol version 0). */
QV_EXPORT int QVServerInitialize(QVServerRef server);
/* The same for a server of another protocol version: a client's "connect" must name it. */
QV_EXPORT int QVServerInitializeWithVersion(QVServerRef server, int32_t version);
/* port 0 lets the system choose (see QVServerGetListeningPort). */
QV_EXPORT int QVServerStartListening(QVServerRef server, QVServerListenAddress address, uint16_t port);
QV_EXPORT uint16_t QVServerGetListeningPort(QVServerRef server);
/* Stops accepting, closes every connection and returns when all have ended. Not from a
   callback of the same server. */
QV_EXPORT int QVServerShutdown(QVServerRef server);
/* Process-wide: the last call wins for every server of the process. */
QV_EXPORT int QVServerSetConnectionCreateCB(QVServerRef server, QVServerConnectionCreateProc callback, void* context);

/* ---- token and limits (set after QVServerInitialize, before listening) ---- */
/* Every connection's first request must carry it as the parameter "token"; null: none asked.
   The server's starter makes it (QVUtilsCreateServerToken) and hands it to clients through
   the port file and the registry entry. */
QV_EXPORT int QVServerSetToken(QVServerRef server, CFStringRef token);
/* The defaults named in QVServerLimits. */
QV_EXPORT QVServerLimits QVServerGetDefaultLimits(void);
/* 1005 when a size or count limit is 0 or the body limit negative. */
QV_EXPORT int QVServerSetLimits(QVServerRef server, const QVServerLimits* limits);

/* ---- connections ---- */
QV_EXPORT int QVServerConnectionSetCallbacks(QVServerConnectionRef connection,
                                             const QVServerConnectionCallbacks* callbacks, void* userData);
/* The server's end of the client's message connection (borrowed); null until it has one. */
QV_EXPORT QVStreamRef QVServerConnectionGetListeningStream(QVServerConnectionRef connection);
/* Whether the connection's client has gone: it closed its end, or the connection failed or was
   closed here, so no answer can reach it. Looked at without reading or waiting; false for a
   client that is still connected or has more bytes on their way. */
QV_EXPORT bool QVServerConnectionPeerHasLeft(QVServerConnectionRef connection);
QV_EXPORT void QVServerConnectionRetain(QVServerConnectionRef connection);
QV_EXPORT void QVServerConnectionRelease(QVServerConnectionRef connection);

QV_EXTERN_C_END

#endif
