// The exported whole-document operations: copies and derived documents, geometry, colour
// conversion, proxies, smart layers, previews and the files being read.
#include "DocHandles.h"
#include "DocInProgressSlots.h"
#include "DocOps.h"
#include "QVDoc.h"
#include "SmartRSRC.h"

namespace {

// Hands a new document out through the C out-parameter (emptied first).
template <class Make>
int HandOutDoc(QVDocRef* outDoc, Make&& make) {
  *outDoc = nullptr;
  return QVGuard([&] {
    // Starts as null so that a maker failing before it stores anything gives the caller a null
    // document, not an undefined pointer.
    CImageDoc* made = nullptr;
    // The code is kept until the pointer has been handed over. If the maker throws, the hand-over
    // is skipped and the caller's variable keeps the null written before the guard. If it returns
    // an error after storing a document, both reach the caller.
    int err = make(&made);
    *outDoc = Ref(made);
    return err;
  });
}

// A missing document or out-parameter: 1026, logged, for the proxy and smart-photo functions.
int MissingDocument() {
  // Keeps the logged code and the returned code the same, so callers can return this result
  // directly.
  QV_LOG_EVENT(kQVDocErrNoReaderOrDocument);
  return kQVDocErrNoReaderOrDocument;
}

}  // namespace

// ---- copies and derived documents ----

int QVDocCreateCopy(QVDocRef doc, QVDocRef* outCopy) {
  // The out-parameter is checked before it is written, then emptied before the document is
  // checked. With a missing document the caller therefore gets the bad-parameter code and a null
  // copy, never a stale pointer.
  QV_REQUIRE_ARG(outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  // The false flag asks DocCreateCopy for the ordinary copy; QVDocCreateShallowCopy differs only
  // in passing true.
  return HandOutDoc(outCopy, [&](CImageDoc** out) { return DocCreateCopy(Of(doc), false, out); });
}

int QVDocCreateShallowCopy(QVDocRef doc, QVDocRef* outCopy) {
  QV_REQUIRE_ARG(outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return HandOutDoc(outCopy, [&](CImageDoc** out) { return DocCreateCopy(Of(doc), true, out); });
}

int QVDocCreateEmptyLayerDoc(QVDocRef doc, QVDocRef* outDoc) {
  QV_REQUIRE_ARG(outDoc, kQVResultBadParam);
  *outDoc = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return HandOutDoc(outDoc, [&](CImageDoc** out) {
    *out = DocCreateEmptyLayerDoc(Of(doc));
    // This maker returns its document directly and has no code of its own, so the result is 0
    // unless something throws. The caller should look at the document as well.
    return 0;
  });
}

int QVDocCreateNormalizedDoc(QVDocRef doc, bool force, QVDocRef* outDoc) {
  QV_REQUIRE_ARG(outDoc, kQVResultBadParam);
  *outDoc = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return HandOutDoc(outDoc, [&](CImageDoc** out) { return DocCreateNormalizedDoc(Of(doc), force, out); });
}

int QVDocCreateProxyDoc(QVDocRef doc, QVDocRef* outDoc, float scale) {
  if (outDoc) *outDoc = nullptr;
  // Both arguments are tested together after the output is emptied. A null document with a valid
  // output gives 1026 and a null result, where the copy functions would answer with the
  // bad-parameter code.
  if (!doc || !outDoc) return MissingDocument();
  return HandOutDoc(outDoc, [&](CImageDoc** out) { return DocCreateProxyDoc(Of(doc), scale, out); });
}

int QVDocCreateFullSizeProxyDoc(QVDocRef doc, QVDocRef* outDoc) {
  if (outDoc) *outDoc = nullptr;
  if (!doc || !outDoc) return MissingDocument();
  return HandOutDoc(outDoc, [&](CImageDoc** out) { return DocCreateFullSizeProxyDoc(Of(doc), out); });
}

int QVDocCreateSmartPhotoDoc(QVDocRef source, QVDocPhotoSettingsRef settings, QVImageRef image,
                             QVColorProfileRef profile, QVDocRef* outDoc) {
  if (outDoc) *outDoc = nullptr;
  // The colour profile isn't among the required arguments, so a null profile is passed on to
  // DocCreateSmartPhotoDoc.
  if (!source || !settings || !image || !outDoc) return MissingDocument();
  return HandOutDoc(
      outDoc, [&](CImageDoc** out) { return DocCreateSmartPhotoDoc(Of(source), Of(settings), image, profile, out); });
}

// ---- geometry ----

int QVDocCrop(QVDocRef doc, _QVRect rect, QVProgressRef) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  // The progress argument is unnamed and unused, so cropping reports nothing through it. The same
  // holds for QVDocResize.
  return QVGuard([&] { return DocCrop(Of(doc), rect); });
}

int QVDocResize(QVDocRef doc, _QVRect rect, QVResizeMode mode, QVProgressRef) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocResize(Of(doc), rect, mode); });
}

int QVDocResizeImage(QVDocRef doc, _QVSize size, double density) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocResizeImage(Of(doc), size, density); });
}

int QVDocRotate(QVDocRef doc, QVCoreRotateDirection direction) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocRotate(Of(doc), direction); });
}

int QVDocRotate2(QVDocRef doc, int32_t orientation) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  // Takes an integer orientation and calls a different routine from QVDocRotate, so the values of
  // the two parameters are not interchangeable.
  return QVGuard([&] { return DocRotateOrientation(Of(doc), orientation); });
}

// ---- colour ----

