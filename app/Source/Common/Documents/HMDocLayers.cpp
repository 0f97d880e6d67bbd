// The layered document's layer operations: by identifier for modules and tools, by index for
// the window and the snapshots; new, deleted and duplicated layers, pixel access and smart layers.
#include <CoreFoundation/CFNumber.h>

#include <cmath>

#include "HMDoc.h"
#include "HMEmitter.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "LayerUndoObject.h"
#include "LayerUndoObjectUtils.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {
// Every display facet at once.
constexpr QVPreviewDisplayModeFacet kHMDocAllFacets = static_cast<QVPreviewDisplayModeFacet>(-1);
// The facet read by the index getters that take no facet: IsLayerVisible() and GetLayerOpacity().
constexpr QVPreviewDisplayModeFacet kHMDocFirstFacet = static_cast<QVPreviewDisplayModeFacet>(1);
}  // namespace

// ---- by identifier ----

int HMDoc::layerCount() const { return fLayers ? static_cast<int>(CFArrayGetCount(fLayers)) : 0; }

// The range check lives here so that callers can pass an unchecked index, including the -1 of a
// failed search. Without a layer array the count is 0 and every index gives null. The pointer is
// lent, not retained.
HMLayer* HMDoc::GetLayer(int index) const {
  if (index < 0 || index >= layerCount()) return nullptr;
  return static_cast<HMLayer*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayers, index)));
}

// No layer gives 0 here, while the index searches answer -1.
int HMDoc::layerIDAtIndex(int index) const {
  HMLayer* layer = GetLayer(index);
  return layer ? layer->GetLayerID() : 0;
}

// A linear search in which the first match wins, so it relies on identifiers being unique within
// the document.
int HMDoc::indexOfLayerWithID(int id) const {
  for (int i = 0; i < layerCount(); ++i)
    if (GetLayer(i)->GetLayerID() == id) return i;
  return -1;
}

// An unknown identifier becomes index -1, which GetLayer() turns into null.
HMLayer* HMDoc::layerWithID(int id) const { return GetLayer(indexOfLayerWithID(id)); }

QString HMDoc::layerName(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->displayName() : QString();
}

void HMDoc::setLayerName(int id, const QString& name) {
  HMLayer* layer = layerWithID(id);
  if (!layer) return;
  CFStringRef text = QVQtCF::createString(name);
  layer->SetLayerName(text);
  if (text) CFRelease(text);
  fDirty = 1;
}

QVString HMDoc::layerNameQVString(int id) const {
  HMLayer* layer = layerWithID(id);
  CFStringRef name = layer ? layer->LayerName() : nullptr;
  return name ? QVString(name) : QVString();
}

void HMDoc::setLayerName(int id, const QVString& name) {
  HMLayer* layer = layerWithID(id);
  // A name that holds no string is ignored: the old name stays and the document is not marked
  // dirty.
  if (!layer || !name.toCFString()) return;
  layer->SetLayerName(name.toCFString());
  fDirty = 1;
}

uint32_t HMDoc::layerBlendMode(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetBlendMode() : 0;
}

bool HMDoc::layerVisible(int id, QVPreviewDisplayModeFacet facet) const {
  HMLayer* layer = layerWithID(id);
  return layer && layer->IsVisible(facet);
}

void HMDoc::setLayerVisible(int id, bool visible, QVPreviewDisplayModeFacet facet) {
  const int index = indexOfLayerWithID(id);
  // Goes through the index version, which also marks the document dirty.
  if (index >= 0) DoShowLayer(index, visible, facet, false);
}

int HMDoc::layerOpacity(int id, QVPreviewDisplayModeFacet facet) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetOpacity(facet) : 0;
}

void HMDoc::setLayerOpacity(int id, int opacity, QVPreviewDisplayModeFacet facet) {
  const int index = indexOfLayerWithID(id);
  if (index >= 0) DoOpacifyLayers({index}, {opacity}, false, false, facet);
}

