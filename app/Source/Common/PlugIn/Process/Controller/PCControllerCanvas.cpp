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
#include "PCStackCmdBundleInsertRetouchFill.h"
#include "PCStackCmdBundleInsertRetouchFill2.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVCoreViewController.h"
#include "QVGeometry.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {
// A crop rectangle that covers any canvas: the stack clips it to the picture.
constexpr _QVRectF kQVRectFInfinite{-500000.0f, -500000.0f, 1000000.0f, 1000000.0f};
// How near (pixels at 100 %) a turned crop's box may come to the photo's edges and need no fill.
constexpr float kFillTolerance = 0.1f;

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

PCStackCmdBundleInsertRetouchFill* PCController::createRetouchFillCmd(const QVCoreStackCropInfo& after,
                                                                      const QVCoreStackCropInfo& /*before*/,
                                                                      QVCoreStackBundle* /*cropBundle*/) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!stack) {
    PC_LOG_FAILURE(1026);
    return nullptr;
  }
  // The photo's pixels are what the stack loaded: the area a crop reaches past them is the fill's.
  const _QVRectF loaded = stack->origImageRectAt100();
  const _QVRectF bounds = PCStackCmdBundleInsertRetouchFill::calcCropBounds(after, loaded);
  if (QVRectFEqual2(bounds, loaded, kFillTolerance)) return nullptr;
  const bool hadGroup = stack->groupWithClassID(int(PCModel::kGroupRetouch)) != nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeRetouchGroup(group)) {
    PC_LOG_FAILURE(err);
    return nullptr;
  }
  QVCoreStackBundle* made = nullptr;
  if (int err = stack->createBundleInstance(PCModel::kBundleRetouchFill, made)) {
    PC_LOG_FAILURE(err);
    return nullptr;
  }
  QVRef<QVCoreStackBundle> fill(made);
  if (QVCoreStackItem* item = fill->stackItemAtIndex(0)) {
    const struct {
      CFStringRef key;
      float value;
    } values[] = {{CFSTR("FillLoadedX"), loaded.x},         {CFSTR("FillLoadedY"), loaded.y},
                  {CFSTR("FillLoadedWidth"), loaded.width}, {CFSTR("FillLoadedHeight"), loaded.height},
                  {CFSTR("FillBoundsX"), bounds.x},         {CFSTR("FillBoundsY"), bounds.y},
                  {CFSTR("FillBoundsWidth"), bounds.width}, {CFSTR("FillBoundsHeight"), bounds.height}};
    for (const auto& v : values) item->setParamFloat(v.key, v.value);
  }
  auto* command = new PCStackCmdBundleInsertRetouchFill(stack, group, fill.get());
  command->setBeforeArea(loaded);
  command->setAfterArea(bounds);
  command->setMadeGroup(!hadGroup);
  return command;
}

int PCController::applyCrop(const QVCoreStackCropInfo& crop, bool fill, const QVCoreStackCropPresetInfo* preset) {
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = cropStepBundle(stack, bundle)) return err;
  auto command = std::make_unique<PCStackCmdBundleCrop>(stack, bundle->group(), bundle);
  beginCropStep(*command, stack, bundle);
  // A filled crop is one step of the whole document, from the state before the fill.
  std::unique_ptr<PCStackCmdBundleInsertRetouchFill2> whole;
  if (fill) {
    QVCoreStackCropInfo before;
    stack->cropInfo(before);
    // The state before is taken before the fill's group is made: its undo leaves no empty group.
    whole = std::make_unique<PCStackCmdBundleInsertRetouchFill2>();
    whole->setDocCtrlr(fDocCtrlr);
    if (whole->loadBefore()) whole.reset();
    std::unique_ptr<PCStackCmdBundleInsertRetouchFill> made(createRetouchFillCmd(crop, before, bundle));
    if (!made) whole.reset();
    if (made) {
      made->redo();
      command->setRetouchFillCmd(made.release());
    }
  }
  if (int err = preset ? stack->setCropAndPresetInfo(crop, *preset) : stack->setCropInfo(crop)) {
    if (PCStackCmdBundleInsertRetouchFill* made = command->retouchFillCmd()) made->undo();
    return err;
  }
  command->mOrientationAfter = stack->orientation();
  command->loadInfoFromBundle(bundle);
  PCStackCmdBundleInsertRetouchFill* attached = command->retouchFillCmd();
  if (whole && attached && whole->loadAfter() == 0) {
    whole->setText(attached->bundle()->displayName());
    whole->setSkipFirstRedo(true);
    command.reset();
    pushLayerCommand(whole.release());
    return 0;
  }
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
