// One undoable change of one bundle's settings: undo reloads the settings before, redo the
// settings after (the first redo leaves the bundle as it is when the change is already made).
#pragma once

#include "QVCoreStackCmd.h"

class QVCoreStackCmdBundleChange : public QVCoreStackCmd {
 public:
  QVCoreStackCmdBundleChange(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  void undo() override;
  void redo() override;
};
