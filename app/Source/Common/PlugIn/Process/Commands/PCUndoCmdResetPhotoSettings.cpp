// The reset of a part of the open photo's settings.
#include "PCUndoCmdResetPhotoSettings.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QCoreApplication>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"

namespace {
// Puts a group back to nothing: its removable bundles go, the permanent ones take their defaults.
int ClearGroup(PCStackCtrlr* stack, int groupID, bool keepCrop) {
  QVCoreStackGroup* group = stack->groupWithClassID(groupID);
  // A group the layer lacks counts as done, so resetStack can name groups without checking which
  // exist.
  if (!group) return 0;
  // Runs from the end because removing a bundle shifts those after it. With bundles 0, 1 and 2,
  // removing 2 leaves 0 and 1 in place; going upwards, removing 0 would move 1 into its place and
  // the loop would miss it.
  for (int i = group->numBundles() - 1; i >= 0; --i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || bundle->isOpaque()) continue;  // kinds this build does not know stay as they were
    if (bundle->classID() == PCModel::kBundleCrop && keepCrop) continue;
    const int err = bundle->permanent() ? stack->resetBundle(bundle) : stack->removeBundle(bundle);
    // Stops at the first failure; bundles handled before it stay cleared.
    if (err) return err;
  }
  return 0;
}

int ResetCrop(PCStackCtrlr* stack) {
  QVCoreStackGroup* group = stack->transformGroup();
  QVCoreStackBundle* crop = group ? group->bundleWithClassID(PCModel::kBundleCrop) : nullptr;
  // No transform group or no crop bundle means there is nothing to reset, which is a success.
  return crop ? stack->resetBundle(crop) : 0;
}
}  // namespace

PCUndoCmdResetPhotoSettings::PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc)
    : PCUndoCmdResetPhotoSettings(kind, doc, {}, nullptr, {}) {}

PCUndoCmdResetPhotoSettings::PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType kind, PCStackDocCtrlr* doc,
                                                         const QStringList& photos, IQVNDProgressProvider* provider,
                                                         std::function<void()> callback)
    : PCUndoCmdMultiPhoto(photos, provider, std::move(callback)), fKind(kind) {
  setObjectName(QStringLiteral("PCUndoCmdResetPhotoSettings"));
  PCHoldInSlot(fDoc, doc);
}

PCUndoCmdResetPhotoSettings::~PCUndoCmdResetPhotoSettings() {
  // The pass works on fItems and calls back into this object, so it must be over before the fields
  // go.
  wait();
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
    // Shares its name with kPCResetAll, so the history text does not tell the two apart.
    case kPCResetRemoveAll: name = "All Settings"; break;
    case kPCResetSky: name = "Sky Settings"; break;
    case kPCResetLiquify: name = "Liquify Tool"; break;
  }
  return QCoreApplication::translate("PCUndoCmdResetPhotoSettings", name);
}

int PCUndoCmdResetPhotoSettings::resetStack(PCStackCtrlr* stack, PCUndoCmdResetPhotoSettingsType kind) {
  // Also the answer for an open document without a target layer, since redoInMemoryPhoto passes
  // null then.
  if (!stack) return 1026;
  int err = 0;
  switch (kind) {
    case kPCResetAll:
    case kPCResetRemoveAll:
    case kPCResetLayer:
      // The crop goes as well here, because keepCrop is false. The first group that fails ends the
      // reset.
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

QString PCUndoCmdResetPhotoSettings::progressTitle() const {
  return QCoreApplication::translate("PCUndoCmdResetPhotoSettings", "Updating settings");
}

int PCUndoCmdResetPhotoSettings::redoInMemoryPhoto() {
  // Without an open document this half succeeds, so the catalogued photos still get their pass.
  if (!fDoc) return 0;
  // A text set beforehand is kept. Otherwise kPCResetDevelop gives "Reset Develop Settings",
  // before translation.
  if (text().isEmpty()) setText(QCoreApplication::translate("PCUndoCmdResetPhotoSettings", "Reset %1").arg(partName(fKind)));
  // A failed in-memory step is logged; the catalogued photos are reset all the same.
  if (fAfter) {
    // Later redos load the archive the first one produced instead of computing the reset again.
    PC_LOG_FAILURE(fDoc->loadArchive(fAfter, false));
    return 0;
  }
  // Kept from the first redo on. If it cannot be made, the layer is left untouched, as undo would
  // have nothing to load.
  if (!fBefore && fDoc->createArchive(fBefore) != 0) return 0;
  QVCoreStackLayer* layer = fDoc->targetLayer();
  PC_LOG_FAILURE(resetStack(layer ? layer->stackCtrlr() : nullptr, fKind));
  // Taken even after a logged reset failure, so a later redo brings back what the layer really
  // held at the end.
  fDoc->createArchive(fAfter);
  return 0;
}

int PCUndoCmdResetPhotoSettings::undoInMemoryPhoto() {
  if (fDoc && fBefore) PC_LOG_FAILURE(fDoc->loadArchive(fBefore, false));
  return 0;
}

int PCUndoCmdResetPhotoSettings::doRedoPersistedPhotos() {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  // Read once: origData stays the state before the first reset, however often the step is undone
  // and redone.
  if (!settingsLoaded())
    if (int err = readCurrentSettings(fItems)) return err;
  if (fKind != kPCResetRemoveAll) {
    return storeNewSettings(fItems, "Updating Settings", [this](PCUndoCmdResetPhotoSettingsItem& item) {
      _QVRectF frame{0, 0, 0, 0};
      QVMetaDataOrientation orientation = 1;
      PCCataloguedPhotoFrame(item.guid, frame, orientation);
      QVRef<PCStackDocCtrlr> scratch;
      int err = PCMakeScratchDoc(frame, item.origData, scratch);
      // The scratch document's layer 0 goes through the same resetStack as the open photo, so both
      // follow the same rules for each part.
      if (err == 0) err = resetStack(scratch->localImageStackCtrlr(0), fKind);
      if (err == 0) err = PCScratchDocBytes(scratch.get(), item.newData);
      return err;
    });
  }
  // Every setting goes; each photo's failure is only logged, a cancel ends the pass.
  int err = beginStage("Resetting Photos", int(fItems.size()));
  // A cancel at this point ends the pass before anything is removed.
  if (err != 0) return err;
  int index = 0;
  for (PCUndoCmdResetPhotoSettingsItem& item : fItems) {
    PC_LOG_FAILURE(service->removeSettingForPhoto(item.guid, HMConstants::currentNDESettingsKey(), QString()));
    QVExploreKey key;
    QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
    // The cached preview still shows the removed settings, so it is dropped. A photo without a
    // valid catalogue key is passed over.
    if (previews && QVExploreService::sharedInstance()->keyForGuid(item.guid, &key) == 0 && key.isValid())
      previews->invalidatePreview(key);
    // On a cancel, the photos up to this one have already lost their settings. The way back goes
    // through storeOriginalSettings over all of fItems, so photos not yet reached just get the
    // same archive stored again.
    if ((err = updateStage(++index))) return err;
  }
  return 0;
}

int PCUndoCmdResetPhotoSettings::doUndoPersistedPhotos() {
  // The full removal's undo goes on after a photo it could not restore.
  const bool removal = fKind == kPCResetRemoveAll;
  // For the other kinds the first photo that fails ends the undo.
  return storeOriginalSettings(fItems, removal ? "Undo" : "Updating Settings", removal);
}
