// The widget set's filmstrip.
#include "ZarvoFilmstrip.h"

#include <QVBoxLayout>
#include <QWidget>

#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"

ZarvoFilmstrip::ZarvoFilmstrip(QWidget* parent) : QObject(parent) {
  fWidget = new QWidget();
  fWidget->setObjectName(QStringLiteral("ZarvoFilmstripWidget"));
  auto* layout = new QVBoxLayout(fWidget);
  layout->setContentsMargins(0, 0, 0, 0);
}

ZarvoFilmstrip::~ZarvoFilmstrip() {
  // Never shown anywhere: nobody else owns it.
  if (fWidget && !fWidget->parent()) delete fWidget.data();
}

void ZarvoFilmstrip::setExpanded(bool expanded) {
  fExpanded = expanded;
  if (fWidget) fWidget->setVisible(expanded);
}

void ZarvoFilmstrip::setController(ZarvoFilmstripController* controller) {
  fController = controller;
  if (!fWidget || !controller || !controller->view()) return;
  if (fWidget->layout()->indexOf(controller->view()) < 0) fWidget->layout()->addWidget(controller->view());
}

void ZarvoFilmstrip::setLeader(IFilmstripLeader* leader) {
  if (fController) fController->setLeader(leader);
}
