// The resize stack controller: its registration, the resize group and its bundles, pixels and
// levels, rectangles, the render through the resize filter, rotation and the host's dictionary.
#include "GDStackCtrlr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GDFilterCrop.h"
#include "GDFilterResize.h"
#include "GDModel.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleTiling.h"
#include "GDStackDocBuilder.h"
#include "GDStackGroupResize.h"
#include "GDStackMips.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVStandInJournal.h"

namespace {
// The bundle kinds of a resize group with their classes, in the group's order; tiling and gallery
// wrap have no class of their own yet and are plain bundles of their kinds.
struct ResizeNodeKind {
  // Held by reference, so no string is copied, and the string an entry names must live as long as
  // the table.
  const QString& classID;
  QVCoreStackNode::Factory factory;
};
// Declared ahead of its body because registerKinds, which is outside this namespace, calls it
// first.
int RegisterResizeKinds();
}  // namespace

// The journal step comes first, and a non-zero result from it ends the call before any kind is
// registered. The host configuration is not read.
int GDStackCtrlr::registerModel(IQVHostConfig*) {
  if (int err =
          QVStandInJournal::started(QStringLiteral("GDStackCtrlr"), QStringLiteral("GDStackCtrlr::registerModel")))
    return err;
  return registerKinds();
}

// The local static runs the registration once, even when several threads make the first call
// together. Its result is kept, errors included, so a later call returns the same code and does
// not try again.
int GDStackCtrlr::registerKinds() {
  static const int result = RegisterResizeKinds();
  return result;
}

