// Image documents: the mode table, layers and their order, parts by kind, attached
// objects and the document dictionary form.
#include "CImageDoc.h"

#include <cstring>

#include "CImageDocRawData.h"
#include "DocInfo.h"
#include "ImageDocPhotoSettings.h"
#include "MetaData.h"
#include "QVLog.h"

using namespace DocInfo;

namespace {
// One row describes one mode, and the row's position is the mode number. Mode 13, for example, is
// {4, 2, 16, 3}: 4 planes, 2 bytes per sample, depth 16, colour space 3. In each row depth is
// planeBytes times 8, which AddLayer relies on when it derives a layer's depth.
struct ModeRow {
  int8_t planes, planeBytes, depth, colorSpace;
};
// The order is fixed by the mode numbers that ModeFromColorSpace returns and that document
// dictionaries carry; inserting a row in the middle would change the meaning of the modes after
// it.
constexpr ModeRow kModes[] = {{3, 1, 8, 0},  {1, 1, 8, 1},  {1, 1, 8, 0},  {3, 1, 8, 2},  {4, 1, 8, 3},
                              {3, 1, 8, 0},  {3, 1, 8, 0},  {3, 1, 8, 0},  {1, 1, 8, 0},  {3, 1, 8, 8},
                              {1, 2, 16, 1}, {3, 2, 16, 2}, {3, 2, 16, 8}, {4, 2, 16, 3}, {3, 1, 8, 0},
                              {3, 2, 16, 0}, {3, 4, 32, 2}, {3, 4, 32, 0}, {1, 2, 16, 2}};
constexpr ModeRow kOtherMode = {3, 1, 8, 0};

// Accepts any number: -1 and 19 both miss the table's 19 rows and get kOtherMode, so callers need
// no range check.
const ModeRow& Row(int32_t mode) {
  return mode >= 0 && mode < static_cast<int32_t>(sizeof kModes / sizeof kModes[0]) ? kModes[mode] : kOtherMode;
}

template <class T>
void ReplaceCore(T** slot, T* value) {
  // The new object gains its reference first, because it may be the very one in the slot, held by
  // nothing else.
  if (value) value->AddRef();
  if (*slot) (*slot)->Release();
  *slot = value;
}

void ReplaceImage(QVImageRef* slot, QVImageRef image) {
  if (image) QVImageRetain(image);
  if (*slot) QVImageRelease(*slot);
  *slot = image;
}

// An absolute path without "." or ".." components and without NUL bytes.
bool SafeDocPath(CFStringRef path) {
  CFIndex length = CFStringGetLength(path);
  if (length == 0) return false;
  // Room for the longest possible UTF-8 form; the real length is known only after the conversion.
  CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string bytes(static_cast<size_t>(size), '\0');
  CFIndex used = 0;
  CFStringGetBytes(path, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(bytes.data()), size, &used);
  // Cuts off the unused zero padding. Without this, the search for a NUL byte below would find the
  // padding and refuse nearly every path.
  bytes.resize(static_cast<size_t>(used));
  if (bytes.empty() || bytes[0] != '/' || bytes.find('\0') != std::string::npos) return false;
  size_t start = 1;
  // The bound includes the end, so a trailing slash yields one last empty component, which is
  // accepted. "/a/../b" gives "a", then "..", and is refused there; a name such as "..b" passes
  // because whole components are compared.
  while (start <= bytes.size()) {
    size_t end = bytes.find('/', start);
    if (end == std::string::npos) end = bytes.size();
    std::string part = bytes.substr(start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

int32_t CImageDoc::ImagePlanesFromMode(int32_t mode) { return Row(mode).planes; }
int32_t CImageDoc::PlaneBytesFromMode(int32_t mode) { return Row(mode).planeBytes; }
int32_t CImageDoc::DepthFromMode(int32_t mode) { return Row(mode).depth; }
int32_t CImageDoc::ColorSpaceFromMode(int32_t mode) { return Row(mode).colorSpace; }

// Depths without a case of their own fall back to the 8-bit mode: (2, 16) gives 11 and (2, 32)
// gives 16, but (1, 32) gives 1. The result does not always map back to the same colour space: 9
// gives mode 18, whose row holds 2.
int32_t CImageDoc::ModeFromColorSpace(int32_t colorSpace, int32_t depth) {
  switch (colorSpace) {
    case 1:
      return depth == 16 ? 10 : 1;
    case 2:
      return depth == 32 ? 16 : (depth == 16 ? 11 : 3);
    case 3:
      return depth == 16 ? 13 : 4;
    case 5:
      return 5;
    case 8:
      return depth == 16 ? 12 : 9;
    case 9:
      return 18;
    default:
      return 3;
  }
}

// Layers, profile and metadata exist from the start, but fPlanes and fPlaneBytes stay 0 until
// SetImageMode runs.
CImageDoc::CImageDoc() : fLayers(DocNewCoreArray()), fProfile(QVColorProfileCreate()), fMetaData(new MetaData()) {}

// fTargetLayer is not released here: it only points at a layer and holds no reference.
CImageDoc::~CImageDoc() {
  if (fName) CFRelease(fName);
  if (fPath) CFRelease(fPath);
  if (fAlpha) fAlpha->Release();
  if (fSelection) fSelection->Release();
  if (fNewSelection) fNewSelection->Release();
  CFRelease(fLayers);
  if (fSelectionPath) CFRelease(fSelectionPath);
  if (fProfile) QVColorProfileRelease(fProfile);
  for (QVImageRef image : {fComposite, fThumbnail, fIntermediate, fFullSize})
    if (image) QVImageRelease(image);
  if (fMetaData) fMetaData->Release();
  if (fPhotoSettings) fPhotoSettings->Release();
  if (fChild) fChild->Release();
  if (fRawData) fRawData->Release();
}

void CImageDoc::SetName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

void CImageDoc::SetPath(CFURLRef path) {
  if (path) CFRetain(path);
  if (fPath) CFRelease(fPath);
  fPath = path;
  // A null URL clears the path but leaves the name as it was.
  if (path) {
    CFStringRef last = CFURLCopyLastPathComponent(path);
    SetName(last);
    if (last) CFRelease(last);
  }
}

// fPlanes and fPlaneBytes are cached from the table, so the mode should change only through here.
// Layers already in the document keep their depth and colour space.
void CImageDoc::SetImageMode(int32_t mode) {
  fMode = static_cast<int16_t>(mode);
  fPlanes = ImagePlanesFromMode(fMode);
  fPlaneBytes = PlaneBytesFromMode(fMode);
}

void CImageDoc::SetImageMode(int32_t colorSpace, int32_t depth) { SetImageMode(ModeFromColorSpace(colorSpace, depth)); }

// The option is stored in any case, even when no promotion follows.
void CImageDoc::SetOptions(int32_t option) {
  fOptions = option;
  // Option 2 promotes an 8-bit document; a deeper one keeps its depth and original depth.
  if (option != 2 || GetDepth() != 8) return;
  // An 8-bit document in mode 3 (colour space 2) moves to mode 11, and one in mode 4 moves to 13.
  SetImageMode(GetColorSpaceType(), 16);
  // Makes GetOriginalDepth answer 8 from now on instead of the promoted depth.
  fOriginalDepth = 8;
  // Layers were given the document's depth when they were added, so they have to follow the
  // change.
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); i < n; ++i) GetLayerAtIndex(i)->SetDepth(16);
}

// The layer takes on the document's depth and colour space, whatever it had before. The mode must
// be set first, since fPlaneBytes is 0 in a new document and would give depth 0. An index that is
// negative or past the end appends, at the bottom of the stack.
void CImageDoc::AddLayer(CImageLayer* layer, CFIndex index, bool newID) {
  if (!layer) return;
  if (layer->fTarget) fTargetLayer = layer;
  // Numbering starts at 2 in a new document. Without newID the layer keeps its own identifier, as
  // moving and loading need.
  if (newID) layer->SetID(fNextLayerID++);
  layer->SetDepth(fPlaneBytes * 8);
  layer->SetColorSpaceType(GetColorSpaceType());
  CFIndex count = CFArrayGetCount(fLayers);
  if (index < 0 || index >= count)
    CFArrayAppendValue(fLayers, layer);
  else
    CFArrayInsertValueAtIndex(fLayers, index, layer);
}

CImageLayer* CImageDoc::AddLayer(CFStringRef name, _QVRect rect, bool target, int32_t transparencyCount,
                                 int32_t layerMaskCount, CFIndex index) {
  CImageLayer* layer =
      CImageLayer::CreateWithParams(name, GetColorSpaceType(), GetDepth(), rect, transparencyCount, layerMaskCount);
  // Set before AddLayer, which reads this flag to decide whether the layer becomes the target.
  layer->fTarget = target ? 1 : 0;
  AddLayer(layer, index, true);
  layer->Release();  // the document holds the only reference
  // The pointer is borrowed and stays valid only while the layer is in the document, unless the
  // caller adds a reference.
  return layer;
}

// A null layer, or one that is not in this document, is ignored.
void CImageDoc::RemoveLayer(CImageLayer* layer) {
  CFIndex index = GetIndexOfLayer(layer);
  if (index < 0) return;
  // Cleared before the removal, which may destroy the layer and would leave this pointer dangling.
  if (fTargetLayer == layer) fTargetLayer = nullptr;
  CFArrayRemoveValueAtIndex(fLayers, index);
}

// Goes through RemoveLayer, so the target pointer is cleared along with its layer.
void CImageDoc::RemoveAllLayers() {
  while (CFArrayGetCount(fLayers) > 0) RemoveLayer(GetLayerAtIndex(0));
}

// The destination counts positions after the layer has been taken out. With three layers, moving 0
// to 1 puts it in the middle; moving 0 to 2 finds two layers left and appends it.
void CImageDoc::MoveLayer(CFIndex from, CFIndex to) {
  CImageLayer* layer = GetLayerAtIndex(from);
  if (!layer) return;
  // Remembered because RemoveLayer clears the target, and AddLayer may set it to the moved layer
  // on the strength of its flag alone.
  CImageLayer* target = fTargetLayer;
  // Keeps the layer alive while it is out of the array.
  layer->AddRef();
  RemoveLayer(layer);
  AddLayer(layer, to, false);
  if (target == layer && layer->fTarget)
    fTargetLayer = layer;
  else if (target && target != layer)
    fTargetLayer = target;
  layer->Release();
}

// Returns a borrowed layer, or null when the index is out of range, so callers such as MoveLayer
// can pass an unchecked index.
CImageLayer* CImageDoc::GetLayerAtIndex(CFIndex index) const {
  if (index < 0 || index >= CFArrayGetCount(fLayers)) return nullptr;
  return static_cast<CImageLayer*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayers, index)));
}

