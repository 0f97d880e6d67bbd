// The layer-transform step.
#include "PCUndoCmdLayerTransform.h"

#include <QCoreApplication>

#include "PCUndoCmdAlignLayers.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

// Switches one layer between two given transforms. Both directions hand one-entry lists to
// PCUndoCmdAlignLayers::setLayerTransforms, which skips a null layer and notifies the document
// only if the layer belongs to it. The transforms replace the layer's own, so they must be
// complete values, not differences.
PCUndoCmdLayerTransform::PCUndoCmdLayerTransform(QVCoreStackDocCtrlr* doc, QVCoreStackLayer* layer,
                                                 const QVOrientation& before, const QVOrientation& after)
    : fDoc(doc), fLayer(layer), fBefore(before), fAfter(after) {
  if (fDoc) fDoc->AddRef();
  if (fLayer) fLayer->AddRef();
  setText(QCoreApplication::translate("PCUndoCmdLayerTransform", "Transform"));
}

PCUndoCmdLayerTransform::~PCUndoCmdLayerTransform() {
  if (fLayer) fLayer->Release();
  if (fDoc) fDoc->Release();
}

void PCUndoCmdLayerTransform::redo() { PCUndoCmdAlignLayers::setLayerTransforms(fDoc, {fLayer}, {fAfter}); }

void PCUndoCmdLayerTransform::undo() { PCUndoCmdAlignLayers::setLayerTransforms(fDoc, {fLayer}, {fBefore}); }
