// One layer of the layered document: creation, copies, pixels and levels, properties.
#include "HMLayer.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMLayerEmitter.h"
#include "HMLayerSmartItem.h"
#include "HMLayersLog.h"
#include "HMMask.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImagingBugModelSelector.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVTile.h"

namespace {
// Wraps a core layer for the document tree: Initialize takes a reference to it, builds the
// mip-mapped data source over its image, then makes masks and smart items from what it holds.
// Until then the getters that read the core layer fall back to defaults. Name, visibility, blend
// mode, opacity and origin are not cached but live in the core layer, while a new image must also
// reach the data source and drop the thumbnail. The counter below is shared by the layers and
// atomic, so layers made on different threads still get different preview ids.
std::atomic<int> sPreviewLayerID{0};
}

// fetch_add returns the value before the addition, so the + 1 makes the first id 1 and leaves 0
// unused. An id set later through SetLayerID does not move the counter.
HMLayer::HMLayer() : HMTreeItem(kTypeLayer), fPreviewLayerID(sPreviewLayerID.fetch_add(1) + 1) {
  HMDoc::registerHubArgumentTypes();
  fEmitter = new HMLayerEmitter();
}

HMLayer::~HMLayer() {
  if (fDataSource) fDataSource->Release();
  if (fCoreLayer) QVLayerRelease(fCoreLayer);
  if (fMutableImage) QVImageRelease(fMutableImage);
  if (fSmartItems) {
    // Someone else may still hold a reference to an item, so its parent pointer is cleared before
    // this layer goes. An item that has since been given another parent keeps that one.
    for (CFIndex i = 0; i < CFArrayGetCount(fSmartItems); ++i) {
      auto* item = static_cast<HMLayerSmartItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fSmartItems, i)));
      if (item->parent() == this) item->setParent(nullptr);
    }
    CFRelease(fSmartItems);
  }
  delete fEmitter;
  for (HMMask*& mask : fMasks) {
    if (mask) mask->Release();
    mask = nullptr;
  }
  delete fThumbnail;
}

// Each step returns its error at once and leaves in place what was set up before it, the new core
// layer included. A caller that gets an error should therefore release the layer, as CreateCopy
// does.
int HMLayer::Initialize(QVLayerRef coreLayer, bool keepPlainMask, bool) {
  if (!coreLayer) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (!fSmartItems) fSmartItems = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  // Retained before the old one is released, so that passing the core layer already held cannot
  // drop its last reference.
  QVLayerRetain(coreLayer);
  if (fCoreLayer) QVLayerRelease(fCoreLayer);
  fCoreLayer = coreLayer;
  if (fMutableImage) QVImageRelease(fMutableImage);
  fMutableImage = nullptr;

  int err = 0;
  // The data source below is built over this image, so a core layer that has none gets one first.
  // A creation that reports success without leaving an image counts as error -1.
  if (!QVLayerGetImage(fCoreLayer)) {
    err = QVLayerCreateImage(fCoreLayer);
    if (err == 0 && !QVLayerGetImage(fCoreLayer)) err = -1;
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::Initialize() ");
      return err;
    }
  }
  if (fDataSource) fDataSource->Release();
  fDataSource = new QVImageDataSource();
  fDataSource->SetName(QVLayerGetName(fCoreLayer));
  err = fDataSource->initialize(kHMDataSourceTypeLayer, nullptr, QVLayerGetImage(fCoreLayer));
  if (err != 0) {
    HM_LAYERS_FAIL(err, "HMLayer::Initialize() ");
    return err;
  }
  // The levels are handed to the data source before the core layer drops its own; in the other
  // order there would be nothing left to load.
  fDataSource->loadMips(QVLayerGetMips(fCoreLayer));
  QVLayerClearMips(fCoreLayer);

  fBounds = QVLayerGetBounds(fCoreLayer);
  QVOrientation placement = QVOrientationIdentity();
  // The placement moves by the layer's origin and turns about the middle of its size: bounds at
  // (10, 20) of 200 x 100 give translation (10, 20) and centre (100, 50), the centre being
  // relative to the layer and not to the document.
  placement.translationX = static_cast<float>(fBounds.x);
  placement.translationY = static_cast<float>(fBounds.y);
  placement.centerX = static_cast<float>(fBounds.width) * 0.5f;
  placement.centerY = static_cast<float>(fBounds.height) * 0.5f;
  fTransform = OrientationToTransform(placement);

  HMMask* mask = nullptr;
  if (QVLayerGetLayerMask(fCoreLayer)) {
    // The current document's wish, or the class's while no document is current.
    const HMDoc* current = HMDocMgr::sharedInstance()->current();
    const bool wish = current ? current->wantTrimask() : kWantTrimask;
    // No image is passed because the core layer already has its mask, which CreateBrushMask wraps.
    // keepPlainMask overrules the trimask wish.
    err = CreateMaskWithType(kHMMaskTypeBrush, nullptr, mask, wish && !keepPlainMask);
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::Initialize() ");
      return err;
    }
  }
  if (CFDictionaryRef selectorDict = QVLayerGetMaskBugSelectorDict(fCoreLayer)) {
    err = CreateMaskWithType(kHMMaskTypeBug, nullptr, mask, false);
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::Initialize() ");
      return err;
    }
    // The gradient mask's model selector is parsed and handed to the mask, which keeps nothing
    // of it.
    QVImagingBugModelSelectorRef selector = QVImagingBugModelSelectorCreate();
    if (!selector) {
      HM_LAYERS_FAIL(-1, "HMLayer::Initialize() ");
      return -1;
    }
    err = QVImagingBugModelSelectorInitWithDictionary(selector, selectorDict);
    if (err != 0) {
      HM_LAYERS_FAIL(err, "HMLayer::Initialize() ");
      QVImagingBugModelSelectorRelease(selector);
      return err;
    }
    if (mask) mask->setBugModelSelectorRef(selector);
    QVImagingBugModelSelectorRelease(selector);
  }
  QVLayerSmartInfoRef info = QVLayerGetSmartInfoCopy(fCoreLayer);
  // Runs for a null info too, which leaves the layer with an empty item list. The info is a copy
  // owned here, hence the release after it.
  InitializeSmartItems(info);
  if (info) QVLayerSmartInfoRelease(info);
  return 0;
}

