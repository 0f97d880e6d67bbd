// What a catalogue upgrade may ask the application about each photo: whether it carries edit
// settings and when they were stored. Asked on the upgrade's thread, only by steps that need it.
#pragma once

#include <QDateTime>
#include <QString>

#include "CBaseCore.h"

class QVExploreBaseItem;

class IQVExploreToolsForUpgrade : public CBaseCore {
 public:
  virtual bool photoHasSettings(QVExploreBaseItem* item) = 0;
  // The date and time of the photo's stored edit settings (by its key text); invalid for none.
  virtual QDateTime photoSettingsDate(const QString& keyText) = 0;

 protected:
  ~IQVExploreToolsForUpgrade() override = default;
};
