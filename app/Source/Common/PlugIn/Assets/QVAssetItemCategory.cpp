// A preset category in the preset models' tree.
#include "QVAssetItemCategory.h"

#include "QVNDPresetCategory.h"

// Answers for a category straight from the record its node holds and copies nothing, so a record
// swapped in by setCategoryData shows at the next call. Without a record the identifiers are empty
// and the three category flags are false.
QVAssetItemCategory::QVAssetItemCategory(QVAssetItem* parent, QVNDPresetCategory* category) : QVAssetItem(parent) {
  setItemData(category);
}

QVNDPresetCategory* QVAssetItemCategory::categoryData() const { return dynamic_cast<QVNDPresetCategory*>(itemData()); }

QString QVAssetItemCategory::uuid() const {
  const QVNDPresetCategory* category = categoryData();
  return category ? category->uuid() : QString();
}

QString QVAssetItemCategory::parentUUID() const {
  const QVNDPresetCategory* category = categoryData();
  return category ? category->parentUuid() : QString();
}

// Changes the held record only; storing it is left to the model, which saves when it hears of the
// edit.
void QVAssetItemCategory::setName(const QString& name) {
  if (QVNDPresetCategory* category = categoryData()) category->setName(name);
}

QString QVAssetItemCategory::name() const {
  const QVNDPresetCategory* category = categoryData();
  return category ? category->name() : QStringLiteral("root");
}

// The root has no record and so is not a top-level category, though its parent uuid is empty as
// well.
bool QVAssetItemCategory::isTopLevelCategory() const {
  const QVNDPresetCategory* category = categoryData();
  return category && category->parentUuid().isEmpty();
}

bool QVAssetItemCategory::isUserHiddenCategory() const {
  const QVNDPresetCategory* category = categoryData();
  return category && category->hidden();
}

bool QVAssetItemCategory::isReservedCategory() const {
  return isTopLevelCategory() && name() == QLatin1String(QVNDPresetCategory::kFavoritesCategoryName);
}

void QVAssetItemCategory::setCategoryData(QVNDPresetCategory* category) { setItemData(category); }
