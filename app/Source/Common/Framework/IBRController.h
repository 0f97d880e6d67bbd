// The browse controller as the grid, its model adaptor, views, panes and undo commands call it.
// An interface without a virtual destructor, in slot order; defaults where an implementer may keep them.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string>

#include "BItemMetadataParams.h"
#include "BREditMetaDataType.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVExploreSearchNode.h"
#include "QVQtPath.h"
#include "ZarvoBrowserOpenParams.h"
#include "ZarvoBrowserTypes.h"
#include "ZarvoViewModeWidget.h"

class BRAutoAdvanceRules;
class BRBreadcrumbMgr;
class BRDetailViewController;
class BRDetailViewIterator;
class BRGridController;
class BRModelAdaptor;
class BRPreviewGeneratorBridge;
class BRSecondaryWindowController;
class BRViewLocation;
class IBRGridSearches;
class IBRViewStrategy;
class KTZHost;
class QVExploreBaseItem;
class QVExploreMetadataProperties;
class QImage;
class QNativeGestureEvent;
class QObject;
class QWidget;
class QVExploreSearchNode;
class QVExploreSortParams;
class ZarvoSmallBigSliderWidget;

class IBRController {
 public:
  using ViewMode = ZarvoViewModeWidget::ViewMode;
  // How folders are catalogued: one confirmation, the size warning per folder and one undo step
  // when interactive; the preview and sync policies otherwise.
  struct CreateCatalogParams {
    bool interactive = true;
    int previewPolicy = 3;
    int syncPolicy = 0;
  };
  // What the menus' validations read of the grid's selection.
  struct MenuSelectionContext {
    bool singleContainer = false;
    bool noContainers = false;
    bool noPreviewError = true;
    bool allContainers = false;
    int supportedCount = 0;
    int selectionCount = 0;
    int containerCount = 0;
    int photoCount = 0;
    int videoCount = 0;
    int photoTypeCount = 0;
  };
  // The grid's column range.
  static constexpr int kMinGridViewColsNum = 2;
  static constexpr int kMaxGridViewColsNum = 20;

