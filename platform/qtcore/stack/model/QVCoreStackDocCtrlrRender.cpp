// The document controller's renders: its composite (the data provider's image: one layer's own
// render, or the shown layers' renders composited in their modes and opacities) and the layered
// core document of the edit.
#include <QRect>
#include <QSizeF>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackListener.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "model/QVStackCanvas.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackLayerRenders.h"
#include "model/QVStackLayersRoad.h"
#include "model/QVStackRecipeMaker.h"
#include "model/QVStackRoadsByView.h"
#include "render/QVStackRenderer.h"
#include "render/QVStackText.h"

namespace {
// The layers a render shows, from the bottom up.
std::vector<int> ShownLayers(const QVCoreStackDocCtrlr& doc) {
  std::vector<int> shown;
  for (int i = 0; i < doc.numLayers(); ++i)
    if (doc.layerAtIndex(i)->visible() && doc.localImageStackCtrlr(i)) shown.push_back(i);
  return shown;
}

// Whether a render is the one layer's own: a single shown layer at full opacity without a mask or
// transparent pixels (whatever its mode, over transparency it shows as it is), so a one-layer photo renders the
// bytes it always did.
bool SingleLayer(const QVCoreStackDocCtrlr& doc, const std::vector<int>& shown) {
  const QVCoreStackLayer* layer = shown.size() == 1 ? doc.layerAtIndex(shown[0]) : nullptr;
  return layer && layer->opacity() >= 1.0f && !layer->hasMask() && layer->transparency().isNull() &&
         layer->hasIdentityTransform();
}

// The one layer a render shows: the visible layer when there is one; several visible layers are
// composited (createImage), which a request on the pool does not do (1025).
int RenderedLayer(const QVCoreStackDocCtrlr& doc, PCStackCtrlr*& outStack) {
  outStack = nullptr;
  const std::vector<int> shown = ShownLayers(doc);
  if (shown.empty()) return 1026;
  outStack = doc.localImageStackCtrlr(shown[0]);
  return SingleLayer(doc, shown) ? 0 : 1025;
}

// A viewer's render on a changed canvas stays at most this many pixels a side: the fill of the
// uncovered area is made again for each new render.
constexpr float kViewCanvasSide = 2560.0f;
// The fill of a changed canvas's uncovered part is made at most this many pixels a side and
// enlarged: Telea's fill is smooth, and at full size it took a minute for a 54 MP canvas.
constexpr int kCanvasFillSide = 2048;

// The layer's blend mode as the compositor takes it (the model's 0, never set, is normal).
uint32_t LayerMode(const QVCoreStackLayer* layer) {
  const uint32_t mode = uint32_t(layer->blendMode());
  return mode == 0 ? kQVEffectsBlendNormal : mode;
}
}  // namespace

