// The common base of the browse module's thumbnail grids: ties the kit's grid to the model
// adaptor, the browse controller, the thumbnail cache and the preview service's priorities.
#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QTimer>
#include <shared_mutex>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "BItemMetadataParams.h"
#include "HMEmitterTypes.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "ZarvoBrowserController.h"

class BRBrowsePreflightController;
class BRGridControllerLatencyMonitor;
class BRModelAdaptor;
class BRPreflightWorker;
class IBRController;
class QVConfig;
class QVExploreResultView;
class QVExploreService;
class QVExploreSortParams;
class QVPreviewSvcEntry;
class ZarvoBrowserCache;
class ZarvoGraphicsView;

class BRGridControllerBase : public ZarvoBrowserController {
  Q_OBJECT

 public:
  struct PreviewUpdateParams {
    QVExploreKey key;
    std::string settingsUuid;
  };
  // Priorities the grid gives the preview service's jobs after a scroll or resize.
  static constexpr int kPriorityVisiblePreflight = 120;
  static constexpr int kPriorityPreflight = 100;
  static constexpr int kPriorityVisible = 20;
  static constexpr int kPriorityOther = 10;
  static constexpr int kPriorityService = 0;
  // The preview kind bit of preflight jobs.
  static constexpr int kPreflightKind = 8;

  BRGridControllerBase(IBRController* controller, int arg, ZarvoGraphicsView* view, BRModelAdaptor* model,
                       QObject* parent = nullptr);
  ~BRGridControllerBase() override;

  BRModelAdaptor* adaptor() const { return mModelAdaptor; }
  IBRController* browseController() const { return mController; }
  void loadConfig(QVConfig* config);
  int logLevel() const { return mLogLevel; }
  BRGridControllerLatencyMonitor* latencyMonitor() const { return mLatencyMonitor; }
  virtual void gridControllerSetup(bool shared);
  virtual void gridControllerCleanup() {}
  void setCache(ZarvoBrowserCache* cache, bool installCallback);
  ZarvoBrowserCache* cache() const { return mCache; }

  // ---- timers (main thread) ----
  void enableReorderTimer();
  void startReorderTimer();
  void stopReorderTimer();
  void enableUpdateTimer(bool on);
  // Test counters: ticks of the preview-quality, reorder and update timers.
  int64_t previewQualityTicks() const { return fQualityTicks.load(); }
  int64_t reorderTicks() const { return fReorderTicks.load(); }
  int64_t updateTicks() const { return fUpdateTicks.load(); }
  bool previewQualityTimerActive() const { return mPreviewQualityTimer.isActive(); }
  bool reorderTimerActive() const { return mReorderTimer.isActive(); }
  bool updateTimerActive() const { return mUpdateTimer.isActive(); }

  // ---- geometry ----
  virtual void setScene(ZarvoBrowserControllerScene* scene, bool resetScroll);
  virtual void updateGridImpl(bool resetScroll);
  void updateCellText(BrowserItem* item);
  virtual void refreshDisplayProfile();

  // ---- visible keys ----
  void updateVisibleKeyCache();
  // Any thread; rebuilds the cache first only on the main thread.
  virtual bool isKeyVisible(const QVExploreKey& key);
  QList<QVExploreKey> cachedVisibleKeys() const;
  int invalidatePreview(const QVExploreKey& key);

