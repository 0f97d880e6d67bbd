// The modal backdrop: a translucent dark fill over its window, sized with it.
#include "ZarvoModalBackground.h"

#include <QEvent>
#include <QPainter>

// Covers its parent window with a translucent black fill that takes the mouse. It starts hidden
// and watches the window through an event filter, so its geometry follows every resize, shown or
// not.
ZarvoModalBackground::ZarvoModalBackground(QWidget* window) : QWidget(window) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  hide();
  if (window) window->installEventFilter(this);
}

ZarvoModalBackground::~ZarvoModalBackground() = default;

void ZarvoModalBackground::showOverWindow() {
  if (!parentWidget()) return;
  // Uses rect(), not geometry(), because a child is placed in its parent's own coordinates,
  // starting at (0, 0).
  setGeometry(parentWidget()->rect());
  raise();
  show();
}

void ZarvoModalBackground::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

// Only observes: the event goes on to the base class and is not swallowed.
bool ZarvoModalBackground::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}
