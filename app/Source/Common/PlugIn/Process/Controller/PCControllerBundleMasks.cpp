// The edit controller's work on a bundle's own mask (a local adjustment's, an effect's): brush
// strokes, invert, reset, copy and paste of its painted pixels, each one step on the module's stack;
// the adjustment brush's own local adjustment.
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "HMUtils.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
QString BundleMasksTr(const char* text) { return QCoreApplication::translate("PCController", text); }

// The photo as oriented at 100 %, which a bundle mask's pixels cover.
QSize OrientedPhoto(QVCoreStackCtrlr* stack) {
  if (!stack) return {};
  const _QVRectF whole = stack->origImageRectAt100();
  return QSize(int(std::lround(whole.width)), int(std::lround(whole.height)));
}

// The bundle's mask changed by the change (true when it changed something), loaded through its
// stack so the change is announced (the renders follow); 0 or the stack's code.
template <typename Change>
int LoadBundleMask(QVCoreStackCtrlr* stack, QVCoreStackBundle* bundle, const Change& change) {
  QVRef<QVCoreStackBundle> copy(bundle->createCopy());
  if (!copy || !copy->maskGroup()) return 1026;
  if (!change(copy->maskGroup())) return 0;
  QVQtCF::Ref<CFDictionaryRef> info(copy->createInfo());
  return stack->reloadBundle(bundle, info.get());
}

// The bundle's mask with new painted pixels.
int LoadBundleMaskPixels(QVCoreStackCtrlr* stack, QVCoreStackBundle* bundle, const QImage& pixels) {
  return LoadBundleMask(stack, bundle, [&pixels](QVCoreStackMaskGroup* mask) { return mask->setPixels(pixels); });
}

// The stack's 8-bit render of its frame at 100 % (released by the caller), and that frame's size;
// null when it cannot be made (1007, a render given up, is not logged).
QVCoreImage* RenderedFrame(QVCoreStackCtrlr* stack, const QString& name, QSize& render) {
  const _QVRectF shown = stack->filteredImageRectAt100();
  render = QSize(std::max(1, int(std::lround(shown.width))), std::max(1, int(std::lround(shown.height))));
  QVCoreStackCreateImageParams params(name, 1.0f);
  params.outputDepth = 8;
  QVCoreImage* made = nullptr;
  if (int err = stack->createImage(params, made)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return nullptr;
  }
  return made;
}

// The photo's colours over a mask of size (the smart brush's guide); null when no render is made.
QImage SmartGuide(QVCoreStackCtrlr* stack, const QSize& photo, const QSize& size) {
  QSize render;
  QVCoreImage* made = RenderedFrame(stack, QStringLiteral("smart_brush_guide"), render);
  if (!made) return {};
  const QImage colours = QVCoreStackLayerMasks::colours(made);
  made->Release();
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  return QVCoreStackLayerMasks::ofRenderFrame(colours, photo, size, crop);
}
}  // namespace

QImage PCController::layerMaskGuide(const QVCoreStackLayer* layer, QSize size) {
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack || size.isEmpty()) return {};
  QSize render;
  QVCoreImage* made = RenderedFrame(stack, QStringLiteral("refine_brush_guide"), render);
  if (!made) return {};
  const QImage colours = QVCoreStackLayerMasks::colours(made);
  made->Release();
  return colours.isNull() ? QImage() : colours.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QVCoreStackBundle* PCController::maskPixelsBundle() const {
  QVCoreStackBundle* bundle = fMenusEnabled && fDocCtrlr ? fDocCtrlr->targetBundle() : nullptr;
  if (!bundle || !bundle->maskKeepsPixels()) return nullptr;
  return bundle->stackCtrlr() && bundle->stackCtrlr()->containsBundle(bundle) ? bundle : nullptr;
}

