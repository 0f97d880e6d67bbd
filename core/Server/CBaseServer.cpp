// CBaseServer: set-up, listening, the accept loop, the first request of every connection
// (token, limits, the "server" handshake), the connection list and shutting down.
#include "CBaseServer.h"
#include "BaseCF.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>

#include "CBaseConnection.h"
#include "CBaseMsgBroadcaster.h"
#include "CBaseServerStream.h"
#include "CBaseSocket.h"
#include "CBaseStream.h"
#include "CHTTPMessageRecords.h"
#include "CHTTPMessageText.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVSocket.h"
#include "QVThread.h"
#include "QVThreadPool.h"

namespace {

// accept(2) on Linux passes up network errors that belong to the one client being taken
// (they are to be treated like EAGAIN), and running short of descriptors or memory passes
// once others are closed. Neither is a reason to stop serving everybody else.
enum class AcceptFailure { kStop, kRetry, kPauseThenRetry };

AcceptFailure ClassifyAcceptFailure(int rc) {
  switch (rc) {
    case ECONNABORTED:
    case EPROTO:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETDOWN:
    case ENETUNREACH:
    case EINTR:
      return AcceptFailure::kRetry;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
    case kQVResultNoMemory:
      return AcceptFailure::kPauseThenRetry;
    default:
      return AcceptFailure::kStop;
  }
}

// How long the accept loop waits when the process is short of descriptors or memory.
constexpr uint32_t kAcceptPauseMs = 100;

// Shutdown looks again at least this often while connections are ending.
constexpr int kShutdownPollMs = 250;
}  // namespace

// An accepted connection on its way to StartConnection.
struct CBaseServer::StartJob {
  CBaseServer* server;
  CBaseServerStream* stream;  // the job's reference
};

QVServerLimits CBaseServer::DefaultLimits() {
  QVServerLimits limits;
  limits.maxLineBytes = 64 * 1024;
  limits.maxHeaderLines = 100;
  limits.maxBodyBytes = 1 << 30;
  limits.maxConnections = 256;
  limits.maxWaitingConnections = 64;
  limits.requestTimeLimitMs = 30000;
  limits.pushAnswerTimeLimitMs = 10000;
  return limits;
}

CBaseServer::CBaseServer() : fLimits(DefaultLimits()) {}

CBaseServer::~CBaseServer() {
  // Also when the accept loop has ended by itself: first requests may still be on their way,
  // and Shutdown costs little when nothing runs.
  if (fLock) Shutdown();
  fConnections.clear();
  if (fListenSocket) fListenSocket->Release();
  if (fStreams) fStreams->Release();
  if (fBroadcaster) fBroadcaster->Release();
  if (fFactory) fFactory->Release();
  if (fChanged) QVConditionRelease(fChanged);
  if (fLock) QVMutexRelease(fLock);
}

int CBaseServer::Initialize(CBaseMsgBroadcaster* broadcaster, CBaseConnectionFactory* factory) {
  if (!fLock) fLock = QVMutexCreate();
  if (!fChanged) fChanged = QVConditionCreate();
  if (!fLock || !fChanged) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int rc = QVSocketInitialize();
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  SetConnFactory(factory);
  SetMsgBroacaster(broadcaster);
  return 0;
}

int CBaseServer::Initialize(CBaseMsgBroadcaster* broadcaster, CBaseConnectionFactory* factory, int version) {
  int rc = Initialize(broadcaster, factory);
  fVersion = version;
  return rc;
}

void CBaseServer::SetConnFactory(CBaseConnectionFactory* factory) {
  if (factory) factory->AddRef();
  if (fFactory) fFactory->Release();
  fFactory = factory;
}

void CBaseServer::SetMsgBroacaster(CBaseMsgBroadcaster* broadcaster) {
  if (broadcaster) broadcaster->AddRef();
  if (fBroadcaster) fBroadcaster->Release();
  fBroadcaster = broadcaster;
}

void CBaseServer::SetToken(CFStringRef token) { fToken = token ? BaseUTF8(token) : std::string(); }

void CBaseServer::SetLimits(const QVServerLimits& limits) { fLimits = limits; }