namespace {
// Registers in a fixed order: the crop filter, the group, the bundle kinds, their descriptions and
// last the model's list of ids. An error returns at once and leaves what was registered before it
// in place.
int RegisterResizeKinds() {
  QVCoreFilterMgr* filters = QVCoreFilterMgr::sharedInstance();
  const QString crop = QString::fromLatin1(GDFilterCrop::kClassID);
  if (!filters->filterDesc(crop)) {
    CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(info, CFSTR("FilterID"), CFSTR("GDFilterCrop"));
    CFDictionarySetValue(info, CFSTR("FilterName"), CFSTR("Crop"));
    const int err = filters->addInfo(info);
    // Released before the code is looked at, so that the reference from the create call is dropped
    // on every path.
    CFRelease(info);
    // 1025 counts as success here, as it does for the bundle descriptions below; any other
    // non-zero code stops the registration.
    if (err != 0 && err != 1025) return err;
  }
  const ResizeNodeKind kinds[] = {{GDModel::kBundleDocumentSize, &GDStackBundleDocumentSize::create},
                                  {GDModel::kBundleAlgorithm, &GDStackBundleChildAlgorithm::create},
                                  {GDModel::kBundleSharpening, &GDStackBundleSharpening::create},
                                  {GDModel::kBundleFilmGrain, &GDStackBundleFilmGrain::create},
                                  {GDModel::kBundleTiling, &GDStackBundleTiling::create},
                                  {GDModel::kBundleGalleryWrap, &GDStackBundleGalleryWrap::create}};
  if (int err = QVCoreStackNode::registerNode(QVCoreStackNode::kNodeGroup, GDModel::kGroupResize,
                                              &GDStackGroupResize::create))
    return err;
  for (const ResizeNodeKind& kind : kinds)
    if (int err = QVCoreStackNode::registerNode(QVCoreStackNode::kNodeBundle, kind.classID, kind.factory)) return err;
  // The description of the document size bundle stands for the whole set: when it is known, none
  // of the JSON is added again.
  if (!filters->bundleDesc(GDModel::kBundleDocumentSize)) {
    const int err = filters->addJSON(GDModel::createResizeBundleInfoMgr());
    if (err != 0 && err != 1025) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  QStringList ids = GDModel::bundleClassIDs();
  ids << crop;
  // Comes last, so the model gets the list only after every step above has succeeded.
  GDModel::setRegistered(ids);
  return 0;
}
}  // namespace

// The thread count is kept at 1 or more, whatever the system reports; renderGeometry hands it to
// the resize filter. The mips object created here is released in the destructor.
GDStackCtrlr::GDStackCtrlr() : fMips(new GDStackMips()), fMaxCPUs(std::max(1, QVProcessGetNumProcessors())) {}

// The copy shares the base pixels and the mips object with the other controller, and takes one
// reference to each for its own destructor to release. linkAlgorithm then works on the bundles
// found in this controller, so that they do not depend on links into the other one.
GDStackCtrlr::GDStackCtrlr(const GDStackCtrlr& other)
    : PCStackCtrlr(other),
      fBase(other.fBase ? QVImageRetain(other.fBase) : nullptr),
      fMips(other.fMips),
      fImageRect(other.fImageRect),
      fPhysicalMemory(other.fPhysicalMemory),
      fMaxCPUs(other.fMaxCPUs),
      fSettingsDimension(other.fSettingsDimension) {
  if (fMips) fMips->AddRef();
  linkAlgorithm();
}

GDStackCtrlr::~GDStackCtrlr() {
  if (fMips) fMips->Release();
  if (fBase) QVImageRelease(fBase);
}

int GDStackCtrlr::createCopy(QVCoreStackCtrlr*& outCopy) const {
  GDStackCtrlr* clone = nullptr;
  // The clone pointer goes to the caller together with the code, so on an error it is null unless
  // the clone call has set it.
  const int err = createClonedStackCtrlr(clone, false);
  outCopy = clone;
  return err;
}

// ---- the resize group ----

GDStackGroupResize* GDStackCtrlr::resizeGroup() const {
  // A group of this id but of another class gives null, just like a missing group; makeGroup looks
  // at the plain group to tell the two apart.
  return dynamic_cast<GDStackGroupResize*>(groupWithClassID(GDModel::kGroupResize));
}

// Null when the group or the bundle is missing. The typed accessors below pass the result through
// dynamic_cast, which keeps null as null and also gives null for a bundle of another class, so one
// null check covers all these cases.
QVCoreStackBundle* GDStackCtrlr::bundleOfGroup(const QString& classID) const {
  GDStackGroupResize* group = resizeGroup();
  return group ? group->bundleWithClassID(classID) : nullptr;
}

GDStackBundleDocumentSize* GDStackCtrlr::documentSizeBundle() const {
  return dynamic_cast<GDStackBundleDocumentSize*>(bundleOfGroup(GDModel::kBundleDocumentSize));
}
GDStackBundleChildAlgorithm* GDStackCtrlr::algorithmBundle() const {
  return dynamic_cast<GDStackBundleChildAlgorithm*>(bundleOfGroup(GDModel::kBundleAlgorithm));
}
GDStackBundleSharpening* GDStackCtrlr::sharpeningBundle() const {
  return dynamic_cast<GDStackBundleSharpening*>(bundleOfGroup(GDModel::kBundleSharpening));
}
GDStackBundleFilmGrain* GDStackCtrlr::filmGrainBundle() const {
  return dynamic_cast<GDStackBundleFilmGrain*>(bundleOfGroup(GDModel::kBundleFilmGrain));
}
GDStackBundleTiling* GDStackCtrlr::tilingBundle() const {
  return dynamic_cast<GDStackBundleTiling*>(bundleOfGroup(GDModel::kBundleTiling));
}
GDStackBundleGalleryWrap* GDStackCtrlr::galleryWrapBundle() const {
  return dynamic_cast<GDStackBundleGalleryWrap*>(bundleOfGroup(GDModel::kBundleGalleryWrap));
}

// The one test for whether wings are made, shared by the render, the screen image, the outlines
// and the filtered rectangle so that they agree. An enabled tiling bundle rules the wrap out, even
// with its overlay hidden. True also means that galleryWrapBundle() is not null, and the callers
// use the pointer without a check of their own.
bool GDStackCtrlr::wrapApplies() const {
  const GDStackBundleGalleryWrap* wrap = galleryWrapBundle();
  const GDStackBundleTiling* tiling = tilingBundle();
  return wrap && wrap->enabled() && wrap->showWrap() && !(tiling && tiling->enabled());
}

// The two flags do not reach equally far. wrapApplies reads the wrap's flag, so hiding it also
// takes the wings out of renderImage and filteredImageRectAt100, while renderImage does not
// consult the tiling overlay.
void GDStackCtrlr::setShowOverlays(bool show) {
  if (GDStackBundleTiling* tiling = tilingBundle()) tiling->setShowOverlay(show);
  if (GDStackBundleGalleryWrap* wrap = galleryWrapBundle()) wrap->setShowWrap(show);
}

// Gives the algorithm bundle its parent and the document size bundle the memory size and base size
// held here. Call it again whenever the bundles, fImageRect or fPhysicalMemory change, or the size
// bundle goes on calculating with old values. Missing bundles are skipped, so it may be called at
// any stage.
void GDStackCtrlr::linkAlgorithm() {
  if (GDStackBundleChildAlgorithm* algorithm = algorithmBundle()) algorithm->setParentBundle(documentSizeBundle());
  if (GDStackBundleDocumentSize* size = documentSizeBundle()) {
    size->documentSize().setPhysicalMemory(fPhysicalMemory);
    size->documentSize().setBaseSize(fImageRect.width, fImageRect.height);
  }
}

// Finds or creates the group, then completes its bundles. Calling it again is harmless, as bundles
// that exist are kept. outGroup is set only when every bundle is there; if one fails, the group
// and the bundles made so far stay in the stack.
int GDStackCtrlr::makeGroup(const QString& classID, QVCoreStackGroup*& outGroup) {
  outGroup = nullptr;
  QVCoreStackGroup* group = groupWithClassID(classID);
  if (group && !dynamic_cast<GDStackGroupResize*>(group)) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  if (!group) {
    // An id that is not in the stack can only be created when it is the resize group's.
    if (classID != GDModel::kGroupResize) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    QVCoreStackNode* node = QVCoreStackNode::createNodeOfType(QVCoreStackNode::kNodeGroup, classID);
    group = dynamic_cast<GDStackGroupResize*>(node);
    if (!group) {
      // A node of another class has no other owner here, so it is released before the error is
      // returned.
      if (node) node->Release();
      QV_LOG_EVENT(1002);
      return 1002;
    }
    group->setWeight(GDModel::kGroupResizeWeight);
    group->setPermanent(true);
    const int err = insertGroupAtIndex(group, -1);
    // Drops the reference from the creation whether or not the insertion worked. The pointer is
    // used further down only after a successful insertion, when the stack keeps the group alive.
    group->Release();
    if (err) return err;
  }
  QVCoreStackBundle* bundle = nullptr;
  int err = makeDocumentSizeBundle(bundle);
  // Each step runs only while the code is still 0, so the first error skips the remaining bundles
  // and is the one returned.
  if (err == 0) err = makeSharpeningBundle(bundle);
  if (err == 0) err = makeFilmGrainBundle(bundle);
  if (err == 0) err = makeTilingBundle(bundle);
  if (err == 0) err = makeGalleryWrapBundle(bundle);
  if (err == 0) outGroup = group;
  return err;
}

int GDStackCtrlr::makeResizeGroup() {
  QVCoreStackGroup* group = nullptr;
  return makeGroup(GDModel::kGroupResize, group);
}

// An existing bundle is returned as it stands: off applies only to a new one, so a repeated call
// does not switch off what has been enabled. outBundle is a borrowed pointer, with no reference
// for the caller to release, and stays null on an error.
int GDStackCtrlr::makeBundle(const QString& classID, bool off, QVCoreStackBundle*& outBundle) {
  outBundle = bundleOfGroup(classID);
  if (outBundle) return 0;
  GDStackGroupResize* group = resizeGroup();
  if (!group) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVCoreStackBundle* bundle = nullptr;
  if (int err = createBundleInstance(classID, bundle)) return err;
  // Done before the insertion, so the bundle is never in the stack in the enabled state.
  if (off) bundle->setEnabled(false);
  const int err = insertBundleAtIndex(group, bundle, -1);
  bundle->Release();
  if (err == 0) outBundle = bundle;
  return err;
}

// The size bundle and the algorithm bundle are made as a pair, because the first is set as the
// parent of the second. outBundle is the size bundle, and it is already set if making the
// algorithm bundle then fails.
int GDStackCtrlr::makeDocumentSizeBundle(QVCoreStackBundle*& outBundle) {
  if (int err = makeBundle(GDModel::kBundleDocumentSize, false, outBundle)) return err;
  QVCoreStackBundle* algorithm = nullptr;
  if (int err = makeBundle(GDModel::kBundleAlgorithm, false, algorithm)) return err;
  linkAlgorithm();
  return 0;
}

// Sharpening and the three kinds below are switched off when newly made, so a fresh group resizes
// without them.
int GDStackCtrlr::makeSharpeningBundle(QVCoreStackBundle*& outBundle) {
  return makeBundle(GDModel::kBundleSharpening, true, outBundle);
}
int GDStackCtrlr::makeFilmGrainBundle(QVCoreStackBundle*& outBundle) {
  return makeBundle(GDModel::kBundleFilmGrain, true, outBundle);
}
int GDStackCtrlr::makeTilingBundle(QVCoreStackBundle*& outBundle) {
  return makeBundle(GDModel::kBundleTiling, true, outBundle);
}
int GDStackCtrlr::makeGalleryWrapBundle(QVCoreStackBundle*& outBundle) {
  return makeBundle(GDModel::kBundleGalleryWrap, true, outBundle);
}

// The crop is stored in the document size bundle, so asking for a crop bundle makes or returns
// that one.
int GDStackCtrlr::makeCropBundle(QVCoreStackBundle*& outBundle) { return makeDocumentSizeBundle(outBundle); }

QVCoreStackBundle* GDStackCtrlr::cropBundle() const { return documentSizeBundle(); }

// Without the bundle the caller gets a default crop and still 0, not an error.
int GDStackCtrlr::cropInfo(QVCoreStackCropInfo& outInfo) const {
  const GDStackBundleDocumentSize* size = documentSizeBundle();
  outInfo = size ? size->cropInfo() : QVCoreStackCropInfo();
  return 0;
}

int GDStackCtrlr::setCropInfo(const QVCoreStackCropInfo& info) {
  // NaN and infinite values are refused before anything is changed, since the crop is later
  // rounded to whole pixels.
  const _QVRectF r = info.rect;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) ||
      !std::isfinite(info.angle)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!size) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The preset info in force is passed back along with the new crop, so that only the crop is
  // replaced.
  size->setCropAndPresetInfo(info, size->documentSize().cropPresetInfo());
  stackChanged(true);
  return 0;
}

