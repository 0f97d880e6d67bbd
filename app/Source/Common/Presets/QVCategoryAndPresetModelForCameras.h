// The preset tree the per-camera defaults table offers: a "Zelk Default" pseudo-category first
// (choosing it means no preset), then the effects preset categories with their presets.
#pragma once

#include <QString>

#include "QVAssetModelCategoryAndPreset.h"

class QVCategoryAndPresetModelForCameras : public QVAssetModelCategoryAndPreset {
  Q_OBJECT

 public:
  explicit QVCategoryAndPresetModelForCameras(QObject* parent = nullptr) : QVAssetModelCategoryAndPreset(parent) {}

  // The pseudo-category (a new uuid each time, never stored), then the stored tree.
  void load() override;
  void load(QVAssetItem* item) override;
  // Whether uuid is the pseudo-category's (byte for byte).
  bool isDefaultCategory(const QString& uuid) const;
  QString defaultCategoryUuid() const { return fDefaultUuid; }

 private:
  QString fDefaultUuid;
};
