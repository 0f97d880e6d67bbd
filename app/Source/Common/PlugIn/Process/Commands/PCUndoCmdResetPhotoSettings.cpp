// The reset of a part of the open photo's settings.
#include "PCUndoCmdResetPhotoSettings.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>

#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"

namespace {
// Puts a group back to nothing: its removable bundles go, the permanent ones take their defaults.
int ClearGroup(PCStackCtrlr* stack, int groupID, bool keepCrop) {
  QVCoreStackGroup* group = stack->groupWithClassID(groupID);
  if (!group) return 0;
  for (int i = group->numBundles() - 1; i >= 0; --i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || bundle->isOpaque()) continue;  // kinds this build does not know stay as they were
    if (bundle->classID() == PCModel::kBundleCrop && keepCrop) continue;
    const int err = bundle->permanent() ? stack->resetBundle(bundle) : stack->removeBundle(bundle);
    if (err) return err;
  }
  return 0;
}

int ResetCrop(PCStackCtrlr* stack) {
  QVCoreStackGroup* group = stack->transformGroup();
  QVCoreStackBundle* crop = group ? group->bundleWithClassID(PCModel::kBundleCrop) : nullptr;
  return crop ? stack->resetBundle(crop) : 0;
}
}  // namespace

PCUndoCmdResetPhotoSettings::PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc)
    : fKind(kind) {
  PCHoldInSlot(fDoc, doc);
}

PCUndoCmdResetPhotoSettings::~PCUndoCmdResetPhotoSettings() {
  if (fBefore) CFRelease(fBefore);
  if (fAfter) CFRelease(fAfter);
  if (fDoc) fDoc->Release();
}

QString PCUndoCmdResetPhotoSettings::partName(PCUndoCmdResetPhotoSettingsType kind) {
  const char* name = "";
  switch (kind) {
    case kPCResetAll: name = "All Settings"; break;
    case kPCResetDevelop: name = "Develop Settings"; break;
    case kPCResetEffects: name = "Effects Settings"; break;
    case kPCResetRetouch: name = "All Retouching Tools"; break;
    case kPCResetLocalAdjustments: name = "Local Adjustments"; break;
    case kPCResetPortrait: name = "Portrait AI Settings"; break;
    case kPCResetCrop: name = "Crop"; break;
    case kPCResetText: name = "Text"; break;
    case kPCResetLayer: name = "Layer"; break;
    case kPCResetSky: name = "Sky Settings"; break;
    case kPCResetLiquify: name = "Liquify Tool"; break;
  }
  return QCoreApplication::translate("PCUndoCmdResetPhotoSettings", name);
}

int PCUndoCmdResetPhotoSettings::resetStack(PCStackCtrlr* stack, PCUndoCmdResetPhotoSettingsType kind) {
  if (!stack) return 1026;
  int err = 0;
  switch (kind) {
    case kPCResetAll:
    case kPCResetLayer:
      for (int group : {int(PCModel::kGroupDevelop), int(PCModel::kGroupTransform), int(PCModel::kGroupEffects),
                        int(PCModel::kGroupAdjustment), int(PCModel::kGroupPortrait), int(PCModel::kGroupSky),
                        int(PCModel::kGroupRetouch), int(PCModel::kGroupHealingBrush), int(PCModel::kGroupDenoiseAI)})
        if ((err = ClearGroup(stack, group, false))) return err;
      return 0;
    case kPCResetDevelop:
      // The crop is a part of its own: the develop reset leaves it.
      if ((err = ClearGroup(stack, PCModel::kGroupDevelop, true))) return err;
      if ((err = ClearGroup(stack, PCModel::kGroupTransform, true))) return err;
      return ClearGroup(stack, PCModel::kGroupDenoiseAI, true);
    case kPCResetEffects: return ClearGroup(stack, PCModel::kGroupEffects, true);
    case kPCResetRetouch:
      if ((err = ClearGroup(stack, PCModel::kGroupRetouch, true))) return err;
      return ClearGroup(stack, PCModel::kGroupHealingBrush, true);
    case kPCResetLocalAdjustments: return ClearGroup(stack, PCModel::kGroupAdjustment, true);
    case kPCResetPortrait: return ClearGroup(stack, PCModel::kGroupPortrait, true);
    case kPCResetCrop: return ResetCrop(stack);
    case kPCResetSky: return ClearGroup(stack, PCModel::kGroupSky, true);
    // This build's stack model holds no text or liquify bundles: nothing to put back.
    case kPCResetText:
    case kPCResetLiquify: return 0;
  }
  return 0;
}

void PCUndoCmdResetPhotoSettings::redo() {
  if (!fDoc) return;
  if (text().isEmpty()) setText(QCoreApplication::translate("PCUndoCmdResetPhotoSettings", "Reset %1").arg(partName(fKind)));
  if (fAfter) {
    PC_LOG_FAILURE(fDoc->loadArchive(fAfter));
    return;
  }
  if (!fBefore && fDoc->createArchive(fBefore) != 0) return;
  QVCoreStackLayer* layer = fDoc->targetLayer();
  PC_LOG_FAILURE(resetStack(layer ? layer->stackCtrlr() : nullptr, fKind));
  fDoc->createArchive(fAfter);
}

void PCUndoCmdResetPhotoSettings::undo() {
  if (fDoc && fBefore) PC_LOG_FAILURE(fDoc->loadArchive(fBefore));
}