int GDStackCtrlr::configureModel() {
  const int err = makeResizeGroup();
  // 1007 is returned like any other code but is not logged.
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int GDStackCtrlr::configureImage(QVDocRef, int) { return 0; }

int GDStackCtrlr::configureInfo(CFDataRef archive) {
  // No archive is not an error: the bundles keep their present settings.
  const int err = archive ? loadArchive(archive) : 0;
  // Runs even when the load failed, so that whichever bundles are now in the stack have their
  // parent, memory size and base size.
  linkAlgorithm();
  return err;
}

void GDStackCtrlr::setPhysicalMemory(int64_t physicalMemory) {
  // Kept here as well as in the bundle, so a size bundle made later gets the value through
  // linkAlgorithm.
  fPhysicalMemory = physicalMemory;
  linkAlgorithm();
}

// ---- pixels ----

int GDStackCtrlr::configureNonRaw(QVImageRef image, QVColorProfileRef profile, QVProgressRef) {
  if (!image) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVImageRef working = nullptr;
  if (int err = GDStackDocBuilder::createWorkingImage(image, profile, &working)) return err;
  const int err = loadWorkingImage(working);
  // loadWorkingImage takes a reference of its own when it keeps the image, so this one is dropped
  // on success and on error.
  QVImageRelease(working);
  return err;
}

int GDStackCtrlr::loadWorkingImage(QVImageRef working) {
  if (!working) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The only step that can fail after the null check, so it goes first: on an error the base image
  // and its rectangle are still the old ones.
  if (int err = fMips->loadLazily(working)) return err;
  // Retained before the old base is released, so that passing in the current base does not destroy
  // it in between.
  QVImageRetain(working);
  if (fBase) QVImageRelease(fBase);
  fBase = working;
  const _QVRect bounds = QVImageGetBounds(working);
  // The rectangle starts at (0, 0) wherever the image's own bounds start. It has to be set before
  // linkAlgorithm, which reads the base size from it.
  fImageRect = {0.0f, 0.0f, float(bounds.width), float(bounds.height)};
  setBaseSizeAt100({fImageRect.width, fImageRect.height});
  linkAlgorithm();
  invalidateCache();
  return 0;
}

// ---- rectangles ----

void GDStackCtrlr::setBaseImageRectAt100(_QVRectF rect) {
  // Sets the geometry alone and leaves the pixels as they are, so sizes and point mapping work
  // without an image, while renderPlan still asks for one.
  fImageRect = rect;
  setBaseSizeAt100({rect.width, rect.height});
  linkAlgorithm();
}

double GDStackCtrlr::imageScaleFactor() const {
  const GDStackBundleDocumentSize* size = documentSizeBundle();
  // 1 without the bundle, so callers may multiply by the result or divide by it unchecked.
  return size ? size->imageScaleFactor() : 1.0;
}

// The output size for a crop and a scale, with each side at least 1 pixel. The crop is rounded to
// whole pixels first, exactly as in renderGeometry; the two must stay alike, or the filter's scale
// would not lead to this size.
_QVRect GDStackCtrlr::outputBounds(const GDBundleDocumentSize& bundle, double extraScale) {
  const _QVRectF crop = bundle.cropRect();
  const double s = bundle.imageScaleFactor() * extraScale;
  const double w = std::lround(crop.width), h = std::lround(crop.height);
  if (!(w > 0 && h > 0))
    return {0, 0, std::max(1, int32_t(std::lround(w * s))), std::max(1, int32_t(std::lround(h * s)))};
  // The long side takes the scale, the short side the long side's rounded scale: one scale for
  // both, so the render (which scales by one factor) comes out at exactly this size, and a narrow
  // crop is not stretched by its short side's rounding (3 x 100 at 50 % is 2 x 50, not 2 x 67).
  if (w >= h) {
    // For a crop of 101 x 50 at 50 %, the long side is 50.5, rounded to 51; the short side is 50 *
    // 51 / 101 = 25.2, rounded to 25. Equal sides come this way too, and a portrait crop takes the
    // mirrored lines below.
    const double long_ = std::max(1.0, double(std::lround(w * s)));
    return {0, 0, int32_t(long_), std::max(1, int32_t(std::lround(h * (long_ / w))))};
  }
  const double long_ = std::max(1.0, double(std::lround(h * s)));
  return {0, 0, std::max(1, int32_t(std::lround(w * (long_ / h)))), int32_t(long_)};
}

_QVRect GDStackCtrlr::outputBounds(double extraScale) const {
  const GDStackBundleDocumentSize* size = documentSizeBundle();
  // Without the bundle this is the picture's own rounded size: extraScale is not applied, and an
  // empty picture gives 0 instead of 1.
  if (!size) return {0, 0, int32_t(std::lround(fImageRect.width)), int32_t(std::lround(fImageRect.height))};
  return outputBounds(size->documentSize(), extraScale);
}

_QVRectF GDStackCtrlr::origImageRectAt100() {
  // The whole picture at the output's scale, crop ignored; its origin is scaled as well as its
  // size.
  const double s = imageScaleFactor();
  return {float(fImageRect.x * s), float(fImageRect.y * s), float(fImageRect.width * s), float(fImageRect.height * s)};
}

_QVRectF GDStackCtrlr::croppedImageRectAt100() const {
  // Checked here because outputBounds raises a side of 0 to 1, which would make an empty picture
  // look like one pixel.
  if (fImageRect.width <= 0 || fImageRect.height <= 0) return {0, 0, 0, 0};
  const _QVRect out = outputBounds();
  return {0.0f, 0.0f, float(out.width), float(out.height)};
}

_QVRectF GDStackCtrlr::filteredImageRectAt100() {
  const _QVRectF cropped = croppedImageRectAt100();
  if (!wrapApplies() || cropped.width <= 0 || cropped.height <= 0) return cropped;
  const float t = float(galleryWrapBundle()->thicknessPixels());
  // The wings add their thickness on both sides of each dimension: 400 x 300 with 20 pixels
  // becomes 440 x 340.
  return {0.0f, 0.0f, cropped.width + 2 * t, cropped.height + 2 * t};
}

// ---- size ----

int GDStackCtrlr::resize(GDResizeType type, double value, DimUnits units) {
  GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!size) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const int err = size->documentSize().resize(type, value, units);
  // The stack is told only of a size that the bundle accepted.
  if (err == 0) stackChanged(true);
  return err;
}

