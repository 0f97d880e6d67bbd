// The import grid's controller: opening the folder, the cells' records, the check marks and keys.
#include "BRImportVolumeController.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>

#include "BRImportDlgItemEditHandler.h"
#include "BRImportVolumeModelAdaptor.h"
#include "BrowserItem.h"
#include "IBRImportDialogController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoGraphicsView.h"

namespace {

// Runs the grid over one folder and keeps its check marks in step with the adaptor and the dialog.
// Opening makes the folder known to the catalogue, points the adaptor's search node at the
// folder's key and lets the base grid open that container; the scene that results arrives in
// setScene, where the adaptor builds its items before the base class takes over. Check changes go
// to the adaptor first and then through checksChanged, which refreshes visible cells and informs
// the dialog. A folder that opening added to the catalogue is remembered, and it is taken out when
// another folder is opened or the controller is destroyed.
QString TrGrid(const char* text) { return QCoreApplication::translate("BRImportVolumeController", text); }

// Stays silent for 0 and 1007, so a cancelled step leaves no log entry. The caller passes its own
// file and line, otherwise each entry would point at this helper.
void LogUnlessCancelled(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRImportVolumeController::BRImportVolumeController(IBRController* controller, IBRImportDialogController* dialog,
                                                   int columns, ZarvoGraphicsView* gridView,
                                                   BRImportVolumeModelAdaptor* adaptor, QObject* parent)
    : BRGridController(controller, columns, gridView, adaptor, parent),
      IPreviewSvcListener(QStringLiteral("BRImportVolumeController")),
      fDialog(dialog),
      fAdaptor(adaptor) {
  updateGridTimer()->setObjectName(QStringLiteral("mUpdateGridTimer"));
  setScrollingControlsOption(HMScrollingControlsOption{});
  // Without the service fListening stays false, and the destructor then skips removing a listener
  // that was not added.
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) {
    setPreviewClientID(service->addListener(this));
    fListening = true;
  }
  // Must follow the registration above, because the adaptor is given the id that addListener
  // returned.
  if (fAdaptor) fAdaptor->setPreviewClientId(previewClientID());
}

BRImportVolumeController::~BRImportVolumeController() {
  if (fListening)
    if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) service->removeListener(this);
  forgetFolderMadeKnown();
}

void BRImportVolumeController::forgetFolderMadeKnown() {
  // The key is copied and the members are cleared before anything can fail, so a second call finds
  // an invalid key and returns without removing twice.
  const QVExploreKey key = fFolderMadeKnown;
  fFolderMadeKnown = QVExploreKey();
  fFolderMadeKnownPath.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!key.isValid() || !catalogue) return;
  // Only the catalogue's records go; the card's files are not touched.
  const int rc = catalogue->remove(key, QStringLiteral("SmartImport"));
  if (rc != 0) LogUnlessCancelled(rc, __FILE__, __LINE__);
}

void BRImportVolumeController::gridControllerSetup(bool shared) {
  BRGridController::gridControllerSetup(shared);
  setReorderEnabled(false);
  setShowCheckmarks(true);
  auto* handler = new BRImportDlgItemEditHandler(this);
  setEditHandler(handler);
  // Gives up the creation reference; the handler must not be reached through this pointer
  // afterwards.
  handler->Release();
}

int BRImportVolumeController::startup(const QVQtPath& folder, bool subfolders) {
  // Set before openFolder runs, which picks the explore mode from it.
  fSubfolders = subfolders;
  fFolder = folder;
  setShowSubFoldersSearchParam(subfolders);
  return openFolder(folder);
}

bool BRImportVolumeController::setShowSubFoldersSearchParam(bool recursive) {
  if (!fAdaptor) return false;
  // An existing node is reused and a missing one is created. Either way this method ends up
  // holding one reference to each node, which the two Release calls below give back.
  QVExploreSearchNode* search = fAdaptor->searchNodeAddRef();
  if (!search) search = new QVExploreSearchNode();
  QVExploreSearchNode* filter = fAdaptor->filterNodeAddRef();
  if (!filter) filter = new QVExploreSearchNode();
  const QSet<int32_t> photosAndVideos{kExploreItemPhoto, kExploreItemVideo};
  search->setRecursive(recursive);
  search->leftParams().setTypes(photosAndVideos);
  fAdaptor->setSearchNode(search);
  filter->leftParams().setTypes(photosAndVideos);
  fAdaptor->setFilterNode(filter);
  search->Release();
  filter->Release();
  return true;
}

