// The extras of one kind, read from the program's and the user's extras folders.
#include "KTZAssetCollection.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStandardItemModel>

#include <algorithm>

namespace {
// Holds two category trees for one kind, slot 0 the program's and slot 1 the user's, and fills
// lists, combos and models from them. load() builds both trees anew; before its first run the
// slots are null and the readers find nothing. Lookups and fills go through categories() and
// items(), which walk the trees afresh at each call. Items are handed out with references of their
// own and survive a later load(), but a pointer from topCategory() is borrowed and must not be
// kept across one.
const QString kProduct = QStringLiteral("Zelk Layers");
}

// fSmallType is computed from fStandardType, so the header must go on declaring fStandardType
// first: members are initialised in the order of declaration.
KTZAssetCollection::KTZAssetCollection(const QString& kindFolder, const QString& factoryRoot, const QString& userRoot)
    : fKind(kindFolder),
      fRoots{factoryRoot, userRoot},
      fStandardType(KTZAssetPath::typeForKindFolder(kindFolder)),
      fSmallType(KTZAssetPath::smallTypeForType(fStandardType)) {}

KTZAssetCollection::~KTZAssetCollection() {
  for (KTZAssetCategory* top : fTop)
    if (top) top->Release();
}

int KTZAssetCollection::load() {
  int count = 0;
  for (int side = 0; side < 2; ++side) {
    if (fTop[side]) fTop[side]->Release();
    auto* top = new KTZAssetCategory();
    top->setPath(KTZAssetPath(kProduct, fStandardType, fSmallType, side == 1, fRoots[side]));
    top->setName(fKind);
    fTop[side] = top;
    // The empty top node is already in place here, so after load() topCategory() is not null even
    // for a side without a root.
    if (fRoots[side].isEmpty() || fStandardType == 0) continue;
    // One level is enough, as items() looks no deeper than the direct categories.
    top->loadCategories(false);
    for (int row = 0; row < top->numChildren(); ++row)
      count += static_cast<KTZAssetCategory*>(top->childAtIndex(row))->loadItems();
  }
  return count;
}

void KTZAssetCollection::clearIcons() {
  for (const QVRef<KTZAssetItem>& item : items()) item->clearIcon();
}

QStringList KTZAssetCollection::categories(bool user) const {
  QStringList names;
  // A category without extras is no category to choose.
  if (const KTZAssetCategory* top = fTop[user ? 1 : 0])
    for (int row = 0; row < top->numChildren(); ++row)
      if (top->childAtIndex(row)->numChildren() > 0) names.append(top->childAtIndex(row)->name());
  return names;
}

QList<QVRef<KTZAssetItem>> KTZAssetCollection::items() const {
  QList<QVRef<KTZAssetItem>> out;
  for (const KTZAssetCategory* top : fTop) {
    if (!top) continue;
    for (int row = 0; row < top->numChildren(); ++row) {
      const KTZAssetBase* category = top->childAtIndex(row);
      // The kind is tested before the cast because a category node may hold sub-categories as well
      // as items.
      for (int i = 0; i < category->numChildren(); ++i)
        if (category->childAtIndex(i)->nodeKind() == KTZAssetBase::kItem)
          out.append(QVRef<KTZAssetItem>::Retain(static_cast<KTZAssetItem*>(category->childAtIndex(i))));
    }
  }
  return out;
}

void KTZAssetCollection::loadCategoryComboWithFileData(QComboBox* combo, const QString& heading) const {
  if (!combo) return;
  combo->clear();
  for (const QString& name : categories(false)) combo->addItem(name, false);
  const QStringList mine = categories(true);
  if (mine.isEmpty()) return;
  // The heading's invalid data sets it apart from both sides; a reader that only calls toBool()
  // would take it for one of the program's categories.
  combo->addItem(heading, QVariant());
  // The heading stands over the user's categories; it is not one to choose.
  if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
    if (QStandardItem* entry = model->item(combo->count() - 1)) entry->setEnabled(false);
  for (const QString& name : mine) combo->addItem(name, true);
}

void KTZAssetCollection::loadItemComboWithFileData(const QString& category, bool user, QComboBox* combo) const {
  if (!combo) return;
  combo->clear();
  for (const QVRef<KTZAssetItem>& item : items())
    if (item->user() == user && item->category() == category) combo->addItem(item->name(), item->filePath());
}

void KTZAssetCollection::loadStandardItemModel(QStandardItemModel* model, int columns) const {
  if (!model) return;
  columns = std::max(columns, 1);
  // Fetched once for all categories, since each items() call walks both trees and builds a new
  // list.
  const QList<QVRef<KTZAssetItem>> all = items();
  for (const bool user : {false, true})
    for (const QString& name : categories(user)) {
      auto* category = new QStandardItem(name);
      category->setData(user, Qt::UserRole + 1);
      category->setSelectable(false);
      QList<QStandardItem*> row;
      // Hands the gathered cells to the category as one row. With 3 columns and 7 items the rows
      // hold 3, 3 and 1, the last from the call after the loop; with 6 items that call finds
      // nothing and adds no empty row.
      auto flush = [&] {
        if (row.isEmpty()) return;
        category->appendRow(row);
        row.clear();
      };
      for (const QVRef<KTZAssetItem>& item : all) {
        if (item->user() != user || item->category() != name) continue;
        auto* cell = new QStandardItem(item->icon(), item->name());
        cell->setToolTip(item->name());
        cell->setData(QFileInfo(item->filePath()).fileName(), Qt::UserRole + 1);
        row.append(cell);
        if (row.size() == columns) flush();
      }
      flush();
      model->appendRow(category);
    }
}

bool KTZAssetCollection::itemWithCategoryCopy(const QString& category, const QString& name, bool user,
                                              QVRef<KTZAssetItem>* out) const {
  // Case is ignored here, unlike in loadItemComboWithFileData. Where "Oak" and "oak" both exist,
  // the first in items() order is taken.
  for (const QVRef<KTZAssetItem>& item : items())
    if (item->user() == user && item->category().compare(category, Qt::CaseInsensitive) == 0 &&
        item->name().compare(name, Qt::CaseInsensitive) == 0) {
      // A null out merely asks whether the item exists; without a match *out is left as it was.
      if (out) *out = item;
      return true;
    }
  return false;
}

bool KTZAssetCollection::firstCategoryWithItemCopy(QVRef<KTZAssetItem>* out) const {
  const QList<QVRef<KTZAssetItem>> all = items();
  if (all.isEmpty()) return false;
  if (out) *out = all.first();
  return true;
}