int PCController::makeBrushAdjustment() {
  PCStackCtrlr* stack = fMenusEnabled && fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!stack) return 1026;
  QVCoreStackBundle* target = maskPixelsBundle();
  QVCoreStackGroup* adjustments = stack->adjustmentGroup();
  if (target && adjustments && target->stackCtrlr() == stack && QVCoreStackGroupFromBundle(target) == adjustments)
    return 0;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeAdjustmentGroup(group)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVCoreStackBundle* made = nullptr;
  if (int err = stack->createBundleInstance(stack->newAdjustmentBundleID(), made)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const QVRef<QVCoreStackBundle> held(made);
  // Above the others, as the Local tab's Add puts a new one.
  auto* insert = new QVCoreStackCmdBundleInsert(stack, group, made, 0);
  insert->setText(BundleMasksTr("Add Adjustment"));
  pushLayerCommand(insert);
  stack->setTargetBundle(group->bundleAtIndex(0));
  if (maskPixelsBundle() != group->bundleAtIndex(0)) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: brush adjustment made"));
  return 0;
}

int PCController::setTargetBundleMaskPixels(const QImage& pixels, const QString& text) {
  return changeTargetBundleMask([&pixels](QVCoreStackMaskGroup* mask) { return mask->setPixels(pixels); }, text);
}

int PCController::setTargetBundleColorMask(const QVCoreStackMaskBundleColor& color, const QString& text) {
  const int err =
      changeTargetBundleMask([&color](QVCoreStackMaskGroup* mask) { return mask->setColorBundle(color); }, text);
  if (HMUtils::startupTraceEnabled()) {
    static const char* const kinds[] = {"empty", "pixels", "white", "black"};
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: colour mask %1 %2 categories %3 segments %4%5%6%7")
            .arg(err)
            .arg(QLatin1String(kinds[int(color.kind())]))
            .arg(color.aiQuickMaskCategories().size())
            .arg(color.aiQuickMaskSelection().size())
            .arg(color.inverted() ? QStringLiteral(" painted out") : QString())
            .arg(!color.keepBrushMask().isNull() && !color.dropBrushMask().isNull() ? QStringLiteral(" strokes")
                                                                                     : QString())
            .arg(color.refineEdge() ? QStringLiteral(" refined") : QString()));
  }
  return err;
}

int PCController::changeTargetBundleMask(const std::function<bool(QVCoreStackMaskGroup*)>& change,
                                         const QString& text) {
  QVCoreStackBundle* bundle = maskPixelsBundle();
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  auto command = std::make_unique<QVCoreStackCmdBundleChange>(stack, bundle->group(), bundle);
  command->loadOrigInfoFromBundle(bundle);
  if (int err = LoadBundleMask(stack, bundle, change)) {
    QV_LOG_EVENT(err);
    return err;
  }
  command->loadInfoFromBundle(bundle);
  if (CFEqual(command->origInfo(), command->info())) return 0;
  command->setText(text);
  command->setSkipFirstRedo(true);
  pushLayerCommand(command.release());
  return 0;
}

QPointF PCController::canvasToBundleMask(QPointF canvas, QSize mask, double& outScale) const {
  return canvasToBundleMask(fMaskStrokeBundle, fMaskStrokePhoto, canvas, mask, outScale);
}

