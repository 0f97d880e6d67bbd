// The browse module's services as other modules reach them through the host: a reference-counted
// object the browse module hands to the host and the host keeps while it is current.
#pragma once

#include <atomic>

class KTZBrowseServices {
 public:
  KTZBrowseServices() = default;
  KTZBrowseServices(const KTZBrowseServices&) = delete;
  KTZBrowseServices& operator=(const KTZBrowseServices&) = delete;

  void retain() { fRefs.fetch_add(1); }
  // Deletes the object with its last reference.
  void release() {
    if (fRefs.fetch_sub(1) == 1) delete this;
  }
  int refCount() const { return fRefs.load(); }

 protected:
  virtual ~KTZBrowseServices() = default;

 private:
  std::atomic<int> fRefs{1};
};
