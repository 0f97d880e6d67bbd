// The catalogue preview strategy: for each photo of a catalogued root, whether its stored
// previews are of the size its folder's policy asks for, and the preview jobs that make them.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

#include "IFavoritePreviewStrategy.h"

class QVExploreBaseItem;
class QVExploreService;
class QVPreviewSvc;
struct QVPreviewSvcInfo;

class BRSelectableFavoriteStrategy : public IFavoritePreviewStrategy {
 public:
  // The size decision for one photo: whether the entry of the policy's largest kind is stored.
  struct PreviewSizePolicyData {
    bool exists = false;
    int32_t policy = 3;
  };

  BRSelectableFavoriteStrategy(QVExploreService* exploreSvc, QVPreviewSvc* previewSvc);

  void loadConfig(QVConfig* config) override;
  int checkFavoritePreview(_BRFavoritePreviewParams& params, const QVPhotoLocation& location, bool& previewExists,
                           bool& keepGoing) override;
  int cancelJobs(const QVExploreKey& key) override;

  PreviewSizePolicyData getPreviewSizePolicy(QVExploreBaseItem* item, QVImageCache* cache);
  // The disk-cache kinds a policy keeps (any policy but 1 and 2 keeps all three) and the one
  // whose presence says the photo is done.
  static int32_t kindsOfPolicy(int32_t policy);
  static int32_t largestKindOfPolicy(int32_t policy);

  void setPriorityFunction(std::function<int(const QVExploreKey&)> f);
  void setDisplayTransforms(const QSet<QString>& names);
  void setPreviewSizes(QSize magic, QSize fit);
  QSize thumbnailSize() const { return kThumbnailSize; }
  // Re-prioritises the queued jobs of the keys; the last change's code, 0 when none changed.
  int setVisibleKeysChanged(const QList<QVExploreKey>& keys);
  // Whether the file's modification time (UTC seconds) differs from recorded.
  static bool isFileNewer(const QString& path, int64_t recorded);
  // The photos whose last job made no picture or one too small: their next job asks for all.
  bool isRetryKey(const QVExploreKey& key) const;
  int jobCountForTesting() const;

 protected:
  ~BRSelectableFavoriteStrategy() override;

 private:
  int makePreview(const _BRFavoritePreviewParams& params, const QVPhotoLocation& location, const QString& guid,
                  QVExploreBaseItem* item, const PreviewSizePolicyData& policy);
  void catalogJobDone(const QVPreviewSvcInfo& info, int32_t policy);
  // Records the file time its previews were made from (a few tries).
  int writeBack(const QVExploreKey& key, int64_t processedAt);
  void logPath(const char* format, const QString& path) const;

  static constexpr QSize kThumbnailSize{256, 256};
  QVExploreService* mExploreSvc = nullptr;  // one reference
  QVPreviewSvc* mPreviewSvc = nullptr;      // one reference
  QSize mMagicSize{832, 856};
  QSize mFitSize{832, 856};
  bool mLogLrMatch = false;
  int32_t mLrMigrationLogLevel = 0;
  int32_t mCatalogLogLevel = 0;
  bool mCatalogValidation = false;
  QSet<QString> mDisplayTransforms;  // guarded by mJobLock
  // Keys with jobs under way, and each key's job numbers (a job per kind the policy keeps).
  mutable std::mutex mJobLock;
  QHash<QVExploreKey, QList<int64_t>> mJobKeys;
  int32_t mClientID = -1;
  std::function<int(const QVExploreKey&)> mPriorityFunction;
  mutable std::mutex mRetryLock;
  QSet<QVExploreKey> mRetryKeys;
};
