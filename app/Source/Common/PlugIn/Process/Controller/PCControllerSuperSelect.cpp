// The edit controller's super select addition: the parts picked become the mask of a new local
// adjustment or effect filter of the target layer, inserted as one step; the feather of the
// target's mask after it.
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <memory>

#include "CBaseCore.h"

#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCUndoCmdSuperSelectAddFilter.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"

namespace {
// Turns a picked mask image into the colour mask of a new filter on the target layer, either added
// as an undoable step or shown as a temporary preview, and changes the feather of the target
// filter's mask. Adding and previewing both start at superSelectColorMask and build no filter when
// it fails. A preview is held in fSuperSelectPreview, with a flag for whether its group was made
// for it, until endSuperSelectPreview takes both out. A feather gesture keeps its open step in
// fFeatherStep from call to call until the final one.
void StrokesPreviewTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: ") + line);
}
}  // namespace

// Copies the colour settings, swaps in the mask's pixels and saves those under the target stack's
// ID. With no target stack or no usable pixels it returns 1026 and leaves outColor untouched.
int PCController::superSelectColorMask(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                                       QVCoreStackMaskBundleColor& outColor) const {
  const PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QImage pixels = quickMaskPixelsOf(mask, false);
  if (!stack || pixels.isNull()) return 1026;
  outColor = color;
  outColor.setMaskImage(pixels);
  return outColor.savePixels(stack->uniqueID());
}

int PCController::addSuperSelectAdjustment(const QImage& mask, const QVCoreStackMaskBundleColor& color) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackMaskBundleColor masked;
  const int unmade = superSelectColorMask(mask, color, masked);
  // Runs after the mask is made but before its error is looked at, so a failed add ends the
  // strokes too.
  endQuickMaskStrokes();
  if (!stack || unmade) return unmade ? unmade : 1026;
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
  // Owns the new bundle on every way out, including the 1005 return below.
  const QVRef<QVCoreStackBundle> held(made);
  QVCoreStackMaskGroup* masks = made->maskGroup();
  if (!masks || !masks->setColorBundle(masked)) return 1005;
  auto* insert = new QVCoreStackCmdBundleInsert(stack, group, made, 0);
  insert->setText(QCoreApplication::translate("PCController", "Super Select"));
  pushLayerCommand(insert);
  // Read back from index 0, where the command inserts it, so this has to follow the push.
  stack->setTargetBundle(group->bundleAtIndex(0));
  switchToLocalAdjustments();
  return 0;
}

// Builds the filter apart from the layer: the stack serves only to look up the class. outBundle is
// set only on success, but outName may already be filled when a later step fails.
int PCController::makeSuperSelectFilter(PCStackCtrlr* stack, const QVCoreStackMaskBundleColor& color, bool effect,
                                        const QString& classID, const QString& styleID, QVRef<QVCoreStackBundle>& outBundle, QString& outName,
                                        QString& outStyle) const {
  const int group = effect ? int(PCModel::kGroupEffects) : int(PCModel::kGroupAdjustment);
  // A local adjustment is always a new one, whatever class was chosen.
  const QString kind = effect ? classID : PCModel::kBundleAdjustmentNew;
  // A class that the group does not know gives invalid info, so no bundle is created and the
  // result is 1016.
  const QVCoreStackBundleInfo info = stack->bundleInfoWithClassID(PCModel::groupClassID(group), kind);
  QVRef<QVCoreStackBundle> made(info.valid ? QVCoreStackBundle::createWithClassID(kind) : nullptr);
  if (!made) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  outName = info.displayName;
  outStyle.clear();
  // The style's settings in the new filter.
  if (!styleID.isEmpty()) {
    CFMutableDictionaryRef settings = nullptr;
    int err = QVStylesMgr::createStyleWithID(styleID, settings);
    const QVQtCF::Ref<CFMutableDictionaryRef> held(settings);
    if (err == 0) err = made->reloadInfo(settings);
    QVNDPresetWrapper* style = nullptr;
    if (err == 0 && QVNDService::sharedInstance()) err = QVNDService::sharedInstance()->getPresetCopy(styleID, style);
    const QVRef<QVNDPresetWrapper> styleHeld(style);
    // With no preset service the steps above leave err at 0 and style null; this turns that into
    // 1016 before style->name() is reached.
    if (err == 0 && !style) err = 1016;
    if (err) {
      PC_LOG_FAILURE(err);
      return err;
    }
    outStyle = style->name();
  }
  QVCoreStackMaskGroup* masks = made->maskGroup();
  // Set after the style's settings are loaded, so the picked mask is the last thing written to the
  // filter.
  if (!masks || !masks->setColorBundle(color)) return 1005;
  outBundle = std::move(made);
  return 0;
}

