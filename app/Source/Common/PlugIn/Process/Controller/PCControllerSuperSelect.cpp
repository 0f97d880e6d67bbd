// The edit controller's super select addition: the parts picked become the mask of a new local
// adjustment of the target layer, inserted as one step; the feather of the target's mask after it.
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <memory>

#include "CBaseCore.h"

#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"

int PCController::addSuperSelectAdjustment(const QImage& mask) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QImage pixels = quickMaskPixelsOf(mask, false);
  endQuickMaskStrokes();
  if (!stack || pixels.isNull()) return 1026;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeAdjustmentGroup(group)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVCoreStackBundle* made = nullptr;
  if (int err = stack->createBundleInstance(PCModel::kBundleAdjustmentNew, made)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const QVRef<QVCoreStackBundle> held(made);
  QVCoreStackMaskGroup* masks = made->maskGroup();
  if (!masks || !masks->setPixels(pixels)) return 1005;
  auto* insert = new QVCoreStackCmdBundleInsert(stack, group, made, 0);
  insert->setText(QCoreApplication::translate("PCController", "Super Select"));
  pushLayerCommand(insert);
  stack->setTargetBundle(group->bundleAtIndex(0));
  switchToLocalAdjustments();
  return 0;
}

int PCController::targetMaskFeather() const {
  const PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QVCoreStackBundle* bundle = stack ? stack->targetBundle() : nullptr;
  const QVCoreStackMaskGroup* mask = bundle ? bundle->maskGroup() : nullptr;
  return mask ? mask->feather() : -1;
}

int PCController::featherTargetMask(int value, bool final) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackBundle* bundle = stack ? stack->targetBundle() : nullptr;
  QVCoreStackMaskGroup* mask = bundle ? bundle->maskGroup() : nullptr;
  // A gesture begun on another bundle (the target changed under it) is dropped unpushed.
  if (fFeatherStep && fFeatherStep->bundle() != bundle) fFeatherStep.reset();
  if (!mask) return 1026;
  if (!fFeatherStep) {
    fFeatherStep = std::make_unique<QVCoreStackCmdBundleChange>(stack, bundle->group(), bundle);
    fFeatherStep->loadOrigInfoFromBundle(bundle);
  }
  if (mask->setFeather(std::max(0, value))) docModelChanged(false);
  if (!final) return 0;
  std::unique_ptr<QVCoreStackCmdBundleChange> step = std::move(fFeatherStep);
  if (bundle->compareInfo(step->origInfo())) {
    docModelChanged(false);
    return 0;
  }
  step->loadInfoFromBundle(bundle);
  step->setLabelText(QCoreApplication::translate("PCController", "Mask Feather %1").arg(mask->feather()));
  step->setAlreadyApplied(true);
  pushLayerCommand(step.release());
  docModelChanged(false);
  return 0;
}