CHTTPMessageLimits CBaseServer::GetMessageLimits() const {
  CHTTPMessageLimits limits;
  limits.maxLineBytes = fLimits.maxLineBytes;
  limits.maxHeaderLines = fLimits.maxHeaderLines;
  limits.maxBodyBytes = fLimits.maxBodyBytes;
  return limits;
}

// ---- listening ----

int CBaseServer::StartListening(uint16_t port) { return StartListening2(kQVServerListenLoopback, port); }

int CBaseServer::StartListening2(QVServerListenAddress address, uint16_t port) {
  if (address != kQVServerListenLoopback) {
    // Servers of this system are reachable from this machine only.
    QVLogWithParams(1, nullptr, kQVResultUnsupported,
                    CFSTR("CBaseServer::StartListening2 only the loopback address is served"));
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  if (!fLock || !fFactory) {
    QV_LOG_EVENT(kQVResultUnhandled);
    return kQVResultUnhandled;
  }
  if (!fStreams) fStreams = new CBaseServerStreams();
  CBaseSocket* socket = new CBaseSocket();
  socket->SetAddressLoopback(port);
  int rc = socket->Listen(port, kQVSocketListenBacklog);
  if (rc != 0) {
    QVLogWithParams(1, nullptr, rc, CFSTR("CBaseServer::StartListening2 QVSocketListen"));
    socket->Release();
    return rc;
  }
  if (fListenSocket) fListenSocket->Release();
  fListenSocket = socket;
  fPort = socket->Port();
  {
    StMutexLocker lock(fLock);
    fShuttingDown = false;
    fAcceptRunning = true;
  }
  rc = fStreams->StartWatch();
  if (rc == 0) rc = QVThreadPoolPush(&CBaseServer::ListenCallback, this);
  if (rc != 0) {
    QVLogWithParams(1, nullptr, rc, CFSTR("CBaseServer::StartListening2 QVThreadPoolPush"));
    {
      StMutexLocker lock(fLock);
      fAcceptRunning = false;
    }
    fStreams->StopWatch();
    fListenSocket->Close();
  }
  return rc;
}

void CBaseServer::ListenCallback(void* context) { static_cast<CBaseServer*>(context)->Listen(); }

void CBaseServer::Listen() {
  for (;;) {
    CBaseSocket* accepted = nullptr;
    int rc = fListenSocket->Accept(&accepted);
    bool stopping;
    {
      StMutexLocker lock(fLock);
      stopping = fShuttingDown;
    }
    if (rc != 0) {
      if (stopping) break;
      const AcceptFailure failure = ClassifyAcceptFailure(rc);
      if (failure == AcceptFailure::kStop) break;
      if (failure == AcceptFailure::kPauseThenRetry) QVThreadSleep(kAcceptPauseMs);
      continue;
    }
    if (stopping) {
      accepted->Release();
      break;
    }
    int32_t served = 0, waiting = 0;
    fStreams->Counts(&served, &waiting);
    if (served >= fLimits.maxConnections) {
      // Over the cap: closed at once, before a byte is read.
      QVLogWithParams(1, nullptr, 0, CFSTR("CBaseServer: connection refused, %d connections open"),
                      static_cast<int>(fLimits.maxConnections));
      accepted->Release();
      continue;
    }
    // Peers that have not shown the token yet have a smaller cap of their own: the one
    // waiting longest makes room, so silent or slow sockets never lock new clients out.
    const int32_t maxWaiting =
        fLimits.maxWaitingConnections > 0 ? fLimits.maxWaitingConnections : DefaultLimits().maxWaitingConnections;
    if (waiting >= maxWaiting) fStreams->CutOldestWaiting();
    auto* stream = new (std::nothrow)
        CBaseServerStream(fStreams, accepted, fLimits.requestTimeLimitMs, fLimits.pushAnswerTimeLimitMs);
    accepted->Release();
    if (!stream) continue;
    auto* job = new (std::nothrow) StartJob{this, stream};
    {
      StMutexLocker lock(fLock);
      ++fPendingStarts;
    }
    // Each first request is read on a thread of its own, so a client that connects and
    // stays silent holds up nobody else.
    rc = job ? QVThreadPoolPush(&CBaseServer::RunStartJob, job) : kQVResultNoMemory;
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      delete job;
      stream->Release();
      StartJobDone();
    }
  }
  StMutexLocker lock(fLock);
  fAcceptRunning = false;
  Changed();
}

