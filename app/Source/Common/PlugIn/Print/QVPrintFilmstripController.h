// The print filmstrip's controller: the widget set's strip with a check box on each cell showing
// whether the photo is printed, and exactly one photo selected at any time.
#pragma once

#include "IQVPrintFilmstripControllerCallbacks.h"
#include "ZarvoFilmstripController.h"

class QVPrintFilmstripController : public ZarvoFilmstripController {
  Q_OBJECT

 public:
  QVPrintFilmstripController(const IQVPrintFilmstripControllerCallbacks& callbacks, ZarvoGraphicsView* view,
                             ZarvoBrowserModel* model, QObject* parent);

  // The cell's check box from the window (checked without an answer); no other badge.
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override;
  // Each cell follows the selection's changes.
  void finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) override;
  // The one-selection rule: a change of delta selected photos is allowed when exactly one stays.
  bool allowsSelectionChange(int delta) const;
  // The leader's photos laid out again as the strip's cells, in the leader's order.
  void datasetChanged() override;

 public slots:
  // No context menu on the print strip.
  void rightClickSlot(QPoint) override {}
  void shiftRightClickSlot(QPoint) override {}

 private:
  const IQVPrintFilmstripControllerCallbacks& fCallbacks;
};
