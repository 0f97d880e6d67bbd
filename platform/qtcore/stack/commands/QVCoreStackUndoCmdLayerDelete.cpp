// Layer deletion.
#include "QVCoreStackUndoCmdLayerDelete.h"

#include <QCoreApplication>

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

namespace {
QString QVCoreStackUndoCmdLayerDeleteTr(const char* text) {
  return QCoreApplication::translate("QVCoreStackUndoCmdLayer", text);
}
}  // namespace

QVCoreStackUndoCmdLayerDelete::QVCoreStackUndoCmdLayerDelete(QVCoreStackDocCtrlr* docCtrlr, int index)
    : QVCoreStackUndoCmdLayer(docCtrlr), fIndex(index) {
  // The layer is looked up by index now, so the command must be built while it is still in the
  // document.
  if (docCtrlr) fLayer = docCtrlr->layerAtIndex(index);
  // This reference keeps the layer alive after it has left the document.
  if (fLayer) fLayer->AddRef();
  setText(QVCoreStackUndoCmdLayerDeleteTr("Delete Layer"));
}

QVCoreStackUndoCmdLayerDelete::~QVCoreStackUndoCmdLayerDelete() {
  if (fLayer) fLayer->Release();
}

void QVCoreStackUndoCmdLayerDelete::undo() {
  // Only a layer that belongs to no document is put back, so it cannot be added twice.
  if (docCtrlr() && fLayer && !fLayer->docCtrlr()) docCtrlr()->addLayer(fLayer, fIndex);
}

void QVCoreStackUndoCmdLayerDelete::redo() {
  if (takeSkipFirstRedo()) return;
  if (docCtrlr() && fLayer && fLayer->docCtrlr() == docCtrlr()) {
    // The layer is found by identity, and its present index is kept for undo.
    fIndex = docCtrlr()->indexOfLayer(fLayer);
    docCtrlr()->removeLayer(fIndex);
  }
}
