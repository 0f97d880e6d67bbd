// The scratch document of the settings commands.
#include "PCScratchDoc.h"

#include "PCEditDocsLog.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVQtCF.h"

// Produces settings archives by running them through a temporary document: build one over a frame,
// load or merge settings into it, then serialise it. Each step answers 0 or an error code, and the
// first failure ends the chain. For a catalogued photo, the frame and orientation are read first
// and shape the document before the preset is merged.
int PCMakeScratchDoc(const _QVRectF& rect, const QByteArray& settings, QVRef<PCStackDocCtrlr>& outDoc) {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(rect);
  if (int err = doc->initializeWithEmptyLayer()) return err;
  if (!settings.isEmpty()) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings));
    if (int err = doc->loadArchive(data.get())) return err;
  }
  // Set only after every step has succeeded, so a failure leaves the caller's reference as it was.
  outDoc = doc;
  return 0;
}

int PCScratchDocBytes(PCStackDocCtrlr* doc, QByteArray& outBytes, CFDataRef* outArchive) {
  CFDataRef archive = nullptr;
  if (int err = doc->createArchive(archive)) return err;
  outBytes = QVQtCF::toByteArray(archive);
  // With outArchive the archive's reference passes to the caller, who must release it; otherwise
  // it ends here.
  if (outArchive)
    *outArchive = archive;
  else
    CFRelease(archive);
  return 0;
}

int PCPresetPartsBytes(PCStackDocCtrlr* doc, int layer, int32_t parts, QByteArray& outBytes) {
  CFDataRef whole = nullptr;
  int err = doc->createPresetArchive(layer, whole);
  // Held before the error check, so every return path releases whatever was handed out.
  QVQtCF::Ref<CFDataRef> wholeHeld(whole);
  if (err != 0) return err;
  QVRef<PCStackDocCtrlr> scratch;
  if ((err = PCMakeScratchDoc(doc->canvasRect100(), {}, scratch)) != 0) return err;
  if ((err = scratch->mergeArchiveFiltered(0, parts, whole)) != 0) return err;
  return PCScratchDocBytes(scratch.get(), outBytes);
}

int PCCataloguedPhotoFrame(const QString& guid, _QVRectF& outRect, QVMetaDataOrientation& outOrientation) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  QVExploreBaseItem* item = nullptr;
  int err = catalogue->readCopy(guid, QVExploreService::kReadMetadata, &item);
  QVRef<QVExploreBaseItem> held(item);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  auto* photo = dynamic_cast<QVExploreMediaItem*>(item);
  if (!photo) return 1002;
  if (!photo->hasMetadata()) return 1016;
  // Stays in scope until the return, covering the reads of size and orientation below.
  QVExploreItemLocker lock(photo);
  // The catalogue's own columns hold the photo's size and orientation as shown.
  outRect = _QVRectF{0, 0, float(photo->width()), float(photo->height())};
  // An orientation of 0 reads as 1, which PCPhotoSettingsFromPreset() treats as needing no
  // rotation.
  outOrientation = photo->orientation() ? photo->orientation() : 1;
  return 0;
}

int PCPhotoSettingsFromPreset(const QString& guid, const QByteArray& preset, QByteArray& outBytes) {
  // Cleared first, so a failure in an early step does not leave the caller with old bytes.
  outBytes.clear();
  _QVRectF rect{};
  QVMetaDataOrientation orientation = 1;
  int result = PCCataloguedPhotoFrame(guid, rect, orientation);
  QVRef<PCStackDocCtrlr> doc;
  if (result == 0) result = PCMakeScratchDoc(rect, QByteArray(), doc);
  // The rotation comes before the merge, so the preset lands on a stack already in the photo's
  // orientation.
  if (result == 0 && orientation > 1) result = doc->rotate(orientation, true, false);
  if (result == 0) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset));
    result = doc->mergeArchive(0, data.get());
  }
  if (result == 0) result = PCScratchDocBytes(doc.get(), outBytes);
  if (result == 0 && outBytes.isEmpty()) result = 1002;
  return result;
}