int BRImportVolumeController::openFolder(const QVQtPath& folder) {
  // The old scene goes first, so a failure in any later step leaves an empty grid and not the
  // previous folder's cells.
  setScene(nullptr, true);
  fFolder = folder;
  if (folder.path().isEmpty()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  // A folder the catalogue held before (catalogued, browsed, or below a catalogued folder) stays.
  if (fFolderMadeKnownPath != folder.path()) forgetFolderMadeKnown();
  // Reopening the same path keeps its record: switching subfolders on or off does not take the
  // folder out and add it again.
  bool catalogued = false;
  // Has to be asked before discoverFolder, which itself makes the folder known. A valid
  // fFolderMadeKnown here belongs to this same path, since the step above dropped any other, so
  // the existing record stays in charge of the later removal.
  const bool knownBefore =
      fFolderMadeKnown.isValid() || (catalogue->isFolderCataloged(folder, &catalogued) == 0 && catalogued);
  QVExploreBaseItem* item = nullptr;
  int rc = catalogue->discoverFolder(folder, &item);
  // Released before the code is checked, so an item handed out along with an error is not leaked.
  if (item) item->Release();
  if (rc != 0) {
    LogUnlessCancelled(rc, __FILE__, __LINE__);
    return rc;
  }
  QVExploreKey key;
  rc = catalogue->keyFromPath(folder, &key);
  // Success with an invalid key is turned into 1016, so the search is not given an invalid parent.
  if (rc == 0 && !key.isValid()) rc = 1016;
  if (rc != 0) {
    LogUnlessCancelled(rc, __FILE__, __LINE__);
    return rc;
  }
  // Recorded before the remaining steps, so the folder is still taken out later if opening the
  // container fails.
  if (!knownBefore) {
    fFolderMadeKnown = key;
    fFolderMadeKnownPath = folder.path();
  }
  if (!fAdaptor) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  // The node is reused between openings: without clearing the parents, the previous folder would
  // stay in the search beside the new one.
  if (QVExploreSearchNode* search = fAdaptor->searchNodeAddRef()) {
    search->clearParents();
    search->setParent(key);
    search->setCatalog(false);
    search->setSourceOnline(true);
    search->Release();
  }
  ZarvoBrowserOpenParams_t request;
  request.containerKey = key;
  request.exploreFirst = true;
  request.exploreOption = 1;
  request.exploreMode = fSubfolders ? 0 : 2;
  // Opened synchronously, because the result is examined right below and the previews are prepared
  // straight after it.
  request.asynchronous = false;
  rc = openContainer(request);
  if (rc != 0) {
    LogUnlessCancelled(rc, __FILE__, __LINE__);
    return rc;
  }
  preflightPreviews();
  return 0;
}

int BRImportVolumeController::openContainer(const ZarvoBrowserOpenParams_t& params) {
  if (cache()) cache()->clearQueue(true);
  return BRGridController::openContainer(params);
}

void BRImportVolumeController::setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) {
  // The adaptor comes first because setBrowserItemMetaData asks it about each key; a key without
  // an item would read as unchecked and not imported. The signal goes last, so count() describes
  // the new scene.
  if (fAdaptor) fAdaptor->setModelItems(scene);
  BRGridController::setScene(scene, resetScroll);
  emit itemsInitialized(count());
}

void BRImportVolumeController::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  if (!item || !item->key().isValid() || !fAdaptor) return;
  const QVExploreKey key = item->key();
  item->setEditHandler(editHandler());
  BItemMetadataParams params;
  params.checked = fAdaptor->isItemChecked(key);
  params.video = fAdaptor->getTypeByID(key) == kExploreItemVideo;
  // The record merges: an empty text would keep the last one, so a single space clears it.
  params.extraText = fAdaptor->isItemImported(key) ? TrGrid("Imported before") : QStringLiteral(" ");
  item->setMetadata(params);
  if (scheduleUpdate) scheduleBrowserItemUpdate(key);
}

