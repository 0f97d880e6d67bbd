// A layer moved, turned, scaled or flipped as one undo step "Transform": redo gives the layer its
// transform after, undo its transform before.
#pragma once

#include <QUndoCommand>

#include "QVCoreTypes.h"

class QVCoreStackDocCtrlr;
class QVCoreStackLayer;

class PCUndoCmdLayerTransform : public QUndoCommand {
 public:
  // Retains the document and the layer.
  PCUndoCmdLayerTransform(QVCoreStackDocCtrlr* doc, QVCoreStackLayer* layer, const QVOrientation& before,
                          const QVOrientation& after);
  ~PCUndoCmdLayerTransform() override;
  PCUndoCmdLayerTransform(const PCUndoCmdLayerTransform&) = delete;
  PCUndoCmdLayerTransform& operator=(const PCUndoCmdLayerTransform&) = delete;
  void undo() override;
  void redo() override;

 private:
  QVCoreStackDocCtrlr* fDoc = nullptr;
  QVCoreStackLayer* fLayer = nullptr;
  QVOrientation fBefore;
  QVOrientation fAfter;
};