void HMLayer::InitializeSmartItems(QVLayerSmartInfoRef info) {
  if (!fSmartItems) fSmartItems = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  // Old items lose their parent before the array lets go of them, since an item held elsewhere
  // outlives its removal.
  for (CFIndex i = 0; i < CFArrayGetCount(fSmartItems); ++i) {
    static_cast<HMLayerSmartItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fSmartItems, i)))->setParent(nullptr);
  }
  CFArrayRemoveAllValues(fSmartItems);
  CFArrayRef items = info ? QVLayerSmartInfoGetItems(info) : nullptr;
  const CFIndex count = items ? CFArrayGetCount(items) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    auto* item = new HMLayerSmartItem();
    item->initialize(static_cast<QVLayerSmartItemRef>(const_cast<void*>(CFArrayGetValueAtIndex(items, i))));
    item->setParent(this);
    CFArrayAppendValue(fSmartItems, item);
    // The array took its own reference when the item was appended; this gives up the one from new.
    item->Release();
  }
}

// The copy stays null unless everything succeeded; a half-made layer is released and the error
// returned. On success the caller owns the one reference the new layer was born with.
int HMLayer::CreateCopy(HMLayer*& copy) const {
  copy = nullptr;
  QVLayerRef coreCopy = nullptr;
  int err = QVLayerCreateCopy(fCoreLayer, &coreCopy);
  if (err == 0 && !coreCopy) err = -1;
  auto* made = new HMLayer();
  if (err == 0) err = made->Initialize(coreCopy, false, false);
  for (int type = 0; err == 0 && type < kHMMaskTypeCount; ++type) {
    if (!fMasks[type]) continue;
    // Initialize may already have filled this slot from the copied core layer. It is emptied
    // first, so that the copy of this layer's own mask, with its current state, takes the place.
    made->RemoveMask(type);
    HMMask* maskCopy = nullptr;
    err = fMasks[type]->createCopy(maskCopy);
    if (err == 0) made->setMaskSlot(type, maskCopy);
  }
  // The new layer took its own reference in Initialize, so this one is given up on success and
  // failure alike.
  if (coreCopy) QVLayerRelease(coreCopy);
  if (err != 0) {
    made->Release();
    QV_LOG_EVENT(err);
    HMLayersTrace(err, "Failed to Create Layer in HMLayer::CreateCopy()");
    return err;
  }
  copy = made;
  return 0;
}

