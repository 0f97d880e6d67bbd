// The albums menu's model: read, nested and sorted at each rebuild.
#include "BRAlbumMenuModel.h"

#include <QMenu>
#include <QSet>

#include <algorithm>

#include "BRUtils.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVNaturalStringCompare.h"

BRAlbumMenuModel::BRAlbumMenuModel(QObject* parent) : QAbstractItemModel(parent) { rebuild(); }

BRAlbumMenuModel::~BRAlbumMenuModel() { clear(); }

// Gives back the one reference per album that fAlbums holds. Model indexes carry the album
// pointers themselves, so none made earlier may be used after this, which is why rebuild() calls
// it inside a model reset.
void BRAlbumMenuModel::clear() {
  for (QVExploreAlbum* album : std::as_const(fAlbums)) album->Release();
  fAlbums.clear();
  fParentOf.clear();
  fChildrenOf.clear();
  fTopLevel.clear();
}

void BRAlbumMenuModel::rebuild() {
  beginResetModel();
  clear();
  std::vector<QVExploreAlbum*> sorted;
  // On failure the albums already handed out are released here, because fAlbums has not taken them
  // over yet. The model stays empty, and the reset is still ended so that attached views are not
  // left waiting.
  if (BRUtils::getAllAlbumsSorted(sorted) != 0) {
    for (QVExploreAlbum* album : sorted) album->Release();
    endResetModel();
    return;
  }
  QList<std::pair<QVExploreAlbum*, QVExploreKey>> queue;
  QMap<QVExploreKey, QList<QVExploreKey>> below;
  for (QVExploreAlbum* album : sorted) {
    QVExploreItemLocker lock(album);
    // The map takes over the reference that came with the list; clear() releases it later.
    fAlbums.insert(album->key(), album);
    if (album->parentKey().isValid()) below[album->parentKey()].append(album->key());
  }
  // A second pass is needed because whether a parent is listed can be told only once fAlbums is
  // complete. Top-level rows keep the order of the sorted list.
  for (QVExploreAlbum* album : sorted) {
    QVExploreItemLocker lock(album);
    // An album whose parent album is not listed shows at the top.
    if (!album->parentKey().isValid() || !fAlbums.contains(album->parentKey())) {
      fTopLevel.append(album->key());
      queue.append({album, QVExploreKey()});
    }
  }
  // Starting from the top-level keys, this set lets an album enter the queue once. Albums whose
  // parent links form a closed ring have no top-level entry, so the walk does not reach them and
  // ends.
  QSet<QVExploreKey> queued(fTopLevel.begin(), fTopLevel.end());
  while (!queue.isEmpty()) {
    const auto [album, parent] = queue.takeFirst();
    const QVExploreKey key = album->key();
    if (parent.isValid())
      fParentOf.insert(key, parent);
    else
      fParentOf.remove(key);
    QList<QVExploreKey> children = below.value(key);
    // The sort is stable, so sub-albums whose names compare equal keep the order in which the
    // sorted list gave them.
    std::stable_sort(children.begin(), children.end(), [this](const QVExploreKey& a, const QVExploreKey& b) {
      return NaturalStringCompare(fAlbums.value(a)->name(), fAlbums.value(b)->name(), Qt::CaseInsensitive) < 0;
    });
    fChildrenOf.insert(key, children);
    for (const QVExploreKey& child : children) {
      if (queued.contains(child)) continue;
      queued.insert(child);
      queue.append({fAlbums.value(child), key});
    }
  }
  endResetModel();
}

// The row is the key's place in the top-level list, else in its parent's list of children. A key
// in neither gives row -1, which Qt treats as an invalid index.
QModelIndex BRAlbumMenuModel::indexForAlbum(QVExploreAlbum* album) const {
  const QVExploreKey key = album->key();
  qsizetype row = fTopLevel.indexOf(key);
  if (row < 0) row = fChildrenOf.value(fParentOf.value(key)).indexOf(key);
  return createIndex(int(row), 0, album);
}

QModelIndex BRAlbumMenuModel::index(int row, int column, const QModelIndex& parent) const {
  // hasIndex() tests row and column against rowCount() and columnCount(), so the lookups below
  // work with a row in range.
  if (!hasIndex(row, column, parent)) return QModelIndex();
  const QList<QVExploreKey> rows =
      parent.isValid() ? fChildrenOf.value(static_cast<QVExploreAlbum*>(parent.internalPointer())->key()) : fTopLevel;
  QVExploreAlbum* album = fAlbums.value(rows.value(row));
  return album ? indexForAlbum(album) : QModelIndex();
}

QModelIndex BRAlbumMenuModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return QModelIndex();
  const QVExploreKey key = static_cast<QVExploreAlbum*>(index.internalPointer())->key();
  if (fTopLevel.contains(key) || !fParentOf.contains(key)) return QModelIndex();
  QVExploreAlbum* parent = fAlbums.value(fParentOf.value(key));
  return parent ? indexForAlbum(parent) : QModelIndex();
}

int BRAlbumMenuModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(fTopLevel.size());
  return int(fChildrenOf.value(static_cast<QVExploreAlbum*>(parent.internalPointer())->key()).size());
}

int BRAlbumMenuModel::columnCount(const QModelIndex&) const { return 1; }

QVariant BRAlbumMenuModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
  auto* album = static_cast<QVExploreAlbum*>(index.internalPointer());
  QVExploreItemLocker lock(album);
  return album->name();
}

QVExploreKey BRAlbumMenuModel::albumId(const QModelIndex& index) const {
  return index.isValid() ? static_cast<QVExploreAlbum*>(index.internalPointer())->key() : QVExploreKey();
}

// Calls itself for each album with children. The actions capture copies of the callback and the
// key, not the index, so a choice still works if the model is rebuilt while the menu exists.
void BRAlbumMenuModel::fillMenu(QMenu* menu, const std::function<void(const QVExploreKey&)>& chosen,
                                const QModelIndex& parent) const {
  for (int row = 0; row < rowCount(parent); ++row) {
    const QModelIndex at = index(row, 0, parent);
    const QString name = at.data().toString();
    const QVExploreKey key = albumId(at);
    if (rowCount(at) == 0) {
      menu->addAction(name, menu, [chosen, key] { chosen(key); });
      continue;
    }
    QMenu* sub = menu->addMenu(name);
    sub->addAction(name, sub, [chosen, key] { chosen(key); });
    sub->addSeparator();
    fillMenu(sub, chosen, at);
  }
}
