// The edit controller's presets: a stored preset merged over the open document's target layer as
// one undo step.
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdApplyPreset.h"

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
