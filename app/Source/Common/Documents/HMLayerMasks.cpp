// One layer of the layered document: its masks, one slot per kind.
#include "HMLayer.h"

#include "HMLayersLog.h"
#include "HMMask.h"
#include "QVGeometry.h"
#include "QVLayer.h"
#include "QVPreviewMask.h"

// Keeps at most one mask per kind in fMasks, each slot owning one reference that setMaskSlot takes
// over from its caller. The create methods build a mask completely before storing it, so a failure
// leaves the slot as it was. Only the brush mask has a counterpart in the core layer, and
// creating, attaching and removing it deal with both sides. Changes to a mask made through the
// layer also drop the thumbnail, except for plain creation.
void HMLayer::setMaskSlot(HMMaskType type, HMMask* mask) {
  if (fMasks[type] && fMasks[type] != mask) fMasks[type]->Release();
  fMasks[type] = mask;
}

int HMLayer::CreateMaskWithType(HMMaskType type, QVImageRef image, HMMask*& mask, bool trimask) {
  mask = nullptr;
  // A filled slot wins: the existing mask is returned with 0, and image and trimask are not looked
  // at. A caller wanting a fresh mask calls RemoveMask first.
  if (type >= 0 && type < kHMMaskTypeCount && fMasks[type]) {
    mask = fMasks[type];
    return 0;
  }
  QVImageRef layerImage = fCoreLayer ? QVLayerGetImage(fCoreLayer) : nullptr;
  const _QVRect bounds = fCoreLayer ? QVLayerGetBounds(fCoreLayer) : QVRectMake(0, 0, 0, 0);
  // Masks use layer coordinates, so the rectangle starts at (0, 0) wherever the layer lies. The
  // depth follows the layer's image, or is 8 without one.
  const _QVRect rect = QVRectMake(0, 0, bounds.width, bounds.height);
  const int depth = layerImage ? QVImageGetDepth(layerImage) : 8;
  int err = -1;
  switch (type) {
    case kHMMaskTypeBrush:
      err = CreateBrushMask(rect, depth, image, trimask);
      break;
    case kHMMaskTypeBug:
      err = CreateBugMask(rect, depth);
      break;
    case kHMMaskTypeHidden:
      err = CreateHiddenMask(rect, depth);
      break;
    default:
      break;
  }
  if (err != 0) {
    QV_LOG_EVENT(err);
    const QByteArray trace = QStringLiteral("HMLayer::CreateMaskWithType(type: %1)").arg(type).toUtf8();
    HMLayersTrace(err, trace.constData());
  }
  // Read from the slot, not from the create call, so after a failure the caller gets null. The
  // reference stays with the layer.
  mask = (type >= 0 && type < kHMMaskTypeCount) ? fMasks[type] : nullptr;
  return err;
}

// Wraps the core layer's mask, making it first if there is none. Rectangle and depth are not
// needed, since the mask takes its image from the core mask.
int HMLayer::CreateBrushMask(const _QVRect&, int, QVImageRef image, bool trimask) {
  if (!fCoreLayer) return 1005;
  int err = 0;
  if (!QVLayerGetLayerMask(fCoreLayer)) {
    err = QVLayerCreateLayerMask2(fCoreLayer, image);
    if (err == 0 && !QVLayerGetLayerMask(fCoreLayer)) err = -1;
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::CreateBrushMask() ");
      return err;
    }
    // A supplied image is taken to be in the wanted form already. Marking it so makes the test
    // below skip the conversion.
    if (image) QVMaskSetTrimask(QVLayerGetLayerMask(fCoreLayer), trimask);
  }
  QVMaskRef core = QVLayerGetLayerMask(fCoreLayer);
  QVImageRef maskImage = QVMaskGetImage(core);
  if (maskImage && trimask && !QVMaskGetTrimask(core)) {
    // Converts in place, the same image being source and target. The flag is set only after
    // success, and it keeps a later call from converting the same pixels again.
    err = QVPreviewMaskConvertNormalMaskImageToTrimask(maskImage, maskImage);
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::CreateBrushMask() ");
      return err;
    }
    QVMaskSetTrimask(core, true);
  }
  auto* mask = new HMMask();
  err = mask->initWithImage(maskImage, kHMMaskTypeBrush, trimask);
  if (err != 0) {
    mask->Release();
    HM_LAYERS_FAIL(err, "HMLayer::CreateBrushMask() ");
    return err;
  }
  mask->setNativeMask(core);
  setMaskSlot(kHMMaskTypeBrush, mask);
  return 0;
}

int HMLayer::CreateBugMask(const _QVRect& rect, int depth) {
  auto* mask = new HMMask();
  int err = mask->initWithRect(rect, depth, kHMMaskTypeBug, false);
  if (err == 0) err = mask->setAsBugTarget(true);
  if (err != 0) {
    mask->Release();
    HM_LAYERS_FAIL(err, "HMLayer::CreateBugMask() ");
    return err;
  }
  setMaskSlot(kHMMaskTypeBug, mask);
  return 0;
}

