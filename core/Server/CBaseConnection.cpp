// A server connection: its fields, the start on the shared pool and the serving loop that
// reads request after request within the server's limits.
#include "CBaseConnection.h"

#include "CBaseList.h"
#include "CBaseMsgBroadcaster.h"
#include "CBaseServer.h"
#include "CBaseServerStream.h"
#include "CBaseStream.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVThreadPool.h"

CBaseConnection::CBaseConnection() = default;

CBaseConnection::~CBaseConnection() {
  if (fStream) fStream->Release();
  if (fInitialRequest) fInitialRequest->Release();
  if (fID) CFRelease(fID);
  if (fBroadcastConn) {
    if (fBroadcaster) fBroadcaster->RemoveListener(fBroadcastConn);
    fBroadcastConn->Release();
  }
  if (fBroadcaster) fBroadcaster->Release();
}

void CBaseConnection::SetStream(__QVStream* stream) {
  CBaseStream* s = StreamOf(stream);
  if (s) s->AddRef();
  if (fStream) fStream->Release();
  fStream = s;
  fServerStream = dynamic_cast<CBaseServerStream*>(s);
}

__QVStream* CBaseConnection::GetStream() const { return HandleOf(fStream); }

void CBaseConnection::SetID(CFStringRef id) {
  if (id) CFRetain(id);
  if (fID) CFRelease(fID);
  fID = id;
}

void CBaseConnection::SetInitialRequest(CHTTPMessage* request) {
  if (request) request->AddRef();
  if (fInitialRequest) fInitialRequest->Release();
  fInitialRequest = request;
}

void CBaseConnection::SetBroadcastConn(CBaseBroadcastConn* connection) {
  if (connection) connection->AddRef();
  CBaseBroadcastConn* old;
  {
    std::lock_guard<std::mutex> lock(fBroadcastLock);
    old = fBroadcastConn;
    fBroadcastConn = connection;
  }
  if (old) {
    if (fBroadcaster) fBroadcaster->RemoveListener(old);
    old->Release();
  }
}

CBaseBroadcastConn* CBaseConnection::GetBroadcastConn() {
  std::lock_guard<std::mutex> lock(fBroadcastLock);
  return fBroadcastConn;
}

void CBaseConnection::SetServer(CBaseServer* server) { fServer = server; }

void CBaseConnection::SetBroadcaster(CBaseMsgBroadcaster* broadcaster) {
  if (broadcaster) broadcaster->AddRef();
  if (fBroadcaster) fBroadcaster->Release();
  fBroadcaster = broadcaster;
}

int CBaseConnection::Start(CHTTPMessage* initialRequest) {
  SetInitialRequest(initialRequest);
  AddRef();  // the serving thread's reference
  int rc = QVThreadPoolPush(&CBaseConnection::ConnectionThreadCB, this);
  if (rc != 0) {
    Release();
    QV_LOG_EVENT(rc);
  }
  return rc;
}

void CBaseConnection::ConnectionThreadCB(void* context) {
  auto* connection = static_cast<CBaseConnection*>(context);
  connection->Run();
  connection->Release();
}

int CBaseConnection::WriteResponse(CHTTPMessage& message) {
  if (!fStream) return -1;
  return message.Write(HandleOf(fStream));
}

int CBaseConnection::Close() {
  if (fServerStream)
    fServerStream->Cut();
  else if (fStream)
    fStream->Close();
  return 0;
}

int CBaseConnection::Run() {
  CBaseCom scope;
  ConnectionDidStart();
  int result = 0;
  // A request that asks for the close is the connection's last (its answer said so).
  bool last = false;
  if (fInitialRequest) {
    result = HandleRequest(*fInitialRequest);
    last = fInitialRequest->WantsClose();
    SetInitialRequest(nullptr);
  }
  const CHTTPMessageLimits limits = fServer ? fServer->GetMessageLimits() : CHTTPMessageLimits();
  while (result == 0 && fStream && !last) {
    QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMessageRequest));
    if (fServerStream) fServerStream->ArmRequestDeadline();
    int rc = request->Read(HandleOf(fStream), limits);
    if (fServerStream) fServerStream->ClearDeadline();
    if (rc != 0) {
      // A peer over a limit is told so before it is cut off; other read failures (the
      // client closed, a cut, a malformed start line) end the connection quietly.
      if (request->ExceededLimit()) {
        QV_LOG_EVENT(kQVResultInvalidRequest);
        CHTTPMessage refusal(kHTTPMessageResponse);
        refusal.SetStatusCode(400);
        refusal.SetHeader(CFSTR("Connection"), CFSTR("close"));
        refusal.SetContentInt(kBaseResponseResult, kQVResultInvalidRequest);
        (void)WriteResponse(refusal);
      }
      break;
    }
    result = HandleRequest(*request.get());
    last = request->WantsClose();
  }
  Close();
  ConnectionDidEnd();
  if (fServer) fServer->RemoveConnection(this);
  return 0;
}
