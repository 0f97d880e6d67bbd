// The apply preset command: the preset read into a scratch document, its filters copied into the
// layer or its archive merged over it, between the snapshots of the groups it touches.
#include "PCUndoCmdApplyPreset.h"

#include "PCEditDocsLog.h"
#include "PCGroupInsert.h"
#include "PCScratchDoc.h"
#include "PCSnapShotGroups.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {

const QString& PresetEffectsID() {
  static const QString id = PCModel::groupClassID(PCModel::kGroupEffects);
  return id;
}

// Where inserted filters go: the target bundle's place when it lies in the layer's effects group, else 0.
int PresetInsertPosition(PCStackDocCtrlr* doc, int layer) {
  PCStackCtrlr* stack = doc->localImageStackCtrlr(layer);
  QVCoreStackGroup* effects = stack ? stack->effectsGroup() : nullptr;
  const int index = effects ? effects->indexOfBundle(doc->targetBundle()) : -1;
  return index < 0 ? 0 : index;
}

QString PresetHistoryText(const char* format, QVNDPresetWrapper* preset) {
  return QString::fromUtf8(format).arg(preset->name());
}

}  // namespace

PCUndoCmdApplyPreset::PCUndoCmdApplyPreset(PCStackDocCtrlr* docCtrlr, int layerIndex, const QString& presetID,
                                           bool insert)
    : PCUndoCmdPresetBase(docCtrlr, layerIndex), fPresetID(presetID), fInsert(insert) {}

PCUndoCmdApplyPreset::~PCUndoCmdApplyPreset() {
  if (fPreset) fPreset->Release();
}

void PCUndoCmdApplyPreset::setPresetWrapper(QVNDPresetWrapper* preset) { PCHoldInSlot(fPreset, preset); }

int PCUndoCmdApplyPreset::loadNewData() {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  QVRef<QVNDPresetWrapper> preset = QVRef<QVNDPresetWrapper>::Retain(fPreset);
  if (!preset) {
    if (!service) {
      PC_LOG_FAILURE(1063);
      return 1063;
    }
    QVNDPresetWrapper* fetched = nullptr;
    const int err = service->getPresetCopy(fPresetID, fetched);
    preset = QVRef<QVNDPresetWrapper>(fetched);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return fInsert ? insertPreset(preset.get()) : replacePreset(preset.get());
}

int PCUndoCmdApplyPreset::insertPreset(QVNDPresetWrapper* preset) {
  if (!preset) {
    setText(QString());
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  const bool style = preset->usage() == QVNDPresetWrapper::kUsageFilterPreset;
  setText(PresetHistoryText(style ? "Insert Filter '%1'" : "Insert Preset '%1'", preset));
  PCStackDocCtrlr* doc = docCtrlr();
  const int position = PresetInsertPosition(doc, layerIndex());
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, preset->data(), scratch)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // A style changes the effects group alone; a full preset is snapshotted over the layer's groups.
  QVCoreStackDocGroupIDs groups;
  if (!style)
    if (int err = doc->getGroupIDs(layerIndex(), groups)) return err;
  if (!groups.contains(PresetEffectsID())) groups.append(PresetEffectsID());
  const int err = changeBetweenSnapShots(groups, [&] {
    PCStackCtrlr* source = scratch->localImageStackCtrlr(0);
    return source ? PCInsertGroupCopies(doc, layerIndex(), source->effectsGroup(), position) : 1005;
  });
  PC_LOG_FAILURE(err);
  return err;
}

int PCUndoCmdApplyPreset::replacePreset(QVNDPresetWrapper* preset) {
  if (!preset) {
    setText(QString());
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  const bool style = preset->usage() == QVNDPresetWrapper::kUsageFilterPreset;
  setText(PresetHistoryText(style ? "Replace Filter '%1'" : "Replace Preset '%1'", preset));
  PCStackDocCtrlr* doc = docCtrlr();
  // The groups the merge may touch: the layer's and the preset's own.
  QVCoreStackDocGroupIDs groups;
  if (int err = PCGroupIDsWithArchive(doc, layerIndex(), preset->data(), groups)) return err;
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(preset->data()));
  const int err = changeBetweenSnapShots(groups, [&] { return doc->mergeArchive(layerIndex(), archive.get()); });
  PC_LOG_FAILURE(err);
  return err;
}
