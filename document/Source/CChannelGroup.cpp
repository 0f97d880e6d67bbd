// Channel groups: channels, the image and destination image, copy-on-write sharing,
// rotation, bounds, mip-map levels and the group part of the dictionary form.
#include "CChannelGroup.h"

#include "DocInfo.h"
#include "QVBase.h"
#include "QVLog.h"

using namespace DocInfo;

CFMutableArrayRef DocNewCoreArray() { return CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks()); }

int DocCreateDrawnUp(QVImageRef image, _QVRect rect, QVImageRef* outImage) {
  *outImage = nullptr;
  if (!image) return 0;
  _QVImageCreateParams params{};
  int err = QVImageGetCreateParams(image, &params);
  if (err) return err;
  // A group's image has its origin at (0, 0).
  params.bounds = {0, 0, rect.width, rect.height};
  QVImageRef full = nullptr;
  err = QVImageCreateWithParams3(&params, &full);
  if (!err) err = QVImageBlit(image, QVImageGetBounds(image), full, params.bounds, kQVBlitModeAffine);
  if (err) {
    if (full) QVImageRelease(full);
    return err;
  }
  *outImage = full;
  return 0;
}

int DocCreateScaledDown(QVImageRef image, float scale, QVImageRef* outImage) {
  *outImage = nullptr;
  int err = QVImageCreateScaledImage2(image, 0, kQVBlitModeAffine, outImage, scale);
  QV_LOG_EVENT(err);
  return err;
}

CChannelGroup::CChannelGroup(int32_t kind, int32_t colorSpace)
    : fChannels(DocNewCoreArray()), fKind(kind), fColorSpace(colorSpace), fMips(DocNewCoreArray()) {}

CChannelGroup::~CChannelGroup() {
  CFRelease(fChannels);
  if (fImage) QVImageRelease(fImage);
  if (fDstImage) QVImageRelease(fDstImage);
  if (fName) CFRelease(fName);
  CFRelease(fMips);
}

CImageChannel* CChannelGroup::ChannelAt(CFIndex index) const {
  return static_cast<CImageChannel*>(const_cast<void*>(CFArrayGetValueAtIndex(fChannels, index)));
}

void CChannelGroup::AddChannel(CImageChannel* channel) {
  if (!channel) return;
  CFArrayAppendValue(fChannels, channel);
  fDepth = channel->fDepth;
  fRect = channel->fRect;
}

void CChannelGroup::AddChannels(CFArrayRef channels) {
  if (!channels) return;
  CFIndex n = CFArrayGetCount(channels);
  for (CFIndex i = 0; i < n; ++i)
    AddChannel(static_cast<CImageChannel*>(const_cast<void*>(CFArrayGetValueAtIndex(channels, i))));
}

bool CChannelGroup::HasTransparency() const {
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i)
    if (ChannelAt(i)->fType == kChannelTransparency) return true;
  return false;
}

int CChannelGroup::CreateImage() {
  if (fImage) return 0;
  QVImageRef image = nullptr;
  int err = QVImageCreateWithParams2({0, 0, fRect.width, fRect.height}, fDepth, static_cast<int32_t>(ChannelCount()),
                                     fColorSpace, HasTransparency() ? 1 : 0, kQVImageDataSourceTiled, &image);
  if (err) return err;
  fImage = image;
  return 0;
}

void CChannelGroup::SetImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
  // An image shared with other owners (a render a viewer reads) is written only where it differs.
  if (image) {
    if (QVImageGetColorSpaceType(image) != fColorSpace) QVImageSetColorSpaceType(image, fColorSpace);
    if (HasTransparency() && QVImageGetTransparency(image) != 1) QVImageSetTransparency(image, 1);
  }
}

int CChannelGroup::CreateDstImage() {
  QVImageRef copy = nullptr;
  int err = QVImageCreateCopy(fImage, &copy);
  if (err) return err;
  QVImageSetID(copy, fID);
  SetDstImage(copy);
  QVImageRelease(copy);
  return 0;
}

void CChannelGroup::SetDstImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fDstImage) QVImageRelease(fDstImage);
  fDstImage = image;
}

void CChannelGroup::SetDepth(int32_t depth) {
  if (depth == fDepth) return;
  fDepth = depth;
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) ChannelAt(i)->fDepth = depth;
}

