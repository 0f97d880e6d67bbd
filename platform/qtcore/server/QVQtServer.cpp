// The application's local message server over the core's server.
#include "QVQtServer.h"

#include <QMetaObject>

#include <chrono>

#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVNetService.h"
#include "QVQtCF.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"

// Carries requests from the core server's connection threads to the thread this object lives on. A
// callback on a connection's thread records its exchange in fPending, queues deliverPending with
// the id and sleeps on fChanged; the owner's thread emits the signal, marks the exchange done and
// wakes the callback, which then sends the response. fLock guards the map, the states, fAnswering
// and fStopping, while the server handle, port and token are used without it. The calls go
// initialize, startListening, then publish if wanted, and shutdown undoes them.
struct QVQtServer::Pending {
  enum State { kWaiting, kDelivering, kDone, kReleased };
  QVQtServerMsg msg;
  bool connectionAdded = false;
  State state = kWaiting;
};

QVQtServer* QVQtServer::sharedInstance() {
  static QVQtServer* shared = new QVQtServer();  // lives as long as the process
  return shared;
}

// Qt has to know the type by name before a queued connection can copy such an argument.
QVQtServer::QVQtServer(QObject* parent) : QObject(parent) { qRegisterMetaType<QVQtServerMsg>("QVQtServerMsg"); }

QVQtServer::~QVQtServer() { shutdown(); }

int QVQtServer::initialize(const QString& productKey) {
  if (productKey.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (fServer) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  CFStringRef token = nullptr;
  int rc = QVUtilsCreateServerToken(&token);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  QVQtCF::Ref<CFStringRef> tokenRef(token);
  QVServerRef server = QVServerCreate();
  // Each step runs only while rc is still 0, so the first failure's code is the one logged and
  // returned. A null server gives kQVResultNotCreated, and the token and callback steps are then
  // skipped.
  rc = server ? QVServerInitialize(server) : kQVResultNotCreated;
  if (rc == 0) rc = QVServerSetToken(server, token);
  if (rc == 0) rc = QVServerSetConnectionCreateCB(server, ConnectionCreated, this);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    if (server) QVServerRelease(server);
    return rc;
  }
  // The members are set only after every step has succeeded, so a failed call leaves fServer null
  // and initialize can be called again.
  fServer = server;
  fProductKey = productKey;
  fToken = QVQtCF::toQString(token);
  return 0;
}

int QVQtServer::startListening() {
  if (!fServer) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  int rc = QVServerStartListening(fServer, kQVServerListenLoopback, 0);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // The port was asked for as 0, so the number actually bound is read back before it goes into the
  // port file; publish and isListening take 0 to mean not listening.
  fPort = QVServerGetListeningPort(fServer);
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(fProductKey));
  QVQtCF::Ref<CFStringRef> token(QVQtCF::createString(fToken));
  rc = QVUtilsWriteServerData2(key.get(), fPort, token.get());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  fWrotePortFile = true;
  QVLogUTF8("Local server listening on 127.0.0.1:%u\n", static_cast<unsigned>(fPort));
  return 0;
}

int QVQtServer::publish(const QString& domain, const QString& name, const QString& type, bool localOnly) {
  if (!fServer || fPort == 0) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  // The earlier entry goes before the new one is tried, so a failure below leaves nothing
  // published.
  if (fNetService) {
    QVNetServiceRelease(fNetService);  // withdraws the earlier entry
    fNetService = nullptr;
  }
  QVQtCF::Ref<CFStringRef> domainRef(QVQtCF::createString(domain));
  QVQtCF::Ref<CFStringRef> nameRef(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> typeRef(QVQtCF::createString(type));
  QVQtCF::Ref<CFStringRef> token(QVQtCF::createString(fToken));
  QVNetServiceRef service = QVNetServiceCreate();
  int rc = service ? QVNetServiceInitialize(service, domainRef.get(), nameRef.get(), typeRef.get(), fPort, localOnly)
                   : kQVResultNotCreated;
  if (rc == 0) rc = QVNetServiceSetToken(service, token.get());
  if (rc == 0) rc = QVNetServicePublish(service);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    if (service) QVNetServiceRelease(service);
    return rc;
  }
  fNetService = service;
  return 0;
}

// The connection threads may be asleep waiting for the very thread that runs this. They are
// released first, because QVServerShutdown waits for them and would otherwise wait for threads
// that wait for it.
void QVQtServer::shutdown() {
  {
    // Raising fStopping and releasing the entries under one lock leaves no gap: an exchange is
    // either in the map already and released here, or refused by deliverAndWait. An entry in
    // kDelivering is left alone, as its receivers are still using the messages.
    std::lock_guard<std::mutex> hold(fLock);
    fStopping = true;
    for (auto& entry : fPending)
      if (entry.second->state == Pending::kWaiting) entry.second->state = Pending::kReleased;
  }
  fChanged.notify_all();
  {
    // Let the released requests write their answers before the connections are closed.
    std::unique_lock<std::mutex> hold(fLock);
    // Waits at most two seconds, then goes on whatever the count. With two answers outstanding,
    // the first finishAnswering leaves 1 and the wait continues; the second leaves 0 and ends it.
    fChanged.wait_for(hold, std::chrono::seconds(2), [&] { return fAnswering == 0; });
  }
  if (fServer) {
    QVServerShutdown(fServer);  // every connection has ended when it returns
    QVServerSetConnectionCreateCB(fServer, nullptr, nullptr);
    QVServerRelease(fServer);
    fServer = nullptr;
  }
  if (fNetService) {
    QVNetServiceRelease(fNetService);
    fNetService = nullptr;
  }
  if (fWrotePortFile) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(fProductKey));
    QVUtilsDeleteServerData(key.get());  // only when it is still the one this process wrote
    fWrotePortFile = false;
  }
  fToken.clear();
  fPort = 0;
  std::lock_guard<std::mutex> hold(fLock);
  fStopping = false;  // a later initialize starts afresh
}