int BRImportVolumeController::selectImportCount() { return fAdaptor ? fAdaptor->selectImportCount() : 0; }

void BRImportVolumeController::selectImportAll() {
  if (fAdaptor) fAdaptor->selectImportAll();
  // An empty list stands for all visible cells, not for none.
  checksChanged({});
}

void BRImportVolumeController::selectImportNone() {
  if (fAdaptor) fAdaptor->selectImportNone();
  checksChanged({});
}

void BRImportVolumeController::doNotImportDuplicates(bool skip) {
  if (fAdaptor) fAdaptor->doNotImportDuplicates(skip);
  checksChanged({});
}

void BRImportVolumeController::includeSubfolders(bool include) {
  fSubfolders = include;
  if (setShowSubFoldersSearchParam(include) && !fFolder.path().isEmpty()) {
    // What the grid may offer is what the source's scan finds: the scan covers the tree too.
    if (const int rc = fAdaptor->rescanImportSource(include); rc != 0) {
      // The search node already has the new setting, so the grid is emptied instead of showing
      // cells found under the old one.
      setScene(nullptr, true);
      if (fDialog) fDialog->countOrDownloadSelectionChanged();
      return;
    }
    // Opened after the rescan, because the adaptor matches the new scene's files against the fresh
    // scan records.
    openFolder(fFolder);
    if (fDialog) fDialog->countOrDownloadSelectionChanged();
  }
}

void BRImportVolumeController::selectImportCheckmark(const QVExploreKey& key, bool checked) {
  if (!fAdaptor || indexOfKey(key) < 0) return;
  const QList<QVExploreKey> selected = selectionKeys();
  // With A, B and C selected, a click on B's box sets all three, while a click on D's box sets D
  // alone and leaves the selection's checks as they are.
  const QList<QVExploreKey> keys = selected.contains(key) ? selected : QList<QVExploreKey>{key};
  fAdaptor->selectImportCheckmark(keys, checked);
  checksChanged(keys);
}

void BRImportVolumeController::toggleSelectedImportCheckmarks() {
  const QVExploreKey most = mostSelectedKey();
  if (!fAdaptor || !most.isValid()) return;
  const QList<QVExploreKey> keys = selectionKeys();
  // One new value goes to the whole selection, not a flip per item: if the most selected A is
  // checked and B is not, both end up unchecked, and the next press checks both.
  fAdaptor->selectImportCheckmark(keys, !fAdaptor->isItemChecked(most));
  checksChanged(keys);
}

void BRImportVolumeController::checksChanged(const QList<QVExploreKey>& keys) {
  const QList<QVExploreKey> visible = visibleKeys();
  for (const QVExploreKey& key : visible)
    if (keys.isEmpty() || keys.contains(key)) scheduleBrowserItemMetaDataUpdate(key);
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
}

bool BRImportVolumeController::keyPressed(QKeyEvent* event) {
  if (!event) return false;
  QScrollBar* bar = view() ? view()->verticalScrollBar() : nullptr;
  switch (event->key()) {
    case Qt::Key_Space:
      // Space with a modifier is not consumed and goes on to the base class.
      if (event->modifiers() != Qt::NoModifier) return false;
      toggleSelectedImportCheckmarks();
      return true;
    case Qt::Key_Home:
      if (bar) bar->setValue(bar->minimum());
      return true;
    case Qt::Key_End:
      if (bar) bar->setValue(bar->maximum());
      return true;
    case Qt::Key_PageUp:
      // QScrollBar limits the value to its range, so no check is needed: from 100 with a page step
      // of 400 the result is the minimum, not -300.
      if (bar) bar->setValue(bar->value() - bar->pageStep());
      return true;
    case Qt::Key_PageDown:
      if (bar) bar->setValue(bar->value() + bar->pageStep());
      return true;
    default:
      return false;
  }
}

bool BRImportVolumeController::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid for key events. Returning true stops the
  // view from handling the same key a second time.
  if (view() && watched == view() && event->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent*>(event)))
    return true;
  return BRGridController::eventFilter(watched, event);
}

void BRImportVolumeController::previewReady(const QVPreviewSvcInfo& info) { onNewImageReady(info); }

void BRImportVolumeController::previewError(const QVPreviewSvcInfo& info) { onPreviewError(info); }
