// The tool's settings commands over catalogued photos through scratch documents.
#include "ScratchSettingsCmd.h"

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "PhotoScratchDoc.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace hmdoc {

// Runs one change over each photo by loading, changing, serialising and storing, and takes it back
// from the records in fPrevious. Redo fills fPrevious before its first store, unless settings are
// already loaded, and starts from those records each time, so a repeated redo does not pile
// changes up. Undo returns 1003 when nothing was loaded.
ScratchSettingsCmd::ScratchSettingsCmd(const QStringList& photos) : PCUndoCmdMultiPhoto(photos, nullptr, {}) {}

// The derived command's pass has ended before its part of the object goes.
ScratchSettingsCmd::~ScratchSettingsCmd() { wait(); }

int ScratchSettingsCmd::doRedoPersistedPhotos() {
  if (!settingsLoaded())
    if (int err = readEverySetting(fPrevious)) return err;
  const QString key = HMConstants::currentNDESettingsKey();
  for (const QString& guid : photos()) {
    QVNDPresetWrapper* current = fPrevious.value(guid).value(key).get();
    QVRef<PCStackDocCtrlr> doc;
    int err = PhotoScratchDoc(guid, current, doc);
    // Each step runs only if the ones before it gave 0, so a photo whose change fails has nothing
    // stored.
    if (err == 0) err = change(doc.get());
    QByteArray bytes;
    if (err == 0) err = PCScratchDocBytes(doc.get(), bytes);
    if (err == 0) err = storeSettings(guid, key, PhotoRecordWith(guid, current, bytes).get());
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

int ScratchSettingsCmd::doUndoPersistedPhotos() {
  if (!settingsLoaded()) return 1003;
  const QString key = HMConstants::currentNDESettingsKey();
  int err = 0;
  for (const QString& guid : photos()) {
    QVNDPresetWrapper* before = fPrevious.value(guid).value(key).get();
    // A photo that had no record gets its new one removed. A failure does not stop the loop: codes
    // 0, 5, 0 for three photos return 5.
    const int stored = before ? storeSettings(guid, key, before)
                              : QVNDService::sharedInstance()->removeSettingForPhoto(guid, key, QString());
    PC_LOG_FAILURE(stored);
    if (stored != 0) err = stored;
  }
  return err;
}

}  // namespace hmdoc
