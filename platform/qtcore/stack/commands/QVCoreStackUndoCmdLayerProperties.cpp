// Layer property changes.
#include "QVCoreStackUndoCmdLayerProperties.h"

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

// Carries a layer's name, visibility, opacity and blend mode as one set of values, and undoes
// changes by applying a whole set at once. A set read from a null layer holds the defaults. The
// command is given both sets and passes one of them to apply.
QVCoreStackLayerProperties QVCoreStackLayerProperties::of(const QVCoreStackLayer* layer) {
  QVCoreStackLayerProperties values;
  if (!layer) return values;
  values.name = layer->name();
  values.visible = layer->visible();
  values.opacity = layer->opacity();
  values.blendMode = layer->blendMode();
  return values;
}

// Starts from default values and copies only the name, so a reset does not rename the layer.
QVCoreStackLayerProperties QVCoreStackLayerProperties::reset() const {
  QVCoreStackLayerProperties values;
  values.name = name;
  return values;
}

QVCoreStackUndoCmdLayerProperties::QVCoreStackUndoCmdLayerProperties(QVCoreStackDocCtrlr* docCtrlr,
                                                                     QVCoreStackLayer* layer,
                                                                     const QVCoreStackLayerProperties& before,
                                                                     const QVCoreStackLayerProperties& after,
                                                                     const QString& text)
    : QVCoreStackUndoCmdLayer(docCtrlr), fLayer(layer), fBefore(before), fAfter(after) {
  // Keeps the layer alive while the command may still change it, even outside the document.
  if (fLayer) fLayer->AddRef();
  setText(text);
}

QVCoreStackUndoCmdLayerProperties::~QVCoreStackUndoCmdLayerProperties() {
  if (fLayer) fLayer->Release();
}

// Sets all four values before the document is told, so it never sees a half-changed layer. The
// final flag goes to the document unchanged; undo and redo pass true.
void QVCoreStackUndoCmdLayerProperties::apply(QVCoreStackDocCtrlr* docCtrlr, QVCoreStackLayer* layer,
                                              const QVCoreStackLayerProperties& values, bool final) {
  if (!layer) return;
  layer->setName(values.name);
  layer->setVisible(values.visible);
  layer->setOpacity(values.opacity);
  layer->setBlendMode(values.blendMode);
  // A layer taken out of the document since keeps its values and tells nobody.
  if (docCtrlr && layer->docCtrlr() == docCtrlr) docCtrlr->layerPropertiesChanged(layer, final);
}

void QVCoreStackUndoCmdLayerProperties::undo() { apply(docCtrlr(), fLayer, fBefore, true); }

void QVCoreStackUndoCmdLayerProperties::redo() {
  if (takeSkipFirstRedo()) return;
  apply(docCtrlr(), fLayer, fAfter, true);
}