// Identifiers are not checked for uniqueness; with duplicates the one nearest the top wins.
CImageLayer* CImageDoc::GetLayerWithID(int32_t identifier) const {
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); i < n; ++i)
    if (GetLayerAtIndex(i)->GetID() == identifier) return GetLayerAtIndex(i);
  return nullptr;
}

CImageLayer* CImageDoc::GetLayerWithPSID(int32_t psIdentifier) const {
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); i < n; ++i)
    if (GetLayerAtIndex(i)->fPSLayerID == psIdentifier) return GetLayerAtIndex(i);
  return nullptr;
}

// Compares addresses, not identifiers. Null gives -1, because the loop condition fails at once.
CFIndex CImageDoc::GetIndexOfLayer(const CImageLayer* layer) const {
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); layer && i < n; ++i)
    if (GetLayerAtIndex(i) == layer) return i;
  return -1;
}

// Keeps the flag and the pointer in step and returns the former target, borrowed, so a caller can
// restore it. Null leaves no target. The old flag is cleared before the new one is set, so passing
// the current target again leaves its flag at 1.
CImageLayer* CImageDoc::SetTargetLayer(CImageLayer* layer) {
  CImageLayer* previous = fTargetLayer;
  if (previous) previous->fTarget = 0;
  fTargetLayer = layer;
  if (layer) layer->fTarget = 1;
  return previous;
}