uint16_t QVQtServer::port() const { return fPort; }

bool QVQtServer::isListening() const { return fServer && fPort != 0; }

int QVQtServer::deliverAndWait(QVHttpMessageRef request, QVHttpMessageRef response, QVServerConnectionRef connection,
                               bool connectionAdded) {
  // Shared between the map, this call and deliverPending, so the record outlives its removal from
  // the map while one of them still uses it.
  auto pending = std::make_shared<Pending>();
  pending->msg = QVQtServerMsg(request, response, connection);
  pending->connectionAdded = connectionAdded;
  quint64 id = 0;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fStopping) return kQVResultCancelled;
    id = fNextId++;
    fPending.emplace(id, pending);
  }
  // Only the id travels in the queued call. If the entry was released and erased before the event
  // runs, deliverPending finds nothing and returns without touching messages that are gone.
  QMetaObject::invokeMethod(this, "deliverPending", Qt::QueuedConnection, Q_ARG(quint64, id));
  std::unique_lock<std::mutex> hold(fLock);
  // kDelivering does not end the wait, since the receivers still use the response that the caller
  // releases after this returns. The state is tested before sleeping, so a delivery that finished
  // already is not missed.
  fChanged.wait(hold, [&] { return pending->state == Pending::kDone || pending->state == Pending::kReleased; });
  fPending.erase(id);
  return pending->state == Pending::kDone ? 0 : kQVResultCancelled;
}

// Runs from the event loop of the owner's thread, so connections stay blocked until that loop gets
// to the event.
void QVQtServer::deliverPending(quint64 id) {
  std::shared_ptr<Pending> pending;
  {
    std::lock_guard<std::mutex> hold(fLock);
    auto found = fPending.find(id);
    if (found == fPending.end() || found->second->state != Pending::kWaiting) return;  // released meanwhile
    pending = found->second;
    // Claiming the entry under the lock settles the race with shutdown: from here on it is
    // completed, never released.
    pending->state = Pending::kDelivering;
  }
  // The lock is not held while the receivers run, so other connections can queue their exchanges
  // meanwhile. The state turns to kDone only after the emit returns, when directly connected
  // receivers have filled the response.
  if (pending->connectionAdded)
    emit serverConnectionAdded(pending->msg);
  else
    emit serverRequest(pending->msg);
  {
    std::lock_guard<std::mutex> hold(fLock);
    pending->state = Pending::kDone;
  }
  fChanged.notify_all();
}

// What a connection's callbacks share: the server, and whether its first request has already
// been counted as answering (from the moment its connection notice was queued).
struct QVQtServerConnectionState {
  QVQtServer* server = nullptr;
  bool firstCounted = false;
};

int QVQtServer::ConnectionCreated(QVServerConnectionRef connection, QVHttpMessageRef request, void* context) {
  auto* server = static_cast<QVQtServer*>(context);
  // firstCounted starts true to match the increment below, so shutdown's wait also covers the gap
  // between the notice and the first request. The state is freed by ConnectionEnded, or here when
  // the callbacks cannot be set.
  auto* state = new QVQtServerConnectionState{server, true};
  {
    std::lock_guard<std::mutex> hold(server->fLock);
    ++server->fAnswering;  // the first request follows at once (see RequestArrived)
  }
  const QVServerConnectionCallbacks callbacks{nullptr, RequestArrived, ConnectionEnded};
  int rc = QVServerConnectionSetCallbacks(connection, &callbacks, state);
  if (rc != 0) {
    delete state;
    server->finishAnswering();
    return rc;
  }
  // The notice's response is seen by the receivers and never sent; when shutdown released the
  // notice, the request that follows is answered 1007 by RequestArrived.
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  server->deliverAndWait(request, response, connection, true);
  QVHttpMessageRelease(response);
  return 0;
}

int QVQtServer::RequestArrived(QVServerConnectionRef connection, QVHttpMessageRef request, void* context) {
  auto* state = static_cast<QVQtServerConnectionState*>(context);
  QVQtServer* server = state->server;
  // The first request uses up the count ConnectionCreated took; later ones add their own. Three
  // requests on one connection make three increments, one there and two here, each matched by a
  // finishAnswering.
  if (state->firstCounted) {
    state->firstCounted = false;
  } else {
    std::lock_guard<std::mutex> hold(server->fLock);
    ++server->fAnswering;
  }
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  if (server->deliverAndWait(request, response, connection, false) != 0) {
    // Released by shutdown: answered here, before shutdown closes the connection.
    QVHttpMessageRelease(response);
    response = QVHttpMessageCreateResponse();
    QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultCancelled);
  }
  const int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  // Counted down only after the send, because shutdown goes on to close the connections once the
  // count is 0.
  server->finishAnswering();
  return rc;  // non-zero: the stream failed; the connection ends
}

void QVQtServer::ConnectionEnded(QVServerConnectionRef, void* context) {
  auto* state = static_cast<QVQtServerConnectionState*>(context);
  if (state->firstCounted) state->server->finishAnswering();  // ended before its first request
  delete state;
}

void QVQtServer::finishAnswering() {
  {
    std::lock_guard<std::mutex> hold(fLock);
    --fAnswering;
  }
  // Connection threads and shutdown sleep on the same condition, so waking just one could pick a
  // thread whose own test still fails and leave shutdown asleep.
  fChanged.notify_all();
}
