// The browse module's single-photo view: one photo large in the preview viewer, stepped through
// the grid's photos, a quick picture first and then a sharp one, 100 % on demand.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>
#include <cstdint>
#include <string>

#include "BRDetailViewCache.h"
#include "IDetailViewLoaderListener.h"
#include "QVExploreKey.h"
#include "QVImageFormatOptions.h"
#include "QVImage.h"
#include "ZarvoBrowserTypes.h"
#include "QVQtPath.h"

class IBRController;
class BRDetailViewLoadCmd;
class BRDetailViewLoader;
class BRMainThreadGapWindow;
class BRDetailViewPreflightController;
class BRDetailViewIterator;
class BRViewMessage;
class HMDoc;
class HMImageDataProvider;
class HMPanZoomToolCtrlr;
class PCStackDocCtrlr;
class KTZHost;
class QAbstractButton;
class QKeyEvent;
class QKeySequence;
class QMouseEvent;
class QVConfig;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;
class QVExploreMetadataProperties;
class QVPreviewSvcRunnable;
class ZarvoColorButton;
class ZarvoLikeDislikeWidget;
class ZarvoRatingWidget;

class BRDetailViewController : public QObject, public IDetailViewLoaderListener {
  Q_OBJECT

 public:
  enum ImageState { kStateNone = 0, kStateThumbnail = 1, kStateFit = 2, kStateActualPixels = 3 };
  enum BRDetailViewCmd { kCmdLoadUnavailable = 0, kCmdLoadPreview = 1, kCmdLoadThumbnail = 2, kCmdPreparePreviewForGPU = 3 };
  struct BRDetailViewCmdRec {
    BRDetailViewCmd command;
    QVExploreKey key;
    bool first;
    bool second;
  };
  static constexpr int kCommandQueueIntervalMs = 10;
  static constexpr int kReloadIntervalMs = 100;
  static constexpr int kResizeViewportIntervalMs = 1000;
  static constexpr const char* kConfigExploreService_LogLevel = "detail_view_logging";

  BRDetailViewController(IBRController* controller, KTZHost* host);
  BRDetailViewController(IBRController* controller, KTZHost* host, QVCoreView* view, QVCoreViewController* viewController,
                         QVCoreViewControllerNav* nav, ZarvoRatingWidget* rating = nullptr,
                         ZarvoLikeDislikeWidget* likeDislike = nullptr, ZarvoColorButton* colorButton = nullptr);
  ~BRDetailViewController() override;

  void loadConfig(QVConfig* config, const QString& name);
  const QString& configName() const { return mName; }
  // The display's colour profile the view converts its pictures to; the navigator keeps it too.
  void setDisplayProfile(const QString& name);
  const QString& displayProfile() const { return mDisplayProfileName; }
  QVCoreViewController* viewController() const { return mViewController; }
  QVCoreViewControllerNav* viewControllerNav() const { return mViewControllerNav; }
  // The shown photo's name and zoom for the window's title ("p1.jpg@25%"), and the zoom alone.
  QString windowTitleSuffix() const;
  QString aspectSuffix() const;
  // The iterator the view steps through (the browse controller's; null: the grid's selection).
  void setIterator(BRDetailViewIterator* iterator);

  // Life cycle (main thread).
  int activate();
  // clearViewer false (the browse module left for the edit module): the viewer keeps the photo's
  // picture, which the edit module shows at once.
  int deactivate(bool clearViewer = true);
  void shutdown();
  bool isActive() const { return mActive; }

