// The stack controller's pixels: the decoded photo taken from a document, the renders of its
// recipe, the base image's mips and the grey point of the white balance.
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "PCStackCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackConfig.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMips.h"
#include "QVCoreStackRenderStats.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVPreviewRender.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVStackRawLayer.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "model/QVStackRoadsByView.h"
#include "model/QVStackViewRoad.h"
#include "render/QVStackAutoTone.h"
#include "render/QVStackColour.h"
#include "render/QVStackRenderer.h"

namespace {
// The lens pane's manual corrections, in the order the lens-override answer gives them.
const char* const kLensManualKeys[4] = {"RAWDecodeDistortionKey", "RAWDecodeDefringeExStrengthKey",
                                        "RAWDecodeVignetteKey", "RAWDecodeVignetteMidPointKey"};
// What a render did, into the request's stats when it asked for them.
void CopyStats(const QVStackRenderReport& report, QVCoreStackRenderStats* stats) {
  // A request without stats passes null, which is no error.
  if (!stats) return;
  stats->halfDecode = report.halfDecode;
  stats->geometryCached = report.geometryCached;
  stats->decodeMs = report.decodeMs;
  stats->mipsMs = report.mipsMs;
  stats->geometryMs = report.geometryMs;
  stats->geometryCpuMs = report.geometryCpuMs;
  stats->developMs = report.developMs;
  stats->outputMs = report.outputMs;
  stats->totalMs = report.totalMs;
}

QVStackRenderOptions RenderOptions(const QVCoreStackCreateImageParams& params) {
  QVStackRenderOptions options;
  options.threads = params.threads;
  options.bandHeight = params.bandHeight;
  options.progress = params.progress;
  return options;
}
}  // namespace

int QVCoreStackCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  return createNamedImage(params.name(), params, outImage);
}

// With `ready` set, the road kept for this name answers. Without it the render runs here, on the
// calling thread, and the image is complete on return.
int QVCoreStackCtrlr::createNamedImage(const QString& name, QVCoreStackCreateImageParams& params,
                                       QVCoreImage*& outImage) {
  // A viewer's request is answered at once; its render runs on the pool.
  // Each view has a road of its own: one view's render never replaces another's (a navigator's
  // overview beside the main view's fit).
  if (params.ready)
    return QVStackRoadForView(fViewRoads, name, [] { return std::make_unique<QVStackViewRoad>(); })
        .serve(*this, name, params, outImage);
  QVStackRecipe recipe;
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  // The renderer is made by the first render that needs it and kept for the next ones, until
  // invalidateCache() drops it.
  if (!fRenderer) fRenderer = new QVStackRenderer();
  const QVStackRenderOptions options = RenderOptions(params);
  QVCoreImage* image = nullptr;
  QVStackRenderReport report;
  const int err = fRenderer->render(recipe, options, image, &report);
  // Copied before the error is looked at, so a failed render's timings reach the caller too.
  CopyStats(report, params.stats);
  if (err) {
    // A failed render may still have handed over an image. It is released here and `outImage` is
    // left as it was.
    if (image) image->Release();
    QV_LOG_EVENT(err);
    return err;
  }
  image->setName(name.isEmpty() ? params.imageType() : name);
  // The generation comes from the recipe, so the caller can tell which state of the stack the
  // image shows.
  image->setGeneration(recipe.generation);
  outImage = image;
  return 0;
}

// The result only says whether the request was taken: the render's own error arrives through
// `delivery`. When the recipe can't be filled, that error is returned and `delivery` is not
// called.
int QVCoreStackCtrlr::requestImage(QVCoreStackCreateImageParams& params, ImageDelivery delivery) {
  QVStackRecipe recipe;
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  if (!fRenderer) fRenderer = new QVStackRenderer();
  const QVStackRenderOptions options = RenderOptions(params);
  // Settled now and captured by value, because `params` may be gone when the render ends. `stats`
  // is captured as a bare pointer and has to live until the delivery.
  const QString name = params.name().isEmpty() ? params.imageType() : params.name();
  // The stats (the caller's, who waits for the delivery) are written before it is called.
  fRenderer->request(recipe, options,
                     [delivery = std::move(delivery), name, stats = params.stats](
                         int result, QVCoreImage* image, uint64_t generation, const QVStackRenderReport& report) {
                       CopyStats(report, stats);
                       // A request that ends without an image is still delivered, with its result
                       // and a null image.
                       if (image) {
                         image->setName(name);
                         image->setGeneration(generation);
                       }
                       if (delivery) delivery(result, image, generation);
                     });
  return 0;
}

