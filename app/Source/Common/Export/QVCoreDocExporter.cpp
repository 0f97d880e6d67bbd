// The edit made into a core document (flattened or layered, with its text and thumbnail), the
// document written beside its destination and swapped in (PSB where PSD or TIFF cannot hold it),
// and the written file catalogued.
#include "QVCoreDocExporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "HMMetadataBlocksWriter.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackTextImage.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVRawImageInfo.h"
#include "QVStackLinearRaw.h"

namespace {

// Logs a failing step's code (never a cancel) and hands it on.
int DocExporterFailed(int err) {
  // Zero passes through without a log entry, which lets a caller end with this call whether or not
  // its last step failed.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int DocExporterThreads(const QVCoreDocExportParams& params) {
  // A count of 0 or less means as many threads as Qt suggests for the machine, and at least one.
  return params.threads > 0 ? params.threads : std::max(1, QThread::idealThreadCount());
}

// Layer zero's name: the destination's base name, else the given one.
QString DocExporterLayerZeroName(const QVCoreDocExportParams& params, const QString& otherwise) {
  // The complete base name drops the last suffix only: "trip.final.psd" gives "trip.final". A
  // destination such as ".psd" has an empty base name and takes the given name instead.
  const QString base = params.destPath.isEmpty() ? QString() : QFileInfo(params.destPath.path()).completeBaseName();
  return base.isEmpty() ? otherwise : base;
}

// One layer holding the image, appended to the document as its target.
int DocExporterAddImageLayer(QVDocRef doc, const QString& name, QVImageRef image) {
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  // The layer handed back belongs to the document and is not released here, unlike one made with
  // QVLayerCreateWithParams. The image is held by the layer from then on, so the callers can
  // release their own reference afterwards.
  QVLayerRef layer = QVDocAddLayerParams(doc, text.get(), QVImageGetBounds(image), true,
                                         QVImageGetNumPlanes(image) > 3 ? 1 : 0, 0, -1);
  if (!layer) return 1002;
  QVLayerSetImage(layer, image);
  QVLayerSetVisible(layer, 1);
  return 0;
}

// The thumbnail of the composite on the document and on its metadata (nothing without one).
int DocExporterThumbnail(QVDocRef doc, QVImageRef from) {
  if (!from) return 0;
  QVImageRef thumbnail = nullptr;
  if (int err = QVImageFormatCreateThumbnailFromImage(from, QVCoreDocExporter::kThumbnailWidth,
                                                      QVCoreDocExporter::kThumbnailHeight, &thumbnail))
    return err;
  QVDocSetThumbnail(doc, thumbnail);
  // The metadata gets the thumbnail too, so it must already be attached to the document when this
  // runs; attaching another copy later would replace the one that carries it.
  if (QVMetaDataRef metadata = QVDocGetMetaData(doc)) QVMetaDataSetThumbnail(metadata, thumbnail);
  QVImageRelease(thumbnail);
  return 0;
}

// A copy of the metadata, upright at the size, attached to the document.
int DocExporterAttachMetadata(QVDocRef doc, QVMetaDataRef source) {
  if (!source) return 0;
  QVMetaDataRef copy = nullptr;
  // A copy is changed, not the source, which may belong to the export parameters or to the open
  // document.
  if (int err = QVMetaDataCreateCopy(source, &copy)) return err;
  // The size comes from the document's bounds, so these must be final before the metadata is
  // attached; a later change of bounds means setting the dimensions again.
  const _QVRect bounds = QVDocGetBounds(doc);
  QVMetaDataSetDimensions(copy, _QVSize{bounds.width, bounds.height});
  // An orientation left over from the source file would make a reader that honours it turn the
  // exported picture.
  QVMetaDataSetOrientation(copy, QVMetaDataOrientation(1));
  QVDocSetMetaData(doc, copy);
  QVMetaDataRelease(copy);
  return 0;
}

bool DocExporterSameProfile(QVColorProfileRef a, QVColorProfileRef b) {
  // Two missing profiles count as the same, one missing profile as different. Otherwise the ICC
  // bytes decide, so two separate objects for one profile match and a needless conversion is
  // spared. If the bytes cannot be had, the answer is false and the layers are converted.
  if (!a || !b) return a == b;
  QVQtCF::Ref<CFDataRef> first(QVColorProfileCreateICCData(a)), second(QVColorProfileCreateICCData(b));
  return first && second && CFEqual(first.get(), second.get());
}

// The edit's layers (the model's own document of them: each layer at full size over the canvas
// with its name, visibility, mode, opacity and mask), in the composite's profile, depth and
// planes; opacities as the stack layers give them, truncated to 0..255; the controller's target
// layer the document's.
int DocExporterLayersDoc(PCStackDocCtrlr& controller, QVColorProfileRef profile, QVProgressRef progress,
                         QVDocRef& outDoc) {
  outDoc = nullptr;
  QVDocRef layers = nullptr;
  if (int err = controller.createNativeDoc(layers)) return err;
  if (!layers) return 1002;
  int err = 0;
  if (profile && !DocExporterSameProfile(QVDocGetColorProfile(layers), profile))
    err = QVDocConvertColorProfile(layers, profile, progress);
  const int count = QVDocGetLayerCount(layers);
  // The model counts from the bottom, the document from the top.
  for (int i = 0; err == 0 && i < count && count == controller.numLayers(); ++i) {
    const QVCoreStackLayer* stackLayer = controller.layerAtIndex(count - 1 - i);
    QVLayerRef layer = QVDocGetLayerAtIndex(layers, i);
    if (!stackLayer || !layer) continue;
    // The cast cuts off the fraction: an opacity of 0.5 gives 127.5 and is stored as 127.
    QVLayerSetOpacity(layer, int32_t(std::clamp(stackLayer->opacity(), 0.0f, 1.0f) * 255.0f));
    if (controller.targetLayerIndex() == count - 1 - i) QVDocSetTargetLayer(layers, layer);
  }
  if (err != 0) {
    QVDocRelease(layers);
    return err;
  }
  outDoc = layers;
  return 0;
}

// Whether a group's bundle changes the picture: enabled and no placeholder; the geometry kinds and
// the stack's permanent bundles change nothing while at their defaults.
bool DocExporterBundleEdits(const QVCoreStackBundle* bundle) {
  if (!bundle || !bundle->enabled() || bundle->isPlaceholder()) return false;
  const QString kind = bundle->classID();
  // A bundle of another kind that is not permanent counts as an edit by being enabled, even at its
  // defaults, while a crop at its defaults does not. Bundle kinds added later fall on the first
  // side unless they are listed here.
  const bool idleAtDefaults = bundle->permanent() || kind == PCModel::kBundleCrop ||
                              kind == PCModel::kBundleTransform || kind == PCModel::kBundleRetouchFill;
  return !(idleAtDefaults && bundle->isDefault());
}

bool DocExporterGroupEdits(const QVCoreStackGroup* group) {
  for (int i = 0; i < group->numBundles(); ++i)
    if (DocExporterBundleEdits(group->bundleAtIndex(i))) return true;
  return false;
}

}  // namespace

