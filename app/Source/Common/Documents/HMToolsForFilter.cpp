// The filter tools: the settings record read, its parts found through a scratch document.
#include "HMToolsForFilter.h"

#include <QByteArray>

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

// The photo's current settings record (null without one): 0 or the service's code.
int ToolsCurrentRecord(const QString& guid, QVRef<QVNDPresetWrapper>& outRecord) {
  QVNDService* settings = QVNDService::sharedInstance();
  if (!settings) return 1063;
  QVNDPresetWrapper* record = nullptr;
  const int err = settings->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
  outRecord = QVRef<QVNDPresetWrapper>(record);
  PC_LOG_FAILURE(err);
  return err;
}

}  // namespace

HMToolsForFilter::HMToolsForFilter(QVExploreService* core, bool forSync) : QVExploreToolsForFilterImpl(core, forSync) {
  setAsksEditFacts(true);
}

int HMToolsForFilter::bitsForParts(int32_t parts) {
  static constexpr struct {
    int32_t part;
    int bit;
  } kBits[] = {{kQVSettingsDevelop, kDevelop},
               {kQVSettingsEffects, kEffects},
               {kQVSettingsCrop, kCrop},
               {kQVSettingsRetouch, kRetouching},
               {kQVSettingsLocal, kLocalAdjustments},
               {kQVSettingsPortrait, kPortrait},
               {kQVSettingsSky, kSky}};
  int bits = 0;
  for (const auto& entry : kBits)
    if (parts & entry.part) bits |= entry.bit;
  return bits;
}

int HMToolsForFilter::getNDESettings(const QString& guid, int& outBits) const {
  outBits = 0;
  if (!QVNDService::sharedInstance()) return 1063;
  outBits = kNoSettings;
  QVRef<QVNDPresetWrapper> record;
  if (int err = ToolsCurrentRecord(guid, record)) return err;
  if (!record) return 0;
  int bits = 0;
  if (int err = bitsForSettings(record->data(), bits)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  outBits = bits;
  return 0;
}

int HMToolsForFilter::bitsForSettings(const QByteArray& data, int& outBits) {
  outBits = 0;
  // Every layer's parts: a layered photo's kinds of edit are those of all its layers.
  QVRef<PCStackDocCtrlr> scratch;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, data, scratch)) return err;
  int32_t parts = 0;
  for (int layer = 0; layer < scratch->numLayers(); ++layer) parts |= scratch->availableSettings(layer);
  outBits = bitsForParts(parts);
  return 0;
}

int HMToolsForFilter::getEditDate(const QString& guid, QDateTime& outDate) const {
  outDate = QDateTime();
  if (!QVNDService::sharedInstance()) return 1063;
  QVRef<QVNDPresetWrapper> record;
  if (int err = ToolsCurrentRecord(guid, record)) return err;
  if (!record) return 0;
  // The store keeps no creation date of its own: its write time is when these settings were made.
  outDate = record->creationDate().isValid() ? record->creationDate() : record->modificationDate();
  return 0;
}
