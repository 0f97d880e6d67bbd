// The callbacks a collection keeps for its values and keys (a normalised form of the
// CFArray, CFDictionary and CFSet callback structs) and the standard CF-type callbacks.
#ifndef ZELKCF_CFCOLLECTIONCALLBACKS_H
#define ZELKCF_CFCOLLECTIONCALLBACKS_H

#include "CFInternal.h"

namespace zcf {

struct CallBacks {
  const void* (*retain)(CFAllocatorRef, const void*) = nullptr;
  void (*release)(CFAllocatorRef, const void*) = nullptr;
  CFStringRef (*copyDescription)(const void*) = nullptr;
  Boolean (*equal)(const void*, const void*) = nullptr;
  CFHashCode (*hash)(const void*) = nullptr;

  const void* doRetain(const void* v) const { return retain ? retain(nullptr, v) : v; }
  void doRelease(const void* v) const {
    if (release) release(nullptr, v);
  }
  // Identity first, then the equal callback (which may be absent or always false).
  bool same(const void* a, const void* b) const { return a == b || (equal && equal(a, b)); }
  CFHashCode doHash(const void* v) const {
    return hash ? hash(v) : static_cast<CFHashCode>(reinterpret_cast<uintptr_t>(v) >> 3);
  }
  // Appends the value's description; CF-type values are described in nested form.
  void describe(QString& out, const void* v, int indent) const;
};

// The normalised form of any of the public callback structs (those without a hash
// member leave it empty); null gives non-retaining values compared by identity.
template <class PublicCallBacks>
CallBacks callBacksFrom(const PublicCallBacks* c) {
  CallBacks cb;
  if (c) {
    cb.retain = c->retain;
    cb.release = c->release;
    cb.copyDescription = c->copyDescription;
    cb.equal = c->equal;
    if constexpr (requires { c->hash; }) cb.hash = c->hash;
  }
  return cb;
}

// The functions behind kCFType...CallBacks.
const void* typeRetain(CFAllocatorRef, const void* v);
void typeRelease(CFAllocatorRef, const void* v);
CFStringRef typeCopyDescription(const void* v);
Boolean typeEqual(const void* a, const void* b);
CFHashCode typeHash(const void* v);
const void* copyStringRetain(CFAllocatorRef, const void* v);

// Hash and equality functors for the standard unordered containers.
struct CallBackHash {
  const CallBacks* cb;
  size_t operator()(const void* v) const { return cb->doHash(v); }
};
struct CallBackEqual {
  const CallBacks* cb;
  bool operator()(const void* a, const void* b) const { return cb->same(a, b); }
};

}  // namespace zcf

#endif