void CBaseServer::RunStartJob(void* context) {
  auto* job = static_cast<StartJob*>(context);
  CBaseServer* server = job->server;
  CBaseServerStream* stream = job->stream;
  delete job;
  int rc = server->StartConnection(HandleOf(stream));
  // A connection that did not start is closed; one that did is held by whoever serves it.
  if (rc != 0) stream->Cut();
  stream->Release();
  server->StartJobDone();
}

void CBaseServer::StartJobDone() {
  StMutexLocker lock(fLock);
  --fPendingStarts;
  Changed();
}

void CBaseServer::Changed() {
  if (fChanged) QVConditionSignal(fChanged);
}

// ---- the first request ----

bool CBaseServer::TokenAccepted(CHTTPMessage& request) const {
  if (fToken.empty()) return true;
  CFTypeRef value = request.GetParam(kParamToken);
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return false;
  const std::string given = BaseUTF8(static_cast<CFStringRef>(value));
  if (given.size() != fToken.size()) return false;
  // Compared in constant time: every byte is looked at whatever the first difference.
  unsigned char difference = 0;
  for (size_t i = 0; i < fToken.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ fToken[i]);
  return difference == 0;
}

void CBaseServer::Refuse(CHTTPMessage& request, int32_t status, int result) {
  QV_LOG_EVENT(result);
  CHTTPMessage answer(kHTTPMessageResponse);
  answer.SetStatusCode(status);
  answer.SetHeader(CFSTR("Connection"), CFSTR("close"));  // the connection ends with it
  answer.SetContentInt(kBaseResponseResult, result);
  (void)request.SendResponse(answer);
}

int CBaseServer::StartConnection(__QVStream* stream) {
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMessageRequest));
  const CHTTPMessageLimits limits = GetMessageLimits();
  // The deadline of the first request runs from accept (see CBaseServerStream).
  auto* serverStream = dynamic_cast<CBaseServerStream*>(StreamOf(stream));
  // The token is checked on the start line, before the peer may send a body.
  int rc = request->ReadHead(stream, limits);
  if (rc == 0 && !TokenAccepted(*request.get())) {
    if (serverStream) serverStream->ClearDeadline();
    Refuse(*request.get(), 403, kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  if (rc == 0 && serverStream) serverStream->TokenShown();
  if (rc == 0) rc = request->ReadBody(limits);
  if (serverStream) serverStream->ClearDeadline();
  if (rc != 0) {
    if (request->ExceededLimit()) Refuse(*request.get(), 400, kQVResultInvalidRequest);
    return rc;
  }
  request->RemoveParam(kParamToken);  // handlers never see the secret

  CFStringRef cmd = request->GetParamCmd();
  CFStringRef uri = request->GetUri();
  if (uri && cmd && CFStringCompare(uri, kURIServer, 0) == kCFCompareEqualTo) return Handshake(*request.get(), stream);

  CBaseConnection* connection = CreateConnection(stream);
  if (!connection) return kQVResultNotCreated;
  rc = connection->Start(request.get());
  if (rc != 0) RemoveConnection(connection);
  return rc;
}

int CBaseServer::Handshake(CHTTPMessage& request, __QVStream* stream) {
  CFStringRef cmd = request.GetParamCmd();
  if (CFStringCompare(cmd, kCmdConnect, 0) == kCFCompareEqualTo) {
    CBaseConnection* connection = CreateConnection(stream);
    if (!connection) return kQVResultNotCreated;
    QVRef<CBaseConnection> hold = QVRef<CBaseConnection>::Retain(connection);
    CBaseResponse answer;
    answer.SetResult(request.GetParamInt(kParamAPIVersion) == fVersion ? 0 : kQVResultVersionMismatch);
    answer.SetConnectionID(connection->GetID());
    int rc = request.SendResponse(answer);
    if (rc != 0) {
      // Never started, so nothing else would take it out of the list.
      RemoveConnection(connection);
      return rc;
    }
    connection->ConnectionStreamAdded(kQVConnectionTypeCommand, stream);
    rc = connection->Start(nullptr);
    if (rc != 0) RemoveConnection(connection);
    return rc;
  }

  if (CFStringCompare(cmd, kCmdConnectListener, 0) == kCFCompareEqualTo) {
    CBaseResponse answer;
    answer.SetResult(0);
    CFTypeRef id = request.GetParam(kParamConnectionID);
    QVRef<CBaseConnection> connection = id && CFGetTypeID(id) == CFStringGetTypeID()
                                            ? CopyConnectionByID(static_cast<CFStringRef>(id))
                                            : QVRef<CBaseConnection>();
    if (!connection) return request.SendResponse(answer);

    QVRef<CBaseBroadcastConn> listener(new CBaseBroadcastConn());
    listener->SetStream(stream);
    // The answer goes out before any pushed message can be written on this stream.
    std::lock_guard<std::mutex> exchange(listener->ExchangeLock());
    connection->SetBroadcastConn(listener.get());
    if (request.GetParamInt(kParamDirect) == 0 && fBroadcaster) fBroadcaster->AddListener(listener.get());
    connection->ConnectionStreamAdded(kQVConnectionTypeListening, stream);
    return request.SendResponse(answer);
  }
  // Any other command of "server" gets no answer; the stream closes when released.
  return 0;
}

// ---- the connection list ----

CBaseConnection* CBaseServer::CreateConnection(__QVStream* stream) {
  if (!fFactory) return nullptr;
  CBaseConnection* connection = fFactory->CreateInstance();
  if (!connection) return nullptr;
  StMutexLocker lock(fLock);
  CFStringRef id = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@-%d"), kParamConnectionID,
                                            static_cast<int>(fCounter));
  ++fCounter;
  connection->SetID(id);
  if (id) CFRelease(id);
  connection->SetStream(stream);
  connection->SetServer(this);
  connection->SetBroadcaster(fBroadcaster);
  fConnections.emplace_back(connection);  // the list takes the creation reference
  return connection;
}

