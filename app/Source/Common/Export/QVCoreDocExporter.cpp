// The edit flattened into a new core document of one layer.
#include "QVCoreDocExporter.h"

#include <QString>
#include <QThread>

#include <algorithm>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVMetaData.h"

int QVCoreDocExporter::createQVDoc(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params,
                                   bool withLayers, QVProgressRef progress, QVDocRef& outDoc) {
  (void)withLayers;
  outDoc = nullptr;
  if (!controller) return 1005;
  QVCoreStackCreateImageParams render(QStringLiteral("QVCoreDocExporter::createQVDoc"), 1.0f);
  if (params.profile) render.setOutputProfile(params.profile);
  render.threads = params.threads > 0 ? params.threads : std::max(1, QThread::idealThreadCount());
  render.progress = progress;
  QVCoreImage* made = nullptr;
  int err = controller->createImage(render, made);
  QVImageRef image = err == 0 && made ? made->image() : nullptr;
  if (err == 0 && !image) err = 1003;
  if (err) {
    if (made) made->Release();
    return err;
  }
  const _QVRect source = QVImageGetBounds(image);
  const _QVRect bounds{0, 0, source.width, source.height};
  QVImageRef pixels = QVImageRetain(image);
  made->Release();
  QVImageAdjustOrigin(pixels, _QVPoint{0, 0});
  const double density = params.density > 0 ? params.density : 72.0;
  const int planes = QVImageGetNumPlanes(pixels), depth = QVImageGetDepth(pixels);
  QVDocRef doc =
      QVDocCreateWithParams(bounds, kQVColorSpaceRGB, depth, planes, params.densityUnit == 2 ? 2 : 1, density, density);
  QVLayerRef layer =
      doc ? QVLayerCreateWithParams(CFSTR("Background"), kQVColorSpaceRGB, depth, bounds, planes > 3 ? 1 : 0, 0)
          : nullptr;
  if (!doc || !layer) err = 1003;
  if (err == 0) {
    QVLayerSetImage(layer, pixels);
    QVDocAddLayer(doc, layer, 0, 0);
    QVColorProfileRef profile = params.profile ? params.profile : render.outputProfile();
    if (profile) QVDocSetColorProfile(doc, profile);
    if (QVMetaDataRef metaData = controller->metaData()) QVDocSetMetaData(doc, metaData);
  }
  if (layer) QVLayerRelease(layer);
  QVImageRelease(pixels);
  if (err) {
    if (doc) QVDocRelease(doc);
    return err;
  }
  outDoc = doc;
  return 0;
}
