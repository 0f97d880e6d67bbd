// The resize module's view: the picture laid out at the zoom and painted on its background, the
// crop's screen render with its overlays made through the settings stack.
#include "GDView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDViewTiles.h"
#include "HMImageDataProvider.h"
#include "HMUtils.h"
#include "QVCoreFilterTileGridOverlay.h"
#include "render/QVCoreViewDisplayCube.h"
#include "QVImage.h"
#include "QVPreviewSvc.h"

namespace {
// The longest side of the screen render of the crop.
constexpr int kScreenPictureSide = 4096;
}  // namespace

GDView::GDView(QWidget* parent) : QWidget(parent), fTiles(new GDViewTiles(this)) {
  setObjectName(QStringLiteral("GDView"));
  setMinimumSize(200, 200);
  connect(fTiles, &GDViewTiles::changed, this, qOverload<>(&QWidget::update));
  fTileClock.start();
}

GDView::~GDView() {
  if (fTilesInput) QVImageRelease(fTilesInput);
}

void GDView::setImage(const QImage& image, QSize photoSize) {
  fSource = fFirstSource = image;
  fSourcePhoto = photoSize.isValid() ? photoSize : image.size();
  if (fTilesInput) QVImageRelease(fTilesInput);
  fTilesInput = nullptr;  // the whole photo's come with it
  showTurned();
}

void GDView::setWholeImage(const QImage& image, QVImageRef tilesInput) {
  fSource = image;
  if (tilesInput) QVImageRetain(tilesInput);
  if (fTilesInput) QVImageRelease(fTilesInput);
  fTilesInput = tilesInput;
  showTurned();
}

const QImage& GDView::paintedImage(const QRectF& crop, QSizeF size, QRectF* source) const {
  // The first picture when its pixels of the crop are at least the size painted.
  const bool first = !fFirst.isNull() && fFirst.width() * crop.width() / fPhoto.width() >= size.width() &&
                     fFirst.height() * crop.height() / fPhoto.height() >= size.height();
  const QImage& image = first ? fFirst : fImage;
  const double sx = double(image.width()) / fPhoto.width(), sy = double(image.height()) / fPhoto.height();
  *source = QRectF(crop.x() * sx, crop.y() * sy, crop.width() * sx, crop.height() * sy);
  return image;
}

void GDView::setTurns(int turns) {
  turns = ((turns % 4) + 4) % 4;
  if (turns == fTurns) return;
  fTurns = turns;
  showTurned();
}

void GDView::showTurned() {
  const QTransform turn = QTransform().rotate(90.0 * fTurns);
  fImage = fTurns == 0 || fSource.isNull() ? fSource : fSource.transformed(turn);
  fFirst = fTurns == 0 || fFirstSource.isNull() ? fFirstSource : fFirstSource.transformed(turn);
  fPhoto = fTurns % 2 == 1 ? fSourcePhoto.transposed() : fSourcePhoto;
  // Only the whole photo is enlarged tile by tile; turned, its pixels are made of it turned.
  if (!fTilesInput || fTurns == 0) {
    fTiles->setInput(fTilesInput);
  } else {
    QVImageRef turned = GDViewTiles::createInput(fImage);
    fTiles->setInput(turned);
    if (turned) QVImageRelease(turned);
  }
  fTileClock.restart();
  update();
}

