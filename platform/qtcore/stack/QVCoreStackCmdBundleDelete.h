// Takes a bundle out of its group as one undo step (undo puts it back in its place).
#pragma once

#include "QVCoreStackCmd.h"

class QVCoreStackCmdBundleDelete : public QVCoreStackCmd {
 public:
  QVCoreStackCmdBundleDelete(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  void undo() override;
  void redo() override;

 private:
  int fIndex = -1;
};
