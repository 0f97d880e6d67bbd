// Layers: channels sorted by kind, pixels, masks, smart state, attached records,
// copies and the layer dictionary keys.
#include "CImageLayer.h"

#include <vector>

#include "CFSlot.h"
#include "CImageDocRawData.h"
#include "DocInfo.h"
#include "QVLog.h"

using namespace DocInfo;

namespace {
// Matches by pointer, not by content, and stops at the first hit, because the count taken before
// the loop no longer holds once an entry is gone. A value that isn't in the array is ignored.
void RemoveValue(CFMutableArrayRef array, const void* value) {
  for (CFIndex i = 0, n = CFArrayGetCount(array); i < n; ++i) {
    if (CFArrayGetValueAtIndex(array, i) == value) {
      CFArrayRemoveValueAtIndex(array, i);
      return;
    }
  }
}
}  // namespace

// The arrays made here exist for the layer's whole life, so the other methods and the destructor
// use them without a null check. The images and attached records start empty and are tested before
// use.
CImageLayer::CImageLayer()
    : CChannelGroup(kGroupLayer),
      fTransparencies(DocNewCoreArray()),
      fLayerMaskChannels(DocNewCoreArray()),
      fColorChannels(DocNewCoreArray()),
      fMasks(DocNewCoreArray()),
      fSmartItems(DocNewCoreArray()) {}

CImageLayer::~CImageLayer() {
  CFRelease(fTransparencies);
  CFRelease(fLayerMaskChannels);
  CFRelease(fColorChannels);
  CFRelease(fMasks);
  if (fMaskBugSelector) CFRelease(fMaskBugSelector);
  if (fSmartImage) QVImageRelease(fSmartImage);
  CFRelease(fSmartItems);
  if (fThumbnail) QVImageRelease(fThumbnail);
  if (fLinearInfo) QVLinearImageInfoRelease(fLinearInfo);
  if (fCFAInfo) QVCFAImageInfoRelease(fCFAInfo);
  if (fRawData) fRawData->Release();
  for (QVImageRef image : {fMap, fEdgeMap, fHRMap})
    if (image) QVImageRelease(image);
}

// Returns a layer whose one reference belongs to the caller. Depth and bounds must be set before
// the channels are added, since each new channel copies them from the layer.
CImageLayer* CImageLayer::CreateWithParams(CFStringRef name, int32_t colorSpace, int32_t depth, _QVRect rect,
                                           int32_t transparencyCount, int32_t layerMaskCount) {
  auto* layer = new CImageLayer();
  layer->SetName(name);
  layer->fDepth = depth;
  layer->SetBounds(rect);
  layer->fColorSpace = colorSpace;
  // The order of these types is the order of the channel indexes. Colour space 2 with one
  // transparency gives types 1, 2, 3 at indexes 0 to 2 and the transparency at index 3. A colour
  // space not listed gets no colour channels.
  std::vector<int32_t> colorTypes;
  switch (colorSpace) {
    case 1:
      colorTypes = {7};
      break;
    case 2:
      colorTypes = {1, 2, 3};
      break;
    case 3:
      colorTypes = {4, 5, 6, 7};
      break;
    case 8:
      colorTypes = {8, 9, 10};
      break;
    default:
      break;
  }
  for (int32_t type : colorTypes) layer->AddChannel(kChannelColor, type);
  for (int32_t i = 0; i < transparencyCount; ++i) layer->AddChannel(kChannelTransparency, kPSTypeTransparency);
  for (int32_t i = 0; i < layerMaskCount; ++i) layer->AddChannel(kChannelLayerMask, kPSTypeMask);
  return layer;
}

