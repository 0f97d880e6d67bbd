// How the catalogue preview bridge decides and makes one photo's catalogue preview: the record
// of the bridge's caches and client each decision gets, and the strategy's operations.
#pragma once

#include <cstdint>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVConfig;
class QVImageCache;
class QVImageCacheParams;
class QVPhotoLocation;

// The job tag of every catalogue preview job: the bridge hears only the jobs that carry it.
inline constexpr const char* kBRPreviewBridgeID = "PreviewBridge";

struct _BRFavoritePreviewParams {
  const QVImageCacheParams* diskCacheParams = nullptr;  // borrowed
  QVImageCache* diskCache = nullptr;                    // borrowed; may be null
  int32_t clientID = -1;                                // every job is queued under it
};

class IFavoritePreviewStrategy : public CBaseCore {
 public:
  virtual void loadConfig(QVConfig* config) = 0;
  virtual int checkFavoritePreview(_BRFavoritePreviewParams& params, const QVPhotoLocation& location,
                                   bool& previewExists, bool& keepGoing) = 0;
  // Cancels the photo's queued and running catalogue jobs (a catalogued root removed). 0.
  virtual int cancelJobs(const QVExploreKey& key) = 0;

 protected:
  ~IFavoritePreviewStrategy() override = default;
};
