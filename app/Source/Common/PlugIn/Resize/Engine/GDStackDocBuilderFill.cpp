// Filling a resize document: the builder's fields, the pixels it takes (a one-layer document's,
// a layered one's flattened, or an image's), the one resize layer made over them, the photo
// settings loaded into it or merged after; a failed fill hands out no document.
#include <QFileInfo>

#include <algorithm>

#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackLayer.h"
#include "GDStackSettings.h"
#include "QVCoreImageUtils.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"

namespace {
// Retains the new data before releasing the old, so setting the object already held cannot free it
// in between. Null just clears the field. The other retaining setters below keep the same order.
void ReplaceBuilderData(CFDataRef& held, CFDataRef data) {
  if (data) CFRetain(data);
  if (held) CFRelease(held);
  held = data;
}
}  // namespace

GDStackDocBuilder::GDStackDocBuilder() : fProgress(QVProgressCreate()) {}

GDStackDocBuilder::~GDStackDocBuilder() {
  ReplaceBuilderData(fPhotoSettings, nullptr);
  ReplaceBuilderData(fPreset, nullptr);
  ReplaceBuilderData(fStyle, nullptr);
  setDoc(nullptr);
  setImage(nullptr);
  setColorProfile(nullptr);
  setWorkingImage(nullptr);
  // Released directly, because setCancelProgress(nullptr) would put a new progress in its place.
  if (fProgress) QVProgressRelease(fProgress);
}

void GDStackDocBuilder::setPhotoSettings(CFDataRef data) { ReplaceBuilderData(fPhotoSettings, data); }
void GDStackDocBuilder::setPreset(CFDataRef data) { ReplaceBuilderData(fPreset, data); }
void GDStackDocBuilder::setStyle(CFDataRef data) { ReplaceBuilderData(fStyle, data); }

void GDStackDocBuilder::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void GDStackDocBuilder::setImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

void GDStackDocBuilder::setColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

void GDStackDocBuilder::setWorkingImage(QVImageRef working) {
  if (working) QVImageRetain(working);
  if (fWorking) QVImageRelease(fWorking);
  fWorking = working;
}

void GDStackDocBuilder::setCancelProgress(QVProgressRef progress) {
  // A created progress already carries the builder's one reference, so only a progress from the
  // caller is retained on the next line.
  QVProgressRef mine = progress ? progress : QVProgressCreate();
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = mine;
}

bool GDStackDocBuilder::cancelled() const { return fProgress && QVProgressGetCancel(fProgress); }

void GDStackDocBuilder::loadSettings(const QVNDPresetWrapper* record) {
  if (!record) return;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(record->data()));
  switch (record->usage()) {
    case 1:
      setPhotoSettings(data.get());
      break;
    case 2:
      setPreset(data.get());
      break;
    case 3:
      setStyle(data.get());
      break;
    default:
      break;
  }
}

bool GDStackDocBuilder::isValidDepthAndColor() const {
  if (!fDoc) return false;
  const int32_t depth = QVDocGetDepth(fDoc);
  return QVDocGetColorSpaceType(fDoc) == kQVColorSpaceRGB && depth >= 8 && depth <= 16;
}

bool GDStackDocBuilder::isPartiallyLoaded() const { return fDoc && QVDocGetStatus(fDoc) == 1; }

// A document takes precedence over an image set beside it. Both results are borrowed from the
// builder's fields, so they hold only while those fields stay unchanged.
int GDStackDocBuilder::sourcePixels(QVImageRef& outPixels, QVColorProfileRef& outProfile) const {
  outPixels = nullptr;
  outProfile = nullptr;
  if (!fDoc) {
    if (!fImage || !fProfile) return 1026;
    outPixels = fImage;
    outProfile = fProfile;
    return 0;
  }
  // fill runs flattenLayers first, which either leaves fewer than two layers or fails, so this
  // guards the rule for a call made without that step.
  if (QVDocGetLayerCount(fDoc) >= 2) return 1003;
  outPixels = QVDocGetCompositeImage(fDoc);
  // The composite is preferred even for a one-layer document; the layer's own image is taken only
  // when there is no composite.
  if (!outPixels && QVDocGetLayerCount(fDoc) == 1) outPixels = QVLayerGetImage(QVDocGetLayerAtIndex(fDoc, 0));
  if (!outPixels) return 1002;
  // A document without a profile of its own holds sRGB.
  QVColorProfileRef profile = QVDocGetColorProfile(fDoc);
  if (profile && QVColorProfileIsValid(profile) && QVColorProfileGetStandard(profile) != kQVColorProfileStandardNone)
    outProfile = profile;
  return 0;
}