// Files a channel twice: in the group's own list and in the list of its kind. A type outside the
// three cases is kept by the group alone. Code that removes a channel has to clear both places, as
// RemoveTransparency does.
void CImageLayer::AddChannel(CImageChannel* channel) {
  if (!channel) return;
  CChannelGroup::AddChannel(channel);
  switch (channel->fType) {
    case kChannelTransparency:
      CFArrayAppendValue(fTransparencies, channel);
      // A layer that gains transparency stops being the background.
      fBackground = 0;
      break;
    case kChannelLayerMask:
      CFArrayAppendValue(fLayerMaskChannels, channel);
      break;
    case kChannelColor:
      CFArrayAppendValue(fColorChannels, channel);
      break;
    default:
      break;
  }
  if (!channel->GetName()) channel->SetName(CImageChannel::GetPSNameFromPSType(channel->fPSType));
}

// Builds a channel from the layer's current bounds, target and depth, then hands it to the other
// overload. The returned pointer is borrowed: the caller must not release it.
CImageChannel* CImageLayer::AddChannel(int32_t channelType, int32_t psType) {
  auto* channel = new CImageChannel();
  // Taken before the channel joins, so the count is also the new channel's index. In a layer with
  // fID 5 that holds two channels, the next one gets index 2 and the identifier "Layer5-2".
  CFIndex before = ChannelCount();
  channel->fRect = fRect;
  channel->fTileSize = {512, 512};
  channel->fTarget = fTarget;
  channel->fPSType = psType;
  channel->fDepth = fDepth;
  channel->fType = channelType;
  CFStringRef identifier =
      CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Layer%d-%ld"), fID, static_cast<long>(before));
  channel->SetExternalID(identifier);
  CFRelease(identifier);
  channel->fIndex = static_cast<int32_t>(before);
  AddChannel(channel);
  channel->Release();  // the layer holds it
  return channel;
}

// Only the first transparency channel counts here, and the result is borrowed. Null means the
// layer has none.
CImageChannel* CImageLayer::GetTransparency() const {
  return CFArrayGetCount(fTransparencies) > 0
             ? static_cast<CImageChannel*>(const_cast<void*>(CFArrayGetValueAtIndex(fTransparencies, 0)))
             : nullptr;
}

// Masks that already have pixels keep them. An error stops the loop, and images made before it
// stay in place.
int CImageLayer::CreateImage() {
  int err = CChannelGroup::CreateImage();
  if (err) return err;
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i) {
    auto* mask = static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)));
    if (!mask->GetImage()) {
      err = mask->CreateImage();
      if (err) return err;
    }
  }
  return 0;
}

// Widens the pixels after channels were added. With 4 channels and an image of 3 planes, one plane
// is added; an image with as many planes as channels, or more, is left alone.
int CImageLayer::UpdateImage() {
  if (!fImage) return CreateImage();
  int32_t missing = static_cast<int32_t>(ChannelCount()) - QVImageGetNumPlanes(fImage);
  if (missing <= 0) return 0;
  for (QVImageRef* slot : {&fImage, &fDstImage}) {
    if (!*slot) continue;
    QVImageRef wider = nullptr;
    // The old image is released only once the wider copy exists, so a failed copy leaves the slot
    // holding a valid image.
    int err = QVImageCreateCopyAddingChannels(*slot, missing, &wider);
    if (err) return err;
    QVImageRelease(*slot);
    *slot = wider;
  }
  return 0;
}

