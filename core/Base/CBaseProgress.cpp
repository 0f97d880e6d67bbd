// Progress announcements, cancelling and cancel callbacks.
#include "CBaseProgress.h"

#include "CBaseMutex.h"
#include "QVThread.h"

// Relays stage changes to one watcher and turns its cancelled result into a flag change that
// notifies the registered cancel callbacks. The flag can be read without a lock, while its changes
// and the callback calls run under fLock; the two strings have a lock of their own.
CBaseProgress::CBaseProgress() : fLock(new CBaseMutex) {}

CBaseProgress::~CBaseProgress() {
  if (fStageName) CFRelease(fStageName);
  if (fTitle) CFRelease(fTitle);
  fLock->Release();
}

void CBaseProgress::SetCB(QVProgressCallback callback, void* context) {
  fCallback = callback;
  fContext = context;
}

int CBaseProgress::DoProgress(QVProgressCmdType command) {
  if (!fCallback) return 0;
  int result = fCallback(Handle(), command);
  if (result == kQVResultCancelled) SetCancel(true);
  return result;
}

void CBaseProgress::SetCancel(bool cancelled) {
  StMutexLocker lock(fLock->Handle());
  // Setting the state it already has calls nobody, so a repeated cancel does not notify twice.
  if (fCancelled.load(std::memory_order_relaxed) == cancelled) return;
  fCancelled.store(cancelled, std::memory_order_release);
  // Locks fLock a second time on this thread, which works because the mutex is recursive.
  CallCancelCallbacks(cancelled);
}

void CBaseProgress::CallCancelCallbacks(bool cancelled) {
  StMutexLocker lock(fLock->Handle());
  // A snapshot, so that a callback that (against the rules) adds or removes callbacks
  // cannot invalidate the walk.
  std::vector<CancelEntry> callbacks = fCancelCallbacks;
  for (const CancelEntry& entry : callbacks) entry.callback(Handle(), entry.context, cancelled);
}

void CBaseProgress::AddCancelCallback(QVProgressCancelCallback callback, void* context) {
  StMutexLocker lock(fLock->Handle());
  fCancelCallbacks.push_back({callback, context});
}

void CBaseProgress::RemoveCancelCallback(QVProgressCancelCallback callback, void* context) {
  StMutexLocker lock(fLock->Handle());
  // Removes the first match only: a pair that was added twice needs two removals.
  for (auto it = fCancelCallbacks.begin(); it != fCancelCallbacks.end(); ++it) {
    if (it->callback == callback && it->context == context) {
      fCancelCallbacks.erase(it);
      return;
    }
  }
}

void CBaseProgress::ReplaceString(CFStringRef& slot, CFStringRef value) {
  // Retained first, so that passing the string already held cannot free it.
  if (value) CFRetain(value);
  CFStringRef old;
  {
    std::lock_guard<std::mutex> lock(fStringLock);
    old = slot;
    slot = value;
  }
  if (old) CFRelease(old);
}

void CBaseProgress::SetStageName(CFStringRef name) { ReplaceString(fStageName, name); }

CFStringRef CBaseProgress::GetStageName() {
  std::lock_guard<std::mutex> lock(fStringLock);
  return fStageName;
}

void CBaseProgress::SetTitle(CFStringRef title) { ReplaceString(fTitle, title); }

CFStringRef CBaseProgress::GetTitle() {
  std::lock_guard<std::mutex> lock(fStringLock);
  return fTitle;
}
