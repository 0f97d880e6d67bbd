// Task state and the order of a task queue.
#include "CBaseTask.h"

CBaseTask::~CBaseTask() {
  if (fKey) CFRelease(fKey);
  if (fDisplayName) CFRelease(fDisplayName);
}

int CBaseTask::Compare(CBaseTask* other) {
  if (!other) return 0;
  if (fPriority != other->fPriority) return fPriority > other->fPriority ? -1 : 1;
  if (fSubmitTime != other->fSubmitTime) return fSubmitTime < other->fSubmitTime ? -1 : 1;
  return 0;
}

void CBaseTask::Reset() {
  SetKey(nullptr);
  SetDisplayName(nullptr);
  fID = -1;
  fSubmitTime = 0;
  fPriority = 0;
  fStop.store(false, std::memory_order_release);
  // The GPU mark belongs to what the subclass is and stays.
  fGPUSlot = -1;
}

void CBaseTask::SetKey(CFStringRef key) {
  if (key) CFRetain(key);
  if (fKey) CFRelease(fKey);
  fKey = key;
}

void CBaseTask::SetDisplayName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fDisplayName) CFRelease(fDisplayName);
  fDisplayName = name;
}