// Clears the pixels by preparing one row and writing it to each line: zero in the colour planes,
// 0xFF in every byte of the transparency plane. A layer with no image counts as success.
int CImageLayer::ResetImage() {
  if (!fImage) return 0;
  // Rows are written in the image's own space (its origin is (0, 0)).
  _QVRect bounds = QVImageGetBounds(fImage);
  int64_t rowBytes = QVImageGetRowBytes(fImage);
  int32_t colBytes = QVImageGetColBytes(fImage), planeBytes = QVImageGetPlaneBytes(fImage);
  // The row size is converted to an unsigned size below, where a negative value would become huge.
  if (rowBytes <= 0 || bounds.width <= 0) return 0;
  std::vector<uint8_t> row;
  try {
    row.assign(static_cast<size_t>(rowBytes), 0);
  } catch (const std::bad_alloc&) {
    return kQVResultNotCreated;
  }
  if (CImageChannel* transparency = GetTransparency()) {
    int32_t plane = transparency->fIndex;
    // The channel's index serves as its plane number. With 4 one-byte planes and index 3, bytes 3,
    // 7, 11 and so on are set. If the image has only 3 planes, as before UpdateImage has widened
    // it, the test 4 <= 3 fails and no byte of a neighbouring pixel is touched.
    if (plane >= 0 && (plane + 1) * planeBytes <= colBytes)
      for (int32_t x = 0; x < bounds.width; ++x)
        for (int32_t b = 0; b < planeBytes; ++b) row[static_cast<size_t>(x) * colBytes + plane * planeBytes + b] = 0xFF;
  }
  for (int32_t y = 0; y < bounds.height; ++y) {
    int err = QVImageWrite2(fImage, {bounds.x, bounds.y + y, bounds.width, 1}, QVImageGetLoPlane(fImage),
                            QVImageGetHiPlane(fImage), row.data(), rowBytes, 0);
    if (err) return err;
  }
  return 0;
}

// The image is converted first, so a failure returns with pixels and channel lists still in
// agreement. The image step runs even when no transparency channel is listed.
int CImageLayer::RemoveTransparency() {
  CImageChannel* transparency = GetTransparency();
  if (fImage) {
    QVImageRef without = nullptr;
    int err = QVImageCreateCopyRemoveTransparency(fImage, &without);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    QVImageRelease(fImage);
    fImage = without;
  }
  if (transparency) {
    // This extra reference keeps the channel alive while both lists give up theirs.
    transparency->AddRef();
    RemoveValue(fChannels, transparency);
    RemoveValue(fTransparencies, transparency);
    transparency->Release();
  }
  return 0;
}

// The list takes its own reference, so a caller that created the mask still has to release it.
void CImageLayer::AddMask(CImageMask* mask) {
  if (mask) CFArrayAppendValue(fMasks, mask);
}

// The list can hold masks of other types too, so the type is tested rather than taking the first
// entry. The result is borrowed.
CImageMask* CImageLayer::GetLayerMask() const {
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i) {
    auto* mask = static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)));
    if (mask->fMaskType == kMaskLayerMaskType) return mask;
  }
  return nullptr;
}

// Keeps the layer to one mask of this type: if there is one already, the call succeeds and the
// given image is ignored. Without an image, the mask makes its own pixels.
int CImageLayer::CreateLayerMask(QVImageRef image) {
  if (GetLayerMask()) return 0;
  CImageMask* mask = CImageMask::Create(fRect, fDepth, fPSLayerID, fID);
  mask->fMaskType = kMaskLayerMaskType;
  if (image) {
    mask->SetImage(image);
  } else {
    // The mask joins the list only after its pixels exist, so a failure here leaves the layer as
    // it was.
    int err = mask->CreateImage();
    if (err) {
      mask->Release();
      return err;
    }
  }
  CFArrayAppendValue(fMasks, mask);
  mask->Release();
  return 0;
}

// Having no layer mask is not an error.
int CImageLayer::RemoveLayerMask() {
  if (CImageMask* mask = GetLayerMask()) RemoveValue(fMasks, mask);
  return 0;
}

// A layer without pixels can still have a mask that needs its mips. Masks of other types are
// passed over, here and in ClearMips.
int CImageLayer::CreateMips() {
  if (fImage) {
    int err = CChannelGroup::CreateMips();
    if (err) return err;
  }
  if (CImageMask* mask = GetLayerMask()) return mask->CreateMips();
  return 0;
}

void CImageLayer::ClearMips() {
  CChannelGroup::ClearMips();
  if (CImageMask* mask = GetLayerMask()) mask->ClearMips();
}