int GDStackCtrlr::changeResizeType(GDResizeType type) {
  GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!size) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Hands back the bundle's code and, unlike resize, does not call stackChanged.
  return size->documentSize().changeResizeType(type);
}

int GDStackCtrlr::changeResizeUnits(DimUnits units) {
  // Without the bundle this does nothing and still returns 0, where resize and changeResizeType
  // return 1026.
  if (GDStackBundleDocumentSize* size = documentSizeBundle()) size->documentSize().setUnits(units);
  return 0;
}

int GDStackCtrlr::previewROIChanged(const QRectF& rect) {
  GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!size) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The region comes in the render's pixels, the crop's corner at the origin; the preview is the
  // whole layer enlarged at the bundle's scale.
  GDFilterResize preview;
  // Only this filter's rectangle mapping is used, so the scale is the one field set; no pixels are
  // made with it.
  preview.scale = size->imageScaleFactor();
  // mapRectBackward adds the crop's corner, so the region now counts from the corner of the whole
  // layer. The forward step must use the plain filter: the controller's mapRectForward would
  // subtract the corner again.
  const _QVRectF at100 = mapRectBackward({float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())});
  const _QVRectF shown = preview.mapRectForward(at100);
  return size->previewROIChanged(QRectF(shown.x, shown.y, shown.width, shown.height));
}