  // Shows the photo: a quick picture at once, the sharp one from the loader (the ladder).
  int load(const QVExploreKey& key, bool force, bool providerFlag);
  // The viewer and the navigator back to empty (BRDetailViewOverlays.cpp).
  int clear();
  // The viewer drawn again at its magnification, the navigator fitted with the view's region.
  int updatePreviews();
  // A photo turned from one orientation to another: the shown one follows at once, another
  // only loses its cached entry.
  int updateOrientation(const QVExploreKey& key, int from, int to);
  // The text over the viewer when there is no photo to show: "No Photo Selected" when the view
  // holds photos, "No Results Found" under a search or filter, else "No Photos Found"; a valid
  // key hides it. Shown only while the view is active.
  void updateMessage();
  void updateMessage(const QVExploreKey& key);
  void showMessage(const QString& text);
  void hideMessage();
  // The message shown (empty: none).
  QString messageText() const;
  int reloadSettings();
  void removeCacheEntry(const QVExploreKey& key);
  void removeCacheStackCtrlr(const QVExploreKey& key);
  void onPreviewModeChanged(int mode);
  bool isFastPreviewMode() const { return mPreviewMode == 1; }
  // The pixel size a fit preview needs: the largest size the viewer takes on its screen.
  QSize getFitSize() const;
  // A photo's size as shown (quarter turns swap the sides; empty: unknown), from the catalogue.
  QSize photoBounds(const QVExploreKey& key) const;
  bool isRaw(const QVExploreKey& key) const;
  // The cache holds a fit preview of the photo (or better).
  bool hasCachedFitSize(const QVExploreKey& key) const;
  // Preloads the shown photo's neighbours on both sides (the view just opened).
  void initialPreflight();
  BRDetailViewPreflightController* preflight() const { return mPreflight; }

  // The shown photo's stars, like flag and colour label in the shared controls (BRDetailViewOverlays.cpp).
  void updateMetadata();
  void updateRatingWidget(int rating);
  void updateLikeDislikeWidget(int metadataFlag);
  void updateColorButton(const QString& label);
  // A star, colour-label or like key (as the user has them bound) applied to the shown photo;
  // false for any other key (the full-screen window, where the window's menus do not reach).
  bool handleMetadataShortcut(const QKeySequence& keys);
  bool isMetadataShortcut(const QKeySequence& keys) const;
  // The fit and 100 % buttons by the zoom slider (the host's; tests hand their own).
  void setZoomButtons(QAbstractButton* fit, QAbstractButton* actualPixels);

  // Replaces image by a copy converted from one colour profile (null: sRGB) to another; on a
  // failure (logged and returned) the image stays, as it does between profiles of the same colours.
  static int transformImage(QVColorProfileRef from, QVColorProfileRef to, QVImageRef& image);

  // Any thread: the command runs on the main thread at its next turn when the queue was idle,
  // else at the next tick.
  void queueCommand(BRDetailViewCmd command, const QVExploreKey& key, bool first, bool second);
  void dispatchCommands();