// Call it before writing into the layer's pixels. Without a core layer there is nothing to do and
// the answer is 0.
int HMLayer::MakeMutable() {
  if (!fCoreLayer) return 0;
  const int err = QVLayerMakeMutable(fCoreLayer);
  if (err != 0) return err;
  QVImageRef image = QVLayerGetImage(fCoreLayer);
  // The image is retained before the previous one is released, because both can be the same image
  // when the pixels were private already.
  if (image) QVImageRetain(image);
  if (fMutableImage) QVImageRelease(fMutableImage);
  fMutableImage = image;
  // The core layer may now hold a different image; without this the data source would go on
  // reading the earlier one at level 0.
  if (fDataSource) fDataSource->replaceLevelZeroImage(image);
  return 0;
}

// ---- tree node ----

int HMLayer::childCount() const { return fSmartItems ? static_cast<int>(CFArrayGetCount(fSmartItems)) : 0; }

HMTreeItem* HMLayer::childAtIndex(int index) const { return GetSmartItemAtIndex(index); }

QString HMLayer::displayName() const {
  CFStringRef name = LayerName();
  return name ? QVQtCF::toQString(name) : QString();
}

int HMLayer::indexOfChild(const HMTreeItem* child, bool* found) const {
  return indexOfChildInCFArray(fSmartItems, child, found);
}

bool HMLayer::visible() const { return GetVisible(); }

// ---- pixels and levels ----

int HMLayer::GetImageForMipLevel(int32_t level, QVDatasourceFlag flags, QVImageRef& image) {
  if (!fDataSource) return -1;
  return fDataSource->GetImageAtLevel(level, flags, image);
}

int HMLayer::UpdateWithNewImage(QVImageRef image, const _QVRect& rect) {
  QVOrientation orientation = QVOrientationIdentity();
  orientation.translationX = static_cast<float>(rect.x);
  orientation.translationY = static_cast<float>(rect.y);
  orientation.centerX = static_cast<float>(rect.width) * 0.5f;
  orientation.centerY = static_cast<float>(rect.height) * 0.5f;
  return UpdateWithNewImageAndOrientation(image, rect, orientation);
}

// Core layer and data source are changed together, so that the property getters and the preview
// levels speak of the same image. The thumbnail shows the old pixels and is dropped.
int HMLayer::UpdateWithNewImageAndOrientation(QVImageRef image, const _QVRect& rect, const QVOrientation&) {
  if (fCoreLayer) {
    QVLayerSetImage(fCoreLayer, image);
    QVLayerSetBounds(fCoreLayer, rect);
  }
  if (fDataSource) fDataSource->updateImage(image);
  ClearThumbnail();
  return 0;
}

void HMLayer::MarkAllImageMipsForRebuild() {
  if (fDataSource) fDataSource->MarkAllMipsForRebuild();
  ClearThumbnail();
}

void HMLayer::RebuildImageRectInMips(const _QVRect& rect) {
  ClearThumbnail();
  // The reduced views follow a local edit at once, as the masks' levels do.
  if (fDataSource) fDataSource->RebuildRectInMipsFromMip(rect, 0, QVOrientationIdentity());
}

void HMLayer::setLayerColor(const QColor& color) {
  QVImageRef image = fCoreLayer ? QVLayerGetImage(fCoreLayer) : nullptr;
  if (!image) return;
  // White needs no colour conversion: 0xFF in every byte is full value in each integer channel,
  // alpha included. A white with lower alpha does not compare equal and takes the other branch.
  if (color == QColor(Qt::white)) {
    QVImageFill(image, 0xFF);
  } else {
    const float rgba[4] = {static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                           static_cast<float>(color.blueF()), static_cast<float>(color.alphaF())};
    QVEffectsFillColor(image, QVImageGetBounds(image), rgba);
  }
  ClearThumbnail();
  MarkAllImageMipsForRebuild();
}

