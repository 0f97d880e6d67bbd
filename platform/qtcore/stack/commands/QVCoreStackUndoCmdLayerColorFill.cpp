// Colour-fill changes.
#include "QVCoreStackUndoCmdLayerColorFill.h"

#include <QCoreApplication>

#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

// Switches a fill layer between two colours. The old colour is read from the layer here, so the
// command must be built before the new one is set.
QVCoreStackUndoCmdLayerColorFill::QVCoreStackUndoCmdLayerColorFill(QVCoreStackDocCtrlr* docCtrlr,
                                                                   QVCoreStackLayer* layer, const QColor& color)
    : QVCoreStackUndoCmdLayer(docCtrlr), fLayer(layer), fAfter(color) {
  if (fLayer) {
    fLayer->AddRef();
    fBefore = fLayer->fillColor();
  }
  setText(QCoreApplication::translate("QVCoreStackUndoCmdLayerColorFill", "Color Fill"));
}

QVCoreStackUndoCmdLayerColorFill::~QVCoreStackUndoCmdLayerColorFill() {
  if (fLayer) fLayer->Release();
}

void QVCoreStackUndoCmdLayerColorFill::fill(const QColor& color) {
  // A result other than 0 means the refill failed, and then no change is reported.
  if (!fLayer || QVCoreStackDocBuilder::refillColorFillLayer(fLayer, color) != 0) return;
  // A layer that is no longer in this document is still refilled, but the document is not told.
  if (docCtrlr() && fLayer->docCtrlr() == docCtrlr()) docCtrlr()->layerPropertiesChanged(fLayer, true);
}

void QVCoreStackUndoCmdLayerColorFill::undo() { fill(fBefore); }

void QVCoreStackUndoCmdLayerColorFill::redo() {
  if (takeSkipFirstRedo()) return;
  fill(fAfter);
}