  // The loader's results (loader and service threads).
  void error(const QVExploreKey& key) override;
  void notSupported(const QVExploreKey& key) override;
  void previewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) override;
  void lowResPreviewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) override;

  // What the view shows (tests).
  QVExploreKey currentKey() const { return mCurrentKey; }
  int imageState() const { return mImageState; }
  int imageType() const { return mImageType; }
  QSize shownImageSize() const { return mShownImageSize; }
  // Whether the shown photo was drawn sharp at its fit ("fitReady").
  bool fitReadyShown() const { return mFitReadyShown; }
  QSize docBounds() const { return mDocBounds; }
  int photoCount() const { return mPhotoCount; }
  bool loadedActualPixels() const { return mLoadedActualPixels; }
  BRDetailViewLoader* loader() const { return mLoader; }
  BRDetailViewLoadCmd* loadCmd() const { return mLoadCmd; }
  // The edit-stack controller the viewer draws the photo from (null: a plain picture).
  PCStackDocCtrlr* docCtrlr() const { return mDocCtrlr; }
  // The shown photo's document and the pan-and-zoom tool attached over it (null: none).
  HMDoc* doc() const { return mDoc; }
  HMPanZoomToolCtrlr* panZoomTool() const { return mPanZoomTool; }
  int queuedCommandCount() const;
  // A preview from the command queue is being installed (the slideshow waits for it).
  bool isLoadingPreview() const { return mLoadingPreview; }
  // The slideshow took over the view, and gave it back (the pan-and-zoom tool, when the view
  // has one attached, comes off and back).
  void slideshowStarted();
  void slideshowStopped();
  bool commandTimerRunning() const { return mCommandQueueTimer.isActive(); }
  void setResizeIntervalForTesting(int ms) { mResizeViewportTimer.setInterval(ms); }

 public slots:
  void zoomInAtCenter();
  void zoomOutAtCenter();
  void zoomFit();
  void zoomActualPixels();
  void zoomMag(float magnification);
  void onComputerSleep();
  void onComputerWake();
  void onKeyPress(QKeyEvent* event);
  void onKeyRelease(QKeyEvent* event);
  void onZoomChanged(float magnification);
  void onMousePress(QMouseEvent* event);
  void onReloadTimer();
  void onSwipe(QPoint direction);
  void onViewportResized();
  void onReloadPreviewsBecauseViewportChanged();
  void onReload();
  void enableClippingMask(bool on);
  void enableFocusPeakingMask(bool on);
  void onRatingChanged(int rating);
  void onLikeDislikeStateChanged(BrowserItemUserFlag flag);
  void onColorButtonPressed();
  void onColorChanged();
  void onZoomSliderChanged(int percent);

 signals:
  void zoomMagChanged(float magnification);
  void titleChanged(const QString& title);
  void titleChangedZoom(const QString& title);
  void rightClick(QPoint position);
  void reload();
  // Internal: runs the first command of an idle queue, then the command timer, on the main thread.
  void commandQueued();

 private:
  // The ladder (BRDetailViewLadder.cpp).
  int loadThumbnail(const QVExploreKey& key, bool log, bool providerFlag, bool& handled);
  int loadFit(const QVExploreKey& key, bool accurate);
  int loadActualPixels(const QVExploreKey& key);
  bool cacheJob(QVPreviewSvcRunnable* job);
  int loadMetadata(const QVExploreKey& key);
  // The lens-correction record of the photo from its catalogue metadata (one reference for the
  // caller), null when lens correction is off ("ApplyLensCorrectionToRaw") or nothing is known.
  int loadLensCorrectionData(const QVExploreKey& key, QVImageFormatLensDataRef& data);
  struct LensRelease {
    void operator()(QVImageFormatLensDataRef lens) const { QVImageFormatReleaseLensCorrectionData(lens); }
  };
  using LensHold = std::unique_ptr<std::remove_pointer_t<QVImageFormatLensDataRef>, LensRelease>;
  // The lens record a build is given (errors other than 1007 logged; null then).
  LensHold lensForBuild(const QVExploreKey& key);
  // The shared controls and the zoom slider, connected while the view is active.
  void connectControls();
  void takeHostControls();
  void updateZoomSlider(float magnification);
  // With the start-up trace: "detail: controls NAME X Y W H ..." once laid out.
  void traceControls();
  void enableMask(bool clipping, bool on);
  void unload(bool providerFlag);
  void onLoadUnavailable(bool keepBest);
  // The picture shown for a photo that cannot be shown, made on its first use.
  QVImageRef unavailableImage();
  QSize previewSvcDocumentSize(const QVExploreKey& key) const;
  QVQtPath pathOf(const QVExploreKey& key) const;
  // Installing into the viewer (BRDetailViewPreviewer.cpp).
  int onLoadPreview(const QVExploreKey& key, bool first, bool rebuild);
  int loadCachedEntryIntoPreviewer(const QVExploreKey& key, bool first, bool rebuild);
  int loadQVImageIntoPreviewer(const QVExploreKey& key, QVImageRef image, bool providerFlag, int shownType);
  int onPreparePreviewForGPU(const QVExploreKey& key);
  // A neighbour's controller built in the background, back on the main thread.
  void onNeighbourBuilt(const QVExploreKey& key, PCStackDocCtrlr* ctrlr);
  int installDocCtrlr(const QVExploreKey& key, PCStackDocCtrlr* ctrlr, BRDetailViewCache::ImageType type,
                      bool settingsBurned, const QElapsedTimer& clock);
  void afterInstall(const QVExploreKey& key, bool full, bool settingsBurned, const QElapsedTimer& clock);
  // The shown photo's document with its pan-and-zoom tool (made at each load, gone at unload).
  void makeDoc();
  void releaseDoc();
  void attachPanZoomTool(HMPanZoomToolCtrlr* tool);
  void detachPanZoomTool(HMPanZoomToolCtrlr* tool);
  void setCurrentTool(bool panZoom);
  // The high-quality thumbnail of the preview service's entry, once per entry: the picture as it
  // is, or the controller's render (on the load command's thread).
  int saveToThumbnailHQ(const QVExploreKey& key, int serial, const std::string& settingsID,
                        const QString& displayProfile, QVImageRef image);
  int saveToThumbnailHQ(const QVExploreKey& key, int serial, PCStackDocCtrlr* ctrlr);
  static int renderThumbnailHQ(const QVExploreKey& key, int serial, PCStackDocCtrlr* ctrlr, const QString& displayProfile,
                               QSize box);
  // Announces "fitReady" after the first frame drawn from an image the fit needs.
  // attempt: how many times a later paint request has taken the place of this one's.
  void watchFitReady(const QVExploreKey& key, QSize imageSize, int attempt = 0);
  void traceViewRect();
  void log(const QString& text) const;
  bool isCurrent(const QVExploreKey& key) const;

  QString mName = QStringLiteral("primary");
  QString mDisplayProfileName;
  IBRController* mController = nullptr;
  KTZHost* mHost = nullptr;
  QPointer<QVCoreView> mView;
  QVCoreViewController* mViewController = nullptr;
  QVCoreViewControllerNav* mViewControllerNav = nullptr;
  BRDetailViewIterator* mIterator = nullptr;
  BRDetailViewLoader* mLoader = nullptr;
  BRDetailViewLoadCmd* mLoadCmd = nullptr;
  PCStackDocCtrlr* mDocCtrlr = nullptr;
  HMDoc* mDoc = nullptr;
  HMPanZoomToolCtrlr* mPanZoomTool = nullptr;
  BRDetailViewPreflightController* mPreflight = nullptr;
  BRMainThreadGapWindow* mStepGapTrace = nullptr;  // with the start-up trace only; a child
  QVExploreMetadataProperties* mMetadata = nullptr;
  QPointer<ZarvoRatingWidget> mRatingWidget;
  QPointer<ZarvoLikeDislikeWidget> mLikeDislikeWidget;
  QPointer<ZarvoColorButton> mColorButton;
  QPointer<QAbstractButton> mZoomFitButton;
  QPointer<QAbstractButton> mZoomActualPixelsButton;
  // Made on the first message.
  std::unique_ptr<BRViewMessage> mMessage;
  // Made with the host alone: its controls are the window's.
  bool mControlsFromHost = false;
  BRDetailViewCache* mCache = nullptr;
  HMImageDataProvider* mImageProvider = nullptr;
  QVImageRef mUnavailableImage = nullptr;  // see unavailableImage()
  int mImageState = kStateNone;
  int mImageType = BRDetailViewCache::kNone;
  bool mShowingImageOnly = true;
  bool mLoadedActualPixels = false;
  bool mPreviewHasSettings = false;
  QSize mShownImageSize;
  QSize mDocBounds;
  QVExploreKey mCurrentKey;
  // The shown photo as the worker threads read it.
  mutable std::mutex mSnapshotMutex;
  QVExploreKey mSnapshotKey;
  std::atomic<int> mSnapshotType{0};
  bool mActive = false;
  bool mLogging = false;
  int mPreviewMode = 2;
  int mPhotoCount = 0;
  QSize mViewportSize;
  // An installation is running: a tick that finds it set waits for the next one.
  bool mInstalling = false;
  bool mLoadingPreview = false;
  bool mFitReadyShown = false;
  // The photo before was shown at 100 %: the next one is too.
  bool mKeepActualPixels = false;
  mutable std::mutex mCommandMutex;
  QList<BRDetailViewCmdRec> mCommands;
  QTimer mCommandQueueTimer;
  QTimer mReloadTimer;
  QTimer mResizeViewportTimer;
  QList<QMetaObject::Connection> mConnections;
  bool mShutdown = false;
};
