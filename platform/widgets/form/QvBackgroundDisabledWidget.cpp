// The widget set's dimming overlay.
#include "QvBackgroundDisabledWidget.h"

#include <QEvent>
#include <QPainter>

// Lays black at alpha 128 of 255 over the parent, taking the parent's rectangle at construction
// and again, through an event filter, whenever the parent is resized.
QvBackgroundDisabledWidget::QvBackgroundDisabledWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  if (parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
}

QvBackgroundDisabledWidget::~QvBackgroundDisabledWidget() = default;

bool QvBackgroundDisabledWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  // The base filter returns false, so the parent still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void QvBackgroundDisabledWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 128));
}
