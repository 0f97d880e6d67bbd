// The edit controller's implicit save: the settings record when they changed since the photo was
// opened or last saved, or a layered file when the photo's layers call for one (after the
// one-time warning that a layered photo is made); a document without layers is never closed
// silently, and its file is never unlinked.
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

#include "HMHostConfig.h"
#include "HMModuleHost.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "PCBackupMgr.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "ZarvoApplication.h"
#include "ZarvoMessageBox.h"

namespace {
QString SaveTr(const char* text) { return QCoreApplication::translate("PCController", text); }

bool IsPhotoshop(const QVQtPath& path) {
  const QString suffix = path.suffix().toLower();
  return suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
}
}  // namespace

QVQtPath PCController::documentPath() const {
  // A photo this visit made a layered photo is that file from then on.
  if (!fSavedAsPath.isEmpty()) return QVQtPath(fSavedAsPath);
  if (fDoc) return fDoc->docPath();
  return fDocCtrlr ? QVQtPath(fDocCtrlr->path()) : QVQtPath();
}

void PCController::makeComparisonArchive() {
  if (fComparisonArchive) {
    CFRelease(fComparisonArchive);
    fComparisonArchive = nullptr;
  }
  if (!fDocCtrlr) return;
  CFDataRef archive = nullptr;
  if (fDocCtrlr->createArchive(archive) == 0) fComparisonArchive = archive;
  // The photo as it was opened, kept as a snapshot of each layer once the visit changes it.
  if (HMHostConfig::sharedInstance()->supportsUserSnapshot()) PC_LOG_FAILURE(fDocCtrlr->saveAutoSnapshotReferences());
}

int PCController::saveAutoSnapshots() {
  if (!fDocCtrlr || !HMHostConfig::sharedInstance()->supportsUserSnapshot()) return 0;
  const int err = fDocCtrlr->saveAutoSnapshots();
  PC_LOG_FAILURE(err);
  return err;
}

bool PCController::needToSaveSettings(CFDataRef archive) const {
  if (!archive) return false;
  if (!fComparisonArchive || fSettingsRecordMissing) return true;
  return !CFEqual(archive, fComparisonArchive);
}

bool PCController::canBackgroundExport() const {
  if (!fDocCtrlr) return true;
  return fDocCtrlr->numLayers() <= 1 && int(fDocCtrlr->orientation()) == fOrientation && !needToSaveFile();
}

bool PCController::showUseSyncPreviewDataWarning() {
  if (!fDocCtrlr || fSyncPreviewAccepted || fDocCtrlr->key().origin() != QVExploreKey::kOriginSync) return true;
  if (!HMUtils::useSyncPreviewDataDlg()) return false;
  fSyncPreviewAccepted = true;
  return true;
}

bool PCController::needToSaveFile() const {
  if (!fDocFullyLoaded || !fDocCtrlr) return false;
  const int layers = fDocCtrlr->numLayers();
  const QVQtPath path = documentPath();
  // Layers added or removed since the photo was opened or last saved.
  if (layers != fLayerCount) return true;
  // A layered Photoshop document is kept layered as a photo document of its own.
  if (IsPhotoshop(path) && layers >= 2) return true;
  if (path.isQVPhoto() && fDocChangeCount != 0) return true;
  // A one-layer document keeps its format here (the loader makes a layered photo of a layer that
  // does not cover its canvas before the module sees it).
  if (fLayerMaskChangeCount > 0) return true;
  return fDocCtrlr->smartPhoto();
}

bool PCController::showQvPhotoCreationWarning(bool addingLayer) {
  if (documentPath().isQVPhoto() || fQvPhotoWarningAnswered ||
      !HMSettings::sharedInstance()->showQvPhotoCreationWarning())
    return true;
  // A quit asked by a signal has no one at the screen to read the notice, and waiting on it would
  // keep the process from ending: the photo is saved as one, and the notice waits for the next
  // layered photo made with someone there.
  IHMMainWindow* window = IHMMainWindow::shared();
  const auto* app = qobject_cast<ZarvoApplication*>(QCoreApplication::instance());
  if (!addingLayer && window && window->moduleHost()->isClosing() && app && app->quitEventsPosted() > 0) {
    QVLogUTF8("Saving %s as a layered photo at a signal's quit", documentPath().path().toUtf8().constData());
    return true;
  }
  ZarvoMessageBox box(SaveTr("Creating Layered Photo"),
                      SaveTr("When you create a layered photo, it is saved as new, non-destructive .QVPhoto. This "
                             "keeps the raw data and develop settings of each raw layer you add, so it stays "
                             "re-editable in Zelk Lumora, and it may be exported to other formats."),
                      fHost ? fHost->hostWindow() : nullptr);
  box.setStandardButtons(QMessageBox::NoButton);
  QPushButton* first = box.addButton(addingLayer ? SaveTr("Add Layer") : SaveTr("Okay"), QMessageBox::AcceptRole);
  if (addingLayer) box.addButton(SaveTr("Cancel"), QMessageBox::RejectRole);
  auto* dontShow = new QCheckBox(SaveTr("Don't show this message again"), &box);
  dontShow->blockSignals(true);
  box.setCheckBox(dontShow);
  box.exec();
  const bool accepted = box.clickedButton() == first;
  if (accepted) {
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(!dontShow->isChecked());
    HMSettings::sharedInstance()->saveToDisk();
  }
  fQvPhotoWarningShown = true;
  fQvPhotoWarningAnswered = accepted;
  return accepted;
}

