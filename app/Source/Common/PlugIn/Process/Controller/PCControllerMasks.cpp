// The edit controller's mask commands on the target layer's mask: invert, reset, luminosity,
// copy and paste, each change one step on the module's undo stack.
#include <QByteArray>
#include <QCoreApplication>

#include <cmath>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCMenuController.h"
#include "PCMenuView.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackUndoCmdLayerMask.h"
#include "QVEffects.h"
#include "QVLog.h"

namespace {
QString MasksTr(const char* text) { return QCoreApplication::translate("PCController", text); }

constexpr uint32_t kRedOverlay = 0x7265644d;          // 'redM'
constexpr uint32_t kRedWhileBrushing = 0x72656442;   // 'redB'
constexpr uint32_t kGrey = 0x6772614d;               // 'graM'
constexpr uint32_t kRememberOverlay = 0x636d534f;    // 'cmSO'
constexpr uint32_t kRememberBrushing = 0x636d5242;   // 'cmRB'
constexpr uint32_t kRememberGrey = 0x636d5347;       // 'cmSG'

void Remember(uint32_t code) { HMSettings::sharedInstance()->setCurrentMaskMode(QVPreviewContentMode(code)); }

// The layer's pixels at 100 %, which its mask covers.
QSize LayerSize(const QVCoreStackLayer* layer) {
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return {};
  const _QVRectF rect = stack->origImageRectAt100();
  return QSize(int(std::lround(rect.width)), int(std::lround(rect.height)));
}
}  // namespace

QMenu* PCController::getMaskMenu() {
  PCMenuView* menus = fMenuController ? fMenuController->menuView() : nullptr;
  return menus ? menus->getMaskMenu() : nullptr;
}

bool PCController::canMaskLayer() const {
  return fMenusEnabled && fDocCtrlr && fDocCtrlr->targetLayer() && supportLayerOperations() &&
         HMHostConfig::sharedInstance()->supportsMaskMenu();
}

bool PCController::targetLayerHasMask() const { return canMaskLayer() && fDocCtrlr->targetLayer()->hasMask(); }

bool PCController::canPasteLayerMask() const { return canMaskLayer() && !fCopiedLayerMask.isNull(); }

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

void PCController::invertMask() {
  QVCoreStackLayer* layer = canMaskLayer() ? fDocCtrlr->targetLayer() : nullptr;
  if (!layer) return;
  // A layer without a mask is given one that shows it all, which then hides it all.
  const QImage mask = layer->hasMask() ? layer->mask() : QVCoreStackLayerMasks::revealAll(LayerSize(layer));
  if (mask.isNull()) return;
  setTargetLayerMask(QVCoreStackLayerMasks::inverted(mask), MasksTr("Invert Mask"));
}

void PCController::resetAllMasks() {
  if (!targetLayerHasMask()) return;
  setTargetLayerMask(QImage(), MasksTr("Reset Mask"));
}

void PCController::createLuminosityMask() {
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

void PCController::copyMask() {
  if (!targetLayerHasMask()) return;
  fCopiedLayerMask = fDocCtrlr->targetLayer()->mask();
}

void PCController::pasteMask() {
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

void PCController::updateMaskView() {
  if (!fDocCtrlr) return;
  uint32_t view = kQVEffectsMaskViewNone;
  if (isShowMaskEnabled()) view = fMaskContentMode == kGrey ? kQVEffectsMaskViewGrey : kQVEffectsMaskViewOverlay;
  if (view == fDocCtrlr->maskView()) return;
  fDocCtrlr->setMaskView(view);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: mask view %1")
                                             .arg(QString::fromLatin1(QByteArray::fromHex(QByteArray::number(view, 16)))));
}
