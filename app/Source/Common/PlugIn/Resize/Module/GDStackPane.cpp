// The resize panes' binding to their bundle.
#include "GDStackPane.h"

#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"

// Ties a pane to one stack bundle and wraps an edit of it as one undo step. Both binding calls let
// the base class go first, hand the bundle to the subclass through bind() and then reload(). An
// edit must call beginChange() before touching the bundle and finishChange() after it, since each
// records the bundle's values at that moment.
int GDStackPane::initialize(_QVCoreStackPaneParams& params) {
  if (const int err = QVCoreStackPane::initialize(params)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  bind(params.bundle, true);
  const int err = reload();
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int GDStackPane::reinitialize(_QVCoreStackPaneParams& params) {
  if (const int err = QVCoreStackPane::reinitialize(params)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Without a bundle the pane keeps what it bound before, and this counts as success.
  if (!params.bundle) return 0;
  bind(params.bundle, false);
  return reload();
}

QVCoreStackCmdBundleChange* GDStackPane::beginChange(QVCoreStackBundle* bundle) const {
  auto* command = new QVCoreStackCmdBundleChange(stackCtrlr(), QVCoreStackGroupFromBundle(bundle), bundle);
  command->loadOrigInfoFromBundle(bundle);
  return command;
}

void GDStackPane::finishChange(QVCoreStackCmdBundleChange* command, QVCoreStackBundle* bundle, const QString& text) {
  command->loadInfoFromBundle(bundle);
  // Must precede the push, as pushing on an undo stack runs redo and the bundle already holds the
  // new values.
  command->setAlreadyApplied(true);
  command->setText(text);
  if (undoStack())
    undoStack()->pushCommand(command);
  else
    delete command;
  docModelChanged(false);
}
