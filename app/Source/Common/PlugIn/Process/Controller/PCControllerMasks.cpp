// The edit controller's mask commands on the target layer's mask: invert, reset, luminosity, sky,
// copy and paste, each change one step on the module's undo stack.
#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IPCEditMenus.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackUndoCmdLayerMask.h"
#include "QVEffects.h"
#include "QVLog.h"

namespace {
QString MasksTr(const char* text) { return QCoreApplication::translate("PCController", text); }

constexpr uint32_t kRedOverlay = 0x7265644d;        // 'redM'
constexpr uint32_t kRedWhileBrushing = 0x72656442;  // 'redB'
constexpr uint32_t kGrey = 0x6772614d;              // 'graM'
constexpr uint32_t kRememberOverlay = 0x636d534f;   // 'cmSO'
constexpr uint32_t kRememberBrushing = 0x636d5242;  // 'cmRB'
constexpr uint32_t kRememberGrey = 0x636d5347;      // 'cmSG'

constexpr int kMasksSkySearchSide = 1024;

void Remember(uint32_t code) { HMSettings::sharedInstance()->setCurrentMaskMode(QVPreviewContentMode(code)); }

// The layer's pixels at 100 %, which its mask covers.
QSize LayerSize(const QVCoreStackLayer* layer) {
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return {};
  const _QVRectF rect = stack->origImageRectAt100();
  return QSize(int(std::lround(rect.width)), int(std::lround(rect.height)));
}

// A point of the canvas at 100 % in the pixels of the layer's mask: less the layer's origin, back
// through its transform about the middle of its render (p' = c + L (p - c) + t, L the scaled
// turn), then from the render's frame (the layer's develop as shown, cropped where it is) to the
// mask's, which the compositor fits over the render. outScale: mask pixels per canvas pixel.
QPointF CanvasToLayer(const QVCoreStackLayer* layer, QSize mask, QPointF canvas, double& outScale) {
  const _QVPointF origin = layer->origin();
  QPointF p = canvas - QPointF(origin.x, origin.y);
  PCStackCtrlr* stack = layer->stackCtrlr();
  const _QVRectF shown = stack ? stack->filteredImageRectAt100() : _QVRectF{0, 0, 0, 0};
  const QSizeF render = shown.width > 0 && shown.height > 0 ? QSizeF(shown.width, shown.height) : QSizeF(mask);
  double turned = 1.0;
  if (!layer->hasIdentityTransform()) {
    const QVOrientation t = layer->transform();
    const double a = double(t.angle) * M_PI / 180.0;
    const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
    const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
    const double det = l00 * l11 - l01 * l10;
    if (std::fabs(det) > 1e-9) {
      const QPointF c(render.width() * 0.5, render.height() * 0.5);
      const QPointF q = p - c - QPointF(t.translationX, t.translationY);
      turned = 1.0 / std::sqrt(std::fabs(det));
      p = c + QPointF((l11 * q.x() - l01 * q.y()) / det, (-l10 * q.x() + l00 * q.y()) / det);
    }
  }
  const double sx = double(mask.width()) / render.width(), sy = double(mask.height()) / render.height();
  outScale = turned * std::sqrt(sx * sy);
  return QPointF(p.x() * sx, p.y() * sy);
}
}  // namespace

QMenu* PCController::getMaskMenu() {
  return fMenuController ? fMenuController->getMaskMenu() : nullptr;
}

bool PCController::canMaskLayer() const {
  return fMenusEnabled && fDocCtrlr && fDocCtrlr->targetLayer() && supportLayerOperations() &&
         HMHostConfig::sharedInstance()->supportsMaskMenu();
}

bool PCController::targetLayerHasMask() const { return canMaskLayer() && fDocCtrlr->targetLayer()->hasMask(); }

bool PCController::canPasteLayerMask() const {
  return (canMaskLayer() || maskPixelsBundle()) && !fCopiedLayerMask.isNull();
}

int PCController::setTargetLayerMask(const QImage& mask, const QString& text) {
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  if (!layer) return 1026;
  // A mask's pixels are kept only by a layered photo: the one-time notice first.
  if (!showQvPhotoCreationWarning(false)) return 1007;
  const QImage before = layer->mask();
  QVCoreStackUndoCmdLayerMask::apply(fDocCtrlr, layer, mask);
  auto* command = new QVCoreStackUndoCmdLayerMask(fDocCtrlr, layer, before, layer->mask(), text);
  command->setSkipFirstRedo(true);
  ++fLayerMaskChangeCount;
  pushLayerCommand(command);
  return 0;
}

QPointF PCController::canvasToLayerMask(const QVCoreStackLayer* layer, QSize mask, QPointF canvas, double& outScale) {
  outScale = 1.0;
  return layer ? CanvasToLayer(layer, mask, canvas, outScale) : canvas;
}

