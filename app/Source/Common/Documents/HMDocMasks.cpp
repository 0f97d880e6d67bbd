// The layered document's mask operations: masks by layer identifier and mask identifier, their
// pixels by level, the composite mask, the layer-group queries and the masks for brushing.
#include "HMDoc.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "HMMask.h"
#include "LayerUndoObject.h"
#include "LayerUndoObjectUtils.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImageDataSource.h"
#include "QVLayer.h"
#include "QVPreviewMask.h"

namespace {

// The mask's image at the level from its data source (borrowed); none without the mask.
int HMDocMaskImageAtMip(HMMask* mask, int32_t mip, QVImageRef& image) {
  image = nullptr;
  // A missing mask or data source is not an error: the result is 0 with a null image, which
  // callers must test for.
  if (!mask || !mask->getDataSource()) return 0;
  return mask->getDataSource()->GetImageAtLevel(mip, kQVDatasourceFlagNone, image);
}

// A copy of the image cut to the rectangle, its bounds the rectangle's; one reference.
int HMDocCropTo(QVImageRef image, const _QVRect& rect, QVImageRef& out) {
  out = nullptr;
  int err = QVImageCreateCrop(image, rect, &out);
  if (err == 0 && !out) err = 1002;
  return err;
}

// The bug mask's image with the brush mask's merged in, else the brush mask's made normal; none
// without either. One reference for the caller.
int HMDocCombineMasks(QVImageRef bug, QVImageRef brush, bool brushTrimask, QVImageRef& out) {
  out = nullptr;
  int err = 0;
  if (bug) {
    err = QVImageCreateCopy(bug, &out);
    // Merges into the copy, which is both input and output, so the layer's own bug mask stays as
    // it was.
    if (err == 0 && brush) err = QVPreviewMaskMergeMaskImages(out, brush, out);
  } else if (brush) {
    err = QVImageCreateCopy(brush, &out);
    if (err == 0 && brushTrimask) err = QVPreviewMaskConvertTrimaskMaskImageToNormal(out, out);
  }
  // A failure after the copy was made drops it, so the caller gets either a finished image or null
  // with the code.
  if (err != 0 && out) {
    QVImageRelease(out);
    out = nullptr;
  }
  return err;
}

}  // namespace

// Creates the mask when the layer has none of this type. Otherwise it replaces the image if one is
// given, or just reports the existing identifier. The option counts only on creation, and 1016
// means there is no such layer.
int HMDoc::makeMask(int id, KTZMaskType type, QVImageRef image, int& outMaskID, int option) {
  outMaskID = -1;
  HMLayer* layer = layerWithID(id);
  if (!layer) return 1016;
  HMMask* mask = layer->GetMaskWithType(type);
  int err = 0;
  if (!mask)
    err = layer->CreateMaskWithType(type, image, mask, option != 0);
  else if (image)
    err = layer->UpdateMaskWithNewImage(type, image);
  if (mask) outMaskID = mask->getID();
  return err;
}

bool HMDoc::isTrimask(int id, int maskID) const {
  HMLayer* layer = layerWithID(id);
  HMMask* mask = layer ? layer->GetMaskWithID(maskID) : nullptr;
  return mask && mask->isTrimask();
}

int HMDoc::changeMaskID(int id, int maskID, int newMaskID) {
  HMLayer* layer = layerWithID(id);
  HMMask* mask = layer ? layer->GetMaskWithID(maskID) : nullptr;
  if (!mask) return 1016;
  mask->setID(newMaskID);
  return 0;
}

// Ownership depends on the option: a copy belongs to the caller, while in the other cases the
// image is borrowed from the mask's data source and must not be released. A missing layer or mask
// gives -1; a mask without a data source gives 0 and a null image.
int HMDoc::maskPixels(int id, int maskID, int32_t mip, KTZPixelOption option, QVImageRef& image) {
  image = nullptr;
  HMLayer* layer = layerWithID(id);
  HMMask* mask = layer ? layer->GetMaskWithID(maskID) : nullptr;
  if (!mask) return -1;
  int err = 0;
  if (option == kKTZPixelOptionWrite) {
    // Must precede fetching the level, so that the image handed out belongs to the mask in its
    // writable state.
    err = mask->MakeMutable();
    if (err != 0) return err;
    // Marked before the caller writes, because the later changes to the borrowed pixels do not
    // pass through this class.
    QVLayerSetDirty(layer->GetLayerRef(), true);
  }
  QVImageRef level = nullptr;
  err = HMDocMaskImageAtMip(mask, mip, level);
  if (err != 0) return err;
  if (option == kKTZPixelOptionCopy) return level ? QVImageCreateCopy(level, &image) : 0;
  image = level;
  return 0;
}

// Cuts both masks to the rectangle and combines the cuts, leaving the layer's masks untouched. The
// rectangle is applied to the level's image as it is, without scaling by the mip, so it must be in
// that level's coordinates. With no mask the result is 0 and a null image; otherwise the caller
// releases the image.
int HMDoc::createCompositeMask(int id, int32_t mip, const _QVRect& rect, QVImageRef& image) {
  image = nullptr;
  HMLayer* layer = layerWithID(id);
  if (!layer) return -1;
  HMMask* bugMask = layer->GetMaskWithType(kHMMaskTypeBug);
  HMMask* brushMask = layer->GetMaskWithType(kHMMaskTypeBrush);
  QVImageRef bug = nullptr, brush = nullptr;
  int err = HMDocMaskImageAtMip(bugMask, mip, bug);
  if (err == 0) err = HMDocMaskImageAtMip(brushMask, mip, brush);
  if (err != 0) return err;
  if (!bug && !brush) return 0;
  QVImageRef bugCrop = nullptr, brushCrop = nullptr;
  if (bug) err = HMDocCropTo(bug, rect, bugCrop);
  if (err == 0 && brush) err = HMDocCropTo(brush, rect, brushCrop);
  // The trimask flag matters only when there is no bug mask; with one, the brush mask goes through
  // the merge instead.
  if (err == 0) err = HMDocCombineMasks(bugCrop, brushCrop, brushMask && brushMask->isTrimask(), image);
  // Reached after failures too, so a bug cut already made is released when cutting the brush mask
  // fails.
  if (bugCrop) QVImageRelease(bugCrop);
  if (brushCrop) QVImageRelease(brushCrop);
  return err;
}

