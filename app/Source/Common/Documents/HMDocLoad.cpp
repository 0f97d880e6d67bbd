// The layered document's loading: a core document into the layers (new, reload, layers to
// add), unique layer names, depth normalisation, the default colour profile and layer removal.
#include <QSet>
#include <QString>

#include "HMDoc.h"
#include "HMDocModelMsg.h"
#include "HMEmitter.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "HMSettings.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {

// Releases a core document at the end of a scope.
struct HMDocLoadHolder {
  // Starts null, so a return before the document is made releases nothing. The calls below fill it
  // directly as their out argument, and the holder then owns that one reference.
  QVDocRef doc = nullptr;
  ~HMDocLoadHolder() {
    if (doc) QVDocRelease(doc);
  }
};

// Hands the code back unchanged, so a caller can log and return in one statement. The same failure
// is logged again at each level it passes through.
int HMDocLoadFail(int code, const char* trace) {
  HM_LAYERS_FAIL(code, trace);
  return code;
}

}  // namespace

// Works in a fixed order: clear the old layers, normalise the incoming document, settle the core
// document, match the depth, take the raw data, then add the layers. Returns 0 or the first
// failing step's code. Steps already taken are not undone, so a failed reload leaves the document
// without its former layers. The incoming document stays the caller's, because only the copies
// made here are released.
int HMDoc::loadNativeDoc(QVDocRef doc, HMDocLoadStatus status, int index, KTZPreviewer previewer, bool takeComposite) {
  static const char* const kTrace = "HMDoc::loadNativeDoc() ";
  if (!doc) return HMDocLoadFail(1026, kTrace);

  // The target is remembered as an index because the layers added later can be new objects made by
  // the conversions. A position still fits them where a layer reference would not. -1 means the
  // incoming document has no target.
  QVLayerRef incomingTarget = QVDocGetTargetLayer(doc);
  const int targetIndex = incomingTarget ? QVDocGetIndexOfLayer(doc, incomingTarget) : -1;

  if ((status == kHMDocLoadNew || status == kHMDocLoadReload) && layerCount() > 0) {
    // Taken before the deletion, since both messages must report how many layers went and
    // layerCount() has dropped by the time the second one is built.
    const int count = layerCount();
    // A document loaded on a batch command's thread belongs to that thread alone: no view holds
    // it, so it announces nothing on the main thread's hub.
    const bool announce = HMEmitter::onHubThread();
    HMDocModelMsg before(kHMDocModelLayersWillBeRemoved, fDocID, 0, 0, count);
    if (announce) HMEmitter::getSharedInstance()->emitDocModelMsg(before);
    DeleteAll();
    ClearTargetLayer();
    HMDocModelMsg after(kHMDocModelLayersRemoved, fDocID, 0, 0, count);
    if (announce) HMEmitter::getSharedInstance()->emitDocModelMsg(after);
  }

  // Read from the incoming document, before normalising or depth matching can give the layers
  // another depth.
  fOriginalDepth = static_cast<uint32_t>(QVDocGetOriginalDepth(doc));

  HMDocLoadHolder normalized;
  int err = QVDocCreateNormalizedDoc(doc, false, &normalized.doc);
  // Success without a document counts as a failure, so the code below can use the result without
  // another null test.
  if (err == 0 && !normalized.doc) err = 1026;
  if (err != 0) return HMDocLoadFail(err, kTrace);

  HMSettings* settings = HMSettings::sharedInstance();
  // Must come before the branches below: a new document is modelled on the normalised one, and
  // added layers are converted from its profile. Both need the default already filled in.
  setDefaultColorProfileIfNecessary(normalized.doc, settings ? settings->workingColorSpace() : QString());

  if (status == kHMDocLoadNew) {
    // Only a new load replaces the core document. A reload keeps the existing one and refills it,
    // and adding layers extends it.
    if (fNativeDoc) QVDocRelease(fNativeDoc);
    fNativeDoc = nullptr;
    err = QVDocCreateEmptyLayerDoc(normalized.doc, &fNativeDoc);
    if (err == 0 && !fNativeDoc) err = 1026;
    if (err != 0) return HMDocLoadFail(err, kTrace);
    // The composite comes from the document as it was passed in, not from its normalised copy.
    if (takeComposite) QVDocSetCompositeImage(fNativeDoc, QVDocGetCompositeOrFirstLayerImage(doc));
    if (CFURLRef url = QVDocGetPath(fNativeDoc)) {
      CFStringRef extension = CFURLCopyPathExtension(url);
      // A path with an extension, such as one ending in ".psd", marks the document as titled.
      // Without a path or an extension the flag keeps its earlier value.
      if (extension && CFStringGetLength(extension) > 0) fUntitled = false;
      if (extension) CFRelease(extension);
    }
  } else if (status == kHMDocLoadAddLayers) {
    if (!fNativeDoc) return HMDocLoadFail(1026, kTrace);
    // Added layers take on this document's profile before they are inserted, so that their colours
    // fit the layers already here. The private normalised copy is converted, not the caller's
    // document.
    err = QVDocConvertColorProfile(normalized.doc, colorProfile(), nullptr);
    if (err != 0) return HMDocLoadFail(err, kTrace);
  }
  // Catches a reload with no core document to refill; the other two cases have already made sure
  // of theirs.
  if (!fNativeDoc) return HMDocLoadFail(1026, kTrace);

  HMDocLoadHolder sameDepth;
  // When the depths already agree this is just a second reference to the normalised document, so
  // both holders can release without regard to which case applied.
  err = CreateNormalizedBitDepthDoc(normalized.doc, depth(), sameDepth.doc);
  if (err != 0) return HMDocLoadFail(err, kTrace);

  if (fRawData) QVDocRawDataRelease(fRawData);
  fRawData = nullptr;
  QVDocRawDataRef raw = nullptr;
  err = QVDocGetRawData(doc, &raw);
  if (err != 0) return HMDocLoadFail(err, kTrace);
  // The reference from the getter is treated as borrowed, so one is taken here to match the
  // release above on the next load. A document without raw data leaves the field null.
  if (raw) fRawData = QVDocRawDataRetain(raw);

  // A previewer that draws from raw data would take no layer objects; none does here.
  if (previewer == kKTZPreviewerMain && stagedForGPU()) return 0;

  // Only a reload keeps the layer identifiers, so that what refers to a layer by its identifier
  // can still find it after the refill.
  err = loadLayers(sameDepth.doc, status, index, status == kHMDocLoadReload);
  if (err != 0) return HMDocLoadFail(err, kTrace);

  int target = targetIndex;
  // When the incoming document names no target and none is set here, a new load falls back to the
  // target of the core document just filled.
  if (status == kHMDocLoadNew && target < 0 && !fTargetLayer) {
    QVLayerRef own = QVDocGetTargetLayer(fNativeDoc);
    if (own) target = QVDocGetIndexOfLayer(fNativeDoc, own);
  }
  if (status == kHMDocLoadReload) {
    // The kept core document still has the bounds from before the reload, so they are replaced by
    // the new ones. The thumbnails are cleared so that they are drawn again.
    QVDocSetBounds(fNativeDoc, QVDocGetBounds(normalized.doc));
    for (int i = layerCount() - 1; i >= 0; --i) GetLayer(i)->ClearThumbnail();
  }
  if (status == kHMDocLoadNew && target >= 0) SetTargetLayer(target);
  return 0;
}

