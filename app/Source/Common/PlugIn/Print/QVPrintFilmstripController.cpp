// The print filmstrip's controller: check boxes from the window, one photo selected.
#include "QVPrintFilmstripController.h"

#include "BItemMetadataParams.h"
#include "BrowserItem.h"
#include "IFilmstripLeader.h"
#include "QVExploreResultView.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"

// Fits the shared filmstrip controller to printing by turning the leader's photos into cells,
// taking each tick from the window's callback and holding the selection to one photo. A dataset
// change replaces the whole scene, and ticks are asked for again whenever an item's metadata is
// set.
QVPrintFilmstripController::QVPrintFilmstripController(const IQVPrintFilmstripControllerCallbacks& callbacks,
                                                       ZarvoGraphicsView* view, ZarvoBrowserModel* model,
                                                       QObject* parent)
    : ZarvoFilmstripController(view, model, parent, true), fCallbacks(callbacks) {
  setShowCheckmarks(true);
  setSelectionChangePolicy([this](int delta) { return allowsSelectionChange(delta); });
}

bool QVPrintFilmstripController::allowsSelectionChange(int delta) const {
  // The count after the change must be exactly one. With one photo selected, a delta of 0 passes,
  // while +1 (two) and -1 (none) are refused; with none selected, +1 passes.
  return int(selectionKeys().size()) + delta == 1;
}

void QVPrintFilmstripController::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  if (item) {
    BItemMetadataParams params;
    if (leader()) item->setEditHandler(leader()->editHandler());
    // Without a callback or a valid key, the default of the fresh params stands.
    if (fCallbacks.isItemEnabled && item->key().isValid()) params.checked = fCallbacks.isItemEnabled(item->key());
    item->setMetadata(params);
  }
  ZarvoBrowserController::setBrowserItemMetaData(item, scheduleUpdate);
}

void QVPrintFilmstripController::finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) {
  ZarvoFilmstripController::finishItemInit(item, modelItem);
  // The unique connection keeps an item that is finished twice from getting each selection change
  // twice.
  if (item)
    connect(this, &ZarvoBrowserController::browseItemSelectionChanged, item, &BrowserItem::onSelectionChanged,
            Qt::UniqueConnection);
}

void QVPrintFilmstripController::datasetChanged() {
  // With no leader or no dataset view the loop adds nothing, and an empty scene replaces the old
  // cells.
  QVExploreResultView* photos = leader() ? leader()->datasetView() : nullptr;
  QVRef<ZarvoBrowserControllerScene> cells(new ZarvoBrowserControllerScene());
  for (const QVExploreKey& key : photos ? photos->keys() : QList<QVExploreKey>()) {
    QVRef<ZarvoBrowserModelItemFile> cell(new ZarvoBrowserModelItemFile());
    cell->setKey(key);
    cells->push_back(cell.get());
  }
  // Set before the base class handles the change, so that it works on the new cells.
  setScene(cells.get(), true);
  ZarvoFilmstripController::datasetChanged();
}