void GDStackCtrlr::pausePreviewResizing() {
  if (GDStackBundleDocumentSize* size = documentSizeBundle()) size->pausePreviewResizing();
}

void GDStackCtrlr::resumePreviewResizing() {
  if (GDStackBundleDocumentSize* size = documentSizeBundle()) size->resumePreviewResizing();
}

// ---- renders ----

int GDStackCtrlr::renderPlan(_QVRect& outCrop, GDFilterResize& outFilter, _QVRect& outBounds, double extraScale) const {
  const GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!fBase || !size) return 1002;
  const GDBundleDocumentSize& bundle = size->documentSize();
  // False here means there is no usable crop, since the size bundle has been checked above.
  if (!renderGeometry(outCrop, outFilter, extraScale)) return 1005;
  // The crop is scaled where it lies in the base: no copy of it beside the base and the output.
  const _QVRect bounds = QVImageGetBounds(fBase);
  // The crop must lie wholly inside the base, because the filter reads it in place; a crop that
  // sticks out is refused, not trimmed.
  if (!QVRectEqual(QVRectIntersect(outCrop, bounds), outCrop)) return 1005;
  outBounds = outputBounds(extraScale);
  if (bundle.scaleClamped())
    QVLogUTF8("Resize: the size asked is beyond the pixel budget of %llu pixels; made %d x %d",
              static_cast<unsigned long long>(bundle.pixelBudget()), outBounds.width, outBounds.height);
  return 0;
}

