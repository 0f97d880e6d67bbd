// A retouch stroke's step.
#include "PCStackCmdBundleInsertRetouch.h"

#include <QCoreApplication>

#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"

// Puts a stroke's bundle into its group and, when the command made that group, adds and removes
// the group too. The text stays empty until a redo has succeeded, because the name comes from the
// inserted bundle.
PCStackCmdBundleInsertRetouch::PCStackCmdBundleInsertRetouch(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group,
                                                             QVCoreStackBundle* bundle, int index)
    : QVCoreStackCmdBundleInsert(ctrlr, group, bundle, index) {
  // Named by its first insertion.
  setText(QString());
}

void PCStackCmdBundleInsertRetouch::redo() {
  // Written as a negated test so that a NaN size stops here as well as zero or a negative one.
  if (!(fAfterArea.width > 0.0f) || !(fAfterArea.height > 0.0f)) return;
  QVCoreStackCtrlr* stack = stackCtrlr();
  QVCoreStackGroup* into = group();
  if (!stack || !into || !bundle()) return;
  if (stack->groupWithClassID(into->classID()) != into) {
    // A group that is missing from the stack is put back only if this command made it.
    if (!fMadeGroup) return;
    if (int err = stack->insertGroupAtIndex(into, -1)) {
      QV_LOG_EVENT(err);
      return;
    }
  }
  if (fFirstRedo) {
    if (int err = stack->insertBundleAtIndex(into, bundle(), insertIndex())) {
      QV_LOG_EVENT(err);
      return;
    }
    // With a negative index the place is known only after insertion; storing it lets later redos
    // return to the same place.
    if (insertIndex() < 0) setInsertIndex(into->indexOfBundle(bundle()));
    // Cleared only after success, so a failed first insertion is tried again.
    fFirstRedo = false;
  } else {
    QVCoreStackCmdBundleInsert::redo();
  }
  setText(QCoreApplication::translate("QVCoreStackCmd", "%1 Stroke").arg(bundle()->displayName()));
}

void PCStackCmdBundleInsertRetouch::undo() {
  QVCoreStackCmdBundleInsert::undo();
  QVCoreStackCtrlr* stack = stackCtrlr();
  QVCoreStackGroup* from = group();
  // The group goes only when it is this command's own, is empty by now and is still in the stack.
  if (!fMadeGroup || !stack || !from || from->numBundles() != 0 || stack->groupWithClassID(from->classID()) != from)
    return;
  if (int err = stack->removeGroup(from)) QV_LOG_EVENT(err);
}