int PCController::canCloseDoc() {
  if (!fDocCtrlr || fDocCtrlr->numLayers() > 0) return 0;
  const QVQtPath path = documentPath();
  if (path.path().isEmpty() || !QFileInfo::exists(path.path())) return 1059;
  // Quitting never removes a photo: the file stays, and the question waits for the next visit.
  IHMMainWindow* window = IHMMainWindow::shared();
  if (window && window->moduleHost()->isClosing()) {
    QVLogUTF8("Kept the layer-less document %s at quit", path.path().toUtf8().constData());
    return 1059;
  }
  ZarvoMessageBox box(QString(), SaveTr("Please add a layer before you close the file.  "),
                      fHost ? fHost->hostWindow() : nullptr);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Discard);
  box.button(QMessageBox::Ok)->setText(SaveTr("Cancel"));
  box.button(QMessageBox::Discard)->setText(SaveTr("Delete File"));
  box.exec();
  if (box.clickedButton() != box.button(QMessageBox::Discard)) return 1007;
  // "Delete File" moves the file to the trash, from where the user can take it back.
  if (const int err = QVQtPathUtils::recycleItem(path)) {
    PC_LOG_FAILURE(err);
    return 1007;
  }
  if (fHost) fHost->setNDEModal(kKTZModalNone);
  return 1059;
}

int PCController::save() {
  if (fEditSingleImage && !fSaveIntermediateFiles) return 0;
  return saveNow();
}

int PCController::saveSingleImageEdit() {
  // Settings alone would drop the layers' changes: a document whose layers need a file is written.
  if (needToSaveFile()) return saveNow();
  return saveNDESettings();
}

int PCController::saveNow() {
  if (!fDocCtrlr) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // The placeholder holds nothing of the user's until the full document is in place.
  if (!fDocFullyLoaded || !fHost) return 0;
  if (!fSaveStarted) {
    const int close = canCloseDoc();
    if (close == 1007) return 1007;
    if (close == 1059) {
      fSaveStarted = true;
      fClosedWithoutSave = true;
      return 0;
    }
  }
  // Once closing was settled without a save (the file gone or trashed) nothing is written.
  if (fSaveStarted && fClosedWithoutSave) return 0;
  const bool wasQVPhoto = documentPath().isQVPhoto();
  setCurrentToolPanZoom();
  // A later save of the same visit writes what changed since the one before (the comparison
  // archive and the counts were taken then), so edits made after a save are never dropped.
  QVCoreStackDocSave saver;
  int err = 0;
  if (needToSaveFile()) {
    if (!wasQVPhoto) showQvPhotoCreationWarning(false);
    err = saveAutoSnapshots();
    if (err == 0) err = saver.saveFile(fHost, documentPath(), fDocCtrlr, nullptr);
    // A file written whole is this visit's document from then on, also when its catalogue entry or
    // thumbnail failed: the next save rewrites it rather than making a second one beside it.
    if (!saver.savePath().isEmpty() && !wasQVPhoto) {
      fSavedAsPath = saver.savePath().path();
      fDocCtrlr->setPath(fSavedAsPath);
    }
    fLastSave = err == 0 ? SaveKind::kFile : SaveKind::kNone;
  } else {
    CFDataRef archive = nullptr;
    err = fDocCtrlr->createArchive(archive);
    const bool changed = err == 0 && needToSaveSettings(archive);
    if (archive) CFRelease(archive);
    if (err == 0 && changed) err = saveAutoSnapshots();
    if (err == 0 && changed) err = saver.saveNDE(fHost, fDocCtrlr, true);
    fLastSave = err == 0 && changed ? SaveKind::kSettings : SaveKind::kNone;
  }
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fLastSavePath = fLastSave == SaveKind::kFile ? saver.savePath().path() : documentPath().path();
  fLayerCount = fDocCtrlr->numLayers();
  fSettingsRecordMissing = false;
  fDocChangeCount = 0;
  fLayerMaskChangeCount = 0;
  makeComparisonArchive();
  fSaveStarted = true;
  return 0;
}

int PCController::saveNDESettings() {
  if (!fDocCtrlr || !fHost) return 0;
  CFDataRef archive = nullptr;
  int err = fDocCtrlr->createArchive(archive);
  if (err != 0 || !archive) {
    PC_LOG_FAILURE(1);
    return 0;
  }
  const bool changed = needToSaveSettings(archive);
  CFRelease(archive);
  if (!changed) return 0;
  if (saveAutoSnapshots() != 0) return 0;
  QVCoreStackDocSave saver;
  err = saver.saveNDE(fHost, fDocCtrlr, true);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fLastSave = SaveKind::kSettings;
  fLastSavePath = documentPath().path();
  return 0;
}

int PCController::saveBackup() {
  endToolSessions();
  if (!PCConfig::sSaveBackup || !fDocCtrlr || !fHost) return 0;
  if (!fBackupMgr) fBackupMgr = new PCBackupMgr();
  const int err = fBackupMgr->createBackup(fHost, fDocCtrlr, needToSaveFile());
  if (err != 0) PC_LOG_FAILURE(err);
  return err;
}
