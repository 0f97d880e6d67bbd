// The stand-alone editions' filmstrip controller factory.
#include "BLCtrlr.h"

#include "ZarvoFilmstripController.h"

// The returned lambda captures nothing and allocates a new controller per call, its last argument
// fixed to true.
ZarvoFilmstrip::ControllerFactory BLCtrlr::createStandaloneFilmstripController() {
  return [](ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent) {
    return new ZarvoFilmstripController(view, model, parent, true);
  };
}
