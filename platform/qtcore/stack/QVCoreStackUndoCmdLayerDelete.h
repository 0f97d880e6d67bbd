// Takes a layer out of a document as one undo step (undo puts it back in its place).
#pragma once

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackLayer;

class QVCoreStackUndoCmdLayerDelete : public QVCoreStackUndoCmdLayer {
 public:
  QVCoreStackUndoCmdLayerDelete(QVCoreStackDocCtrlr* docCtrlr, int index);
  ~QVCoreStackUndoCmdLayerDelete() override;
  void undo() override;
  void redo() override;

 private:
  QVCoreStackLayer* fLayer = nullptr;  // retained while out of the document
  int fIndex;
};
