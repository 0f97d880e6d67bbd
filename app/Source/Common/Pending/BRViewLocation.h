// The browse view's remembered location, reference counted. Until the browse controller
// builds it out, it keeps the stored bytes as they came.
#pragma once

#include <QByteArray>

#include <atomic>

class BRViewLocation {
 public:
  BRViewLocation() = default;
  void AddRef() { fRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  QByteArray getData() const { return fData; }
  void setData(const QByteArray& data) { fData = data; }

 private:
  ~BRViewLocation() = default;
  std::atomic<int> fRefs{1};
  QByteArray fData;
};
