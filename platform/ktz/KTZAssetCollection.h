// The extras of one kind (textures, borders, colour tables, brushes, sun flares, skies,
// backgrounds, watermarks): the categories of the program's extras folder and of the user's, each
// holding its extras, and the combos the panes fill from them.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

#include "CBaseCore.h"
#include "KTZAssetCategory.h"
#include "KTZAssetItem.h"

class QComboBox;
class QStandardItemModel;

class KTZAssetCollection : public CBaseCore {
 public:
  // The collection of the kind's folder (such as "Textures") under the two extras roots, empty
  // until loaded. An empty root has no categories. The support types follow the kind's folder.
  KTZAssetCollection(const QString& kindFolder, const QString& factoryRoot, const QString& userRoot);

  // Reads the folders again: <root>/<kind>/<category>/<extra>, categories and extras in name
  // order, the program's before the user's (each extra as its category's loadItems takes it).
  // Answers the number of extras.
  int load();
  // Drops the icons the extras keep.
  void clearIcons();

  const QString& kindFolder() const { return fKind; }
  int32_t standardType() const { return fStandardType; }
  int32_t smallType() const { return fSmallType; }
  // The category of the kind's folder on one side (its children the categories), borrowed;
  // loaded by load().
  KTZAssetCategory* topCategory(bool user) const { return fTop[user ? 1 : 0]; }
  // The categories of one side (user false: the program's), in order.
  QStringList categories(bool user) const;
  // Every extra, the program's categories first, each category's in order.
  QList<QVRef<KTZAssetItem>> items() const;

  // The program's categories, then the heading (not selectable), then the user's; each entry's data
  // is whether it is the user's. The combo is cleared first.
  void loadCategoryComboWithFileData(QComboBox* combo, const QString& heading) const;
  // The items of one category and side; each entry's data is the file's path. Cleared first.
  void loadItemComboWithFileData(const QString& category, bool user, QComboBox* combo) const;

  // Appends a row per category (the program's, then the user's; its user flag under
  // Qt::UserRole + 1, as the asset picker reads it) holding its items in rows of at most columns
  // (1 or more): each item's text its name, its icon its picture, its file's name under
  // Qt::UserRole + 1.
  void loadStandardItemModel(QStandardItemModel* model, int columns) const;

  // The item of that category, name and side (names compared ignoring case): true and *out holds
  // a reference to it.
  bool itemWithCategoryCopy(const QString& category, const QString& name, bool user, QVRef<KTZAssetItem>* out) const;
  // The first item of the first category that holds one: true and *out; false when empty.
  bool firstCategoryWithItemCopy(QVRef<KTZAssetItem>* out) const;

 private:
  ~KTZAssetCollection() override;

  QString fKind;
  QString fRoots[2];
  int32_t fStandardType = 0;
  int32_t fSmallType = 0;
  KTZAssetCategory* fTop[2] = {};
};