int QVDocConvertColorProfile(QVDocRef doc, QVColorProfileRef profile, QVProgressRef progress) {
  // The form without a thread count is the second form with a count of 1, so argument checks and
  // guarding live there alone.
  return QVDocConvertColorProfile2(doc, profile, 1, progress);
}

int QVDocConvertColorProfile2(QVDocRef doc, QVColorProfileRef profile, int32_t threads, QVProgressRef progress) {
  // Only the document is required; a null profile goes on to the conversion. The by-name form
  // below also refuses a missing name.
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocConvertColorProfile(Of(doc), profile, threads, progress); });
}

int QVDocConvertColorProfileName(QVDocRef doc, CFStringRef name, QVProgressRef progress) {
  return QVDocConvertColorProfileName2(doc, name, 1, progress);
}

int QVDocConvertColorProfileName2(QVDocRef doc, CFStringRef name, int32_t threads, QVProgressRef progress) {
  QV_REQUIRE_ARG(doc && name, kQVResultBadParam);
  return QVGuard([&] { return DocConvertColorProfileName(Of(doc), name, threads, progress); });
}

// ---- proxies and smart layers ----

QV_DOC_GETTER(bool, QVDocGetScaledProxyNonRaw, QVDocRef, false, DocGetScaledProxyNonRaw(o))
QV_DOC_GETTER(bool, QVDocIsSmart, QVDocRef, false, DocIsSmart(o))
QV_DOC_GETTER(int64_t, QVDocGetUncompressedSize, QVDocRef, 0, DocGetUncompressedSize(o))
QV_DOC_GETTER(QVImageRef, QVDocGetCompositeOrFirstLayerImage, QVDocRef, nullptr, DocGetCompositeOrFirstLayerImage(o))
QV_DOC_GETTER(bool, QVDocGetQVPhoto, QVDocRef, false, DocGetQVPhoto(o))
QV_DOC_GETTER(QVImageRef, QVDocGetBestPreview, QVDocRef, nullptr, DocGetBestPreview(o))
QV_DOC_CODE(QVDocMakeTargetLayerSmart, QVDocRef, DocMakeTargetLayerSmart(o))

int QVDocSharpenResizedLinearProxyLayers(QVDocRef doc, int32_t amount, bool flag) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocSharpenResizedLinearProxyLayers(Of(doc), amount, flag); });
}

CFArrayRef QVDocGetAllSmartItemPluginIDsCopy(QVDocRef doc) {
  QV_REQUIRE_ARG(doc, nullptr);
  // Null stands both for a missing document and for a failure while collecting, and only the log
  // tells them apart.
  return QVGuardValue<CFArrayRef>(nullptr, [&] { return DocCopyAllSmartItemPluginIDs(Of(doc)); });
}

int QVDocSimplifyAllLayers(QVDocRef doc, bool restoreSourcePixels) {
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] { return DocSimplifyAllLayers(Of(doc), restoreSourcePixels); });
}

void* QVDocCreateSmartRSRC(QVDocRef doc) {
  QV_REQUIRE_ARG(doc, nullptr);
  // The type is erased for the C interface, so a caller has to cast back to exactly the type
  // DocCreateSmartRSRC returns.
  return QVGuardValue<void*>(nullptr, [&] { return static_cast<void*>(DocCreateSmartRSRC(Of(doc))); });
}

void QVDocDumpSmartItemData(QVDocRef doc) {
  QV_REQUIRE_ARG(doc, );
  QVDocGuardVoid([&] { DocDumpSmartItemData(Of(doc)); });
}

void QVDocDumpImages(QVDocRef doc, CFStringRef folderPath) {
  QV_REQUIRE_ARG(doc, );
  // The folder path isn't checked here, and failures are not reported to the caller.
  QVDocGuardVoid([&] { DocDumpImages(Of(doc), folderPath); });
}

int QVDocCreateNewLayer(QVDocRef doc, CFStringRef name, QVLayerRef* outLayer) {
  QV_REQUIRE_ARG(outLayer, kQVResultBadParam);
  *outLayer = nullptr;
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&] {
    // Follows the same pattern as HandOutDoc, which is typed for documents: null first, then the
    // layer is handed out along with whatever code came back.
    CImageLayer* layer = nullptr;
    int err = DocCreateNewLayer(Of(doc), name, &layer);
    *outLayer = Ref(layer);
    return err;
  });
}

// ---- files being read ----

void QVDocAddInProgress(CFURLRef url, uint64_t thread) {
  // The URL is passed on unchecked. Use the same URL and thread number for adding and removing,
  // since both go to the registry as the caller gave them.
  QVDocGuardVoid([&] { DocAddInProgress(url, thread); });
}

void QVDocRemoveInProgress(CFURLRef url, uint64_t thread) {
  QVDocGuardVoid([&] { DocRemoveInProgress(url, thread); });
}

int32_t QVDocGetInProgressCount(void) { return DocGetInProgressCount(); }

bool QVDocGetInProgress(int32_t index, CFStringRef* outPath, uint64_t* outThread) {
  // False can mean that DocGetInProgress answered so or that it threw. The outputs are not emptied
  // here, so read them only after true.
  return QVGuardValue<bool>(false, [&] { return DocGetInProgress(index, outPath, outThread); });
}

int32_t QVDocGetInProgressSlotCount(uint64_t thread) { return DocInProgressSlotCount(thread); }

// Forwards directly, with no guard or logging around it, as do the two count functions, so an
// exception would not be caught at this level.
int32_t QVDocWriteInProgressSlots(int fd, uint64_t thread) { return DocInProgressSlotWrite(fd, thread); }
