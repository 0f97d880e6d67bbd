// The browse module's compare view: the selected photos (two to fifteen) side by side, each
// climbing from its thumbnail to its embedded preview to a sharp render, kept in step with the
// grid's selection, with the shared controls acting on the most-selected photo.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "BRCompareViewIterator.h"
#include "BRControllerPointer.h"
#include "BRPeriodicChange.h"
#include "BRViewMessage.h"
#include "IPreviewSvcListener.h"
#include "IQVSelection.h"
#include "QVExploreKey.h"

class BRCompareViewController;
class BRCompareViewItem;
class BRCompareViewItems;
class BRCompareViewLoadCmd;
class BRCompareViewLoadCmdJob;
class KTZFilmstrip;
class QKeyEvent;
class QMouseEvent;
class QVConfig;
class QVCoreView;
class QVCoreViewDataProvider;
class ZarvoSmallBigSliderWidget;
class QVPreviewSvc;
class QVPreviewSvcRunnable;
class ZarvoButton;
class ZarvoCheckBox;

class BRCompareController : public QObject, public IPreviewSvcListener, public IQVSelection {
  Q_OBJECT

 public:
  // At most this many photos are compared.
  static constexpr int kMaxPhotos = 15;
  static constexpr int kReleaseIntervalMs = 500;
  static constexpr int kDispatchIntervalMs = 10;
  static constexpr int kReloadIntervalMs = 100;
  static constexpr int kCoalesceIntervalMs = 250;
  // Preview priorities of the ladder.
  static constexpr int kPriorityEmbedded = 110;
  static constexpr int kEmbeddedBoxFloor = 1024;
  static constexpr int kPriorityHalf = 80;
  static constexpr int kPriorityActual = 120;

  // The commands the main thread runs for the loads' results.
  enum BRDetailViewCmd { kCmdUnavailable = 0, kCmdLoadPreview = 1, kCmdLoadThumbnail = 2, kCmdNone = 3 };

  // The main compare view: the host's compare view and controls.
  explicit BRCompareController(IBRController* controller);
  // A compare view over a view of the caller's (null controls skipped).
  BRCompareController(IBRController* controller, QVCoreView* view);
  // A compare view over a view and lock and match controls of the caller's (a second window's).
  BRCompareController(IBRController* controller, QVCoreView* view, ZarvoCheckBox* lockPanZoom, ZarvoButton* matchAll);
  ~BRCompareController() override;

  // --- life (BRCompareController.cpp) ---
  void activate();
  void deactivate();
  bool active() const { return fActive; }
  void shutdown();
  void setFilmstrip(KTZFilmstrip* filmstrip);
  KTZFilmstrip* filmstrip() const { return fFilmstrip; }
  void loadConfig(QVConfig* config);
  void setDisplayProfile(const QString& name);
  const QString& displayProfile() const { return fDisplayProfileName; }
  BRCompareViewController* viewController() const { return fViewController; }
  BRCompareViewItems* items() const { return fItems; }
  // The standard locks: the thread checker sees through them.
  std::recursive_mutex& itemsLock() { return fItemsLock; }
  // The command queue: appended from any thread, run by the main thread while commands wait.
  void queueCommand(BRDetailViewCmd command, const QVExploreKey& key, bool first, bool second);
  void removeCommands(const QVExploreKey& key);
  int queuedCommandCount();
  void dispatchCommands();
  bool dispatchTimerRunning() const { return fDispatchTimer.isActive(); }
  // Settings changed elsewhere: reload the photo (journalled for tests).
  int reloadSettings(const QVExploreKey& key);
  void invalidatePhotoSettings(const QVExploreKey& key);
  void removeCacheEntry(const QVExploreKey& key);
  const QList<QVExploreKey>& reloadedPhotos() const { return fReloaded; }
  const QList<QVExploreKey>& removedEntries() const { return fRemoved; }
  const QList<QVExploreKey>& invalidatedPhotos() const { return fInvalidated; }
  void releaseStackControllers();
  int pendingReleaseCount();
  // The private document cache's limit: the larger of 2 GiB and a quarter of the percentage of
  // physical memory (a container's limit when one is set).
  static uint64_t cacheLimitForMemory(uint64_t physicalBytes, double percent);
  static uint64_t physicalMemoryBytes();
  BRCompareViewLoadCmd* loadCommand() const { return fLoadCmd; }
  BRPeriodicChange& coalescer() { return fCoalescer; }

