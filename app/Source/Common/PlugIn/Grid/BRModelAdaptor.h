// The browse module's grid model: answers the grid widget per catalogue key (type, parent, path,
// tool tip, labels, badges, pictures) and turns missing pictures into preview-service requests.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVImageCacheParams.h"
#include "QVQtPath.h"
#include "ZarvoBrowserModel.h"

class BRGridControllerBase;
class BRGridControllerLatencyMonitor;
class BRModelAdapterPreviewThread;
class BRModelAdaptorRecordListener;
class QVConfig;
class QVExploreMetadataProperties;
class QFileInfo;
class QVExploreResultView;
class QVExploreSearchNode;
class QVExploreSortParams;
class QVImageCacheCollection;
class QVExploreService;
class QVPreviewSvc;
class QVPreviewSvcEntry;
class QVPreviewSvcRunnable;
class QVPreviewSvcParams;
class QVPreviewSvcStateMachine;
class ZarvoBrowserCache;
class ZarvoBrowserSerialModel;
struct _QVExploreServiceChange;

class BRModelAdaptor : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  // The badge a cell shows over a folder or album (kBadgeNone: none).
  enum BadgeKind {
    kBadgeNone = 0,
    kBadgeAlbum,
    kBadgeSmartAlbum,
    kBadgeDrive,
    kBadgeDropbox,
    kBadgeGoogleDrive,
    kBadgeOneDrive,
    kBadgeFolder,
    kBadgeCatalogedFolder,
    kBadgeOwn,
  };
  // What the ladder answered for a cell (tests and the tool count them).
  enum PictureKind { kPictureNone = 0, kPictureCached, kPictureUnavailable, kPictureVideoUnavailable, kPictureFolder };

  // The exact cell size of one render context and purpose.
  struct ContextCacheEntry {
    ZarvoBrowserRenderContext* context = nullptr;
    QSize size;  // device pixels
    QString displayProfile;
    bool forContainer = false;
  };

  BRModelAdaptor();
  ~BRModelAdaptor() override;

  // ---- life cycle and settings ----
  void loadConfig(QVConfig* config);
  // Waits up to about 3 s for colour transforms in flight, then stops the preview thread.
  void shutdown();
  // Copies of the browse preview and catalogue preview disk caches' parameters (null: none).
  void setDiskCacheParams(const QVImageCacheParams* params);
  void setCatalogCacheParams(const QVImageCacheParams* params);
  std::shared_ptr<const QVImageCacheParams> diskCacheParams() const { return mDiskCacheParams; }
  void setCache(ZarvoBrowserCache* cache);
  ZarvoBrowserCache* cache() const { return mCache; }
  void setExtrasPath(const QVQtPath& path) { mExtrasPath = path; }
  void setUserExtrasPath(const QVQtPath& path) { mUserExtrasPath = path; }
  void setExtrasPath(const QString&) {}
  void setUserExtrasPath(const QString&) {}
  void setIgnoreFolderList(const QList<QString>&) {}
  void setUseLoadingImageGraphic(bool) {}
  void setPreflightWorking(bool working) { mPreflightWorking.store(working); }
  bool isWritable() const { return true; }
  int addResult(const QVExploreKey&) { return 0; }
  void setPreviewClientId(int id) { mPreviewClientId.store(id); }
  int previewClientId() const { return mPreviewClientId.load(); }
  void setCatalogClientId(int id) { mCatalogClientId.store(id); }
  void setShowFirstSubPhoto(bool show) { mShowFirstSubPhoto = show; }
  void setShowFolderPreviews(bool show);
  void setLatencyMonitor(BRGridControllerLatencyMonitor* monitor) { mLatencyMonitor = monitor; }
  // Test tooling: told, on the main thread, when a cell drawn in context shows a photo's picture
  // of a newer serial than it showed before (null hook: none).
  using CellRenewedHook = std::function<void(const QVExploreKey&, int, const QVQtPath&)>;
  void setCellRenewedHook(ZarvoBrowserRenderContext* context, CellRenewedHook hook) {
    mRenewedContext = context;
    mCellRenewedHook = std::move(hook);
    mShownSerials.clear();
  }
  BRGridControllerLatencyMonitor* latencyMonitor() const { return mLatencyMonitor; }

  // ---- the cataloguer held back for the first screen (BRModelAdaptorCatalogerHold.cpp) ----
  // After an exploration that leaves its files' metadata to the catalogue's loader, the
  // cataloguer stays paused until the grid's first screen holds its pictures (releaseCataloger)
  // or kCatalogerHoldMs have passed, so that the reading does not compete with the visible
  // cells' previews; the records arrive afterwards as before. Any thread.
  static constexpr int kCatalogerHoldMs = 2000;
  bool catalogerHeld() const { return mCatalogerHeld.load(); }
  void releaseCataloger();

  // ---- a folder never seen: the first screen's previews asked early (BRModelAdaptorFirstScreen.cpp) ----
  // The grid's render context and how many cells its screen holds (0: unknown), told by the
  // browse controller before a listing that explores its folder first. Under the name order
  // that exploration writes the folder's first files before the others, and their previews are
  // asked, as the grid would ask them, as soon as their rows exist: they are made while the rest
  // of the folder is written instead of after the listing. cellBox: the grid's cell in device
  // pixels (empty: unknown), which sizes the requests until a cell has drawn. Any thread.
  static constexpr int kFirstScreenCellsUnknown = 60;
  void setFirstScreenHint(ZarvoBrowserRenderContext* context, int cells, const QSize& cellBox = QSize());
  int logLevel() const { return mLogLevel; }
  bool isActive() const { return mActive; }
  QList<QVQtPath> hiddenRootPaths() const { return mHiddenRootPaths; }

  // ---- the stand-alone editions' set-up (the light browser's adaptors) ----
  // Browser mode: the adaptor serves a strip or merge of its own, not the browse grid.
  void setIsBrowser(bool browser) { mIsBrowser = browser; }
  bool isBrowser() const { return mIsBrowser; }
  // The catalogue sort kind of the kit's order (the catalogue's sort kinds); marks it set.
  void setSortType(int type);
  // The catalogue's sort parameters as the kit's order.
  void setSortParams(const QVExploreSortParams& params);
  using ZarvoBrowserModel::setSortParams;
  // When set, folders and albums whose preview is their first photo's ask for that photo.
  bool useParentPreview = true;

  // ---- search and filter nodes ----
  QVExploreSearchNode* searchNodeAddRef();
  void setSearchNode(QVExploreSearchNode* node);
  QVExploreSearchNode* filterNodeAddRef();
  void setFilterNode(QVExploreSearchNode* node);

  // ---- per-key answers ----
  int typeFromKey(const QVExploreKey& key, ExploreItemType& type);
  // The type a listing gave the key, without reading the catalogue: false when none did.
  bool listedTypeOf(const QVExploreKey& key, ExploreItemType* type);
  void setContainer(const QVExploreKey& key, bool container);
  bool isVideo(const QVExploreKey& key);
  bool isVersion(const QVExploreKey& key);
  int getViewTypeFromKey(const QVExploreKey& key);
  QString getObjectGuidByID(const QVExploreKey& key);
  bool exists(const QVExploreKey& key);
  int serial(const QVExploreKey& key);
  int serial(const QString& guid);
  // A new serial for the photo: every cached thumbnail of it becomes stale.
  int makeSerial(const QString& guid);
  bool isCatalog(QVExploreBaseItem* item);
  // The key's metadata record with one reference for the caller (null when none; a photo without
  // one is catalogued in the background).
  int getMetaData(const QVExploreKey& key, QVExploreMetadataProperties*& out);
  BadgeKind badgeForItem(const QVExploreKey& key);
  int metadataRequestCount() const { return mMetadataRequestCount.load(); }

  // ---- pictures ----
  QImage getPhotoImage(QVExploreBaseItem* item, const QString& ref, ZarvoBrowserRenderContext* context,
                       const QSize& size, bool quick, bool forContainer, bool useCache);
  // The service's newest preview of a photo for a filmstrip cell (null when none or older than
  // the photo's serial); queues a job when none is current (unless the service's last job for the
  // photo failed), or with alwaysQueue.
  QImage getPhotoImage(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context,
                       bool alwaysQueue, bool unused, bool& available, int& serial);
  QImage getDefaultFolderImage(const QSize& size);
  QImage getPhotoUnavailableImage(const QSize& size);
  QImage getVideoUnavailableImage(const QSize& size);
  // The service's last job for the photo failed and left no picture (any thread).
  bool previewFailed(const QVExploreKey& key);
  bool needResizeImageForItem(const QSize& size) const { return size != mLastImageSize; }
  bool setContextCacheEntry(ZarvoBrowserRenderContext* context, const QSize& size, const QString& displayProfile,
                            bool forContainer);
  bool getExactPreviewSize(ZarvoBrowserRenderContext* context, bool forContainer, QSize& size);
  bool removeExactPreviewSize(const QList<ZarvoBrowserRenderContext*>& contexts);
  std::vector<ZarvoBrowserRenderContext*> exactPreviewSizeContexts();
  bool hitDrawFailureThreshold(const QVExploreKey& key, double seconds);
  void setDrawFailure(const QVExploreKey& key, bool failed);
  void getDrawFailures(std::map<QVExploreKey, unsigned long>& out);
  void clearDrawData();
  void clearCache();
  // The newest preview the service keeps for the photo, with the serial it was made for.
  int getPreviewSvcCacheEntry(QVExploreBaseItem* item, ZarvoBrowserRenderContext* context, bool withSettings,
                              QImage& image, int& serial, bool& pending);
  int queuePreviewForResize(QVExploreBaseItem* item, const QVExploreKey& key, ZarvoBrowserRenderContext* context,
                            const QSize& size, const QString& ref, bool& queued);

  // ---- preview requests ----
  // On the preview thread: one job becomes a preview-service request.
  int queuePreviewImpl(const QVExploreKey& key, const QSize& size, const QSet<QString>& transforms,
                       ZarvoBrowserRenderContext* context, bool forContainer, const QString& ref, bool refOnly);
  int queuePreview(QVExploreBaseItem* item, const QSize& size, const QSet<QString>& transforms,
                   ZarvoBrowserRenderContext* context, bool forContainer, const QString& ref, bool refOnly);
  int queueJobForSubFolderPreview(QVExploreBaseItem* item, const QSet<QString>& transforms,
                                  ZarvoBrowserRenderContext* context);
  // The same for the photo standing for container, by key (any thread).
  void queueContainerPhotoJob(const QVExploreKey& container, const QVExploreKey& photo,
                              ZarvoBrowserRenderContext* context);
  // A fresh preview of a photo for reprocessing, under a new serial (every older thumbnail of it
  // is stale from then on); runnable, when set, runs on the service's worker with the picture.
  // transforms: the display profiles of the views showing the photo, "" for a view without one.
  int processPreview(QVExploreBaseItem* item, const QSet<QString>& transforms,
                     std::function<void(QVPreviewSvcRunnable*)> runnable);
  // Sends the service's preview of the photo to the cache for every known render context.
  void queuePreviewForResize(const QVExploreKey& key);
  void clearPreviewQueue() {}
  QString getPreviewModeString() const;
  QSize sizeForPreview() const { return requestSize(); }
  // The box the previews are asked at: suited to the largest picture box a render context drew
  // (else the first screen's cell), or the filmstrip's when that is larger than the standard size.
  QSize requestSize() const;
  QSize maxPreviewSize() const { return mMaxPreviewSize; }
  void setMaxPreviewSizeForTesting(const QSize& size) { mMaxPreviewSize = size; }
  void setFilmstripPreviewSize(const QSize& size);

  // ---- photo settings of a request ----
  // A photo's current settings and resize settings as its preview request carries them.
  struct RequestSettings {
    QByteArray photoData;  // empty: the photo has no current settings
    QStringList photoWriters;
    QByteArray resizeData;  // empty: no resize settings
    QStringList resizeWriters;
    QString uuid;  // the current settings' identifier, empty without
  };
  // Reads the photo's settings from the preset service (the current ones only when asked):
  // 0, or the service's error, logged unless 1007.
  static int readRequestSettings(const QString& guid, bool withPhotoSettings, RequestSettings& out);
  // Puts them into a request: the current settings first, then the resize settings.
  static void applyRequestSettings(const QString& guid, const RequestSettings& settings,
                                   QVPreviewSvcParams* request);
  // Records the photo's current settings in the process-wide lookup (none: nothing).
  static void registerPhotoSettings(const QVExploreKey& key, const QString& guid, const RequestSettings& settings);
  // The identifier of the photo's current settings, empty without (errors logged unless 1007).
  static QString photoSettingsUuid(const QString& guid);
  // The photo's record of current settings, empty without one.
  static QByteArray photoSettingsRecord(const QString& guid);

  // ---- folder and album previews ----
  QImage getFolderPreview(QVExploreBaseItem* folder, ZarvoBrowserRenderContext* context, const QSize& size, bool quick);
  QImage getAlbumPreview(QVExploreBaseItem* album, ZarvoBrowserRenderContext* context, const QSize& size, bool quick);
  QImage getSmartAlbumPreview(QVExploreBaseItem* smartAlbum, ZarvoBrowserRenderContext* context, const QSize& size,
                              bool quick);
  int getPhotoImageByKey(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                         const QString& ref, bool quick, bool forContainer, QImage& image);
  // Finds (and records) the photo that stands for a container: breadth first, the first child
  // of each sub-container, at most 300 visits (6 for the sync service's).
  QVExploreKey photoForParentPreview(QVExploreBaseItem* container);
  void setAdditionalVisibleKeys(const QVExploreKey& container, const QVExploreKey& photo);
  QList<QVExploreKey> getAdditionalVisibleKeys(const QVExploreKey& container);
  void removeAdditionalVisibleKeys(const QVExploreKey& container);
  void clearAdditionalVisibleKeys();
  QList<QVExploreKey> additionalKeys();
  QVExploreKey parentOfAdditionalKey(const QVExploreKey& photo);
  // Changes of the additional keys since the last call (read and reset at once).
  int takeAdditionalKeysChangeCount() { return mAdditionalKeysChangeCount.exchange(0); }
  int additionalKeysChangeCount() const { return mAdditionalKeysChangeCount.load(); }
  // The photo recorded for a container (the catalogue keeps none yet, so it lives for the run).
  QVExploreKey containerPreviewKey(const QVExploreKey& container);
  void setContainerPreviewKey(const QVExploreKey& container, const QVExploreKey& photo);
  // The containers whose picture is the photo's.
  QList<QVExploreKey> containersPictured(const QVExploreKey& photo);

  // ---- searches, scenes and files ----
  // Runs the query in the model's sort order and primes the per-key caches; 0 or the error.
  // useSearchCommand: on the user-interface thread, with no progress window running, the query
  // runs on a thread of its own under the "Searching" window (BRSearchAdvancedCmd). progress:
  // its cancel flag stops the query (1007).
  int searchAdvanced(QVExploreSearchNode* node, bool useSearchCommand, __QVProgress* progress,
                     QVExploreResultView*& view);
  void resetInternalState();
  void updateInternalState(QVExploreBaseItem* item, int previewType);
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  int addFile(const QFileInfo& file, QVExploreKey& key);
  bool isExtrasPath(const QVQtPath& path);
  // The catalogue's sort parameters of the kit's (container: the custom order's).
  QVExploreSortParams* createSortParams(const QVExploreKey& container) const;

  // Told when a preview job reached the service (on the preview thread) and when a cell's
  // drawing failed (on the painting thread): the grid wakes the timers that serve them.
  void setActivityCallbacks(std::function<void()> jobsQueued, std::function<void()> drawFailed);
  // Makes the disk caches of a photo whose item the request has read (a new reference, or null);
  // the requests carry them, so the service does not look the photo up again. Unset: the
  // service asks its cache provider by the key.
  using CacheCollectionMaker = std::function<QVImageCacheCollection*(const QVExploreKey&, QVExploreBaseItem*)>;
  void setCacheCollectionMaker(CacheCollectionMaker maker);

  BRModelAdapterPreviewThread* previewThread() const { return mPreviewThread; }
  // Tests: the adaptor's own job thread is shut down and replaced by thread, which it then owns.
  void setPreviewThreadForTesting(BRModelAdapterPreviewThread* thread);
  ZarvoBrowserSerialModel* serialModel() const { return mSerialModel; }

  // ---- the items the cells' paints read, kept per key (BRModelAdaptorPaintRecords.cpp) ----
  // On the bus thread: drops the kept items a change batch names (every one on a rebuild).
  void dropPaintRecords(const QList<_QVExploreServiceChange>& changes);
  // Tests: the kept items dropped by batches so far.
  int paintRecordsDroppedForTesting() const { return mPaintRecordsDropped.load(); }
  // The key's item with its metadata record, one reference for the caller (null when none): the
  // kept one, else read and kept, for the cells' paints, texts and badges alike; a failed read's
  // code in outError.
  QVExploreBaseItem* cellItem(const QVExploreKey& key, int* outError = nullptr);

  // Tests: what the last non-quick ladder answered, colour transforms in flight.
  PictureKind lastPictureKindForTesting() const { return mLastPictureKind.load(); }
  void addTransformInFlightForTesting(int n) { mTransformsInFlight.fetch_add(n); }

 public slots:
  int explorePath(const QVQtPath& path, const QVQtPathFilter& filter, int a, bool exploreOption, int exploreMode,
                  bool limited, int limit, __QVProgress* progress, QVExploreKey& key) override;
  int createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene) override;
  QImage previewForFolder(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                          int unused) override;
  void clearLocalResizedImageCache() override;
  void removeFromLocalResizedImageCache(const QVExploreKey& key) override;
  bool isContainer(const QVExploreKey& key) override;
  int getTypeByID(const QVExploreKey& key) override;
  QVExploreKey parent(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override;
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
  QImage overlayForItem(const QVExploreKey& key) override;
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  QString getTooltipByID(const QVExploreKey& key) override;
  void clearThumbnailProcessing() override {}
  void invalidateFullThumbnail(const QVExploreKey&) override {}
  void activate() override;
  void deactivate() override;
  void setPhotoThumbnail(const QVExploreKey& key, const QImage& image) override;
  bool groupRawPlusJpg() override;

 public:
  bool doesPhotoHaveOverride(const QVExploreKey& key) override;
  // The preview job thread drops the context's jobs and waits while one of them runs.
  void forgetRenderContext(ZarvoBrowserRenderContext* context) override;

 protected:
  // The item of key with one reference (null when there is none); read errors logged unless 1007.
  QVExploreBaseItem* readItem(const QVExploreKey& key, int32_t flags, int* outError = nullptr);
  void logLine(int level, const QString& line) const;
  QImage badgePicture(BadgeKind kind);

  QVExploreSearchNode* mSearchNode = nullptr;
  QVExploreSearchNode* mFilterNode = nullptr;
  QSize mLastImageSize{-1, -1};
  ZarvoBrowserCache* mCache = nullptr;
  // Value copies (the parameters are plain records); empty folder: none set.
  std::shared_ptr<const QVImageCacheParams> mDiskCacheParams;
  std::shared_ptr<const QVImageCacheParams> mCatalogCacheParams;
  QSize mMaxPreviewSize;
  int mLogLevel = 0;
  QVPreviewSvc* mPreviewSvc = nullptr;
  // The default pictures, scaled per size (the unavailable ones per size, so they follow the cells).
  QImage mFolderImage;
  QImage mScaledFolderImage;
  QHash<quint64, QImage> mUnavailableImages;
  QHash<quint64, QImage> mVideoUnavailableImages;
  QHash<int, QImage> mBadges;
  QVQtPath mUserExtrasPath;
  QVQtPath mExtrasPath;
  QSet<QVExploreKey> mContainerKeys;
  QMutex mContainerKeysLock;
  QMutex mItemTypesLock;
  QHash<QVExploreKey, ExploreItemType> mItemTypes;  // found per key for every item of a listing: a hash
  std::atomic<int> mMetadataRequestCount{0};
  std::atomic<int> mPreviewClientId{-1};
  std::atomic<int> mCatalogClientId{-1};
  bool mIsBrowser = false;
  bool mShowFirstSubPhoto = false;
  bool mShowFolderPreviews = true;
  bool mActive = false;
  QList<QVQtPath> mHiddenRootPaths;
  QSize mFilmstripPreviewSize{0, 0};
  mutable QMutex mFilmstripSizeLock;
  std::atomic<int> mTransformsInFlight{0};
  std::atomic<int> mLastTransformSerial{0};
  std::map<QVExploreKey, unsigned long> mDrawFailures;
  QMutex mDrawFailuresLock;
  const QVPreviewSvcStateMachine* mCloudStateMachine = nullptr;
  BRGridControllerLatencyMonitor* mLatencyMonitor = nullptr;
  ZarvoBrowserRenderContext* mRenewedContext = nullptr;
  CellRenewedHook mCellRenewedHook;
  QHash<QVExploreKey, int> mShownSerials;  // the serial each photo's cell last showed (main thread)
  std::atomic<bool> mPreflightWorking{false};
  std::list<ContextCacheEntry> mContextCacheEntries;
  mutable QMutex mContextCacheLock;
  QMap<QVExploreKey, QList<QVExploreKey>> mAdditionalVisibleKeys;
  // The same pairs from the photo's side (each photo's containers), so that the container a
  // finished preview stands for is one look-up, not a walk of every folder shown.
  QHash<QVExploreKey, QList<QVExploreKey>> mAdditionalKeyParents;
  // Under mAdditionalKeysLock: container's photos no longer stand for it.
  void forgetAdditionalKeyParents(const QVExploreKey& container);
  std::atomic<int> mAdditionalKeysChangeCount{0};
  QMutex mAdditionalKeysLock;
  ZarvoBrowserSerialModel* mSerialModel = nullptr;
  QVExploreService* mExploreSvc = nullptr;
  BRModelAdapterPreviewThread* mPreviewThread = nullptr;
  QHash<QVExploreKey, QVExploreKey> mContainerPreviewKeys;  // under mAdditionalKeysLock
  QHash<QVExploreKey, QImage> mOverrides;
  std::function<void()> mJobsQueuedCallback;
  // The cataloguer held back for the first screen: whether it is, and which hold the fallback
  // timer belongs to.
  void holdCataloger();
  // The hold's fallback timer, started on the adaptor's thread (queued there by name).
  Q_INVOKABLE void startCatalogerHoldTimer(qulonglong hold);
  std::atomic<bool> mCatalogerHeld{false};
  std::atomic<quint64> mCatalogerHolds{0};
  // For explorePath, whose exploration paused the preview service: how many of the folder's
  // first files to ask early (0: none) and, in *outWritten, what asks them once their rows
  // exist; it resumes the service first and sets *resumed.
  int firstScreenEarly(std::function<void(const QList<QVExploreKey>&)>* outWritten,
                       const std::shared_ptr<std::atomic<bool>>& resumed);
  mutable QMutex mFirstScreenLock;
  ZarvoBrowserRenderContext* mFirstScreenContext = nullptr;
  int mFirstScreenCells = 0;
  QSize mFirstScreenCellBox;  // guarded by mFirstScreenLock
  std::function<void()> mDrawFailedCallback;
  CacheCollectionMaker mCacheCollectionMaker;  // under mCallbacksLock
  QMutex mCallbacksLock;
  QMutex mOverridesLock;
  std::atomic<PictureKind> mLastPictureKind{kPictureNone};

  // The items the cells' paints read, kept per key until a change batch names them: one
  // reference each, under mPaintRecordsLock; the generation moves with every batch, so an item
  // read while a batch came is not kept.
  // How many of a search's first items are kept as they are read (with their metadata records).
  static constexpr int kPaintRecordsPrimed = 512;
  void startPaintRecords();
  void stopPaintRecords();
  void clearPaintRecords();
  // Keeps item (read when the generation was generation) for later paints.
  void keepPaintRecord(QVExploreBaseItem* item, quint64 generation);
  quint64 paintRecordsGeneration();
  QHash<QVExploreKey, QVExploreBaseItem*> mPaintRecords;
  quint64 mPaintRecordsGeneration = 0;
  bool mPaintRecordsKept = false;  // while the listener is registered
  QMutex mPaintRecordsLock;
  BRModelAdaptorRecordListener* mRecordListener = nullptr;
  std::atomic<int> mPaintRecordsDropped{0};
};
