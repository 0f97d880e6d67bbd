// The per-camera defaults' preset tree with its leading pseudo-category.
#include "QVCategoryAndPresetModelForCameras.h"

#include <QCoreApplication>
#include <QUuid>

#include "CBaseCore.h"
#include "QVAssetItemCategory.h"
#include "QVNDPresetCategory.h"

// Adds an unstored pseudo-category to the root before the base class loads the stored tree, and
// remembers its uuid so that isDefaultCategory can recognise it.
void QVCategoryAndPresetModelForCameras::load() {
  if (!fRoot) return;
  QVRef<QVNDPresetCategory> record(new QVNDPresetCategory());
  fDefaultUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  record->setUuid(fDefaultUuid);
  record->setUsage(fUsage);
  record->setName(QCoreApplication::translate("QVCategoryAndPresetModelForCameras", "Zelk Default"));
  auto* item = new QVAssetItemCategory();
  item->setCategoryData(record.get());
  // The store knows no children for this category, so it is marked as loaded already.
  item->childrenLoaded = true;
  fRoot->insertChildren(fRoot->childCount(), {item});
  QVAssetModelCategoryAndPreset::load(fRoot);
}

void QVCategoryAndPresetModelForCameras::load(QVAssetItem* item) { QVAssetModelCategoryAndPreset::load(item); }

// Before the first load fDefaultUuid is empty, and an empty uuid must not match it.
bool QVCategoryAndPresetModelForCameras::isDefaultCategory(const QString& uuid) const {
  return !fDefaultUuid.isEmpty() && uuid == fDefaultUuid;
}
