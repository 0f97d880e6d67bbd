// The browse module's services as other modules reach them through the host: a reference-counted
// object the browse module hands to the host and the host keeps while it is current.
#pragma once

#include <QString>

#include <atomic>

#include "QVColorProfile.h"
#include "QVCoreTypes.h"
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
  // The size the browse module's cache keeps photos' pictures at.
  virtual _QVSize requiredCachedSized() { return _QVSize{1024, 1024}; }
  // Hands the browse module a photo's new picture (an edit's render: the image, its colour
  // profile and the photo's rectangle it shows). 0; 1005 without an image or with an empty id.
  virtual int saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile, const _QVRect& rect) {
    (void)profile;
    (void)rect;
    return !image || guid.isEmpty() ? 1005 : 0;
  }

 protected:
  virtual ~KTZBrowseServices() = default;

 private:
  std::atomic<int> fRefs{1};
};
