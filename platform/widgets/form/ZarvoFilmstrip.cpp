// The widget set's filmstrip skeleton.
#include "ZarvoFilmstrip.h"

#include <QWidget>

ZarvoFilmstrip::ZarvoFilmstrip(QWidget* parent) : QObject(parent) {
  fWidget = new QWidget();
  fWidget->setObjectName(QStringLiteral("ZarvoFilmstripWidget"));
}

ZarvoFilmstrip::~ZarvoFilmstrip() {
  // Never shown anywhere: nobody else owns it.
  if (fWidget && !fWidget->parent()) delete fWidget.data();
}

void ZarvoFilmstrip::setExpanded(bool expanded) {
  fExpanded = expanded;
  if (fWidget) fWidget->setVisible(expanded);
}
