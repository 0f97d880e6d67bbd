// The resize document: its layers' resize controllers, the document-wide settings and commands
// fanned out to them, the render of its target layer, and an archive evaluated without pixels.
#include "GDStackDocCtrlr.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"

#include "GDResizeBroadcaster.h"
#include "GDStackDocBuilder.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "GDStackLayer.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"

// Holds resize layers and answers for the whole document through their stack controllers. Renders
// and rectangles go to the target layer's controller, while document-wide settings and commands
// walk the layers in order. A render arrives in the working space that fProfile describes and is
// converted here, once, to the profile and depth the request asks for. The first layer added
// becomes the target; until then renders return 1026 and rectangles are all zero. Evaluating an
// archive needs no document: it loads the settings into a size bundle of its own and reads the
// results from that.
GDStackDocCtrlr::GDStackDocCtrlr()
    : fBroadcaster(new GDResizeBroadcaster()),
      fProfile(QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22)) {
  if (int err = GDStackCtrlr::registerKinds()) QV_LOG_EVENT(err);
}

// Delegating first means the broadcaster and profile exist before a layer does. The pixels are
// loaded before addLayer because that call reads the layer's base rectangle to fill an empty
// canvas. A null base still gives a document with one layer, but without pixels.
GDStackDocCtrlr::GDStackDocCtrlr(QVImageRef base, int64_t physicalMemory) : GDStackDocCtrlr() {
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  stack->setPhysicalMemory(physicalMemory);
  stack->configureModel();
  if (base) stack->loadWorkingImage(base);
  addLayer(QString(), stack.get());
}

// Gives back the reference from new and the one from creating the profile. Listeners are not
// retained, so nothing is released for them.
GDStackDocCtrlr::~GDStackDocCtrlr() {
  if (fBroadcaster) fBroadcaster->Release();
  if (fProfile) QVColorProfileRelease(fProfile);
}

// ---- copies ----

QVCoreStackDocCtrlr* GDStackDocCtrlr::makeNewInstance() const { return new GDStackDocCtrlr(); }

// The cast finds this class because makeNewInstance supplies the object the base fills. A
// cancelled copy (1007) is an ordinary outcome and is returned without a log entry; outCopy is
// null after any failure.
int GDStackDocCtrlr::createCopyGD(bool copyState, GDStackDocCtrlr*& outCopy) const {
  outCopy = nullptr;
  QVCoreStackDocCtrlr* copy = nullptr;
  if (int err = createCopy(copyState, &copy)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  outCopy = dynamic_cast<GDStackDocCtrlr*>(copy);
  return 0;
}

// ---- layers ----

GDStackCtrlr* GDStackDocCtrlr::localImageStackCtrlr(int index) const {
  return dynamic_cast<GDStackCtrlr*>(QVCoreStackDocCtrlr::localImageStackCtrlr(index));
}

// The silent lookup, for callers to whom a missing target is a normal state; cropStackCtrlr is the
// one that logs.
GDStackCtrlr* GDStackDocCtrlr::targetCtrlr() const { return localImageStackCtrlr(targetLayerIndex()); }

int GDStackDocCtrlr::renderThreads() const {
  const GDStackCtrlr* stack = targetCtrlr();
  return stack ? stack->maxCPUs() : QVProcessGetNumProcessors();
}

GDStackCtrlr* GDStackDocCtrlr::cropStackCtrlr() const {
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) QV_LOG_EVENT(1026);
  return stack;
}