  // --- selection, errors and labels (BRCompareControllerSelection.cpp) ---
  // Whether the selection gives the view photos to start from (the grid's first photo when none
  // is selected); more than fifteen shows the box and refuses.
  bool findStartingSelection();
  // The grid's and the strip's selection policy while the view shows.
  bool canChangeSelection(int added);
  static bool selectionCountAllowed(int total) { return total >= 1 && total <= kMaxPhotos; }
  void showMaxCompareViewPhotosReachedDialog();
  void selectionDidChange();
  int selectionChange();
  void deselectMostSelectedItem();
  bool selectNextBrowseItem();
  bool selectPreviousBrowseItem();
  bool hasKey(const QVExploreKey& key);
  QVExploreKey currentPhoto();
  int unload();
  int updateCompareViewItems();
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;
  void onPreviewModeChanged(int mode);
  QString windowTitleSuffix();
  QString aspectSuffix() const;
  void updateMessage();
  void showMessage(const QString& text);
  void hideMessage();
  QString messageText() const;
  BRCompareViewIterator* iterator() const { return fIterator; }
  // IQVSelection over the grid's selection.
  QList<QVExploreKey> selectedKeys() const override;
  QVExploreKey currentKey() const override;
  void applyChanges(const QList<QVSelectionKeyStatePair>& changes, const void* originator) override;

  // --- the quality ladder (BRCompareControllerLadder.cpp) ---
  int loadItem(BRCompareViewItem* item, bool load);
  // The photo's catalogue record: its metadata, size and orientation (its size alone with sizeOnly).
  int loadMetadataItem(BRCompareViewItem* item, bool sizeOnly = false);
  int loadThumbnailItem(BRCompareViewItem* item, bool& loaded);
  int loadEmbeddedJpegItem(BRCompareViewItem* item);
  int load50PercentOrBetterItem(BRCompareViewItem* item);
  int loadActualPixels(BRCompareViewItem* item);
  int cancelItemLoad(BRCompareViewItem* item);
  // The half-size job of a photo: its size (empty: full size) and flags. A raw's half-size render
  // carries the fit bit and half the photo's size when that is known, so that a raw the engine
  // cannot render is answered by its embedded preview fitted to that size.
  static void halfJobShape(bool raw, int width, int height, int& outWidth, int& outHeight, int& outFlags);
  // The box an embedded preview is fitted to: half the photo's size, or while nobody knows the
  // size a square of the view's longer side in device pixels (at least kEmbeddedBoxFloor).
  static QSize embeddedBox(int docWidth, int docHeight, QSize view);
  // A proxy of at most 160 x 120 is a small thumbnail (1), a larger one 2 for a raw photo, else 4.
  static int thumbnailStateFor(int width, int height, bool raw) { return width < 161 && height < 121 ? 1 : (raw ? 2 : 4); }
  void onLoadPreview(BRCompareViewItem* item, bool first, bool rebuild);
  // The quality a render asked as `quality` holds: a half-size answer whose picture covers less
  // than nearly half the photo (a raw's embedded preview standing in for its render) is of the
  // embedded stage.
  static int renderQuality(int quality, int pictureWidth, int pictureHeight, int docWidth, int docHeight);
  // The unavailable picture; with keepBest, a photo already showing a picture keeps it (a failed
  // better render never replaces what is shown).
  void onLoadUnavailableItem(BRCompareViewItem* item, bool keepBest);
  // A photo zoomed past what its picture holds asks for its actual pixels.
  void requestSharperWhereNeeded();