// On success the caller owns one reference to the image. The wrap comes after the resize and gets
// the same extraScale, so wings and picture are scaled together.
int GDStackCtrlr::renderImage(QVImageRef* outImage, QVProgressRef progress, double extraScale) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  _QVRect crop{0, 0, 0, 0}, out{0, 0, 0, 0};
  GDFilterResize filter;
  // Geometry errors return here, before any memory is given back or allocated.
  if (int err = renderPlan(crop, filter, out, extraScale)) return err;
  // The output is one image of its own size: blocks that the photo's decode and copies gave back
  // would only wait beside it.
  QVImageReleaseWaitingMemory();
  QVImageRef pixels = nullptr;
  if (int err = filter.outputImage(fBase, &pixels, progress)) return err;
  if (!wrapApplies()) {
    *outImage = pixels;
    return 0;
  }
  const int err = galleryWrapBundle()->wrapImage(pixels, outImage, extraScale);
  // The wrapped picture is an image of its own, so the plain one is released whether or not the
  // wrap succeeded.
  QVImageRelease(pixels);
  return err;
}

int GDStackCtrlr::createScreenImage(QVImageRef input, double scale, double devicePixelRatio, QVImageRef* outImage,
                                    bool drawLines) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!input) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Tiles are wrapped each on its own, which the screen does not show: the grid alone then.
  const GDStackBundleTiling* tiling = tilingBundle();
  // drawLines is passed on to the wrap, which is called with or without lines, whereas the tiling
  // grid on the next line is not called at all without them.
  if (wrapApplies()) return galleryWrapBundle()->createPreviewImage(input, scale, devicePixelRatio, outImage, drawLines);
  if (drawLines && tiling && tiling->enabled()) return tiling->createPreviewImage(input, scale, devicePixelRatio, outImage);
  // An extra reference to the input itself, so that the caller releases the result in the same way
  // in every case.
  QVImageRetain(input);
  *outImage = input;
  return 0;
}

std::vector<_QVRectF> GDStackCtrlr::screenOutlines(int32_t width, int32_t height, double scale) const {
  if (width <= 0 || height <= 0) return {};
  if (wrapApplies()) {
    // As the wings' screen road makes them: the whole part of the thickness at the scale.
    const double scaled = double(galleryWrapBundle()->thicknessPixels()) * scale;
    // The whole part is taken, not the nearest number: 25 pixels at scale 0.3 are 7.5 and give 7.
    // The test keeps NaN and infinity away from the integer cast, which is undefined for them.
    const float t = std::isfinite(scaled) && scaled > 0 ? float(int32_t(scaled)) : 0.0f;
    // One outline around the picture inside its wings: width and height are the unwrapped size,
    // and t moves the rectangle past the left and top wings.
    return {{t, t, float(width), float(height)}};
  }
  const GDStackBundleTiling* tiling = tilingBundle();
  if (tiling && tiling->enabled()) return tiling->screenOutlines({0, 0, width, height}, scale);
  return {};
}

