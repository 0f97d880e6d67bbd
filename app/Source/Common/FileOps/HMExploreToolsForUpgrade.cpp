// The catalogue upgrade's questions about photos.
#include "HMExploreToolsForUpgrade.h"

#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDSlimService.h"

// Answers an upgrade's questions about a photo from two sources: its catalogue item, read under
// the item's lock, and a settings store opened with fParams on the first date question and kept
// for later ones.
HMExploreToolsForUpgrade::HMExploreToolsForUpgrade(QVNDServiceParams* params) : fParams(params) {
  if (fParams) fParams->AddRef();
}

HMExploreToolsForUpgrade::~HMExploreToolsForUpgrade() {
  // The store was opened with fParams, so it goes before that reference is released.
  fStore.reset();
  if (fParams) fParams->Release();
}

bool HMExploreToolsForUpgrade::photoHasSettings(QVExploreBaseItem* item) {
  const auto* photo = dynamic_cast<const QVExplorePhoto*>(item);
  // A null item, or one that is not a photo, counts as having settings.
  if (!photo) return true;
  QVExploreItemLocker lock(photo);
  return photo->settingsState() != 2;
}

QDateTime HMExploreToolsForUpgrade::photoSettingsDate(const QString& keyText) {
  if (!fStore) {
    fStore = std::make_unique<QVNDSlimService>();
    fStore->open(fParams);
  }
  QVNDSettingRecord* record = nullptr;
  if (fStore->getGuid(keyText, &record) != 0 || !record) return QDateTime();
  // A record would give its date here; the store keeps none yet.
  record->Release();
  return QDateTime();
}