int QVCoreStackDocCtrlr::layerRenders(QVCoreStackCreateImageParams& params, bool shownOnly,
                                      std::vector<QVStackLayerRender>& outRenders, float& outScale) {
  outRenders.clear();
  outScale = 1.0f;
  std::vector<int> layers;
  for (int i = 0; i < numLayers(); ++i)
    if (localImageStackCtrlr(i) && (!shownOnly || layerAtIndex(i)->visible())) layers.push_back(i);
  if (layers.empty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // A region of the output (a zoomed view's) is of the canvas, which is the bottom layer's output:
  // each layer above is asked for the part of its own output under it (moved by its origin), and
  // placed where that part lies.
  const _QVRect region = params.region;
  const bool regional = region.width > 0 && region.height > 0;
  float regionScale = params.scale();
  _QVRectF bottomExtent{float(region.x), float(region.y), float(region.width), float(region.height)};
  // A box is fitted by the canvas: every layer above is rendered at the scale that fits the bottom
  // one in it, so a layer of another size keeps its size against the canvas.
  const bool boxed = params.fitBox.width > 0 && params.fitBox.height > 0;
  float boxScale = 1.0f;
  if (boxed) {
    const _QVRectF canvas = localImageStackCtrlr(layers.front())->filteredImageRectAt100();
    const double w = std::max(1.0, std::round(double(canvas.width))),
                 h = std::max(1.0, std::round(double(canvas.height)));
    boxScale = float(std::min({1.0, double(params.fitBox.width) / w, double(params.fitBox.height) / h}));
  }
  int waiting = 0;
  for (int index : layers) {
    const QVCoreStackLayer* layer = layerAtIndex(index);
    const bool isBottom = index == layers.front();
    QVCoreStackCreateImageParams own = params;
    if (boxed && !isBottom) {
      own.fitBox = {0, 0};
      own.setScale(boxScale);
    }
    int32_t offX = 0, offY = 0;
    const QVOrientation t = layer->transform();
    const bool transformed =
        t.translationX != 0 || t.translationY != 0 || t.scaleX != 1 || t.scaleY != 1 || t.angle != 0;
    _QVRect target{0, 0, 0, 0};  // a transformed layer's part of its transformed output
    double wholeW = 0, wholeH = 0;
    if (regional && (!isBottom || transformed)) {
      if (!isBottom) {
        offX = int32_t(std::lround(layer->origin().x * regionScale));
        offY = int32_t(std::lround(layer->origin().y * regionScale));
      }
      const _QVRectF whole = localImageStackCtrlr(index)->filteredImageRectAt100();
      wholeW = std::max(1.0, std::round(double(whole.width) * regionScale));
      wholeH = std::max(1.0, std::round(double(whole.height) * regionScale));
      const int64_t x0 = std::max<int64_t>(0, int64_t(region.x) - offX),
                    y0 = std::max<int64_t>(0, int64_t(region.y) - offY);
      const int64_t x1 = std::min<int64_t>(int64_t(wholeW), int64_t(region.x) + region.width - offX),
                    y1 = std::min<int64_t>(int64_t(wholeH), int64_t(region.y) + region.height - offY);
      // A layer that does not reach the region adds nothing to it.
      if (x1 <= x0 || y1 <= y0) {
        if (isBottom) return kQVResultBadParam;
        continue;
      }
      own.region = {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
      if (transformed) {
        // The part of the untransformed output the target reaches back to: its corners mapped
        // back about the whole output's middle, with a margin for the sampling.
        target = own.region;
        const double a = double(t.angle) * M_PI / 180.0;
        const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
        const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
        const double det = l00 * l11 - l01 * l10;
        if (!(std::fabs(det) > 1e-9)) continue;
        const double cx = wholeW * 0.5, cy = wholeH * 0.5;
        const double tx = double(t.translationX) * regionScale, ty = double(t.translationY) * regionScale;
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (const double qx : {double(target.x), double(target.x + target.width)})
          for (const double qy : {double(target.y), double(target.y + target.height)}) {
            const double dx = qx - cx - tx, dy = qy - cy - ty;
            const double px = cx + (l11 * dx - l01 * dy) / det, py = cy + (-l10 * dx + l00 * dy) / det;
            minX = std::min(minX, px);
            minY = std::min(minY, py);
            maxX = std::max(maxX, px);
            maxY = std::max(maxY, py);
          }
        const int64_t s0 = std::max<int64_t>(0, int64_t(std::floor(minX)) - 2),
                      t0 = std::max<int64_t>(0, int64_t(std::floor(minY)) - 2);
        const int64_t s1 = std::min<int64_t>(int64_t(wholeW), int64_t(std::ceil(maxX)) + 2),
                      t1 = std::min<int64_t>(int64_t(wholeH), int64_t(std::ceil(maxY)) + 2);
        if (s1 <= s0 || t1 <= t0) {
          if (isBottom) return kQVResultBadParam;
          continue;
        }
        own.region = {int32_t(s0), int32_t(t0), int32_t(s1 - s0), int32_t(t1 - t0)};
      }
    }
    // A viewer's request takes each layer's newest image from its own road (-128 while one has
    // none; every layer is asked, so all their renders start); any other renders each layer now.
    QVCoreImage* image = nullptr;
    if (int err = localImageStackCtrlr(index)->createImage(own, image)) {
      if (err != kQVResultInUse) return err;
      waiting = err;
      continue;
    }
    QVStackLayerRender render;
    render.image = QVRef<QVCoreImage>(image);
    render.name = layer->name();
    render.mode = LayerMode(layer);
    render.opacity = layer->opacity();
    render.visible = layer->visible();
    render.origin = layer->origin();
    if (regional && target.width > 0) {
      // A transformed layer's part: warped into its target, which it then covers.
      render.warpWhole = _QVSizeF{float(wholeW), float(wholeH)};
      render.warpTarget = target;
    }
    // Where a region's part lies: the bottom's is the canvas; each other lies on it where its part
    // of the output does, in canvas units at 100 %.
    const _QVRectF lies = target.width > 0
                              ? _QVRectF{float(target.x), float(target.y), float(target.width), float(target.height)}
                              : image->extent();
    if (regional && isBottom) {
      if (image->scale() > 0) regionScale = image->scale();
      bottomExtent = lies;
      render.origin = _QVPointF{0.0f, 0.0f};
    } else if (regional) {
      render.origin = _QVPointF{(float(offX) + lies.x - bottomExtent.x) / regionScale,
                                (float(offY) + lies.y - bottomExtent.y) / regionScale};
    }
    render.mask = layer->mask();
    render.transparency = layer->transparency();
    if (!render.mask.isNull() || !render.transparency.isNull()) {
      const _QVRectF whole = localImageStackCtrlr(index)->filteredImageRectAt100();
      render.size100 = _QVSizeF{whole.width, whole.height};
    }
    render.transform = t;
    // A bundle whose mask keeps pixels as the target shows its own mask in its layer's render instead.
    if (index == fTargetLayer && !(targetBundle() && targetBundle()->maskKeepsPixels())) render.maskView = fMaskView;
    outRenders.push_back(render);
  }
  if (waiting) return waiting;
  // The canvas at the render's scale: the bottom layer's render over its size at 100 % (a region's
  // render at its own scale).
  const _QVRectF bottomRect = localImageStackCtrlr(layers.front())->filteredImageRectAt100();
  const QVCoreImage* bottom = outRenders.empty() ? nullptr : outRenders.front().image.get();
  if (regional)
    outScale = regionScale;
  else
    outScale = bottomRect.width > 0 && bottom ? float(bottom->width()) / bottomRect.width : 1.0f;
  return 0;
}

void QVCoreStackDocCtrlr::setMaskView(uint32_t view) {
  if (view != kQVEffectsMaskViewGrey && view != kQVEffectsMaskViewOverlay) view = kQVEffectsMaskViewNone;
  if (view == fMaskView) return;
  fMaskView = view;
  // The views render again, as after a change of the document.
  invalidateCache();
  docChanged(true);
}

void QVCoreStackDocCtrlr::setVisualizeDust(bool on) {
  if (on == fVisualizeDust) return;
  fVisualizeDust = on;
  if (fBroadcasting && !fListeners.empty() && mayAnnounce())
    for (QVCoreStackListener* listener : std::vector<QVCoreStackListener*>(fListeners))
      if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end())
        listener->didChangeVisualizeDust(on);
  // The views render again, as after a change of the document.
  invalidateCache();
  docChanged(true);
}

void QVCoreStackDocCtrlr::setShowLiquifyMesh(bool on) {
  if (on == fShowLiquifyMesh) return;
  fShowLiquifyMesh = on;
  invalidateCache();
  docChanged(true);
}

int QVCoreStackDocCtrlr::layersDoc(QVCoreStackCreateImageParams& params, bool shownOnly, QVDocRef& outDoc) {
  outDoc = nullptr;
  QVCoreStackCreateImageParams now = params;
  now.ready = nullptr;
  std::vector<QVStackLayerRender> renders;
  float scale = 1.0f;
  if (int err = layerRenders(now, shownOnly, renders, scale)) return err;
  return QVStackLayersDoc(renders, scale, outDoc);
}

void QVCoreStackDocCtrlr::setTextSettings(std::vector<QVCoreStackSettingsForTextElement> areas) {
  fTextSettings = std::move(areas);
  // The layers' renders stay: the areas are drawn over them again (createImage).
  fTextGeneration.fetch_add(1, std::memory_order_acq_rel);
}

int QVCoreStackDocCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  QVCoreImage* image = nullptr;
  if (int err = createImageWithoutText(params, image)) return err;
  // The layers' render carries the layers' generation; the areas drawn over it now are the
  // current ones, so the answer carries the text's generation of now as well.
  const uint64_t textGeneration = fTextGeneration.load(std::memory_order_acquire);
  QSizeF canvas(fCanvasRect100.width, fCanvasRect100.height);
  if (canvas.isEmpty()) {
    const _QVRectF photo = origImageRectAt100();
    canvas = QSizeF(photo.width, photo.height);
  }
  // The same areas over the same render: the answer made for them, not painted again.
  if (textGeneration != 0) {
    if (QVCoreImage* noted = notedTextAnswer(*image, canvas, image->generation() + textGeneration)) {
      image->Release();
      outImage = noted;
      return 0;
    }
  }
  if (!stacktext::AnyShown(fTextSettings)) {
    if (textGeneration == 0) {
      noteTextAnswer(*image, canvas, *image);
      outImage = image;
      return 0;
    }
    // The same pixels under the generation (the layers' image may be a road's, shared).
    auto* stamped = new QVCoreImage(image->image(), image->extent(), image->name());
    stamped->setScale(image->scale());
    stamped->setGeneration(image->generation() + textGeneration);
    stamped->setInput(image->inputSerial(), image->inputNs());
    stamped->setColorProfile(image->colorProfile());
    noteTextAnswer(*image, canvas, *stamped);
    image->Release();
    outImage = stamped;
    return 0;
  }
  QVCoreImage* painted = nullptr;
  const int err = stacktext::PaintOver(*image, canvas, fTextSettings, painted, params.threads);
  if (err) {
    image->Release();
    return err;
  }
  painted->setGeneration(painted->generation() + textGeneration);
  noteTextAnswer(*image, canvas, *painted);
  image->Release();
  outImage = painted;
  return 0;
}

