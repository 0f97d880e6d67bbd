// Moves a bundle inside its group as one undo step.
#pragma once

#include "QVCoreStackCmd.h"

class QVCoreStackCmdBundleMove : public QVCoreStackCmd {
 public:
  QVCoreStackCmdBundleMove(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, int from, int to);
  void undo() override;
  void redo() override;

 private:
  int fFrom;
  int fTo;
};
