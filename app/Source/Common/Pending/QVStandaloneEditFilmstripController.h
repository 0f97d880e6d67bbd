// Stand-in for the browse grid's filmstrip controller of the resize and noise-reduction editions:
// the widget set's strip controller in its stand-alone form over the strip's own model.
#pragma once

#include "ZarvoFilmstripController.h"

class ZarvoFilmstripModel;
class ZarvoGraphicsView;

class QVStandaloneEditFilmstripController : public ZarvoFilmstripController {
  Q_OBJECT

 public:
  QVStandaloneEditFilmstripController(ZarvoGraphicsView* view, ZarvoFilmstripModel* model, QObject* parent);
};