// Builds the crop and the filter for both the render and the four mapping functions, so that
// mapped points match the rendered pixels. It needs no base image. False means there is no size
// bundle, or the crop rounds to nothing; the filter is then untouched.
bool GDStackCtrlr::renderGeometry(_QVRect& outCrop, GDFilterResize& outFilter, double extraScale) const {
  const GDStackBundleDocumentSize* size = documentSizeBundle();
  if (!size) return false;
  const GDBundleDocumentSize& bundle = size->documentSize();
  const _QVRectF cropF = bundle.cropRect();
  outCrop = {int32_t(std::lround(cropF.x)), int32_t(std::lround(cropF.y)), int32_t(std::lround(cropF.width)),
             int32_t(std::lround(cropF.height))};
  if (outCrop.width <= 0 || outCrop.height <= 0) return false;
  // The scale below is taken from this rounded size, not from the bundle: 101 x 50 at 50 % comes
  // out as 51 x 25, so the filter gets 51 / 101, about 0.505.
  const _QVRect out = outputBounds(bundle, extraScale);
  outFilter.sourceRect = outCrop;
  // Compares the rounded sizes, not the scale: 100 x 50 at 1.001 still rounds to 100 x 50 and
  // passes through.
  outFilter.passThrough = out.width == outCrop.width && out.height == outCrop.height;
  // The scale of the rounded output's long side, which outputBounds gives the short side too.
  outFilter.scale =
      outCrop.width >= outCrop.height ? double(out.width) / outCrop.width : double(out.height) / outCrop.height;
  outFilter.settings = bundle.algorithmSettings();
  outFilter.threads = fMaxCPUs;
  return true;
}

// From base pixels to output pixels at 100 %: the crop's corner is subtracted first, in double,
// and then the filter scales. The wings of a wrap are not counted. Without a usable geometry the
// point comes back unchanged.
_QVPointF GDStackCtrlr::mapPointForward(_QVPointF point) const {
  _QVRect crop{0, 0, 0, 0};
  GDFilterResize filter;
  if (!renderGeometry(crop, filter)) return point;
  return filter.mapPointForward({float(double(point.x) - crop.x), float(double(point.y) - crop.y)});
}

_QVPointF GDStackCtrlr::mapPointBackward(_QVPointF point) const {
  _QVRect crop{0, 0, 0, 0};
  GDFilterResize filter;
  if (!renderGeometry(crop, filter)) return point;
  // The reverse order of mapPointForward: the scale is undone first, because the crop's corner is
  // in base pixels.
  const _QVPointF p = filter.mapPointBackward(point);
  return {float(double(p.x) + crop.x), float(double(p.y) + crop.y)};
}

_QVRectF GDStackCtrlr::mapRectForward(_QVRectF rect) const {
  _QVRect crop{0, 0, 0, 0};
  GDFilterResize filter;
  if (!renderGeometry(crop, filter)) return rect;
  // Only the position is shifted by the crop's corner; width and height go to the filter as they
  // are.
  return filter.mapRectForward(
      {float(double(rect.x) - crop.x), float(double(rect.y) - crop.y), rect.width, rect.height});
}

_QVRectF GDStackCtrlr::mapRectBackward(_QVRectF rect) const {
  _QVRect crop{0, 0, 0, 0};
  GDFilterResize filter;
  if (!renderGeometry(crop, filter)) return rect;
  const _QVRectF r = filter.mapRectBackward(rect);
  return {float(double(r.x) + crop.x), float(double(r.y) + crop.y), r.width, r.height};
}

int GDStackCtrlr::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  if (params.imageType() == QLatin1String("original_image"))
    return createNamedImage(params.imageType(), params, outImage);
  if (!fBase) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // A scale of 0 or below in the request is taken as 1 in the call below.
  const float scale = params.outputScaleFactor();
  QVImageRef pixels = nullptr;
  if (int err = renderImage(&pixels, params.progress, scale > 0 ? scale : 1.0)) return err;
  outImage = new QVCoreImage(pixels);
  // The wrapper made above holds the pixels from here on, so the local reference is given up.
  QVImageRelease(pixels);
  return 0;
}