bool CChannelGroup::GetDirty() const {
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i)
    if (ChannelAt(i)->fDirty) return true;
  return false;
}

void CChannelGroup::SetDirty(bool dirty) {
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) ChannelAt(i)->fDirty = dirty;
}

void CChannelGroup::SetName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

void CChannelGroup::GetTileInfo(int32_t tileWidth, int32_t tileHeight, int32_t* outColumns, int32_t* outRows) const {
  int32_t columns = 0, rows = 0;
  if (tileWidth > 0 && tileHeight > 0) {
    int64_t w = fRect.width > 0 ? fRect.width : 0, h = fRect.height > 0 ? fRect.height : 0;
    columns = static_cast<int32_t>((w + tileWidth - 1) / tileWidth);
    rows = static_cast<int32_t>((h + tileHeight - 1) / tileHeight);
  }
  if (outColumns) *outColumns = columns;
  if (outRows) *outRows = rows;
}

int CChannelGroup::CompareByID(const CChannelGroup* other) const {
  int32_t o = other ? other->fID : 0;
  return fID < o ? -1 : (fID > o ? 1 : 0);
}

int CChannelGroup::AdjustBounds(_QVRect rect) {
  int err = MakeMutable();
  if (err) return err;
  fRect = rect;
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) ChannelAt(i)->fRect = rect;
  if (!fImage) return 0;
  return QVImageAdjustBounds(fImage, {0, 0, rect.width, rect.height}, QVImageGetLoPlane(fImage),
                             QVImageGetHiPlane(fImage));
}

int CChannelGroup::MakeMutable() {
  if (fPrivate) return 0;
  for (QVImageRef* slot : {&fImage, &fDstImage}) {
    if (!*slot) continue;
    QVImageRef copy = nullptr;
    int err = QVImageCreateCopy(*slot, &copy);
    if (err) return err;
    QVImageRelease(*slot);
    *slot = copy;
  }
  CFMutableArrayRef levels = DocNewCoreArray();
  for (CFIndex i = 0, n = CFArrayGetCount(fMips); i < n; ++i) {
    QVImageRef copy = nullptr;
    int err = QVImageCreateCopy(static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(fMips, i))), &copy);
    if (err) {
      CFRelease(levels);
      return err;
    }
    CFArrayAppendValue(levels, copy);
    QVImageRelease(copy);
  }
  CFRelease(fMips);
  fMips = levels;
  fPrivate = true;
  return 0;
}

int CChannelGroup::CopyGroupInto(CChannelGroup* destination, bool shallow) {
  destination->fID = fID;
  destination->SetName(fName);
  int err = destination->SetBounds(fRect);
  if (err) return err;
  destination->SetDepth(fDepth);
  destination->fKind = fKind;
  destination->fColorSpace = fColorSpace;
  destination->fPrivate = !shallow;
  if (shallow) {
    fPrivate = false;
    destination->SetImage(fImage);
    destination->SetDstImage(fDstImage);
  } else {
    for (auto [from, setter] :
         {std::pair{fImage, &CChannelGroup::SetImage}, std::pair{fDstImage, &CChannelGroup::SetDstImage}}) {
      if (!from) continue;
      QVImageRef copy = nullptr;
      err = QVImageCreateCopy(from, &copy);
      if (err) return err;
      (destination->*setter)(copy);
      QVImageRelease(copy);
    }
  }
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) {
    CImageChannel* copy = ChannelAt(i)->CreateCopy();
    destination->AddChannel(copy);
    copy->Release();
  }
  destination->SetMips(shallow ? fMips : nullptr);
  return 0;
}

int CChannelGroup::Copy(CChannelGroup* destination, bool shallow) {
  if (!destination) return kQVResultBadParam;
  return CopyGroupInto(destination, shallow);
}