bool QVCoreStackDocCtrlr::TextAnswer::over(const QVCoreImage& render, QSizeF canvas) const {
  const _QVRectF& e = render.extent();
  return under == render.image() && layers == render.generation() && scale == render.scale() && extent.x == e.x &&
         extent.y == e.y && extent.width == e.width && extent.height == e.height && canvasWidth == canvas.width() &&
         canvasHeight == canvas.height();
}

QVCoreImage* QVCoreStackDocCtrlr::notedTextAnswer(const QVCoreImage& under, QSizeF canvas, uint64_t generation) {
  std::lock_guard<std::mutex> hold(fTextAnswersLock);
  for (const TextAnswer& a : fTextAnswers)
    if (a.over(under, canvas) && a.generation == generation && a.answer) {
      a.answer->AddRef();
      return a.answer.get();
    }
  return nullptr;
}

void QVCoreStackDocCtrlr::noteTextAnswer(const QVCoreImage& under, QSizeF canvas, QVCoreImage& answer) {
  const auto same = [&](const TextAnswer& a) { return a.over(under, canvas); };
  std::lock_guard<std::mutex> hold(fTextAnswersLock);
  auto it = std::find_if(fTextAnswers.begin(), fTextAnswers.end(), same);
  if (it != fTextAnswers.end()) {
    // Over the same render both answers keep its pixels outside the parts of the areas that
    // differ. The layers' render itself (no area ever drawn) is shared by the road: only noted.
    if (&answer != &under) {
      const QRect changed = stacktext::ChangedPart(under, canvas, it->areas, fTextSettings);
      answer.setChangedSince(it->generation, _QVRect{changed.x(), changed.y(), changed.width(), changed.height()});
    }
    fTextAnswers.erase(it);
  } else if (fTextAnswers.size() >= 4) {
    fTextAnswers.erase(fTextAnswers.begin());
  }
  fTextAnswers.push_back(TextAnswer{under.image(), under.generation(), under.extent(), under.scale(), canvas.width(),
                                    canvas.height(), answer.generation(), fTextSettings,
                                    &answer == &under ? QVRef<QVCoreImage>() : QVRef<QVCoreImage>::Retain(&answer)});
}