  // ---- forwarding to the browse controller ----
  virtual int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params);
  virtual int rotateKeys(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction);
  virtual int getPreviewSvcClientID();
  virtual void scheduleBrowserItemUpdate2(const QVExploreKey& key, const QString& label);

  // ---- subclass operations ----
  virtual void setCacheSize() = 0;
  virtual QVExploreResultView* resultView() const = 0;
  virtual QVExploreKey browseLocation() = 0;
  virtual void changeSort(const QVExploreSortParams& params, bool store) = 0;
  virtual void resort() {}
  virtual QVExploreKey groupedJpgKeyForRawKey(const QVExploreKey&) { return QVExploreKey(); }
  virtual bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) = 0;
  virtual bool photoHasStelvoSettings(const QVExploreKey& key) = 0;
  virtual QList<QVExploreKey> groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) = 0;
  virtual void resizeReadyClient(const QVExploreKey&, int, const QString&, void*) {}
  virtual void setBrowserItemMetaDataSelf(BItemMetadataParams&, const QVExploreKey&) {}

  // ---- queries ----
  void countKeyCollectionByAttribute(const QList<QVExploreKey>& keys, int& photos, int& folders, int& layeredDocs,
                                     int& extras);
  bool doesGridContainItemsInVolume(const QVExploreKey& key);
  // Whether the grid's scene holds the key.
  bool gridKeysContains(const QVExploreKey& key) const;

  // ---- custom order (drops in this grid or in the filmstrip) ----
  // Moves keys before (dropBefore) or after target in the current container's custom order as one
  // command on the browse module's undo stack, switching the grid, the sort box and the stored
  // sort type to the custom order first when it shows another. fromFilmstrip marks the command.
  // 0, or the command's refused preflight (nothing changed then).
  int reorderKeys(const QList<QVExploreKey>& keys, const QVExploreKey& target, bool dropBefore, bool fromFilmstrip);

  // ---- preflight ----
  void preflightKeys(const std::vector<QVExploreKey>& keys);
  void addPreflightWorker(BRPreflightWorker* worker);
  // Any thread: a worker's run ended.
  void preflightWorkerDone(BRPreflightWorker* worker);
  // Cancels every worker and waits (without spinning) until none runs.
  void cancelAllPreflightWorkers();
  int preflightWorkerCount() const;

  // ---- previews and resizes ----
  using ZarvoBrowserController::updatePreviewCacheHints;
  int updatePreviewCacheHints(const QList<QVExploreKey>& keys, bool increment);
  // Any thread: a newer preview of key is ready; the preview-quality timer picks it up.
  void addPreviewUpdateAvailable(const QVExploreKey& key, const std::string& settingsUuid);
  int pendingPreviewUpdates() const;
  // guid: the photo's, when the caller knows it (a finished job's request), so that its serial
  // needs no catalogue read on the preview service's worker; empty: looked up by the key.
  virtual void queuePreviewForResize(QVPreviewSvcEntry* entry, const QVExploreKey& key, const std::string& settingsUuid,
                                     const QString& displayProfile, ZarvoBrowserRenderContext* context,
                                     const QString& guid = QString());
  // Any thread (the cache's): a resize is stored.
  void resizeReady(const QVExploreKey& key, int serial, const QString& label, void* context);
  // The priority a job of the grid's client gets for the visible keys.
  static int priorityForJob(const QSet<QVExploreKey>& visible, const QVExploreKey& key, int32_t kinds);

  // Kit overrides.
  int updatePreviewCacheHints(bool increment) override;
  int updateForModelChanges() override;
  void setNumColumns(int n) override;
  void activate() override;
  void deactivate() override;
  void updatePositions(bool resized) override;
  void scrollBarMovedSelf(int value) override;
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) override;

  // ---- item badges and metadata record (BRGridItemMetadata.cpp) ----
  void loadMetadataOptions() override;
  void finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) override;
  void configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem* modelItem) override;
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override;
  int getMetadataParams(const QVExploreKey& key, BItemMetadataParams& params);
  const QList<std::pair<QString, QString>>& labelColors() const { return mLabelColors; }
  const QList<QKeySequence>& labelShortcuts() const { return mLabelShortcuts; }
  const QList<QIcon>& labelIcons() const { return mLabelIcons; }
  const QMap<QString, QColor>& labelColorMap() const { return mLabelColorMap; }
  // Keys whose badge record the catalogue has not written yet, with the tries made (tests).
  int metadataRetriesFor(const QVExploreKey& key) const { return fMetadataRetries.value(key); }
  static constexpr int kMetadataRetryMs = 250;
  static constexpr int kMetadataRetries = 40;

  // Item options that configuring an item applies.
  bool mShowMetadataControls = true;
  bool mShowRotateControl = true;
  bool mItemFlag = true;

 signals:
  // A finished resize reached one of this grid's own cells (main thread, after the cell's update
  // is scheduled): the navigation trace checks its first screen then, not on its next poll.
  void ownResizeDelivered();

 public slots:
  void setScrollingControlsOption(HMScrollingControlsOption option);
  virtual void onBrowserItemOrderChange(const QList<QVExploreKey>& keys, const QVExploreKey& target, bool dropBefore);
  void onPreviewQualityTimer();
  void onReorderTimer();
  void onUpdateTimer();

 protected:
  // Starts the timers the grid's state asks for (main thread; posted by name from other threads:
  // what crosses threads goes through the C++ library's locks, which the thread checker follows).
  Q_INVOKABLE void wakeTimers();
  Q_INVOKABLE void startPreviewQualityTimer();
  // Delivers the resizes finished on cache threads (main thread).
  Q_INVOKABLE void flushResizes();
  void logLine(const QString& line) const;
  // On the main thread: a finished resize reaches its cell.
  void deliverResize(const QVExploreKey& key, int serial, const QString& label, void* context);

  IBRController* mController;
  BRModelAdaptor* mModelAdaptor;
  int mLogLevel = 0;
  QVExploreService* mExploreSvc = nullptr;
  mutable std::shared_mutex mVisibleKeysLock;
  QList<QVExploreKey> mVisibleKeys;
  QSet<QVExploreKey> mVisibleKeySet;
  ZarvoBrowserCache* mCache = nullptr;
  QTimer mReorderTimer;
  bool mReorderTimerEnabled = false;
  QTimer mUpdateTimer;
  bool mUpdateTimerEnabled = false;
  BRGridControllerLatencyMonitor* mLatencyMonitor = nullptr;
  BRBrowsePreflightController* mPreflightController = nullptr;
  QList<PreviewUpdateParams> mPreviewUpdates;
  mutable QMutex mPreviewUpdatesLock;
  QTimer mPreviewQualityTimer;
  QList<BRPreflightWorker*> mPreflightWorkers;
  mutable std::mutex mPreflightWorkersLock;
  std::condition_variable mPreflightWorkersDone;
  QList<std::pair<QString, QString>> mLabelColors;
  QList<QKeySequence> mLabelShortcuts;
  QList<QIcon> mLabelIcons;
  QMap<QString, QColor> mLabelColorMap;
  QMutex mGridLock;

 private:
  std::atomic<bool> fWakePosted{false};
  // The visible cell count the thumbnail cache was last sized for (main thread).
  int fCacheSizedForCells = -1;
  // Badge records not written yet: retried in a paced way (main thread).
  void retryMetadataLater(const QVExploreKey& key);
  QHash<QVExploreKey, int> fMetadataRetries;
  QSet<QVExploreKey> fMetadataRetryKeys;
  bool fMetadataRetryQueued = false;
  struct FinishedResize {
    QVExploreKey key;
    int serial = 0;
    QString label;
    void* context = nullptr;
  };
  std::mutex fResizeLock;
  QList<FinishedResize> fFinishedResizes;
  bool fResizeFlushQueued = false;
  std::atomic<int64_t> fQualityTicks{0};
  std::atomic<int64_t> fReorderTicks{0};
  std::atomic<int64_t> fUpdateTicks{0};
};
