// The item model of the albums pane: the catalogue's albums as one tree under an invisible root,
// nested as the catalogue nests them and sorted by name; nodes are found by GUID or key under a
// read-write lock. The smart-album and date-album models derive from it and make their own nodes.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QMap>

#include <functional>
#include <shared_mutex>

#include "QVExploreKey.h"

class BRAlbumsPaneModelNode;
class QVExploreBaseItem;

class BRAlbumsPaneModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit BRAlbumsPaneModel(QObject* parent = nullptr);
  ~BRAlbumsPaneModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  bool insertRows(int row, int count, const QModelIndex& parent) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // An album's name edited in place: asks for the rename (renameRequested); the row changes when
  // the catalogue says the album was renamed.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The whole tree read again from the catalogue (a model reset): 0, 1007, 1063 without a
  // catalogue, or the catalogue's code (an empty tree then).
  virtual int rebuildAlbums();
  // A node for the album of key under its parent album's node (or the root); nothing when it has
  // one already, or when the node factory makes none for it (an item of another tree's). Runs the
  // first rebuild when none has run.
  virtual int addAlbum(const QVExploreKey& key);
  // The registry: one reference held per GUID.
  virtual void addNode(BRAlbumsPaneModelNode* node);
  virtual void removeNode(BRAlbumsPaneModelNode* node);
  // The node of item under parent (one reference for the caller), or null; hook (may be empty)
  // is called with the result.
  virtual BRAlbumsPaneModelNode* createAlbumsPaneModelNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent,
                                                           QVExploreBaseItem* item,
                                                           const std::function<void(BRAlbumsPaneModelNode*)>& hook);

  int removeAlbum(const QVExploreKey& key);
  // The album of guid changed as hints say (_QVExploreServiceChange bits): its row read again,
  // moved to the album it now lies in, re-sorted after a rename; 1016 for an album without a row
  // (unless hints says it was published).
  int updateAlbum(const QString& guid, uint32_t hints);
  // Brings the tree's parent links in line with the catalogue's (after albums were moved).
  int updateStaticAlbums();

  BRAlbumsPaneModelNode* nodeFromIndex(const QModelIndex& index) const;
  QModelIndex indexFromNode(const BRAlbumsPaneModelNode* node) const;
  QModelIndex index(const QVExploreKey& key) const;
  // One new reference for the caller, or null.
  BRAlbumsPaneModelNode* findNodeCopy(const QString& guid) const;
  BRAlbumsPaneModelNode* findNodeCopy(const QVExploreKey& key) const;
  bool exists(const QVExploreKey& key) const;
  // The item behind index with one reference for the caller, or null.
  QVExploreBaseItem* esItemCopy(const QModelIndex& index) const;
  BRAlbumsPaneModelNode* root() const { return fRoot; }
  bool loaded() const { return fLoaded; }

  void beginInsertNode(BRAlbumsPaneModelNode* parent, int row);
  void endInsertNode(BRAlbumsPaneModelNode* parent);
  void beginRemoveNode(BRAlbumsPaneModelNode* parent, int row);
  void endRemoveNode(BRAlbumsPaneModelNode* parent);

  void getPublishableNodes(QList<QModelIndex>& indexes);
  void animateNext(const QModelIndex& index);
  void clearAllNodeAnimationStates() {}

  const QIcon& albumIcon() const { return fAlbumIcon; }
  const QIcon& smartAlbumIcon() const { return fSmartAlbumIcon; }

 signals:
  void dateAlbumsDiscoveryDoneSignal();
  void renameRequested(const QVExploreKey& key, const QString& name);

 protected:
  // The keys of the albums this tree may show (the node factory has the last word): every album.
  virtual int albumKeys(QList<QVExploreKey>* keys);
  // Reads every album and makes the top-level nodes: allAlbums by key (one reference each, the
  // caller releases them), rootNodes the nodes made under the root.
  int getRootStaticAlbums(QMap<QVExploreKey, QVExploreBaseItem*>& allAlbums, QList<BRAlbumsPaneModelNode*>& rootNodes);
  // The album's parent album key as the catalogue holds it (invalid for none).
  static QVExploreKey parentAlbumKey(QVExploreBaseItem* item);
  // Whether node hangs below the root (not in a subtree taken out).
  bool inTree(const BRAlbumsPaneModelNode* node) const;
  // Runs change (node moves, inserts, removals) as one layout change: the rows' notices are held
  // back and the views' persistent indexes (their selection and expanded rows) follow the nodes.
  void relayout(const std::function<void()>& change);
  // Takes node from its parent and puts it under target (null: nowhere).
  void moveNode(BRAlbumsPaneModelNode* node, BRAlbumsPaneModelNode* target);

  BRAlbumsPaneModelNode* fRoot = nullptr;  // one reference
  QIcon fAlbumIcon;
  QIcon fSmartAlbumIcon;
  QHash<QString, BRAlbumsPaneModelNode*> fNodes;  // one reference each; guarded by fLock
  // A lock of the C++ library rather than Qt's, so that the thread checker sees it; not recursive.
  mutable std::shared_mutex fLock;
  bool fLoaded = false;
  bool fQuiet = false;  // row notices held back: a reset or a layout change announces the rows
};
