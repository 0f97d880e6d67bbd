// Painter set-up for the display density.
#include "QVDpiUtils.h"

#include <QPainter>

void QVDpiUtils::configureQPainterForDpi(QPainter* painter) {
  if (!painter) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
}
