// Moves a layer of a document as one undo step.
#pragma once

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackUndoCmdLayerMove : public QVCoreStackUndoCmdLayer {
 public:
  QVCoreStackUndoCmdLayerMove(QVCoreStackDocCtrlr* docCtrlr, int from, int to);
  void undo() override;
  void redo() override;

 private:
  int fFrom;
  int fTo;
};