// A declared count takes precedence even after layers have been added; -1 means none was declared.
int32_t CImageDoc::GetLayerCount() const {
  return fDeclaredLayerCount != -1 ? fDeclaredLayerCount : static_cast<int32_t>(CFArrayGetCount(fLayers));
}

// Works only while the document has no layers, so a declared count cannot replace a real one.
int CImageDoc::SetLayerCount(int32_t count) {
  if (CFArrayGetCount(fLayers) > 0) return kQVResultFailed;
  fDeclaredLayerCount = count;
  return 0;
}

// Counts the layers actually present, not the declared count. Three layers and an alpha group give
// 4; a new selection and layer masks are not counted.
int32_t CImageDoc::GetImageCount() const {
  return static_cast<int32_t>(CFArrayGetCount(fLayers)) + (fAlpha ? 1 : 0) + (fSelection ? 1 : 0);
}

// The identifier matters only for layers and layer masks, where it names the layer; the other
// kinds exist once per document. The result is borrowed.
CChannelGroup* CImageDoc::GetGroupForType(int32_t kind, int32_t identifier) const {
  switch (kind) {
    case kQVImageTypeLayer:
      return GetLayerWithID(identifier);
    case kQVImageTypeSelection:
      return fSelection;
    case kQVImageTypeNewSelection:
      return fNewSelection;
    case kQVImageTypeAlpha:
      return fAlpha;
    case kQVImageTypeLayerMask: {
      CImageLayer* layer = GetLayerWithID(identifier);
      return layer ? layer->GetLayerMask() : nullptr;
    }
    default:
      return nullptr;
  }
}