void GDView::setAlgorithm(const GDAlgorithmSettings& settings) {
  // Another method or its values: the tiles in view start over, and their trace's clock with them.
  if (!(settings == fAlgorithm)) fTileClock.restart();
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

void GDView::setStack(GDStackCtrlr* stack) {
  fStack = QVRef<GDStackCtrlr>::Retain(stack);
  ++fSettingsSerial;
  update();
}

QRectF GDView::shownPhotoRect() const {
  const QRectF whole(0, 0, fPhoto.width(), fPhoto.height());
  if (fCompare || !fStack) return whole;
  const GDStackBundleDocumentSize* size = fStack->documentSizeBundle();
  if (!size) return whole;
  const _QVRectF crop = size->documentSize().cropRect();
  const QRectF cut = QRectF(crop.x, crop.y, crop.width, crop.height).intersected(whole);
  return cut.isEmpty() ? whole : cut;
}

double GDView::outputPerPhoto() const {
  const QRectF shown = shownPhotoRect();
  return !fCompare && fOutput.isValid() && fOutput.width() > 0 && shown.width() > 0 ? fOutput.width() / shown.width()
                                                                                      : 1.0;
}

double GDView::wingInPhotoPixels() const {
  if (fCompare || !fStack || !fStack->wrapApplies()) return 0.0;
  return fStack->galleryWrapBundle()->thicknessPixels() / outputPerPhoto();
}

double GDView::displayScale() const {
  if (!fPhoto.isValid() || fPhoto.isEmpty()) return 1.0;
  if (fZoom > 0) return outputPerPhoto() * fZoom / 100.0;
  const QRectF shown = shownPhotoRect();
  const double wing = 2.0 * wingInPhotoPixels();
  const double fit =
      std::min(double(width() - 16) / (shown.width() + wing), double(height() - 16) / (shown.height() + wing));
  return std::max(fit, 1e-6);
}

double GDView::screenPictureScale(double screenPerOutput) const {
  // The screen's own scale while the picture fits the view (the fit, a small output zoomed);
  // past that the picture is made at the view's size and enlarged, its lines drawn apart.
  const QSize output = fOutput.isValid() && !fOutput.isEmpty() ? fOutput : fPhoto;
  const double side = std::max(output.width(), output.height());
  const double view = std::min<double>(std::max(width(), height()), kScreenPictureSide);
  return std::min(screenPerOutput, view / side);
}

QImage GDView::screenPicture(double scale, bool lines) {
  if (fCompare || !fStack || fImage.isNull()) return {};
  const GDStackBundleTiling* tiling = fStack->tilingBundle();
  if (!fStack->wrapApplies() && !(tiling && tiling->enabled() && tiling->showOverlay())) return {};
  if (fScreen.isNull() || fScreenImageKey != fImage.cacheKey() || fScreenSerial != fSettingsSerial ||
      std::abs(fScreenScale - scale) > 1e-9 || fScreenHasLines != lines) {
    fScreen = QImage();
    fScreenImageKey = fImage.cacheKey();
    fScreenSerial = fSettingsSerial;
    fScreenScale = scale;
    fScreenHasLines = lines;
    // The crop in the picture's pixels, brought to the output's size at the scale.
    const QSize output = fOutput.isValid() && !fOutput.isEmpty() ? fOutput : fPhoto;
    const QRectF crop = shownPhotoRect();
    const QSize size(std::max(1, int(std::lround(output.width() * scale))),
                     std::max(1, int(std::lround(output.height() * scale))));
    QRectF from;
    const QImage& base = paintedImage(crop, QSizeF(size), &from);
    const QImage cut = base.copy(from.toAlignedRect()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVImageRef input = HMImageDataProvider::createImageFromPicture(cut);
    QVImageRef drawn = nullptr;
    if (input && fStack->createScreenImage(input, scale, 1.0, &drawn, lines) == 0 && drawn) {
      QImage picture;
      if (QVPreviewSvc::pictureOfImage(drawn, &picture) == 0) {
        fScreen = picture;
        fScreenInset = QSize((picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2);
      }
    }
    if (drawn) QVImageRelease(drawn);
    if (input) QVImageRelease(input);
  }
  return fScreen;
}

QImage GDView::screenLines(const QRect& visible, double screenPerOutput) {
  if (!fStack || visible.isEmpty()) return {};
  const QRect picture = fPictureRect.toRect();
  if (!fLines.isNull() && fLinesSerial == fSettingsSerial && fLinesVisible == visible && fLinesPicture == picture &&
      std::abs(fLinesScale - screenPerOutput) < 1e-9)
    return fLines;
  fLines = QImage();
  fLinesSerial = fSettingsSerial;
  fLinesVisible = visible;
  fLinesPicture = picture;
  fLinesScale = screenPerOutput;
  // The picture's outlines at the screen's scale, only where the view shows them.
  const QSize output = fOutput.isValid() && !fOutput.isEmpty() ? fOutput : fPhoto;
  std::vector<_QVRectF> rects =
      fStack->screenOutlines(int32_t(std::lround(output.width() * screenPerOutput)),
                             int32_t(std::lround(output.height() * screenPerOutput)), screenPerOutput);
  if (rects.empty()) return {};
  for (_QVRectF& r : rects) {
    r.x += float(picture.x() - visible.x());
    r.y += float(picture.y() - visible.y());
  }
  QVImageRef clear = nullptr, drawn = nullptr;
  if (QVImageCreateWithParams2({0, 0, visible.width(), visible.height()}, 8, 4, kQVColorSpaceRGB, 1,
                               kQVImageDataSourceMemory, &clear) == 0 &&
      clear &&
      QVCoreFilterTileGridOverlay::drawOutlines(clear, rects, QVCoreFilterTileGridOverlay::lineWidthFor(1.0),
                                                QVCoreFilterTileGridOverlay::strokeWidthFor(1.0), &drawn) == 0 &&
      drawn) {
    QImage layer(visible.size(), QImage::Format_RGBA8888);
    if (!layer.isNull() && QVImageRead(drawn, {0, 0, visible.width(), visible.height()}, 0, 3, layer.bits(),
                                       int64_t(layer.bytesPerLine())) == 0)
      fLines = layer;
  }
  if (drawn) QVImageRelease(drawn);
  if (clear) QVImageRelease(clear);
  return fLines;
}

bool GDView::setSoftProof(const QString& profile, int intent, bool simulatePaperAndInk, bool gamutCheck) {
  fProof.reset();
  if (!profile.isEmpty()) {
    QVCoreViewColor color;
    color.proof = profile;
    color.proofIntent = intent;
    color.simulatePaperAndInk = simulatePaperAndInk;
    color.gamutCheck = gamutCheck;
    fProof = QVCoreViewDisplayCube::cubeFor(nullptr, color);
  }
  update();
  return profile.isEmpty() || fProof != nullptr;
}

void GDView::paintEvent(QPaintEvent* event) {
  if (!fProof) {
    QPainter painter(this);
    paintContent(painter, event->rect());
    return;
  }
  // The proof goes over everything shown: painted aside, turned through it, then put on screen.
  const qreal ratio = devicePixelRatioF();
  QImage proofed((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB888);
  proofed.setDevicePixelRatio(ratio);
  {
    QPainter aside(&proofed);
    paintContent(aside, rect());
  }
  fProof->apply(proofed);
  QPainter painter(this);
  painter.drawImage(event->rect(), proofed, QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

void GDView::paintContent(QPainter& painter, const QRect& area) {
  painter.fillRect(area, backgroundColor(fBackground));
  if (fImage.isNull() || !fPhoto.isValid()) return;
  const double scale = displayScale();
  const QRectF crop = shownPhotoRect();
  const double wing = wingInPhotoPixels();
  const QSizeF shown((crop.width() + 2 * wing) * scale, (crop.height() + 2 * wing) * scale);
  const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0, shown.width(),
                      shown.height());
  fPictureRect = target;
  fPhotoRect = target.adjusted(wing * scale, wing * scale, -wing * scale, -wing * scale);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const double screenPerOutput = scale / outputPerPhoto();
  const double pictureScale = screenPictureScale(screenPerOutput);
  const bool sharp = std::abs(pictureScale - screenPerOutput) < 1e-9;
  const QImage picture = screenPicture(pictureScale, sharp);
  if (!picture.isNull()) {
    // Made at the screen's scale, the picture is painted pixel for pixel on whole pixels (its
    // size may differ from the layout's by the rounding of the wings); made smaller, it is
    // enlarged into the layout's place.
    if (sharp) {
      fPictureRect = QRectF(std::round((width() - picture.width()) / 2.0), std::round((height() - picture.height()) / 2.0),
                            picture.width(), picture.height());
      fPhotoRect = fPictureRect.adjusted(fScreenInset.width(), fScreenInset.height(), -fScreenInset.width(),
                                         -fScreenInset.height());
    }
    painter.drawImage(fPictureRect, picture);
  } else {
    // A large photo at its fit is painted from the first picture: the same on the screen, far
    // fewer pixels to scale at every paint.
    QRectF from;
    const QImage& base = paintedImage(crop, fPhotoRect.size(), &from);
    painter.drawImage(fPhotoRect, base, from);
  }
  // The grid and the fold over an enlargement drawn on the photo, or over a picture made smaller
  // than the screen's: drawn sharp at the screen's scale where the view shows them.
  const bool enlarged = paintTiles(painter, fPhotoRect);
  if (!picture.isNull() && (enlarged || !sharp)) {
    const QRect visible = fPictureRect.toAlignedRect() & rect();
    const QImage lines = screenLines(visible, screenPerOutput);
    if (!lines.isNull()) painter.drawImage(visible.topLeft(), lines);
  }
  tracePicture();
}

void GDView::tracePicture() {
  if (!HMUtils::startupTraceEnabled()) return;
  const QPoint at = mapToGlobal(QPoint(0, 0));
  const auto place = [&at](const QRectF& r) {
    const QRect whole = r.toRect();
    return QStringLiteral("%1 %2 %3 %4").arg(at.x() + whole.x()).arg(at.y() + whole.y()).arg(whole.width()).arg(
        whole.height());
  };
  // What is drawn over the photo: the grid's columns and rows, or the wings' thickness on screen.
  QString drawn = QStringLiteral("plain");
  if (!fScreen.isNull() && !fCompare && fStack) {
    const GDStackBundleTiling* tiling = fStack->tilingBundle();
    if (fStack->wrapApplies())
      drawn = QStringLiteral("wrap %1").arg(std::lround(fPhotoRect.x() - fPictureRect.x()));
    else if (tiling)
      drawn = QStringLiteral("tiles %1x%2").arg(tiling->tileCols()).arg(tiling->tileRows());
  }
  const QString line =
      QStringLiteral("resize: view picture %1 photo %2 %3").arg(place(fPictureRect), place(fPhotoRect), drawn);
  if (line == fTraced) return;
  fTraced = line;
  HMUtils::extraLoggingForStartupCrash(line);
}

bool GDView::paintTiles(QPainter& painter, const QRectF& target) {
  // At a zoom, after, for an enlargement: the output's pixels in view. The whole photo is
  // enlarged; target shows its crop, whose corner lies at origin in the enlargement.
  const double outputPerPhoto = fPhoto.width() > 0 ? this->outputPerPhoto() : 0.0;
  const double screenPerOutput = fZoom / 100.0;
  const QRectF visible = target.intersected(QRectF(rect()));
  if (fZoom <= 0 || fCompare || !(outputPerPhoto > 1.0) || !fTiles->hasPhoto() || visible.isEmpty()) {
    fTiles->idle();
    return false;
  }
  const QRectF crop = shownPhotoRect();
  const QPoint origin(int(std::lround(crop.x() * outputPerPhoto)), int(std::lround(crop.y() * outputPerPhoto)));
  const int x = int(std::floor((visible.x() - target.x()) / screenPerOutput));
  const int y = int(std::floor((visible.y() - target.y()) / screenPerOutput));
  const int right = int(std::ceil((visible.right() - target.x()) / screenPerOutput));
  const int bottom = int(std::ceil((visible.bottom() - target.y()) / screenPerOutput));
  const QRect region(origin.x() + x, origin.y() + y, right - x, bottom - y);
  const QImage picture = fTiles->region(fAlgorithm, outputPerPhoto, region);
  if (!picture.isNull()) {
    const QRectF at(target.x() + x * screenPerOutput, target.y() + y * screenPerOutput,
                    picture.width() * screenPerOutput, picture.height() * screenPerOutput);
    painter.save();
    painter.setClipRect(target);
    painter.drawImage(at, picture);
    painter.restore();
  }
  if (!HMUtils::startupTraceEnabled()) return !picture.isNull();
  const QString line = QStringLiteral("resize: tiles %1 %2 of %3")
                           .arg(fTiles->generation())
                           .arg(fTiles->sharpTiles())
                           .arg(fTiles->tilesInView());
  if (line != fTracedTiles) {
    fTracedTiles = line;
    HMUtils::extraLoggingForStartupCrash(line + QStringLiteral(" %1 ms").arg(fTileClock.elapsed()));
  }
  return !picture.isNull();
}
