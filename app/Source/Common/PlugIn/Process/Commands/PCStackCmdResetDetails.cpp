// The reset of the details and the noise-reduction bundle, and its undo; a change of the noise
// reduction's on state rebuilds the layer's chroma data.
#include "PCStackCmdResetDetails.h"

#include <QCoreApplication>

#include "PCChromaRebuild.h"
#include "PCStackCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
template <class T>
void Hold(T*& slot, T* value) {
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}

void HoldInfo(CFDictionaryRef& slot, CFDictionaryRef info) {
  if (info) CFRetain(info);
  if (slot) CFRelease(slot);
  slot = info;
}

void Logged(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}

// The settings of a bundle, taken once (the first redo).
void TakeOnce(QVCoreStackBundle* bundle, CFDictionaryRef& slot) {
  if (slot || !bundle) return;
  CFDictionaryRef info = nullptr;
  if (const int err = bundle->createInfoUndo(info)) {
    Logged(err);
    return;
  }
  slot = info;
}
}  // namespace

PCStackCmdResetDetails::PCStackCmdResetDetails(QVCoreStackCtrlr* stack, QVCoreStackBundle* details,
                                               QVCoreStackBundle* denoiseAI) {
  setStackCtrlr(stack);
  setDetailsBundle(details);
  setDenoiseAIBundle(denoiseAI);
}

PCStackCmdResetDetails::~PCStackCmdResetDetails() {
  setStackCtrlr(nullptr);
  setDetailsBundle(nullptr);
  setDenoiseAIBundle(nullptr);
  setDetailsOrigInfo(nullptr);
  setDenoiseAIOrigInfo(nullptr);
}

void PCStackCmdResetDetails::setStackCtrlr(QVCoreStackCtrlr* stack) { Hold(fStack, stack); }
void PCStackCmdResetDetails::setDetailsBundle(QVCoreStackBundle* details) { Hold(fDetails, details); }
void PCStackCmdResetDetails::setDenoiseAIBundle(QVCoreStackBundle* denoiseAI) { Hold(fDenoiseAI, denoiseAI); }
void PCStackCmdResetDetails::setDetailsOrigInfo(CFDictionaryRef info) { HoldInfo(fDetailsOrigInfo, info); }
void PCStackCmdResetDetails::setDenoiseAIOrigInfo(CFDictionaryRef info) { HoldInfo(fDenoiseAIOrigInfo, info); }

void PCStackCmdResetDetails::redo() {
  if (fDenoiseAI && fStack) {
    const bool wasEnabled = fDenoiseAI->enabled();
    TakeOnce(fDenoiseAI, fDenoiseAIOrigInfo);
    Logged(fStack->resetBundle(fDenoiseAI));
    // The noise reduction turned on or off: the layer's chroma data follows (a stack that is not
    // the edit module's has none to rebuild). A failure leaves the details as they are.
    if (fDenoiseAI->enabled() != wasEnabled)
      if (auto* stack = dynamic_cast<PCStackCtrlr*>(fStack))
        if (PCChromaRebuild::apply(stack, true) != 0) return;
  }
  if (fDetails) {
    TakeOnce(fDetails, fDetailsOrigInfo);
    // The details are a view of the tone and colour bundle's raw filter: only their keys go back,
    // the tone keep their values.
    if (QVCoreStackItem* raw = dynamic_cast<QVCoreStackBundleColorTone*>(fDetails)
                                   ? fDetails->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID)
                                   : nullptr) {
      for (const QString& name : QVCoreStackBundleColorTone::detailKeys()) {
        QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(name));
        fDetails->resetStackItemKey(raw, key.get());
      }
    } else if (fStack) {
      Logged(fStack->resetBundle(fDetails));
    }
  }
  if (fStack) fStack->stackChanged(false);
  const QString shown = dynamic_cast<QVCoreStackBundleColorTone*>(fDetails)
                            ? QCoreApplication::translate("QVCoreStackPaneDetails", "Details")
                            : (fDetails ? fDetails->displayName() : QString());
  setText(QCoreApplication::translate("PCStackCmdResetDetails", "Reset %1").arg(shown));
}

void PCStackCmdResetDetails::undo() {
  if (!fStack) return;
  if (fDetails && fDetailsOrigInfo) Logged(fStack->reloadBundle(fDetails, fDetailsOrigInfo));
  if (fDenoiseAI && fDenoiseAIOrigInfo) {
    const bool wasEnabled = fDenoiseAI->enabled();
    Logged(fStack->reloadBundle(fDenoiseAI, fDenoiseAIOrigInfo));
    // Back on, the noise reduction's chroma data is made again where it may differ.
    if (fDenoiseAI->enabled())
      if (auto* stack = dynamic_cast<PCStackCtrlr*>(fStack))
        PCChromaRebuild::apply(stack, wasEnabled || PCChromaRebuild::retouchHasNodes(stack));
  }
  fStack->stackChanged(false);
}
