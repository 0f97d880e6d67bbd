// The paste settings command: the open photo through a snapshot of its layer's groups, the
// catalogued photos through their records, each photo's every setting recorded once.
#include "PCUndoCmdPaste.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCSnapShotGroups.h"
#include "PCStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "QVCoreStackDocGroupIDs.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

// Applies a copied settings archive as one undo step in two halves: the open document on the
// calling thread, then the catalogued photos on the worker thread. The open document goes back
// through one group snapshot taken before the first paste, the catalogued photos through
// fRecorded, filled before the first write. fPasted links the two passes: the do pass marks each
// photo it stored, and the undo pass passes over unmarked ones. New archives are built in a
// scratch document, so a stored record changes only when storeSettings writes the result.
PCUndoCmdPaste::PCUndoCmdPaste(CFDataRef settings, bool merge, int32_t mask, PCStackDocCtrlr* docCtrlr, int layerIndex,
                               const QStringList& photos, IQVNDProgressProvider* provider,
                               std::function<void()> callback)
    : PCUndoCmdMultiPhoto(photos, provider, std::move(callback)),
      fSettings(settings),
      fMask(mask),
      fMerge(merge),
      fDocCtrlr(docCtrlr),
      fLayerIndex(layerIndex) {
  if (fSettings) CFRetain(fSettings);
  setText(QCoreApplication::translate("PCUndoCmdPaste", "Apply Settings"));
}

PCUndoCmdPaste::~PCUndoCmdPaste() {
  // The pass calls this class's overrides and uses its fields, so the thread must end here; by the
  // time a base destructor runs, they are gone.
  wait();
  if (fSettings) CFRelease(fSettings);
  if (fSnapShot) fSnapShot->Release();
}

QString PCUndoCmdPaste::progressTitle() const {
  return QCoreApplication::translate("PCUndoCmdPaste", "Pasting settings");
}

void PCUndoCmdPaste::redo() {
  if (!fSettings) {
    PC_LOG_FAILURE(1005);
    return;
  }
  if (fMask == 0) {
    PC_LOG_FAILURE(1016);
    return;
  }
  // Taken once, before the first change. Later redos keep this snapshot, so undo leads back to the
  // state before the first paste. Without a snapshot nothing is pasted.
  if (fDocCtrlr && !fSnapShot) {
    // The archive's groups too: an effects group the paste adds is taken away again by undo.
    QVCoreStackDocGroupIDs groups;
    int err = PCGroupIDsWithArchive(fDocCtrlr, fLayerIndex, QVQtCF::toByteArray(fSettings), groups);
    if (err == 0) err = PCCreateSnapShotOfGroups(fDocCtrlr, fLayerIndex, groups, fSnapShot);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return;
    }
  }
  PCUndoCmdMultiPhoto::redo();
}

int PCUndoCmdPaste::redoInMemoryPhoto() {
  if (!fDocCtrlr) return 0;
  // Merging honours the mask; syncing hands over the whole archive without it.
  const int err = fMerge ? fDocCtrlr->mergeArchiveFiltered(fLayerIndex, fMask, fSettings)
                         : fDocCtrlr->syncArchive(fLayerIndex, fSettings);
  if (err == 0) fDocCtrlr->docChanged(false);
  return err;
}

int PCUndoCmdPaste::undoInMemoryPhoto() {
  if (fDocCtrlr && fSnapShot) PC_LOG_FAILURE(fDocCtrlr->applySnapShot(fLayerIndex, fSnapShot));
  return 0;
}

int PCUndoCmdPaste::metaDataForPaste(const QString& guid, _QVRectF& outRect, QVMetaDataOrientation& outOrientation) {
  return PCCataloguedPhotoFrame(guid, outRect, outOrientation);
}