// The group moves first, then the masks until one fails. Those already adjusted are not put back.
int CImageLayer::AdjustBounds(_QVRect rect) {
  int err = CChannelGroup::AdjustBounds(rect);
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); !err && i < n; ++i)
    err = static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)))->AdjustBounds(rect);
  return err;
}

void CImageLayer::SetDepth(int32_t depth) {
  // When the layer already has this depth, the masks are not visited either, even if one of them
  // has a different depth.
  if (depth == fDepth) return;
  CChannelGroup::SetDepth(depth);
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i)
    static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)))->SetDepth(depth);
}

void CImageLayer::SetDirty(bool dirty) {
  CChannelGroup::SetDirty(dirty);
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i)
    static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)))->SetDirty(dirty);
}

// Counts the layer's pixels and those of its masks, as row bytes times height in 64 bits. The
// smart image, thumbnail and maps are not included.
int64_t CImageLayer::GetUncompressedSize() const {
  auto size = [](QVImageRef image) -> int64_t {
    return image ? static_cast<int64_t>(QVImageGetRowBytes(image)) * QVImageGetHeight(image) : 0;
  };
  int64_t total = size(fImage);
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i)
    total += size(static_cast<const CImageMask*>(CFArrayGetValueAtIndex(fMasks, i))->GetImage());
  return total;
}

int CImageLayer::Rotate(_QVRect canvas, int32_t direction) {
  int err = CChannelGroup::Rotate(canvas, direction);
  // The recorded full-size rectangle described the layer before the turn, so it is replaced by the
  // rotated bounds.
  if (!err) fOrigRect100 = fRect;
  return err;
}

// The new info object lists the same item objects, not duplicates of them; CreateCopy makes the
// duplicates from it through createCopy. The caller releases the result.
CImageLayerSmartInfo* CImageLayer::GetSmartInfoCopy() const {
  auto* info = new CImageLayerSmartInfo();
  info->fState = fSmart;
  info->setImage(fSmartImage);
  CFArrayAppendArray(info->fItems, fSmartItems, CFRangeMake(0, CFArrayGetCount(fSmartItems)));
  return info;
}

// Null clears the state, the image and the items together. Otherwise the entries go into a new
// array, so later changes to the list in info do not reach the layer.
void CImageLayer::SetSmartInfo(const CImageLayerSmartInfo* info) {
  if (!info) {
    fSmart = 0;
    SetSlot(&fSmartImage, nullptr);
    CFArrayRemoveAllValues(fSmartItems);
    return;
  }
  fSmart = info->fState;
  SetSlot(&fSmartImage, info->getImage());
  CFMutableArrayRef items = DocNewCoreArray();
  CFArrayAppendArray(items, info->fItems, CFRangeMake(0, CFArrayGetCount(info->fItems)));
  CFRelease(fSmartItems);
  fSmartItems = items;
}

// An index outside the list appends instead of failing. With 3 items, 1 inserts before the second,
// while -1 and 3 both add at the end.
void CImageLayer::InsertSmartItem(CImageLayerSmartItem* item, CFIndex index) {
  if (!item) return;
  if (index < 0 || index >= CFArrayGetCount(fSmartItems))
    CFArrayAppendValue(fSmartItems, item);
  else
    CFArrayInsertValueAtIndex(fSmartItems, index, item);
}

void CImageLayer::RemoveSmartItemAtIndex(CFIndex index) {
  if (index >= 0 && index < CFArrayGetCount(fSmartItems)) CFArrayRemoveValueAtIndex(fSmartItems, index);
}

// Stretches the whole smart image over the whole layer image, so the two may differ in size. Both
// must exist.
int CImageLayer::ResetWithSmartImage() {
  if (!fSmartImage || !fImage) return kQVResultBadParam;
  _QVRect bounds = QVImageGetBounds(fImage);
  return QVImageBlit(fSmartImage, QVImageGetBounds(fSmartImage), fImage, bounds, kQVBlitModeBilinear);
}

void CImageLayer::SetSmartImage(QVImageRef image) { SetSlot(&fSmartImage, image); }

