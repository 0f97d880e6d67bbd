// The browse module's hub: owns the grid controller and its model adaptor, listens to the
// catalogue and preview services, and turns each navigation into the grid's contents.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "BRAutoAdvanceRules.h"
#include "BRContextMenuEntry.h"
#include "BRLocationSource.h"
#include "BRMainThreadSteps.h"
#include "BRNavigationLock.h"
#include "BRUndoCmdGetMetaData.h"
#include "IBRController.h"
#include "IBRViewStrategy.h"
#include "IPreviewSvcDiskCacheProvider.h"
#include "IPreviewSvcListener.h"
#include "IQVPresetBrowserListener.h"
#include "KTZPluginInterface.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "QVNDServiceMsg.h"
#include "QVNativeGestureMgr.h"
#include "QVQtPath.h"
#include "ZarvoBrowseFilter.h"

class QMenu;
class QWidget;
class QVPhotoLocation;
class PCUndoCmdRotateItem;
struct HMFileOpMsg;
class BRAlbumsPane;
class BREditMetaDataMsg;
class QVExploreMetadataProperties;
class BRBreadcrumbMgr;
class BRPresetPictures;
class BRCompareController;
class BRSecondaryWindowController;
class BRAfterNextPaint;
class BRControlsTrace;
class BRViewSwitchTrace;
class BRDateAlbumsPane;
class BRDetailViewController;
class BRDetailViewIterator;
class BRKeywordsPane;
class BRMapViewController;
class BRCommonMetadataController;
class BRMenuController;
class BRMetaDataPane;
class BRPreview;
class BRResultsOverlay;
class QNativeGestureEvent;
class ZarvoModuleButton;
class ZarvoToolButton;
class ZarvoToolOptionsBar;
class BRPreviewGeneratorBridge;
class BRPreviewWatcher;
class BRRecentPane;
class QListWidgetItem;
class BRSmartAlbumsPane;
class BRSourcesPaneCtrlr;
class BRTetheredShootingPane;
class BRBrowseOptionsBar;
class BRComputeQueue;
class BRControllerESListener;
class BRControllerNDListener;
class BRDevivIzuvaraListener;
class QVNDService;
class QScreen;
class HMPluginSwitchInfo;
class QWindow;
class BRInitGridJobParams;
class QVExploreBaseItem;
class BRGridView;
class BRNDMenuContext;
class BRPresetBrowserContextMenuContext;
class BRDebugInfoWindow;
class QLabel;
class BRInitGridJob;
class QScreen;
class QVBackgroundTaskMgr;
class QVExploreBaseItem;
class QVExploreService;
class QVImageCache;
class QVImageCacheCollection;
class QVImageCacheParams;
class QVPreviewSvc;
class QVPreviewSvcEntry;
class QVPreviewSvcParams;
class QWindow;
class ZarvoBrowserController;
class ZarvoProgressMgr;

