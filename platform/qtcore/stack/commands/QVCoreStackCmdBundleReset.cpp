// Bundle reset.
#include "QVCoreStackCmdBundleReset.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"

// Resets a bundle and undoes that by applying the settings stored before it.
QVCoreStackCmdBundleReset::QVCoreStackCmdBundleReset(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                     QVCoreStackBundle* bundle)
    : QVCoreStackCmd(ctrlr, group, bundle) {}

void QVCoreStackCmdBundleReset::undo() { applyToBundle(origInfo()); }

void QVCoreStackCmdBundleReset::redo() {
  // Must come before the reset and the skip test: it is the last chance to store the old settings
  // if none were given.
  if (!origInfo() && bundle()) loadOrigInfoFromBundle(bundle());
  if (takeSkipFirstRedo()) return;
  if (stackCtrlr() && stackCtrlr()->containsBundle(bundle()))
    stackCtrlr()->resetBundle(bundle());
  else if (bundle())
    bundle()->reset();
}