QPointF PCController::canvasToBundleMask(const QVCoreStackBundle* bundle, QSize photo, QPointF canvas, QSize mask,
                                         double& outScale) const {
  // First into the frame of the layer's render (the crop's frame), then into the photo as oriented
  // (where the render shows nothing, through the crop's turn about its centre), then into the
  // mask's pixels.
  QVCoreStackCtrlr* stack = bundle ? bundle->stackCtrlr() : nullptr;
  outScale = 1.0;
  if (!stack || photo.isEmpty() || mask.isEmpty()) return canvas;
  const _QVRectF shown = stack->filteredImageRectAt100();
  const QSize render(std::max(1, int(std::lround(shown.width))), std::max(1, int(std::lround(shown.height))));
  double layerScale = 1.0;
  const QPointF q = canvasToLayerMask(fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr, render, canvas, layerScale);
  const double kx = double(mask.width()) / photo.width(), ky = double(mask.height()) / photo.height();
  // Through the map the render samples the photo by (crop, transform and orientation), so the
  // stroke lands where the adjustment shows it.
  QPointF inPhoto;
  double photoScale = 1.0;
  if (auto* pc = dynamic_cast<PCStackCtrlr*>(stack); pc && pc->photoPointOfCanvas(q, inPhoto, photoScale) == 0) {
    outScale = layerScale * photoScale * std::sqrt(kx * ky);
    return QPointF(inPhoto.x() * kx, inPhoto.y() * ky);
  }
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  QPointF centre(photo.width() * 0.5, photo.height() * 0.5);
  double angle = 0;
  if (crop.applied && !crop.isEmpty()) {
    centre = QPointF(crop.rect.x + crop.rect.width * 0.5, crop.rect.y + crop.rect.height * 0.5);
    angle = double(crop.angle) * M_PI / 180.0;
  }
  const QPointF d = q - QPointF(render.width() * 0.5, render.height() * 0.5);
  const double c = std::cos(angle), s = std::sin(angle);
  const QPointF oriented = centre + QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
  outScale = layerScale * std::sqrt(kx * ky);
  return QPointF(oriented.x() * kx, oriented.y() * ky);
}

int PCController::beginBundleMaskStroke(QVCoreStackBundle* bundle, QPointF canvas,
                                        const QVCoreStackMaskStroke::Brush& brush) {
  QVCoreStackCtrlr* stack = bundle->stackCtrlr();
  const QSize photo = OrientedPhoto(stack);
  const QSize size = QVCoreStackMaskGroup::pixelsSizeFor(photo);
  if (size.isEmpty()) return 1026;
  // A mask not painted yet covers the whole photo, so painting out starts from all of it; painting
  // in starts from none of it: the adjustment then acts only where it is painted.
  const QImage pixels = bundle->maskGroup()->pixels();
  QImage before;
  if (!pixels.isNull()) {
    before = QVCoreStackLayerMasks::fitted(pixels, size);
  } else if (brush.paintIn) {
    before = QImage(size, QImage::Format_Grayscale8);
    before.fill(0);
  }
  fMaskStrokeBundle = bundle;
  bundle->AddRef();
  fMaskStrokePhoto = photo;
  double scale = 1.0;
  const QPointF at = canvasToBundleMask(canvas, size, scale);
  QVCoreStackMaskStroke::Brush inMask = brush;
  inMask.radius = float(double(brush.radius) * scale);
  if (inMask.kind == QVCoreStackMaskStroke::kRefine && inMask.guide.isNull()) {
    // The refine fits the mask to the photo's colours, not to those the adjustment gives its own
    // part: the guide is rendered with the bundle off.
    const bool enabled = bundle->enabled();
    bundle->setEnabled(false);
    inMask.guide = SmartGuide(stack, photo, size);
    bundle->setEnabled(enabled);
  } else if (inMask.smart && inMask.guide.isNull()) {
    inMask.guide = SmartGuide(stack, photo, size);
  }
  auto stroke = std::make_unique<QVCoreStackMaskStroke>(before, size, inMask);
  if (stroke->isNull()) {
    bundle->Release();
    fMaskStrokeBundle = nullptr;
    QV_LOG_EVENT(1003);
    return 1003;
  }
  auto* command = new QVCoreStackCmdBundleChange(stack, bundle->group(), bundle);
  command->loadOrigInfoFromBundle(bundle);
  fMaskStrokeCommand = command;
  fMaskStroke = std::move(stroke);
  updateMaskView();
  if (!fMaskStroke->addPoint(at).isEmpty()) LoadBundleMaskPixels(stack, bundle, fMaskStroke->mask());
  fMaskStrokeShown = true;
  fMaskStrokeClock.start();
  return 0;
}

