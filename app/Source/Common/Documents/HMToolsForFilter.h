// The filter tools of the catalogue and the sync engine: a photo's kinds of edit as the
// catalogue's edit bits and the date of its edit, both read from its current settings record.
#pragma once

#include <cstdint>

#include "QVExploreToolsForFilterImpl.h"

class HMToolsForFilter : public QVExploreToolsForFilterImpl {
 public:
  // The catalogue's edit bits of each kind of settings.
  enum Bits : int {
    kNoSettings = 0x2,
    kDevelop = 0x8,
    kEffects = 0x10,
    kPortrait = 0x20,
    kCrop = 0x40,
    kRetouching = 0x80,
    kLocalAdjustments = 0x100,
    kSky = 0x800,
  };

  HMToolsForFilter(QVExploreService* core, bool forSync);
  // 0 and the photo's kinds of edit in outBits: 0x2 (kNoSettings) for a photo without a settings
  // record, else the bits of the kinds its settings hold edits of (0 for none). A record whose
  // settings do not read answers its code with 0x2; a failing read of the settings service its
  // code with 0x2; 1063 (out 0) without the settings service.
  int getNDESettings(const QString& guid, int& outBits) const override;
  // 0 and when the photo's current settings were made (UTC; invalid without a record); the
  // settings service's code (out invalid) when it cannot read.
  int getEditDate(const QString& guid, QDateTime& outDate) const override;
  // The edit bits of a set of QVCoreStackSettingsFlag parts.
  static int bitsForParts(int32_t parts);
  // The edit bits of a settings record's data, every layer's parts: 0 or the archive's code.
  static int bitsForSettings(const QByteArray& data, int& outBits);

 protected:
  ~HMToolsForFilter() override = default;
};
