// What the single-photo view's loader tells its owner about finished and failed jobs; called on
// the loader's and the preview service's threads.
#pragma once

#include "QVExploreKey.h"

class QVPreviewSvcRunnable;

class IDetailViewLoaderListener {
 public:
  virtual void error(const QVExploreKey& key) = 0;
  virtual void notSupported(const QVExploreKey& key) = 0;
  virtual void previewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) = 0;
  virtual void lowResPreviewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) = 0;

 protected:
  ~IDetailViewLoaderListener() = default;
};