int GDStackDocBuilder::fillInDocCtrlr(GDStackDocCtrlr* doc) {
  if (!doc) return 1005;
  int err = 0;
  if (fPhotoSettings) {
    CFDictionaryRef info = nullptr;
    // The settings are read and checked before fill touches the document, so an archive that fails
    // here leaves doc as it was. The info dictionary is needed only for the check and is released
    // whatever its outcome.
    if ((err = GDStackSettings::readArchive(fPhotoSettings, &info))) return err;
    err = GDStackSettings::check(info);
    CFRelease(info);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  if (!fPhotoSettings || !fMergeSettings) return fill(doc, fPhotoSettings);
  // For a merge, fill gets no settings, so it neither turns the pixels to them nor flattens a
  // layered PSD on their account. The archive is then merged into the target layer of the finished
  // document.
  if ((err = fill(doc, nullptr))) return err;
  return doc->mergeArchive(doc->targetLayerIndex(), fPhotoSettings);
}

bool GDStackDocBuilder::isImageEditorDocument() const {
  const int format = fDoc ? int(QVDocGetImageFormat(fDoc)) : 0;
  if (format == kQVImageFormatPSD || format == kQVImageFormatPSB) return true;
  // The path's suffix decides when the document's format does not; lower-casing it makes
  // "Poster.PSD" match too.
  const QString suffix = QFileInfo(fPath).suffix().toLower();
  return suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
}

int GDStackDocBuilder::flattenLayers(CFDataRef settings) {
  if (!fDoc) return 0;
  // An image-editor document with settings, or one of no layers, is resized as one composite, as
  // the file looks (the flag says so afterwards).
  const int layers = QVDocGetLayerCount(fDoc);
  // This comes before the return for fewer than two layers so that a document without layers also
  // gets the flag. The flag stays set on the builder, where flatten() reports it.
  if ((settings || layers == 0) && isImageEditorDocument()) fFlatten = true;
  if (layers < 2) return 0;
  if (!fFlatten) return 1003;
  // The file's own composite where it keeps one, else the visible layers blended; taken by a
  // document of the photo's fields without layers (the caller's document stays as it is).
  QVImageRef composite = QVDocGetCompositeImage(fDoc);
  if (composite) {
    // The document only lends its composite. Retaining it gives both branches one reference to
    // release below, and keeps the pixels alive when setDoc lets go of the document they came
    // from.
    QVImageRetain(composite);
  } else if (int err = QVCoreImageUtils::createCompositePixels(fDoc, fThreadCount, fProgress, &composite)) {
    return err;
  }
  if (!composite) return 1002;
  QVDocRef flat = nullptr;
  int err = QVDocCreateEmptyLayerDoc(fDoc, &flat);
  if (err == 0 && flat) {
    QVDocSetCompositeImage(flat, composite);
    // From here sourcePixels reads the flat document and finds the composite. As it has no layers,
    // fill borrows no layer properties from it and names the layer after the file.
    setDoc(flat);
  }
  if (flat) QVDocRelease(flat);
  QVImageRelease(composite);
  return err ? err : flat ? 0 : 1002;
}

int GDStackDocBuilder::fill(GDStackDocCtrlr* doc, CFDataRef settings) {
  doc->setPath(fPath);
  doc->setKey(fKey);
  QVImageRef pixels = nullptr;
  QVColorProfileRef profile = nullptr;
  // The extra reference lets a preset working image and a newly made one share the same release
  // below. With a preset image, flattening, sourcePixels and the conversion are all skipped.
  QVImageRef working = fWorking ? QVImageRetain(fWorking) : nullptr;
  int err = working ? 0 : flattenLayers(settings);
  if (err == 0 && !working) err = sourcePixels(pixels, profile);
  if (err == 0 && !working) err = createWorkingImage(pixels, profile, &working);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  const QString fileName = fPath.isEmpty() ? QString() : QFileInfo(fPath).fileName();
  // A document that already has exactly one layer keeps it and gets the resize group in that
  // layer's controller; otherwise a new controller is built and added as a layer.
  GDStackCtrlr* stack = doc->numLayers() == 1 ? doc->localImageStackCtrlr(0) : nullptr;
  if (!stack) {
    QVRef<GDStackCtrlr> made(new GDStackCtrlr());
    made->setPhysicalMemory(fPhysicalMemory);
    made->setMaxCPUs(fThreadCount);
    err = made->configureModel();
    if (err == 0) err = made->loadWorkingImage(working);
    if (err == 0) err = doc->addLayer(fileName, made.get());
    // made drops its reference at the end of this block, so stack may be used further down only
    // where err is 0, once addLayer has taken the controller in.
    stack = made.get();
  } else {
    stack->setPhysicalMemory(fPhysicalMemory);
    stack->setMaxCPUs(fThreadCount);
    err = stack->makeResizeGroup();
    if (err == 0) err = stack->loadWorkingImage(working);
  }
  QVImageRelease(working);
  QVCoreStackLayer* layer = doc->layerAtIndex(0);
  if (err == 0 && layer) {
    // A one-layer document's layer lends the resize layer its properties.
    if (QVLayerRef source = fDoc && QVDocGetLayerCount(fDoc) == 1 ? QVDocGetLayerAtIndex(fDoc, 0) : nullptr) {
      if (CFStringRef name = QVLayerGetName(source); name && CFStringGetLength(name) > 0)
        layer->setName(QVQtCF::toQString(name));
      layer->setVisible(QVLayerGetVisible(source) != 0);
      // Maps 0 to 255 onto 0 to 1: 128 becomes about 0.502, and a value of 300 is clamped to 1.
      layer->setOpacity(float(std::clamp(QVLayerGetOpacity(source), 0, 255)) / 255.0f);
      layer->setBlendMode(int(QVLayerGetBlend(source)));
      const _QVRect bounds = QVLayerGetBounds(source);
      layer->setOrigin({float(bounds.x), float(bounds.y)});
    }
    if (layer->name().isEmpty()) layer->setName(fileName);
    const _QVRectF canvas = doc->canvasRect100();
    // A canvas the document already has is kept; only one with no area takes the base image's
    // rectangle.
    if (canvas.width <= 0 || canvas.height <= 0) doc->setCanvasRect100(stack->baseImageRectAt100());
  }
  // Every bundle of the archive's resize group (the earlier form: the document size), over the
  // pixels turned as the settings stand.
  if (err == 0 && settings) err = turnToSettings(stack, settings);
  if (err == 0 && settings) err = doc->loadArchive(settings);
  // An earlier error wins over cancellation. The document may be fully built by now, but 1007
  // still makes createDocCtrlr drop it.
  if (err == 0 && cancelled()) err = 1007;
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int GDStackDocBuilder::turnToSettings(GDStackCtrlr* stack, CFDataRef settings) {
  CFDictionaryRef info = nullptr;
  bool model = false;
  if (int err = GDStackSettings::readArchive(settings, &info, &model)) return err;
  CFRelease(info);
  // Only the edit-stack model's form says how the layer stood.
  if (!model) return 0;
  // A scratch controller reads the settings only to learn their orientation and is discarded on
  // return; the real stack is changed by nothing but the rotate below.
  QVRef<GDStackCtrlr> read(new GDStackCtrlr());
  int err = read->configureModel();
  if (err == 0) err = read->configureInfo(settings);
  if (err) return err;
  const QVMetaDataOrientation orientation = read->orientation();
  return orientation == stack->orientation() ? 0 : stack->rotate(orientation, false, false, nullptr);
}

int GDStackDocBuilder::createDocCtrlr(GDStackDocCtrlr*& outDoc) {
  outDoc = nullptr;
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  if (int err = fillInDocCtrlr(doc.get())) return err;
  // Detach passes the reference on to the caller. On the failure path above, doc releases the
  // partly filled document and outDoc stays null.
  outDoc = doc.Detach();
  return 0;
}

int GDStackDocBuilder::makeLayer(QVImageRef image, QVColorProfileRef profile, QVProgressRef progress,
                                 QVCoreStackLayer*& outLayer) {
  outLayer = nullptr;
  if (!image) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // A null profile means ProPhoto here, whereas makeDocCtrlr reads a null profile as sRGB.
  QVColorProfileRef pp22 = profile ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  int err = stack->configureModel();
  if (err == 0) err = stack->configureNonRaw(image, profile ? profile : pp22, progress);
  if (pp22) QVColorProfileRelease(pp22);
  // Cancellation is checked even after a successful configuration, so a cancelled call creates no
  // layer and returns 1007 without logging it.
  if (err == 0 && progress && QVProgressGetCancel(progress)) err = 1007;
  if (err) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  outLayer = GDStackLayer::create(stack.get());
  return 0;
}
