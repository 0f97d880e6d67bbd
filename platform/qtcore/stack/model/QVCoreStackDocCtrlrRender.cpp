// The document controller's renders: its composite (the data provider's image: one layer's own
// render, or the shown layers' renders composited in their modes and opacities) and the layered
// core document of the edit.
#include <QThread>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackRenderer.h"

namespace {
// The layers a render shows, from the bottom up.
std::vector<int> ShownLayers(const QVCoreStackDocCtrlr& doc) {
  std::vector<int> shown;
  for (int i = 0; i < doc.numLayers(); ++i)
    if (doc.layerAtIndex(i)->visible() && doc.localImageStackCtrlr(i)) shown.push_back(i);
  return shown;
}

// Whether a render is the one layer's own: a single shown layer at full opacity (whatever its
// mode, over transparency it shows as it is), so a one-layer photo renders the bytes it always did.
bool SingleLayer(const QVCoreStackDocCtrlr& doc, const std::vector<int>& shown) {
  return shown.size() == 1 && doc.layerAtIndex(shown[0])->opacity() >= 1.0f;
}

// The one layer a render shows: the visible layer when there is one; several visible layers are
// composited (compositeLayers), which a viewer's request does not do (1025).
int RenderedLayer(const QVCoreStackDocCtrlr& doc, PCStackCtrlr*& outStack) {
  outStack = nullptr;
  const std::vector<int> shown = ShownLayers(doc);
  if (shown.empty()) return 1026;
  outStack = doc.localImageStackCtrlr(shown[0]);
  return SingleLayer(doc, shown) ? 0 : 1025;
}

// The layer's blend mode as the compositor takes it (the model's 0, never set, is normal).
uint32_t LayerMode(const QVCoreStackLayer* layer) {
  const uint32_t mode = uint32_t(layer->blendMode());
  return mode == 0 ? kQVEffectsBlendNormal : mode;
}
}  // namespace

int QVCoreStackDocCtrlr::layersDoc(QVCoreStackCreateImageParams& params, bool shownOnly, QVDocRef& outDoc,
                                   QVColorProfileRef& outProfile) {
  outDoc = nullptr;
  outProfile = nullptr;
  std::vector<int> layers;
  for (int i = 0; i < numLayers(); ++i)
    if (localImageStackCtrlr(i) && (!shownOnly || layerAtIndex(i)->visible())) layers.push_back(i);
  if (layers.empty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  std::vector<QVRef<QVCoreImage>> renders;
  for (int index : layers) {
    QVCoreImage* image = nullptr;
    QVCoreStackCreateImageParams layerParams = params;
    layerParams.ready = nullptr;
    if (int err = localImageStackCtrlr(index)->createImage(layerParams, image)) return err;
    renders.emplace_back(image);
    // The compositor blends 8- and 16-bit samples of one depth.
    const int32_t depth = image->image() ? QVImageGetDepth(image->image()) : 0;
    if ((depth != 8 && depth != 16) || depth != QVImageGetDepth(renders.front()->image())) {
      QV_LOG_EVENT(1025);
      return 1025;
    }
  }
  // The canvas at the render's scale: the bottom layer's render over its size at 100 %.
  PCStackCtrlr* bottom = localImageStackCtrlr(layers.front());
  const _QVRectF bottomRect = bottom->filteredImageRectAt100();
  const QVImageRef bottomImage = renders.front()->image();
  const float scale = bottomRect.width > 0 ? float(QVImageGetWidth(bottomImage)) / bottomRect.width : 1.0f;
  const _QVRect canvas = QVRectMake(0, 0, QVImageGetWidth(bottomImage), QVImageGetHeight(bottomImage));
  const int32_t depth = QVImageGetDepth(bottomImage);
  QVDocRef doc = QVDocCreateWithParams(canvas, kQVColorSpaceRGB, depth, 4, 0, 72.0, 72.0);
  if (!doc) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  for (size_t n = 0; n < layers.size(); ++n) {
    const QVCoreStackLayer* layer = layerAtIndex(layers[n]);
    QVImageRef image = renders[n]->image();
    const _QVPointF origin = layer->origin();
    const _QVRect rect = QVRectMake(int32_t(std::lround(origin.x * scale)), int32_t(std::lround(origin.y * scale)),
                                    QVImageGetWidth(image), QVImageGetHeight(image));
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(layer->name()));
    QVLayerRef core = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, depth, rect, 0, 0);
    if (!core) {
      QVDocRelease(doc);
      QV_LOG_EVENT(1003);
      return 1003;
    }
    QVLayerSetImage(core, image);
    QVLayerSetBounds(core, rect);
    QVLayerSetBlend(core, LayerMode(layer));
    QVLayerSetOpacity(core, int32_t(std::lround(std::clamp(layer->opacity(), 0.0f, 1.0f) * 255.0f)));
    QVLayerSetVisible(core, layer->visible() ? 1 : 0);
    // The document's index 0 is the top: each layer goes over the ones before it.
    QVDocAddLayer(doc, core, 0, 0);
    QVLayerRelease(core);
  }
  outProfile = renders.front()->colorProfile();
  if (outProfile) QVDocSetColorProfile(doc, outProfile);
  outDoc = doc;
  return 0;
}

