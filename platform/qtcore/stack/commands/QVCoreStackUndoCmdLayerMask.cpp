// Layer mask changes.
#include "QVCoreStackUndoCmdLayerMask.h"

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

// Switches a layer's mask between two images handed in by the caller, as is the history text. The
// layer is held by a counted reference, so its mask can still be set after it has left the
// document.
QVCoreStackUndoCmdLayerMask::QVCoreStackUndoCmdLayerMask(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer,
                                                         const QImage& before, const QImage& after,
                                                         const QString& text)
    : QVCoreStackUndoCmdLayer(docCtrlr), fLayer(layer), fBefore(before), fAfter(after) {
  if (fLayer) fLayer->AddRef();
  setText(text);
}

QVCoreStackUndoCmdLayerMask::~QVCoreStackUndoCmdLayerMask() {
  if (fLayer) fLayer->Release();
}

// Works only on its arguments, so undo and redo differ just in the image they pass. A null layer
// does nothing.
void QVCoreStackUndoCmdLayerMask::apply(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer, const QImage& mask) {
  if (!layer) return;
  layer->setMask(mask);
  // A layer taken out of the document since keeps its mask and tells nobody.
  if (docCtrlr && layer->docCtrlr() == docCtrlr) docCtrlr->layerPropertiesChanged(layer, true);
}

void QVCoreStackUndoCmdLayerMask::undo() { apply(docCtrlr(), fLayer, fBefore); }

void QVCoreStackUndoCmdLayerMask::redo() {
  if (takeSkipFirstRedo()) return;
  apply(docCtrlr(), fLayer, fAfter);
}
