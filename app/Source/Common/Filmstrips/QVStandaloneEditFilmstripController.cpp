// The filmstrip controller of the stand-alone editions: a change of the selection by n keys is
// allowed only when keys stay selected.
#include "QVStandaloneEditFilmstripController.h"

#include "BrowserItem.h"
#include "ZarvoFilmstripModel.h"

QVStandaloneEditFilmstripController::QVStandaloneEditFilmstripController(ZarvoGraphicsView* view,
                                                                         ZarvoFilmstripModel* model, QObject* parent)
    : ZarvoFilmstripController(view, model, parent, true) {
  setSelectionChangePolicy([this](int n) { return selectionCount() + n > 0; });
}

void QVStandaloneEditFilmstripController::finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) {
  ZarvoFilmstripController::finishItemInit(item, modelItem);
  if (item)
    connect(this, &ZarvoBrowserController::browseItemSelectionChanged, item, &BrowserItem::onSelectionChanged,
            Qt::UniqueConnection);
}
