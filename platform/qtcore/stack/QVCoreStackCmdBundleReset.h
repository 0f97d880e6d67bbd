// Puts a bundle back at its defaults as one undo step (undo restores its settings before).
#pragma once

#include "QVCoreStackCmd.h"

class QVCoreStackCmdBundleReset : public QVCoreStackCmd {
 public:
  QVCoreStackCmdBundleReset(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  void undo() override;
  void redo() override;
};
