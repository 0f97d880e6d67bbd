// The widget set's scroll area.
#include "ZarvoScrollArea.h"

#include <QEvent>

#include <algorithm>

ZarvoScrollArea::ZarvoScrollArea(QWidget* parent) : QScrollArea(parent) { setFrameShape(QFrame::NoFrame); }

ZarvoScrollArea::~ZarvoScrollArea() = default;

void ZarvoScrollArea::setShowsWholeWidth(bool on) {
  if (fWholeWidth == on) return;
  fWholeWidth = on;
  FollowWidget();
  updateGeometry();
}

void ZarvoScrollArea::setShowsWholeHeight(bool on) {
  if (fWholeHeight == on) return;
  fWholeHeight = on;
  FollowWidget();
  if (on)
    FollowHeight();
  else
    setMinimumHeight(0);
}

void ZarvoScrollArea::FollowWidget() {
  QWidget* content = widget();
  if (!content) return;
  if (fWholeWidth || fWholeHeight)
    content->installEventFilter(this);
  else
    content->removeEventFilter(this);
}

void ZarvoScrollArea::FollowHeight() {
  // An explicit least height: the area's own size policy may ignore what it hints.
  QWidget* content = widget();
  if (!fWholeHeight || !content) return;
  const int height = content->minimumSizeHint().height() + 2 * frameWidth();
  if (height != minimumHeight()) setMinimumHeight(std::max(0, height));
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
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    if (fWholeWidth) updateGeometry();
    FollowHeight();
  }
  return QScrollArea::eventFilter(watched, event);
}