// Wraps each core layer in an HMLayer and hands it to DoAddLayer, stopping at the first failure;
// layers added before it stay. A null document loads nothing and returns 0.
int HMDoc::loadLayers(QVDocRef doc, HMDocLoadStatus status, int index, bool keepIDs) {
  static const char* const kTrace = "HMDoc::loadLayers() There was an issue loading layers";
  // Fixed before the loop, so the layers keep their order: with index 2, three layers land at 2, 3
  // and 4. A negative index starts at the current end, and each later position is then again the
  // end.
  const int base = index >= 0 ? index : layerCount();
  const int32_t count = doc ? QVDocGetLayerCount(doc) : 0;
  int err = 0;
  for (int32_t i = 0; i < count; ++i) {
    QVRef<HMLayer> layer(new HMLayer());
    err = layer->Initialize(QVDocGetLayerAtIndex(doc, i), false, false);
    if (err != 0) {
      QVLogWithParams(3, CFSTR("Layers"), err, CFSTR("%@"), CFSTR("    layer->Initialize failed"));
      break;
    }
    err = DoAddLayer(layer.get(), base + i, false, keepIDs);
    if (err != 0) break;
  }
  if (err != 0) return HMDocLoadFail(err, kTrace);
  // DoAddLayer marks the document dirty for each layer. A newly loaded document has no edits, so
  // the mark is taken back, while a reload or added layers leave it set.
  if (status == kHMDocLoadNew) fDirty = 0;
  return 0;
}

