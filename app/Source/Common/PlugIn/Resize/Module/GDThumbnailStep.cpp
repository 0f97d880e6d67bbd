// A photo's resize settings on its cached picture: the settings stack read without pixels, the
// picture brought to the settings' turn and crop, then the screen render's wings or grid.
#include "GDThumbnailStep.h"

#include <QColorSpace>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "GDController.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "HMImageDataProvider.h"
#include "QVImage.h"
#include "QVPreviewSettingsRender.h"
#include "QVPreviewSvc.h"

void GDThumbnailStep::install() { QVPreviewSettingsRender::setResizeStep(&GDThumbnailStep::apply); }

int GDThumbnailStep::apply(const QByteArray& settings, QImage& picture) {
  if (settings.isEmpty() || picture.isNull()) return 0;
  if (!GDController::isResizeSettings(settings)) return 1005;
  QVRef<GDStackCtrlr> stack = GDController::makeStack(settings);
  const GDStackBundleDocumentSize* size = stack ? stack->documentSizeBundle() : nullptr;
  if (!size) return 1005;
  const int turns = GDController::turnsOf(stack->orientation());
  const GDStackBundleTiling* tiling = stack->tilingBundle();
  const bool overlays = stack->wrapApplies() || (tiling && tiling->enabled() && tiling->showOverlay());
  // The settings stand on the picture the archive names (turned as they are); one that names
  // none stands on this picture.
  const _QVRectF base = stack->baseImageRectAt100();
  const QImage turned = turns == 0 ? picture : picture.transformed(QTransform().rotate(90.0 * turns));
  const bool known = base.width > 1 && base.height > 1;
  const double perBase = known ? double(turned.width()) / base.width : 1.0;
  const _QVRectF crop = size->documentSize().cropRect();
  QRect cut = turned.rect();
  if (known && crop.width > 0 && crop.height > 0) {
    const QRectF scaled(crop.x * perBase, crop.y * perBase, crop.width * perBase, crop.height * perBase);
    const QRect inside = scaled.toAlignedRect().intersected(turned.rect());
    if (!inside.isEmpty()) cut = inside;
  }
  if (turns == 0 && cut == turned.rect() && !overlays) return 0;
  QImage shown = turned.copy(cut);
  if (overlays) {
    // The output's shape at the picture's scale, then the screen render's wings or grid over it.
    const _QVRect output = stack->outputBounds();
    if (output.width <= 0 || output.height <= 0) return 1005;
    const double scale = double(shown.width()) / output.width;
    const QSize at(std::max(1, int(std::lround(output.width * scale))),
                   std::max(1, int(std::lround(output.height * scale))));
    if (at != shown.size()) shown = shown.scaled(at, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVImageRef input = HMImageDataProvider::createImageFromPicture(shown);
    if (!input) return 1002;
    QVImageRef drawn = nullptr;
    int err = stack->createScreenImage(input, scale, 1.0, &drawn, true);
    QImage made;
    if (err == 0 && drawn) err = QVPreviewSvc::pictureOfImage(drawn, &made);
    if (drawn) QVImageRelease(drawn);
    QVImageRelease(input);
    if (err) return err;
    if (made.isNull()) return 1002;
    shown = made;
  }
  // Within the picture's own long side: the wings add to it.
  const int side = std::max(picture.width(), picture.height());
  if (std::max(shown.width(), shown.height()) > side)
    shown = shown.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  shown.setColorSpace(picture.colorSpace());
  picture = shown;
  return 0;
}