// ---- QVCoreDocExportParams ----

QVCoreDocExportParams::QVCoreDocExportParams() {
  threads = std::max(1, QThread::idealThreadCount());
  // The create call already gives one reference, so the pointer is stored directly; going through
  // the setter would retain it a second time.
  fDestColorProfile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
}

// The copy takes its own references through the setters. These release whatever the members hold,
// so the three pointers have to be null before copyFrom runs on a new object.
QVCoreDocExportParams::QVCoreDocExportParams(const QVCoreDocExportParams& other) : CBaseCore() { copyFrom(other); }

QVCoreDocExportParams& QVCoreDocExportParams::operator=(const QVCoreDocExportParams& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

QVCoreDocExportParams::~QVCoreDocExportParams() {
  setDestColorProfile(nullptr);
  setMetadata(nullptr);
  setOriginalXMP(nullptr);
}

// The fields are copied by hand, so a field added to the class needs a line here or copies will
// miss it. The three counted references go through their setters, which keeps both objects'
// ownership separate.
void QVCoreDocExportParams::copyFrom(const QVCoreDocExportParams& other) {
  formatType = other.formatType;
  quality = other.quality;
  destPath = other.destPath;
  threads = other.threads;
  useGPU = other.useGPU;
  graphicsEngine = other.graphicsEngine;
  promoted8Bit = other.promoted8Bit;
  mergeOriginalXMP = other.mergeOriginalXMP;
  forceLayerTransparency = other.forceLayerTransparency;
  compositeAsLayerZero = other.compositeAsLayerZero;
  flatten = other.flatten;
  density = other.density;
  densityUnit = other.densityUnit;
  setDestColorProfile(other.fDestColorProfile);
  setMetadata(other.fMetadata);
  setOriginalXMP(other.fOriginalXMP);
}

void QVCoreDocExportParams::setDestColorProfile(QVColorProfileRef profile) {
  // Retaining comes before releasing: if the same profile is set again and this object holds its
  // last reference, the opposite order would destroy it. The other setters keep the same order.
  if (profile) QVColorProfileRetain(profile);
  if (fDestColorProfile) QVColorProfileRelease(fDestColorProfile);
  fDestColorProfile = profile;
}

void QVCoreDocExportParams::setMetadata(QVMetaDataRef metadata) {
  if (metadata) QVMetaDataRetain(metadata);
  if (fMetadata) QVMetaDataRelease(fMetadata);
  fMetadata = metadata;
}

void QVCoreDocExportParams::setOriginalXMP(CFDataRef packet) {
  // CFRetain and CFRelease crash on a null pointer, so both calls need their test.
  if (packet) CFRetain(packet);
  if (fOriginalXMP) CFRelease(fOriginalXMP);
  fOriginalXMP = packet;
}

// ---- QVCoreDocExporter ----

QVCoreDocExporter::~QVCoreDocExporter() { setBuiltDoc(nullptr); }

void QVCoreDocExporter::setBuiltDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fBuiltDoc) QVDocRelease(fBuiltDoc);
  fBuiltDoc = doc;
}