void CImageLayer::DumpSmartItems() const {
  for (CFIndex i = 0, n = CFArrayGetCount(fSmartItems); i < n; ++i)
    static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(fSmartItems, i))->Dump();
}

void CImageLayer::SetSlot(QVImageRef* slot, QVImageRef image) {
  // Retaining before releasing matters when the slot already holds this same image: the other
  // order could free it in between. The setters for the linear, CFA and raw data records keep the
  // same order.
  if (image) QVImageRetain(image);
  if (*slot) QVImageRelease(*slot);
  *slot = image;
}

void CImageLayer::SetMaskBugSelectorDict(CFDictionaryRef dict) { ReplaceCF(&fMaskBugSelector, dict); }

void CImageLayer::SetLinearImageInfo(QVLinearImageInfoRef info) {
  if (info) QVLinearImageInfoRetain(info);
  if (fLinearInfo) QVLinearImageInfoRelease(fLinearInfo);
  fLinearInfo = info;
}

void CImageLayer::SetCFAImageInfo(QVCFAImageInfoRef info) {
  if (info) QVCFAImageInfoRetain(info);
  if (fCFAInfo) QVCFAImageInfoRelease(fCFAInfo);
  fCFAInfo = info;
}

void CImageLayer::SetThumbnail(QVImageRef image) { SetSlot(&fThumbnail, image); }

void CImageLayer::SetRawData(CImageDocRawData* rawData) {
  if (rawData) rawData->AddRef();
  if (fRawData) fRawData->Release();
  fRawData = rawData;
}

void CImageLayer::SetMapPixels(QVImageRef image) { SetSlot(&fMap, image); }
void CImageLayer::SetEdgeMapPixels(QVImageRef image) { SetSlot(&fEdgeMap, image); }
void CImageLayer::SetHRMapPixels(QVImageRef image) { SetSlot(&fHRMap, image); }

// A rectangle with zero width or height means that no full size was recorded, and the current
// bounds stand in.
_QVRect CImageLayer::GetOrigRect100() const {
  return fOrigRect100.width == 0 || fOrigRect100.height == 0 ? fRect : fOrigRect100;
}

// Each step runs only if err is still zero, and every path reaches the releases at the end. The
// caller gets a finished copy or null, never a partial one. The thumbnail, raw data and map images
// are not carried over here.
int CImageLayer::CreateCopy(CImageLayer** outCopy, bool shallow) {
  if (!outCopy) return kQVResultBadParam;
  *outCopy = nullptr;
  CImageLayerSmartInfo* smart = GetSmartInfoCopy();
  CImageLayerSmartInfo* smartCopy = nullptr;
  int err = smart->createCopy(&smartCopy, shallow);
  smart->Release();
  QVLinearImageInfoRef linear = nullptr;
  QVCFAImageInfoRef cfa = nullptr;
  if (!err && fLinearInfo) err = QVLinearImageInfoCreateCopy(fLinearInfo, shallow, &linear);
  if (!err && fCFAInfo) err = QVCFAImageInfoCreateCopy(fCFAInfo, shallow, &cfa);
  auto* copy = new CImageLayer();
  if (!err) err = Copy(copy, shallow);
  if (!err) {
    copy->fTarget = fTarget;
    copy->fVisible = fVisible;
    copy->fOpacity = fOpacity;
    copy->fBackground = fBackground;
    copy->fPSLayerID = fPSLayerID;
    copy->fCreateEmpty = fCreateEmpty;
    copy->fLayerType = fLayerType;
    copy->fBlend = fBlend;
    copy->fContent = fContent;
    for (int i = 0; i < 4; ++i) copy->fFillColor[i] = fFillColor[i];
    copy->fOrigRect100 = fOrigRect100;
    copy->SetMaskBugSelectorDict(fMaskBugSelector);
    // Masks are copied one by one, and the new layer's list then holds the only reference to each
    // copy.
    for (CFIndex i = 0, n = CFArrayGetCount(fMasks); !err && i < n; ++i) {
      CImageMask* maskCopy = nullptr;
      err = static_cast<CImageMask*>(const_cast<void*>(CFArrayGetValueAtIndex(fMasks, i)))
                ->CreateCopy(&maskCopy, shallow);
      if (!err) {
        copy->AddMask(maskCopy);
        maskCopy->Release();
      }
    }
  }
  if (!err) {
    copy->SetSmartInfo(smartCopy);
    copy->SetLinearImageInfo(linear);
    copy->SetCFAImageInfo(cfa);
    *outCopy = copy;
  } else {
    // Dropping the unfinished layer also drops the masks already added to it.
    copy->Release();
  }
  // The setters above took references of their own, so these are released on success and failure
  // alike.
  if (smartCopy) smartCopy->Release();
  if (linear) QVLinearImageInfoRelease(linear);
  if (cfa) QVCFAImageInfoRelease(cfa);
  return err;
}

