// The edit controller's implicit save: the stack's settings record when they changed since the
// photo was opened or last saved, or a layered file when layers were added to the photo.
#include "PCController.h"

#include "KTZHost.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"

void PCController::makeComparisonArchive() {
  if (fComparisonArchive) {
    CFRelease(fComparisonArchive);
    fComparisonArchive = nullptr;
  }
  if (!fDocCtrlr) return;
  CFDataRef archive = nullptr;
  if (fDocCtrlr->createArchive(archive) == 0) fComparisonArchive = archive;
}

bool PCController::needToSaveSettings(CFDataRef archive) const {
  if (!archive) return false;
  if (!fComparisonArchive || fSettingsRecordMissing) return true;
  return !CFEqual(archive, fComparisonArchive);
}

bool PCController::needToSaveFile() const {
  if (!fDocFullyLoaded || !fDocCtrlr) return false;
  // A photo of one layer that now has more is written as a layered document.
  return fDocCtrlr->numLayers() > 1 && fDocCtrlr->numLayers() != fLayerCount;
}

int PCController::save() {
  // The placeholder holds nothing of the user's until the full document is in place.
  if (!fDocCtrlr || !fDocFullyLoaded || !fHost) return 0;
  const int close = canCloseDoc();
  if (close == 1007) return 1007;
  if (close == 1059) return 0;
  fSaveStarted = true;
  int err = 0;
  if (needToSaveFile()) {
    QVCoreStackDocSave saver;
    err = saver.saveFile(fHost, fDoc ? fDoc->docPath() : QVQtPath(fDocCtrlr->path()), fDocCtrlr, nullptr);
  } else {
    err = saveNDESettings();
  }
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fLayerCount = fDocCtrlr->numLayers();
  fSettingsRecordMissing = false;
  fDocChangeCount = 0;
  fLayerMaskChangeCount = 0;
  makeComparisonArchive();
  return 0;
}

int PCController::saveNDESettings() {
  if (!fDocCtrlr || !fHost) return 0;
  CFDataRef archive = nullptr;
  int err = fDocCtrlr->createArchive(archive);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  const bool changed = needToSaveSettings(archive);
  CFRelease(archive);
  if (!changed) return 0;
  QVCoreStackDocSave saver;
  err = saver.saveNDE(fHost, fDocCtrlr, true);
  if (err != 0) PC_LOG_FAILURE(err);
  return err;
}