QVImageRef CImageDoc::GetImage(int32_t kind, int32_t identifier) const {
  CChannelGroup* group = GetGroupForType(kind, identifier);
  return group ? group->GetImage() : nullptr;
}

QVImageRef CImageDoc::GetDstImage(int32_t kind, int32_t identifier) const {
  CChannelGroup* group = GetGroupForType(kind, identifier);
  return group ? group->GetDstImage() : nullptr;
}

CFArrayRef CImageDoc::GetChannels(int32_t kind, int32_t identifier) const {
  CChannelGroup* group = GetGroupForType(kind, identifier);
  return group ? group->GetChannels() : nullptr;
}

// Columns and rows are summed separately over the groups: one of 2 by 3 and one of 1 by 1 give 3
// columns and 4 rows, so their product is not the number of tiles. Either output may be null.
void CImageDoc::GetTileInfo(int32_t* outColumns, int32_t* outRows) const {
  int32_t columns = 0, rows = 0;
  auto add = [&](const CChannelGroup* group) {
    if (!group) return;
    int32_t c = 0, r = 0;
    group->GetTileInfo(fInTileWidth, fInTileHeight, &c, &r);
    columns += c;
    rows += r;
  };
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); i < n; ++i) add(GetLayerAtIndex(i));
  add(fAlpha);
  add(fSelection);
  if (outColumns) *outColumns = columns;
  if (outRows) *outRows = rows;
}

// As with the other setters here, null removes the part, and the document holds its own reference
// to a new one.
void CImageDoc::SetAlphaGroup(CImageAlpha* alpha) { ReplaceCore(&fAlpha, alpha); }
void CImageDoc::SetSelection(CImageSelection* selection) { ReplaceCore(&fSelection, selection); }
void CImageDoc::SetNewSelection(CImageSelection* selection) { ReplaceCore(&fNewSelection, selection); }

void CImageDoc::SetSelectionPath(CFDataRef path) {
  if (path) CFRetain(path);
  if (fSelectionPath) CFRelease(fSelectionPath);
  fSelectionPath = path;
}

void CImageDoc::SetColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

void CImageDoc::SetCompositeImage(QVImageRef image) { ReplaceImage(&fComposite, image); }
void CImageDoc::SetThumbnail(QVImageRef image) { ReplaceImage(&fThumbnail, image); }
void CImageDoc::SetIntermediatePreview(QVImageRef image) { ReplaceImage(&fIntermediate, image); }
void CImageDoc::SetFullSizePreview(QVImageRef image) { ReplaceImage(&fFullSize, image); }