int HMLayer::CreateRGBMaskImageForMipLevel(int32_t level, QVImageRef& image) {
  image = nullptr;
  QVImageRef levelImage = nullptr;
  int err = GetImageForMipLevel(level, kQVDatasourceFlagNone, levelImage);
  if (err != 0) return err;
  // The composite of the layer's masks comes from the document the layer belongs to.
  auto* doc = dynamic_cast<HMDoc*>(parent());
  // A layer outside a document has no composite. The result is then 0 with a null image, so
  // callers must test the image as well as the code.
  if (!doc || !levelImage) return 0;
  QVImageRef mask = nullptr;
  err = doc->createCompositeMask(fPreviewLayerID, level, QVImageGetBounds(levelImage), mask);
  // An answer of -1 from the document is passed on as success without an image; other errors go
  // through unchanged.
  if (err != 0 || !mask) return err == -1 ? 0 : err;
  err = CreateRGBImageFromMask(mask, image);
  QVImageRelease(mask);
  return err;
}

// Reads the whole mask into a one-channel tile, then widens it row by row into a four-channel
// image with the same bounds and depth. The image is set only on success; a failed write releases
// the partly filled one.
int HMLayer::CreateRGBImageFromMask(QVImageRef mask, QVImageRef& image) {
  image = nullptr;
  if (!mask) return 1005;
  const _QVRect bounds = QVImageGetBounds(mask);
  const int32_t depth = QVImageGetDepth(mask);
  // The loop below copies whole samples of one or two bytes, so other depths are refused here.
  if (depth != 8 && depth != 16) return 1020;
  QVTileRef tile = QVTileCreateWithParams(bounds.x, bounds.y, bounds.width, bounds.height, 1, depth, true);
  if (!tile || !QVTileGetDataPtr(tile)) {
    if (tile) QVTileRelease(tile);
    return -108;
  }
  int err = QVImageGetImageTile2(mask, tile, QVImageGetLoPlane(mask), QVImageGetLoPlane(mask), 0);
  QVImageRef rgb = nullptr;
  if (err == 0) {
    err = QVImageCreateWithParams2(bounds, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &rgb);
  }
  if (err == 0) {
    const size_t width = static_cast<size_t>(bounds.width);
    const auto* samples = static_cast<const uint8_t*>(QVTileGetDataPtr(tile));
    const size_t rowBytes = static_cast<size_t>(QVTileGetRowBytes(tile));
    const size_t sampleBytes = static_cast<size_t>(depth / 8);
    std::vector<uint8_t> row(width * 4 * sampleBytes);
    for (int32_t y = 0; y < bounds.height && err == 0; ++y) {
      // Source rows are stepped by the tile's own row length, which need not equal width times
      // sample size.
      const uint8_t* in = samples + static_cast<size_t>(y) * rowBytes;
      for (size_t x = 0; x < width; ++x) {
        // At 16 bits a sample has 2 bytes, so pixel 1 starts at byte 8 of the row: mask bytes 2
        // and 3 go to 8-9, 10-11 and 12-13, and bytes 14-15 become 0xFF for full alpha.
        uint8_t* out = row.data() + x * 4 * sampleBytes;
        for (size_t c = 0; c < 3; ++c) std::memcpy(out + c * sampleBytes, in + x * sampleBytes, sampleBytes);
        std::memset(out + 3 * sampleBytes, 0xFF, sampleBytes);
      }
      // The image keeps the mask's origin, so row y of the tile belongs at bounds.y + y.
      err = QVImageWrite(rgb, QVRectMake(bounds.x, bounds.y + y, bounds.width, 1), 0, -1, row.data(), 0);
    }
  }
  QVTileRelease(tile);
  if (err != 0) {
    if (rgb) QVImageRelease(rgb);
    return err;
  }
  image = rgb;
  return 0;
}

void HMLayer::ClearThumbnail() {
  delete fThumbnail;
  fThumbnail = nullptr;
}

void HMLayer::setThumbnail(const QIcon& icon) {
  delete fThumbnail;
  fThumbnail = new QIcon(icon);
}

// ---- properties ----

CFStringRef HMLayer::LayerName() const { return fCoreLayer ? QVLayerGetName(fCoreLayer) : nullptr; }

void HMLayer::SetLayerName(CFStringRef name) {
  if (!name || !fCoreLayer) return;
  QVLayerSetName(fCoreLayer, name);
}