class BRController : public QObject,
                     public IBRController,
                     public IPreviewSvcListener,
                     public IPreviewSvcDiskCacheProvider,
                     public IQVPresetBrowserListener {
  Q_OBJECT

 public:
  // host may be null (tests of the life cycle without a window).
  explicit BRController(KTZHost* host, QObject* parent = nullptr);
  // With a model adaptor of the caller's (tests), which the controller owns from now on.
  BRController(KTZHost* host, BRModelAdaptor* model, QObject* parent = nullptr);
  ~BRController() override;

  // ---- life cycle (BRControllerLifecycle.cpp) ----
  int startup(BRGridView* view);
  int activate();
  int deactivate();
  int shutdown();
  bool isActive() const override { return mActive; }
  bool isStarted() const { return mStarted; }

  // ---- navigation (BRControllerNavigation.cpp) ----
  // 0; 1063 without a catalogue (not logged); 1005 for an unset key; 1016 for a folder the
  // catalogue does not return; 1001 for a key of a kind no view claims; -1 while another
  // navigation holds the lock. Opening the folder already shown answers 0 unless forced.
  int openKey(const QVExploreKey& key, bool force = false, BRLocationSource source = kLocSourceUnknown);
  int openFolder(const QVExploreKey& key, bool force = false);
  // With the keys selected after the listing and the one made most selected (and scrolled to).
  int openFolder(const QVExploreKey& key, bool force, const QList<QVExploreKey>& keysToSelect,
                 const QVExploreKey& mostSelected) override;
  // The folder read from the catalogue and listed, whatever lock or open is under way: 0 for an
  // unset key and for the folder already shown unless forced; 1016 when the catalogue holds no
  // item under the key; else the catalogue's, the strategy's or the listing's code.
  int openFolderImpl(const QVExploreKey& key, bool force, bool selectFirst, const QList<QVExploreKey>& keysToSelect,
                     const QVExploreKey& mostSelected);
  bool isDetailView() const override { return mDetailViewActive; }
  // A folder opens (catalogued first when it is not), with keysToSelect and mostSelected
  // selected after its listing; a file opens its folder and selects the file.
  int openPath(const QVQtPath& path, BRLocationSource source = kLocSourceUnknown,
               const QList<QVExploreKey>& keysToSelect = {}, const QVExploreKey& mostSelected = QVExploreKey());
  // The path form callers outside the module use (the first-run greeting passes false for both);
  // search and selection are not reset here yet: the folder opens as by the form above.
  int openPath(const QVQtPath& path, bool resetSearch, bool selectFirst) override;
  // The grid's item under point (the grid view's viewport coordinates; a context menu's click)
  // is shown in the local-drives pane: a folder's own row, a photo's folder's row, opened down to
  // it; for a photo its folder is opened in the grid too, the photo selected again when it was
  // the most selected one. Nothing happens over no item or without a catalogue.
  void revealItemAtMouse(const QPoint& point);
  // One photo opened for a single-photo edit in the edition's stand-alone module.
  void editSingleImage(const QVQtPath& photo);
  // ---- metadata commands (BRControllerMetadataCmds.cpp) ----
  // The selected photos' metadata read again from their files, after "Read Metadata from Photo"
  // was answered Yes, under a "Reading Metadata" progress; nothing is put on the history. 0
  // (nothing selected, or another progress running: nothing done); 1007 declined; 1063 without
  // the catalogue; else the last file's failure (the others read all the same).
  int onReadMetadataFromPhoto();
  // Photo > Embed Metadata: after one confirmation, the catalogue's metadata of the selected
  // photos put into their files (BREmbedMetadata) under a progress. 0 (also nothing selected),
  // 1007 declined, the preflight's code when a record could not be read (nothing written), or
  // the last skipped photo's code.
  int onEmbedMetadata();
  // Photo > Set Location From GPS Coordinates: after the several-photos question, the selected
  // photos' empty city, state, country and ISO code filled from their positions through the
  // offline city index by the map controller's background job. 0, 1063 without the catalogue,
  // 1016 without the city index (libgeonames0), 1007 declined, or the task manager's code.
  int onSetLocationFromGPS();
  // The selected photos scanned for AI keywords (BRScanForMetadataTask) under a progress, the
  // preferences' scan settings choosing the steps. 0 (also nothing selected) or 1007 cancelled.
  int scanSelectionForAIMetadata() override;
  // ---- hand-offs to the editor (BRControllerHandOffs.cpp) ----
  // The stand-alone module a single photo is edited in, by edition (effects, portrait, noise
  // reduction, resize, sky replacement); empty in the full edition.
  static QString editSingleImageModuleID();
  // A photo the user picks among the supported image types, edited as above.
  void onEditSingleImage();
  // Tests: the file the picker answers (empty: cancelled); empty shows the file dialog.
  static std::function<QString()> sEditSingleImageFileHook;
  // A location per supported selected photo (one reference each for the caller).
  void selectedFileLocations(QList<QVPhotoLocation*>& locations);
  // A blank canvas the new-canvas dialog saved in the shown folder, opened in the editor.
  void onNewCanvas();
  // One selected photo opened in the editor; none or several: onOpenAsLayers.
  void openLayers();
  // The selected photos opened as layers of one photo in the editor, after the question (unless
  // the user said not to ask again, or the most-selected photo is a layered document): 0; 1007
  // declined; 1026 with the warning naming the first file the editor cannot open (nothing opened).
  int onOpenAsLayers();
  // Exactly one photo selected: its quick export (not in this build: the not-available box).
  void onQuickExport();
  // Tests: sees the switch to the editor instead of the module manager (empty: the manager).
  static std::function<void(const HMPluginSwitchInfo&)> sEditorSwitchHook;
  // The settings' default photo location, else Pictures, else the Desktop.
  int openDefaultPath();
  // The same, once the main thread's loop turns again (a caller amid a catalogue change or a pane's
  // own handling does not open inside it).
  void openDefaultPathAsync() override { emit selectDefaultPathSignal(); }
  void setLocationSource(BRLocationSource source);
  BRLocationSource locationSource() const { return mLocationSource; }
  // Stores the location under "BrowseLastBrowsedPath" (and the store when save is set).
  void persistBrowseLocation(BRViewLocation* location, bool withSelection);
  // The window mode stored beside the location: 1 grid, 2 detail, 3 detail with the filmstrip open,
  // 4 compare, 5 map.
  int primaryWindowMode() const;
  BRNavigationLock& navigationLock() { return mNavigationLock; }
  // The grid jobs started so far; a finished job of an older generation is dropped.
  quint64 gridGeneration() const { return mGridGeneration.load(); }
  QList<QVExploreKey> getSelectedKeys(bool supportedOnly) const override;
  // The folder path the view shows (empty when it shows none).
  QString currentViewPath() const;
  // ---- the view after file operations (BRControllerViewUpdates.cpp) ----
  // A folder was renamed: a view of that folder or of one inside it (viewPath, taken before the
  // rename) opens the same folder under its new path; any other view stays.
  void updateViewAfterFolderRename(const QString& viewPath, const QString& oldPath, const QString& newPath);
  // The fast-browse and then the watched-content cache's pictures moved from the photo's old key
  // to its new one: 0, or the first cache's failure (the caches after it left as they were).
  int updatePhotoPath(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  // A photo's file renamed: the single-photo view's name, the info navigator and the view's
  // iterator follow the new key (nothing for an invalid new key).
  void updateViewAfterFileRename(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  void updateViewAfterVersionRename(const QVExploreKey& key);
  // The items a restore from the trash brought back selected in the grid (not in the single-photo,
  // compare or map view), the first most selected and scrolled to: the last look-up's code, 1063
  // without the catalogue.
  int setSelectionForRestore(const HMFileOpMsg& message);

  // ---- IBRController ----
  int getPreviewSvcClientID() const override { return previewClientID(); }
  KTZHost* host() const override { return mHost; }
  BRGridController* gridController() const override { return mGridController; }
  IBRGridSearches* gridSearches() const override;
  QVExploreKey mostSelectedKey() const override;
  bool isShutdown() const override { return mShutdown.load(); }
  void setFolderViewNeedsRescan() override { mFolderViewNeedsRescan = true; }
  bool folderViewNeedsRescan() const { return mFolderViewNeedsRescan; }
  int pushBrowseItemMetaDataChange(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;
  void rebuildBreadcrumbs() override;
  void updateNavigationButtonStates() override;
  void setSortParams(const QVExploreSortParams& params, bool store) override;
  QVExploreSearchNode* createSearchParams() override;
  void setSearchNode(QVExploreSearchNode* node) override;
  QVExploreSearchNode* filterNodeAddRef() override;
  QVExploreSearchNode* searchNodeAddRef() override;
  void setFilterNode(QVExploreSearchNode* node) override;
  int refreshView() override;
  int refreshView(const ZarvoBrowserOpenParams_t& request) override;
  BRModelAdaptor* browseModel() const override { return mBrowseModel; }
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>& keys) override;
  // Turns the photos a quarter turn as one step of the browse history (BRControllerSettingsCmds.cpp).
  int rotate(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction) override;
  // Whether the photo's current settings hold an edit: the settings lookup's kinds, else its
  // stored record's parts (BRControllerPreviews.cpp).
  bool photoHasSettings(const QVExploreKey& key) override;
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  int viewPhotosCount() override;
  int rebalanceCatalogPriorities(const QList<QVExploreKey>& keys) override;
  int addUrlsToAlbum(const QVExploreKey&, const QList<QUrl>&, bool) override { return 0; }
  void returnToView() override;
  BRViewLocation* location() const override { return mLocation; }
  void metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;
  int keyMatchesFilter(const QVExploreKey& key, bool& matches) override;
  void onSortChanged(bool resort) override;
  // The grid takes the strip's selection (the strip's photo is then the grid's most selected).
  void onFilmstripSelectionChanged() override;
  IBRViewStrategy* getCurrentViewStrategy() const override;
  void jumpToParentDir() override;
  bool requiresResort(BREditMetaDataType type) const override;
  bool requiresReinit(BREditMetaDataType type) override;
  bool searchOrFilterActive() override;
  void pushActiveView(ViewMode mode) override;
  bool popActiveView() override;
  void clearPushedActiveView() override { mPushedViewMode = -1; }

  // ---- sort, filter and search parameters (BRControllerSort.cpp) ----
  // The sort types the View menu and "BrowseSortType" use, in one table with the catalogue's
  // sort types and the codes stored on containers (0 there: no order stored).
  struct SortTypeRow {
    int browseType;
    int32_t catalogueType;
    int32_t storedCode;
  };
  static const SortTypeRow* sortTypeRow(int browseType);
  static int browseTypeFromStoredCode(int32_t code);
  // The model's sort parameters as a new record (one reference for the caller).
  QVExploreSortParams* sortParams() const;
  int saveSort(const QVExploreSortParams& params);
  int loadSortOrder(const QVExploreKey& key, QVExploreSortParams& params, bool& found);
  void setSortType(int type);
  void setSortSubfoldersAtTheTop(bool atTop);
  void sortOptionsClicked(const QVExploreSortParams& params);
  void onSortChanged(BRGridController* grid, bool resort);
  void updateSortComboBox();
  void setShowSubFolders(bool show, bool refresh) override;
  void setShowSubFolder(bool show) { setShowSubFolders(show, true); }
  void hideShowShowfoldersContents() override;
  bool showSubFolders() const override;
  // The choice setShowSubFolder stored, whatever the location allows.
  bool showSubFoldersStored() const { return mShowSubFolders; }
  bool canShowSubFolders() const;
  bool subFolderControlApplicable() const { return mSubFolderControlApplicable; }
  void shouldSubFolderViewBeActive(const QVExploreKey& key, bool force, bool& applicable, bool& active, QString& label);
  void updateShowSubfoldersUIControls(const QVExploreKey& key) override;
  QVExploreSearchNode* createViewSearchParams();
  QVExploreSearchNode* createFilterParams();
  void setFilter(QVExploreSearchNode* node, bool notify);
  void setFilterUserFlag(bool add, int flag);
  void setFilterRating(int rating);
  void setFilterRatingOperator(int op);
  void setFilterLabel(bool add, const QString& label);
  void onFilterTextSlot();
  // The filter bar's text, rating, labels and flags cleared.
  void onResetFilter();
  void toggleAdvancedSearch();
  bool requiresResort(const BItemMetadataParams& change, const QVExploreSortParams& params) const;
  bool requiresReinit(BREditMetaDataType type, QVExploreSearchNode* node) const;
  ZarvoBrowseFilter* browseFilter() const { return mBrowseFilter.data(); }
  // The sort of the settings given to the model (start-up), and the sort box wired to it.
  void loadSortFromSettings();
  void startupFilterAndSort();
  void shutdownFilterAndSort();
  // The order a container stores, given to the model and the sort box (not stored back).
  void applyStoredSort(const QVExploreKey& key);
  void connectSortComboBox();

  // ---- the debug window of an item (BRControllerDebugInfo.cpp) ----
  // Builds the item's debug page and opens a new window (it deletes itself on close); null
  // without the catalogue or an item for the key.
  BRDebugInfoWindow* showDebugInfo(const QVExploreKey& key);
  // The debug window of the most-selected item, else of the location shown.
  void onDevivIzuvaraShowInfo();

  // ---- developer aids (BRControllerDiagnostics.cpp) ----
  // The performance pane over the grid view (made or deleted); its figures (rich text; dropped
  // while the pane is off); its text as one log entry.
  void configurePerformancePane(bool show);
  bool performancePaneShown() const { return mPerformancePaneShown; }
  QLabel* performanceLabel() const { return mPerformanceLabel; }
  void setPerformanceData(const QString& text);
  QString performanceData() const;
  void onLogPerformance();
  // The log entry of the pane's text: the title block, the figures a line each without markup,
  // two line breaks; empty for an empty text.
  static QString performanceLogText(const QString& paneText);
  // The preview disk caches' dumps ("fastbrowse.db", "catalog.db") into the chosen folder.
  void onDumpDiskCacheDatabase();
  // The same into folder, each file 0600: the number written.
  int dumpDiskCacheDatabases(const QString& folder);
  // Tests: the folder the dump's chooser answers (null: the chooser).
  static inline std::function<QString()> sChooseDumpFolderHook;
  // Logs each catalogue root and the counts of roots and catalogued folders; the two counts.
  std::pair<int, int> logCatalogFolders();
  // The most-selected photo's blurhash (6 x 6 components) logged with its time; its picture at
  // 160 x 120 saved as "blurhash.TIFF" in the folder of the name the user picks. The hash, or
  // empty when nothing is selected or the photo has no picture.
  QString testBlurhash();
  // Tests: the file name the blurhash test's save dialog answers (null: the dialog).
  static inline std::function<QString()> sBlurhashSaveHook;
  // The sync service's developer tools in the Cloud menu: the debug configuration's "sync_debug"
  // of the "browse" section, read when the configuration loads.
  bool syncDebug() const { return mSyncDebug; }
  void setSyncDebug(bool on) { mSyncDebug = on; }
  // Empties the user's storage on the sync service under an indeterminate progress "Clear
  // Backblaze for User" (a developer tool; nothing without an engine).
  void syncClearBackblaze();

  // ---- the sync service and publishing (BRControllerSyncCmds.cpp) ----
  // The most-selected folder or album published on (or taken off) the sync service: 1063 without
  // the catalogue; 0 for an invalid key, and after the "Storage is not configured" warning when
  // no storage provider is configured; 1025 with the not-available box (the service's commands
  // are not in this build).
  int onPublishWithDevivIzuvara();
  int onUnpublishWithDevivIzuvara();
  int publishWithDevivIzuvara(const QVExploreKey& key);
  int unpublishFromDevivIzuvara(const QVExploreKey& key);
  // The selected items made sync roots of this device and queued with the sync service.
  int onSyncWithDevivIzuvara();
  // From the sync listener, on any thread; acted on on the main thread: a synced object's new
  // preview re-processed where the view shows it, else its cached preview dropped; a changed
  // device refreshes the sources panes.
  void syncPreviewReady(const QString& guid) override;
  void syncClientChanged() override;
  // The selected photos to the photo-sharing service.
  void onPublish();
  // The originals of the selected photos downloaded into a folder the user picks (it must be
  // writable), the outcome said as downloadOriginalsText says, and the folder shown when anything
  // came. Without the service's download the not-available box.
  void onSyncDownloadOriginal();
  // The message of a download's outcome (empty: none).
  static QString downloadOriginalsText(int result, int downloaded, int failed);
  // Tests: the download (keys, folder, downloaded, failed: the result) and the folder chooser.
  static std::function<int(const QList<QVExploreKey>&, const QString&, int&, int&)> sDownloadOriginalsHook;
  static std::function<QString()> sDownloadFolderHook;
  // After a sync reset: the sources panes refreshed, the grid's and the preview service's memory
  // emptied, the default location opened.
  void handleZelksyncReset();
  // The debug window of each selected item.
  void onSyncDebugDialog();

 signals:
  // The sync service was reset (handleZelksyncReset follows, queued).
  void zelksyncReset();

 public:
  // ---- the cells' look (BRControllerCellStyle.cpp) ----
  // Runs the thumbnail view options and applies the theme it hands back to the grid and the
  // filmstrip.
  void thumbViewOptionsDlg();
  // The saved style (else the default look) on the grid, at start-up.
  void applySavedCellStyle();

  // ---- grid view, active view, breadcrumbs and location queries (BRControllerGridView.cpp) ----
  void openGridView() override;
  // The single-photo view over the grid, its photo selected in the expanded strip beneath it
  // (the grid's first photo when no photo is selected); the compare view as far as recorded.
  int openDetailView() override;
  int openCompareView();
  // Whether the options bar's compare button is enabled: one to fourteen photos selected.
  bool canEnterCompareView();
  // In the compare view, takes the most-selected photo out of the comparison.
  void deselectComparedItem();
  // The map view over the grid (its page comes later; the switch is recorded and shown): 0.
  int openMapView();
  bool detailViewActive() const { return mDetailViewActive; }
  // Whether the single-photo view shows the strip beneath it (the view-mode widget's detail and
  // filmstrip buttons): kept for the next opening, applied at once while the view shows.
  void setDetailFilmstripShown(bool shown);
  bool mapViewActive() const { return mMapViewActive; }
  bool isFolderInView(const QVExploreKey& key);
  // The options bar and its breadcrumbs made at start-up, forgotten at shut-down.
  void startupOptionsBar();
  void shutdownOptionsBar();
  QVExploreKey currentViewKey() const override;
  // Adds the photo locations to the album (asking first when confirm is set): not built yet,
  // 1025 (logged once).
  int addLocationsToAlbum(const QVExploreKey& album, const QList<QVPhotoLocation*>& locations, bool confirm);
  // The photos selected in the grid added to the album as one undo step ("Add to Album").
  int addSelectionToAlbum(const QVExploreKey& album);
  // Takes the selected photos out of the album shown (and the albums inside it) as one undo step.
  int removeSelectionFromAlbum();
  int addLocationsToAlbumCalls() const { return mAddLocationsToAlbumCalls; }
  QVQtPath currentFolder() const override;
  void getCurrentFolder(QString& text) const;
  bool isPathVisible(const QVQtPath& path) const;
  bool isDateAlbum() const;
  bool isTopLevelAlbum(const QVExploreKey& key) const override;
  BRBreadcrumbMgr* breadcrumbMgr() const { return mBreadcrumbMgr; }
  BRBrowseOptionsBar* browseOptionsBar() const { return mBrowseOptionsBar; }
  int pushedViewModeForTesting() const { return mPushedViewMode; }
  // Which view covers the grid (the detail, compare and map views set these).
  void setViewFlagsForTesting(bool detail, bool compare, bool map) {
    mDetailViewActive = detail;
    mCompareViewActive = compare;
    mMapViewActive = map;
  }

  // ---- the preview service's partner (BRControllerPreviews.cpp) ----
  // On the service's threads: the photo-settings lookup follows the settings each preview was
  // rendered with; previews of the grid's clients go on to the grid.
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;
  // The watched-content, fast-browse and cloud caches of a photo; the import browser's jobs
  // only read them.
  bool createCacheCollection(const QVExploreKey& key, const QString& clientName, QVImageCacheCollection*& outCollection,
                             bool& outWriteBack) override;
  // Clients whose previews reach the grid: "Preflight", "FSM", names beginning with "BrowseGridView".
  static bool isGridPreviewClient(const QString& clientName);
  void updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& settingsUuid, bool flag);
  // 15 visible and captured less than 14 days before now, 10 visible, 5 recent, else 0.
  int getCatalogPreviewPriority(const QVExploreKey& key);
  static int catalogPreviewPriority(bool visible, const QDateTime& capture, const QDateTime& now);
  void pauseCatalogPreviewGeneration(bool pause) override;
  void kickStartCatalog();
  QTimer* kickStartTimer() const { return mKickStartTimer; }
  // One reference for the caller; null without the catalogue.
  QVImageCacheCollection* createCacheCollectionForPhoto(const QVExploreKey& key, QVExploreBaseItem* photo);
  // kinds and wanted go to both caches' readCopy; the fast-browse picture counts only when it
  // is of the kind wanted.
  int getCachedImage(const QVExploreKey& key, int32_t kinds, int32_t wanted, const QString& profile,
                     QImage& outImage) override;
  int invalidatePreview(const QVExploreKey& key, bool diskToo, bool serviceToo);
  int invalidatePreview(const QString& guid, bool diskToo, bool serviceToo);
  int invalidatePreview2(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo);
  int invalidatePreviewImpl(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo);
  void removeFromLocalResizedImageCache(const QVExploreKey& key);
  int clearPreviewServiceEntries();
  // A photo processed again: the views' cached settings dropped, its GUID to the reprocess queue.
  void addToReprocessList(const QString& guid);
  // Photos whose files changed on disk: those the grid shows get new previews (main thread).
  void renewChangedFiles(const QList<QVExploreKey>& keys);
  // The catalogue's kinds beyond the listing and the marks (main thread): volumes online and
  // offline, keywords made, items' details, re-keyed items and the sync service's states
  // (BRControllerChangeKinds.cpp).
  void catalogueKindChanges(const QList<_QVExploreServiceChange>& changes);
  // Whether catalogueKindChanges has anything to do for the change (any thread).
  static bool catalogueKindWanted(const _QVExploreServiceChange& change);
  // Another process committed to the catalogue: the marks of the cells shown, the strip's, the
  // metadata panes' and the single-photo view's are read again (main thread).
  void renewShownMarks();
  // The controller's own reaction to a change the grid may show (main thread): the default
  // location when the shown one went offline, the last selected photo's metadata, and a grid
  // refresh for a volume's items, offline matches come back, or grouped pairs renamed.
  void onExploreServiceDataChanged(const _QVExploreServiceChange& change);
  // Test tooling: traces the keys a new listing of the shown container added and removed.
  void traceCellChanges(const QList<QVExploreKey>& before);
  // Folder pictures of the listing of generation looked for once the grid has drawn it.
  void discoverFolderPicturesAfterPaint(quint64 generation);
  void addToSkipReprocessList(const QString& guid);
  // The photo menu's Refresh Preview: every selected photo and video processed again.
  void onRefreshPreview();
  // A picture of a photo handed in (the filmstrip's) becomes its thumbnail in the grid.
  void setPreviewForPhoto(const QVExploreKey& key, const QImage& image);
  // The picture handed in for the photo is forgotten: its cell goes back to the previews made
  // with the photo's settings.
  void dropPictureSetByHand(const QVExploreKey& key);
  // The parts of a settings archive that hold edits (a scratch document of it); 0 for none.
  static int32_t archiveEditParts(const QByteArray& archive);
  // A photo's settings changed elsewhere: a photo the compare view shows is marked changed.
  // 1063 without the catalogue, the look-up's code for an unknown GUID, else 0.
  int compareViewHintSettingsChanged(const QString& guid);
  // Clears the processing errors and the "errors while processing" state of the photos; only
  // the photos changed are written back.
  int resetProcessingErrors(const QStringList& guids);
  BRComputeQueue* computeQueue() const { return mComputeQueue; }

  // ---- browse disk caches (BRControllerDiskCaches.cpp) ----
  int initializeDiskCache();
  int initializeWatchedContentDiskCache();
  // The fast-browse parameters (cache folder and database from one resolved base, the limit,
  // kinds 8 and 4); the cache is opened once. 1005 for a size of 0.
  int makeDiskCacheParams(std::shared_ptr<const QVImageCacheParams>& out);
  // The browse disk-cache base plus subPath, each level made 0700 and never through a link.
  int makeDiskCacheLocation(QVQtPath& out, const QString& subPath);
  static QString getFastBrowseCacheSubPath();
  static QString getWatchedContentBrowseCacheSubPath();
  QVQtPath getFastBrowseCacheDbPath();
  QVQtPath getWatchedContentBrowseCacheDbPath();
  void setDiskCacheEnabled(bool enabled);
  int moveFastBrowseCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress);
  int moveWatchedContentCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress);
  void removePhotoFromDiskCache(const QVExploreKey& key) override;
  void emptyGridThumbnailCache() override;
  // Drops the disk caches' entries of the photo made under settings ref (any thread).
  void removePhotoUserRefsFromDiskCaches(const QVExploreKey& key, const QString& ref) override;
  // The caches' parameters and the caches (null while disabled or not opened).
  std::shared_ptr<const QVImageCacheParams> browseCacheParams() const;
  std::shared_ptr<const QVImageCacheParams> watchedCacheParams() const;
  QVImageCache* browseCache() const;
  QVImageCache* watchedCache() const;

  // ---- service messages (BRControllerListeners.cpp) ----
  // A batch of catalogue changes, on the bus thread.
  void message(const QList<_QVExploreServiceChange>& changes);
  int refreshViewCountForTesting() const { return mRefreshViews; }
  QTimer* refreshViewTimer() { return &mRefreshViewTimer; }
  // Sidecar conflicts: the grid's photos whose stored settings and sidecar disagree, gathered
  // from the catalogue's changes and settled at most once a second (a photo reported several
  // times once). Started once the start-up greeting is done, stopped at deactivation; opening
  // another container forgets them unsettled.
  void startResolvingSidecarConflicts();
  Q_INVOKABLE void onResolveSidecarConflicts();
  void clearSidecarConflicts();
  QList<QVExploreKey> sidecarConflictsForTesting() const;
  QTimer* sidecarConflictTimer() { return &mSidecarConflictTimer; }

  // ---- files listed from their directory entries, then read (BRControllerListedRecords.cpp) ----
  // Any thread: the catalogue has read the metadata of the files of folder that the grid listed
  // from their directory entries. The cells take it in place while the shown order and filter do
  // not rest on it; otherwise the folder is listed again.
  void takeListedRecordsRead(const QVExploreKey& folder) override;
  int listedRecordsTakenInPlaceForTesting() const { return mListedRecordsInPlace; }

  // ---- view strategies (BRControllerStrategies.cpp) ----
  using StrategyMap = std::map<BRViewStrategyType, IBRViewStrategy*>;
  const StrategyMap& viewStrategies() const { return mViewStrategies; }
  // The type of the first strategy, by ascending search order, that claims the key; 0 for none.
  BRViewStrategyType viewStrategyTypeFromKey(const QVExploreKey& key) const;
  BRViewStrategyType currentViewStrategyType() const { return mCurrentViewStrategyType; }
  bool isSearchMode() const { return mCurrentViewStrategyType == kBRViewStrategySearch; }
  // Leaves the old strategy and enters the new one (nothing when unchanged unless forced).
  void setCurrentViewStrategyType(BRViewStrategyType type, bool force);
  IBRViewStrategy* getViewStrategy(BRViewStrategyType type) const;
  // File-system watching of the folders shown (the catalogue's folder watcher).
  int watchPath(const QVQtPath& path) override;
  int unwatchPaths() override;
  // Stops watching the folder of that GUID, gone from the catalogue: 0 when it was not watched.
  int unwatchFolder(const QString& guid);
  // Pauses (true) or resumes (false) the preview watcher; nothing without one.
  void pauseFileWatchers(bool pause);
  QStringList watchedPaths() const;
  // Whether the grid (not the detail, compare or map view) is shown.
  bool isGridView() const override { return true; }
  // The rebuild of the breadcrumbs after the current event (any thread).
  void scheduleRebuildBreadcrumbs() override;

  // ---- what the view strategies ask of the sort ----
  // The grid's sort type (QVExploreSortParams numbering).
  int sortType() const override;

  // ---- grid refresh and asynchronous search (BRControllerRefresh.cpp) ----
  // Re-runs the listing asking only to keep (and, with scroll, show) the most-selected item.
  int refreshView(bool scroll);
  // Cancels the running listings, prepares params and starts the grid job; its id in jobId.
  int refreshViewAsync(BRInitGridJobParams* params, int& jobId);
  int prepareRefreshView(BRInitGridJobParams* params);
  // Cancels every running grid job and waits for them at most 50 ms; 0.
  int cancelSearch();
  // A grid job has ended (the task manager's worker).
  void searchJobDone(BRInitGridJob* job);
  void updateViewMessages() override;
  void updateNumberOfItems();
  void updateResultsOverlay();
  void onResultsOverlayClose();
  QString resultsOverlayText() const { return mResultsOverlayText; }
  bool resultsOverlayVisible() const { return mResultsOverlayVisible; }
  // The pill over the grid that shows the text above while visible (null before start-up).
  BRResultsOverlay* resultsOverlay() const;
  // Schedules the grid's refresh when key is the location's; whether it was.
  bool reinitThumbGrid(const QVExploreKey& key, int delayMs) override;
  int addResult(QVExploreBaseItem* item, bool last) override;
  // Any thread: a key found later joins the grid when it passes the filter.
  int addResultAsync(const QVExploreKey& key, bool last) override;
  void onGridViewItemsInitialzied(int count);
  int refreshGridSync();
  bool groupRawPlusJpg() const override;
  // Any thread: whether a single result passes the filter (its copy of the filter node).
  int keyMatchesFilterCopy(const QVExploreKey& key, bool& matches);
  // Any thread: a new copy of the model's filter node (an empty node without one); the caller owns it.
  QVExploreSearchNode* filterNodeCopy();
  // Any thread: refreshView() on the main thread after the current event; a refresh after ms
  // (repeated requests within the delay give one).
  void refreshViewFromAnyThread() override;
  void scheduleRefreshView(int ms) override;
  QTimer* scheduledRefreshTimer() { return &mScheduledRefreshTimer; }
  BRBrowseOptionsBar* optionsBar() const { return mBrowseOptionsBar; }
  int totalItemCount() const { return mTotalItemCount; }
  bool openInProgress() const { return mOpenInProgress.load(); }
  int photosSeenInBrowse() const { return mPhotosSeen; }
  // The generation of the listing that filled the grid last (main thread).
  quint64 filledGeneration() const { return mFilledGeneration; }
  // What the module buttons are told after a listing (the module manager by default).
  void setPluginsEnabledHandler(std::function<void(bool, int)> handler) { mSetPluginsEnabled = std::move(handler); }
  // The count text of the grid: a view mode, the selected count C, the grid's selection count
  // S, the total T, the current photo's one-based position in the selection (-1: not in it, 0:
  // none to look up) and the detail iterator's index and showable count.
  struct ItemCounts {
    ViewMode mode = ZarvoViewModeWidget::GridMode;
    int selected = 0;
    int selection = 0;
    int total = 0;
    int position = 0;
    int userIndex = 0;
    int showable = 0;
  };
  static QString numberOfItemsText(const ItemCounts& counts);

 signals:
  void asyncSearchDone(BRInitGridJob* job);
  void addResultAsyncSignal(const QVExploreKey& key, bool last);
  // A grid job has ended with status (on the task manager's worker).
  void searchJobEnded(quint64 generation, int status);
  void selectDefaultPathSignal();
  void needsRefreshView();
  void rebuildBreadcrumbsSignal();
  void viewModeChanged(int mode);
  // A listing filled the grid and put its selection back (its generation).
  void gridFilled(quint64 generation);
  // Drives or devices changed (forwarded from the application object).
  void deviceConfigChanged();
  // The catalogue's metadata or keywords changed (service messages; queued to the keywords pane).
  void metadataChanged();
  void newKeyword(const QString& keyword);
  // The sync service came online; what can be searched changed (the filter bar's search types).
  void syncOnline();
  void onUpdateFilterSearchTypeSignal();
  // A catalogued folder was added (the recent pane notes it).
  void folderBrowsed(const QVExploreKey& key);

 public slots:
  // ---- browse disk caches ----
  void onClearRamCache();
  void onImageCacheWriteError(int code);
  void onFavoritesDiskCacheInventoryFinished();
  // ---- the preview service's partner ----
  void onKickStartCatalog();

 public slots:
  void onAsyncSearchDone(BRInitGridJob* job);
  // The hand-overs of other threads, on the main thread.
  void onFinishedJobs();
  void onPendingResults();
  void onScheduledRefresh();
  void onRefreshFromAnyThread();
  void onRebuildBreadcrumbsLater();
  void onAddResultAsync(const QVExploreKey& key, bool last);
  void onNeedsRefreshView();
  void onRefreshViewTimer();
  // Changes the grid's own listing wrote: a refresh only where the folder view does not hold
  // them (queued to the main thread by name from the catalogue's bus).
  Q_INVOKABLE void onListingChanges();
  void onFilterChanged();
  void onSearchDlgChanged();
  void onRebuildBreadcrumbs() { rebuildBreadcrumbs(); }
  void jumpToDirSlot(const QVExploreKey& key) override;
  void onLeftArrowClicked() override;
  void onRightArrowClicked() override;

 public slots:
  // ---- the window's left tabs (BRControllerLeftTabs.cpp) ----
  // A left tab the user selected while the module is active (connected by name through the host).
  void leftBrowseTabSelected(const QString& name);

 private:
  void initializeModel();
  void cancelGridJobs(bool wait);
  // The common core of the opens: the strategy of type opens the container into the location
  // and the listing starts; a failure leaves the previous location.
  int openContainerKey(const ZarvoBrowserOpenParams_t& request, BRViewStrategyType type);
  void applySelectionAfterLoading(const ZarvoBrowserOpenParams_t& request, BRInitGridJob* job);
  void setPluginsEnabled(bool enabled, int flag);
  void trace(const QString& text) const;

  KTZHost* mHost = nullptr;
  BRGridController* mGridController = nullptr;
  BRModelAdaptor* mBrowseModel = nullptr;
  bool mPerformancePaneShown = false;
  QLabel* mPerformanceLabel = nullptr;
  BRViewLocation* mLocation = nullptr;
  QVPreviewSvc* mPreviewSvc = nullptr;
  QVExploreService* mExploreService = nullptr;
  BRControllerESListener* mESListener = nullptr;
  QVBackgroundTaskMgr* mTaskMgr = nullptr;
  QPointer<BRGridView> mGridView;
  BRLocationSource mLocationSource = kLocSourceUnknown;
  BRNavigationLock mNavigationLock;
  QTimer mRefreshViewTimer;
  QTimer mPresetBrowserUpdateTimer;
  BRPresetPictures* mPresetPictures = nullptr;  // a child, made with the first photo shown there
  // Per photo, its last settings record asked about and whether it held an edit (the grid's thread).
  QHash<QVExploreKey, std::pair<QByteArray, bool>> mEditedRecords;
  QSet<QVExploreKey> mSidecarConflicts;  // guarded by mSidecarConflictMutex
  mutable std::mutex mSidecarConflictMutex;
  QTimer mSidecarConflictTimer;
  std::atomic<quint64> mGridGeneration{0};
  // The grid jobs started and not yet ended, one reference each (standard locks: the thread
  // checker sees them).
  mutable std::mutex mGridJobsLock;
  QList<BRInitGridJob*> mGridJobs;
  // Read by the strategies on the catalogue bus's thread too.
  std::atomic<bool> mActive{false};
  bool mStarted = false;
  // Read by the bus thread's batches too.
  std::atomic<bool> mShutdown{false};
  bool mFolderViewNeedsRescan = false;
  bool mGeneralLogging = false;
  int mRefreshViews = 0;

  // ---- view strategies ----
  StrategyMap mViewStrategies;
  BRViewStrategyType mCurrentViewStrategyType = kBRViewStrategyNone;
  QStringList mWatchedPaths;

  // ---- grid refresh ----
  std::atomic<bool> mOpenInProgress{false};
  int mTotalItemCount = 0;
  int mPhotosSeen = 0;
  quint64 mFilledGeneration = 0;
  // Folder pictures are looked for once the filled grid has drawn (a child of this object).
  BRAfterNextPaint* mDiscoverAfterPaint = nullptr;
  QString mResultsOverlayText;
  bool mResultsOverlayVisible = false;
  QPointer<BRResultsOverlay> mResultsOverlay;  // a child of the grid view
  QTimer mScheduledRefreshTimer;
  std::function<void(bool, int)> mSetPluginsEnabled;
  // What other threads hand to the main thread: finished jobs, single results, a refresh
  // delay (under mHandOverLock; the main thread is woken by a queued call without arguments).
  std::mutex mHandOverLock;
  QList<BRInitGridJob*> mFinishedJobs;
  QList<std::pair<QVExploreKey, bool>> mPendingResults;
  int mPendingRefreshMs = -1;
  // A copy of the filter node for the threads that test single results against it.
  mutable std::mutex mFilterCopyLock;
  QVExploreSearchNode* mFilterCopy = nullptr;
  // ---- sort, filter and search parameters ----
  void updateFilterBarState();
  // The current view strategy's answers (BRControllerViewStrategy.cpp): its type (0 none), and
  // whether it built the breadcrumbs itself.
  int currentStrategyType() const;
  bool strategyBuildsBreadcrumbs(BRBreadcrumbMgr* manager);
  bool mShowSubFolders = false;
  bool mSubFolderControlApplicable = false;
  QPointer<ZarvoBrowseFilter> mBrowseFilter;

  // ---- grid view, active view, breadcrumbs ----
  // ---- the main window's filmstrip (BRControllerFilmstrip.cpp) ----
  // At activation the strip shows the grid's keys and serves this module.
  void attachFilmstrip();
  // The strip follows the grid's selection.
  void syncFilmstripSelection();
  // The strip's selection centred at once and again once its layout settled (500 ms), then its
  // lines written (with the trace only).
  void centreFilmstripSoon();
  // The arrow keys go to the strip while the single-photo view shows.
  void focusFilmstrip();
  void traceFilmstrip();
  // The strip's cells once the compare view has laid it out (test tooling, with the start-up trace).
  void traceCompareFilmstripSoon();
  // "<who>: cell <index> <x> <y> <w> <h> <path>" per visible cell of grid, in global coordinates.
  void traceVisibleCells(const char* who, const ZarvoBrowserController& grid) const;
  void traceViewMode(int mode);
  // A switch between the views starts (its time and gaps traced until the new view has painted).
  void beginViewSwitchTrace();
  BRViewSwitchTrace* mSwitchTrace = nullptr;
  // The first screen of a listing (test tooling, with the start-up trace only): the clock and
  // the main thread's 10 ms tick start at the navigation, the lines come when it is complete.
  void startNavigationTrace();
  void traceFirstScreenComplete(quint64 generation);
  QElapsedTimer mNavigationClock;
  QTimer* mGapTicker = nullptr;
  // The controls' lines, written at a first screen and again as the layout moves them.
  BRControlsTrace* mControlsTrace = nullptr;
  // ---- the longest gap and its cause (BRControllerGridView.cpp, BRMainThreadSteps) ----
  void takeGapTick();
  BRMainThreadSteps::LongestGap mGap;
  // The trace clock's now (-1 without the trace); the outermost navigation entry's time.
  qint64 navigationNowMs();
  qint64 mNavigationEntryMs = -1;
  // "browse: <what> <ms> ms after openKey" while a navigation's first screen is awaited.
  void traceSinceOpenKey(const char* what);
  // The options bar's line (shown, box, count text, breadcrumbs), with the start-up trace on.
  void traceOptionsBar();
  bool navigationEnds(int& previous, int& next) const;
  int mPushedViewMode = -1;
  int mAddLocationsToAlbumCalls = 0;
  // The breadcrumb row as last traced.
  QString mTracedCrumbs;
  bool mSavedFilmstripExpanded = true;
  bool mDetailViewActive = false;
  bool mCompareViewActive = false;
  bool mMapViewActive = false;
  BRBreadcrumbMgr* mBreadcrumbMgr = nullptr;
  BRBrowseOptionsBar* mBrowseOptionsBar = nullptr;
  qint64 mOpenKeyStartMs = -1;
  // ---- browse disk caches ----
  QVQtPath cacheBase() const;
  int moveCacheLocation(const std::shared_ptr<const QVImageCacheParams>& params, const QVQtPath& base,
                        const QString& folderName, ZarvoProgressMgr* progress, bool fastBrowse);
  // The fast-browse and the watched-content cache, each with a reference for the caller (null
  // where a cache is not open); any thread.
  void diskCachesAddRef(QVImageCache*& fastBrowse, QVImageCache*& watched) const;
  // The photo's entries in both disk caches: all of them (no ref), or those made under ref.
  void removeFromDiskCaches(const QVExploreKey& key, const QString* ref);
  // By the caches' own key (the photo's catalogue GUID), which outlives the catalogue's row.
  void removeDiskKeyFromDiskCaches(const QString& diskKey, const QString* ref);
  // Guards the four members below: the preview service's threads read them.
  mutable std::mutex mDiskCacheLock;
  std::shared_ptr<const QVImageCacheParams> mBrowseCacheParams;
  QVImageCache* mBrowseCache = nullptr;
  std::shared_ptr<const QVImageCacheParams> mWatchedCacheParams;
  QVImageCache* mWatchedCache = nullptr;
  // Taken only by a try (test and set): one out-of-space check at a time, also when the check's
  // own box lets a second error in on the same thread (a mutex may not be tried by its owner).
  std::atomic<bool> mCacheWriteErrorBusy{false};
  // Set once the cache volume was found full: the fast-browse cache stays off for the run.
  bool mCacheVolumeFull = false;

  // ---- files listed from their directory entries, then read ----
  // Queued by name from the catalogue's thread (a functor's copy there would race its call here).
  Q_INVOKABLE void onListedRecordsRead(const QVExploreKey& folder);
  int mListedRecordsInPlace = 0;  // main thread

  // ---- the preview service's partner ----
  QTimer* mKickStartTimer = nullptr;
  BRComputeQueue* mComputeQueue = nullptr;
  QVExploreKey mTracedContainer;  // the container the last traced listing showed

  // ---- the window's left tabs (BRControllerLeftTabs.cpp) ----
  // At activation: "Browse" shown, "Catalog" unless the legacy browse tab is chosen, and the
  // tab selection reaching the controller; at deactivation the selection stops reaching it.
  void activateLeftTabs();
  void deactivateLeftTabs();
  bool mLeftTabsConnected = false;

 public:
  // The left tab kinds: the fast-browse tab ("Browse"), the catalogue tab ("Catalog"), the legacy
  // combined tab (whatever the name while "ShowLegacyBrowseTab" is on), none.
  enum BrowsePaneViewType { kBrowsePaneNone = -1, kBrowsePaneFast = 0, kBrowsePaneCatalog = 1, kBrowsePaneLegacy = 2 };
  BrowsePaneViewType getBrowseTabType(const QString& name) const;
  // Fills the left pane container with the layout of a tab kind (none changes nothing).
  void switchBrowseTabViewContents(BrowsePaneViewType kind);
  void showLegacyBrowseTabContents(bool reloadRecents);
  void showFastBrowseTabContents(bool reloadRecents);
  void showCatalogTabContents(bool reloadRecents);
  // Empties the left pane container, last pane first.
  void clearLeftBrowserPanes();
  void setBrowseTabSelection(const QString& name) override;
  // The sources panes and the albums panes follow the navigation: the place shown is selected in
  // each.
  void selectLocationInSourcesPanes(const QString& guid);

 private:
  // The panes of a layout placed in the container, each with its expanded state, shown; the
  // albums pane follows them when withAlbums is set, the recent pane ends every layout (its list
  // read again when reloadRecents is set).
  void placeLeftPanes(const QList<BRSourcesPaneCtrlr*>& panes, bool reloadRecents, bool withAlbums = false);

  // ---- the host's tool wells (BRControllerToolWells.cpp) ----
 public:
  // At every activation: the host's tool well always on (browsing needs no document; the
  // deactivation turns it off again); at the first one, the shortcut buttons handed to the host.
  void setupToolWellShortcuts();
  // The utility buttons (Layers, Pano, HDR, Focus, Time, Export) made at every activation and
  // removed and deleted at every deactivation; enabled for the selection as far as their
  // commands exist (each a later command: until then present and disabled).
  void setupUtilityToolWellButtons();
  void tearDownUtilityToolWellButtons();
  void updateUtilityToolWellButtons();
  // A shortcut button: the icon, the text as tool tip and object name, not checkable.
  ZarvoToolButton* createShortcut(const QString& icon, const QString& text);
  const QList<std::pair<ZarvoToolButton*, ZarvoToolOptionsBar*>>& toolWellShortcuts() const {
    return mToolWellShortcuts;
  }
  QList<ZarvoToolButton*> utilityToolWellButtons() const;
  // A touch-pad gesture on the grid view: a pinch scales the thumbnail-size slider from its
  // value at the pinch's begin (value / scale, within the slider's range).
  void nativeGestureEvent(QNativeGestureEvent* event) override;

 private:
  QList<std::pair<ZarvoToolButton*, ZarvoToolOptionsBar*>> mToolWellShortcuts;
  ZarvoToolButton* mGettingStartedShortcut = nullptr;
  ZarvoToolButton* mDesktopShortcut = nullptr;
  ZarvoToolButton* mDefaultLocationShortcut = nullptr;
  ZarvoToolButton* mCatalogShortcut = nullptr;
  ZarvoToolButton* mDrivesShortcut = nullptr;
  ZarvoToolButton* mAlbumsShortcut = nullptr;
  ZarvoToolButton* mSyncShortcut = nullptr;
  ZarvoToolButton* mVizedUzodezivShortcut = nullptr;
  ZarvoToolButton* mSearchShortcut = nullptr;
  ZarvoModuleButton* mPanoButton = nullptr;
  ZarvoModuleButton* mHDRButton = nullptr;
  ZarvoModuleButton* mFocusButton = nullptr;
  ZarvoModuleButton* mLayersButton = nullptr;
  ZarvoModuleButton* mTimelapseButton = nullptr;
  ZarvoToolButton* mExportButton = nullptr;
  bool mShortcutsMade = false;
  // The shortcut buttons, watched: a host that took them into its window deletes them with it;
  // the others are deleted with this controller.
  QList<QPointer<ZarvoToolButton>> mShortcutButtons;
  void deleteUnownedShortcuts();
  // Traces each shown shortcut's place (with the start-up trace).
  void traceShortcuts();
  QVNativeGestureMgr mGestureMgr;
  int mPinchStartValue = 0;
  // A shortcut's road: a new location from the tool well, then the grid.
  void openFromShortcut(const std::function<int()>& open);

  // ---- the thumbnail-size slider (BRControllerZoomSlider.cpp) ----
 public:
  // A slider value applied to the view shown: the grid takes it as its number of columns (2 to
  // 20, stored as "LastBrowseGridSetting"); the slider is drawn inverted, so right is bigger.
  void setZoomSliderValue(int value);
  // The grid's "+" and "-" keys: one column fewer (bigger cells) or one more.
  void onBiggerGridViewThumbnails() override { stepGridColumns(-1); }
  void onSmallerGridViewThumbnails() override { stepGridColumns(1); }
  void stepGridColumns(int delta);
  // Whether the grid can take one column fewer (bigger cells) or one more.
  bool biggerGridViewThumbnailsPossible() const;
  bool smallerGridViewThumbnailsPossible() const;
  // Range, steps, value and tool tip of the thumbnail-size slider (signals blocked).
  void updateGridViewZoomSliderWidget(int value, int minimum, int maximum, const QString& toolTip);

 private:
  void onZoomSliderValueChanged(int value);
  // At activation: the slider shows the grid's columns and its moves reach the grid; at
  // deactivation its moves stop reaching it.
  void connectZoomSlider();
  void disconnectZoomSlider();
  QMetaObject::Connection mZoomSliderConnection;

  // ---- albums, smart albums and overviews (BRControllerContainers.cpp) ----
 public:
  // An album as the view, with the most-selected key (scrolled to) after the listing; 0 for the
  // album shown unless forced.
  int selectAlbum(const QVExploreKey& key, bool force, bool selectFirst, const QVExploreKey& mostSelected) override;
  // A smart album (or date album) as the view, a custom order becoming the name order; "No
  // Results" is shown first while no catalogued folder exists. 1005 for an unset key, the read's
  // code for one the catalogue does not hold, 0 for the one shown or while another open runs.
  int openSmartAlbum(const QVExploreKey& key, bool selectFirst, bool unused, const QList<QVExploreKey>& keysToSelect,
                     const QVExploreKey& mostSelected) override;
  // The overviews: their strategy's view key opened; 1016 (-1 for the drives and cloud sources)
  // without the strategy, 1026 (-1) for a strategy of another class.
  int openCatalogs(bool reset);
  int openAlbumsOverview(bool useSearch);
  int openDevivIzuvaraOverview(bool reset);
  int openDrivesOverview(bool reset);
  int openCloudSourcesOverview(bool reset);
  // Whether the preview-mode control is offered (the in-memory "BrowsePreviewModeVisible"): the
  // sync service's views hide it while they are shown.
  void setPreviewModeEnabled(bool enabled) override;
  bool isPreviewModeVisible() const;
  // The opens that reached the listing's core since start-up, whatever their result.
  int navigationCount() const { return mNavigationCount; }
  // Tests: puts strategy under type in place of the one there (null removes it); the controller
  // owns it and deletes the one it replaces.
  void replaceViewStrategyForTesting(BRViewStrategyType type, IBRViewStrategy* strategy);

 private:
  // The view key of an overview's strategy (an empty key while the overview lists nothing).
  static QVExploreKey overviewViewKey(IBRViewStrategy* strategy);
  // The smart-album open under the guard against an open already running, and its body.
  int openSmartAlbumNow(const QVExploreKey& key, bool selectFirst, const QList<QVExploreKey>& keysToSelect,
                        const QVExploreKey& mostSelected);
  int openSmartAlbumImpl(const QVExploreKey& key, bool selectFirst, const QList<QVExploreKey>& keysToSelect,
                         const QVExploreKey& mostSelected);
  int openOverviewKey(const QVExploreKey& key);
  // Counted by the opens' common core (BRControllerNavigation.cpp).
  int mNavigationCount = 0;

  // ---- the sources panes' selections (BRControllerPaneSelection.cpp) ----
 public slots:
  // A folder chosen in the folders, favourites, catalogue or sync pane (by its catalogue GUID):
  // opened with the search reset and the folder left selected when going up; the grid comes
  // back over the detail and compare views.
  void onSourceFolderSelectionChanged(const QString& guid);
  // An album chosen in the albums pane; an empty GUID or one of no item opens the default path.
  void onAlbumSelectionChanged(const QString& guid);
  // A smart album or date album chosen in its pane; nothing for a GUID of no smart album.
  void onSmartAlbumSelectionChanged(const QString& guid);

 public:
  bool isCompareView() const override { return mCompareViewActive; }
  QMetaObject::Connection connectViewModeChanged(QObject* receiver, std::function<void(int)> slot) override {
    return connect(this, &BRController::viewModeChanged, receiver, std::move(slot));
  }

 private:
  // The grid over the detail and compare views after a pane's open (not while the second
  // display shows them), then the selection handling.
  void returnToGridAfterPaneOpen();

  // ---- preset-service and sync listeners (BRControllerListeners.cpp) ----
 public:
  // A batch of the preset service's changes, on its bus thread: counted, then handled on the main
  // thread by presetMessages.
  void message(const std::vector<QVNDServiceMsg>& messages);
  // A photo's settings changed (203): reprocessed unless the context keeps its picture in step
  // itself, the compare view told; removed (208): out of the reprocess queue's skip set, its
  // settings kinds cleared; either way its cell renewed when the grid shows it.
  void presetMessages(const std::vector<QVNDServiceMsg>& messages);
  int presetBatchesForTesting() const { return mPresetBatches.load(); }
  // The sync listener: made only when sync can be used, registered only with a catalogue.
  BRDevivIzuvaraListener* cloudListener() const { return mCloudListener; }
  bool cloudListenerRegistered() const { return mCloudListenerRegistered; }

 private:
  void startServiceListeners();
  void stopPresetListener();
  void stopSyncListener();
  void releasePresetService();
  QVNDService* mNDService = nullptr;
  BRControllerNDListener* mNDListener = nullptr;
  BRDevivIzuvaraListener* mCloudListener = nullptr;
  bool mCloudListenerRegistered = false;
  std::atomic<int> mPresetBatches{0};

  // ---- preview quality, display profiles and preview parameters (BRControllerDisplay.cpp) ----
 public:
  // The photo's preview request with its disk caches (one reference for the caller): 0, 1063
  // without the catalogue, 1016 for a key that names no photo, or the read's code.
  int createPreviewParams(const QVExploreKey& key, QVPreviewSvcParams*& outParams);
  // 1 fast, 2 accurate previews (stored as "BrowsePreviewMode"; other values change no machine).
  void setPreviewQuality(int mode) override;
  // The host window's screen profile given to the browsers, the filmstrip and the grid.
  void updateDisplayProfiles();

 public slots:
  void onMainWindowScreenChanged(QScreen* screen);

 private:
  void connectScreenChanges();
  void disconnectScreenChanges();
  QPointer<QWindow> mScreenWindow;

  // ---- a double click in the grid (BRControllerActivation.cpp) ----
 public:
  // A container opens; a photo shows in the detail view or goes to the develop module.
  void onGridItemActivated(const QVExploreKey& key) override;
  void activateItem(const QVExploreKey& key);
  // What the switch to the develop module is handed to (the module manager by default).
  void setModuleSwitchHandler(std::function<void(HMPluginSwitchInfo&)> handler) {
    mModuleSwitchHandler = std::move(handler);
  }

 private:
  void connectGridActivation();
  std::function<void(HMPluginSwitchInfo&)> mModuleSwitchHandler;

  // ---- the panes (BRControllerPanes.cpp) ----
 public:
  BRSourcesPaneCtrlr* foldersPane() const { return mFoldersPane; }
  BRSourcesPaneCtrlr* favoritesPane() const { return mFavoritesPane; }
  BRSourcesPaneCtrlr* catalogPane() const { return mCatalogPane; }
  BRSourcesPaneCtrlr* cloudSyncPane() const { return mCloudSyncPane; }
  BRAlbumsPane* albumsPane() const { return mAlbumsPane; }
  BRSmartAlbumsPane* smartAlbumsPane() const { return mSmartAlbumsPane; }
  BRDateAlbumsPane* dateAlbumsPane() const { return mDateAlbumsPane; }
  BRRecentPane* recentPane() const { return mRecentPane; }
  BRTetheredShootingPane* tetheredShootingPane() const { return mTetheredShootingPane; }
  BRMetaDataPane* metaDataPane() const { return mMetaDataPane; }
  BRKeywordsPane* keywordsPane() const { return mKeywordsPane; }

 public slots:
  // The keywords pane asks for the photos of keywords: the search window shows them.
  void onSearchForKeywords(const QStringList& keywords);
  void onUpdateKeywordSearch(const QString& oldKeyword, const QString& newKeyword);

 private:
  // Start-up: the shared sources model, the sources panes, the album panes, the tethered-shooting
  // pane (not in the stand-alone resize edition), the recent, metadata and keywords panes, each
  // wired to the controller.
  void startupPanes();
  // Activation: expanded and saved states given to the panes, the album panes activated.
  void activatePanes();
  // Deactivation: the saved states stored, then the panes deactivated.
  void savePaneStates();
  void deactivatePanes();
  // Shut-down: the sources panes shut down and deleted, the smart and date album panes shut
  // down; the rest deleted with the controller.
  void shutdownPanes();
  void destroyPanes();
  QList<BRSourcesPaneCtrlr*> sourcesPanes() const;
  BRSourcesPaneCtrlr* mFoldersPane = nullptr;
  BRSourcesPaneCtrlr* mFavoritesPane = nullptr;
  BRSourcesPaneCtrlr* mCatalogPane = nullptr;
  BRSourcesPaneCtrlr* mCloudSyncPane = nullptr;
  BRAlbumsPane* mAlbumsPane = nullptr;
  BRSmartAlbumsPane* mSmartAlbumsPane = nullptr;
  BRDateAlbumsPane* mDateAlbumsPane = nullptr;
  BRRecentPane* mRecentPane = nullptr;
  BRTetheredShootingPane* mTetheredShootingPane = nullptr;
  BRMetaDataPane* mMetaDataPane = nullptr;
  BRKeywordsPane* mKeywordsPane = nullptr;

  // ---- the views and services beside the grid (BRControllerViews.cpp) ----
 public:
  BRPreview* browsePreview() const { return mBrowsePreview; }
  BRMenuController* menuController() const { return mMenuController; }
  BRDetailViewController* detailViewController() const override { return mDetailViewController; }
  BRDetailViewIterator* detailViewIterator() const override { return mDetailViewIterator; }
  // The single-photo view's steps: the iterator's previous and next photo (the grid and the
  // strip follow its selection).
  void handleLeftArrow() override;
  void handleRightArrow() override;
  // The iterator moved to another photo (queued), and it has no photo left to show.
  void onDetailViewImageChanged(const QVExploreKey& key);
  void onDetailViewSelectionEmpty();
  BRCompareController* compareController() const { return mCompareController; }
  BRMapViewController* mapViewController() const { return mMapViewController; }
  // Second-display windows that follow this controller (not owned; BRControllerSecondary.cpp):
  // they hear the view messages, breadcrumbs, counts, metadata, settings reloads and the
  // preview quality.
  void addSecondaryWindow(BRSecondaryWindowController* window) override;
  void removeSecondaryWindow(BRSecondaryWindowController* window) override;
  QList<BRSecondaryWindowController*> secondaryWindows() const { return mSecondaryWindows; }
  // A second window's breadcrumbs of the shown location (by the current view strategy).
  void buildSecondaryBreadcrumbs(BRBreadcrumbMgr* manager) override;
  void notifySecondaryWindowsOfMessage(const QString& text);
  void notifySecondaryWindowsOfBreadcrumbs();
  void notifySecondaryWindowsOfCounts();
  void notifySecondaryWindowsOfMetadata();
  void notifySecondaryWindowsOfReload(const QVExploreKey& key);
  void notifySecondaryWindowsOfPreviewQuality(int mode);
  BRPreviewWatcher* previewWatcher() const { return mPreviewWatcher; }
  BRPreviewGeneratorBridge* previewBridge() const override { return mPreviewBridge; }
  int stopPreviewProcessing(const QString& folderPath, bool recursive) override;

 private:
  QList<BRSecondaryWindowController*> mSecondaryWindows;
  QString hostDisplayProfile() const;
  // Start-up: the browse preview, the detail, compare and map view controllers, the watcher.
  void startupViews();
  // Start-up: the catalogue's preview generator with the watched-content cache.
  void registerWatchedFolderListener();
  void connectSearchDialogToPreview();
  // The menu controller made at the first call; its menus added (removed); a failure other
  // than 1007 logged; the code.
  int addBrowseMenus();
  int removeBrowseMenus();
  void shutdownViewControllers();
  void shutdownPreviewBridge();
  void shutdownPreviewWatcher();
  void destroyViews();
  BRPreview* mBrowsePreview = nullptr;
  BRMenuController* mMenuController = nullptr;
  BRDetailViewController* mDetailViewController = nullptr;
  BRDetailViewIterator* mDetailViewIterator = nullptr;
  // Makes the single-photo view show the grid's most selected photo (while it is active), and
  // activates or deactivates it with the view switches.
  void showDetailPhoto();
  void activateDetailView();
  void deactivateDetailView(bool clearViewer = true);
  BRCompareController* mCompareController = nullptr;
  BRMapViewController* mMapViewController = nullptr;
  // The main window's rating, like and colour controls while the grid view is shown, and while
  // the edit or resize module is (there they mark the browse selection too).
  BRCommonMetadataController* mCommonMetadata = nullptr;
  bool mEditModuleShown = false;
  void syncCommonMetadataControls();
  BRPreviewWatcher* mPreviewWatcher = nullptr;
  BRPreviewGeneratorBridge* mPreviewBridge = nullptr;

  // ---- selection and quick metadata edits (BRControllerSelection.cpp) ----
 public:
  // The selected keys of the view shown (the grid's; the detail and compare views add theirs),
  // with the grouped JPEGs of selected raws when withGroupedJpeg and grouping is on.
  QList<QVExploreKey> getSelectedKeysForView(bool all, bool withGroupedJpeg) override;
  QList<QVExploreKey> getSelectedPhotoKeys() const { return getSelectedKeys(true); }
  bool isPhotoInView(const QVExploreKey& key) const;
  // The paths and catalogue GUIDs of the selection, in its order.
  QList<QVQtPath> getSelectedPathsForView(bool all, bool withGroupedJpeg);
  QStringList getSelectedGuidsForView(bool all, bool withGroupedJpeg);
  QStringList getSelectedPhotoGuids();
  // The GUIDs of the selected items (photos only unless all): 0, 1063 without a catalogue, or
  // the last read's code.
  int selectionGuids(QStringList& guids, bool all);
  void selectThumbForFile(const QVQtPath& path);
  void countKeyCollectionByAttribute(const QList<QVExploreKey>& keys, int& photos, int& folders, int& layered,
                                     int& extras) override;
  // The metadata pane's and the GPS editors' box for a location text of no known form.
  void showInvalidGPSWarningMessage() override;
  int deleteMetadataPreset(std::string& guid) override;
  void setSelection(const QList<QVExploreKey>& keys, bool clearFirst);
  void selectAll();
  void selectNone();
  int selectKey(const QVExploreKey& key);
  // The first key of the grid, in display order, that is no container (empty when none is).
  QVExploreKey makeFirstSelectedItem() const override;
  void notifySelectionChanged() override;

  // The merged metadata of the selection: set on the main thread, copied from any thread (one
  // reference for the caller, null when none is held).
  void setSelectedMetaDataProperties(QVExploreMetadataProperties* record);
  QVExploreMetadataProperties* selectedMetaDataPropertiesCopy() const override;
  // Whether the selection's photos differ in rating, like flag or colour label.
  BRUndoCmdGetMetaData::MarksMixed selectedMarksMixed() const;
  // The selection's values merged again (after an edit, or a new selection).
  void updateMetadataEditPane() override;
  // The values of keys merged, unless these very photos were merged since the catalogue last
  // told of a change (a merge of thousands of photos runs under a modal progress window).
  void updateMetadataEditPane(const QList<QVExploreKey>& keys, bool evenIfMerged = false);

  // The info navigator and the metadata pane's file name.
  // Shows a photo in the host's info navigator (an invalid key or a non-photo clears it).
  void loadInfoNavigator(const QVExploreKey& key);
  QVExploreKey infoNavigatorKey() const { return mInfoNavigatorKey; }
  void toggleInfoNavPane();
  // The name of the one photo of keys; "<Mixed>" for several (or one unreadable); empty for none
  // or a key without a file name of its own (a folder, an album).
  void updateFileName(const QList<QVExploreKey>& keys);
  QString fileName() const override { return mFileName; }
  // Opens and closes the local-drives pane.
  void toggleFoldersPane();
  // A recent entry clicked: its file or folder opens; an entry whose file is gone is disabled.
  void onRecentItemClicked(QListWidgetItem* item);

  // The quick edits (a command pushed on the browse undo stack): 1 when one was pushed, else 0.
  int saveRating(const QList<QVExploreKey>& keys, int rating) override;
  int saveLabel(const QList<QVExploreKey>& keys, const QString& label) override;
  int saveUserFlag(const QList<QVExploreKey>& keys, BrowserItemUserFlag flag) override;
  int saveRatingForMostSelected(const QVExploreKey& key, int rating) override;
  int saveLabelForMostSelected(const QVExploreKey& key, const QString& label) override;
  int saveUserFlagForMostSelected(const QVExploreKey& key, BrowserItemUserFlag flag) override;
  // Any single field of the current view's selection, or of keys.
  bool editMetaDataProperty(BREditMetaDataType type, const QVariant& value);
  bool editMetaDataProperty(BREditMetaDataType type, const QVariant& value, const QList<QVExploreKey>& keys) override;
  // Asks once before a change of two or more photos (unless the user said not to ask again).
  bool editMetaDataAllowed(const QList<QVExploreKey>& keys);
  BRAutoAdvanceRules& autoAdvanceRules() override { return mAutoAdvanceRules; }
  // The selection moves to the photo after the edited ones, and back (auto-advance's steps).
  void moveToNextItemInView(const QList<QVExploreKey>& keys);
  void moveToPreviousItemInView(const QList<QVExploreKey>& keys);
  // The rotation of the current view's photos (direction 2 clockwise, 3 counter-clockwise).
  int rotateSelection(QVCoreRotateDirection direction);
  // The number of commands this controller pushed (tests).
  int pushedEditsForTesting() const { return mPushedEdits; }

 signals:
  void updateMetaDataPane();
  void scheduleMetadataUpdate(const QList<QVExploreKey>& keys);

 public slots:
  void onSelectionChanged() { notifySelectionChanged(); }
  void onMenuRatingChanged();
  void onMenuColorChanged();
  void onMenuUserFlagChanged();
  void onRotate();
  void onRotateClicked(const QVExploreKey& key, bool clockwise);
  void onImageSelectionChanged() { updateMetadataEditPane(); }
  // The deferred refresh of the info navigator and the metadata pane (queued while active).
  void onUpdateMetaDataInfo(const QList<QVExploreKey>& keys);
  // A photo's picture changed: the info navigator reads it again when it shows that photo.
  void onItemImageReady(const QVExploreKey& key);

 private:
  // Pushes an edit command run already (nothing is pushed when its write failed); its result.
  int pushEditCommand(class BRUndoCmdEditMetaData* command);
  // "browse: edited|undone <ms since the key> ms <kind> <what the first cell shows> <n> cells".
  void traceEdit(const char* what, BREditMetaDataType type, const QList<QVExploreKey>& keys);
  BRAutoAdvanceRules mAutoAdvanceRules;
  QVExploreKey mInfoNavigatorKey;
  QString mFileName;
  // Set while a recent entry is handled: a click a nested event loop delivers meanwhile is dropped.
  bool mRecentItemBusy = false;
  QMetaObject::Connection mMetadataUpdateConnection;
  mutable std::mutex mSelectedMetaDataMutex;
  QVExploreMetadataProperties* mSelectedMetaData = nullptr;
  BRUndoCmdGetMetaData::MarksMixed mSelectedMarksMixed;  // guarded by mSelectedMetaDataMutex
  // The photos of the last merge, and how many catalogue changes had been heard by then.
  QList<QVExploreKey> mMergedMetadataKeys;
  quint64 mMergedMetadataChanges = 0;
  std::atomic<quint64> mCatalogueChangesHeard{0};
  QElapsedTimer mEditClock;
  int mPushedEdits = 0;

  // ---- full-screen preview and the quick slideshow (BRControllerSlideshow.cpp) ----
 public:
  // Starts the slideshow, or stops the one running.
  void startStopSlideshow();
  // The active module's record permits the quick slideshow.
  bool isSlideshowFeatureAvailable() const;
  // The feature is available and the grid has a photo selected.
  bool canDoSlideshow();
  // Stored for the next slideshow: seconds a slide (-1 manual), 0 none or 1 fade.
  void setSlideshowSlideDuration(int seconds);
  void setSlideshowTransition(int transition);
  // The Window menu's pane toggles of the panes still to come (BRControllerPaneToggles.cpp).
  void toggleAlbumsPane();
  void toggleTetheredShootingPane();
  void toggleRecentPane();
  void toggleMetaDataPane();
  void toggleKeywordListPane();

 private:
  // The full-screen controller learns this controller at start-up and forgets it at shutdown.
  void startupSlideshow();
  void shutdownSlideshow();
  // ---- photo-settings commands (BRControllerSettingsCmds.cpp) ----
 public:
  // The most-selected photo's settings into the application's copy buffer: 0 or a code.
  int copyPhotoSettings();
  // The copied settings onto the selected photos, the parts asked for first.
  void pastePhotoSettings();
  // The most-selected photo's settings onto the other selected photos (all: every part, no question).
  void syncPhotoSettingsImpl(bool all);
  // A version of each selected photo (multi-layer documents left out), one step of the history.
  void createPhotoVersionFromBrowse();
  // Resets a part of the selected photos' settings (all: asked first; type 10 with Alt held).
  void resetPhotoSettings(int type);
  // Resets every setting of the photos (asked first), their processing errors cleared.
  void resetPreset(const QStringList& guids);
  // Applies the preset to the photos the view works on (the photo shown in the detail, compare
  // or map view, else the selected photos) as one step of the browse history; nothing is pushed
  // when none of them can take a preset (the warning says why). Whether a step was pushed.
  bool applyPreset(const QString& presetId);
  // The cells of the photos whose settings changed: 0; 1063 without the catalogue.
  Q_INVOKABLE int updateOnUpdatePhotoSettings(const QStringList& guids);

  // ---- the preset browser (its listener while the module is active) ----
  // A preset applied from the browser: applyPreset (the hint is not used).
  void PresetChanged(const QString& presetID, int hint) override;
  // Presets are not previewed live over the browse grid.
  void PresetsChanged(int hint) override { (void)hint; }
  void PresetPreview(const QString& presetID, bool preview, int hint) override {
    (void)presetID;
    (void)preview;
    (void)hint;
  }
  void PresetEnter() override {}
  void PresetLeave() override {}
  // A master-opacity change of the most-selected photo made in the browser, as one browse step.
  void NewMasterOpacityUndo(float oldOpacity, float newOpacity);
  // The most-selected photo shown in the preset browser with its settings, or the preview
  // cleared (no catalogue, nothing selected, a folder, album or video, an unsupported file); a
  // layered photo document of several layers gets the notice that presets go to its layers.
  // 0; 1063 without the catalogue; 1007 when its settings could not be read for a cancel.
  int updatePresetBrowserThumb(bool unused = false);
  // The most-selected photo's orientation passed to the preset browser.
  void updatePresetBrowserOrientation();
  // The preset browser follows the photos a rotate turned: the previewed photo with its turned
  // settings and orientation (a layered document of several layers is left alone).
  void updatePresetBrowserOrientation(const QList<PCUndoCmdRotateItem>& items);
  // The preset (empty: the browser's selected one) overwritten with the parts of the first
  // selected photo's settings the user keeps; the browse history is emptied once the dialog was
  // accepted. 0 (nothing selected too); 1007 cancelled; 1016 no preset, or a photo without
  // settings; 1063 without the preset service; else the failing call's code.
  int updatePresetWithCurrentSettings(const QString& presetID);
  // Tests: the part chooser's answer for a preset's update (-1 cancels); empty shows the dialog.
  static std::function<int(int available)> sUpdatePresetDialogHook;
  // The most-selected photo rendered with its settings under a progress ("Rendering Preview",
  // cancellable), at most kCategoryPreviewSide pixels on its longer side in sRGB, stored as the
  // category's preview picture. 0; 1063 without the catalogue; the path look-up's code.
  int setPresetCategoryPreview(const QString& categoryID);
  static constexpr int kCategoryPreviewSide = 800;
  // The preset browser's selected preset id (empty: none), and its deletion.
  QString selectedPreset() const;
  void deleteSelectedPreset();
  // The photo's original queued on the preview service for the preset browser ("BrowsePresetBrowser",
  // priority 120): 0 or the queue's code; 1063 without the catalogue, 1016 for no photo.
  int loadOriginalImageForPresetBrowser(const QVExploreKey& key);
  // Restarts the 750 ms wait after which the preset browser follows the selection.
  void schedulePresetBrowserUpdate();
  static constexpr int kPresetBrowserUpdateDelayMs = 750;
  // Whether the copy buffer holds settings to paste.
  bool canPastePhotoSettings() const;
  // The completion of a settings command over the photos: their cells refreshed after each pass.
  std::function<void()> settingsCompletion(const QStringList& guids);
  // Tests: the part chooser's answer (the parts mask, -1 cancels); empty shows the dialog.
  static std::function<int(int available)> sPasteDialogHook;

  // ---- command availability (BRControllerAvailability.cpp) ----
 public:
  // Fills context from the grid's selection (IBRController::MenuSelectionContext); perKey (may be
  // empty) is called with each key.
  void createMenuContext(MenuSelectionContext& context, const std::function<void(QVExploreKey&)>& perKey) override;
  bool canCopy() const;
  bool canPaste() const;
  bool canBatch() const;
  bool canPrint() const;
  bool canReveal() const;
  bool canEditIn() const;
  bool canSendTo() const;
  bool canAddSubfolder() const;
  bool canAddFavorite() const;
  bool canAddToAlbum() const;
  bool canRemoveFromAlbum() const;
  bool canSaveAs() const;
  bool canDelete() const;
  bool canRename() const;
  bool canExport() const;
  bool canSetColor() const;
  bool canSetUserMetaData() const;
  bool canDoFileOp() const;
  // Whether the application's progress window runs an operation (exports wait for it).
  bool isProgressActive() const;
  bool canShowInShell() const;
  bool canDeselect() const;
  bool canShowSetPreviewCmd() const;
  bool canCreatePano();
  bool canCreateHDR();
  // The same rule over counts already made (a menu's one count of the selection).
  static bool canCreateHDR(int photos, int folders);
  bool canCreateFocusStack() const;
  bool canCreateTimelapse() const;

  // ---- the grid's and single-photo view's context menu (BRControllerContextMenu.cpp) ----
 public:
  // The menu's rows in order, built from one count of the selection (BRContextMenuEntry.h);
  // point is the click in the grid widget's coordinates.
  QList<BRContextMenuEntry> contextMenuEntries(const QPoint& point);
  // The grid's selection copied (from a folder: moved) into a catalogued folder the user picks;
  // nothing without a catalogued folder or a selection that can go.
  void onCopyToCatalog();
  // Builds the menu from contextMenuEntries, runs it at point (grid coordinates) and throws it away.
  void onGridAndDetailContextMenu(QPoint point);
  // Tests: called with the built menu instead of running it (null: run it).
  static std::function<void(QMenu*)> sContextMenuRunner;

  // ---- file, folder and catalogued-folder commands of the context menu (BRControllerFileCmds.cpp) ----
 public:
  // Catalogues the folders (interactive: one confirmation, the size warning per folder, one undo
  // step): false when the user cancelled.
  bool addCatalogFolders(const QList<QVQtPath>& paths, CreateCatalogParams params) override;
  // The confirmation dialog for the first path; the policies it chose: true when accepted.
  bool confirmAddCatalogedFolder(const QList<QVQtPath>& paths, int& previewPolicy, int& syncPolicy);
  // The selected folders catalogued (interactive).
  void onAddCatalog();
  // A folder chosen in the folder chooser catalogued (interactive).
  void onAddCatalogSourceClicked();
  // Tests: the confirmation's answer (accepted, preview policy, sync policy) and the chooser's
  // answer; empty shows the dialogs.
  static std::function<bool(int& previewPolicy, int& syncPolicy)> sConfirmCatalogHook;
  static std::function<QString()> sChooseCatalogFolderHook;
  // The entries' commands.
  void onCopySelectionClicked();
  void onPasteClicked();
  void onDuplicate();
  void onRenameClicked();
  void onDeleteSelectionClicked();
  void onAddSubfolderClicked();
  void onShowSelectionInFileBrowser();
  // Why a name typed for a file or folder cannot be used (empty when it can): "", ".", "..", a
  // "/" or a NUL.
  static QString typedNameProblem(const QString& name);
  // The window the browse shows in, the owner of the commands' dialogs (null before start-up).
  QWidget* hostWindow() const override;
  // Tests: the rename's answer (empty: cancelled); empty shows the input dialog.
  static std::function<QString(const QString& current)> sRenameAskHook;

  // ---- the settings menus' contexts and rules (BRControllerMenuContexts.cpp) ----
 public:
  // The state of each edit-settings item the map holds (QVNDMenuItemId keys) for the selection.
  void ndeMenuItemEnabledState(KTZMenuItemStateMap& items);
  // Whether the grid's most selected photo has settings of the current edition stored.
  bool mostSelectedPhotoHasSettings() const;
  // Whether the focus is in a text field (the grid's selection commands step aside then).
  static bool typingInTextField();
  BRNDMenuContext* ndMenuContext() const { return mNDMenuContext; }
  BRPresetBrowserContextMenuContext* presetBrowserMenuContext() const { return mPresetBrowserMenuContext; }

 private:
  // Made by the constructor, released by the destructor.
  void createMenuContexts();
  void releaseMenuContexts();
  BRNDMenuContext* mNDMenuContext = nullptr;
  BRPresetBrowserContextMenuContext* mPresetBrowserMenuContext = nullptr;
  bool mSyncDebug = false;
};
