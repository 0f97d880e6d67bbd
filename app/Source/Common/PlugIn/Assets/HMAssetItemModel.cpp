// The Extras Manager's list of one category's extras.
#include "HMAssetItemModel.h"

#include <QIcon>

#include "KTZAssetCategory.h"
#include "KTZAssetItem.h"

namespace {
constexpr int32_t kColorTablesType = 20;
}

// The new category's creation reference is the model's own, given up in setCategory or the
// destructor.
HMAssetItemModel::HMAssetItemModel(QObject* parent) : QAbstractListModel(parent), fCategory(new KTZAssetCategory()) {}

HMAssetItemModel::~HMAssetItemModel() {
  if (fCategory) fCategory->Release();
}

void HMAssetItemModel::setCategory(KTZAssetCategory* category) {
  // The new reference is taken before the old one is dropped, so passing the category already held
  // cannot free it midway.
  if (category) category->AddRef();
  if (fCategory) fCategory->Release();
  fCategory = category;
}

void HMAssetItemModel::load() {
  if (fCategory) fCategory->loadItems();
}

int HMAssetItemModel::rowCount(const QModelIndex&) const { return fCategory ? fCategory->numChildren() : 0; }

KTZAssetItem* HMAssetItemModel::itemAt(int row) const {
  KTZAssetBase* node = fCategory ? fCategory->childAtIndex(row) : nullptr;
  // The node kind is checked before the downcast; a child that is not an item gives null, which
  // data() turns into an empty value.
  return node && node->nodeKind() == KTZAssetBase::kItem ? static_cast<KTZAssetItem*>(node) : nullptr;
}

QVariant HMAssetItemModel::data(const QModelIndex& index, int role) const {
  KTZAssetItem* item = index.isValid() ? itemAt(index.row()) : nullptr;
  if (!item) return QVariant();
  if (role == Qt::DisplayRole) return item->name();
  // For colour tables icon() is not called at all.
  if (role == Qt::DecorationRole) return item->path().standardType == kColorTablesType ? QIcon() : item->icon();
  return QVariant();
}

void HMAssetItemModel::removeItems(const QList<KTZAssetItem*>& items) {
  if (!fCategory) return;
  // The index is looked up afresh for each item, since a removal can shift the rows after it.
  for (KTZAssetItem* item : items) fCategory->removeChildAtIndex(fCategory->indexOfChild(item));
}