int PCUndoCmdPaste::pastedRecord(const QString& guid, QVNDPresetWrapper* current, QVNDPresetWrapper*& outRecord) {
  outRecord = nullptr;
  _QVRectF rect{0, 0, 0, 0};
  QVMetaDataOrientation orientation = 1;
  const int metaErr = metaDataForPaste(guid, rect, orientation);
  // Missing metadata matters only for a photo without settings, whose new layer needs the size and
  // orientation.
  if (metaErr != 0 && !current) return metaErr;
  QVRef<PCStackDocCtrlr> scratch;
  int err = PCMakeScratchDoc(rect, current ? current->data() : QByteArray(), scratch);
  if (err == 0 && current) {
    err = fMerge ? scratch->mergeArchiveFiltered(0, fMask, fSettings) : scratch->syncArchive(0, fSettings);
  } else if (err == 0) {
    // A photo without settings: one empty layer of its own size and orientation, the parts merged
    // in whatever the mode.
    err = scratch->rotate(orientation, false, false);
    if (err == 0) err = scratch->mergeArchiveFiltered(0, fMask, fSettings);
  }
  QByteArray bytes;
  if (err == 0) err = PCScratchDocBytes(scratch.get(), bytes);
  if (err != 0) return err;
  // A copy takes the new bytes because current belongs to fRecorded, and undo stores that record
  // again.
  QVNDPresetWrapper* record = current ? current->shallowCopy() : new QVNDPresetWrapper(QByteArray(), guid);
  record->setData(bytes);
  if (!current) {
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    record->setPluginIDs({HMConstants::currentNDESettingsKey()});
    record->setCreationDate(QDateTime::currentDateTimeUtc());
  }
  outRecord = record;
  return 0;
}

int PCUndoCmdPaste::doRedoPersistedPhotos() {
  if (fMask == 0) {
    PC_LOG_FAILURE(1016);
    return 0;
  }
  if (!settingsLoaded())
    if (int err = readEverySetting(fRecorded)) return err;
  if (int err = beginStage("Apply Settings", int(photos().size()))) return err;
  fPasted.clear();
  const QString currentKey = HMConstants::currentNDESettingsKey();
  int index = 0;
  for (const QString& guid : photos()) {
    // The maps returned by value end with this statement; the pointer stays valid through the
    // reference fRecorded keeps. It is null for a photo without current settings.
    QVNDPresetWrapper* current = fRecorded.value(guid).value(currentKey).get();
    QVNDPresetWrapper* made = nullptr;
    int err = pastedRecord(guid, current, made);
    QVRef<QVNDPresetWrapper> record(made);
    if (err == 0) err = storeSettings(guid, currentKey, record.get());
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
    // Marked after the store but before the progress call, so a cancel there still counts this
    // photo. With three photos and a cancel after the second, two are marked for undo.
    fPasted.insert(guid, true);
    if ((err = updateStage(++index))) return err;
  }
  return 0;
}

int PCUndoCmdPaste::doUndoPersistedPhotos() {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  if (!settingsLoaded()) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  int pastedCount = 0;
  // Counts marked photos so that total and steps agree: with A and C marked out of A, B and C, the
  // total is 2 and handled runs 1, 2.
  for (const QString& guid : photos()) pastedCount += fPasted.value(guid, false) ? 1 : 0;
  int err = beginStage("Undo", pastedCount);
  if (err != 0 && err != 1007) {
    PC_LOG_FAILURE(err);
    return err;
  }
  err = 0;
  int handled = 0;
  QVNDService* service = QVNDService::sharedInstance();
  for (const QString& guid : photos()) {
    if (!fPasted.value(guid, false)) continue;
    const QMap<QString, QVRef<QVNDPresetWrapper>> records = fRecorded.value(guid);
    // The current settings the paste made go; every record the photo had comes back.
    if (!records.contains(HMConstants::currentNDESettingsKey()))
      PC_LOG_FAILURE(service->removeSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), QString()));
    // A record that cannot be stored is logged and the next one follows.
    for (auto it = records.begin(); it != records.end(); ++it) PC_LOG_FAILURE(storeSettings(guid, it.key(), it.value().get()));
    err = updateStage(++handled);
    if (err == 1007) err = 0;  // an undo does not stop for Cancel
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return err;
}