int GDStackDocCtrlr::addLayer(const QString& name, GDStackCtrlr* ctrlr) {
  // Taken before the base call, which changes the layer count.
  const bool first = numLayers() == 0;
  QVRef<GDStackLayer> layer(GDStackLayer::create(ctrlr));
  layer->setName(name);
  if (int err = QVCoreStackDocCtrlr::addLayer(layer.get(), -1)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const _QVRectF canvas = canvasRect100();
  // Only an empty canvas is filled, so a second layer, or a canvas set beforehand, keeps the
  // existing rectangle.
  if (canvas.width <= 0 || canvas.height <= 0) setCanvasRect100(layer->resizeCtrlr()->baseImageRectAt100());
  if (first) setTargetLayer(layer.get());
  return 0;
}

int GDStackDocCtrlr::initializeWithEmptyLayer(_QVRect rect, QVMetaDataOrientation orientation,
                                              GDStackLayer*& outLayer) {
  outLayer = nullptr;
  if (rect.width <= 0 || rect.height <= 0) {
    QV_LOG_EVENT(1001);
    return 1001;
  }
  const _QVRectF canvas{float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
  setCanvasRect100(canvas);
  QVRef<GDStackLayer> layer(GDStackLayer::create());
  GDStackCtrlr* stack = layer->resizeCtrlr();
  stack->setBaseImageRectAt100(canvas);
  if (int err = stack->makeResizeGroup()) return err;
  // Goes to the base directly, since the canvas is already set and this class's addLayer would
  // create the layer itself. The resize group is made first, so a layer whose group fails never
  // enters the document.
  if (int err = QVCoreStackDocCtrlr::addLayer(layer.get(), 0)) return err;
  setTargetLayer(layer.get());
  stack->setSettingsOrientation(orientation);
  outLayer = layer.get();
  return 0;
}

// ---- renders and rectangles ----

int GDStackDocCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  // The type is checked before the target is looked up, so an unsupported type gives 1006 even in
  // a document without layers, and outImage is not written.
  const QString& type = params.imageType();
  if (!type.isEmpty() && type != QLatin1String(kQVCoreStackImageTypeFullStack) &&
      type != QLatin1String("original_image")) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  GDStackCtrlr* stack = cropStackCtrlr();
  if (!stack) return 1026;
  // The layer renders in the working space at the size asked; the colour the caller asked for
  // (a display's profile by name, or an output profile and depth) is made of that here.
  QVCoreStackCreateImageParams layerParams(params);
  // Cleared on a copy: the layer must not convert colour itself, or the conversion below would
  // start from pixels no longer in fProfile. The caller's params keep the original request.
  layerParams.applyDisplayProfile = false;
  layerParams.setOutputProfile(nullptr);
  QVCoreImage* rendered = nullptr;
  if (int err = stack->createImage(layerParams, rendered)) return err;
  QVImageRef converted = nullptr;
  const int err = convertForRequest(params, rendered->image(), converted);
  // No error with a null result means the render already fits the request, so it is handed out as
  // it is. In every other case exactly one of the two images leaves this method and the other
  // reference is dropped.
  if (err || !converted) {
    outImage = rendered;  // the working space's pixels: the caller releases them in any case
    return err;
  }
  rendered->Release();
  outImage = new QVCoreImage(converted);
  QVImageRelease(converted);
  return 0;
}

// Works in two steps, profile first and depth second, each skipped when not needed. outPixels
// stays null both on failure and when the pixels already fit; the return code tells the two apart.
int GDStackDocCtrlr::convertForRequest(const QVCoreStackCreateImageParams& params, QVImageRef pixels,
                                       QVImageRef& outPixels) const {
  outPixels = nullptr;
  if (!pixels) return 0;
  QVColorProfileRef target = nullptr;
  // Only 8 is taken literally; any other depth, 0 included, becomes 16.
  int32_t depth = params.outputDepth == 8 ? 8 : 16;
  if (params.applyDisplayProfile && !params.displayProfileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(params.displayProfileName));
    if (QVColorProfileCreateWithName(name.get(), &target) != 0 || !target) {
      QV_LOG_EVENT(1062);
      return 1062;
    }
    depth = 8;  // what a screen shows
  } else if (QVColorProfileRef asked = params.outputProfile();
             asked && QVColorProfileGetStandard(asked) != kQVColorProfileStandardProPhoto22) {
    // A named display profile comes with its own reference, so this one is retained to match and a
    // single release after the conversion serves both cases.
    QVColorProfileRetain(asked);
    target = asked;
  }
  // For example, 16-bit pixels with no target profile and a requested depth of 16 return here
  // without a copy; a requested depth of 8 goes on to be narrowed.
  if (!target && depth == QVImageGetDepth(pixels)) return 0;  // the working space as it is
  QVImageRef made = nullptr;
  int err = 0;
  if (target) {
    // The destination takes its format from the source's parameters, so the profile conversion
    // runs at the source's depth and any narrowing to 8 bits comes afterwards.
    _QVImageCreateParams p{};
    if ((err = QVImageGetCreateParams(pixels, &p)) == 0) {
      p.bounds = QVImageGetBounds(pixels);
      p.dataSourceType = kQVImageDataSourceMemory;
      if (QVImageCreateWithParams3(&p, &made) != 0 || !made) err = 1002;
    }
    if (err == 0) err = GDStackDocBuilder::convertProfile(fProfile, target, pixels, made, renderThreads());
    QVColorProfileRelease(target);
  } else {
    made = QVImageRetain(pixels);
  }
  if (err == 0 && QVImageGetDepth(made) != depth) {
    QVImageRef narrowed = nullptr;
    err = QVImageConvertToDepth(made, depth, &narrowed);
    QVImageRelease(made);
    // made was released just above, so it must be null after a failure or the error path would
    // release it twice.
    made = err == 0 ? narrowed : nullptr;
  }
  if (err) {
    if (made) QVImageRelease(made);
    QV_LOG_EVENT(err);
    return err;
  }
  outPixels = made;
  return 0;
}

