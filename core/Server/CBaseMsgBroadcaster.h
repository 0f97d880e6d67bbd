// Pushed messages: listeners, the broadcast connection to a client's message connection, and
// the broadcaster delivering each record to every listener in order on its one-thread queue.
#pragma once

#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "CBaseTask.h"
#include "QVCoreTypes.h"

class CBaseMsg;
class CBaseStream;
class CBaseTaskQueue;

class CBaseMsgListener : public CBaseCore {
 public:
  virtual void Listen(CBaseMsg* message) = 0;
};

// Forwards messages over a client's message connection and waits for each answer.
class CBaseBroadcastConn : public CBaseMsgListener {
 public:
  CBaseBroadcastConn() = default;
  ~CBaseBroadcastConn() override;
  void SetStream(struct __QVStream* stream);
  struct __QVStream* GetStream() const;
  void Listen(CBaseMsg* message) override;
  // Exchanges on the stream take this lock, so that nothing is written in between.
  std::mutex& ExchangeLock() { return fExchange; }

 private:
  CBaseStream* fStream = nullptr;
  std::mutex fExchange;
};

class CBaseMsgBroadcaster : public CBaseCore {
 public:
  CBaseMsgBroadcaster() = default;
  ~CBaseMsgBroadcaster() override;

  // The listener lock and the one-thread "MsgBroadcaster" queue; a second call does nothing.
  int Initialize();
  void AddListener(CBaseMsgListener* listener);
  void RemoveListener(CBaseMsgListener* listener);  // its first occurrence; others ignored
  // Delivers to the listeners registered now, in order, after earlier messages. 0.
  int SendMessage(CBaseMsg* message);
  // No further deliveries; waits until the running one has finished. 0.
  int Shutdown();
  int32_t GetListenerCount();

 private:
  struct __QVMutex* fLock = nullptr;
  std::vector<QVRef<CBaseMsgListener>> fListeners;
  CBaseTaskQueue* fQueue = nullptr;
  std::mutex fInitLock;
};

// One message on its way to a snapshot of the listeners.
class CBaseMsgTask : public CBaseTask {
 public:
  CBaseMsgTask() = default;
  ~CBaseMsgTask() override;
  void SetMsg(CBaseMsg* message);
  void AddListener(CBaseMsgListener* listener);
  void Run() override;
  void TaskComplete() override {}

 private:
  CBaseMsg* fMessage = nullptr;
  std::vector<QVRef<CBaseMsgListener>> fListeners;
};