  virtual ZarvoSmallBigSliderWidget* smallBigSliderWidget() const { return nullptr; }
  virtual int getPreviewSvcClientID() const = 0;
  virtual bool groupRawPlusJpg() const { return false; }
  virtual KTZHost* host() const { return nullptr; }
  virtual BRGridController* gridController() const = 0;
  // The same grid as the view strategies ask it (its result, refreshes, searches and filters).
  virtual IBRGridSearches* gridSearches() const = 0;
  virtual bool requiresResort(BREditMetaDataType) const { return false; }
  virtual bool requiresReinit(BREditMetaDataType) { return false; }
  virtual QVExploreKey mostSelectedKey() const = 0;
  virtual void updateMetadataEditPane() {}
  virtual bool isShutdown() const = 0;
  // From the sync listener, on any thread: a synced object's preview came down (by its GUID),
  // and a device of the account changed. A controller without sync views ignores them.
  virtual void syncPreviewReady(const QString& guid) { (void)guid; }
  virtual void syncClientChanged() {}
  virtual void setFolderViewNeedsRescan() = 0;
  virtual int pushBrowseItemMetaDataChange(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) = 0;
  virtual void rebuildBreadcrumbs() = 0;
  virtual void updateNavigationButtonStates() = 0;
  virtual void pauseCatalogPreviewGeneration(bool) {}
  virtual void setSortParams(const QVExploreSortParams& params, bool store) = 0;
  // The search node of the current view, scoped to the location; one reference for the caller.
  virtual QVExploreSearchNode* createSearchParams() = 0;
  virtual void setSearchNode(QVExploreSearchNode* node) = 0;
  // The model adaptor's filter node with one reference for the caller, or null.
  virtual QVExploreSearchNode* filterNodeAddRef() = 0;
  // The model adaptor's search node with one reference for the caller, or null.
  virtual QVExploreSearchNode* searchNodeAddRef() = 0;
  virtual void setFilterNode(QVExploreSearchNode* node) = 0;
  virtual int refreshView() = 0;
  virtual int refreshView(const ZarvoBrowserOpenParams_t&) { return 1025; }
  virtual BRModelAdaptor* browseModel() const = 0;
  virtual void reprioritizeProcessingForViewChange(const QList<QVExploreKey>& keys) = 0;
  virtual int rotate(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction) = 0;
  virtual bool photoHasSettings(const QVExploreKey& key) = 0;
  virtual bool photoHasStelvoSettings(const QVExploreKey& key) = 0;
  virtual bool searchOrFilterActive() { return false; }
  virtual int viewPhotosCount() = 0;
  virtual int rebalanceCatalogPriorities(const QList<QVExploreKey>& keys) = 0;
  virtual int addUrlsToAlbum(const QVExploreKey& album, const QList<QUrl>& urls, bool undoable) = 0;
  virtual void returnToView() = 0;
  virtual BRViewLocation* location() const = 0;
  virtual void metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) = 0;
  // matches starts true; 0 or the read error.
  virtual int keyMatchesFilter(const QVExploreKey& key, bool& matches) = 0;
  virtual void onSortChanged(bool) = 0;
  virtual void onFilmstripSelectionChanged() = 0;
  virtual IBRViewStrategy* getCurrentViewStrategy() const = 0;
  virtual void pushActiveView(ViewMode) {}
  virtual bool popActiveView() { return false; }
  virtual void clearPushedActiveView() {}
  virtual void jumpToParentDir() {}
  virtual int saveRatingForMostSelected(const QVExploreKey&, int) { return 0; }
  virtual int saveRating(const QList<QVExploreKey>&, int) { return 0; }
  virtual int saveLabelForMostSelected(const QVExploreKey&, const QString&) { return 0; }
  virtual int saveLabel(const QList<QVExploreKey>&, const QString&) { return 0; }
  virtual int saveUserFlagForMostSelected(const QVExploreKey&, BrowserItemUserFlag) { return 0; }
  virtual int saveUserFlag(const QList<QVExploreKey>&, BrowserItemUserFlag) { return 0; }
  virtual BRDetailViewIterator* detailViewIterator() const { return nullptr; }
  virtual void countKeyCollectionByAttribute(const QList<QVExploreKey>&, int&, int&, int&, int&) {}
  virtual void notifySelectionChanged() {}
  // What the grid's view and its workers ask of the controller: a folder opened with a selection,
  // the single-photo view, the steps and gestures of the columns, the disk caches' entries of a
  // photo (dropped; the settings ref's from any thread).
  virtual int openFolder(const QVExploreKey&, bool, const QList<QVExploreKey>&, const QVExploreKey&) { return 1025; }
  virtual int openDetailView() { return 1025; }
  virtual void onBiggerGridViewThumbnails() {}
  virtual void onSmallerGridViewThumbnails() {}
  virtual void nativeGestureEvent(QNativeGestureEvent*) {}
  virtual void removePhotoFromDiskCache(const QVExploreKey&) {}
  // Empties the grid's thumbnail cache (what is queued too), so every cell is made again.
  virtual void emptyGridThumbnailCache() {}
  virtual void removePhotoUserRefsFromDiskCaches(const QVExploreKey&, const QString&) {}
  // What the sources panes, their undo commands and the catalogue dialogs ask: the window over
  // the browse view, the folder shown, whether subfolders are listed (and listing them), the left
  // tab shown, a folder opened, folders catalogued (false when the user cancelled), the bridge to
  // the preview generator.
  virtual QWidget* hostWindow() const { return nullptr; }
  virtual QVQtPath currentFolder() const { return QVQtPath(); }
  virtual bool showSubFolders() const { return false; }
  virtual void setShowSubFolders(bool, bool) {}
  virtual void setBrowseTabSelection(const QString&) {}
  virtual int openPath(const QVQtPath&, bool, bool) { return 1025; }
  virtual bool addCatalogFolders(const QList<QVQtPath>&, CreateCatalogParams) { return false; }
  virtual BRPreviewGeneratorBridge* previewBridge() const { return nullptr; }
  // The preview generator's work under the folder stopped (0 without a generator).
  virtual int stopPreviewProcessing(const QString&, bool) { return 0; }
  // What the view strategies ask and tell: the views shown and the module's state, the selection,
  // the sort, results added (from the listing's thread too), refreshes and breadcrumbs scheduled,
  // the folders watched, smart albums opened, the preview mode.
  virtual bool isActive() const { return false; }
  virtual bool isDetailView() const { return false; }
  virtual bool isGridView() const { return false; }
  virtual bool isTopLevelAlbum(const QVExploreKey&) const { return false; }
  virtual QList<QVExploreKey> getSelectedKeys(bool) const { return {}; }
  virtual int sortType() const { return 0; }
  virtual int addResult(QVExploreBaseItem*, bool) { return 1025; }
  virtual int addResultAsync(const QVExploreKey&, bool) { return 1025; }
  virtual void takeListedRecordsRead(const QVExploreKey&) {}
  virtual void scheduleRefreshView(int) {}
  virtual void refreshViewFromAnyThread() {}
  virtual void scheduleRebuildBreadcrumbs() {}
  virtual void openDefaultPathAsync() {}
  // Lists the album again after delayMs when it is the location shown (the album commands).
  virtual bool reinitThumbGrid(const QVExploreKey&, int) { return false; }
  virtual int watchPath(const QVQtPath&) { return 1025; }
  virtual int unwatchPaths() { return 1025; }
  virtual void updateShowSubfoldersUIControls(const QVExploreKey&) {}
  virtual void hideShowShowfoldersContents() {}
  // The key of the place shown (a folder, an album, a search's container), invalid for none.
  virtual QVExploreKey currentViewKey() const { return QVExploreKey(); }
  // An album shown (force: even when it is shown already): 0 or the navigation's code.
  virtual int selectAlbum(const QVExploreKey&, bool, bool, const QVExploreKey&) { return 1025; }
  virtual int openSmartAlbum(const QVExploreKey&, bool, bool, const QList<QVExploreKey>&, const QVExploreKey&) {
    return 1025;
  }
  virtual void setPreviewModeEnabled(bool) {}
  // What the single-photo, compare, full-screen and second-window controllers ask and tell: the
  // single-photo view's controller, the arrows' steps, a cached preview, the menus' context of the
  // selection and its first item, the second windows, the view mode's changes (connected for
  // receiver), the views' messages, the preview quality, the grid view, a second window's
  // breadcrumbs, a grid item activated, a folder of the breadcrumbs opened, the auto-advance rules.
  virtual BRDetailViewController* detailViewController() const { return nullptr; }
  virtual void handleLeftArrow() {}
  virtual void handleRightArrow() {}
  virtual void onLeftArrowClicked() {}
  virtual void onRightArrowClicked() {}
  virtual int getCachedImage(const QVExploreKey&, int32_t, int32_t, const QString&, QImage&) { return 1025; }
  // Fills context from the grid's selection; perKey (may be empty) is called with each key.
  virtual void createMenuContext(MenuSelectionContext&, const std::function<void(QVExploreKey&)>&) {}
  virtual QVExploreKey makeFirstSelectedItem() const { return QVExploreKey(); }
  virtual void addSecondaryWindow(BRSecondaryWindowController*) {}
  virtual void removeSecondaryWindow(BRSecondaryWindowController*) {}
  virtual QMetaObject::Connection connectViewModeChanged(QObject*, std::function<void(int)>) {
    return QMetaObject::Connection();
  }
  virtual void updateViewMessages() {}
  virtual void setPreviewQuality(int) {}
  virtual bool isCompareView() const { return false; }
  virtual void openGridView() {}
  virtual void buildSecondaryBreadcrumbs(BRBreadcrumbMgr*) {}
  virtual void onGridItemActivated(const QVExploreKey&) {}
  virtual void jumpToDirSlot(const QVExploreKey&) {}
  virtual BRAutoAdvanceRules& autoAdvanceRules() = 0;
  // What the keywords pane asks: a field change of the photos as one undo step after the
  // multi-photo question (false when refused or not run).
  virtual bool editMetaDataProperty(BREditMetaDataType, const QVariant&, const QList<QVExploreKey>&) { return false; }
  // The selected photos scanned for AI keywords (histogram, places); 1025 where no scan runs.
  virtual int scanSelectionForAIMetadata() { return 1025; }
  // What the metadata pane asks: the selection's merged record (one reference for the caller, null
  // when none is held), the file name it shows ("<Mixed>" for several photos), the keys its edits
  // go to, and the box that gives the GPS field's accepted forms.
  virtual QVExploreMetadataProperties* selectedMetaDataPropertiesCopy() const { return nullptr; }
  virtual QString fileName() const { return QString(); }
  virtual QList<QVExploreKey> getSelectedKeysForView(bool, bool) { return {}; }
  virtual void showInvalidGPSWarningMessage() {}
  // The delete-preset dialog over the metadata presets: the chosen one deleted and its GUID in
  // guid (empty when cancelled or none was chosen); 0 or a code.
  virtual int deleteMetadataPreset(std::string& guid) {
    guid.clear();
    return 0;
  }

  // A search of the catalogue or of the cloud (not a folder's or an album's listing).
  static bool isSearch(const QVExploreSearchNode* node) {
    return node && (node->devivIzuvaraState() == 4 || node->catalog());
  }

 protected:
  // Never deleted through the interface.
  ~IBRController() = default;
};
