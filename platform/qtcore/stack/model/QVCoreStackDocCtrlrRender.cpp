// The document controller's renders: its composite (the data provider's image) and the layered
// core document of the edit.
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackRenderer.h"

namespace {
// The one layer a render shows: the visible layer when there is one; layered documents with
// several visible layers are composited by the layers' blending, which this model has not yet.
int RenderedLayer(const QVCoreStackDocCtrlr& doc, PCStackCtrlr*& outStack) {
  outStack = nullptr;
  int visible = 0;
  for (int i = 0; i < doc.numLayers(); ++i)
    if (doc.layerAtIndex(i)->visible()) {
      if (!outStack) outStack = doc.localImageStackCtrlr(i);
      ++visible;
    }
  if (!outStack) return 1026;
  return visible > 1 ? 1025 : 0;
}
}  // namespace

int QVCoreStackDocCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  PCStackCtrlr* stack = nullptr;
  if (int err = RenderedLayer(*this, stack)) {
    QV_LOG_EVENT(err);
    return err;
  }
  return stack->createImage(params, outImage);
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
  PCStackCtrlr* stack = nullptr;
  if (int err = RenderedLayer(*this, stack)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVCoreStackCreateImageParams params(QStringLiteral("createNativeDoc"), 1.0f);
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
