// The tool's user snapshot command over catalogued photos.
#include "SnapshotSettingsCmd.h"

#include <QDateTime>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "QVCoreStackLayer.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace hmdoc {

SnapshotSettingsCmd::SnapshotSettingsCmd(bool apply, const QString& name, const QStringList& photos)
    : PCUndoCmdMultiPhoto(photos, nullptr, {}), fApply(apply), fName(name) {}

SnapshotSettingsCmd::~SnapshotSettingsCmd() { wait(); }

int SnapshotSettingsCmd::doRedoPersistedPhotos() {
  if (!settingsLoaded())
    if (int err = readEverySetting(fPrevious)) return err;
  const QString key = HMConstants::currentNDESettingsKey();
  for (const QString& guid : photos()) {
    QVNDPresetWrapper* current = fPrevious.value(guid).value(key).get();
    QVRef<PCStackDocCtrlr> doc;
    int err = 0;
    if (current) {
      err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, current->data(), doc);
    } else {
      // A photo without settings: one empty layer of its own size and orientation.
      _QVRectF rect{0, 0, 0, 0};
      QVMetaDataOrientation orientation = 1;
      err = PCCataloguedPhotoFrame(guid, rect, orientation);
      if (err == 0) err = PCMakeScratchDoc(rect, QByteArray(), doc);
      if (err == 0) err = doc->rotate(orientation, false, false);
    }
    if (err == 0 && fApply) {
      PCStackUserSnapshot* snapshot = doc->layerAtIndex(0)->userSnapshotMgr().snapshotWithName(fName);
      err = snapshot ? doc->applyUserSnapshot(0, snapshot, PCUserSnapshotApplyInfo{}) : 1005;
    } else if (err == 0) {
      err = doc->makeUserSnapshot(0, fName);
    }
    QByteArray bytes;
    if (err == 0) err = PCScratchDocBytes(doc.get(), bytes);
    if (err == 0) {
      QVRef<QVNDPresetWrapper> record(current ? current->shallowCopy() : new QVNDPresetWrapper(QByteArray(), guid));
      if (!current) record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
      record->setModificationDate(QDateTime::currentDateTimeUtc());
      record->setPluginIDs({key});
      record->setData(bytes);
      err = storeSettings(guid, key, record.get());
    }
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

int SnapshotSettingsCmd::doUndoPersistedPhotos() {
  if (!settingsLoaded()) return 1003;
  const QString key = HMConstants::currentNDESettingsKey();
  int err = 0;
  for (const QString& guid : photos()) {
    QVNDPresetWrapper* before = fPrevious.value(guid).value(key).get();
    const int stored = before ? storeSettings(guid, key, before)
                              : QVNDService::sharedInstance()->removeSettingForPhoto(guid, key, QString());
    PC_LOG_FAILURE(stored);
    if (stored != 0) err = stored;
  }
  return err;
}

}  // namespace hmdoc
