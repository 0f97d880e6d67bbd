// The edit controller's presets: a stored preset merged over the open document's target layer,
// or inserted as new effects, as one undo step; a stored preset overwritten with the open photo's
// settings.
#include <QApplication>
#include <QGuiApplication>

#include "HMConstants.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPasteSettingsDialog.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStackGroup.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

bool PCController::canApplyPreset() const {
  return fDocCtrlr && fDocCtrlr->targetLayer() && !fLoadingDoc && fMenusEnabled;
}

int PCController::applyPreset(const QString& presetID, bool insert) {
  if (!canApplyPreset() || presetID.isEmpty()) {
    PC_LOG_FAILURE(1006);
    return 1006;
  }
  waitBackgroundJobs();
  auto* command = new PCUndoCmdApplyPreset(fDocCtrlr, fDocCtrlr->targetLayerIndex(), presetID, insert);
  // A first application that fails leaves the document as it was and nothing on the stack.
  command->redo();
  if (const int err = command->result()) {
    delete command;
    return err;
  }
  command->setSkipFirstRedo(true);
  undoStack()->pushCommand(command);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: history ") + command->text());
  return 0;
}

int PCController::updateCurrentPreset(const QString& presetID) {
  // No preset browser here keeps a selection of its own: an empty id names nothing.
  if (presetID.isEmpty() || !fDocCtrlr) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    PC_LOG_FAILURE(1063);
    return 1063;
  }
  QVNDPresetWrapper* fetched = nullptr;
  if (const int err = service->getPresetCopy(presetID, fetched)) {
    if (fetched) fetched->Release();
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVNDPresetWrapper> preset(fetched);
  const int layer = fDocCtrlr->targetLayerIndex() < 0 ? 0 : fDocCtrlr->targetLayerIndex();
  QWidget* parent = fHost ? fHost->hostWindow() : QApplication::activeWindow();
  const int parts = PCPasteSettingsDialog::askParts(fDocCtrlr->availableSettings(layer), parent, askPasteParts);
  if (parts <= 0) return 1007;
  CFDataRef whole = nullptr;
  int err = fDocCtrlr->createPresetArchive(layer, whole);
  QVQtCF::Ref<CFDataRef> wholeHeld(whole);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // Only the kept parts go into the preset: merged over a scratch layer at its defaults.
  QVRef<PCStackDocCtrlr> scratch;
  QByteArray bytes;
  if ((err = PCMakeScratchDoc(fDocCtrlr->canvasRect100(), {}, scratch)) == 0 &&
      (err = scratch->mergeArchiveFiltered(0, parts, whole)) == 0)
    err = PCScratchDocBytes(scratch.get(), bytes);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  preset->setData(bytes);
  err = service->savePreset(preset.get(), true, QString());
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}
