// Layer renders into a core document and through the document compositor.
#include "model/QVStackLayerRenders.h"

#include <QThread>
#include <algorithm>
#include <cmath>

#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"

int QVStackLayersDoc(const std::vector<QVStackLayerRender>& renders, float scale, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (renders.empty() || !renders.front().image || !renders.front().image->image()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const QVImageRef bottom = renders.front().image->image();
  const int32_t depth = QVImageGetDepth(bottom);
  for (const QVStackLayerRender& render : renders) {
    // The compositor blends 8- and 16-bit samples of one depth.
    const QVImageRef image = render.image ? render.image->image() : nullptr;
    if (!image || (depth != 8 && depth != 16) || QVImageGetDepth(image) != depth) {
      QV_LOG_EVENT(1025);
      return 1025;
    }
  }
  const _QVRect canvas = QVRectMake(0, 0, QVImageGetWidth(bottom), QVImageGetHeight(bottom));
  QVDocRef doc = QVDocCreateWithParams(canvas, kQVColorSpaceRGB, depth, 4, 0, 72.0, 72.0);
  if (!doc) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  for (const QVStackLayerRender& render : renders) {
    QVImageRef image = render.image->image();
    const _QVRect rect = QVRectMake(int32_t(std::lround(render.origin.x * scale)),
                                    int32_t(std::lround(render.origin.y * scale)), QVImageGetWidth(image),
                                    QVImageGetHeight(image));
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(render.name));
    QVLayerRef core = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, depth, rect, 0, 0);
    if (!core) {
      QVDocRelease(doc);
      QV_LOG_EVENT(1003);
      return 1003;
    }
    // A render's image is shared with its owner, which may read it meanwhile (a viewer's road
    // composites off the viewer's thread): it is never moved in place. A layer placed elsewhere than
    // the image lies takes a copy to move.
    const _QVRect lies = QVImageGetBounds(image);
    const bool moved =
        lies.x != rect.x || lies.y != rect.y || lies.width != rect.width || lies.height != rect.height;
    QVImageRef placed = nullptr;
    if (moved) {
      if (const int err = QVImageCreateCopy(image, &placed)) {
        QVLayerRelease(core);
        QVDocRelease(doc);
        QV_LOG_EVENT(err);
        return err;
      }
      image = placed;
    }
    QVLayerSetImage(core, image);
    if (moved) QVLayerSetBounds(core, rect);
    if (placed) QVImageRelease(placed);
    QVLayerSetBlend(core, render.mode == 0 ? kQVEffectsBlendNormal : render.mode);
    QVLayerSetOpacity(core, int32_t(std::lround(std::clamp(render.opacity, 0.0f, 1.0f) * 255.0f)));
    QVLayerSetVisible(core, render.visible ? 1 : 0);
    // The document's index 0 is the top: each layer goes over the ones before it.
    QVDocAddLayer(doc, core, 0, 0);
    QVLayerRelease(core);
  }
  if (QVColorProfileRef profile = renders.front().image->colorProfile()) QVDocSetColorProfile(doc, profile);
  outDoc = doc;
  return 0;
}

int QVStackCompositeLayers(const std::vector<QVStackLayerRender>& renders, float scale, int32_t threads,
                           QVProgressRef progress, QVCoreImage*& outImage) {
  outImage = nullptr;
  QVDocRef doc = nullptr;
  if (int err = QVStackLayersDoc(renders, scale, doc)) return err;
  QVImageRef pixels = nullptr;
  const int err = QVCoreImageUtils::createCompositePixels(doc, threads > 0 ? threads : QThread::idealThreadCount(),
                                                          progress, &pixels);
  QVDocRelease(doc);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  auto* image = new QVCoreImage(pixels);
  QVImageRelease(pixels);
  if (QVColorProfileRef profile = renders.front().image->colorProfile()) image->setColorProfile(profile);
  outImage = image;
  return 0;
}
