// The browse services other modules reach through the host: whether a photo or folder is on
// screen, the folder sidecar settings, the browse caches' picture of a photo, and a photo's new
// picture handed to the browse module.
#pragma once

#include "KTZBrowseServices.h"

class HMBrowseServices : public KTZBrowseServices {
 public:
  HMBrowseServices();
  // Whether the browse controller shows that photo or folder (false without one).
  bool isPhotoInView(const QVExploreKey& key) const;
  bool isFolderInView(const QVExploreKey& key) const;
  void getFolderSidecarSettings(bool& useLocal, bool& updateFromSidecar) const {
    useLocal = fUseLocal;
    updateFromSidecar = fUpdateFromSidecar;
  }
  void setFolderSidecarSettings(bool useLocal, bool updateFromSidecar) {
    fUseLocal = useLocal;
    fUpdateFromSidecar = updateFromSidecar;
  }
  // The larger of the two preview sizes of this machine's screens.
  _QVSize requiredCachedSized() override;
  // The image null first; 1005 for an invalid key (logged); 0 and no image before the browse
  // module has a controller; else the browse caches' picture of the size that fits width x
  // height (the thumbnail, the large thumbnail or the preview), 0 with or without one.
  int getCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image) override;
  // 1005 (logged) without an image or an id; else the browse module's photo change.
  int saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile, const _QVRect& rect) override;

 protected:
  ~HMBrowseServices() override;

 private:
  bool fUseLocal = false;
  bool fUpdateFromSidecar = false;
};