// Renders the edit once, then builds the document around that composite: either the edit's own
// layers, the raw's linear data, or the composite itself as layer zero. Metadata, profile, path,
// text layer and thumbnail follow. From the document's creation on, err is carried along and later
// steps are skipped once it is set, so that the pixels and a partly built document are released at
// one place near the end. On success the caller owns one reference to outDoc.
int QVCoreDocExporter::createQVDoc(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params,
                                   bool withLayers, QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (!controller) return 1005;
  // The flatten setting wins over the caller's wish for layers.
  const bool layered = withLayers && !params.flatten;
  // The composite: the edit with its text, at 100 %, in the destination profile (the working
  // ProPhoto 2.2 without one).
  QVCoreStackCreateImageParams render(QStringLiteral("QVCoreDocExporter"), 1.0f);
  QVColorProfileRef working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  render.setOutputProfile(params.destColorProfile() ? params.destColorProfile() : working);
  // The render parameters keep their own reference to the profile in use, so this one can go
  // whether or not the working profile was chosen. The same profile is read back from them further
  // down.
  QVColorProfileRelease(working);
  render.threads = DocExporterThreads(params);
  render.progress = progress;
  QVCoreImage* made = nullptr;
  int err = controller->createImage(render, made);
  // Holds the render until the method returns, because the text layer is made from it long after
  // the pixels have been copied.
  QVRef<QVCoreImage> rendered(made);
  QVImageRef image = err == 0 && made ? made->image() : nullptr;
  if (err == 0 && !image) err = 1026;
  if (err) return DocExporterFailed(err);
  QVImageRef pixels = nullptr;
  // A layered document's composite goes with transparency, as its layers do.
  if (layered && QVImageGetNumPlanes(image) < 4) {
    if ((err = QVImageConvertToDepthWithTransparency(image, 16, &pixels)) != 0) return DocExporterFailed(err);
  } else if ((err = QVImageCreateCopy(image, &pixels)) != 0) {
    return DocExporterFailed(err);
  }
  QVImageAdjustOrigin(pixels, _QVPoint{0, 0});
  QVColorProfileRef profile = params.destColorProfile() ? params.destColorProfile() : render.outputProfile();
  const _QVRect bounds = QVImageGetBounds(pixels);
  // The export's density comes first, then the document's, then 72. With an export density of 0
  // and a document at 240 the result is 240, in the document's unit; an export density of 300
  // brings its own unit along. A unit other than 2 is written as 1.
  const double density = params.density > 0              ? params.density
                         : controller->docResolutionX() > 0 ? controller->docResolutionX()
                                                            : 72.0;
  const int unit = params.density > 0 ? (params.densityUnit == 2 ? 2 : 1) : controller->docDensityUnits();

  QVDocRef doc = nullptr;
  auto* edit = dynamic_cast<PCStackDocCtrlr*>(controller);
  // A controller that is not a PCStackDocCtrlr cannot give its layers, so its composite becomes
  // the one picture layer. The same happens to a single-layer edit when compositeAsLayerZero is
  // set; with two layers that setting has no effect.
  const bool ownLayers = layered && edit && !(params.compositeAsLayerZero && controller->numLayers() == 1);
  if (ownLayers) {
    err = DocExporterLayersDoc(*edit, profile, progress, doc);
    if (err == 0) {
      // Bounds are set before the metadata is attached, since the attached copy takes its
      // dimensions from them.
      QVDocSetBounds(doc, bounds);
      QVDocSetDensityUnit(doc, unit == 2 ? 2 : 1);
      QVDocSetDensityX(doc, density);
      QVDocSetDensityY(doc, density);
    }
  } else {
    doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(pixels), QVImageGetNumPlanes(pixels),
                                unit == 2 ? 2 : 1, density, density);
    if (!doc) err = 1002;
  }
  // Metadata given with the export is used as it stands, and the catalogue is not asked.
  if (err == 0 && params.metadata()) {
    err = DocExporterAttachMetadata(doc, params.metadata());
  } else if (err == 0) {
    // A catalogued photo carries what the catalogue knows of it over what its file said.
    QVMetaDataRef catalogued = nullptr;
    // The running test stands first so that an export without a catalogue does not log a failure
    // from the lookup. A lookup that fails does not end the export either; the document's own
    // metadata is attached instead.
    if (controller->key().isValid() && QVExploreService::sRunning.load() &&
        loadMetadataFromDatabase(controller->key(), catalogued) == 0 && catalogued) {
      QVMetaDataRef merged = nullptr;
      // The file's metadata is copied as the base and the catalogue's merged over it. When the
      // document has none, merged stays null and the catalogue's record is attached alone. Both
      // are released on either outcome, as the document has its own copy.
      err = controller->metaData() ? QVMetaDataCreateCopy(controller->metaData(), &merged) : 0;
      if (err == 0 && merged) err = QVMetaDataMerge(merged, catalogued);
      if (err == 0) err = DocExporterAttachMetadata(doc, merged ? merged : catalogued);
      if (merged) QVMetaDataRelease(merged);
      QVMetaDataRelease(catalogued);
    } else {
      err = DocExporterAttachMetadata(doc, controller->metaData());
    }
  }
  if (err == 0) {
    if (profile) QVDocSetColorProfile(doc, profile);
    if (!controller->path().isEmpty()) {
      QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(controller->path())));
      QVDocSetPath(doc, url.get());
    }
    QVDocSetCompositeImage(doc, pixels);
  }
  // A DNG of a raw photo keeps the raw's own linear data as its layer where the edit allows it.
  bool rawLayerZero = false;
  if (err == 0 && !layered && params.formatType == 9) {
    bool needsRender = false;
    // An edit that needs rendering rules the raw layer out, because setupLayerZeroDNG refuses it
    // with 1025. The document then gets the composite as its layer.
    rawLayerZero = canSetupLayerZeroDNG(controller, needsRender) && !needsRender;
  }
  if (err == 0 && rawLayerZero) {
    err = setupLayerZeroDNG(false, controller, params, doc, progress);
    // The document is as large as the raw (the composite is the file's preview of the edit).
    QVLayerRef zero = err == 0 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
    if (zero) QVDocSetBounds(doc, QVImageGetBounds(QVLayerGetImage(zero)));
    // The metadata was attached while the document still had the composite's size, so its
    // dimensions are set again to the raw's.
    if (QVMetaDataRef metadata = zero ? QVDocGetMetaData(doc) : nullptr) {
      const _QVRect raw = QVDocGetBounds(doc);
      QVMetaDataSetDimensions(metadata, _QVSize{raw.width, raw.height});
    }
  } else if (err == 0 && !ownLayers) {
    // The composite is layer zero: named after the destination; the host's flattening keeps the
    // name it always had.
    const QString name = DocExporterLayerZeroName(
        params, params.flatten ? QStringLiteral("Background") : QStringLiteral("Layer 0"));
    err = DocExporterAddImageLayer(doc, name, pixels);
  }
  if (err == 0 && layered) {
    // The text areas on a layer of their own, on top (the layers' renders carry none).
    QVImageRef text = nullptr;
    err = QVCoreStackCreateTextImage(*controller, *rendered.get(), text);
    // Success with a null image means there is no text to draw, and the document gets no text
    // layer.
    if (err == 0 && text) {
      QVImageAdjustOrigin(text, _QVPoint{0, 0});
      QVLayerRef layer = QVLayerCreateWithParams(CFSTR("Text"), kQVColorSpaceRGB, 16, QVImageGetBounds(text), 1, 0);
      if (layer) {
        QVLayerSetImage(layer, text);
        QVLayerSetVisible(layer, 1);
        QVDocAddLayer(doc, layer, 0, 0);
        // Unlike a layer made by QVDocAddLayerParams, this one carries a reference from its
        // creation, which is dropped once the document holds the layer.
        QVLayerRelease(layer);
      } else {
        err = 1002;
      }
    }
    if (text) QVImageRelease(text);
  }
  // A flattened document holds the lens corrections in its pixels (a raw layer holds none).
  if (err == 0 && !layered) QVDocSetLensCorrectionBurned(doc, !rawLayerZero && isLensCorrectionEnabled(controller));
  // Made from the composite in each case, so a raw DNG's thumbnail shows the edit and not the
  // linear data.
  if (err == 0) err = DocExporterThumbnail(doc, pixels);
  QVImageRelease(pixels);
  if (err) {
    // The document may still be null here, when its creation was the step that failed.
    if (doc) QVDocRelease(doc);
    return DocExporterFailed(err);
  }
  outDoc = doc;
  return 0;
}

