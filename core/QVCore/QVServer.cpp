// Exported server functions: the C face of CServerMgr and CServerConnection.
#include "QVServer.h"

#include "CBaseSocket.h"
#include "CBaseStream.h"
#include "CBaseStreamSocket.h"
#include "CServer.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

template <class F>
int WithServer(QVServerRef server, bool argsOK, F&& body) {
  if (!server || !argsOK) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return body(ServerMgrOf(server)); });
}

}  // namespace

extern "C" {

QVServerRef QVServerCreate(void) {
  return QVGuardValue<QVServerRef>(nullptr, [] { return reinterpret_cast<QVServerRef>(new CServerMgr()); });
}

void QVServerRetain(QVServerRef server) {
  if (server) ServerMgrOf(server)->AddRef();
}

void QVServerRelease(QVServerRef server) {
  if (server) ServerMgrOf(server)->Release();
}

int QVServerInitialize(QVServerRef server) {
  return WithServer(server, true, [](CServerMgr* m) {
    int rc = m->Initialize(nullptr, nullptr);
    QV_LOG_EVENT(rc);
    return rc;
  });
}

int QVServerInitializeWithVersion(QVServerRef server, int32_t version) {
  return WithServer(server, true, [version](CServerMgr* m) {
    int rc = m->Initialize(nullptr, nullptr, version);
    QV_LOG_EVENT(rc);
    return rc;
  });
}

int QVServerStartListening(QVServerRef server, QVServerListenAddress address, uint16_t port) {
  return WithServer(server, true, [&](CServerMgr* m) {
    int rc = m->StartListening(address, port);
    QV_LOG_EVENT(rc);
    return rc;
  });
}

uint16_t QVServerGetListeningPort(QVServerRef server) {
  if (!server) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return ServerMgrOf(server)->GetListeningPort();
}

int QVServerShutdown(QVServerRef server) {
  return WithServer(server, true, [](CServerMgr* m) { return m->Shutdown(); });
}

int QVServerSetConnectionCreateCB(QVServerRef, QVServerConnectionCreateProc callback, void* context) {
  CServerConnection::SetCreateCallback(callback, context);
  return 0;
}

int QVServerSetToken(QVServerRef server, CFStringRef token) {
  return WithServer(server, true, [&](CServerMgr* m) {
    if (!m->GetServer()) {
      QV_LOG_EVENT(kQVResultUnhandled);
      return static_cast<int>(kQVResultUnhandled);
    }
    m->GetServer()->SetToken(token);
    return 0;
  });
}

QVServerLimits QVServerGetDefaultLimits(void) { return CBaseServer::DefaultLimits(); }

int QVServerSetLimits(QVServerRef server, const QVServerLimits* limits) {
  bool valid = limits && limits->maxLineBytes > 0 && limits->maxHeaderLines > 0 && limits->maxBodyBytes >= 0 &&
               limits->maxConnections > 0;
  return WithServer(server, valid, [&](CServerMgr* m) {
    if (!m->GetServer()) {
      QV_LOG_EVENT(kQVResultUnhandled);
      return static_cast<int>(kQVResultUnhandled);
    }
    m->GetServer()->SetLimits(*limits);
    return 0;
  });
}

int QVServerConnectionSetCallbacks(QVServerConnectionRef connection, const QVServerConnectionCallbacks* callbacks,
                                   void* userData) {
  if (!connection || !callbacks) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  ServerConnectionOf(connection)->SetCallbacks(*callbacks, userData);
  return 0;
}

QVStreamRef QVServerConnectionGetListeningStream(QVServerConnectionRef connection) {
  if (!connection) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return ServerConnectionOf(connection)->GetListeningStream();
}

bool QVServerConnectionPeerHasLeft(QVServerConnectionRef connection) {
  if (!connection) {
    QV_LOG_EVENT(kQVResultBadParam);
    return true;
  }
  return QVGuardValue<bool>(true, [&] {
    auto* stream = dynamic_cast<CBaseStreamSocket*>(StreamOf(ServerConnectionOf(connection)->GetStream()));
    CBaseSocket* socket = stream ? stream->GetSocket() : nullptr;
    return !socket || socket->PeerHasClosed();
  });
}

void QVServerConnectionRetain(QVServerConnectionRef connection) {
  if (connection) ServerConnectionOf(connection)->AddRef();
}

void QVServerConnectionRelease(QVServerConnectionRef connection) {
  if (connection) ServerConnectionOf(connection)->Release();
}

}  // extern "C"
