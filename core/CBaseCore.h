// The reference-counted root of the core's classes, the container callbacks for core
// objects and QVRef, the holder of one reference.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <atomic>
#include <cstdint>
#include <utility>

#include "QVCoreTypes.h"

class QV_EXPORT CBaseCore {
 public:
  CBaseCore() = default;
  CBaseCore(const CBaseCore&) = delete;
  CBaseCore& operator=(const CBaseCore&) = delete;
  virtual ~CBaseCore() {}
  virtual int32_t AddRef();
  virtual int32_t Release();

  int32_t RefCount() const { return fRefCount.load(std::memory_order_relaxed); }
  static int Initialize(int) { return 0; }

  static const CFArrayCallBacks sArrayCallbacks;
  static const CFDictionaryValueCallBacks sDictionaryValueCallbacks;

 private:
  std::atomic<int32_t> fRefCount{1};
};

// Holds one reference to a core object and drops it at scope end.
template <class T>
class QVRef {
 public:
  QVRef() = default;
  explicit QVRef(T* adopt) : fObj(adopt) {}
  QVRef(const QVRef& o) : fObj(o.fObj) {
    if (fObj) fObj->AddRef();
  }
  QVRef(QVRef&& o) noexcept : fObj(o.fObj) { o.fObj = nullptr; }
  QVRef& operator=(QVRef o) noexcept {
    std::swap(fObj, o.fObj);
    return *this;
  }
  ~QVRef() {
    if (fObj) fObj->Release();
  }
  static QVRef Retain(T* obj) {
    if (obj) obj->AddRef();
    return QVRef(obj);
  }
  T* get() const { return fObj; }
  T* operator->() const { return fObj; }
  explicit operator bool() const { return fObj != nullptr; }
  T* Detach() {
    T* o = fObj;
    fObj = nullptr;
    return o;
  }

 private:
  T* fObj = nullptr;
};
