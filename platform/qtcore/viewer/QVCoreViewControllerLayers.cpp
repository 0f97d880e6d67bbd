// The view controller's tool layers: kept in the order added, one reference each; the dump of
// every layer for the developer.
#include <QStringList>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVLog.h"

namespace {
// Keeps the tool layers in two parallel lists, pointers and names, where one index serves both, so
// each add or remove must touch the two together. Adding takes a reference and attaches the layer
// to this controller; removing undoes both. The dump describes the view first, then the image
// layers and the tool layers in list order, and both logs and returns the lines.
QString ViewLayerRect(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

void QVCoreViewController::addToolLayer(QVCoreViewLayer* layer, const char* name) {
  // Null and a layer already held are ignored, so a layer has one entry and one reference here.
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
  // Released last, since this may be the final reference and detachFrom still needs the layer.
  layer->Release();
}

QString QVCoreViewController::toolLayerName(const QVCoreViewLayer* layer) const {
  const qsizetype index = fLayers.indexOf(const_cast<QVCoreViewLayer*>(layer));
  return index < 0 ? QString() : fLayerNames.value(index);
}

QStringList QVCoreViewController::dumpViewLayerInfo() const {
  QStringList lines;
  // With no view the size is Qt's invalid one, and the dump reads -1x-1.
  const QSize viewSize = fView ? fView->size() : QSize();
  // The magnification is the stored one, so 0 here means the fit and not an empty picture.
  lines << QStringLiteral("view %1x%2 photo %3x%4 magnification %5 centre %6,%7")
               .arg(viewSize.width())
               .arg(viewSize.height())
               .arg(fPhotoSize.width())
               .arg(fPhotoSize.height())
               .arg(double(fMagnification))
               .arg(fCenterRI.x())
               .arg(fCenterRI.y());
  const auto describe = [](const QString& kind, const QString& name, const QVCoreViewLayer* layer) {
    return QStringLiteral("%1 '%2' frame %3 %4 %5 magnification %6")
        .arg(kind, name, ViewLayerRect(layer->frame()),
             layer->visible() ? QStringLiteral("visible") : QStringLiteral("hidden"),
             layer->enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
        .arg(double(layer->magnification()));
  };
  for (qsizetype i = 0; i < fImageLayers.size(); ++i)
    lines << describe(QStringLiteral("image layer"), QString::number(i), fImageLayers[i]);
  for (qsizetype i = 0; i < fLayers.size(); ++i)
    lines << describe(QStringLiteral("tool layer"), fLayerNames.value(i), fLayers[i]);
  // The line goes in as an argument, so a percent sign in a layer's name is not read as a format.
  for (const QString& line : lines) QVLogUTF8("%s", line.toUtf8().constData());
  return lines;
}