CFArrayRef CImageDoc::GetAllPreviews() const {
  // The list retains nothing, so an image in it can vanish once its preview is replaced or the
  // document goes; retain one to keep it longer.
  CFMutableArrayRef list = CFArrayCreateMutable(kCFAllocatorDefault, 0, nullptr);  // lends its elements
  for (QVImageRef image : {fThumbnail, fIntermediate, fFullSize})
    if (image) CFArrayAppendValue(list, image);
  return list;
}

void CImageDoc::SetMetaData(MetaData* metaData) { ReplaceCore(&fMetaData, metaData); }
void CImageDoc::SetPhotoSettings(ImageDocPhotoSettings* settings) { ReplaceCore(&fPhotoSettings, settings); }
void CImageDoc::SetChildDoc(CImageDoc* child) { ReplaceCore(&fChild, child); }
void CImageDoc::setRawGPUData(CImageDocRawData* rawData) { ReplaceCore(&fRawData, rawData); }

void CImageDoc::getStagedForGPU(bool* outStaged) const {
  if (!outStaged) return;
  *outStaged = fRawData && fRawData->proxy() && fRawData->source();
}

CFMutableDictionaryRef CImageDoc::GetInfoCopy() const {
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  CFMutableArrayRef layers = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  // The empty array goes in first and is filled further down; the dictionary refers to the same
  // object, so later additions show up in it.
  CFDictionarySetValue(d, kLayers, layers);
  SetString(d, kDocName, fName);
  SetInt(d, kDoc15Bit, fOptions);
  SetInt(d, kMode, fMode);
  SetInt(d, kWidth, fBounds.width);
  SetInt(d, kHeight, fBounds.height);
  SetInt(d, kDensityUnit, fDensityUnit);
  SetDouble(d, kDensityX, fDensityX);
  SetDouble(d, kDensityY, fDensityY);
  SetInt(d, kTileWidth, fInTileWidth);
  SetInt(d, kTileHeight, fInTileHeight);
  SetInt(d, kOutTileWidth, fOutTileWidth);
  SetInt(d, kOutTileHeight, fOutTileHeight);
  SetInt(d, kHaveMask, fHaveMask);
  SetInt(d, kFilterX, fFilterRect.x);
  SetInt(d, kFilterY, fFilterRect.y);
  SetInt(d, kFilterWidth, fFilterRect.width);
  SetInt(d, kFilterHeight, fFilterRect.height);
  if (fPath) {
    CFStringRef path = CFURLCopyFileSystemPath(fPath, kCFURLPOSIXPathStyle);
    SetString(d, kDocPath, path);
    if (path) CFRelease(path);
  }
  // Written in stack order, which Load keeps by appending.
  for (CFIndex i = 0, n = CFArrayGetCount(fLayers); i < n; ++i) {
    CFMutableDictionaryRef layer = GetLayerAtIndex(i)->GetInfoCopy();
    CFArrayAppendValue(layers, layer);
    CFRelease(layer);
  }
  CFRelease(layers);
  // A part that does not exist gets no key, and Load reads a missing key as no part.
  const std::pair<CFStringRef, const CChannelGroup*> parts[] = {
      {kAlpha, fAlpha}, {kSelection, fSelection}, {kNewSelection, fNewSelection}};
  for (const auto& [key, group] : parts) {
    if (!group) continue;
    CFMutableDictionaryRef g = group->GetInfoCopy();
    CFDictionarySetValue(d, key, g);
    CFRelease(g);
  }
  return d;
}