// The filter goes into the target layer only through the pushed step: it is built, put in a
// scratch document, turned into bytes and handed to the command as a preset record.
int PCController::addSuperSelectFilter(const QImage& mask, const QVCoreStackMaskBundleColor& color, bool effect,
                                       const QString& classID, const QString& styleID, int insertIndex) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackMaskBundleColor masked;
  const int unmade = superSelectColorMask(mask, color, masked);
  endQuickMaskStrokes();
  if (!stack || unmade) return unmade ? unmade : 1026;
  const int group = effect ? int(PCModel::kGroupEffects) : int(PCModel::kGroupAdjustment);
  QVRef<QVCoreStackBundle> made;
  QString name, styleName;
  if (int err = makeSuperSelectFilter(stack, masked, effect, classID, styleID, made, name, styleName)) return err;
  // The masked filter alone in a scratch layer of the canvas's frame: the record the step inserts.
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(fDocCtrlr->canvasRect100(), {}, scratch)) return err;
  PCStackCtrlr* source = scratch->localImageStackCtrlr(0);
  QVCoreStackGroup* into = nullptr;
  // A missing source stack becomes 1026 here, so the lines below can use source unchecked.
  if (int err = source ? source->makeGroup(PCModel::groupClassID(group), into) : 1026) return err;
  if (int err = source->insertBundleAtIndex(into, made.get(), 0)) return err;
  QByteArray bytes;
  if (int err = PCScratchDocBytes(scratch.get(), bytes)) return err;
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(bytes, QStringLiteral("superselect")));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  record->setName(styleName);
  // Where the command puts it: the place when it lies among the effects, else first.
  const QVCoreStackGroup* before = stack->groupWithClassID(group);
  // Worked out before the push, while the count is still the old one. With 3 effects, an
  // insertIndex of 2 gives 2, while 3 or -1 gives 0; an adjustment gives 0 whatever the index.
  const int at = effect && before && insertIndex >= 0 && insertIndex < before->numBundles() ? insertIndex : 0;
  auto* command = new PCUndoCmdSuperSelectAddFilter();
  command->setDocCtrlr(fDocCtrlr);
  command->setLayerIndex(fDocCtrlr->targetLayerIndex());
  command->setPresetWrapper(record.get());
  command->setFilterName(name);
  command->setAdjustment(!effect);
  command->setInsertPosition(effect ? insertIndex : 0);
  if (const int err = pushPresetStep(command)) return err;
  // The new filter is the target (its mask's feather the bar's), in its group's persona.
  QVCoreStackGroup* added = stack->groupWithClassID(group);
  if (added && at < added->numBundles()) stack->setTargetBundle(added->bundleAtIndex(at));
  if (effect)
    switchToEffects();
  else
    switchToLocalAdjustments();
  return 0;
}

// The preview already shown is ended first, so a failure further down leaves no filter preview on
// the layer.
int PCController::previewSuperSelectFilter(const QImage& mask, bool effect, const QString& classID,
                                           const QString& styleID, int insertIndex) {
  endSuperSelectPreview();
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  // A preview's mask is shown, never kept: its pixels alone.
  QVCoreStackMaskBundleColor masked;
  if (int err = superSelectColorMask(mask, QVCoreStackMaskBundleColor(), masked)) return err;
  if (!stack) return 1026;
  QVRef<QVCoreStackBundle> made;
  QString name, styleName;
  if (int err = makeSuperSelectFilter(stack, masked, effect, classID, styleID, made, name, styleName)) return err;
  const QString groupID = PCModel::groupClassID(effect ? PCModel::kGroupEffects : PCModel::kGroupAdjustment);
  // Must be read before makeGroup, after which the group exists either way; it decides whether the
  // group goes away with the preview.
  const bool had = stack->groupWithClassID(groupID) != nullptr;
  // Nothing of the preview reaches the document's listeners (the panes, the history, the saves).
  fDocCtrlr->setMsgBroadcastingEnabled(false);
  QVCoreStackGroup* into = nullptr;
  int err = stack->makeGroup(groupID, into);
  const int at = effect && into && insertIndex >= 0 && insertIndex < into->numBundles() ? insertIndex : 0;
  if (err == 0) err = stack->insertBundleAtIndex(into, made.get(), at);
  // Switched back on before the error is handled, so a failed insert does not leave the document
  // silent.
  fDocCtrlr->setMsgBroadcastingEnabled(true);
  if (err) {
    // Takes back only a group made by this call and still empty; one that was there before stays.
    if (into && !had && into->numBundles() == 0) stack->removeGroup(into);
    PC_LOG_FAILURE(err);
    return err;
  }
  fSuperSelectPreview = std::move(made);
  fSuperSelectPreviewGroupMade = !had;
  StrokesPreviewTrace(QStringLiteral("super select preview %1 %2").arg(name, styleName.isEmpty() ? QStringLiteral("-") : styleName));
  needsImage();
  return 0;
}

