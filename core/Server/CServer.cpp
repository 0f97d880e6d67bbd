// The concrete server classes: request handling through the caller's callbacks, the
// shared broadcaster, in-process listeners and the manager that starts them.
#include "CServer.h"

#include <mutex>

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVLog.h"

namespace {

struct CreateCallback {
  std::mutex lock;
  QVServerConnectionCreateProc proc = nullptr;
  void* context = nullptr;
};

CreateCallback& TheCreateCallback() {
  static CreateCallback* callback = new CreateCallback();  // lives as long as the process
  return *callback;
}

}  // namespace

CServer::~CServer() { Shutdown(); }

// ---- connections ----

void CServerConnection::SetCreateCallback(QVServerConnectionCreateProc callback, void* context) {
  CreateCallback& cb = TheCreateCallback();
  std::lock_guard<std::mutex> lock(cb.lock);
  cb.proc = callback;
  cb.context = context;
}

void CServerConnection::SetCallbacks(const QVServerConnectionCallbacks& callbacks, void* userData) {
  fCallbacks = callbacks;
  fUserData = userData;
}

__QVStream* CServerConnection::GetListeningStream() {
  CBaseBroadcastConn* listener = GetBroadcastConn();
  return listener ? listener->GetStream() : nullptr;
}

int CServerConnection::HandleRequest(CHTTPMessage& request) {
  int result = -1;
  QVServerConnectionCreateProc create;
  void* context;
  {
    CreateCallback& cb = TheCreateCallback();
    std::lock_guard<std::mutex> lock(cb.lock);
    create = cb.proc;
    context = cb.context;
  }
  bool answered = false;
  if (create && !fCreated) {
    fCreated = true;
    int rc = create(HandleOf(this), HandleOf(&request), context);
    if (rc != 0) {
      result = rc;
      answered = true;  // skip the request handler: the code is the answer
    } else {
      result = 0;
    }
  }
  if (!answered && fCallbacks.request) result = fCallbacks.request(HandleOf(this), HandleOf(&request), fUserData);
  if (result == 0) return 0;
  CBaseResponse answer;
  answer.SetResult(result);
  return request.SendResponse(answer);
}

void CServerConnection::ConnectionDidEnd() {
  if (fCallbacks.end) fCallbacks.end(HandleOf(this), fUserData);
}

// ---- broadcaster and listeners ----

CServerBroadcaster* CServerBroadcaster::GetSharedInstance() {
  static CServerBroadcaster* shared = new CServerBroadcaster();  // kept for the process's life
  return shared;
}

void CServerListener::SetListenerCB(Callback callback, void* context) {
  fCallback = callback;
  fContext = context;
}

void CServerListener::Listen(CBaseMsg* message) {
  if (fCallback) fCallback(fContext, message);
}

// ---- manager ----

CServerMgr::~CServerMgr() { delete fServer; }

CServerMgr* CServerMgr::GetMgr() {
  static CServerMgr* manager = new CServerMgr();
  return manager;
}

int CServerMgr::Initialize(CServerListener::Callback, void*, int32_t version) {
  QVRef<CServerConnectionFactory> factory(new CServerConnectionFactory());
  QVLogWithParams(3, nullptr, 0, CFSTR("Server starting up"));
  delete fServer;
  fServer = new CServer();
  CServerBroadcaster* broadcaster = CServerBroadcaster::GetSharedInstance();
  int rc = broadcaster->Initialize();
  if (rc != 0) {
    QVLogWithParams(1, nullptr, rc, CFSTR("Broadcaster Initialization Failed"));
    return rc;
  }
  rc = fServer->Initialize(broadcaster, factory.get(), version);
  if (rc != 0) QVLogWithParams(1, nullptr, rc, CFSTR("Server Initialization Failed"));
  return rc;
}

int CServerMgr::StartListening(QVServerListenAddress address, uint16_t port) {
  if (!fServer) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  return fServer->StartListening2(address, port);
}

int CServerMgr::Shutdown() {
  if (fServer) fServer->Shutdown();
  return 0;
}

uint16_t CServerMgr::GetListeningPort() const { return fServer ? fServer->GetPort() : 0; }
