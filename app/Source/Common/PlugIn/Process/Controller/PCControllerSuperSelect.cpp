// The edit controller's super select addition: the parts picked become the mask of a new local
// adjustment of the target layer, inserted as one step.
#include <QCoreApplication>
#include <QImage>

#include "CBaseCore.h"

#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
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
