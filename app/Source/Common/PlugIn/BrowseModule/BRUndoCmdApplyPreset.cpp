// The apply-preset command of the browser: the photos' previous settings read once, the preset
// merged into each photo's current settings on the pass, every record put back on undo.
#include "BRUndoCmdApplyPreset.h"

#include <QCoreApplication>
#include <QDateTime>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

namespace {
// Applies one preset to a list of photos and can take it back. preflight narrows the list first;
// the do pass then reads the preset, fills fPrevious with the photos' settings, and has
// presetRecord build a merged record for each photo to be stored. Undo works from fPrevious alone,
// writing the old records back and removing what the do pass added. fPrevious is therefore both
// the base of each merge and the source of the undo, and must not change after the first pass.
QString ApplyTr(const char* text) { return QCoreApplication::translate("BRUndoCmdApplyPreset", text); }
}  // namespace

BRUndoCmdApplyPreset::BRUndoCmdApplyPreset(const std::string& presetGuid, const QStringList& photos,
                                           IQVNDProgressProvider* provider, std::function<void()> completion)
    : PCUndoCmdMultiPhoto(photos, provider, std::move(completion)), fPresetGuid(presetGuid) {}

// A pass over several photos runs on the command's own thread and uses members of this class, so
// it has to end before they are destroyed.
BRUndoCmdApplyPreset::~BRUndoCmdApplyPreset() { wait(); }

QString BRUndoCmdApplyPreset::refusalText() {
  return ApplyTr(
      "Presets must be applied to layers in this photo type. Open the photo, select a layer, then add a preset.");
}

QString BRUndoCmdApplyPreset::progressTitle() const { return ApplyTr("Updating settings"); }

bool BRUndoCmdApplyPreset::preflight(QWidget* parent) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QStringList kept;
  int refused = 0;
  for (const QString& guid : photos()) {
    QVExploreBaseItem* item = nullptr;
    const int err = catalogue ? catalogue->readCopy(guid, 0, &item) : 1063;
    // Takes over the reference from readCopy, so the item is released on each way out of the loop
    // body, including both continues.
    QVRef<QVExploreBaseItem> held(item);
    PC_LOG_FAILURE(err);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    if (!photo) continue;
    if (photo->isMultiLayerZelk()) {
      ++refused;
      continue;
    }
    kept.append(guid);
  }
  // The count refers to the list as it was given, so the comparison has to come before setPhotos
  // replaces that list.
  if (refused == photos().size())
    ZarvoMessageBox::warning(parent, ApplyTr("Apply Preset"), refusalText(), QMessageBox::Ok);
  setPhotos(kept);
  return !kept.isEmpty();
}

int BRUndoCmdApplyPreset::presetRecord(const QString& guid, const QByteArray& presetArchive,
                                       QVNDPresetWrapper*& outRecord) {
  outRecord = nullptr;
  const QString currentKey = HMConstants::currentNDESettingsKey();
  // The base is the snapshot, not what is stored now, so a redo merges the preset into the
  // original settings instead of on top of an earlier result. The pointer is borrowed from
  // fPrevious.
  QVNDPresetWrapper* current = fPrevious.value(guid).value(currentKey).get();
  QVRef<PCStackDocCtrlr> scratch;
  int err = 0;
  if (current) {
    err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, current->data(), scratch);
  } else {
    // A photo without settings: one empty layer of its own size and orientation.
    _QVRectF rect{0, 0, 0, 0};
    QVMetaDataOrientation orientation = 1;
    err = PCCataloguedPhotoFrame(guid, rect, orientation);
    if (err == 0) err = PCMakeScratchDoc(rect, QByteArray(), scratch);
    // The frame and the orientation are read from the catalogue together; the turn is applied to
    // the still empty document, before the preset is merged in.
    if (err == 0) err = scratch->rotate(orientation, false, false);
  }
  if (err != 0) return err;
  QVQtCF::Ref<CFDataRef> preset(QVQtCF::createData(presetArchive));
  if ((err = scratch->mergeArchive(0, preset.get()))) return err;
  QByteArray bytes;
  if ((err = PCScratchDocBytes(scratch.get(), bytes))) return err;
  if (bytes.isEmpty()) return 1002;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QVNDPresetWrapper* record = nullptr;
  if (current) {
    // The new data and dates go into a copy, because current belongs to fPrevious and undo needs
    // it as it was.
    record = current->shallowCopy();
    record->setCreationDate(now);
    record->setModificationDate(now);
  } else {
    record = new QVNDPresetWrapper(QByteArray(), guid);
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    record->setCreationDate(now);
  }
  // The record is filed under the current settings key, whichever plug-in identifier the preset
  // itself carries.
  record->setPluginIDs({currentKey});
  record->setData(bytes);
  outRecord = record;
  return 0;
}

