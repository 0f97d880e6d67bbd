// The extras of one kind (textures, borders, colour tables, sun flares, skies): categories of
// pictures from the program's extras folder and the user's, and the combos the panes fill from them.
#pragma once

#include <QList>
#include <QString>

#include "CBaseCore.h"

class QComboBox;
class QStandardItemModel;

// One asset: its category, its name (the file's name without its suffix), whether it is the user's,
// and where its file lies.
struct KTZAssetItem {
  QString category;
  QString name;
  bool user = false;
  QString path;
};

class KTZAssetCollection : public CBaseCore {
 public:
  // The collection of the kind's folder (such as "Textures") under the two extras roots, empty
  // until loaded. An empty root has no categories.
  KTZAssetCollection(const QString& kindFolder, const QString& factoryRoot, const QString& userRoot);

  // Reads the folders again: <root>/<kind>/<category>/<picture>, categories and pictures in name
  // order, the program's before the user's. A file that is not a picture, whose size passes the
  // pixel limit, or that lies (through a link) outside its root's kind folder is left out with one
  // log line; in the colour tables' folder ("LUTs") the files are ".cube" and ".3dl" tables of at
  // most 16 MB instead of pictures. Answers the number of items.
  int load();

  const QString& kindFolder() const { return fKind; }
  // The categories of one side (user false: the program's), in order.
  QStringList categories(bool user) const;
  QList<KTZAssetItem> items() const { return fItems; }

  // The program's categories, then the heading (not selectable), then the user's; each entry's data
  // is whether it is the user's. The combo is cleared first.
  void loadCategoryComboWithFileData(QComboBox* combo, const QString& heading) const;
  // The items of one category and side; each entry's data is the file's path. Cleared first.
  void loadItemComboWithFileData(const QString& category, bool user, QComboBox* combo) const;

  // Appends a row per category (the program's, then the user's; its user flag under
  // Qt::UserRole + 2) holding its items in rows of at most columns (1 or more): each item's text its
  // name, its icon its picture, its file's name under Qt::UserRole + 1.
  void loadStandardItemModel(QStandardItemModel* model, int columns) const;

  // The item of that category, name and side (names compared ignoring case): true and *out.
  bool itemWithCategoryCopy(const QString& category, const QString& name, bool user, KTZAssetItem* out) const;
  // The first item of the first category that holds one: true and *out; false when empty.
  bool firstCategoryWithItemCopy(KTZAssetItem* out) const;

 private:
  ~KTZAssetCollection() override = default;
  void loadSide(const QString& root, bool user);

  QString fKind;
  QString fRoots[2];
  QList<KTZAssetItem> fItems;
};