int QVCoreStackDocCtrlr::compositeLayers(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  outImage = nullptr;
  QVDocRef doc = nullptr;
  QVColorProfileRef profile = nullptr;
  if (int err = layersDoc(params, true, doc, profile)) return err;
  QVImageRef pixels = nullptr;
  const int err = QVCoreImageUtils::createCompositePixels(doc, params.threads > 0 ? params.threads : QThread::idealThreadCount(),
                                                          params.progress, &pixels);
  QVDocRelease(doc);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  auto* image = new QVCoreImage(pixels);
  QVImageRelease(pixels);
  image->setName(params.name().isEmpty() ? params.imageType() : params.name());
  if (profile) image->setColorProfile(profile);
  image->setGeneration(fGeneration.load());
  outImage = image;
  return 0;
}

int QVCoreStackDocCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  const std::vector<int> shown = ShownLayers(*this);
  if (shown.empty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (SingleLayer(*this, shown)) return localImageStackCtrlr(shown[0])->createImage(params, outImage);
  // A viewer's request is answered at once by one layer's road; the composite is rendered only
  // when the caller waits for it.
  if (params.ready) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  return compositeLayers(params, outImage);
}

int QVCoreStackDocCtrlr::requestImage(
    QVCoreStackCreateImageParams& params,
    std::function<void(int result, QVCoreImage* image, uint64_t generation)> delivery) {
  PCStackCtrlr* stack = nullptr;
  if (int err = RenderedLayer(*this, stack)) {
    QV_LOG_EVENT(err);
    return err;
  }
  return stack->requestImage(params, std::move(delivery));
}

void QVCoreStackDocCtrlr::cancelImageRequests() {
  for (int i = 0; i < numLayers(); ++i) localImageStackCtrlr(i)->cancelImageRequests();
}

_QVRectF QVCoreStackDocCtrlr::origImageRectAt100() {
  PCStackCtrlr* stack = localImageStackCtrlr(0);
  return stack ? stack->origImageRectAt100() : _QVRectF{0, 0, fCanvasRect100.width, fCanvasRect100.height};
}

_QVRectF QVCoreStackDocCtrlr::filteredImageRectAt100() {
  PCStackCtrlr* stack = localImageStackCtrlr(0);
  return stack ? stack->filteredImageRectAt100() : origImageRectAt100();
}

bool QVCoreStackDocCtrlr::imageLoaded() {
  PCStackCtrlr* stack = nullptr;
  return RenderedLayer(*this, stack) == 0 && stack->imageLoaded();
}

void QVCoreStackDocCtrlr::invalidateCache() {
  for (int i = 0; i < numLayers(); ++i) localImageStackCtrlr(i)->invalidateCache();
}

int PCStackDocCtrlr::createNativeDoc(QVDocRef& outDoc) {
  outDoc = nullptr;
  QVCoreStackCreateImageParams params(QStringLiteral("createNativeDoc"), 1.0f);
  PCStackCtrlr* stack = nullptr;
  const int shown = RenderedLayer(*this, stack);
  if (shown == 1026) {
    QV_LOG_EVENT(shown);
    return shown;
  }
  // A layered edit: every layer (hidden ones too) with its name, mode, opacity and visibility.
  if (numLayers() > 1 || shown != 0) {
    QVDocRef doc = nullptr;
    QVColorProfileRef profile = nullptr;
    if (int err = layersDoc(params, false, doc, profile)) return err;
    if (metaData()) QVDocSetMetaData(doc, metaData());
    outDoc = doc;
    return 0;
  }
  QVStackRecipe recipe;
  if (int err = QVStackRecipeMaker::fill(*stack, params, recipe)) return err;
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVStackRenderOptions options;
  QVDocRef doc = nullptr;
  if (int err = renderer->renderDoc(recipe, options, doc)) {
    if (doc) QVDocRelease(doc);
    QV_LOG_EVENT(err);
    return err;
  }
  if (metaData()) QVDocSetMetaData(doc, metaData());
  outDoc = doc;
  return 0;
}