void QVCoreStackCtrlr::cancelImageRequests() {
  // Only the renderer's own requests are cancelled here; the view roads are left alone.
  if (fRenderer) fRenderer->cancelRequests();
}

bool QVCoreStackCtrlr::imageLoaded() { return hasPixels(); }
// False until configureImage() has set the pixels. The other questions about the photo build on
// this test, so they can be asked of an empty stack.
bool QVCoreStackCtrlr::hasPixels() const { return fPixels && fPixels->source; }
bool QVCoreStackCtrlr::isRaw() const { return hasPixels() && fPixels->source->isRaw(); }

int QVCoreStackCtrlr::originalLensData(LensData& out) const {
  // Reset first, so a photo that is not raw gives 1026 with empty lens data and not the last
  // photo's.
  out = LensData();
  if (!isRaw()) return 1026;
  const QVStackSource::LensInfo& lens = fPixels->source->lensInfo();
  out = {lens.cameraMake, lens.cameraModel, lens.lensMake, lens.lensModel, lens.focalLength};
  return 0;
}

QString QVCoreStackCtrlr::matchedLensModel() const {
  LensData lens;
  // Without a lens name there is nothing to match, so the lens database is not asked.
  if (originalLensData(lens) != 0 || lens.lensModel.isEmpty()) return QString();
  QVQtCF::Ref<CFStringRef> cameraMake(QVQtCF::createString(lens.cameraMake));
  QVQtCF::Ref<CFStringRef> cameraModel(QVQtCF::createString(lens.cameraModel));
  QVQtCF::Ref<CFStringRef> lensMake(QVQtCF::createString(lens.lensMake)),
      lensModel(QVQtCF::createString(lens.lensModel));
  CFStringRef match = nullptr;
  if (int err = QVImageFormatGetLensMatch(cameraMake.get(), cameraModel.get(), lensMake.get(), lensModel.get(), 0.0f,
                                          &match)) {
    QV_LOG_EVENT(err);
    return QString();
  }
  // No match is not an error: `match` stays null and the model is empty. The text is copied out
  // before the string is released.
  const QString model = match ? QVQtCF::toQString(match) : QString();
  if (match) CFRelease(match);
  return model;
}

// The match gives a model but no maker, so the maker is found by searching each maker's list for
// that model. The first maker that lists it wins.
bool QVCoreStackCtrlr::matchedLensProfile(QString& maker, QString& model) const {
  maker.clear();
  model = matchedLensModel();
  if (model.isEmpty()) return false;
  QVQtCF::Ref<CFArrayRef> makers(QVImageFormatCreateLensMakersList());
  // Either list may be null, which is why it is tested before its count is read; a null list
  // counts as empty.
  for (CFIndex i = 0; makers.get() && i < CFArrayGetCount(makers.get()); ++i) {
    auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(makers.get(), i));
    QVQtCF::Ref<CFArrayRef> models(QVImageFormatCreateLensModelsList(name));
    for (CFIndex j = 0; models.get() && j < CFArrayGetCount(models.get()); ++j)
      if (QVQtCF::toQString(CFArrayGetValueAtIndex(models.get(), j)) == model) {
        maker = QVQtCF::toQString(name);
        return true;
      }
  }
  // A model that no maker lists is dropped too, so a false result leaves both strings empty.
  model.clear();
  return false;
}

bool QVCoreStackCtrlr::userLensOverride(QString& maker, QString& model, float manual[4]) const {
  maker.clear();
  model.clear();
  // Cleared before the early return: autoLensProfile() falls through to the matched profile after
  // a false result and hands these zeros on.
  for (int i = 0; i < 4; ++i) manual[i] = 0;
  LensData lens;
  if (!QVImageFormatHasLensDataOverrideCB() || originalLensData(lens) != 0 || lens.lensModel.isEmpty()) return false;
  QVQtCF::Ref<CFStringRef> lensMake(QVQtCF::createString(lens.lensMake)),
      lensModel(QVQtCF::createString(lens.lensModel));
  CFStringRef outMake = nullptr, outModel = nullptr;
  // The answer fills six values, of which the first four are used, in the order of
  // kLensManualKeys.
  float values[6] = {};
  const bool found = QVImageFormatGetLensDataOverrideCopy(lensMake.get(), lensModel.get(), &outMake, &outModel, values);
  if (found) {
    maker = outMake ? QVQtCF::toQString(outMake) : QString();
    model = outModel ? QVQtCF::toQString(outModel) : QString();
    // A value that is not finite becomes 0, which applyMatchedLensProfile() takes as "leave this
    // correction alone".
    for (int i = 0; i < 4; ++i) manual[i] = std::isfinite(values[i]) ? values[i] : 0;
  }
  // Released whatever `found` says, since either string may have been handed over.
  if (outMake) CFRelease(outMake);
  if (outModel) CFRelease(outModel);
  return found;
}

