// The card's or folder's grid: made on a source (scan, adaptor, controller, folder opened) and
// taken down with it; the column count and the cells' trace.
#include "BRImportVolumeGridView.h"

#include <QScrollBar>

#include "BRImportGridCellTrace.h"
#include "BRImportSource.h"
#include "BRImportVolumeController.h"
#include "BRImportVolumeControllerStub.h"
#include "BRImportVolumeModelAdaptor.h"
#include "BrowserItemBadges.h"
#include "HMUtils.h"
#include "IBRImportDialogController.h"
#include "IBRImportSourceManager.h"
#include "QVLog.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoBrowserThemeFactory.h"
#include "ZarvoGraphicsView.h"

BRImportVolumeGridView::BRImportVolumeGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager,
                                               QWidget* parent)
    : BRImportGridView(dialog, manager, parent), fStub(new BRImportVolumeControllerStub()) {}

BRImportVolumeGridView::~BRImportVolumeGridView() {
  shutdown();
  delete fStub;
}

int BRImportVolumeGridView::startup(BRImportSource* source) {
  shutdown();
  if (!source || source->path.path().isEmpty()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  fSourceId = source->id;
  // A card's photos lie in its DCIM tree, always with its subfolders; a folder gives its own
  // files, or its tree when the dialog asks.
  const bool subfolders = !source->manual || (fDialog && fDialog->isIncludeSubfoldersSelected());
  const bool skipDuplicates = fDialog && fDialog->isDoNotImportDuplicatesSelected();
  const QVQtPath folder =
      source->manual ? source->path : QVQtPath(source->path.path() + QStringLiteral("/DCIM"), true);
  int rc = fManager ? fManager->loadSourceContent(fSourceId, subfolders, skipDuplicates) : 1005;
  if (rc == 0) {
    fAdaptor = new BRImportVolumeModelAdaptor(fManager, fDialog);
    rc = fAdaptor->setImportSource(fSourceId);
  }
  if (rc == 0) {
    fStub->setSearchSource(fAdaptor);
    fController = new BRImportVolumeController(fStub, fDialog, fColumns, fView, fAdaptor);
    fGridController = fController;
    fController->gridControllerSetup(false);
    fStub->setPreviewSvcClientID(fController->previewClientID());
    ZarvoBrowserTheme theme = ZarvoBrowserThemeFactory::createTheme(ZarvoBrowserThemeFactory::kDefaultTheme);
    // Every cell keeps its name, check box and mark, however small; no edit badges.
    theme.compactSmallCells = false;
    theme.showEditBadges = false;
    fController->setTheme(theme);
    // The name on the top line beside the check box; the strip below the picture holds the mark.
    fController->setLabelOptions(3, -1, -1);
    fController->setColumnsFillWidth(true);
    fController->setNumColumns(fColumns);
    fInitialized = connect(fController, &BRImportVolumeController::itemsInitialized, this,
                           &BRImportGridView::onGridViewItemsInitialized);
    fAdaptor->activate();
    rc = fController->startup(folder, subfolders);
  }
  if (rc != 0) {
    shutdown();
    if (fDialog) fDialog->cancelLoadingSource(rc);
    return rc;
  }
  activate();
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
  fController->scheduleRefreshGrid(0);
  return 0;
}

void BRImportVolumeGridView::shutdown() {
  deactivate();
  if (fController) {
    disconnect(fInitialized);
    fController->shutdown();
    fController->BRGridController::shutdown();
    fGridController = nullptr;
    fStub->setSearchSource(nullptr);
    delete fController;
    fController = nullptr;
  }
  if (fAdaptor) {
    fAdaptor->deactivate();
    fAdaptor->shutdown();
    delete fAdaptor;
    fAdaptor = nullptr;
  }
  fSourceId.clear();
}

int BRImportVolumeGridView::keyCount() const { return fAdaptor ? fAdaptor->itemCount() : 0; }

int BRImportVolumeGridView::selectImportCount() const { return fAdaptor ? fAdaptor->selectImportCount() : 0; }

int BRImportVolumeGridView::importedBeforeCount() const { return fAdaptor ? fAdaptor->importedBeforeCount() : 0; }

void BRImportVolumeGridView::setNumColumns(int columns) {
  fColumns = columns < 1 ? kDefaultColumns : columns;
  if (fController) fController->setNumColumns(fColumns);
}

void BRImportVolumeGridView::traceCells() const {
  BRImportGridCellTrace::traceCells(fController, fAdaptor, fView ? fView->viewport() : nullptr);
}
