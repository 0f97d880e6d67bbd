// An AI noise-reduction run's undo step.
#include "PCUndoCmdDenoiseAI.h"

#include <QCoreApplication>

#include "PCChromaRebuild.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"

namespace {
// Retains the new dictionary before releasing the old one, so passing the one already in the slot
// cannot free it. A null info just empties the slot.
void DenoiseHoldInfo(CFDictionaryRef& slot, CFDictionaryRef info) {
  if (info) CFRetain(info);
  if (slot) CFRelease(slot);
  slot = info;
}
}  // namespace

// The enabled state is captured here and compared in redo() with the state after the run, so the
// command has to be built before the run switches the bundle on or off.
PCUndoCmdDenoiseAI::PCUndoCmdDenoiseAI(QVCoreStackCtrlr* stack, QVCoreStackGroup* group, QVCoreStackBundle* denoiseAI,
                                       QVCoreStackBundle* details)
    : QVCoreStackCmd(stack, group, denoiseAI), fWasEnabled(denoiseAI && denoiseAI->enabled()) {
  setBundleDetails(details);
  // Named by its first redo; one that fails there stays without a text.
  setText(QString());
}

PCUndoCmdDenoiseAI::~PCUndoCmdDenoiseAI() {
  setBundleDetails(nullptr);
  setOrigInfoDetails(nullptr);
  setInfoDetails(nullptr);
}

void PCUndoCmdDenoiseAI::setBundleDetails(QVCoreStackBundle* details) {
  if (details) details->AddRef();
  if (fDetails) fDetails->Release();
  fDetails = details;
}

void PCUndoCmdDenoiseAI::setOrigInfoDetails(CFDictionaryRef info) { DenoiseHoldInfo(fDetailsOrigInfo, info); }
void PCUndoCmdDenoiseAI::setInfoDetails(CFDictionaryRef info) { DenoiseHoldInfo(fDetailsInfo, info); }

// Fetches both dictionaries before storing either, so a failure leaves the settings held so far
// untouched and never pairs a new one with an old one.
int PCUndoCmdDenoiseAI::loadFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details, bool before) {
  CFDictionaryRef denoiseInfo = nullptr, detailsInfo = nullptr;
  if (denoiseAI)
    if (const int err = denoiseAI->createInfoUndo(denoiseInfo)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  if (details)
    if (const int err = details->createInfoUndo(detailsInfo)) {
      PC_LOG_FAILURE(err);
      // The first dictionary was already created when the second failed, and nobody else holds
      // this reference.
      if (denoiseInfo) CFRelease(denoiseInfo);
      return err;
    }
  if (before) {
    setOrigInfo(denoiseInfo);
    setOrigInfoDetails(detailsInfo);
  } else {
    setInfo(denoiseInfo);
    setInfoDetails(detailsInfo);
  }
  // The details setters took a reference of their own through DenoiseHoldInfo; the one from
  // createInfoUndo ends here.
  if (denoiseInfo) CFRelease(denoiseInfo);
  if (detailsInfo) CFRelease(detailsInfo);
  return 0;
}

int PCUndoCmdDenoiseAI::loadOrigInfoFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details) {
  return loadFromBundles(denoiseAI, details, true);
}

int PCUndoCmdDenoiseAI::loadInfoFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details) {
  return loadFromBundles(denoiseAI, details, false);
}

// Reads the models from the bundle as it is now, so redo() calls it after the reload. With denoise
// model 2 and deblur model 3 both names are joined, with 0 and 3 it is the deblur name alone, and
// with deblur model 0 it is the denoise name whatever the other holds.
QString PCUndoCmdDenoiseAI::historyName() const {
  const QString& denoise = QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName;
  const QString& deblur = QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName;
  if (QVCoreStackBundleDenoiseAIInfo::isDenoiseAI(bundle()) &&
      QVCoreStackBundleDenoiseAIInfo::deblurModelID(bundle()) != 0)
    return QVCoreStackBundleDenoiseAIInfo::denoiseModelID(bundle()) != 0 ? denoise + QStringLiteral(" & ") + deblur
                                                                         : deblur;
  return denoise;
}

void PCUndoCmdDenoiseAI::redo() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  // The settings after the run must have been set, for example by loadInfoFromBundles, before the
  // command is pushed.
  if (!stack || !bundle() || !info()) {
    PC_LOG_FAILURE(1026);
    return;
  }
  // The run changed the model already the first time.
  if (!takeSkipFirstRedo()) {
    stack->reloadBundle(bundle(), info());
    if (fDetails && fDetailsInfo) stack->reloadBundle(fDetails, fDetailsInfo);
    // A failed rebuild leaves before the naming below, so the step keeps the text it had.
    if (PCChromaRebuild::apply(stack, true) != 0) return;
  }
  const bool enabled = bundle()->enabled();
  const QString name = historyName();
  // Chosen by the enabled state before and after: on and on gives "Adjust", on and off "Remove",
  // off and on the plain name. Off both times means the noise reduction was not in use, so the
  // step takes the details bundle's name, if there is one.
  if (fWasEnabled && enabled)
    setText(QCoreApplication::translate("PCUndoCmdDenoiseAI", "Adjust %1").arg(name));
  else if (fWasEnabled)
    setText(QCoreApplication::translate("PCUndoCmdDenoiseAI", "Remove %1").arg(name));
  else if (enabled)
    setText(name);
  else if (fDetails)
    setText(fDetails->displayName());
}

void PCUndoCmdDenoiseAI::undo() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(stackCtrlr());
  if (!stack || !bundle()) {
    PC_LOG_FAILURE(1026);
    return;
  }
  if (origInfo()) {
    // Read before the reload, which may switch the bundle off: the rebuild has to know whether
    // noise reduction was on in the state being undone.
    const bool enabledNow = bundle()->enabled();
    if (const int err = stack->reloadBundle(bundle(), origInfo())) {
      PC_LOG_FAILURE(err);
      return;
    }
    // Applied even without an operation: the stack is configured as the run found it.
    if (PCChromaRebuild::apply(stack, enabledNow || PCChromaRebuild::retouchHasNodes(stack)) != 0) return;
  }
  if (fDetails && fDetailsOrigInfo) {
    if (const int err = stack->reloadBundle(fDetails, fDetailsOrigInfo)) PC_LOG_FAILURE(err);
  } else {
    // No details settings are reloaded on this path, so the stack is told of the change directly.
    stack->stackChanged(false);
  }
}
