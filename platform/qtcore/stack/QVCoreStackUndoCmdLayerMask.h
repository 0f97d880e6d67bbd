// Changes a layer's mask (made, inverted, reset, pasted or drawn) as one undo step; undo brings
// back the mask it had before, none included.
#pragma once

#include <QImage>
#include <QString>

#include "QVCoreStackUndoCmdLayer.h"

class QVCoreStackLayer;

class QVCoreStackUndoCmdLayerMask : public QVCoreStackUndoCmdLayer {
 public:
  // Retains the layer; before and after are the masks undo and redo set (null: no mask).
  QVCoreStackUndoCmdLayerMask(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, const QImage& before,
                              const QImage& after, const QString& text);
  ~QVCoreStackUndoCmdLayerMask() override;
  void undo() override;
  void redo() override;
  // The mask set on a layer of the document and the change announced.
  static void apply(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, const QImage& mask);

 private:
  QVCoreStackLayer* fLayer = nullptr;
  QImage fBefore;
  QImage fAfter;
};
