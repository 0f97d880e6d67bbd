// The tool controller's rules for the preview while the crop tool is current.
#include "HMEmitterTypes.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCEmitter.h"
#include "PCToolController.h"

void PCToolController::cropViewRules(bool cropping) {
  // The panes edit the photo the crop shows whole: they wait until the crop is left.
  if (PCEmitter* hub = fController ? fController->emitter() : nullptr) hub->emitEnablePanes(!cropping);
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!host) return;
  if (cropping) {
    fSavedShowPreview = host->isShowPreviewEnabled();
    if (!fSavedShowPreview) host->setShowPreviewEnabled(true);
    if (host->isSoftProofEnabled()) host->setSoftProofEnabled(false);
    if (host->isShowMaskEnabled()) host->setShowMaskEnabled(false);
    if (host->displayMode() != kQVPreviewDisplaySingle) host->setDisplayMode(kQVPreviewDisplaySingle, true);
  } else if (!fSavedShowPreview) {
    host->setShowPreviewEnabled(false);
  }
  host->setPreviewButtonEnabled(!cropping);
  host->setSoftProofButtonEnabled(!cropping);
  host->setDisplayModeButtonEnabled(!cropping);
  host->setMaskModeButtonEnabled(!cropping);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: preview buttons %1")
                                             .arg(cropping ? QStringLiteral("disabled") : QStringLiteral("enabled")));
}