int CChannelGroup::Rotate(_QVRect canvas, int32_t direction) {
  int err = MakeMutable();
  if (err) return err;
  if (fImage) {
    QVImageRef rotated = nullptr;
    err = QVImageCreateRotatedImage(fImage, direction, &rotated);
    if (err) return err;
    QVImageRelease(fImage);
    fImage = rotated;
  }
  _QVRect r = fRect;
  if (direction == 2) {
    r = {static_cast<int32_t>(static_cast<float>(canvas.height) - static_cast<float>(fRect.y) -
                              static_cast<float>(fRect.height)),
         static_cast<int32_t>(static_cast<float>(fRect.x)), fRect.height, fRect.width};
  } else if (direction == 3) {
    r = {static_cast<int32_t>(static_cast<float>(fRect.y)),
         static_cast<int32_t>(static_cast<float>(canvas.width) - static_cast<float>(fRect.x) -
                              static_cast<float>(fRect.width)),
         fRect.height, fRect.width};
  } else if (direction == 4) {
    // The canvas keeps its size; the rectangle goes to the opposite corner with its pixels, so
    // a layer that covers part of the canvas stays over what it showed.
    r = {canvas.width - fRect.x - fRect.width, canvas.height - fRect.y - fRect.height, fRect.width, fRect.height};
  }
  fRect = r;
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) ChannelAt(i)->fRect = r;
  return 0;
}

int CChannelGroup::CreateMips() {
  CFMutableArrayRef levels = nullptr;
  int err = QVImageCreateMips(fImage, &levels);
  if (levels) {
    CFRelease(fMips);
    fMips = levels;
  }
  return err;
}

void CChannelGroup::ClearMips() { CFArrayRemoveAllValues(fMips); }

int CChannelGroup::PurgeMips() {
  int first = 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fMips); i < n; ++i) {
    int err = QVImagePurge(static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(fMips, i))));
    if (err && !first) first = err;
  }
  return first;
}

void CChannelGroup::SetMips(CFArrayRef mips) {
  // The group keeps a list of its own that holds the same levels.
  if (mips == fMips) return;
  CFMutableArrayRef levels = DocNewCoreArray();
  if (mips) CFArrayAppendArray(levels, mips, CFRangeMake(0, CFArrayGetCount(mips)));
  CFRelease(fMips);
  fMips = levels;
}

int CChannelGroup::CheckInfo(CFDictionaryRef info) {
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return kQVResultInconsistent;
  if (!RectOK(info) || !DepthOK(info)) return kQVResultInconsistent;
  bool ok = true;
  CFArrayRef channels = GetArray(info, kChannels, &ok);
  if (!ok) return kQVResultInconsistent;
  if (!channels) return 0;
  if (CFArrayGetCount(channels) > kMaxChannelsPerGroup || !AllDictionaries(channels)) return kQVResultInconsistent;
  for (CFIndex i = 0, n = CFArrayGetCount(channels); i < n; ++i) {
    int err = CImageChannel::CheckInfo(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(channels, i)));
    if (err) return err;
  }
  return 0;
}

int CChannelGroup::Load(CFDictionaryRef info) {
  int err = CheckLoadInfo(info);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  Fill(info);
  return 0;
}

void CChannelGroup::Fill(CFDictionaryRef info) {
  fID = GetInt(info, kLayerID);
  SetName(GetString(info, kLayerName));
  fDepth = GetInt(info, kDepth);
  fRect = {GetInt(info, kX), GetInt(info, kY), GetInt(info, kWidth), GetInt(info, kHeight)};
  bool ok = true;
  CFArrayRef channels = GetArray(info, kChannels, &ok);
  if (!channels) return;
  for (CFIndex i = 0, n = CFArrayGetCount(channels); i < n; ++i) {
    auto* channel = new CImageChannel();
    channel->Fill(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(channels, i)));
    AddChannel(channel);  // the class's own version
    channel->Release();
  }
}

void CChannelGroup::WriteGroupKeys(CFMutableDictionaryRef d) const {
  SetInt(d, kLayerID, fID);
  SetString(d, kLayerName, fName);
  SetInt(d, kDepth, fDepth);
  SetInt(d, kX, fRect.x);
  SetInt(d, kY, fRect.y);
  SetInt(d, kWidth, fRect.width);
  SetInt(d, kHeight, fRect.height);
  CFMutableArrayRef channels = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0, n = ChannelCount(); i < n; ++i) {
    CFMutableDictionaryRef c = ChannelAt(i)->GetInfoCopy();
    CFArrayAppendValue(channels, c);
    CFRelease(c);
  }
  CFDictionarySetValue(d, kChannels, channels);
  CFRelease(channels);
}

CFMutableDictionaryRef CChannelGroup::GetInfoCopy() const {
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  WriteGroupKeys(d);
  return d;
}
