// The image view: its background and the views' set-up.
#include "QVCoreView.h"

#include <QPaintEvent>
#include <QPainter>

QVCoreView::QVCoreView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(16, 16);
}

QVCoreView::~QVCoreView() = default;

int QVCoreView::setup() { return 0; }

void QVCoreView::setBackgroundColor(const QColor& color) {
  if (!color.isValid() || color == fBackground) return;
  fBackground = color;
  update();
}

void QVCoreView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), fBackground);
}