// Wraps a finished image in a document with a single unnamed layer, without a render or a
// controller. The density is fixed at 300 with unit 1, and the image must already be in the given
// profile, since the profile is only attached and no pixels are converted.
int QVCoreDocExporter::createQVDoc(QVImageRef image, QVColorProfileRef profile, QVMetaDataRef metadata,
                                   QVDocRef& outDoc) {
  outDoc = nullptr;
  if (!image || !profile) return DocExporterFailed(1005);
  const _QVRect bounds = QVImageGetBounds(image);
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(image), QVImageGetNumPlanes(image),
                                       1, 300.0, 300.0);
  if (!doc) return DocExporterFailed(1002);
  QVDocSetColorProfile(doc, profile);
  // Without metadata from the caller a blank record is attached, so the document still carries its
  // size, orientation and thumbnail there.
  QVMetaDataRef blank = metadata ? nullptr : QVMetaDataCreate();
  int err = DocExporterAttachMetadata(doc, metadata ? metadata : blank);
  if (blank) QVMetaDataRelease(blank);
  QVLayerRef layer = err == 0 ? QVDocAddLayerParams(doc, CFSTR(""), bounds, false,
                                                    QVImageGetNumPlanes(image) > 3 ? 1 : 0, 0, -1)
                              : nullptr;
  if (err == 0 && !layer) err = 1002;
  if (err == 0) {
    QVLayerSetImage(layer, image);
    QVLayerSetVisible(layer, 1);
    err = DocExporterThumbnail(doc, image);
  }
  if (err) {
    QVDocRelease(doc);
    return DocExporterFailed(err);
  }
  outDoc = doc;
  return 0;
}

