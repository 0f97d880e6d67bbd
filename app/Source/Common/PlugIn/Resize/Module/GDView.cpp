// The resize module's view: the picture laid out at the zoom and painted on its background.
#include "GDView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "GDViewTiles.h"
#include "HMUtils.h"

GDView::GDView(QWidget* parent) : QWidget(parent), fTiles(new GDViewTiles(this)) {
  setObjectName(QStringLiteral("GDView"));
  setMinimumSize(200, 200);
  connect(fTiles, &GDViewTiles::changed, this, qOverload<>(&QWidget::update));
  fTileClock.start();
}

void GDView::setImage(const QImage& image, QSize photoSize) {
  fSource = image;
  fSourcePhoto = photoSize.isValid() ? photoSize : image.size();
  showTurned();
}

void GDView::setTurns(int turns) {
  turns = ((turns % 4) + 4) % 4;
  if (turns == fTurns) return;
  fTurns = turns;
  showTurned();
}

void GDView::showTurned() {
  fImage = fTurns == 0 || fSource.isNull() ? fSource : fSource.transformed(QTransform().rotate(90.0 * fTurns));
  fPhoto = fTurns % 2 == 1 ? fSourcePhoto.transposed() : fSourcePhoto;
  // Only the whole photo is enlarged tile by tile (the first picture is a smaller stand-in).
  fTiles->setPhoto(fImage.size() == fPhoto ? fImage : QImage());
  fTileClock.restart();
  update();
}

void GDView::setAlgorithm(const GDAlgorithmSettings& settings) {
  fAlgorithm = settings;
  update();
}

void GDView::setOutputSize(QSize output) {
  fOutput = output;
  update();
}

void GDView::setZoom(int percent) {
  fZoom = percent <= 0 ? 0 : std::min(percent, kMaxZoom);
  fTileClock.restart();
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
  paintTiles(painter, target);
}

void GDView::paintTiles(QPainter& painter, const QRectF& target) {
  // At a zoom, after, for an enlargement: the output's pixels in view.
  const double outputPerPhoto = fPhoto.width() > 0 ? double(fOutput.width()) / fPhoto.width() : 0.0;
  const double screenPerOutput = fZoom / 100.0;
  const QRectF visible = target.intersected(QRectF(rect()));
  if (fZoom <= 0 || fCompare || !(outputPerPhoto > 1.0) || !fTiles->hasPhoto() || visible.isEmpty()) {
    fTiles->idle();
    return;
  }
  const int x = int(std::floor((visible.x() - target.x()) / screenPerOutput));
  const int y = int(std::floor((visible.y() - target.y()) / screenPerOutput));
  const int right = int(std::ceil((visible.right() - target.x()) / screenPerOutput));
  const int bottom = int(std::ceil((visible.bottom() - target.y()) / screenPerOutput));
  const QRect region(x, y, right - x, bottom - y);
  const QImage picture = fTiles->region(fAlgorithm, outputPerPhoto, region);
  if (!picture.isNull()) {
    const QRectF at(target.x() + x * screenPerOutput, target.y() + y * screenPerOutput,
                    picture.width() * screenPerOutput, picture.height() * screenPerOutput);
    painter.drawImage(at, picture);
  }
  if (!HMUtils::startupTraceEnabled()) return;
  const QString line = QStringLiteral("resize: tiles %1 %2 of %3")
                           .arg(fTiles->generation())
                           .arg(fTiles->sharpTiles())
                           .arg(fTiles->tilesInView());
  if (line == fTracedTiles) return;
  fTracedTiles = line;
  HMUtils::extraLoggingForStartupCrash(line + QStringLiteral(" %1 ms").arg(fTileClock.elapsed()));
}