// Checks the whole tree, layers and groups included, without changing anything, so that Load can
// fill objects without a failure halfway.
int CImageDoc::CheckInfo(CFDictionaryRef info) {
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return kQVResultInconsistent;
  bool ok = InRange(info, kMode, 0, kMaxMode) && InRange(info, kWidth, 0, kMaxExtent) &&
            InRange(info, kHeight, 0, kMaxExtent);
  // Document tile sizes: missing or 0 reads as 512.
  for (CFStringRef key : {kTileWidth, kTileHeight, kOutTileWidth, kOutTileHeight})
    ok = ok && InRange(info, key, 0, kMaxTileSize);
  if (!ok) return kQVResultInconsistent;
  // The array is optional: null with ok still true means the key is absent, while a cleared ok
  // refuses the dictionary.
  CFArrayRef layers = GetArray(info, kLayers, &ok);
  if (!ok) return kQVResultInconsistent;
  if (layers) {
    // Must come before the loop, which casts each element to a dictionary without looking at its
    // type.
    if (CFArrayGetCount(layers) > kMaxLayers || !AllDictionaries(layers)) return kQVResultInconsistent;
    for (CFIndex i = 0, n = CFArrayGetCount(layers); i < n; ++i) {
      int err = CImageLayer::CheckInfo(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, i)));
      if (err) return err;
    }
  }
  for (CFStringRef key : {kAlpha, kSelection, kNewSelection}) {
    CFDictionaryRef group = GetDict(info, key, &ok);
    if (!ok) return kQVResultInconsistent;
    if (group) {
      int err = CChannelGroup::CheckInfo(group);
      if (err) return err;
    }
  }
  return 0;
}

// Expects a new document: layers are appended to those present, and parts missing from the
// dictionary are not cleared.
int CImageDoc::Load(CFDictionaryRef info) {
  int err = CheckInfo(info);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  SetName(GetString(info, kDocName));
  if (CFStringRef path = GetString(info, kDocPath)) {
    if (SafeDocPath(path)) {
      CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, false);
      // Also replaces the name read above: a path of "/a/b.psd" makes the name "b.psd". The stored
      // name survives only when there is no usable path.
      SetPath(url);
      if (url) CFRelease(url);
    } else {
      // Dropped; the rest is read. Not an event: the dictionary itself is accepted.
      QVLogWithParams(2, CFSTR("QVDoc"), 0, CFSTR("doc_path dropped: not a plain absolute path"));
    }
  }
  // Comes before the mode on purpose of order: a new document is in mode 0 with depth 8, so option
  // 2 records an original depth of 8, and the stored mode then replaces the promoted one.
  SetOptions(GetInt(info, kDoc15Bit));
  SetImageMode(GetInt(info, kMode));
  // The dictionary carries only width and height, so the origin becomes 0, 0.
  fBounds = {0, 0, GetInt(info, kWidth), GetInt(info, kHeight)};
  fDensityUnit = GetInt(info, kDensityUnit);
  fDensityX = GetDouble(info, kDensityX);
  fDensityY = GetDouble(info, kDensityY);
  auto tile = [&](CFStringRef key) {
    int32_t v = GetInt(info, key);
    return v ? v : kDefaultTileSize;
  };
  fInTileWidth = tile(kTileWidth);
  fInTileHeight = tile(kTileHeight);
  fOutTileWidth = tile(kOutTileWidth);
  fOutTileHeight = tile(kOutTileHeight);
  fHaveMask = static_cast<int16_t>(GetInt(info, kHaveMask));
  fFilterRect = {GetInt(info, kFilterX), GetInt(info, kFilterY), GetInt(info, kFilterWidth),
                 GetInt(info, kFilterHeight)};
  // Needed by the getters but not tested again, since CheckInfo has already refused values of the
  // wrong type.
  bool ok = true;
  if (CFArrayRef layers = GetArray(info, kLayers, &ok)) {
    for (CFIndex i = 0, n = CFArrayGetCount(layers); i < n; ++i) {
      auto* layer = new CImageLayer();
      layer->Fill(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(layers, i)));
      // Appending keeps the stored order, and false keeps the layer's identifier. AddLayer
      // overwrites the layer's depth and colour space with the document's, so the mode has to be
      // set by now.
      AddLayer(layer, -1, false);
      layer->Release();
    }
  }
  if (CFDictionaryRef alpha = GetDict(info, kAlpha, &ok)) {
    auto* group = new CImageAlpha();
    group->Fill(alpha);
    SetAlphaGroup(group);
    group->Release();
  }
  for (auto [key, isNew] : {std::pair{kSelection, false}, std::pair{kNewSelection, true}}) {
    CFDictionaryRef dict = GetDict(info, key, &ok);
    if (!dict) continue;
    auto* group = new CImageSelection();
    group->Fill(dict);
    // The setter takes its own reference, so the one from new is released right after.
    isNew ? SetNewSelection(group) : SetSelection(group);
    group->Release();
  }
  return 0;
}
