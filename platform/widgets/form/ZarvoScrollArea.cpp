// The widget set's scroll area.
#include "ZarvoScrollArea.h"

#include <QEvent>

#include <algorithm>

ZarvoScrollArea::ZarvoScrollArea(QWidget* parent) : QScrollArea(parent) { setFrameShape(QFrame::NoFrame); }

ZarvoScrollArea::~ZarvoScrollArea() = default;

void ZarvoScrollArea::setShowsWholeWidth(bool on) {
  if (fWholeWidth == on) return;
  fWholeWidth = on;
  if (QWidget* content = widget()) {
    if (on)
      content->installEventFilter(this);
    else
      content->removeEventFilter(this);
  }
  updateGeometry();
}

QSize ZarvoScrollArea::minimumSizeHint() const {
  QSize hint = QScrollArea::minimumSizeHint();
  if (fWholeWidth && widget()) {
    const int frame = 2 * frameWidth();
    hint.setWidth(std::max(hint.width(), widget()->minimumSizeHint().width() + frame));
  }
  return hint;
}

bool ZarvoScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // The widget's own layout changed (a page of its stack shown, a control hidden): the smallest
  // width asked of the layout around follows.
  if (fWholeWidth && watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}
