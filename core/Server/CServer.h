// The server behind the QVServer handle: concrete server, connection (with the caller's
// callbacks), factory, the process's shared broadcaster, in-process listeners and the manager.
#pragma once

#include "CBaseConnection.h"
#include "CBaseMsgBroadcaster.h"
#include "CBaseServer.h"
#include "QVServer.h"

class CServer : public CBaseServer {
 public:
  ~CServer() override;
};

class CServerConnection : public CBaseConnection {
 public:
  CServerConnection() = default;

  int HandleRequest(CHTTPMessage& request) override;
  void ConnectionDidEnd() override;
  void ConnectionDidStart() override {}
  void ConnectionStreamAdded(QVConnectionType, struct __QVStream*) override {}

  void SetCallbacks(const QVServerConnectionCallbacks& callbacks, void* userData);
  // The stream of the client's message connection, borrowed; null without one.
  struct __QVStream* GetListeningStream();

  // Process-wide: the callback run on each connection's first request.
  static void SetCreateCallback(QVServerConnectionCreateProc callback, void* context);

 private:
  void* fUserData = nullptr;
  QVServerConnectionCallbacks fCallbacks{nullptr, nullptr, nullptr};
  bool fCreated = false;
};

class CServerConnectionFactory : public CBaseConnectionFactory {
 public:
  CBaseConnection* CreateInstance() override { return new CServerConnection(); }
};

class CServerBroadcaster : public CBaseMsgBroadcaster {
 public:
  // The one instance of the process, made on the first call and kept for its life.
  static CServerBroadcaster* GetSharedInstance();
};

// An in-process listener: hands each message to a callback.
class CServerListener : public CBaseMsgListener {
 public:
  typedef void (*Callback)(void* context, CBaseMsg* message);
  void SetListenerCB(Callback callback, void* context);
  void Listen(CBaseMsg* message) override;

 private:
  Callback fCallback = nullptr;
  void* fContext = nullptr;
};

class CServerMgr : public CBaseCore {
 public:
  CServerMgr() = default;
  ~CServerMgr() override;
  // A process-wide manager, made on the first call.
  static CServerMgr* GetMgr();
  // Factory, server and the shared broadcaster; the two arguments are not used. The server
  // speaks the protocol version given (0 by default).
  int Initialize(CServerListener::Callback listenerCB, void* context, int32_t version = 0);
  int StartListening(QVServerListenAddress address, uint16_t port);
  int Shutdown();
  uint16_t GetListeningPort() const;
  CServer* GetServer() const { return fServer; }

 private:
  CServer* fServer = nullptr;
};

inline CServerMgr* ServerMgrOf(struct __QVServer* s) { return reinterpret_cast<CServerMgr*>(s); }
inline CServerConnection* ServerConnectionOf(struct __QVServerConnection* c) {
  return reinterpret_cast<CServerConnection*>(c);
}
inline struct __QVServerConnection* HandleOf(CServerConnection* c) {
  return reinterpret_cast<struct __QVServerConnection*>(c);
}
