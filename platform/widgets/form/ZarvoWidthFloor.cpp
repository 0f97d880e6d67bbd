// Keeps a widget at least as wide as its layout needs.
#include "ZarvoWidthFloor.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

ZarvoWidthFloor::ZarvoWidthFloor(QWidget* widget, int floor) : QObject(widget), fWidget(widget), fFloor(floor) {
  widget->installEventFilter(this);
  Follow();
}

ZarvoWidthFloor::~ZarvoWidthFloor() = default;

int ZarvoWidthFloor::leastWidth() const {
  const QLayout* layout = fWidget->layout();
  return std::max(fFloor, layout ? layout->totalMinimumSize().width() : 0);
}

void ZarvoWidthFloor::Follow() {
  const int least = leastWidth();
  if (fWidget->minimumWidth() != least) fWidget->setMinimumWidth(least);
}

bool ZarvoWidthFloor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fWidget && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) Follow();
  return QObject::eventFilter(watched, event);
}
