// The catalogue's preview generator: owns the watched-content disk cache's handle, listens to the
// preview service under a client of its own, and hands each photo's decision to its strategy.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include "CBaseCore.h"
#include "IPreviewSvcListener.h"
#include "IQVExploreCatalogPreviewGenerator.h"

class IFavoritePreviewStrategy;
class QVConfig;
class QVExploreService;
class QVImageCache;
class QVImageCacheParams;
class QVPreviewSvc;

class BRPreviewGeneratorBridge : public CBaseCore,
                                 public IQVExploreCatalogPreviewGenerator,
                                 public IPreviewSvcListener {
 public:
  BRPreviewGeneratorBridge(QVExploreService* exploreSvc, QVPreviewSvc* previewSvc);

  // The watched-content cache's parameters (copied; null: none) and the cache they open.
  void setDiskCacheParams(const QVImageCacheParams* params);
  std::shared_ptr<const QVImageCacheParams> diskCacheParams() const;
  void setStrategy(IFavoritePreviewStrategy* strategy);
  IFavoritePreviewStrategy* strategy() const;
  void setMaxPreviewSize(const QSize& size) { fMaxPreviewSize = size; }
  QSize maxPreviewSize() const { return fMaxPreviewSize; }
  void loadConfig(QVConfig* config);
  // The preview threads of the catalogue client for a configured core count (-1: from the
  // processors and the memory).
  static int catalogThreads(int configured, int processors, int64_t memoryBytes);

  int createPreview(const QVPhotoLocation& location, bool& previewExists, bool& keepGoing) override;
  int updatePreview(const QVPhotoLocation* location) override;
  int removePreview(const QVPhotoLocation* location) override;
  int getPreview(const QVExploreKey& key, QImage* outImage) override;
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;

  // Cancels the catalogue jobs of a folder's photos (and its subfolders' with recursive).
  int stopPreviewProcessing(const QString& folderPath, bool recursive);
  // Job ends are no longer forwarded and a folder walk stops.
  void setShuttingDown() { fStopped.store(true); }
  bool isShuttingDown() const { return fStopped.load(); }

 protected:
  ~BRPreviewGeneratorBridge() override;

 private:
  QVImageCache* cacheCopy() const;
  void jobEnded(const QVPreviewSvcInfo& info, int result);

  QVExploreService* mExploreSvc = nullptr;  // one reference
  QVPreviewSvc* mPreviewSvc = nullptr;      // one reference
  mutable std::mutex mCacheLock;
  std::shared_ptr<const QVImageCacheParams> mDiskCacheParams;  // guarded by mCacheLock
  QVImageCache* mDiskCache = nullptr;                          // one reference, guarded by mCacheLock
  mutable std::mutex mStrategyLock;
  IFavoritePreviewStrategy* mStrategy = nullptr;  // one reference, guarded by mStrategyLock
  QSize fMaxPreviewSize;
  std::atomic<bool> fStopped{false};
};
