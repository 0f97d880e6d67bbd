// The catalogue's edit bits kept with the settings records.
#include "HMEditBitsWriter.h"

#include "HMConstants.h"
#include "HMToolsForFilter.h"
#include "PCEditDocsLog.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDService.h"

void HMEditBitsWriter::install() {
  QVNDService::sharedInstance()->setPhotoSettingsObserver(
      [](const QString& guid, const QString& key, const QByteArray& data) {
        if (key == HMConstants::currentNDESettingsKey()) PC_LOG_FAILURE(write(guid, data));
      });
}

void HMEditBitsWriter::uninstall() { QVNDService::sharedInstance()->setPhotoSettingsObserver({}); }

int HMEditBitsWriter::write(const QString& guid, const QByteArray& data) {
  int bits = HMToolsForFilter::kNoSettings;
  if (!data.isEmpty())
    if (int err = HMToolsForFilter::bitsForSettings(data, bits)) return err;
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) return 0;
  QVExploreBaseItem* read = nullptr;
  const int err = catalogue->readCopy(guid, 0, &read);
  QVRef<QVExploreBaseItem> held(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (err != 0) return err;
  // Presets and styles are kept under ids of their own, which name no photo.
  if (!photo) return 0;
  {
    QVExploreItemLocker lock(photo);
    if (photo->ndeBits() == bits) return 0;
    photo->setNdeBits(bits);
  }
  // The bits alone: the photo read here may be older than a write beside this one (a turn writes
  // the photo's orientation and its settings in one pass), which a whole write would undo.
  return catalogue->update(photo, QVExploreService::kUpdateEditBitsOnly | QVExploreService::kUpdateNoMessage,
                           QStringLiteral("EditBits"));
}
