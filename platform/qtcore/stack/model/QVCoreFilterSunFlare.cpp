// The sun flare filter's choice of picture and its centre on the photo.
#include "QVCoreFilterSunFlare.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "model/QVStackCanvas.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackTexture.h"

std::shared_ptr<const QVStackTexture> QVCoreFilterSunFlare::loadFlare(const QVCoreStackItem* item) {
  return item ? QVCoreFilterTexturizer::loadPicture(QVCoreFilterTexturizer::kSunFlares,
                                                    QVCoreFilterTexturizer::category(item),
                                                    QVCoreFilterTexturizer::name(item),
                                                    QVCoreFilterTexturizer::user(item))
              : nullptr;
}

void QVCoreFilterSunFlare::center(const QVCoreStackItem* item, float& x, float& y) {
  x = y = 0.5f;
  if (!item) return;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("TexturizerCenter")));
  const _QVPointF at = item->paramQVPointF(key.get());
  if (std::isfinite(at.x)) x = std::clamp(at.x, 0.0f, 1.0f);
  if (std::isfinite(at.y)) y = std::clamp(at.y, 0.0f, 1.0f);
}

_QVPointF QVCoreFilterSunFlare::uncroppedCenterToCroppedCenter(QVCoreStackCtrlr& stack, _QVPointF shown,
                                                               bool fitToCanvas) {
  const auto held = [](double v) { return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.5f; };
  const _QVRectF layer = stack.filteredImageRectAt100();
  QVCoreStackDocCtrlr* doc = stack.docCtrlr();
  _QVRectF canvas{0, 0, 0, 0};
  if (!doc || !QVStackRecipeMaker::canvasOfLayer(stack, canvas) || !(layer.width > 0) || !(layer.height > 0))
    return _QVPointF{held(shown.x), held(shown.y)};
  // The frame the view shows, and the canvas's corner in it: a lone layer on a canvas of its own
  // is shown on the canvas; otherwise the view shows the bottom layer, which holds the canvas's
  // corner at the canvas rectangle's.
  const _QVRectF view = doc->filteredImageRectAt100();
  const _QVRectF whole = doc->canvasRect100();
  const bool onCanvas = doc->numLayers() == 1 && QVStackCanvasDiffers(whole, stack.origImageRectAt100());
  const double cornerX = onCanvas ? 0.0 : whole.x, cornerY = onCanvas ? 0.0 : whole.y;
  const double px = double(shown.x) * view.width, py = double(shown.y) * view.height;
  if (fitToCanvas && canvas.width > 0 && canvas.height > 0)
    return _QVPointF{held((px - cornerX) / canvas.width), held((py - cornerY) / canvas.height)};
  // In the layer's pixels: the canvas's corner there, less its corner in the shown frame.
  return _QVPointF{held((px - cornerX + canvas.x) / layer.width), held((py - cornerY + canvas.y) / layer.height)};
}