int HMDoc::removeMask(int id, KTZMaskType type) {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->RemoveMask(type) : -1;
}

int HMDoc::removeAllMasks(int id) {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->RemoveMasks(kHMRemoveMasksAll) : -1;
}

QList<int> HMDoc::masks(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetMaskIDs() : QList<int>();
}

std::deque<int> HMDoc::masksToDeque(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetMaskIDsToDeque() : std::deque<int>();
}

// Walks the layer's identifiers and returns the first one of the type, whereas maskWithType asks
// the layer for the mask directly. Both give -1 for no match.
int HMDoc::findMask(int id, KTZMaskType type) const {
  HMLayer* layer = layerWithID(id);
  if (!layer) return -1;
  for (int maskID : layer->GetMaskIDs()) {
    HMMask* mask = layer->GetMaskWithID(maskID);
    if (mask && mask->getType() == type) return maskID;
  }
  return -1;
}

KTZMaskType HMDoc::maskType(int id, int maskID) const {
  HMLayer* layer = layerWithID(id);
  HMMask* mask = layer ? layer->GetMaskWithID(maskID) : nullptr;
  return mask ? mask->getType() : -1;
}

int HMDoc::maskWithType(int id, KTZMaskType type) const {
  HMLayer* layer = layerWithID(id);
  HMMask* mask = layer ? layer->GetMaskWithType(type) : nullptr;
  return mask ? mask->getID() : -1;
}

// The group queries give fixed, neutral answers: full opacity, normal blending and no masks.
int HMDoc::layerGroupOpacity() const { return 100; }

uint32_t HMDoc::layerGroupBlendMode() const { return 0x6e6f726d; }  // 'norm'

QVImageRef HMDoc::layerGroupBrushMaskImage(int) const { return nullptr; }

QVImageRef HMDoc::layerGroupBugMaskImage(int) const { return nullptr; }

QVImageRef HMDoc::createLayerGroupCompositeMaskImage(int index) const {
  QVImageRef result = nullptr;
  // With both group masks null nothing is combined and the result stays null. Any image that did
  // come back would be the caller's to release.
  HMDocCombineMasks(layerGroupBugMaskImage(index), layerGroupBrushMaskImage(index), false, result);
  return result;
}

void HMDoc::setPendingBrushMask(HMMask* mask) {
  // The new reference is taken before the old one is dropped, so passing the mask that is already
  // pending cannot destroy it in between.
  if (mask) mask->AddRef();
  if (fPendingBrushMask) fPendingBrushMask->Release();
  fPendingBrushMask = mask;
}

// Ensures the layer has a brush mask. An existing one is left alone, a pending one is attached if
// the layer accepts it, and otherwise a mask is created without an image. A null layer counts as
// nothing to do.
int HMDoc::createMaskForBrushing(HMLayer* layer) {
  if (!layer || layer->GetMaskWithType(kHMMaskTypeBrush)) return 0;
  if (fPendingBrushMask && layer->CanAttachBrushMask(fPendingBrushMask)) {
    const int err = layer->AttachBrushMask(fPendingBrushMask);
    if (err != 0) return err;
    // Cleared only after a successful attach, so a failed one leaves the mask pending for another
    // try.
    setPendingBrushMask(nullptr);
    return 0;
  }
  HMMask* made = nullptr;
  return layer->CreateMaskWithType(kHMMaskTypeBrush, nullptr, made, fWantTrimask);
}

LayerUndoObject* HMDoc::copyLayerMask(int index) { return LayerUndoObjectUtils::CreateUndoObjectForLayer(index, this); }

// Stores the luminosity mask in an undo snapshot and leaves the layer itself unchanged. Returns
// null when the layer has no image or a step fails.
LayerUndoObject* HMDoc::createAndCopyLuminosityMask(int index) {
  HMLayer* layer = GetLayer(index);
  QVImageRef source = layer ? QVLayerGetImage(layer->GetLayerRef()) : nullptr;
  if (!source) return nullptr;
  // The grey image takes the source's bounds and depth, so the conversion changes only the mode,
  // not the size or the precision.
  const _QVRect bounds = QVImageGetBounds(source);
  QVImageRef luminosity = nullptr;
  if (QVImageCreateWithParams2(bounds, QVImageGetDepth(source), 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled,
                               &luminosity) != 0 ||
      !luminosity)
    return nullptr;
  const int err = QVEffectsConvertImageMode(source, luminosity, kQVEffectsModeLuminosity);
  LayerUndoObject* snapshot = nullptr;
  if (err == 0) {
    snapshot = LayerUndoObjectUtils::CreateUndoObjectForLayer(index, this);
    if (snapshot) snapshot->SetMaskImageWithType(luminosity, kHMMaskTypeBrush);
  } else {
    HM_LAYERS_FAIL(err, "HMDoc::createAndCopyLuminosityMask() ");
  }
  // The local reference is dropped whether or not the conversion worked; the snapshot has been
  // given the image by then.
  QVImageRelease(luminosity);
  return snapshot;
}