// Keeps two lists in step: the HMLayer array and the core document's own layers. Both must receive
// the layer at the same place, or later look-ups by index would pair the wrong ones.
int HMDoc::DoAddLayer(HMLayer* layer, int index, bool announce, bool keepIDs) {
  if (!layer || index < 0 || !fNativeDoc) return HMDocLoadFail(1005, "HMDoc::DoAddLayer() ");
  QVLayerRef core = layer->GetLayerRef();
  // Done before the layer joins the list, so its name is compared with those of the layers already
  // there.
  giveLayerUniqueName(core);
  layer->setParent(this);
  // An index past the end appends, so the announced position is corrected to the real one: index 9
  // with 3 layers is announced as 3.
  int position = index;
  if (index < layerCount()) {
    CFArrayInsertValueAtIndex(fLayers, index, layer);
    QVDocAddLayer(fNativeDoc, core, index, keepIDs ? 1 : 0);
  } else {
    position = layerCount();
    CFArrayAppendValue(fLayers, layer);
    QVDocAddLayer(fNativeDoc, core, -1, keepIDs ? 1 : 0);
  }
  layer->SetLayerID(layer->GetLayerID());
  fDirty = 1;
  if (announce && HMEmitter::onHubThread()) HMEmitter::getSharedInstance()->emitLayersAdded(fDocID, position, 1, false);
  return 0;
}

// Changes the name only when another layer already shows the same one; empty names are left alone.
// The layer itself is skipped, so the method also works for one that is already listed.
void HMDoc::giveLayerUniqueName(QVLayerRef coreLayer) const {
  if (!coreLayer) return;
  const QString name = QVQtCF::toQString(QVLayerGetName(coreLayer));
  QSet<QString> names;
  for (int i = 0; i < layerCount(); ++i) {
    HMLayer* other = GetLayer(i);
    if (other->GetLayerRef() == coreLayer) continue;
    names.insert(other->displayName());
  }
  if (name.isEmpty() || !names.contains(name)) return;

  // "Base 12": the text before the one space and the digits after it; else the whole name, 1.
  QString base = name;
  // With "Base 12" taken, 12 is tried first and found in use, giving "Base 13". A plain "Base"
  // becomes "Base 1", and "12", with no text before its digits, becomes "12 1".
  qint64 number = 1;
  qsizetype digits = 0;
  while (digits < name.size() && name.at(name.size() - 1 - digits) >= QLatin1Char('0') &&
         name.at(name.size() - 1 - digits) <= QLatin1Char('9'))
    ++digits;
  const qsizetype space = name.size() - 1 - digits;
  // Nine digits at most keep the number well inside 64 bits. A longer run of digits is treated as
  // part of the name and gets a new number after it.
  if (digits > 0 && space >= 1 && name.at(space) == QLatin1Char(' ') && digits <= 9) {
    base = name.left(space);
    number = name.mid(space + 1).toLongLong();
  }
  QString candidate;
  do {
    candidate = QStringLiteral("%1 %2").arg(base).arg(number++);
  } while (names.contains(candidate));
  CFStringRef text = QVQtCF::createString(candidate);
  QVLayerSetName(coreLayer, text);
  if (text) CFRelease(text);
}

// Builds a new layer with the same name and bounds, then converts the image and the mask to the
// depth. On success the caller owns the one reference in outLayer; on failure it is null and the
// partly built layer is released.
int HMDoc::CreateNormalizedLayer(QVLayerRef layer, int32_t colorSpace, int32_t depth, QVLayerRef& outLayer) {
  static const char* const kTrace = "HMDoc::CreateNormalizedLayer()";
  outLayer = nullptr;
  CFArrayRef transparencies = QVLayerGetTransparencies(layer);
  const int32_t transparent = transparencies && CFArrayGetCount(transparencies) > 0 ? 1 : 0;
  QVLayerRef result =
      QVLayerCreateWithParams(QVLayerGetName(layer), colorSpace, depth, QVLayerGetBounds(layer), transparent, 0);
  if (!result) return HMDocLoadFail(1002, kTrace);
  int err = 0;
  // A layer may not have its image yet, so it is made first; the conversion below needs one.
  if (!QVLayerGetImage(layer)) err = QVLayerCreateImage(layer);
  QVImageRef converted = nullptr;
  if (err == 0) err = QVImageConvertToDepth(QVLayerGetImage(layer), depth, &converted);
  if (err == 0) {
    QVLayerSetImage(result, converted);
    QVImageRelease(converted);
  }
  QVMaskRef mask = QVLayerGetLayerMask(layer);
  if (err == 0 && mask && QVMaskGetImage(mask)) {
    QVImageRef maskImage = nullptr;
    err = QVImageConvertToDepth(QVMaskGetImage(mask), depth, &maskImage);
    if (err == 0) {
      err = QVLayerCreateLayerMask2(result, maskImage);
      QVImageRelease(maskImage);
    }
  }
  if (err != 0) {
    QVLayerRelease(result);
    return HMDocLoadFail(err, kTrace);
  }
  outLayer = result;
  return 0;
}

