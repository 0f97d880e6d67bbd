// Gives a colour-fill layer another colour as one undo step "Color Fill"; undo brings its
// colour before back.
#pragma once

#include <QColor>

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackLayer;

class QVCoreStackUndoCmdLayerColorFill : public QVCoreStackUndoCmdLayer {
 public:
  // Retains the layer.
  QVCoreStackUndoCmdLayerColorFill(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, const QColor& color);
  ~QVCoreStackUndoCmdLayerColorFill() override;
  void undo() override;
  void redo() override;

 private:
  void fill(const QColor& color);
  QVCoreStackLayer* fLayer = nullptr;
  QColor fBefore;
  QColor fAfter;
};