// Builds the document, merges the original XMP, writes the file and then catalogues it. A failing
// step ends the save, except the XMP merge. Cataloguing comes after the write, so a nonzero result
// does not prove that no file was written.
int QVCoreDocExporter::save(PCStackDocCtrlr* controller, QVCoreDocExportParams* params, QVProgressRef progress) {
  // The former result is dropped first, so a save that fails while building does not leave an
  // older document behind as its own.
  setBuiltDoc(nullptr);
  if (!controller || !params) return DocExporterFailed(1005);
  QVDocRef doc = nullptr;
  const bool layered = params->formatType == 4 || params->formatType == 7;
  if (int err = createQVDoc(controller, *params, layered, progress, doc)) return err;
  setBuiltDoc(doc);
  // setBuiltDoc took its own reference; this gives back the one from createQVDoc. From here on
  // fBuiltDoc keeps the document alive, also after a failed write.
  QVDocRelease(doc);
  if (params->mergeOriginalXMP && params->originalXMP())
    if (QVMetaDataRef metadata = QVDocGetMetaData(fBuiltDoc)) {
      CFDataRef merged = nullptr;
      // A packet that does not merge leaves the document's own metadata to be written.
      if (const int err = QVMetaDataMergeXMP(params->originalXMP(), metadata, &merged); err != 0 || !merged)
        QV_LOG_EVENT(err ? err : 1002);
      else
        QVMetaDataSetRawXMP(metadata, merged, 4);
      if (merged) CFRelease(merged);
    }
  // The write may switch params to PSB and change its destination. updateBrowse has to run
  // afterwards with the same params to catalogue the file that was really written.
  if (int err = writeDocToDisk(*params, fBuiltDoc, progress)) return err;
  return updateBrowse(*params, fBuiltDoc);
}

