// The view controller's tool layers: kept in the order added, one reference each.
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

void QVCoreViewController::addToolLayer(QVCoreViewLayer* layer, const char* name) {
  if (!layer || fLayers.contains(layer)) return;
  if (QVCoreViewController* other = layer->controller()) other->removeToolLayer(layer);
  layer->AddRef();
  fLayers.append(layer);
  fLayerNames.append(QString::fromUtf8(name ? name : ""));
  layer->attachTo(this);
}

void QVCoreViewController::removeToolLayer(QVCoreViewLayer* layer) {
  const qsizetype index = fLayers.indexOf(layer);
  if (index < 0) return;
  fLayers.remove(index);
  fLayerNames.remove(index);
  layer->detachFrom(this);
  layer->Release();
}

QString QVCoreViewController::toolLayerName(const QVCoreViewLayer* layer) const {
  const qsizetype index = fLayers.indexOf(const_cast<QVCoreViewLayer*>(layer));
  return index < 0 ? QString() : fLayerNames.value(index);
}
