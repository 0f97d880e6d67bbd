// The progress object behind __QVProgress: stage data, one watcher callback that sees
// every announcement, and the cancelled flag with its cancel callbacks.
#pragma once

#include <CoreFoundation/CFBase.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "QVProgress.h"

class CBaseMutex;

class CBaseProgress : public CBaseCore {
 public:
  CBaseProgress();
  ~CBaseProgress() override;

  void SetCB(QVProgressCallback callback, void* context);
  void* GetContext() const { return fContext; }
  // Calls the watcher on this thread; its 1007 cancels. 0 without watcher.
  int DoProgress(QVProgressCmdType command);

  void SetCancel(bool cancelled);
  bool GetCancel() const { return fCancelled.load(std::memory_order_acquire); }
  void AddCancelCallback(QVProgressCancelCallback callback, void* context);
  void RemoveCancelCallback(QVProgressCancelCallback callback, void* context);
  // Calls every cancel callback with the given state, without changing the flag.
  void CallCancelCallbacks(bool cancelled);

  // Held on set, borrowed on get.
  void SetStageName(CFStringRef name);
  CFStringRef GetStageName();
  void SetTitle(CFStringRef title);
  CFStringRef GetTitle();

  // Plain values: a reader on another thread sees each one whole.
  std::atomic<int32_t> fStage{0};
  std::atomic<int32_t> fStageValue{0};
  std::atomic<int32_t> fStageCount{0};
  std::atomic<intptr_t> fRefcon{0};

  QVProgressRef Handle() { return reinterpret_cast<QVProgressRef>(this); }
  static CBaseProgress* From(QVProgressRef h) { return reinterpret_cast<CBaseProgress*>(h); }

 private:
  struct CancelEntry {
    QVProgressCancelCallback callback;
    void* context;
  };
  void ReplaceString(CFStringRef& slot, CFStringRef value);

  QVProgressCallback fCallback = nullptr;
  void* fContext = nullptr;
  CFStringRef fStageName = nullptr;  // guarded by fStringLock
  CFStringRef fTitle = nullptr;      // guarded by fStringLock
  std::atomic<bool> fCancelled{false};
  std::vector<CancelEntry> fCancelCallbacks;  // guarded by fLock
  CBaseMutex* fLock;
  std::mutex fStringLock;  // held only while a string pointer is swapped or read
};