// Tells whether the raw's linear data can stand as layer zero. False means the photo must be
// written as rendered; true with needsRender means the develop settings are followed by edits or a
// crop that the raw data would lack. needsRender may already be set when false is returned, so the
// result has to be looked at first.
bool QVCoreDocExporter::canSetupLayerZeroDNG(QVCoreStackDocCtrlr* controller, bool& needsRender) {
  needsRender = false;
  if (!controller || controller->numLayers() != 1 || !controller->textSettings().empty()) return false;
  PCStackCtrlr* stack = controller->localImageStackCtrlr(0);
  // Only a raw photo has linear data of its own to keep; any other is written as rendered.
  if (!stack || !QVStackLinearRaw::hasRawSource(*stack)) return false;
  QVCoreStackCropInfo crop;
  if (stack->cropInfo(crop) == 0 && crop.applied && !crop.isEmpty()) needsRender = true;
  const QVCoreStackGroup* develop = stack->groupWithClassID(int(PCModel::kGroupDevelop));
  // Without a develop group the other groups are compared with weight 0.
  const int developWeight = develop ? develop->weight() : 0;
  QStringList ids;
  stack->getGroupIDs(ids);
  for (const QString& id : ids) {
    const QVCoreStackGroup* group = stack->groupWithClassID(id);
    if (!group || !group->enabled() || group == develop || group->groupID() == PCModel::kGroupOverallSettings)
      continue;
    if (!DocExporterGroupEdits(group)) continue;
    // An edit made before the develop's would have to be made on the raw itself.
    if (group->weight() < developWeight) return false;
    needsRender = true;
  }
  return true;
}

int QVCoreDocExporter::setupLayerZeroDNG(bool needsRender, QVCoreStackDocCtrlr* controller,
                                         const QVCoreDocExportParams& params, QVDocRef doc, QVProgressRef progress) {
  // The document must have no layers yet: the raw image is appended and then fetched as index 0 to
  // receive its linear image info. With a layer already present the info would land on the wrong
  // one.
  if (!controller || !doc || controller->numLayers() != 1 || !controller->textSettings().empty() ||
      QVDocGetLayerCount(doc) != 0)
    return DocExporterFailed(1005);
  PCStackCtrlr* stack = controller->localImageStackCtrlr(0);
  if (!stack || !QVStackLinearRaw::hasRawSource(*stack)) return DocExporterFailed(1016);
  // The renderer makes no camera-linear picture of an edit: such a DNG is written rendered.
  if (needsRender) return DocExporterFailed(1025);
  QVImageRef image = nullptr;
  if (int err = QVStackLinearRaw::createSourceImage(*stack, progress, image)) return DocExporterFailed(err);
  if (!image) return DocExporterFailed(1026);
  QVLinearImageInfoRef info = nullptr;
  int err = QVStackLinearRaw::createLinearImageInfo(*stack, info);
  if (err == 0) err = DocExporterAddImageLayer(doc, DocExporterLayerZeroName(params, QStringLiteral("Layer 0")), image);
  if (err == 0) QVLayerSetLinearImageInfo(QVDocGetLayerAtIndex(doc, 0), info);
  // Image and info are released on failure as well as success; after success the layer keeps what
  // it needs.
  if (info) QVLinearImageInfoRelease(info);
  QVImageRelease(image);
  return DocExporterFailed(err);
}