int BRUndoCmdApplyPreset::doRedoPersistedPhotos() {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1016;
  QVNDPresetWrapper* read = nullptr;
  int err = service->getPresetCopy(QString::fromStdString(fPresetGuid), read);
  QVRef<QVNDPresetWrapper> preset(read);
  if (err == 0 && !preset) err = 1002;
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // A preset is for exactly one module.
  if (preset->pluginIDs().size() != 1) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  // Kept for undo, which also clears this key where the photo had nothing under it.
  fPresetPluginID = preset->pluginIDs().first();
  // Skipped on a redo, which keeps the first snapshot. It has to precede the loop, as the stores
  // below change what would be read.
  if (!settingsLoaded())
    if ((err = readEverySetting(fPrevious))) return err;
  if ((err = beginStage("Updating Settings", int(photos().size())))) return err;
  const QString currentKey = HMConstants::currentNDESettingsKey();
  int index = 0;
  for (const QString& guid : photos()) {
    QVNDPresetWrapper* made = nullptr;
    err = presetRecord(guid, preset->data(), made);
    QVRef<QVNDPresetWrapper> record(made);
    if (err == 0) err = storeSettings(guid, currentKey, record.get());
    // A nonzero code here ends the pass after this photo was stored. With five photos and a stop
    // at index 1, the first two carry the new record and the other three are untouched; the
    // snapshot covers all five.
    if (err == 0) err = updateStage(index++);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

int BRUndoCmdApplyPreset::doUndoPersistedPhotos() {
  if (!settingsLoaded()) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1016;
  int err = beginStage("Updating Settings", int(photos().size()));
  // A cancel reported when the stage begins (1007) is ignored, since stopping would leave the
  // photos half restored.
  if (err != 0 && err != 1007) {
    PC_LOG_FAILURE(err);
    return err;
  }
  err = 0;
  const QString currentKey = HMConstants::currentNDESettingsKey();
  int index = 0;
  for (const QString& guid : photos()) {
    const QMap<QString, QVRef<QVNDPresetWrapper>> records = fPrevious.value(guid);
    for (auto it = records.begin(); it != records.end(); ++it) {
      err = storeSettings(guid, it.key(), it.value().get());
      // A failed store is logged and the loop goes on, so one bad record does not keep the others
      // from being restored.
      PC_LOG_FAILURE(err);
    }
    // What the do pass wrote goes where the photo had nothing before: its current settings, and
    // the preset's own key when that differs.
    QStringList written{currentKey};
    if (!fPresetPluginID.isEmpty() && fPresetPluginID != currentKey) written.append(fPresetPluginID);
    for (const QString& key : written) {
      // A key found in the snapshot was already written back above, and removing it would lose the
      // old setting. For example, a photo that had a record only under the preset's own key keeps
      // that one and loses the one under currentKey.
      if (records.contains(key)) continue;
      err = service->removeSettingForPhoto(guid, key, QString());
      PC_LOG_FAILURE(err);
    }
    updateStage(index++);  // an undo does not stop for Cancel
  }
  return err;
}
