// The edit controller's resets: one undo step per part of the settings, pushed on the module's
// undo stack once no background job works on the document.
#include "PCController.h"

#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCEditDocsLog.h"
#include "PCPersona.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "QVCoreViewController.h"

// Turns each kind of settings reset into one undoable command on the document. The named resets
// are thin calls into resetStack, which waits for background jobs before it looks at the target
// layer, so the check holds for the state the command is built on. It returns 0 once the command
// is pushed, or a logged code when the host or layer is missing.
int PCController::resetStack(int kind, const QString& historyText) {
  if (!fHost) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  waitBackgroundJobs();
  if (!fDocCtrlr || !fDocCtrlr->targetLayer()) {
    PC_LOG_FAILURE(1006);
    return 1006;
  }
  auto* command = new PCUndoCmdResetPhotoSettings(PCUndoCmdResetPhotoSettingsType(kind), fDocCtrlr);
  command->setText(historyText);
  undoStack()->pushCommand(command);
  return 0;
}

void PCController::resetAll() {
  if (!fDocCtrlr) return;
  // With two or more layers just the target layer is reset, without a question and without
  // touching the tools or the zoom.
  if (fDocCtrlr->numLayers() >= 2) {
    resetStack(kPCResetLayer, QString());
    return;
  }
  // A confirmResetAll callback, when set, answers in place of the standard question.
  const bool yes = confirmResetAll ? confirmResetAll() : HMUtils::allowResetAllPhotoSettingsEdit();
  if (!yes) return;
  // Tools and view are put back only after the command was pushed, so a failed reset leaves them
  // as they were.
  if (resetStack(kPCResetAll, QString()) != 0) return;
  if (fToolController) fToolController->resetAll();
  if (QVCoreViewController* viewController = coreViewController()) viewController->zoomToFit(false);
  if (fToolController) fToolController->selectPanZoomTool();
}

void PCController::reset() {
  if (PCPersona* persona = currentPersona()) persona->reset();
}

void PCController::resetDevelop() { resetStack(kPCResetDevelop, QString()); }
void PCController::resetEffects() { resetStack(kPCResetEffects, QString()); }
void PCController::resetRetouch() { resetStack(kPCResetRetouch, QString()); }
void PCController::resetLocalAdjustments() { resetStack(kPCResetLocalAdjustments, QString()); }
void PCController::resetPortrait() { resetStack(kPCResetPortrait, QString()); }
void PCController::resetCrop() { resetStack(kPCResetCrop, QString()); }
void PCController::resetText() { resetStack(kPCResetText, QString()); }
void PCController::resetSky() { resetStack(kPCResetSky, QString()); }
void PCController::resetLiquify() { resetStack(kPCResetLiquify, QString()); }
void PCController::resetTextWithTextForHistory(const QString& text) { resetStack(kPCResetText, text); }
