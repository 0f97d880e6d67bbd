// Core object reference counting, the intrusive list and the CF callbacks.
#include "CBaseCore.h"
#include "CBaseList.h"
#include "QVCoreTypes.h"

#include <cstdio>

// Relaxed order is enough: the caller already holds a reference, so the object can't go away
// meanwhile.
int32_t CBaseCore::AddRef() { return fRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CBaseCore::Release() {
  // acq_rel makes what other owners wrote before their release visible to the thread that deletes.
  int32_t n = fRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0) delete this;
  // Returns the local copy, as the object may be gone by now.
  return n;
}

namespace {
const void* CoreRetain(CFAllocatorRef, const void* v) {
  // A cast from void* adjusts nothing, so containers must be given the CBaseCore pointer itself.
  static_cast<CBaseCore*>(const_cast<void*>(v))->AddRef();
  return v;
}
void CoreRelease(CFAllocatorRef, const void* v) { static_cast<CBaseCore*>(const_cast<void*>(v))->Release(); }
CFStringRef CoreDescription(const void*) { return nullptr; }
Boolean CoreEqual(const void*, const void*) { return false; }
}  // namespace

const CFArrayCallBacks CBaseCore::sArrayCallbacks = {0, CoreRetain, CoreRelease, CoreDescription, CoreEqual};
const CFDictionaryValueCallBacks CBaseCore::sDictionaryValueCallbacks = {0, CoreRetain, CoreRelease, CoreDescription,
                                                                         CoreEqual};

// Only links the node and takes no reference. In an empty list it becomes both first and last.
void CBaseList::PushFront(CBaseNode* node) {
  if (!fFirst && fCount > 1) std::puts("should not happend");
  node->fPrev = nullptr;
  node->fNext = fFirst;
  if (fFirst) fFirst->fPrev = node;
  fFirst = node;
  if (!fLast) fLast = node;
  node->fInList = true;
  ++fCount;
}

void CBaseList::PushBack(CBaseNode* node) {
  node->fNext = nullptr;
  node->fPrev = fLast;
  if (fLast) fLast->fNext = node;
  fLast = node;
  if (!fFirst) fFirst = node;
  node->fInList = true;
  ++fCount;
  if (fCount >= 2 && fFirst && !fFirst->fNext) std::puts("this should not happen");
}

// The node must be in this list, since the count drops in any case.
void CBaseList::Remove(CBaseNode* node) {
  if (node == fFirst && !node->fNext && fCount > 1) std::puts("dont this this should happen");
  // Removing B from A, B, C joins A and C; removing a sole node leaves both ends null.
  if (node->fPrev) node->fPrev->fNext = node->fNext;
  if (node->fNext) node->fNext->fPrev = node->fPrev;
  if (fFirst == node) fFirst = node->fNext;
  if (fLast == node) fLast = node->fPrev;
  // Cleared last, because the steps above still read these links.
  node->fNext = nullptr;
  node->fPrev = nullptr;
  node->fInList = false;
  --fCount;
  if (fCount >= 2 && fFirst && !fFirst->fNext) std::puts("this should not happen");
}

CBaseNode* CBaseList::PopFront() {
  CBaseNode* n = fFirst;
  if (n) Remove(n);
  return n;
}

CBaseNode* CBaseList::PopBack() {
  CBaseNode* n = fLast;
  if (n) Remove(n);
  return n;
}
