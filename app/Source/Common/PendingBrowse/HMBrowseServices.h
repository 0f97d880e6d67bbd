// The browse services other modules reach through the host, in part until browse state restored
// with its view is built: the folder sidecar answers are kept and the folder-in-view question is
// answered by the browse controller; no cached picture is given yet.
#pragma once

#include "KTZBrowseServices.h"

class HMBrowseServices : public KTZBrowseServices {
 public:
  HMBrowseServices();
  // Whether the browse controller shows that folder (false without one).
  bool isFolderInView(const QVExploreKey& key) const;
  void getFolderSidecarSettings(bool& useLocal, bool& updateFromSidecar) const {
    useLocal = fUseLocal;
    updateFromSidecar = fUpdateFromSidecar;
  }
  void setFolderSidecarSettings(bool useLocal, bool updateFromSidecar) {
    fUseLocal = useLocal;
    fUpdateFromSidecar = updateFromSidecar;
  }
  // The out image null; 1005 for an invalid key (logged), else 0 with no picture.
  int getCachedImage(const QVExploreKey& key, int width, int height, QVImageRef& image) override;

 protected:
  ~HMBrowseServices() override;

 private:
  bool fUseLocal = false;
  bool fUpdateFromSidecar = false;
};