int GDStackCtrlr::baseImageForMag(float mag, QVCoreImage*& outImage) {
  outImage = nullptr;
  if (!fMips || !fMips->isLoaded()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // mag refers to the resized layer, the mips to the base, so the two scales multiply: a layer
  // enlarged 2 times and shown at 0.5 needs the base at 1. A product of 0 or below falls back to
  // 1.
  const float m = float(imageScaleFactor() * double(mag));
  bool built = false;
  return fMips->imageForMag(QString(), m > 0 ? m : 1.0f, outImage, built);
}

int GDStackCtrlr::createNamedImage(const QString& name, QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  outImage = nullptr;
  if (name == QLatin1String("original_image") || name == QLatin1String("chroma_image")) {
    // The base at the request's scale of the photo at 100 % (original), or of the resized
    // layer (chroma).
    const double scale = name == QLatin1String("original_image") && imageScaleFactor() > 0
                             ? params.completeScaleFactor() / imageScaleFactor()
                             : params.completeScaleFactor();
    // baseImageForMag multiplies by the image scale, which is why the original's scale was divided
    // by it above. With an image scale of 2 and a request of 0.5, the original asks for 0.25 and
    // gets the base at 0.5; the chroma image gets it at 1.
    return baseImageForMag(float(scale), outImage);
  }
  QV_LOG_EVENT(1016);
  return 1016;
}

// ---- rotation ----

int GDStackCtrlr::rotate(QVMetaDataOrientation orientation, bool, bool, QVCoreRotateParams*) {
  if (!QVMetaDataCheckOrientationValid(orientation)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The turn from the present orientation to the new one: below, 2 is a quarter turn clockwise, 3
  // one counter-clockwise and 4 a half turn.
  const QVCoreRotateDirection direction = rotateDirection(this->orientation(), orientation);
  // Any other direction returns 0 with nothing changed, and the new orientation is not stored
  // either.
  if (direction != 2 && direction != 3 && direction != 4) return 0;
  // The size before the turn, saved now because loading the turned image replaces fImageRect,
  // while the crop formulas below need the old width and height.
  const float w = fImageRect.width, h = fImageRect.height;
  if (fBase) {
    QVImageRef turned = nullptr;
    const int err = direction == 2   ? QVImageRotate90CW(fBase, kQVImageDataSourceMemory, &turned)
                    : direction == 3 ? QVImageRotate90CCW(fBase, kQVImageDataSourceMemory, &turned)
                                     : QVImageRotate180(fBase, kQVImageDataSourceMemory, &turned);
    if (err != 0 || !turned) {
      QV_LOG_EVENT(1002);
      return 1002;
    }
    const int loaded = loadWorkingImage(turned);
    QVImageRelease(turned);
    // Leaves before the crop, the tiles and the orientation are touched, so they still match the
    // picture that was not turned.
    if (loaded) return loaded;
  } else if (direction != 4) {
    // Without pixels only the rectangle turns; a half turn keeps its size and needs nothing.
    fImageRect = {0.0f, 0.0f, h, w};
  }
  // The crop turns with the picture, and so does a target of two dimensions on a quarter turn.
  if (GDStackBundleDocumentSize* size = documentSizeBundle()) {
    GDBundleDocumentSize& bundle = size->documentSize();
    GDBundleDocumentSize::ResizeData data = bundle.resizeData();
    if (direction != 4 && data.type == kGDResizeDimensions) {
      std::swap(data.width, data.height);
      bundle.setResizeData(data);
    }
    if (!bundle.cropFilter().isInfinite()) {
      // In a 400 x 300 picture, a crop at (10, 20) of 100 x 50 goes to (230, 10) clockwise and to
      // (20, 290) counter-clockwise, both 50 x 100, and to (290, 230) with its size kept on a half
      // turn.
      const _QVRectF c = bundle.cropFilter().cropRect100();
      _QVRectF t = c;
      if (direction == 2)
        t = {h - (c.y + c.height), c.x, c.height, c.width};
      else if (direction == 3)
        t = {c.y, w - (c.x + c.width), c.height, c.width};
      else
        t = {w - (c.x + c.width), h - (c.y + c.height), c.width, c.height};
      bundle.setCropRect(t);
    }
  }
  // A portrait grid of tiles becomes a landscape one; the wrap's wings are the same on every side.
  if (GDStackBundleTiling* tiling = tilingBundle(); tiling && direction != 4) tiling->turnQuarter();
  // Needed for the case without pixels, where nothing has yet given the size bundle the turned
  // rectangle.
  linkAlgorithm();
  // Stored only after the steps that can fail: the direction is worked out from the old value, so
  // a repeated call after an error turns by the same amount.
  setOrientationValue(orientation);
  stackChanged(true);
  return 0;
}