  // --- zoom and input (BRCompareController.cpp) ---
  void onZoomChanged(float mag);
  void zoomWasUpdated();
  void onMousePress(QMouseEvent*) {}
  void onMouseRelease(QMouseEvent* event);
  void onMouseDoubleClick(QMouseEvent* event);
  void onKeyPress(QKeyEvent* event);
  void onKeyRelease(QKeyEvent* event);
  void setZoomCursor();
  void setPanCursor();
  void setArrowCursor();
  void enableClippingMask(bool on);
  void enableFocusPeakingMask(bool on);
  void onFilmstripViewItemsInitialized(int) {}
  void onPreparePreviewForGPU(BRCompareViewItem*) {}

 public slots:
  void zoomInAtCenter(bool animate = true);
  void zoomOutAtCenter(bool animate = true);
  void zoomFit(bool animate = true);
  void zoomMag(float mag, bool animate = true);
  void zoomActualPixels(bool animate = true);
  void onReload();

 signals:
  void zoomMagChanged(float magnification);
  void titleChanged();
  void rightClick(const QPoint& position);
  void startReloadTimerSignal();

 private:
  void construct(QVCoreView* view, ZarvoCheckBox* lockPanZoom = nullptr, ZarvoButton* matchAll = nullptr,
                 bool controlsGiven = false);
  void updateZoomSliderByMag(float mag);
  // The bar's zoom slider of the compare page (null without a host), and its move.
  ZarvoSmallBigSliderWidget* zoomSlider() const;
  void onZoomSliderMoved(int value);
  // A zoom of the view controller's on the most-selected layer (all while linked), the slider after.
  void zoomSelected(void (BRCompareViewController::*zoom)(bool), bool animate);
  // A finished render or build, on a service or load thread: stored under the items lock and
  // handed to the main thread as a command.
  void embeddedLoaded(const QVPreviewSvcInfo& info, int32_t token);
  void renderLoaded(const QVPreviewSvcInfo& info, int32_t token, int quality, int32_t generation);
  void buildLoaded(BRCompareViewLoadCmdJob* job);
  int queueRender(BRCompareViewItem* item, int priority, int threads, int width, int height, int flags, int quality);
  // The compare view's size in device pixels (empty without a view).
  QSize viewPixelSize() const;
  void startDispatchTimer();
  void addPendingRelease(QVCoreViewDataProvider* provider);

  struct CompletionGuard {
    std::mutex mutex;
    bool alive = true;
  };
  std::shared_ptr<CompletionGuard> fGuard = std::make_shared<CompletionGuard>();
  BRControllerPointer fBrowse;
  QPointer<QVCoreView> fView;
  QVPreviewSvc* fPreviewSvc = nullptr;
  bool fActive = false;
  QMetaObject::Connection fZoomSliderConnection;  // the bar's zoom slider, while active
  std::atomic<int32_t> fLoadSerial{0};
  BRCompareViewLoadCmd* fLoadCmd = nullptr;
  QTimer fReloadTimer;
  KTZFilmstrip* fFilmstrip = nullptr;
  BRViewMessage fMessage;
  int fPreviewMode = 2;
  int fLogLevel = 0;
  std::mutex fPendingReleaseMutex;
  QList<QVCoreViewDataProvider*> fPendingRelease;
  QTimer fReleaseTimer;
  std::mutex fEmbeddedJobsMutex;
  QMap<QVExploreKey, int64_t> fEmbeddedJobs;
  std::recursive_mutex fItemsLock;
  BRPeriodicChange fCoalescer;
  struct CmdRec {
    BRDetailViewCmd command;
    QVExploreKey key;
    bool first;
    bool second;
  };
  std::mutex fCommandMutex;
  QList<CmdRec> fCommands;
  QTimer fDispatchTimer;
  bool fDispatching = false;
  QString fDisplayProfileName;
  BRCompareViewItems* fItems = nullptr;
  BRCompareViewController* fViewController = nullptr;
  IBRCompareViewIteratorToControllerCallbacks fCallbacks;
  BRCompareViewIterator* fIterator = nullptr;
  QList<QVExploreKey> fReloaded;
  QList<QVExploreKey> fRemoved;
  QList<QVExploreKey> fInvalidated;
  bool fShutdown = false;
  bool fSelectionConnected = false;
};