// Sets up the part common to both kinds of proxy. It asks for no layer mask channels; masks come
// later from HandOutWithProxyMask. The linear info is shared with this layer, not copied, and
// fOrigRect100 is left to the callers.
CImageLayer* CImageLayer::ProxyWith(_QVRect rect, bool transparency, QVImageRef image) const {
  CImageLayer* layer = CreateWithParams(fName, fColorSpace, fDepth, rect, transparency ? 1 : 0, 0);
  layer->fID = fID;  // the proxy stands for this layer: documents add proxies without new identifiers
  layer->fTarget = fTarget;
  layer->fVisible = fVisible;
  layer->fOpacity = fOpacity;
  layer->fBackground = fBackground;
  layer->fPSLayerID = fPSLayerID;
  layer->fCreateEmpty = fCreateEmpty;
  layer->fLayerType = fLayerType;
  layer->fBlend = fBlend;
  layer->SetImage(image);
  layer->SetLinearImageInfo(fLinearInfo);
  return layer;
}

// A given image is used as it is, and the scale then applies only to the mask. Without one, the
// layer's own pixels are scaled down.
int CImageLayer::CreateProxyLayer(float scale, QVImageRef image, CImageLayer** outLayer) const {
  if (!outLayer) return kQVResultBadParam;
  *outLayer = nullptr;
  QVImageRef pixels = nullptr;
  if (image) {
    pixels = QVImageRetain(image);
  } else if (int err = DocCreateScaledDown(fImage, scale, &pixels)) {
    return err;
  }
  // Bounds and transparency are taken from the pixels in use, which may come from the caller and
  // differ from this layer's.
  QVRef<CImageLayer> layer(ProxyWith(QVImageGetBounds(pixels), QVImageGetTransparency(pixels) != 0, pixels));
  QVImageRelease(pixels);
  // Remembers the full size. A 4000 x 3000 layer at scale 0.25 gives a proxy of about 1000 x 750
  // whose GetOrigRect100 still answers 4000 x 3000.
  layer->fOrigRect100 = fRect;
  return HandOutWithProxyMask(layer, false, scale, outLayer);
}

// The last step of both proxy methods. On an error the caller's QVRef still owns the layer and
// frees it, and outLayer stays null. The scale is not used when fullSize is set.
int CImageLayer::HandOutWithProxyMask(QVRef<CImageLayer>& layer, bool fullSize, float scale,
                                      CImageLayer** outLayer) const {
  if (CImageMask* mask = GetLayerMask()) {
    CImageMask* proxy = nullptr;
    int err =
        fullSize ? mask->CreateFullSizeProxyMask(fPSLayerID, &proxy) : mask->CreateProxyMask(fPSLayerID, scale, &proxy);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    layer->AddMask(proxy);
    proxy->Release();
  }
  *outLayer = layer.Detach();
  return 0;
}