int QVCoreStackDocCtrlr::createImageWithoutText(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  const std::vector<int> shown = ShownLayers(*this);
  if (shown.empty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (SingleLayer(*this, shown)) {
    PCStackCtrlr* stack = localImageStackCtrlr(shown[0]);
    if (canvasShown(*stack)) return canvasImage(*stack, params, outImage);
    return stack->createImage(params, outImage);
  }
  std::vector<QVStackLayerRender> renders;
  float scale = 1.0f;
  if (int err = layerRenders(params, true, renders, scale)) return err;
  const QString name = params.name().isEmpty() ? params.imageType() : params.name();
  QVCoreImage* image = nullptr;
  if (params.ready) {
    // A viewer's request: the newest composite at once, the next one made off this thread; each
    // view on a road of its own, so one view's composite never replaces another's.
    QVStackLayersRoad& road =
        QVStackRoadForView(fLayersRoads, params.name(), [] { return std::make_shared<QVStackLayersRoad>(); });
    if (int err = road.serve(renders, scale, params.threads, params.ready, image)) return err;
  } else if (int err = QVStackCompositeLayers(renders, scale, params.threads, params.progress, image)) {
    return err;
  }
  image->setName(name);
  if (!params.ready) image->setGeneration(fGeneration.load());
  outImage = image;
  return 0;
}

bool QVCoreStackDocCtrlr::canvasShown(PCStackCtrlr& stack) const {
  return numLayers() == 1 && QVStackCanvasDiffers(fCanvasRect100, stack.origImageRectAt100());
}

int QVCoreStackDocCtrlr::canvasImage(PCStackCtrlr& stack, QVCoreStackCreateImageParams& params,
                                     QVCoreImage*& outImage) {
  const _QVRectF canvas = fCanvasRect100;
  // The photo is rendered whole at the scale the canvas is wanted at (a box the canvas fits);
  // the request's region is of the canvas, which the placed image covers whole.
  QVCoreStackCreateImageParams photo = params;
  photo.region = {0, 0, 0, 0};
  float scale = params.scale();
  if (params.fitBox.width > 0 && params.fitBox.height > 0) {
    scale = std::min({1.0f, float(params.fitBox.width) / canvas.width, float(params.fitBox.height) / canvas.height});
    photo.fitBox = {0, 0};
  }
  if (params.ready) scale = std::min(scale, kViewCanvasSide / std::max(canvas.width, canvas.height));
  photo.setScale(scale);
  QVCoreImage* made = nullptr;
  if (int err = stack.createImage(photo, made)) return err;
  QVStackLayerRender render;
  render.image = QVRef<QVCoreImage>(made);
  if (params.ready) {
    QVStackLayersRoad& road =
        QVStackRoadForView(fLayersRoads, params.name(), [] { return std::make_shared<QVStackLayersRoad>(); });
    return road.serveCanvas(render, canvas, params.ready, outImage);
  }
  return QVStackCanvasImage(*made, canvas, outImage, kCanvasFillSide);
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
  for (const auto& road : fLayersRoads) road.second->wait();
}

_QVRectF QVCoreStackDocCtrlr::origImageRectAt100() {
  PCStackCtrlr* stack = localImageStackCtrlr(0);
  return stack ? stack->origImageRectAt100() : _QVRectF{0, 0, fCanvasRect100.width, fCanvasRect100.height};
}

_QVRectF QVCoreStackDocCtrlr::filteredImageRectAt100() {
  PCStackCtrlr* stack = localImageStackCtrlr(0);
  if (stack && canvasShown(*stack)) return _QVRectF{0, 0, fCanvasRect100.width, fCanvasRect100.height};
  return stack ? stack->filteredImageRectAt100() : origImageRectAt100();
}

bool QVCoreStackDocCtrlr::imageLoaded() {
  PCStackCtrlr* stack = nullptr;
  return RenderedLayer(*this, stack) == 0 && stack->imageLoaded();
}

void QVCoreStackDocCtrlr::invalidateCache() {
  for (int i = 0; i < numLayers(); ++i) localImageStackCtrlr(i)->invalidateCache();
  fLayersRoads.clear();
  std::lock_guard<std::mutex> hold(fTextAnswersLock);
  fTextAnswers.clear();
}

int PCStackDocCtrlr::createNativeDoc(QVDocRef& outDoc, _QVSize fitBox) {
  outDoc = nullptr;
  QVCoreStackCreateImageParams params(QStringLiteral("createNativeDoc"), 1.0f);
  PCStackCtrlr* stack = nullptr;
  const int shown = RenderedLayer(*this, stack);
  // Layers all hidden are still the document's layers; a single hidden one renders nothing.
  if (shown == 1026 && numLayers() <= 1) {
    QV_LOG_EVENT(shown);
    return shown;
  }
  // A layered edit: every layer (hidden ones too) with its name, mode, opacity and visibility.
  if (numLayers() > 1 || shown != 0) {
    QVDocRef doc = nullptr;
    if (int err = layersDoc(params, false, doc)) return err;
    if (metaData()) QVDocSetMetaData(doc, metaData());
    outDoc = doc;
    return 0;
  }
  QVStackRecipe recipe;
  if (fitBox.width > 0 && fitBox.height > 0) params.fitBox = fitBox;
  if (int err = QVStackRecipeMaker::fill(*stack, params, recipe)) return err;
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVStackRenderOptions options;
  QVDocRef doc = nullptr;
  if (int err = renderer->renderDoc(recipe, options, doc)) {
    if (doc) QVDocRelease(doc);
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = placeOnCanvas(*stack, doc)) {
    QVDocRelease(doc);
    return err;
  }
  if (metaData()) QVDocSetMetaData(doc, metaData());
  outDoc = doc;
  return 0;
}

void PCStackDocCtrlr::releaseDecodes() {
  for (int i = 0; i < numLayers(); ++i)
    if (PCStackCtrlr* stack = localImageStackCtrlr(i); stack && stack->pixels() && stack->pixels()->source)
      stack->pixels()->source->releaseDecodes();
}

int QVCoreStackDocCtrlr::placeOnCanvas(PCStackCtrlr& stack, QVDocRef doc) const {
  // The canvas is in the photo's frame as shot upright; the render is of the photo as cropped.
  const _QVRectF photo = stack.filteredImageRectAt100();
  QVLayerRef layer = QVDocGetLayerCount(doc) == 1 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
  QVImageRef rendered = layer ? QVLayerGetImage(layer) : nullptr;
  if (!rendered || !(photo.width > 0) || !canvasShown(stack)) return 0;
  QVImageRef placed = nullptr;
  if (int err = QVStackPlaceOnCanvas(rendered, fCanvasRect100, float(QVImageGetWidth(rendered)) / photo.width, &placed,
                                     kCanvasFillSide))
    return err;
  const _QVRect bounds = QVImageGetBounds(placed);
  QVLayerSetImage(layer, placed);
  QVLayerSetBounds(layer, bounds);
  if (QVDocGetCompositeImage(doc)) QVDocSetCompositeImage(doc, placed);
  QVDocSetBounds(doc, bounds);
  QVImageRelease(placed);
  return 0;
}