void PCController::continueBundleMaskStroke(QPointF canvas, float sizeScale, float opacityScale) {
  double scale = 1.0;
  const QPointF at = canvasToBundleMask(canvas, fMaskStroke->mask().size(), scale);
  if (!fMaskStroke->addPoint(at, sizeScale, opacityScale).isEmpty()) fMaskStrokeShown = false;
  // Shown at most every kMaskStrokeShowMs, as the layer's.
  QVCoreStackCtrlr* stack = fMaskStrokeBundle->stackCtrlr();
  if (!fMaskStrokeShown && fMaskStrokeClock.elapsed() >= kMaskStrokeShowMs && stack &&
      stack->containsBundle(fMaskStrokeBundle)) {
    LoadBundleMaskPixels(stack, fMaskStrokeBundle, fMaskStroke->mask());
    fMaskStrokeShown = true;
    fMaskStrokeClock.restart();
  }
}

void PCController::endBundleMaskStroke() {
  std::unique_ptr<QVCoreStackMaskStroke> stroke = std::move(fMaskStroke);
  std::unique_ptr<QUndoCommand> owned(fMaskStrokeCommand);
  fMaskStrokeCommand = nullptr;
  QVCoreStackBundle* bundle = fMaskStrokeBundle;
  fMaskStrokeBundle = nullptr;
  QVCoreStackCtrlr* stack = bundle->stackCtrlr();
  // The bundle still in its stack: the stroke's last part first, then the stroke one step whose
  // undo gives back the settings before (the mask without pixels included).
  const bool inStack = stack && stack->containsBundle(bundle);
  if (inStack && !fMaskStrokeShown) LoadBundleMaskPixels(stack, bundle, stroke->mask());
  fMaskStrokeShown = true;
  auto* command = static_cast<QVCoreStackCmdBundleChange*>(owned.get());
  if (inStack && stroke->changed() && command) {
    command->loadInfoFromBundle(bundle);
    command->setText(BundleMasksTr(QVCoreStackMaskStroke::stepText(stroke->kind())));
    command->setSkipFirstRedo(true);
    pushLayerCommand(owned.release());
  }
  bundle->Release();
  updateMaskView();
}

int PCController::setTargetBundleMaskEdge(const QVCoreStackMaskStroke::Brush& brush, const QString& text) {
  QVCoreStackBundle* bundle = maskPixelsBundle();
  if (!bundle) return 1026;
  // A mask not painted yet has no edge to work on.
  const QImage pixels = bundle->maskGroup()->pixels();
  if (pixels.isNull()) return 0;
  const QImage edged = QVCoreStackMaskStroke::edgeTarget(pixels, brush);
  if (edged.isNull()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  return setTargetBundleMaskPixels(edged, text);
}

void PCController::createBundleLuminosityMask() {
  QVCoreStackBundle* bundle = maskPixelsBundle();
  auto* stack = bundle ? dynamic_cast<PCStackCtrlr*>(bundle->stackCtrlr()) : nullptr;
  if (!stack) return;
  const QSize photo = OrientedPhoto(stack);
  const QSize size = QVCoreStackMaskGroup::pixelsSizeFor(photo);
  if (size.isEmpty()) return;
  QSize render;
  QVCoreImage* made = RenderedFrame(stack, QStringLiteral("luminosity_mask"), render);
  if (!made) return;
  const QImage luminosity = QVCoreStackLayerMasks::luminosity(made, render);
  made->Release();
  if (luminosity.isNull()) return;
  // Each pixel of the mask from the render's pixel where the crop shows that place of the photo.
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  const QImage mask = QVCoreStackLayerMasks::ofRenderFrame(luminosity, photo, size, crop);
  if (mask.isNull()) return;
  setTargetBundleMaskPixels(mask, BundleMasksTr("Luminosity Mask"));
}
