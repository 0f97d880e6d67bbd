// The filmstrip controller of the resize and noise-reduction editions: the widget set's strip
// controller over the strip's own model, whose selection never becomes empty and whose cells all
// follow selection changes.
#pragma once

#include "ZarvoFilmstripController.h"

class ZarvoFilmstripModel;
class ZarvoGraphicsView;

class QVStandaloneEditFilmstripController : public ZarvoFilmstripController {
  Q_OBJECT

 public:
  QVStandaloneEditFilmstripController(ZarvoGraphicsView* view, ZarvoFilmstripModel* model, QObject* parent);
  void finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) override;

 public slots:
  void shiftRightClickSlot(QPoint) override {}
};
