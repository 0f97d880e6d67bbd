// The edit controller's super select over the preset browser: a preset's effects, each masked to
// the parts picked, shown over the target layer while the pointer rests on the preset (the layer
// put back from a snapshot after), and inserted as one step when it is clicked.
#include <QImage>

#include <memory>

#include "CBaseCore.h"

#include "HMUtils.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCGroupInsert.h"
#include "PCScratchDoc.h"
#include "PCSnapShotGroups.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDSettingsStore.h"

struct PCController::SuperSelectPresetShown {
  QVRef<PCStackDocSnapShot> before;
  QVRef<PCStackDocCtrlr> doc;
  int layer = -1;
};

namespace {
void PresetsTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: super select ") + line);
}
}  // namespace

int PCController::makeSuperSelectPresetEffects(const QString& presetID, const QVCoreStackMaskBundleColor& color,
                                               QVRef<PCStackDocCtrlr>& outScratch, QVRef<QVNDPresetWrapper>& outPreset,
                                               int& outCount) const {
  outCount = 0;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1063;
  QVNDPresetWrapper* fetched = nullptr;
  const int got = service->getPresetCopy(presetID, fetched);
  QVRef<QVNDPresetWrapper> preset(fetched);
  if (got) return got;
  if (!preset) return 1016;
  // The records the preset browser lists: the user's presets, and styles of one filter.
  if (preset->usage() != QVNDSettingsStore::kUsagePreset && preset->usage() != QVNDSettingsStore::kUsageStyle) return 1006;
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(fDocCtrlr->canvasRect100(), preset->data(), scratch)) return err;
  PCStackCtrlr* stack = scratch->localImageStackCtrlr(0);
  QVCoreStackGroup* effects = stack ? stack->effectsGroup() : nullptr;
  for (int i = effects ? effects->numBundles() - 1 : -1; i >= 0; --i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    QVCoreStackMaskGroup* masks = bundle && bundle->supportsMask() ? bundle->maskGroup() : nullptr;
    if (masks && masks->setColorBundle(color)) {
      ++outCount;
      continue;
    }
    // An effect the model cannot mask would change the whole photo, not the parts: left out.
    if (bundle) {
      if (int err = stack->removeBundle(bundle)) return err;
    }
  }
  outScratch = std::move(scratch);
  outPreset = std::move(preset);
  return 0;
}

int PCController::previewSuperSelectPreset(const QImage& mask, const QString& presetID, int insertIndex) {
  // A preview's mask is shown, never kept: its pixels alone.
  QVCoreStackMaskBundleColor masked;
  if (int err = superSelectColorMask(mask, QVCoreStackMaskBundleColor(), masked)) return err;
  QVRef<PCStackDocCtrlr> scratch;
  QVRef<QVNDPresetWrapper> preset;
  int count = 0;
  // A record of another kind leaves the photo as it is, the preview before it too.
  if (int err = makeSuperSelectPresetEffects(presetID, masked, scratch, preset, count)) {
    if (err != 1006) PC_LOG_FAILURE(err);
    return err;
  }
  endSuperSelectPreview();
  auto shown = std::make_unique<SuperSelectPresetShown>();
  shown->doc = QVRef<PCStackDocCtrlr>::Retain(fDocCtrlr);
  shown->layer = fDocCtrlr->targetLayerIndex();
  // Nothing of the preview reaches the document's listeners (the panes, the history, the saves).
  fDocCtrlr->setMsgBroadcastingEnabled(false);
  PCStackDocSnapShot* before = nullptr;
  int err = PCCreateSnapShotOfGroups(fDocCtrlr, shown->layer, {PCModel::groupClassID(PCModel::kGroupEffects)}, before);
  shown->before = QVRef<PCStackDocSnapShot>(before);
  PCStackCtrlr* source = scratch->localImageStackCtrlr(0);
  if (err == 0 && count > 0) err = PCInsertGroupCopies(fDocCtrlr, shown->layer, source ? source->effectsGroup() : nullptr, insertIndex);
  if (err && before) fDocCtrlr->applySnapShot(shown->layer, before);
  fDocCtrlr->setMsgBroadcastingEnabled(true);
  if (err) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fSuperSelectPresetShown = shown.release();
  PresetsTrace(QStringLiteral("preset preview %1 effects %2").arg(preset->name()).arg(count));
  needsImage();
  return count > 0 ? 0 : 1016;
}

void PCController::endSuperSelectPresetPreview() {
  std::unique_ptr<SuperSelectPresetShown> shown(fSuperSelectPresetShown);
  fSuperSelectPresetShown = nullptr;
  if (!shown) return;
  // Put back on the document it was taken of only (one closed meanwhile took the preview along).
  if (shown->doc.get() == fDocCtrlr && fDocCtrlr && shown->before && shown->layer < fDocCtrlr->numLayers()) {
    fDocCtrlr->setMsgBroadcastingEnabled(false);
    PC_LOG_FAILURE(fDocCtrlr->applySnapShot(shown->layer, shown->before.get()));
    fDocCtrlr->setMsgBroadcastingEnabled(true);
  }
  PresetsTrace(QStringLiteral("preset preview ended"));
  needsImage();
}

int PCController::addSuperSelectPreset(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                                       const QString& presetID, int insertIndex) {
  (void)insertIndex;  // the step puts them at the target filter's place, as every preset insert does
  QVCoreStackMaskBundleColor masked;
  const int unmade = superSelectColorMask(mask, color, masked);
  endQuickMaskStrokes();
  if (unmade) return unmade;
  QVRef<PCStackDocCtrlr> scratch;
  QVRef<QVNDPresetWrapper> preset;
  int count = 0;
  if (int err = makeSuperSelectPresetEffects(presetID, masked, scratch, preset, count)) {
    if (err != 1006) PC_LOG_FAILURE(err);
    return err;
  }
  if (count == 0) return 1016;
  // The masked effects as the record the step inserts (its effects alone are inserted).
  QByteArray bytes;
  if (int err = PCScratchDocBytes(scratch.get(), bytes)) return err;
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(bytes, QStringLiteral("superselect")));
  record->setUsage(preset->usage());
  record->setName(preset->name());
  auto* command = new PCUndoCmdApplyPreset();
  command->setDocCtrlr(fDocCtrlr);
  command->setLayerIndex(fDocCtrlr->targetLayerIndex());
  command->setPresetWrapper(record.get());
  command->setInsert(true);
  if (const int err = pushPresetStep(command)) return err;
  PresetsTrace(QStringLiteral("preset added %1 effects %2").arg(preset->name()).arg(count));
  switchToEffects();
  return 0;
}
