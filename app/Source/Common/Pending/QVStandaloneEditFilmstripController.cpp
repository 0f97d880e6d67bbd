// The stand-in filmstrip controller of the stand-alone editions.
#include "QVStandaloneEditFilmstripController.h"

#include "ZarvoFilmstripModel.h"

QVStandaloneEditFilmstripController::QVStandaloneEditFilmstripController(ZarvoGraphicsView* view,
                                                                         ZarvoFilmstripModel* model, QObject* parent)
    : ZarvoFilmstripController(view, model, parent, true) {}
