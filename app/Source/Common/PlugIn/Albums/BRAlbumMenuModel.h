// A read-only tree of every album of the catalogue, nested as the albums nest and sorted by name,
// for the "Add to Album" menus; read once per rebuild, it does not follow the catalogue by itself.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMap>

#include <functional>

#include "QVExploreKey.h"

class QMenu;
class QVExploreAlbum;

class BRAlbumMenuModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit BRAlbumMenuModel(QObject* parent = nullptr);
  ~BRAlbumMenuModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  QVExploreKey albumId(const QModelIndex& index) const;
  // Fills menu with the rows under parent: an album with sub-albums is a sub-menu whose first
  // entry chooses the album itself; a choice calls chosen with the album's key.
  void fillMenu(QMenu* menu, const std::function<void(const QVExploreKey&)>& chosen,
                const QModelIndex& parent = QModelIndex()) const;
  bool hasAlbums() const { return !fTopLevel.isEmpty(); }

 public slots:
  void rebuild();

 private:
  QModelIndex indexForAlbum(QVExploreAlbum* album) const;
  void clear();

  QMap<QVExploreKey, QVExploreAlbum*> fAlbums;  // one reference each
  QMap<QVExploreKey, QVExploreKey> fParentOf;
  QMap<QVExploreKey, QList<QVExploreKey>> fChildrenOf;
  QList<QVExploreKey> fTopLevel;
};