// Swaps a finished one-layer document for one whose layer is the raw's linear data. A result of 0
// with kept false means the photo does not qualify and doc is unchanged. When kept is true the old
// document has been released and doc points to the new one, so other pointers taken from the old
// document must not be used without a reference of their own.
int QVCoreDocExporter::keepRawLayerZeroDNG(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params,
                                           QVDocRef& doc, QVProgressRef progress, bool& kept) {
  kept = false;
  bool needsRender = false;
  if (!doc || QVDocGetLayerCount(doc) != 1 || !canSetupLayerZeroDNG(controller, needsRender) || needsRender) return 0;
  QVImageRef composite = QVDocGetCompositeOrFirstLayerImage(doc);
  if (!composite) return DocExporterFailed(1026);
  // A new document is needed because setupLayerZeroDNG accepts only one without layers. Density
  // and unit are carried over here, the rest once the raw layer is in place.
  QVDocRef made = QVDocCreateWithParams(QVDocGetBounds(doc), kQVColorSpaceRGB, 16, QVImageGetNumPlanes(composite),
                                        QVDocGetDensityUnit(doc), QVDocGetDensityX(doc), QVDocGetDensityY(doc));
  if (!made) return DocExporterFailed(1002);
  int err = setupLayerZeroDNG(false, controller, params, made, progress);
  if (err == 0) {
    const _QVRect raw = QVImageGetBounds(QVLayerGetImage(QVDocGetLayerAtIndex(made, 0)));
    // The bounds change to the raw's size before the metadata is attached, so the copy gets the
    // raw's dimensions and not the composite's.
    QVDocSetBounds(made, raw);
    QVDocSetCompositeImage(made, composite);
    if (QVColorProfileRef profile = QVDocGetColorProfile(doc)) QVDocSetColorProfile(made, profile);
    if (CFURLRef path = QVDocGetPath(doc)) QVDocSetPath(made, path);
    if (QVImageRef thumbnail = QVDocGetThumbnail(doc)) QVDocSetThumbnail(made, thumbnail);
    err = DocExporterAttachMetadata(made, QVDocGetMetaData(doc));
  }
  if (err) {
    QVDocRelease(made);
    return DocExporterFailed(err);
  }
  // Released last, since the composite, profile, path and thumbnail were borrowed from it until
  // the new document had taken them over.
  QVDocRelease(doc);
  doc = made;
  kept = true;
  return 0;
}

// One layer is enough for true: its colour tone bundle must be enabled and either name a lens
// model or have a nonzero distortion, vignette or defringe value in its raw decode item. Layers
// without such a bundle are passed over.
bool QVCoreDocExporter::isLensCorrectionEnabled(QVCoreStackDocCtrlr* controller) {
  if (!controller) return false;
  for (int i = 0; i < controller->numLayers(); ++i) {
    PCStackCtrlr* stack = controller->localImageStackCtrlr(i);
    QVCoreStackBundleColorTone* tone = stack ? stack->colorToneBundle() : nullptr;
    if (!tone || !tone->enabled()) continue;
    if (!tone->lensModel().isEmpty()) return true;
    if (const QVCoreStackItem* raw = tone->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID))
      for (CFStringRef key : {CFSTR("RAWDecodeDistortionKey"), CFSTR("RAWDecodeVignetteKey"),
                              CFSTR("RAWDecodeDefringeExStrengthKey")})
        if (raw->paramFloat(key) != 0.0f) return true;
  }
  return false;
}