// The preview id changes even without a core layer, and GetLayerID returns that one, not the core
// layer's.
void HMLayer::SetLayerID(int identifier) {
  if (fCoreLayer) QVLayerSetID(fCoreLayer, identifier);
  fPreviewLayerID = identifier;
}

bool HMLayer::GetVisible() const { return fCoreLayer ? QVLayerGetVisible(fCoreLayer) != 0 : false; }

bool HMLayer::IsVisible(QVPreviewDisplayModeFacet) const { return GetVisible(); }

void HMLayer::SetIsVisible(bool visible, QVPreviewDisplayModeFacet facet, bool skip) {
  if (skip || !fCoreLayer) return;
  // Other facets leave the core layer as it is. Reading makes no such difference: IsVisible
  // ignores its facet.
  if (facet == 25 || facet == -1) QVLayerSetVisible(fCoreLayer, visible ? 1 : 0);
}

uint32_t HMLayer::GetBlendMode() const { return fCoreLayer ? QVLayerGetBlend(fCoreLayer) : 0; }

void HMLayer::SetBlendMode(uint32_t mode, bool skip) {
  if (!skip) setLayerBlendMode(mode);
}

void HMLayer::setLayerBlendMode(uint32_t mode) {
  if (fCoreLayer) QVLayerSetBlend(fCoreLayer, mode);
}

int HMLayer::GetOpacity(QVPreviewDisplayModeFacet) const {
  const int stored = fCoreLayer ? QVLayerGetOpacity(fCoreLayer) : 255;
  // This division truncates, whereas getLayerOpacity rounds: 33 % is stored as 84, which reads as
  // 32 here and 33 there. Without a core layer both give 100.
  return stored * 100 / 255;
}

int HMLayer::getLayerOpacity() const {
  const int stored = fCoreLayer ? QVLayerGetOpacity(fCoreLayer) : 255;
  // stored / 2.55 rounded half up, in integers (2.55 has no exact binary form).
  return (stored * 200 + 255) / 510;
}

void HMLayer::SetOpacity(int percent, QVPreviewDisplayModeFacet, bool skip) {
  if (!skip) setLayerOpacity(percent);
}

void HMLayer::setLayerOpacity(int percent) {
  // percent x 2.55 rounded half up, in integers: 50 % is exactly 127.5 + 0.5 = 128.
  if (fCoreLayer) QVLayerSetOpacity(fCoreLayer, (percent * 255 + 50) / 100);
}

_QVRect HMLayer::GetImageBounds() const {
  QVImageRef image = fCoreLayer ? QVLayerGetImage(fCoreLayer) : nullptr;
  return image ? QVImageGetBounds(image) : QVRectMake(0, 0, 0, 0);
}

_QVPoint HMLayer::GetOrigin() const {
  const _QVRect bounds = fCoreLayer ? QVLayerGetBounds(fCoreLayer) : QVRectMake(0, 0, 0, 0);
  return QVPointMake(bounds.x, bounds.y);
}

void HMLayer::SetOrigin(const _QVPoint& point) {
  if (!fCoreLayer) return;
  // Only the position moves; the size is read back and kept.
  const _QVRect bounds = QVLayerGetBounds(fCoreLayer);
  QVLayerSetBounds(fCoreLayer, QVRectMake(point.x, point.y, bounds.width, bounds.height));
}

_QVPoint HMLayer::GetLocalPoint(const _QVPoint& point) const {
  const _QVPoint origin = GetOrigin();
  // From document to layer coordinates: with the origin at (100, 50), the point (110, 70) becomes
  // (10, 20). Points left of or above the layer come out negative.
  return QVPointMake(point.x - origin.x, point.y - origin.y);
}

QVOrientation HMLayer::GetOrientation() const { return QVOrientationIdentity(); }

QVAffineTransform HMLayer::OrientationToTransform(const QVOrientation& o) {
  return QVAffineTransformMake(o.angle, o.scaleX, o.scaleY, o.centerX, o.centerY, o.translationX, o.translationY);
}

QVLayerSmartInfoRef HMLayer::GetSmartInfoCopy() const {
  return fCoreLayer ? QVLayerGetSmartInfoCopy(fCoreLayer) : nullptr;
}