CBaseConnection* CBaseServer::GetConnectionByID(CFStringRef id) {
  if (!id) return nullptr;
  StMutexLocker lock(fLock);
  for (const auto& c : fConnections)
    if (c->GetID() && CFEqual(c->GetID(), id)) return c.get();
  return nullptr;
}

QVRef<CBaseConnection> CBaseServer::CopyConnectionByID(CFStringRef id) {
  StMutexLocker lock(fLock);
  return QVRef<CBaseConnection>::Retain(GetConnectionByID(id));
}

void CBaseServer::RemoveConnection(CBaseConnection* connection) {
  QVRef<CBaseConnection> last;  // released after the lock
  StMutexLocker lock(fLock);
  auto it = std::find_if(fConnections.begin(), fConnections.end(),
                         [&](const QVRef<CBaseConnection>& c) { return c.get() == connection; });
  if (it != fConnections.end()) {
    last = std::move(*it);
    fConnections.erase(it);
  }
  Changed();
  lock.Unlock();
}

int32_t CBaseServer::GetConnectionCount() {
  StMutexLocker lock(fLock);
  return static_cast<int32_t>(fConnections.size());
}

// ---- shutting down ----

void CBaseServer::Shutdown() {
  if (!fLock) return;
  {
    StMutexLocker lock(fLock);
    fShuttingDown = true;
  }
  // 1. No more clients: wake the accept loop (shut down, not closed, so that its descriptor
  // cannot be reused under it) and wait until it has left.
  if (fListenSocket) {
    int fd = fListenSocket->GetDescriptor();
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
  }
  StMutexLocker lock(fLock);
  while (fAcceptRunning) QVConditionTimedWait(fChanged, fLock, kShutdownPollMs);
  // 2. Every connection, every first request still being read and every message
  // connection: their pending reads fail.
  for (const auto& c : fConnections) c->Close();
  if (fStreams) fStreams->CutAll();
  // 3. Each connection thread removes itself as it ends.
  while (!fConnections.empty() || fPendingStarts > 0) QVConditionTimedWait(fChanged, fLock, kShutdownPollMs);
  lock.Unlock();
  if (fStreams) fStreams->StopWatch();
  if (fListenSocket) fListenSocket->Close();
}