int GDStackDocCtrlr::createImage(QVImageRef* outImage, QVProgressRef progress) {
  if (outImage) *outImage = nullptr;
  GDStackCtrlr* stack = cropStackCtrlr();
  return stack ? stack->renderImage(outImage, progress) : 1026;
}

_QVRectF GDStackDocCtrlr::origImageRectAt100() {
  GDStackCtrlr* stack = cropStackCtrlr();
  return stack ? stack->origImageRectAt100() : _QVRectF{0, 0, 0, 0};
}

_QVRectF GDStackDocCtrlr::filteredImageRectAt100() {
  GDStackCtrlr* stack = cropStackCtrlr();
  return stack ? stack->filteredImageRectAt100() : _QVRectF{0, 0, 0, 0};
}

_QVRectF GDStackDocCtrlr::croppedImageRectAt100() {
  GDStackCtrlr* stack = cropStackCtrlr();
  return stack ? stack->croppedImageRectAt100() : _QVRectF{0, 0, 0, 0};
}

bool GDStackDocCtrlr::imageLoaded() {
  GDStackCtrlr* stack = targetCtrlr();
  return stack && stack->imageLoaded();
}

// ---- document-wide settings ----

namespace {
// The first layer's document-size bundle, null when no layer has one.
GDStackBundleDocumentSize* FirstSizeBundle(const GDStackDocCtrlr& doc) {
  // Searches from layer 0 and ignores which layer is the target, unlike documentSize(), so the two
  // can refer to different bundles in a document of several layers.
  for (int i = 0; i < doc.numLayers(); ++i)
    if (GDStackCtrlr* stack = doc.localImageStackCtrlr(i))
      if (GDStackBundleDocumentSize* size = stack->documentSizeBundle()) return size;
  return nullptr;
}

// Each layer with a resize controller, in order, until a call fails (a layer without one: 1026).
template <class Call>
int EveryResizeLayerStrict(const GDStackDocCtrlr& doc, Call call) {
  // Nothing is rolled back. With three layers and no controller on the second, the first is
  // already changed, the third is untouched and the result is 1026.
  for (int i = 0; i < doc.numLayers(); ++i) {
    GDStackCtrlr* stack = doc.localImageStackCtrlr(i);
    if (!stack) {
      QV_LOG_EVENT(1026);
      return 1026;
    }
    if (int err = call(*stack)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  }
  return 0;
}

// The lenient counterpart: layers without a controller are skipped and no result is collected,
// which suits switches that cannot fail.
template <class Call>
void EveryResizeLayer(const GDStackDocCtrlr& doc, Call call) {
  for (int i = 0; i < doc.numLayers(); ++i)
    if (GDStackCtrlr* stack = doc.localImageStackCtrlr(i)) call(*stack);
}
}  // namespace

void GDStackDocCtrlr::setDocResolutionX(float resolution) {
  if (GDStackBundleDocumentSize* size = FirstSizeBundle(*this)) size->documentSize().setDocResolution(resolution);
}

float GDStackDocCtrlr::docResolutionX() const {
  const GDStackBundleDocumentSize* size = FirstSizeBundle(*this);
  return size ? float(size->documentSize().docResolution()) : 300.0f;
}

void GDStackDocCtrlr::setDocDensityUnits(QVDensityUnits units) {
  if (GDStackBundleDocumentSize* size = FirstSizeBundle(*this)) size->documentSize().setDocDensityUnits(units);
}

QVDensityUnits GDStackDocCtrlr::docDensityUnits() const {
  const GDStackBundleDocumentSize* size = FirstSizeBundle(*this);
  return size ? size->documentSize().docDensityUnits() : kQVDensityPerInch;
}

void GDStackDocCtrlr::setTilingEnabled(bool enabled) {
  EveryResizeLayer(*this, [enabled](GDStackCtrlr& stack) {
    if (QVCoreStackBundle* tiling = stack.tilingBundle()) tiling->setEnabled(enabled);
  });
}

bool GDStackDocCtrlr::tilingEnabled() const {
  bool any = false;
  // One tiling layer is enough for true; a layer without a tiling bundle counts as not tiling.
  EveryResizeLayer(*this, [&any](GDStackCtrlr& stack) {
    if (QVCoreStackBundle* tiling = stack.tilingBundle()) any = any || tiling->enabled();
  });
  return any;
}

void GDStackDocCtrlr::setShowOverlays(bool show) {
  EveryResizeLayer(*this, [show](GDStackCtrlr& stack) { stack.setShowOverlays(show); });
}

void GDStackDocCtrlr::pausePreviewResizing() {
  EveryResizeLayer(*this, [](GDStackCtrlr& stack) { stack.pausePreviewResizing(); });
}

void GDStackDocCtrlr::resumePreviewResizing() {
  EveryResizeLayer(*this, [](GDStackCtrlr& stack) { stack.resumePreviewResizing(); });
}

int GDStackDocCtrlr::previewROIChanged(const QRectF& rect) {
  // Neither helper fits here: layers without a controller are skipped, yet a failing layer must
  // end the loop with its code.
  for (int i = 0; i < numLayers(); ++i)
    if (GDStackCtrlr* stack = localImageStackCtrlr(i))
      if (int err = stack->previewROIChanged(rect)) {
        if (err != 1007) QV_LOG_EVENT(err);
        return err;
      }
  return 0;
}

int GDStackDocCtrlr::changeResizeType(GDResizeType type) {
  return EveryResizeLayerStrict(*this, [type](GDStackCtrlr& stack) { return stack.changeResizeType(type); });
}

int GDStackDocCtrlr::changeResizeUnits(DimUnits units) {
  return EveryResizeLayerStrict(*this, [units](GDStackCtrlr& stack) { return stack.changeResizeUnits(units); });
}

int GDStackDocCtrlr::resize(GDResizeType type, double value, DimUnits units) {
  return EveryResizeLayerStrict(*this,
                                [type, value, units](GDStackCtrlr& stack) { return stack.resize(type, value, units); });
}

int GDStackDocCtrlr::rotateDirection(QVCoreRotateDirection direction, bool reset, bool sendMessage) {
  // rotate takes a resulting orientation, not a turn, so the direction is first combined with the
  // current orientation.
  return rotate(QVMetaDataCalculateOrientation(orientation(), direction), reset, sendMessage);
}

int GDStackDocCtrlr::addResizeListener(GDResizeListener* listener) { return fBroadcaster->addListener(listener); }
int GDStackDocCtrlr::removeResizeListener(GDResizeListener* listener) { return fBroadcaster->removeListener(listener); }

// ---- the one-layer document's calls ----

QVImageRef GDStackDocCtrlr::baseImage() const {
  GDStackCtrlr* stack = targetCtrlr();
  return stack ? stack->baseImage() : nullptr;
}

// Requires a target layer whose controller has a document-size bundle, as a reference cannot
// express absence. The same holds for loadInfo and scaleWasClamped, which go through it.
GDBundleDocumentSize& GDStackDocCtrlr::documentSize() { return targetCtrlr()->documentSizeBundle()->documentSize(); }

const GDBundleDocumentSize& GDStackDocCtrlr::documentSize() const {
  return targetCtrlr()->documentSizeBundle()->documentSize();
}

_QVRect GDStackDocCtrlr::outputBounds() const {
  GDStackCtrlr* stack = targetCtrlr();
  return stack ? stack->outputBounds() : _QVRect{0, 0, 0, 0};
}

bool GDStackDocCtrlr::scaleWasClamped() const { return documentSize().scaleClamped(); }

_QVRect GDStackDocCtrlr::outputBounds(const GDBundleDocumentSize& bundle) { return GDStackCtrlr::outputBounds(bundle); }

int GDStackDocCtrlr::availableSettingsArchive(CFDataRef data, _QVRectF rect, GDStackSettings& settings,
                                              int64_t physicalMemory) {
  if (!data) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  // The group test comes first, so an archive of other settings gives 1016 rather than a result
  // from check.
  int err = GDStackSettings::holdsResizeGroup(info) ? GDStackSettings::check(info) : 1016;
  GDBundleDocumentSize bundle(physicalMemory);
  const bool sized = rect.width > 0 && rect.height > 0;
  // The base size is set before loadInfo so the settings are read against the source rectangle. An
  // empty rectangle skips this, and then only the flags are reported.
  if (sized) bundle.setBaseSize(rect.width, rect.height);
  if (err == 0) err = bundle.loadInfo(info);
  CFRelease(info);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  const _QVRectF crop = bundle.cropRect();
  // A crop that covers the whole source does not count. For a 6000 x 4000 source, an enabled crop
  // of 0, 0, 3000, 4000 sets 0x04, and together with a bundle not at its defaults the flags are
  // 0x05; a crop of 0, 0, 6000, 4000 leaves 0x04 clear.
  const bool cropped = sized && bundle.cropEnabled() &&
                       (crop.x != 0 || crop.y != 0 || crop.width != rect.width || crop.height != rect.height);
  settings.setSettingsFlags((bundle.isDefault() ? 0 : 0x01) | (cropped ? 0x04 : 0));
  if (sized) {
    const _QVRect out = outputBounds(bundle);
    settings.setRects(crop, _QVRectF{0, 0, float(out.width), float(out.height)});
  }
  return 0;
}
