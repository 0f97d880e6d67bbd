// What a catalogue upgrade asks the application about a photo: whether it carries edit settings
// (from the catalogue item) and when they were stored (from the settings service's store).
#pragma once

#include <memory>

#include "IQVExploreToolsForUpgrade.h"

class QVNDServiceParams;
class QVNDSlimService;

class HMExploreToolsForUpgrade : public IQVExploreToolsForUpgrade {
 public:
  // Keeps a reference on params (may be null).
  explicit HMExploreToolsForUpgrade(QVNDServiceParams* params);
  // True unless the item's settings state is 2 (no edit settings).
  bool photoHasSettings(QVExploreBaseItem* item) override;
  // The date of the photo's stored settings record, or an invalid date when it has none. The
  // store reader is opened on first use and reused.
  QDateTime photoSettingsDate(const QString& keyText) override;
  // Tests: whether the store reader has been opened.
  bool storeOpened() const { return fStore != nullptr; }

 protected:
  ~HMExploreToolsForUpgrade() override;

 private:
  QVNDServiceParams* fParams;
  std::unique_ptr<QVNDSlimService> fStore;
};
