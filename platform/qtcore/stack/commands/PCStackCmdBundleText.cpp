// The text area's move step.
#include "PCStackCmdBundleText.h"

#include <QCoreApplication>

namespace {

// False for zero, negative and NaN sizes, so an area that was never filled in is not applied.
bool HasArea(const _QVRectF& r) { return r.width > 0.0f && r.height > 0.0f; }

}  // namespace

PCStackCmdBundleText::PCStackCmdBundleText(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle)
    : QVCoreStackCmdBundleChange(ctrlr, group, bundle) {}

void PCStackCmdBundleText::undo() {
  if (HasArea(areaBefore) && setArea) setArea(areaBefore);
  QVCoreStackCmdBundleChange::undo();
}

void PCStackCmdBundleText::redo() {
  // The flag is only read here; the base redo below clears it, so this test must come first.
  if (!mSkipFirstRedo && HasArea(areaAfter) && setArea) setArea(areaAfter);
  setText(QCoreApplication::translate("QVCoreStackCmdBundleChange", "Text Move"));
  QVCoreStackCmdBundleChange::redo();
}