int PCController::beginMaskStroke(QPointF canvas, const QVCoreStackMaskStroke::Brush& brush) {
  if (fMaskStroke) endMaskStroke();
  if (QVCoreStackBundle* bundle = maskPixelsBundle()) return beginBundleMaskStroke(bundle, canvas, brush);
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  const QSize size = LayerSize(layer);
  if (!layer || size.isEmpty()) return 1026;
  // No box here: it would take the drag's release. A mask's pixels are kept only by a layered
  // photo, and the save that makes one says so (the one-time notice).
  double scale = 1.0;
  const QPointF at = CanvasToLayer(layer, size, canvas, scale);
  QVCoreStackMaskStroke::Brush inLayer = brush;
  inLayer.radius = float(double(brush.radius) * scale);
  if (inLayer.kind == QVCoreStackMaskStroke::kRefine && inLayer.guide.isNull()) inLayer.guide = layerMaskGuide(layer, size);
  const QImage before = layer->hasMask() ? QVCoreStackLayerMasks::fitted(layer->mask(), size) : QImage();
  auto stroke = std::make_unique<QVCoreStackMaskStroke>(before, size, inLayer);
  if (stroke->isNull()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  fMaskStroke = std::move(stroke);
  fMaskStrokeBefore = layer->mask();
  fMaskStrokeLayer = layer;
  layer->AddRef();
  updateMaskView();
  if (!fMaskStroke->addPoint(at).isEmpty()) QVCoreStackUndoCmdLayerMask::apply(fDocCtrlr, layer, fMaskStroke->mask());
  fMaskStrokeShown = true;
  fMaskStrokeClock.start();
  return 0;
}

void PCController::continueMaskStroke(QPointF canvas, float sizeScale, float opacityScale) {
  if (fMaskStroke && fMaskStrokeBundle) return continueBundleMaskStroke(canvas, sizeScale, opacityScale);
  if (!fMaskStroke || !fMaskStrokeLayer) return;
  double scale = 1.0;
  const QPointF at = CanvasToLayer(fMaskStrokeLayer, fMaskStroke->mask().size(), canvas, scale);
  if (!fMaskStroke->addPoint(at, sizeScale, opacityScale).isEmpty()) fMaskStrokeShown = false;
  // Shown at most every kMaskStrokeShowMs: each showing copies the whole mask (the renders keep
  // the one shown before), 21 ms at 24 MP.
  if (!fMaskStrokeShown && fMaskStrokeClock.elapsed() >= kMaskStrokeShowMs) {
    QVCoreStackUndoCmdLayerMask::apply(fDocCtrlr, fMaskStrokeLayer, fMaskStroke->mask());
    fMaskStrokeShown = true;
    fMaskStrokeClock.restart();
  }
}

void PCController::endMaskStroke() {
  if (fMaskStroke && fMaskStrokeBundle) return endBundleMaskStroke();
  if (!fMaskStroke) return;
  std::unique_ptr<QVCoreStackMaskStroke> stroke = std::move(fMaskStroke);
  QVCoreStackLayer* layer = fMaskStrokeLayer;
  fMaskStrokeLayer = nullptr;
  const QImage before = fMaskStrokeBefore;
  fMaskStrokeBefore = QImage();
  // The layer still in the document: its stroke one step, the mask it had before (none included)
  // given back by undo.
  bool inDoc = false;
  for (int i = 0; fDocCtrlr && i < fDocCtrlr->numLayers(); ++i) inDoc = inDoc || fDocCtrlr->layerAtIndex(i) == layer;
  // The stroke's last part, not shown yet, first.
  if (inDoc && !fMaskStrokeShown) QVCoreStackUndoCmdLayerMask::apply(fDocCtrlr, layer, stroke->mask());
  fMaskStrokeShown = true;
  if (inDoc && stroke->changed()) {
    auto* command = new QVCoreStackUndoCmdLayerMask(fDocCtrlr, layer, before, stroke->mask(),
                                                    MasksTr(QVCoreStackMaskStroke::stepText(stroke->kind())));
    command->setSkipFirstRedo(true);
    ++fLayerMaskChangeCount;
    pushLayerCommand(command);
  }
  layer->Release();
  updateMaskView();
}

void PCController::invertMask() {
  if (QVCoreStackBundle* bundle = maskPixelsBundle()) {
    // A mask without pixels covers the whole photo: inverted, it covers none.
    const QImage pixels = bundle->maskGroup()->pixels();
    const _QVRectF whole = bundle->stackCtrlr()->origImageRectAt100();
    const QSize size =
        QVCoreStackMaskGroup::pixelsSizeFor(QSize(int(std::lround(whole.width)), int(std::lround(whole.height))));
    const QImage mask = pixels.isNull() ? QVCoreStackLayerMasks::revealAll(size) : pixels;
    if (!mask.isNull()) setTargetBundleMaskPixels(QVCoreStackLayerMasks::inverted(mask), MasksTr("Invert Mask"));
    return;
  }
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  if (!layer) return;
  // A layer without a mask is given one that shows it all, which then hides it all.
  const QImage mask = layer->hasMask() ? layer->mask() : QVCoreStackLayerMasks::revealAll(LayerSize(layer));
  if (mask.isNull()) return;
  setTargetLayerMask(QVCoreStackLayerMasks::inverted(mask), MasksTr("Invert Mask"));
}

void PCController::resetAllMasks() {
  if (maskPixelsBundle()) {
    setTargetBundleMaskPixels(QImage(), MasksTr("Reset Mask"));
    return;
  }
  if (!targetLayerHasMask()) return;
  setTargetLayerMask(QImage(), MasksTr("Reset Mask"));
}

void PCController::createLuminosityMask() {
  if (maskPixelsBundle()) {
    createBundleLuminosityMask();
    return;
  }
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return;
  QVCoreStackCreateImageParams params(QStringLiteral("luminosity_mask"), 1.0f);
  params.outputDepth = 8;
  QVCoreImage* render = nullptr;
  if (int err = stack->createImage(params, render)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  const QImage mask = QVCoreStackLayerMasks::luminosity(render, LayerSize(layer));
  render->Release();
  if (mask.isNull()) return;
  setTargetLayerMask(mask, MasksTr("Luminosity Mask"));
}

void PCController::createSkyMask() {
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return;
  const QSize size = LayerSize(layer);
  // The sky is looked for on a small render, as the develop render's sky replacement does.
  const int longer = std::max(size.width(), size.height());
  const float scale = longer > kMasksSkySearchSide ? float(kMasksSkySearchSide) / float(longer) : 1.0f;
  QVCoreStackCreateImageParams params(QStringLiteral("sky_mask"), scale);
  params.outputDepth = 8;
  QVCoreImage* render = nullptr;
  if (int err = stack->createImage(params, render)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  const QImage mask = QVCoreStackLayerMasks::sky(render, size);
  render->Release();
  if (mask.isNull()) {
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: sky mask none"));
    return;
  }
  setTargetLayerMask(mask, MasksTr("Sky Mask"));
}

void PCController::copyMask() {
  if (QVCoreStackBundle* bundle = maskPixelsBundle()) {
    const QImage pixels = bundle->maskGroup()->pixels();
    if (!pixels.isNull()) fCopiedLayerMask = pixels;
    return;
  }
  if (!targetLayerHasMask()) return;
  fCopiedLayerMask = fDocCtrlr->targetLayer()->mask();
}

void PCController::pasteMask() {
  if (QVCoreStackBundle* bundle = maskPixelsBundle()) {
    if (fCopiedLayerMask.isNull()) return;
    const _QVRectF whole = bundle->stackCtrlr()->origImageRectAt100();
    const QSize size =
        QVCoreStackMaskGroup::pixelsSizeFor(QSize(int(std::lround(whole.width)), int(std::lround(whole.height))));
    setTargetBundleMaskPixels(QVCoreStackLayerMasks::fitted(fCopiedLayerMask, size), MasksTr("Paste Mask"));
    return;
  }
  QVCoreStackLayer* layer = canPasteLayerMask() ? fDocCtrlr->targetLayer() : nullptr;
  if (!layer) return;
  // A mask copied from a layer of another size is stretched over this one.
  setTargetLayerMask(QVCoreStackLayerMasks::fitted(fCopiedLayerMask, LayerSize(layer)), MasksTr("Paste Mask"));
}

void PCController::showRedOverlayMask(bool show) {
  fMaskContentMode = kRedOverlay;
  if (show) Remember(kRememberOverlay);
  updateMaskView();
}

void PCController::showRedOverlayMaskWhileBrushing(bool show) {
  fMaskContentMode = kRedWhileBrushing;
  if (show) Remember(kRememberBrushing);
  updateMaskView();
}

void PCController::showGrayscaleMask() {
  fMaskContentMode = kGrey;
  Remember(kRememberGrey);
  updateMaskView();
}

void PCController::restoreCurrentMaskMode() {
  const uint32_t remembered = uint32_t(HMSettings::sharedInstance()->currentMaskMode());
  if (remembered == kRememberOverlay)
    showRedOverlayMask(true);
  else if (remembered == kRememberBrushing)
    showRedOverlayMaskWhileBrushing(true);
  else
    showGrayscaleMask();
}

void PCController::showClippingView2(bool show) {
  if (fHost) fHost->setShowClippingEnabled(show);
}

void PCController::showFocusPeakingView2(bool show) {
  if (fHost) fHost->setShowFocusPeakingEnabled(show);
}

void PCController::onShowClippingView() {
  if (fHost) fHost->setShowClippingEnabled(!fHost->isShowClippingEnabled());
}

void PCController::onShowFocusPeakingView() {
  if (fHost) fHost->setShowFocusPeakingEnabled(!fHost->isShowFocusPeakingEnabled());
}

void PCController::updateMaskView() {
  if (!fDocCtrlr) return;
  uint32_t view = kQVEffectsMaskViewNone;
  if (isShowMaskEnabled()) view = fMaskContentMode == kGrey ? kQVEffectsMaskViewGrey : kQVEffectsMaskViewOverlay;
  // The red overlay while brushing shows during a stroke of the mask brush, Show Mask on or not.
  if (fMaskContentMode == kRedWhileBrushing && fMaskStroke) view = kQVEffectsMaskViewOverlay;
  if (view == fDocCtrlr->maskView()) return;
  fDocCtrlr->setMaskView(view);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: mask view %1")
            .arg(QString::fromLatin1(QByteArray::fromHex(QByteArray::number(view, 16)))));
}