namespace {
// One lookup for all the stacks of the process. The release store and the acquire load pair up, so
// a thread that sees the pointer also sees what was written before it was set.
std::atomic<QVCoreStackCtrlr::LensStyleLookup> gLensStyleLookup{nullptr};
}  // namespace

void QVCoreStackCtrlr::setLensStyleLookup(LensStyleLookup lookup) {
  gLensStyleLookup.store(lookup, std::memory_order_release);
}

QString QVCoreStackCtrlr::userLensOverrideStyleID() const {
  // Loaded once into a local, so the test for null and the call below use the same pointer even if
  // another thread replaces it in between.
  const LensStyleLookup lookup = gLensStyleLookup.load(std::memory_order_acquire);
  LensData lens;
  if (!lookup || originalLensData(lens) != 0 || lens.lensModel.isEmpty()) return QString();
  return lookup(lens.lensMake, lens.lensModel);
}

bool QVCoreStackCtrlr::autoLensProfile(QString& maker, QString& model, float manual[4]) const {
  // The user's own override comes before the database's match, even when it names no maker or
  // model.
  if (userLensOverride(maker, model, manual)) return true;
  return matchedLensProfile(maker, model);
}

// Fills in a lens profile only where the recipe has none: a lens model already set, a photo that
// is not raw or an HDR merge is left untouched. True means the recipe was changed.
bool QVCoreStackCtrlr::applyMatchedLensProfile() {
  auto* stack = dynamic_cast<PCStackCtrlr*>(this);
  QVCoreStackBundleColorTone* tone = stack ? stack->colorToneBundle() : nullptr;
  if (!tone || !isRaw() || tone->isHDRMergeBundle() || !tone->lensModel().isEmpty()) return false;
  QString maker, model;
  float manual[4] = {};
  if (!autoLensProfile(maker, model, manual)) return false;
  bool changed = tone->setLensData(maker, model);
  // The user's override names the lens style it came from.
  if (const QString style = userLensOverrideStyleID(); !style.isEmpty() && tone->lensStyleID() != style) {
    tone->setLensStyleID(style);
    changed = true;
  }
  if (QVCoreStackItem* raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2")))
    for (int i = 0; i < 4; ++i) {
      // Zero counts as not given, so the item keeps its own value. With manual values {12, 0, 0,
      // 0} only the distortion is written.
      if (manual[i] == 0) continue;
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kLensManualKeys[i])));
      raw->setParamFloat(key.get(), manual[i]);
      changed = true;
    }
  return changed;
}

int QVCoreStackCtrlr::computeAutoTone(std::array<float, 7>& values) const {
  if (!hasPixels()) return 1026;
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params;
  // Default parameters: the recipe is the stack as it stands, with no request of a view behind it.
  // The values are only handed back; the stack does not change.
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  return stackautotone::Estimate(recipe, values);
}

int QVCoreStackCtrlr::computeAutoColor(float& temperature, float& tint) const {
  if (!hasPixels()) return 1026;
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params;
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  return stackautotone::EstimateColour(recipe, temperature, tint);
}

int QVCoreStackCtrlr::computeGreyPointColor(float x, float y, float& temperature, float& tint) const {
  if (!hasPixels()) return 1026;
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params;
  // A recipe that can't be filled returns its error before the point is looked at.
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  return stackautotone::EstimateGreyPoint(recipe, x, y, temperature, tint);
}

int QVCoreStackCtrlr::computeAutoMatch(std::array<float, 7>& values) const {
  // The order matters beyond the test: hasEmbeddedPreview() is also what reads `previewLuminance`,
  // which the match below needs.
  if (!hasPixels() || !hasEmbeddedPreview()) return 1026;
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params;
  if (int err = QVStackRecipeMaker::fill(*this, params, recipe)) return err;
  return stackautotone::Match(recipe, fPixels->previewLuminance, values);
}

