// Puts a bundle into a group of a stack as one undo step (undo takes it out again).
#pragma once

#include "QVCoreStackCmd.h"

class QVCoreStackCmdBundleInsert : public QVCoreStackCmd {
 public:
  // index -1 appends.
  QVCoreStackCmdBundleInsert(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle,
                             int index = -1);
  void undo() override;
  void redo() override;

 protected:
  // Where redo puts the bundle back (-1 appends).
  int insertIndex() const { return fIndex; }
  void setInsertIndex(int index) { fIndex = index; }

 private:
  int fIndex;
};