// Gives the caller a reference to release in both cases: the same document retained when the depth
// fits, else a converted copy. Colour space, resolution, bounds and profile carry over, so only
// the depth differs.
int HMDoc::CreateNormalizedBitDepthDoc(QVDocRef doc, int32_t depth, QVDocRef& outDoc) {
  static const char* const kTrace = "HMDoc::CreateNormalizedBitDepthDoc() ";
  outDoc = nullptr;
  if (!doc) return HMDocLoadFail(1026, kTrace);
  if (QVDocGetDepth(doc) == depth) {
    outDoc = QVDocRetain(doc);
    return 0;
  }
  const int32_t space = QVDocGetColorSpaceType(doc);
  QVDocRef result = QVDocCreateWithParams(QVDocGetBounds(doc), space, depth, QVDocGetImagePlanes(doc),
                                          QVDocGetDensityUnit(doc), QVDocGetDensityX(doc), QVDocGetDensityY(doc));
  if (!result) return HMDocLoadFail(1002, kTrace);
  QVDocSetColorProfile(result, QVDocGetColorProfile(doc));
  for (int32_t i = 0; i < QVDocGetLayerCount(doc); ++i) {
    QVLayerRef layer = nullptr;
    const int err = CreateNormalizedLayer(QVDocGetLayerAtIndex(doc, i), space, depth, layer);
    if (err != 0) {
      QVDocRelease(result);
      return HMDocLoadFail(err, kTrace);
    }
    // Appending keeps the layer order. The last argument is the one DoAddLayer sets to keep
    // identifiers, so they survive the conversion for a reload.
    QVDocAddLayer(result, layer, -1, 1);
    QVLayerRelease(layer);
  }
  outDoc = result;
  return 0;
}

// Acts when the document has no profile, or when its profile has neither data nor an ICC name and
// a working space is set. The result is 0 even when the fallback was used, so loading goes on.
int HMDoc::setDefaultColorProfileIfNecessary(QVDocRef doc, const QString& workingSpace) {
  if (!doc) return 0;
  QVColorProfileRef existing = QVDocGetColorProfile(doc);
  bool needed = !existing;
  if (existing && !QVColorProfileGetData(existing)) {
    // Tried only when the profile holds no data of its own: one that can still produce ICC data,
    // or at least has an ICC name, is kept.
    CFDataRef icc = QVColorProfileCreateICCData(existing);
    CFStringRef iccName = QVColorProfileGetICCName(existing);
    needed = !icc && !(iccName && CFStringGetLength(iccName) > 0) && !workingSpace.isEmpty();
    if (icc) CFRelease(icc);
  }
  if (!needed) return 0;
  QVColorProfileRef profile = nullptr;
  CFStringRef name = QVQtCF::createString(workingSpace);
  const int err = name ? QVColorProfileCreateWithName(name, &profile) : 1005;
  if (name) CFRelease(name);
  if (err != 0 || !profile) {
    // Never a blank profile: the standard sRGB profile stands in for a working space that
    // cannot be made.
    if (profile) QVColorProfileRelease(profile);
    HM_LAYERS_FAIL(err != 0 ? err : 1016, "HMDoc::setDefaultColorProfileIfNecessary() working space, sRGB used");
    profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  }
  if (profile) {
    QVDocSetColorProfile(doc, profile);
    QVColorProfileRelease(profile);
  }
  return 0;
}

// An index out of range is ignored and reported as 0. The array removal comes after the last use
// of the layer, since it may drop the final reference.
int HMDoc::DoDeleteLayer(HMLayer* layer, int index) {
  if (!layer || index < 0 || index >= layerCount()) return 0;
  if (fNativeDoc) QVDocRemoveLayer(fNativeDoc, layer->GetLayerRef());
  if (fTargetLayer == layer) setTarget(nullptr);
  if (layer->parent() == this) layer->setParent(nullptr);
  CFArrayRemoveValueAtIndex(fLayers, index);
  fDirty = 1;
  return 0;
}

void HMDoc::DeleteAll() {
  // Runs from the top down, so a removal does not shift the layers still to be visited.
  for (int i = layerCount() - 1; i >= 0; --i) DoDeleteLayer(GetLayer(i), i);
}
