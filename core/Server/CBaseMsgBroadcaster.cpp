// Pushed messages: the broadcaster's listener list and delivery queue, the delivery task,
// and forwarding over a client's message connection with a bounded wait for the answer.
#include "CBaseMsgBroadcaster.h"

#include <algorithm>

#include "CBaseServerStream.h"
#include "CBaseStream.h"
#include "CBaseTaskQueue.h"
#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVThread.h"

// ---- broadcast connection ----

CBaseBroadcastConn::~CBaseBroadcastConn() {
  if (fStream) fStream->Release();
}

void CBaseBroadcastConn::SetStream(__QVStream* stream) {
  std::lock_guard<std::mutex> lock(fExchange);
  CBaseStream* s = StreamOf(stream);
  if (s) s->AddRef();
  if (fStream) fStream->Release();
  fStream = s;
}

__QVStream* CBaseBroadcastConn::GetStream() const { return HandleOf(fStream); }

void CBaseBroadcastConn::Listen(CBaseMsg* message) {
  std::lock_guard<std::mutex> lock(fExchange);
  if (!fStream || !message) return;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURIServer, kCmdMessage));
  request->SetContent(message);
  // On the server's end of a client connection the whole exchange is timed: a client that
  // does not read or does not answer is cut off instead of holding every later delivery.
  auto* serverStream = dynamic_cast<CBaseServerStream*>(fStream);
  if (serverStream) serverStream->StartPushDeadline();
  if (request->Write(HandleOf(fStream)) == 0) {
    QVRef<CHTTPMessage> answer(new CHTTPMessage(kHTTPMessageResponse));
    (void)answer->Read(HandleOf(fStream));
  }
  if (serverStream) serverStream->ClearDeadline();
}

// ---- broadcaster ----

CBaseMsgBroadcaster::~CBaseMsgBroadcaster() {
  {
    StMutexLocker lock(fLock);
    fListeners.clear();
  }
  if (fQueue) {
    fQueue->Stop();
    fQueue->Release();
  }
  if (fLock) QVMutexRelease(fLock);
}

int CBaseMsgBroadcaster::Initialize() {
  std::lock_guard<std::mutex> once(fInitLock);
  if (fQueue) return 0;
  fLock = QVMutexCreate();
  if (!fLock) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  fQueue = new CBaseTaskQueue();
  return fQueue->Initialize(CFSTR("MsgBroadcaster"), 0, 1);
}

void CBaseMsgBroadcaster::AddListener(CBaseMsgListener* listener) {
  if (!listener) return;
  StMutexLocker lock(fLock);
  fListeners.push_back(QVRef<CBaseMsgListener>::Retain(listener));
}

void CBaseMsgBroadcaster::RemoveListener(CBaseMsgListener* listener) {
  StMutexLocker lock(fLock);
  auto it = std::find_if(fListeners.begin(), fListeners.end(),
                         [&](const QVRef<CBaseMsgListener>& l) { return l.get() == listener; });
  if (it != fListeners.end()) fListeners.erase(it);
}

int32_t CBaseMsgBroadcaster::GetListenerCount() {
  StMutexLocker lock(fLock);
  return static_cast<int32_t>(fListeners.size());
}

int CBaseMsgBroadcaster::SendMessage(CBaseMsg* message) {
  if (!message || !fQueue) return 0;
  QVRef<CBaseMsgTask> task(new CBaseMsgTask());
  task->SetMsg(message);
  {
    StMutexLocker lock(fLock);
    for (const auto& l : fListeners) task->AddListener(l.get());
  }
  (void)fQueue->Push(task.get());
  return 0;
}

int CBaseMsgBroadcaster::Shutdown() {
  if (fQueue) fQueue->Stop();
  return 0;
}

// ---- delivery task ----

CBaseMsgTask::~CBaseMsgTask() {
  if (fMessage) fMessage->Release();
}

void CBaseMsgTask::SetMsg(CBaseMsg* message) {
  if (message) message->AddRef();
  if (fMessage) fMessage->Release();
  fMessage = message;
}

void CBaseMsgTask::AddListener(CBaseMsgListener* listener) {
  if (listener) fListeners.push_back(QVRef<CBaseMsgListener>::Retain(listener));
}

void CBaseMsgTask::Run() {
  for (const auto& l : fListeners) {
    if (GetStop()) return;
    l->Listen(fMessage);
  }
}
