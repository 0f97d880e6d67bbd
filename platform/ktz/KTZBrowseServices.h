// The browse module's services as other modules reach them through the host: a reference-counted
// object the browse module hands to the host and the host keeps while it is current.
#pragma once

#include <atomic>

#include "QVExploreKey.h"
#include "QVImage.h"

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

  // The browse module's cached picture of the photo that fits width x height: 0 with an image
  // (one reference for the caller) or with none, or a failure code. These keep no pictures.
  virtual int getCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image) {
    (void)key;
    (void)width;
    (void)height;
    image = nullptr;
    return 0;
  }

 protected:
  virtual ~KTZBrowseServices() = default;

 private:
  std::atomic<int> fRefs{1};
};
