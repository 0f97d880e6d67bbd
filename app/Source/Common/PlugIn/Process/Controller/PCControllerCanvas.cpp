// The edit controller's crop and canvas steps: a committed crop, the canvas size dialog and the
// canvas change as one undo step, and the new-canvas dialog.
#include <QDialog>

#include <memory>

#include "HMCanvasSizeDialog.h"
#include "HMDoc.h"
#include "HMNewCanvasDialog.h"
#include "HMPluginMgr.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackCmdBundleCanvasSize.h"
#include "PCStackCmdBundleCrop.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreViewController.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {
// A crop rectangle that covers any canvas: the stack clips it to the picture.
constexpr _QVRectF kQVRectFInfinite{-500000.0f, -500000.0f, 1000000.0f, 1000000.0f};

// A density shown per centimetre is stored per the unit's figure divided by 2.54.
double StoredDensity(double density, int unit) { return unit == 2 ? density / 2.54 : density / 1.0; }
}  // namespace

// The crop bundle of the target layer's stack, made on demand, once no background job works on
// the document: 0; 1026 without a document; the bundle's code.
int PCController::cropStepBundle(PCStackCtrlr*& outStack, QVCoreStackBundle*& outBundle) {
  outStack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  outBundle = nullptr;
  if (!outStack) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  waitBackgroundJobs();
  if (int err = outStack->makeCropBundle(outBundle)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  return 0;
}

// A crop command's state before: the orientation, the bundle's settings and the document.
void PCController::beginCropStep(PCStackCmdBundleCrop& command, PCStackCtrlr* stack, QVCoreStackBundle* bundle) {
  command.mOrientationBefore = stack->orientation();
  command.loadOrigInfoFromBundle(bundle);
  command.setDocCtrlr(fDocCtrlr);
}

int PCController::applyCrop(const QVCoreStackCropInfo& crop) {
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = cropStepBundle(stack, bundle)) return err;
  auto command = std::make_unique<PCStackCmdBundleCrop>(stack, bundle->group(), bundle);
  beginCropStep(*command, stack, bundle);
  if (int err = stack->setCropInfo(crop)) return err;
  command->mOrientationAfter = stack->orientation();
  command->loadInfoFromBundle(bundle);
  // The crop is on screen already: the push only records it.
  command->setSkipFirstRedo(true);
  pushLayerCommand(command.release());
  return 0;
}

int PCController::resizeCanvasStep(const _QVRectF& after, double densityBefore, int unitsBefore, double densityAfter,
                                   int unitsAfter) {
  if (!(after.width >= 1.0f) || !(after.height >= 1.0f)) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = cropStepBundle(stack, bundle)) return err;
  auto command = std::make_unique<PCStackCmdBundleCanvasSize>(stack, bundle->group(), bundle);
  beginCropStep(*command, stack, bundle);
  QVQtCF::Ref<CFDictionaryRef> saved(bundle->createInfo());
  fDocCtrlr->setCanvasChanged(true);
  command->setCanvasRects(fDocCtrlr->canvasRect100(), after);
  command->setNavRefresh([this] { updateNavInfo(); });
  command->setDensities(StoredDensity(densityBefore, unitsBefore), unitsBefore, StoredDensity(densityAfter, unitsAfter),
                        unitsAfter);
  // The crop after covers the whole new canvas; the bundle goes back to what it was until the
  // push applies the after state.
  QVCoreStackCropInfo whole;
  whole.applied = true;
  whole.rect = kQVRectFInfinite;
  stack->setCropInfo(whole);
  command->mOrientationAfter = stack->orientation();
  command->loadInfoFromBundle(bundle);
  bundle->reloadInfo(saved.get());
  if (QVCoreViewController* view = coreViewController()) view->zoomToFit(false);
  if (QVCoreViewControllerNav* navigator = coreViewControllerNav()) navigator->zoomToFit(false);
  pushLayerCommand(command.release());
  return 0;
}

void PCController::onCanvasSize() {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!stack) return;
  const _QVRectF canvas = fDocCtrlr->canvasRect100();
  CanvasSizeAnswer answer;
  if (askCanvasSize) {
    answer = askCanvasSize(canvas);
  } else {
    HMCanvasSizeDialog dialog(fHost ? fHost->hostWindow() : nullptr, dynamic_cast<HMDoc*>(fDoc), &canvas);
    dialog.initialize();
    answer.resolutionBefore = dialog.mResolution;
    answer.unitBefore = dialog.mDensityUnit;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    const _QVSize size = dialog.canvasSize();
    answer.width = size.width;
    answer.height = size.height;
    answer.resolutionAfter = dialog.mResolution;
    answer.unitAfter = dialog.mDensityUnit;
  }
  if (!answer.accepted) return;
  resizeCanvasStep(_QVRectF{0, 0, float(answer.width), float(answer.height)}, answer.resolutionBefore,
                   answer.unitBefore, answer.resolutionAfter, answer.unitAfter);
}

void PCController::onNewCanvas() {
  HMNewCanvasDialog dialog(fHost ? fHost->hostWindow() : nullptr);
  if (dialog.exec() != 1 || !dialog.mPhotoLocation) return;
  QVRef<QVPhotoLocation> location(dialog.mPhotoLocation);
  dialog.mPhotoLocation = nullptr;
  if (location) HMPluginMgr::sharedInstance()->openDoc2(location.get());
}
