// Layer insertion.
#include "QVCoreStackUndoCmdLayerInsert.h"

#include <QCoreApplication>

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

namespace {
QString QVCoreStackUndoCmdLayerInsertTr(const char* text) {
  return QCoreApplication::translate("QVCoreStackUndoCmdLayer", text);
}
}  // namespace

QVCoreStackUndoCmdLayerInsert::QVCoreStackUndoCmdLayerInsert(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer,
                                                             int index, QUndoCommand* parent)
    : QVCoreStackUndoCmdLayer(docCtrlr, parent), fLayer(layer), fIndex(index) {
  // Undo takes the layer out of the document; this reference keeps it for a later redo.
  if (fLayer) fLayer->AddRef();
  setText(QVCoreStackUndoCmdLayerInsertTr("New Layer"));
}

QVCoreStackUndoCmdLayerInsert::~QVCoreStackUndoCmdLayerInsert() {
  if (fLayer) fLayer->Release();
}

void QVCoreStackUndoCmdLayerInsert::undo() {
  // The index is looked up at the time of undo, because other layers may have shifted this one
  // since it was added at fIndex.
  if (docCtrlr() && fLayer) docCtrlr()->removeLayer(docCtrlr()->indexOfLayer(fLayer));
}

void QVCoreStackUndoCmdLayerInsert::redo() {
  if (takeSkipFirstRedo()) return;
  // A layer that already has a document is left alone, so a redo cannot add it a second time.
  if (docCtrlr() && fLayer && !fLayer->docCtrlr()) docCtrlr()->addLayer(fLayer, fIndex);
}
