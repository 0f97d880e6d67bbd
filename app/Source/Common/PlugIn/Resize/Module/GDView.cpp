// The resize module's view: the picture laid out at the zoom and painted on its background.
#include "GDView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

GDView::GDView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GDView"));
  setMinimumSize(200, 200);
}

void GDView::setImage(const QImage& image, QSize photoSize) {
  fImage = image;
  fPhoto = photoSize.isValid() ? photoSize : image.size();
  update();
}

void GDView::setOutputSize(QSize output) {
  fOutput = output;
  update();
}

void GDView::setZoom(int percent) {
  fZoom = percent <= 0 ? 0 : std::min(percent, kMaxZoom);
  update();
}

void GDView::setBackground(Background background) {
  fBackground = background;
  update();
}

QColor GDView::backgroundColor(Background background) {
  switch (background) {
    case kBlack:
      return QColor(0, 0, 0);
    case kWhite:
      return QColor(255, 255, 255);
    default:
      return QColor(128, 128, 128);
  }
}

void GDView::setCompare(bool compare) {
  fCompare = compare;
  update();
}

double GDView::displayScale() const {
  if (!fPhoto.isValid() || fPhoto.isEmpty()) return 1.0;
  // How many output pixels each photo pixel becomes (before: one).
  const double outputPerPhoto =
      !fCompare && fOutput.isValid() && fOutput.width() > 0 ? double(fOutput.width()) / fPhoto.width() : 1.0;
  if (fZoom > 0) return outputPerPhoto * fZoom / 100.0;
  const double fit = std::min(double(width() - 16) / fPhoto.width(), double(height() - 16) / fPhoto.height());
  return std::max(fit, 1e-6);
}

void GDView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), backgroundColor(fBackground));
  if (fImage.isNull() || !fPhoto.isValid()) return;
  const double scale = displayScale();
  const QSizeF shown(fPhoto.width() * scale, fPhoto.height() * scale);
  const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0, shown.width(),
                      shown.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, fImage);
}