bool QVCoreStackCtrlr::hasEmbeddedPreview() const {
  if (!isRaw()) return false;
  // The camera's own rendering, small, read the first time it is asked for (the panes ask; an
  // export never does).
  QVStackCtrlrPixels* base = fPixels.get();
  // The flag lives with the pixels, so a new photo is read afresh, while panes asking at the same
  // time wait for one read. A failed read uses the flag up as well: the luminance stays empty and
  // the answer stays false for this photo.
  std::call_once(base->previewOnce, [base] {
    const QVPreviewRenderResult embedded =
        QVPreviewRender::renderEmbedded(base->source->path(), QSize(256, 256), nullptr);
    if (!embedded.error) base->previewLuminance = stackautotone::PictureLuminance(embedded.picture);
  });
  return !base->previewLuminance.empty();
}

void QVCoreStackCtrlr::invalidateCache() {
  // The roads and the renderer hold work made from the old state, so both go. Requests are
  // cancelled before the renderer is released, and the null pointer makes the next render create a
  // new one.
  fViewRoads.clear();
  if (!fRenderer) return;
  fRenderer->cancelRequests();
  fRenderer->Release();
  fRenderer = nullptr;
}

int QVCoreStackCtrlr::primeBaseImages() {
  if (!imageLoaded()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Decodes at full size ahead of need, so that a later render finds the work done.
  const int err = fPixels->source->decode(QVStackSource::Decode::kFull, nullptr);
  QV_LOG_EVENT(err);
  return err;
}

int QVCoreStackCtrlr::applyImageToBaseImage(QVImageRef /*image*/) {
  // The base pixels are the photo's file, decoded again each session.
  QV_LOG_EVENT(1025);
  return 1025;
}

int QVCoreStackCtrlr::baseImageForMag(float mag, QVCoreImage*& outImage) {
  // Without pixels the reference is empty, so "no photo" and "no mips" both end in 1026 below.
  QVRef<QVCoreStackMips> mips = imageLoaded() ? fPixels->source->mips() : QVRef<QVCoreStackMips>();
  if (!mips) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  bool built = false;
  return mips->imageForMag(QStringLiteral("baseImageForMag"), mag, outImage, built);
}

// Takes the photo from a document in one of three ways: a stored raw layer, a raw file, or else
// plain pixels. Nothing of the stack is changed until a source has been made, so a failure keeps
// the photo it had.
int QVCoreStackCtrlr::configureImage(QVDocRef doc, int layerIndex) {
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVStackSource* source = nullptr;
  int err = 0;
  CFURLRef url = QVDocGetPath(doc);
  const QString path = url ? QVQtPathUtils::pathFromURL(url) : QString();
  // Either sign is enough: the document says it is raw, or its file is a raw photo by its path.
  const bool raw = QVDocIsRaw(doc) || (!path.isEmpty() && QVQtPath(path).isRawPhoto());
  QVLayerRef fileLayer = QVDocGetLayerAtIndex(doc, layerIndex);
  // Called with null, read() only tells whether the layer holds a raw. What is stored in it is
  // read further down, once the source exists.
  if (!raw && fileLayer && QVStackRawLayer::read(fileLayer, nullptr)) {
    // A layered file's raw layer: its sensor data is the decode its renders start from.
    err = QVStackRawLayer::createSource(fileLayer, source);
  } else if (raw) {
    err = QVStackSource::open(path, source);
  } else {
    QVImageRef image = fileLayer ? QVLayerGetImage(fileLayer) : nullptr;
    // A document without a usable layer image falls back to its best preview; with neither the
    // result is 1026.
    if (!image) image = QVDocGetBestPreview(doc);
    err = image ? QVStackSource::createFromImage(image, QVDocGetColorProfile(doc), source) : 1026;
  }
  if (err) {
    if (source) source->Release();
    QV_LOG_EVENT(err);
    return err;
  }
  auto pixels = std::make_shared<QVStackCtrlrPixels>();
  // The reference made above passes to the pixels here. The bare `source` stays valid below
  // because `pixels` holds it.
  pixels->source = QVRef<QVStackSource>(source);
  // A stored raw has no file of its own: what "AI Match" matches came with it.
  QVStackRawLayer::Stored stored;
  // Running the once flag here also uses it up, so hasEmbeddedPreview() goes by the stored
  // luminance and does not look for a file.
  if (source->isStored() && QVStackRawLayer::read(fileLayer, &stored))
    std::call_once(pixels->previewOnce, [&] { pixels->previewLuminance = std::move(stored.previewLuminance); });
  // The new pixels are set before the old roads and renderer are dropped, so whatever is created
  // next starts from this photo.
  setPixels(pixels);
  invalidateCache();
  const _QVSize size = source->fullSize();
  setBaseSizeAt100(_QVSizeF{float(size.width), float(size.height)});
  // An orientation outside 1 to 8 is taken as 1: a 0 or a 9 becomes 1, a 6 stays 6.
  setOrientationValue(source->orientation() >= 1 && source->orientation() <= 8 ? source->orientation() : 1);
  // These defaults stand for a source without Kelvin support; the flag passed along tells the two
  // cases apart.
  float kelvin = 5500.0f, tint = 0.0f;
  if (source->supportsKelvin()) source->asShotKelvin(kelvin, tint);
  setPhotoWhite(source->supportsKelvin(), kelvin, tint);
  if (!source->isRaw()) return configureNonRaw();
  return 0;
}

int PCStackCtrlr::setCustomWB(_QVPointF point) {
  QVCoreStackBundleColorTone* tone = colorToneBundle();
  if (!tone || !imageLoaded()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF whole = origImageRectAt100();
  // Written as "not inside", so a NaN coordinate is refused too. The far edges are outside: at a
  // width of 6000, x = 5999.5 passes and 6000 does not.
  if (!(point.x >= 0 && point.y >= 0 && point.x < whole.width && point.y < whole.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::array<double, 3> white{};
  // Reads the white from the source before the bundle is touched, so a point without a usable
  // white leaves the recipe as it was.
  if (int err = pixels()->source->whiteAtPoint(point, orientation(), white)) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The point's white as a Kelvin pair too, so the Kelvin sliders show it.
  float pair[2] = {0, 0};
  bool paired = false;
  stackcolour::Mat3 xyzFromCamera{};
  // The pair is optional. If the matrix has no inverse or the white has no Kelvin value, `paired`
  // stays false and the grey point is set without one.
  if (QVLumoraMatrix3Invert(pixels()->source->cameraFromXYZ(), &xyzFromCamera)) {
    double kelvin = 0, tint = 0;
    paired = stackcolour::KelvinOf(stackcolour::Apply(xyzFromCamera, white), kelvin, tint);
    pair[0] = float(kelvin);
    pair[1] = float(tint);
  }
  // Taken before the grey point is set, since the announcement needs the bundle's former state. It
  // is owned here and released after the call.
  CFDictionaryRef before = tone->createInfo();
  tone->setGreyPoint(point, paired ? pair : nullptr);
  announceBundleChange(tone, before);
  CFRelease(before);
  return 0;
}

int PCStackCtrlr::configureForEditing(QVCoreStackConfig* config, float scale) {
  if (!imageLoaded()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (config) {
    // Counted before the configuration is applied, so one that fails counts as well.
    fEditConfigurations.fetch_add(1);
    if (const int err = config->apply()) {
      // 1007 goes back to the caller like any other error, only without a log entry.
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  }
  // Half the size or less is served by the half decode: a scale of 0.5 takes kHalf, 0.51 takes
  // kFull.
  const QVStackSource::Decode which = scale <= 0.5f ? QVStackSource::Decode::kHalf : QVStackSource::Decode::kFull;
  // Has to come before the decode, which is to run with the recipe's current setting.
  syncHotPixels();
  const int err = pixels()->source->decode(which, nullptr);
  QV_LOG_EVENT(err);
  return err;
}

// What the recipe asks for; removesHotPixels() is what the source is set to. Without a tone bundle
// or its raw item the answer is no.
bool PCStackCtrlr::hotPixelsAsked() const {
  const QVCoreStackBundleColorTone* tone = colorToneBundle();
  const QVCoreStackItem* raw = tone ? tone->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID) : nullptr;
  return raw && raw->paramBool(CFSTR("RAWDecodeRemoveHotPixelsKey"));
}

void PCStackCtrlr::syncHotPixels() {
  if (!hasPixels()) return;
  pixels()->source->setRemoveHotPixels(hotPixelsAsked());
}

// True between a change of the recipe and the next syncHotPixels(); without pixels there is
// nothing to be out of step.
bool PCStackCtrlr::hotPixelsOutOfStep() const { return hasPixels() && removesHotPixels() != hotPixelsAsked(); }

int PCStackCtrlr::hotPixelsChanged(QVCoreStackConfig* /*config*/) {
  if (!hasPixels()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The source is set first, so whoever reacts to the change announced next already finds the new
  // setting.
  syncHotPixels();
  stackChanged(false);
  return 0;
}

bool PCStackCtrlr::removesHotPixels() const { return hasPixels() && pixels()->source->removesHotPixels(); }
