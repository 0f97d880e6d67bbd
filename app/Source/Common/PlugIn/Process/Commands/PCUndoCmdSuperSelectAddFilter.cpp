// The super select tool's add-filter command: one group of the prepared record inserted into the
// open document's layer between the snapshots of the layer's groups.
#include "PCUndoCmdSuperSelectAddFilter.h"

#include <QCoreApplication>

#include "PCEditDocsLog.h"
#include "PCGroupInsert.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {

// The place in the layer's effects group the tool asked for, when it lies among that group's
// filters; else 0.
int SuperSelectPosition(PCStackDocCtrlr* doc, int layer, int wanted) {
  PCStackCtrlr* stack = doc->localImageStackCtrlr(layer);
  QVCoreStackGroup* effects = stack ? stack->effectsGroup() : nullptr;
  return effects && wanted >= 0 && wanted < effects->numBundles() ? wanted : 0;
}

QString SuperSelectHistoryText(const QString& filter, const QString& record) {
  return record.isEmpty() ? QCoreApplication::translate("PCUndoCmdSuperSelectAddFilter", "Add %1").arg(filter)
                          : QCoreApplication::translate("PCUndoCmdSuperSelectAddFilter", "%1 - %2").arg(filter, record);
}

}  // namespace

PCUndoCmdSuperSelectAddFilter::~PCUndoCmdSuperSelectAddFilter() {
  if (fPreset) fPreset->Release();
}

void PCUndoCmdSuperSelectAddFilter::setPresetWrapper(QVNDPresetWrapper* preset) { PCHoldInSlot(fPreset, preset); }

int PCUndoCmdSuperSelectAddFilter::loadNewData() {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  const int err = insertPreset(fPreset);
  PC_LOG_FAILURE(err);
  return err;
}

int PCUndoCmdSuperSelectAddFilter::insertPreset(QVNDPresetWrapper* preset) {
  PCStackDocCtrlr* doc = docCtrlr();
  if (!doc) return 1016;
  const int position = SuperSelectPosition(doc, layerIndex(), fInsertPosition);
  setText(SuperSelectHistoryText(fFilterName, preset ? preset->name() : QString()));
  if (!preset || (preset->usage() != QVNDPresetWrapper::kUsagePhotoSettings &&
                  preset->usage() != QVNDPresetWrapper::kUsageFilterPreset)) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  // The record read into a scratch document of one empty layer, as its usage says.
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, QByteArray(), scratch)) return err;
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(preset->data()));
  if (int err = scratch->loadArchiveWithUsage(archive.get(), preset->usage())) return err;
  PCStackCtrlr* source = scratch->localImageStackCtrlr(0);
  const QString groupID = PCModel::groupClassID(fAdjustment ? PCModel::kGroupAdjustment : PCModel::kGroupEffects);
  QVCoreStackGroup* from = source ? source->groupWithClassID(groupID) : nullptr;
  // The layer's groups are snapshotted, and the target group with them when the layer has none yet.
  QVCoreStackDocGroupIDs groups;
  if (int err = doc->getGroupIDs(layerIndex(), groups)) return err;
  if (!groups.contains(groupID)) groups.append(groupID);
  return changeBetweenSnapShots(groups, [&] { return PCInsertGroupCopies(doc, layerIndex(), from, position); });
}
