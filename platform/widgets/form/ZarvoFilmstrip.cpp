// The widget set's filmstrip.
#include "ZarvoFilmstrip.h"

#include <QVBoxLayout>
#include <QWidget>

#include "QVCoreTypes.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

// Ties together a container widget, a model and a controller whose view is laid out in that
// widget. The widget starts without a parent and may be destroyed by the one it gets, so it is
// tracked by a guarded pointer and checked before use.
ZarvoFilmstrip::ZarvoFilmstrip(QWidget* parent) : QObject(parent) {
  fWidget = new QWidget();
  fWidget->setObjectName(QStringLiteral("ZarvoFilmstripWidget"));
  auto* layout = new QVBoxLayout(fWidget);
  layout->setContentsMargins(0, 0, 0, 0);
}

// A controller with another parent was only borrowed and is left alone.
ZarvoFilmstrip::~ZarvoFilmstrip() {
  // The controller reads the model on its way out: it goes first.
  if (fController && fController->parent() == this) delete fController.data();
  delete fModel;
  fModel = nullptr;
  // Never shown anywhere: nobody else owns it.
  if (fWidget && !fWidget->parent()) delete fWidget.data();
}

void ZarvoFilmstrip::setExpanded(bool expanded) {
  fExpanded = expanded;
  if (fWidget) fWidget->setVisible(expanded);
}

int ZarvoFilmstrip::initController(const ControllerFactory& factory) {
  // A strip whose widget is already gone gets the same result as one that has a controller.
  if (fController || !fWidget) return kQVResultInvalidRequest;
  if (!fModel) fModel = new ZarvoFilmstripModel(this);
  auto* view = new ZarvoGraphicsView(fWidget);
  ZarvoFilmstripController* controller = factory ? factory(view, fModel, this) : nullptr;
  if (!controller) {
    // Only the view is undone; the model stays and serves the next attempt.
    delete view;
    return kQVResultNotCreated;
  }
  controller->initController();
  setController(controller);
  return 0;
}

int ZarvoFilmstrip::initDefaultController() {
  return initController([](ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent) {
    return new ZarvoFilmstripController(view, model, parent);
  });
}

void ZarvoFilmstrip::setController(ZarvoFilmstripController* controller) {
  fController = controller;
  if (!fWidget || !controller || !controller->view()) return;
  // The check keeps a view that is already laid out from being added twice.
  if (fWidget->layout()->indexOf(controller->view()) < 0) fWidget->layout()->addWidget(controller->view());
}

void ZarvoFilmstrip::setLeader(IFilmstripLeader* leader) {
  if (fController) fController->setLeader(leader);
}
