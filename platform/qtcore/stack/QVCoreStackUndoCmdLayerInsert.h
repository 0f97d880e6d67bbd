// Adds a layer to a document as one undo step (undo takes it out again).
#pragma once

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackLayer;

class QVCoreStackUndoCmdLayerInsert : public QVCoreStackUndoCmdLayer {
 public:
  // Retains the layer; index -1 puts it on top; a child of parent when one is given.
  QVCoreStackUndoCmdLayerInsert(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, int index,
                                QUndoCommand* parent = nullptr);
  ~QVCoreStackUndoCmdLayerInsert() override;
  void undo() override;
  void redo() override;

 private:
  QVCoreStackLayer* fLayer = nullptr;
  int fIndex;
};
