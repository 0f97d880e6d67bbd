// The align-layers step.
#include "PCUndoCmdAlignLayers.h"

#include "PCAlignLayers.h"
#include "PCEditDocsLog.h"
#include "QVCoreStackDocCtrlr.h"

// Works out an alignment once and from then on only replays stored transforms. The first redo gets
// the new transforms from PCAlignLayers, records the current ones in fBefore and applies the new
// ones through setLayerTransforms. Undo and later redos feed the same function from fBefore or
// fAfter. Both vectors run parallel to fLayers, so entry i belongs to layer i.
PCUndoCmdAlignLayers::PCUndoCmdAlignLayers(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers,
                                           QWidget* parent)
    : fDoc(doc), fLayers(layers), fParent(parent) {
  if (fDoc) fDoc->AddRef();
  for (QVCoreStackLayer* layer : fLayers)
    if (layer) layer->AddRef();
  setText(QStringLiteral("Align Layers"));
}

PCUndoCmdAlignLayers::~PCUndoCmdAlignLayers() {
  for (QVCoreStackLayer* layer : fLayers)
    if (layer) layer->Release();
  if (fDoc) fDoc->Release();
}

void PCUndoCmdAlignLayers::setLayerTransforms(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers,
                                              const std::vector<QVOrientation>& transforms) {
  // The shorter list ends the loop, so an undo while fBefore is still empty changes nothing.
  for (size_t i = 0; i < layers.size() && i < transforms.size(); ++i) {
    QVCoreStackLayer* layer = layers[i];
    if (!layer) continue;
    layer->setTransform(transforms[i]);
    if (doc && layer->docCtrlr() == doc) doc->layerPropertiesChanged(layer, true);
  }
}

void PCUndoCmdAlignLayers::redo() {
  setText(QStringLiteral("Align Layers"));
  if (!fDoc || fLayers.empty()) {
    PC_LOG_FAILURE(1026);
    fResult = 1026;
    setObsolete(true);
    return;
  }
  if (!fFirstRedo) {
    setLayerTransforms(fDoc, fLayers, fAfter);
    return;
  }
  std::vector<QVOrientation> after;
  fResult = PCAlignLayers::align(fDoc, fLayers, fParent, after);
  if (fResult != 0) {
    // Nothing changed: the step does not stay on the history.
    setObsolete(true);
    return;
  }
  fBefore.clear();
  // Must be read before setLayerTransforms below overwrites the transforms, or undo would have
  // nothing to go back to.
  for (QVCoreStackLayer* layer : fLayers) fBefore.push_back(layer->transform());
  fAfter = after;
  setLayerTransforms(fDoc, fLayers, fAfter);
  fFirstRedo = false;
}

void PCUndoCmdAlignLayers::undo() { setLayerTransforms(fDoc, fLayers, fBefore); }