// Ends either kind of preview, a preset's or a single filter's, and does nothing for a kind that
// is not shown.
void PCController::endSuperSelectPreview() {
  endSuperSelectPresetPreview();
  // The local reference keeps the filter alive while it is removed, and the member is already
  // empty by then.
  QVRef<QVCoreStackBundle> shown = std::move(fSuperSelectPreview);
  fSuperSelectPreview = QVRef<QVCoreStackBundle>();
  if (!shown) return;
  // Through the filter to its stack: a stack gone meanwhile took it out with it.
  auto* stack = dynamic_cast<PCStackCtrlr*>(shown->stackCtrlr());
  // Fetched before the removal, since the check for an empty group afterwards still needs it.
  QVCoreStackGroup* group = shown->group();
  if (stack && group && fDocCtrlr) {
    fDocCtrlr->setMsgBroadcastingEnabled(false);
    stack->removeBundle(shown.get());
    // A group made for the preview stays if it holds another filter by now.
    if (fSuperSelectPreviewGroupMade && group->numBundles() == 0) stack->removeGroup(group);
    fDocCtrlr->setMsgBroadcastingEnabled(true);
  }
  fSuperSelectPreviewGroupMade = false;
  StrokesPreviewTrace(QStringLiteral("super select preview ended"));
  needsImage();
}

// Returns -1 when there is no target mask, which keeps that case apart from a feather of 0.
int PCController::targetMaskFeather() const {
  const PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QVCoreStackBundle* bundle = stack ? stack->targetBundle() : nullptr;
  const QVCoreStackMaskGroup* mask = bundle ? bundle->maskGroup() : nullptr;
  return mask ? mask->feather() : -1;
}

// Applies each value at once but pushes one step per gesture: calls with 5, 12 and then 20 as
// final give a single step from the starting feather to 20.
int PCController::featherTargetMask(int value, bool final) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackBundle* bundle = stack ? stack->targetBundle() : nullptr;
  QVCoreStackMaskGroup* mask = bundle ? bundle->maskGroup() : nullptr;
  // A gesture begun on another bundle (the target changed under it) is dropped unpushed.
  if (fFeatherStep && fFeatherStep->bundle() != bundle) fFeatherStep.reset();
  if (!mask) return 1026;
  if (!fFeatherStep) {
    fFeatherStep = std::make_unique<QVCoreStackCmdBundleChange>(stack, bundle->group(), bundle);
    // Records the state to undo to, so it must run before the first setFeather of the gesture.
    fFeatherStep->loadOrigInfoFromBundle(bundle);
  }
  // Negative values are raised to 0, so -3 sets 0.
  if (mask->setFeather(std::max(0, value))) docModelChanged(false);
  if (!final) return 0;
  // Empties the member on both ways out, so the next call begins a new gesture.
  std::unique_ptr<QVCoreStackCmdBundleChange> step = std::move(fFeatherStep);
  // A drag from 10 to 25 and back to 10 ends where it began: no step is pushed and the local
  // pointer frees it.
  if (bundle->compareInfo(step->origInfo())) {
    docModelChanged(false);
    return 0;
  }
  step->loadInfoFromBundle(bundle);
  // Names the feather the mask now holds, which need not be the value passed in.
  step->setLabelText(QCoreApplication::translate("PCController", "Mask Feather %1").arg(mask->feather()));
  // The bundle already carries the new feather, so the push must not count it as still to be
  // applied.
  step->setAlreadyApplied(true);
  pushLayerCommand(step.release());
  docModelChanged(false);
  return 0;
}