bool HMDoc::isLayerSmart(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer && layer->isSmart();
}

QVOrientation HMDoc::getLayerOrientation(int id) const {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetOrientation() : QVOrientationIdentity();
}

void HMDoc::setLayerOrientation(int id, const QVOrientation& orientation) {
  if (HMLayer* layer = layerWithID(id)) layer->SetOrientation(orientation);
}

// The new identifier must not belong to another layer, since lookups by identifier stop at the
// first match. The layer keeps its index.
int HMDoc::changeLayerID(int id, int newID) {
  HMLayer* layer = layerWithID(id);
  if (!layer) return 1016;
  layer->SetLayerID(newID);
  return 0;
}

int HMDoc::makeNewLayer(const QVString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                        int& outID) {
  return makeNewLayer(QVQtCF::toQString(name.toCFString()), index, flags, image, rect, outID);
}

int HMDoc::makeNewLayer(const QString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                        int& outID) {
  static const char* const kTrace = "HMDoc::createNewLayer() There was an creating a new layer";
  outID = 0;
  if (!fNativeDoc) {
    HM_LAYERS_FAIL(1026, kTrace);
    return 1026;
  }
  // -1 means append. With three layers, -1 to 3 are accepted, and both -1 and 3 put the new layer
  // last.
  if (index < -1 || index > layerCount()) {
    HM_LAYERS_FAIL(1005, kTrace);
    return 1005;
  }
  QVRef<HMLayer> layer(new HMLayer());
  // Without a rectangle the layer covers the whole document.
  const _QVRect bounds = rect ? *rect : QVDocGetBounds(fNativeDoc);
  // A layer made without an image is cleared to transparent below, which takes an alpha channel:
  // it gets one unless its image is to stay as created.
  const bool transparent = (flags & 16) != 0 || (image ? QVImageGetTransparency(image) != 0 : (flags & 2) == 0);
  CFStringRef text = QVQtCF::createString(name);
  QVLayerRef core = QVLayerCreateWithParams(text, QVDocGetColorSpaceType(fNativeDoc), QVDocGetDepth(fNativeDoc), bounds,
                                            transparent ? 1 : 0, 0);
  if (text) CFRelease(text);
  if (!core) {
    HM_LAYERS_FAIL(1002, kTrace);
    return 1002;
  }
  if (image) QVLayerSetImage(core, image);
  int err = layer->Initialize(core, (flags & 8) != 0, false);
  // The layer holds the core layer from Initialize() on, as the later GetLayerRef() calls rely on,
  // so the reference from the create call is given up here, on success and failure alike.
  QVLayerRelease(core);
  if (err != 0) {
    HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  if (flags & 4) layer->setFilter(true);
  // Without an image, flags 0 gives an alpha channel and a cleared layer; flags 2 gives neither;
  // flags 18 (16 and 2) gives the alpha channel but leaves the pixels as created.
  if (!image && !(flags & 2)) QVImageFillTransparent(QVLayerGetImage(layer->GetLayerRef()));
  // The layer joins the document only once its pixels and filter mark are ready, so the earlier
  // error returns leave the layer list untouched.
  err = DoAddLayer(layer.get(), index == -1 ? layerCount() : index, false, false);
  if (err != 0) {
    HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  QVLayerSetDirty(layer->GetLayerRef(), true);
  // Read only after the add has succeeded; on every failure outID stays 0.
  outID = layer->GetLayerID();
  setTarget(layer.get());
  return 0;
}

int HMDoc::updateLayerWithNewImage(int id, QVImageRef image, const _QVRect& rect) {
  HMLayer* layer = layerWithID(id);
  return layer ? layer->UpdateWithNewImage(image, rect) : -1;
}

int HMDoc::deleteLayer(int id) {
  const int index = indexOfLayerWithID(id);
  if (index < 0) return -1;
  DoDeleteLayer(GetLayer(index), index);
  // The count is taken again because the list has shrunk. Of three layers, deleting index 0 makes
  // the new index 0 the target; deleting index 2 leaves two layers, so the target becomes index 1.
  const int count = layerCount();
  if (count == 0)
    setTarget(nullptr);
  else
    setTarget(GetLayer(index < count ? index : count - 1));
  return 0;
}

int HMDoc::duplicateLayer(int id, int& outNewID) {
  std::deque<int> made;
  const int err = duplicateLayers(std::deque<int>{id}, made);
  // 0 tells the caller that no copy was made.
  outNewID = made.empty() ? 0 : made.front();
  return err;
}

int HMDoc::duplicateLayers(const QList<int>& ids, QList<int>& outNewIDs) {
  std::deque<int> made;
  const int err = duplicateLayers(std::deque<int>(ids.begin(), ids.end()), made);
  // Appends to the caller's list without clearing it first.
  for (int id : made) outNewIDs.append(id);
  return err;
}

int HMDoc::duplicateLayers(const std::deque<int>& ids, std::deque<int>& outNewIDs) {
  return duplicateLayersAt(ids, outNewIDs, false);
}

int HMDoc::duplicateLayersAt(const std::deque<int>& ids, std::deque<int>& outNewIDs, bool announce) {
  // All identifiers are checked before anything is copied, so one unknown entry leaves the
  // document as it was.
  for (int id : ids)
    if (indexOfLayerWithID(id) < 0) return -1;  // a layer no one has is refused, never copied
  CFArrayRef snapshots = LayerUndoObjectUtils::CreateUndoObjectArrayForIds(ids, this);
  if (!snapshots) return 0;
  const CFIndex count = CFArrayGetCount(snapshots);
  auto indexAt = [snapshots](CFIndex i) {
    return static_cast<const LayerUndoObject*>(CFArrayGetValueAtIndex(snapshots, i))->layerIndex();
  };
  // The first snapshot must have the lowest index: every copy goes in at this one position, and
  // the source arithmetic below holds only if no source lies before it.
  const int insertion = indexAt(0);
  CFMutableArrayRef copies = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  int err = 0;
  for (CFIndex i = count - 1; i >= 0; --i) {
    // The snapshots keep the indexes from before the first copy, so each is shifted by the copies
    // already inserted. With A B C D and sources 1 and 3, D is copied to index 1, giving A D' B C
    // D. B is then found at 1 + 1 = 2 and copied to index 1, giving A B' D' B C D.
    const int source = indexAt(i) + static_cast<int>(CFArrayGetCount(copies));
    HMLayer* original = GetLayer(source);
    HMLayer* copy = nullptr;
    err = original ? original->CreateCopy(copy) : 1016;
    if (err != 0) break;
    CFArrayAppendValue(copies, copy);
    // The copies array holds the layer from here on, so the reference from CreateCopy() can go
    // before the layer is added.
    copy->Release();
    err = DoAddLayer(copy, insertion, false, false);
    if (err != 0) break;
    // The loop runs backwards, so identifiers come out in reverse: for sources 1 and 3, the copy
    // of 3 is first.
    outNewIDs.push_back(copy->GetLayerID());
  }
  const int made = static_cast<int>(CFArrayGetCount(copies));
  CFRelease(copies);
  CFRelease(snapshots);
  // The views are told only when this runs on the hub thread and the caller asked for it.
  if (announce && made > 0 && HMEmitter::onHubThread())
    HMEmitter::getSharedInstance()->emitLayersAdded(fDocID, insertion, made, true);
  if (err != 0) {
    HM_LAYERS_FAIL(err, "HMDoc::duplicateLayers() ");
    return err;
  }
  // After the loop this index holds the copy of the first source, which becomes the target.
  SetTargetLayer(insertion);
  return 0;
}

int HMDoc::addLayerCopies(CFArrayRef copies, int index, bool announce) {
  const CFIndex count = copies ? CFArrayGetCount(copies) : 0;
  // Inserting backwards at one fixed index keeps the order of the array: for X and Y at index 2, Y
  // goes in first and X then pushes it to 3. A null array counts as empty.
  for (CFIndex i = count - 1; i >= 0; --i) {
    auto* copy = static_cast<HMLayer*>(const_cast<void*>(CFArrayGetValueAtIndex(copies, i)));
    const int err = DoAddLayer(copy, index, false, false);
    if (err != 0) return err;
  }
  if (announce && count > 0 && HMEmitter::onHubThread())
    HMEmitter::getSharedInstance()->emitLayersAdded(fDocID, index, static_cast<int>(count), true);
  return 0;
}

int HMDoc::layerPixels(int id, int32_t mip, KTZPixelOption option, QVImageRef& image) {
  return layerPixels2(id, mip, option, 0, image);
}

int HMDoc::layerPixels2(int id, int32_t mip, KTZPixelOption option, uint32_t dataSourceFlags, QVImageRef& image) {
  // The lock is held until return, so the mutable step, the fetch and the dirty mark of one call
  // are not interleaved with those of another.
  StMutexLocker lock(fPixelLock);
  image = nullptr;
  HMLayer* layer = layerWithID(id);
  if (!layer) return -1;
  int err = 0;
  // Must come before the fetch, so that a writer gets the image of the layer after it was made
  // mutable, not the one before.
  if (option == kKTZPixelOptionWrite) err = layer->MakeMutable();
  if (err == 0) err = layer->GetImageForMipLevel(mip, dataSourceFlags, image);
  if (err != 0) {
    image = nullptr;
    HM_LAYERS_FAIL(err, " HMDoc::layerPixels() ");
    return err;
  }
  // Marked only for a write that succeeded; reading leaves the layer's dirty state alone.
  if (option == kKTZPixelOptionWrite) QVLayerSetDirty(layer->GetLayerRef(), true);
  return 0;
}

int HMDoc::layerImagePixelsChanged(int id, const _QVRect& rect, KTZPixelsChangedOptions option) {
  HMLayer* layer = layerWithID(id);
  if (!layer) return 1016;
  // Any option other than these two changes nothing and still returns 0.
  if (option == kKTZPixelsChangedAll)
    layer->MarkAllImageMipsForRebuild();
  else if (option == kKTZPixelsChangedRect)
    layer->RebuildImageRectInMips(rect);
  return 0;
}

int HMDoc::layerMaskPixelsChanged(int id, int maskID, const _QVRect& rect, KTZPixelsChangedOptions option) {
  return layerMaskPixelsChangedAtMip(id, maskID, rect, 0, option);
}

int HMDoc::layerMaskPixelsChangedAtMip(int id, int maskID, const _QVRect& rect, int32_t mip,
                                       KTZPixelsChangedOptions option) {
  HMLayer* layer = layerWithID(id);
  // Both the layer and the mask must exist; either one missing gives 1016.
  if (!layer || !layer->GetMaskWithID(maskID)) return 1016;
  if (option == kKTZPixelsChangedAll)
    layer->MarkAllMaskMipsForRebuild(maskID);
  else if (option == kKTZPixelsChangedRect)
    layer->RebuildMaskRectInMipsFromMip(rect, maskID, mip);
  return 0;
}

// ---- by index ----

int HMDoc::getKTZLayerID(int id) const {
  // Returns the same identifier when a layer has it, otherwise -1, so it also serves as an
  // existence test.
  HMLayer* layer = layerWithID(id);
  return layer ? layer->GetLayerID() : -1;
}

int HMDoc::indexOfLayer(const HMLayer* layer) const {
  // Compares pointers, not identifiers, so a copy of a layer is not found in its place.
  for (int i = 0; i < layerCount(); ++i)
    if (GetLayer(i) == layer) return i;
  return -1;
}

bool HMDoc::setLayerRef(HMLayer* layer, int index) {
  // An index equal to the layer count is allowed and appends.
  if (!layer || index < 0 || index > layerCount()) return false;
  // Only the layer array and the layer's parent change here; this method neither touches the
  // native document nor marks this one dirty.
  CFArrayInsertValueAtIndex(fLayers, index, layer);
  layer->setParent(this);
  return true;
}

// The caller owns the returned array and must release it. It is a snapshot: later changes to the
// layers do not reach it.
CFArrayRef HMDoc::getLayerIDOrder() const {
  CFMutableArrayRef order = CFArrayCreateMutable(kCFAllocatorDefault, layerCount(), &kCFTypeArrayCallBacks);
  for (int i = 0; i < layerCount(); ++i) {
    const int32_t id = GetLayer(i)->GetLayerID();
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &id);
    CFArrayAppendValue(order, number);
    // The array has its own reference to the number, so the one from the create call is dropped.
    CFRelease(number);
  }
  return order;
}

bool HMDoc::IsLayerVisible(int index) const {
  HMLayer* layer = GetLayer(index);
  return layer && layer->IsVisible(kHMDocFirstFacet);
}

void HMDoc::DoShowLayer(int index, bool visible, QVPreviewDisplayModeFacet facet, bool) {
  HMLayer* layer = GetLayer(index);
  if (!layer) return;
  // The document is marked dirty even if the layer already had this visibility; a missing layer
  // returns before that.
  layer->SetIsVisible(visible, facet, false);
  fDirty = 1;
}

void HMDoc::SetLayerOpacity(int index, int opacity, QVPreviewDisplayModeFacet facet, bool flag) {
  // Leaves the dirty mark alone, unlike DoOpacifyLayers().
  if (HMLayer* layer = GetLayer(index)) layer->SetOpacity(opacity, facet, flag);
}

int HMDoc::GetLayerOpacity(int index) const {
  HMLayer* layer = GetLayer(index);
  return layer ? layer->GetOpacity(kHMDocFirstFacet) : 0;
}

void HMDoc::DoOpacifyLayers(const QList<int>& indexes, const QList<int>& opacities, bool, bool flagB,
                            QVPreviewDisplayModeFacet facet) {
  // Indexes and opacities are taken in pairs up to the end of the shorter list: three indexes with
  // two opacities leave the third layer as it was. Indexes without a layer are skipped.
  for (qsizetype i = 0; i < indexes.size() && i < opacities.size(); ++i)
    if (HMLayer* layer = GetLayer(indexes.at(i))) layer->SetOpacity(opacities.at(i), facet, flagB);
  fDirty = 1;
}

uint32_t HMDoc::GetLayerBlendMode(int index) const {
  HMLayer* layer = GetLayer(index);
  return layer ? layer->GetBlendMode() : 0;
}

void HMDoc::SetLayerBlendMode(int index, uint32_t mode, bool flag) {
  HMLayer* layer = GetLayer(index);
  if (!layer) return;
  // Compared before the mode is set, since afterwards the two would no longer show a difference.
  const bool changed = layer->GetBlendMode() != mode;
  layer->SetBlendMode(mode, flag);
  // With flag true the change is applied without marking the document dirty.
  if (!flag && changed) fDirty = 1;
}

void HMDoc::BlendLayer(int index, uint32_t mode, bool flag) {
  // Acts only when flag is true and passes true on, so a blend made this way does not mark the
  // document dirty.
  if (flag) SetLayerBlendMode(index, mode, true);
}

void HMDoc::DoBlendLayer(int index, uint32_t mode, bool, bool flagB) { SetLayerBlendMode(index, mode, flagB); }

void HMDoc::normalizeLayerVisibiltyFacets() {
  for (int i = 0; i < layerCount(); ++i) {
    HMLayer* layer = GetLayer(i);
    // The core layer's single visible state is written to all facets, replacing values that
    // differed between them.
    layer->SetIsVisible(QVLayerGetVisible(layer->GetLayerRef()) != 0, kHMDocAllFacets, false);
  }
}

void HMDoc::InitializeLayerOrientations() {
  fLayerOrientations.clear();
  // Keyed by identifier rather than index, so an entry still fits its layer after reordering.
  for (int i = 0; i < layerCount(); ++i) fLayerOrientations[GetLayer(i)->GetLayerID()] = GetLayer(i)->GetOrientation();
}

QVAffineTransform HMDoc::OrientationToTransform(const QVOrientation& orientation) {
  return HMLayer::OrientationToTransform(orientation);
}

bool HMDoc::AreTransformsEqual(const QVAffineTransform& a, const QVAffineTransform& b) {
  // Both sides are narrowed to float first, so a difference too small for a float, such as 1.0
  // against 1.000000000001, counts as equal.
  const float left[6] = {static_cast<float>(a.a), static_cast<float>(a.b),  static_cast<float>(a.c),
                         static_cast<float>(a.d), static_cast<float>(a.tx), static_cast<float>(a.ty)};
  const float right[6] = {static_cast<float>(b.a), static_cast<float>(b.b),  static_cast<float>(b.c),
                          static_cast<float>(b.d), static_cast<float>(b.tx), static_cast<float>(b.ty)};
  for (int i = 0; i < 6; ++i)
    if (!(left[i] == right[i])) return false;
  return true;
}

int HMDoc::SetLayerSmart(int index, bool smart) {
  HMLayer* layer = GetLayer(index);
  // A missing layer, or one already in the wanted state, counts as success.
  if (!layer || layer->isSmart() == smart) return 0;
  if (smart) return layer->makeSmart();
  // Smart is turned off by giving the layer a fresh info made with 0 and no data.
  QVLayerSmartInfoRef info = QVLayerSmartInfoCreateWithParams(0, nullptr);
  layer->setSmart(info);
  if (info) QVLayerSmartInfoRelease(info);
  return 0;
}

int HMDoc::SimplifyAllSmartLayers() {
  for (int i = 0; i < layerCount(); ++i) {
    if (!GetLayer(i)->isSmart()) continue;
    // Stops at the first error; layers handled before it stay simplified.
    const int err = SetLayerSmart(i, false);
    if (err != 0) return err;
  }
  return 0;
}

int HMDoc::MakeTargetLayerSmart() {
  // No target layer is not an error. A 1007 from makeSmart() is returned to the caller but not
  // logged.
  if (!fTargetLayer) return 0;
  const int err = fTargetLayer->makeSmart();
  if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDoc::MakeTargetLayerSmart() ");
  return err;
}

bool HMDoc::hasSmartLayers() const {
  for (int i = 0; i < layerCount(); ++i)
    if (GetLayer(i)->isSmart()) return true;
  return false;
}

int HMDoc::createDocWithLayerIndex(int index, QVDocRef& outDoc) const {
  outDoc = nullptr;
  HMLayer* layer = GetLayer(index);
  if (!layer || !fNativeDoc) return 1005;
  QVDocRef doc = nullptr;
  int err = QVDocCreateEmptyLayerDoc(fNativeDoc, &doc);
  // Success without a document is turned into an error, so the code below can rely on doc.
  if (err == 0 && !doc) err = 1026;
  QVLayerRef copy = nullptr;
  if (err == 0) err = QVLayerCreateCopy(layer->GetLayerRef(), &copy);
  if (err != 0) {
    // The empty document may already exist when copying the layer fails, so it is released here;
    // outDoc is still null.
    if (doc) QVDocRelease(doc);
    return err;
  }
  QVDocAddLayer(doc, copy, 0, 1);
  QVLayerRelease(copy);
  // The caller receives the reference from the create call and must release the document.
  outDoc = doc;
  return 0;
}