int QVCoreDocExporter::loadMetadataFromDatabase(const QVExploreKey& key, QVMetaDataRef& outMetadata) {
  outMetadata = nullptr;
  if (!key.isValid()) return DocExporterFailed(1005);
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) return DocExporterFailed(1063);
  QVExploreBaseItem* read = nullptr;
  int err = catalogue->readCopy(key, QVExploreService::kReadMetadata, &read);
  // Takes over the reference before the error test, so the item is released on each way out.
  QVRef<QVExploreBaseItem> item(read);
  if (err) return DocExporterFailed(err);
  // An item that is not a media item gives a null pointer, which leaves the record empty and ends
  // in 1016 below.
  auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
  QVRef<QVExploreMetadataProperties> record(media ? media->metadataCopy() : nullptr);
  if (!record) return DocExporterFailed(1016);
  // The keywords go into the record before it is written out, because the writer takes its values
  // from the record.
  if ((err = HMMetadataBlocksWriter::takeCatalogueKeywords(catalogue, key, record.get())) != 0) return err;
  QVMetaDataRef made = QVMetaDataCreate();
  if (!made) return DocExporterFailed(1002);
  if ((err = HMMetadataBlocksWriter::write(made, record.get(), QVExploreMetadataBlocks::all())) != 0) {
    QVMetaDataRelease(made);
    return DocExporterFailed(err);
  }
  outMetadata = made;
  return 0;
}

bool QVCoreDocExporter::shouldBePSB(int formatType, int64_t width, int64_t height, int64_t estimatedBytes,
                                    int64_t pixelBytes) {
  return QVCoreStackDocSave::shouldBePSB(formatType, width, height, estimatedBytes, pixelBytes);
}

bool QVCoreDocExporter::shouldBePSB(int formatType, QVDocRef doc) {
  return QVCoreStackDocSave::shouldBePSB(formatType, doc);
}

int QVCoreDocExporter::writeDocToDisk(QVCoreDocExportParams& params, QVDocRef doc, QVProgressRef progress) {
  if (!doc || params.destPath.isEmpty()) return DocExporterFailed(1005);
  if (params.promoted8Bit) QVDocSetOptions(doc, QVDocOption(2));
  // Decided before the options and the URL are made, as both the format and the path may change.
  // The caller's params are changed on purpose, so that the cataloguing step sees the PSB's path.
  if (shouldBePSB(params.formatType, doc)) {
    // The PSB beside the destination replaces a file of its name, as the write replaces the
    // destination itself.
    params.formatType = 7;
    params.destPath = QVCoreStackDocSave::psbPathFor(params.destPath, true);
  }
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  // A quality outside the range is held at its ends: 120 is written as 100, -5 as 0.
  QVImageFormatOptionsSetJpegQuality(options, std::clamp(params.quality, 0, 100));
  QVImageFormatOptionsSetThreadCount(options, DocExporterThreads(params));
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(params.destPath));
  // The writer puts the file beside the destination under a temporary name and renames it over
  // the destination once whole: a failed write leaves nothing under the final name.
  const int err = QVImageFormatSaveDoc(url.get(), QVImageFormatType(params.formatType), options, doc, progress);
  QVImageFormatOptionsRelease(options);
  return DocExporterFailed(err);
}

int QVCoreDocExporter::updateBrowse(const QVCoreDocExportParams& params, QVDocRef doc) {
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  // A catalogue that is not running is reported as 1063, although the file is already in place by
  // then.
  if (!catalogue) return DocExporterFailed(1063);
  QVExploreBaseItem* found = nullptr;
  bool added = false;
  int err = catalogue->discoverPhoto(params.destPath, &found, &added);
  QVRef<QVExploreBaseItem> item(found);
  // A success without an item is turned into 1002, since the steps below need one.
  if (err == 0 && !item) err = 1002;
  if (err) return DocExporterFailed(err);
  // The item is filled from the document first; the update then hands it to the catalogue with
  // those values.
  QVCoreStackDocSave::setItemMetadataFromDoc(item.get(), doc);
  return DocExporterFailed(catalogue->update(item.get(), 0, QString()));
}
