// A unit of work for a task queue: subclasses give Run and TaskComplete; the queue
// orders tasks by priority (larger first), then by the time they were pushed.
#pragma once

#include <CoreFoundation/CFBase.h>

#include <atomic>
#include <cstdint>

#include "CBaseCore.h"

class CBaseTaskQueue;

class QV_EXPORT CBaseTask : public CBaseCore {
 public:
  CBaseTask() = default;
  ~CBaseTask() override;

  // The work. Polls GetStop and returns early once it is set.
  virtual void Run() = 0;
  virtual void SetStop(bool stop) { fStop.store(stop, std::memory_order_release); }
  // Called after Run and the queue's post-processing.
  virtual void TaskComplete() = 0;
  // -1 when this task runs before other, 1 when after, 0 when they tie.
  virtual int Compare(CBaseTask* other);

  // Back to the state of a new task, so that it can be pushed again.
  void Reset();

  void SetKey(CFStringRef key);
  CFStringRef GetKey() const { return fKey; }
  void SetDisplayName(CFStringRef name);
  CFStringRef GetDisplayName() const { return fDisplayName; }
  void SetPriority(uint32_t priority) { fPriority = priority; }
  uint32_t GetPriority() const { return fPriority; }
  double GetSubmitTime() const { return fSubmitTime; }
  int32_t GetID() const { return fID; }
  bool GetStop() const { return fStop.load(std::memory_order_acquire); }
  bool IsGPUTask() const { return fGPUTask; }
  // The GPU slot the task runs in, -1 for a plain slot.
  int32_t GetGPUSlot() const { return fGPUSlot; }

 protected:
  // For subclasses that want a GPU slot; set before the push.
  void SetGPUTask(bool gpu) { fGPUTask = gpu; }

 private:
  friend class CBaseTaskQueue;

  CFStringRef fKey = nullptr;
  int32_t fID = -1;
  double fSubmitTime = 0;
  uint32_t fPriority = 0;
  std::atomic<bool> fStop{false};
  bool fGPUTask = false;
  int32_t fGPUSlot = -1;
  CFStringRef fDisplayName = nullptr;
};
