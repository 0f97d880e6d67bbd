// The camera's grid: made on a source (listing, adaptor, controller, scene) and taken down with
// it; the column count and the cells' trace.
#include "BRImportPtpGridView.h"

#include <QMetaObject>

#include <algorithm>

#include "BRImportPtpController.h"
#include "BRImportPtpModelAdaptor.h"
#include "BRImportGridCellTrace.h"
#include "BRImportSource.h"
#include "BrowserItemBadges.h"
#include "HMUtils.h"
#include "IBRImportDialogController.h"
#include "IBRImportSourceManager.h"
#include "QVLog.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoBrowserThemeFactory.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMessageBox.h"

// Joins three parts for one camera source: the manager lists the items, the adaptor holds them
// with their checks, and the controller draws them from a scene the adaptor makes. startup builds
// these in that order and shutdown takes them down in reverse, so the grid can go from one source
// to the next. The preview cache and the column count belong to the view itself and last across
// sources; the cached previews are cleared at each shutdown.
BRImportPtpGridView::BRImportPtpGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager,
                                         QWidget* parent)
    : BRImportGridView(dialog, manager, parent), fCache(new ZarvoBrowserCache()) {
  fView->setObjectName(QStringLiteral("mPtpGridView"));
}

BRImportPtpGridView::~BRImportPtpGridView() {
  // Must come before the release, since shutdown still uses the cache.
  shutdown();
  fCache->Release();
}

int BRImportPtpGridView::startup(BRImportSource* source) {
  shutdown();
  // The previous source is already down at this point. The dialog isn't called for this refusal;
  // only the returned code tells of it.
  if (!source || source->kind != BRImportSource::kDevice) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  fSourceId = source->id;
  const bool skipDuplicates = fDialog && fDialog->isDoNotImportDuplicatesSelected();
  // The listing has to succeed before the adaptor is made, because setImportSource only picks up
  // the items the manager has already listed.
  int rc = fManager ? fManager->loadSourceContent(fSourceId, false, skipDuplicates) : 1005;
  if (rc == 0) {
    fAdaptor = new BRImportPtpModelAdaptor(fManager);
    fAdaptor->setCache(fCache);
    rc = fAdaptor->setImportSource(fSourceId);
  }
  if (rc != 0) {
    const QString note = fManager ? fManager->takeCameraNote() : QString();
    // Also removes an adaptor whose setImportSource failed, so a failed start leaves the grid
    // empty.
    shutdown();
    // The camera's own message says it all: the dialog's general one is left out.
    if (!note.isEmpty()) ZarvoMessageBox::critical(this, source->displayName, note);
    // The dialog and the caller can get different codes: with a camera message, a failure of 1003
    // reaches the dialog as 1007 while 1003 is returned.
    if (fDialog) fDialog->cancelLoadingSource(note.isEmpty() ? rc : 1007);
    return rc;
  }
  fController = new BRImportPtpController(fDialog, fView, fAdaptor);
  fGridController = fController;
  ZarvoBrowserTheme theme = ZarvoBrowserThemeFactory::createTheme(ZarvoBrowserThemeFactory::kDefaultTheme);
  theme.compactSmallCells = false;
  theme.showEditBadges = false;
  fController->setTheme(theme);
  fController->setLabelOptions(3, -1, -1);
  fController->setColumnsFillWidth(true);
  fController->setNumColumns(fColumns);
  // Each preview resized repaints its cell (the call comes on a resize thread).
  BRImportPtpController* controller = fController;
  // The callback holds a bare pointer to the controller, so shutdown has to clear it before
  // deleting the controller.
  fCache->setCallback([controller](const QVExploreKey& key, int, const QString&, void*) {
    controller->scheduleBrowserItemUpdate(key);
  });
  ZarvoBrowserControllerScene* scene = fAdaptor->makeScene();
  fController->setScene(scene);
  // makeScene hands over one reference, given up here once the controller has the scene.
  scene->Release();
  activate();
  onGridViewItemsInitialized();
  fController->scheduleRefreshGrid(0);
  updateCacheCapacity();
  return 0;
}

void BRImportPtpGridView::updateCacheCapacity() {
  if (!fController) return;
  const auto range = fController->visibleRange();
  // The range includes both ends: cells 14 to 55 are 42 cells. At seven columns that asks for 126
  // previews, at four columns for 252, and the cache's default applies when it is larger.
  const int visible = range.isEmpty() ? 0 : range.last - range.first + 1;
  fCache->setCapacity(std::max(ZarvoBrowserCache::kDefaultCapacity, visible * (fColumns < 5 ? 6 : 3)));
}

void BRImportPtpGridView::resizeEvent(QResizeEvent* event) {
  BRImportGridView::resizeEvent(event);
  updateCacheCapacity();
}

// Can be called at any time and repeatedly: startup and the destructor both do so. The order
// matters: the callback goes before the controller it points to, and the controller before the
// adaptor it borrows.
void BRImportPtpGridView::shutdown() {
  deactivate();
  fCache->setCallback(nullptr);
  if (fController) {
    fController->setScene(nullptr);
    fGridController = nullptr;
    delete fController;
    fController = nullptr;
  }
  if (fAdaptor) {
    fAdaptor->shutdown();
    delete fAdaptor;
    fAdaptor = nullptr;
  }
  // Cleared after the adaptor's shutdown has waited for its fetches, so none of them can queue a
  // preview for the old source afterwards.
  fCache->clear();
  fSourceId.clear();
}

int BRImportPtpGridView::keyCount() const { return fAdaptor ? fAdaptor->itemCount() : 0; }

int BRImportPtpGridView::selectImportCount() const { return fAdaptor ? fAdaptor->selectImportCount() : 0; }

int BRImportPtpGridView::importedBeforeCount() const { return fAdaptor ? fAdaptor->importedBeforeCount() : 0; }

void BRImportPtpGridView::setNumColumns(int columns) {
  // Anything below one falls back to seven. The count is kept even without a controller, and
  // startup applies it to the next one.
  fColumns = columns < 1 ? 7 : columns;
  if (fController) fController->setNumColumns(fColumns);
  updateCacheCapacity();
}

void BRImportPtpGridView::traceCells() const {
  BRImportGridCellTrace::traceCells(fController, fAdaptor, fView ? fView->viewport() : nullptr);
}