int HMLayer::CreateHiddenMask(const _QVRect& rect, int depth) {
  auto* mask = new HMMask();
  const int err = mask->initWithRect(rect, depth, kHMMaskTypeHidden, false);
  if (err != 0) {
    mask->Release();
    HM_LAYERS_FAIL(err, "HMLayer::CreateHiddenMask() ");
    return err;
  }
  setMaskSlot(kHMMaskTypeHidden, mask);
  return 0;
}

HMMask* HMLayer::GetMaskWithType(HMMaskType type) const {
  return (type >= 0 && type < kHMMaskTypeCount) ? fMasks[type] : nullptr;
}

// A linear search over the slots; null for an id that none of the layer's masks has.
HMMask* HMLayer::GetMaskWithID(int identifier) const {
  for (HMMask* mask : fMasks) {
    if (mask && mask->getID() == identifier) return mask;
  }
  return nullptr;
}

int HMLayer::MaskCount() const {
  int count = 0;
  for (HMMask* mask : fMasks) count += mask ? 1 : 0;
  return count;
}

// Ids come in slot order with empty slots left out, so a position in the list is not a mask type.
QList<int> HMLayer::GetMaskIDs() const {
  QList<int> ids;
  for (HMMask* mask : fMasks) {
    if (mask) ids.append(mask->getID());
  }
  return ids;
}

std::deque<int> HMLayer::GetMaskIDsToDeque() const {
  std::deque<int> ids;
  for (HMMask* mask : fMasks) {
    if (mask) ids.push_back(mask->getID());
  }
  return ids;
}

int HMLayer::RemoveMask(HMMaskType type) {
  // An empty or unknown slot counts as success, and for the brush type the core layer's mask is
  // then left alone.
  if (type < 0 || type >= kHMMaskTypeCount || !fMasks[type]) return 0;
  setMaskSlot(type, nullptr);
  if (type == kHMMaskTypeBrush && fCoreLayer && QVLayerGetLayerMask(fCoreLayer)) QVLayerRemoveLayerMask(fCoreLayer);
  ClearThumbnail();
  return 0;
}

int HMLayer::RemoveMasks(HMRemoveMasks which) {
  // The core mask goes first and directly, so it is removed even when the brush slot is empty. If
  // that fails, the slots are still untouched.
  if (which == kHMRemoveMasksAll && fCoreLayer && QVLayerGetLayerMask(fCoreLayer)) {
    const int err = QVLayerRemoveLayerMask(fCoreLayer);
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::RemoveAllMasks() ");
      return err;
    }
  }
  for (int type = 0; type < kHMMaskTypeCount; ++type) RemoveMask(type);
  return 0;
}

int HMLayer::UpdateMaskWithNewImage(HMMaskType type, QVImageRef image) {
  HMMask* mask = GetMaskWithType(type);
  if (!mask) return 0;
  // A null image is passed on with an empty rectangle, so that no bounds are read from it.
  mask->UpdateWithNewImage(image, image ? QVImageGetBounds(image) : QVRectMake(0, 0, 0, 0));
  ClearThumbnail();
  return 0;
}

// Links the mask to the core layer's mask if there is one, otherwise to a new one made from the
// mask's image with the same trimask setting.
int HMLayer::AttachBrushMask(HMMask* mask) {
  if (!mask || !fCoreLayer) return 1005;
  if (QVMaskRef core = QVLayerGetLayerMask(fCoreLayer)) {
    mask->setNativeMask(core);
  } else {
    const int err = QVLayerCreateLayerMask2(fCoreLayer, mask->getMaskImage());
    if (err != 0) return err;
    QVMaskRef made = QVLayerGetLayerMask(fCoreLayer);
    if (made && mask->getMaskImage()) QVMaskSetTrimask(made, mask->isTrimask());
    mask->setNativeMask(made);
  }
  // setMaskSlot adopts a reference, so the slot gets its own here and the caller keeps the one it
  // had.
  mask->AddRef();
  setMaskSlot(kHMMaskTypeBrush, mask);
  ClearThumbnail();
  return 0;
}

// Depth and bounds must both match those of the layer's image. AttachBrushMask leaves this test to
// its caller.
bool HMLayer::CanAttachBrushMask(HMMask* mask) const {
  QVImageRef layerImage = fCoreLayer ? QVLayerGetImage(fCoreLayer) : nullptr;
  if (!mask || !mask->getMaskImage() || !layerImage) return false;
  return QVImageGetDepth(mask->getMaskImage()) == QVImageGetDepth(layerImage) &&
         QVRectEqual(QVImageGetBounds(mask->getMaskImage()), QVImageGetBounds(layerImage));
}

void HMLayer::RebuildMaskRectInMips(const _QVRect& rect, int maskID) { RebuildMaskRectInMipsFromMip(rect, maskID, 0); }

// An id the layer does not have is ignored, and the thumbnail is then kept.
void HMLayer::RebuildMaskRectInMipsFromMip(const _QVRect& rect, int maskID, int level) {
  HMMask* mask = GetMaskWithID(maskID);
  if (!mask) return;
  mask->RebuildRectInMipsFromMip(rect, level, QVOrientationIdentity());
  ClearThumbnail();
}

void HMLayer::MarkAllMaskMipsForRebuild(int maskID) {
  HMMask* mask = GetMaskWithID(maskID);
  if (!mask) return;
  mask->MarkAllMipsForRebuild();
  ClearThumbnail();
}