// The reverse of CreateProxyLayer: the pixels are drawn up to the recorded full size, or to the
// current bounds if none was recorded.
int CImageLayer::CreateFullSizeProxyLayer(CImageLayer** outLayer) const {
  if (!outLayer) return kQVResultBadParam;
  *outLayer = nullptr;
  _QVRect original = GetOrigRect100();
  QVImageRef full = nullptr;
  int err = DocCreateDrawnUp(fImage, original, &full);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Here transparency is decided by the channel list, not by the drawn pixels.
  QVRef<CImageLayer> layer(ProxyWith(original, GetTransparency() != nullptr, full));
  if (full) QVImageRelease(full);
  layer->fOrigRect100 = fOrigRect100;
  layer->fScaledProxy = true;
  return HandOutWithProxyMask(layer, true, 0, outLayer);
}

// Has to pass before Fill runs, because Fill casts the same entries without testing them. A
// dictionary with no masks is accepted.
int CImageLayer::CheckInfo(CFDictionaryRef info) {
  int err = CChannelGroup::CheckInfo(info);
  if (err) return err;
  bool ok = true;
  // Fetched only for its effect on ok; the value itself is read later by Fill.
  GetDict(info, kMaskBugSelector, &ok);
  CFArrayRef masks = GetArray(info, kMasks, &ok);
  if (!ok) return kQVResultInconsistent;
  if (!masks) return 0;
  // The elements must be known to be dictionaries before the loop casts them.
  if (CFArrayGetCount(masks) > kMaxMasksPerLayer || !AllDictionaries(masks)) return kQVResultInconsistent;
  for (CFIndex i = 0, n = CFArrayGetCount(masks); i < n; ++i) {
    err = CChannelGroup::CheckInfo(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(masks, i)));
    if (err) return err;
  }
  return 0;
}

// Leaves ok unread, relying on an earlier CheckInfo. Masks are appended to those already present,
// so filling the same layer twice would list them twice.
void CImageLayer::Fill(CFDictionaryRef info) {
  CChannelGroup::Fill(info);
  fTarget = GetInt(info, kTarget);
  fPSLayerID = GetInt(info, kPSLayerID);
  fLayerType = GetInt(info, kLayerType);
  fCreateEmpty = GetInt(info, kCreateEmpty);
  fBlend = GetInt(info, kBlend);
  bool ok = true;
  SetMaskBugSelectorDict(GetDict(info, kMaskBugSelector, &ok));
  CFArrayRef masks = GetArray(info, kMasks, &ok);
  for (CFIndex i = 0, n = masks ? CFArrayGetCount(masks) : 0; i < n; ++i) {
    auto* mask = new CImageMask();
    mask->Fill(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(masks, i)));
    AddMask(mask);
    mask->Release();
  }
}

// Writes the keys that Fill reads back, so a new key belongs in both methods. The caller releases
// the dictionary.
CFMutableDictionaryRef CImageLayer::GetInfoCopy() const {
  CFMutableDictionaryRef d = CChannelGroup::GetInfoCopy();
  SetInt(d, kTarget, fTarget);
  SetInt(d, kPSLayerID, fPSLayerID);
  SetInt(d, kLayerType, fLayerType);
  SetInt(d, kBlend, fBlend);
  SetInt(d, kCreateEmpty, fCreateEmpty);
  // A Core Foundation dictionary with the standard callbacks cannot store null, so the key is left
  // out when there is no selector.
  if (fMaskBugSelector) CFDictionarySetValue(d, kMaskBugSelector, fMaskBugSelector);
  CFMutableArrayRef masks = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0, n = CFArrayGetCount(fMasks); i < n; ++i) {
    CFMutableDictionaryRef m = static_cast<const CImageMask*>(CFArrayGetValueAtIndex(fMasks, i))->GetInfoCopy();
    CFArrayAppendValue(masks, m);
    CFRelease(m);
  }
  // The array is stored even when empty; Fill then simply adds no masks.
  CFDictionarySetValue(d, kMasks, masks);
  CFRelease(masks);
  return d;
}
