// The item model behind every sources pane's tree: a mirror, keyed by catalogue GUID, of the part
// of the shared sources model its pane shows (its roots and the folders below them), changed only
// on the main thread by the shared model's queued signals. A flavour says which records are its
// roots and which it shows at all, and lists its roots.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "BRSourcesSharedModel.h"

class BRSourcesTreeViewNode;
class QItemSelectionModel;

class BRSourcesTreeViewModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // Item-data roles of the trees.
  enum Role : int {
    kRoleDimmed = 257,
    kRoleOnline = 258,
    kRoleBrowses = 259,
    kRoleGuid = 260,
    kRolePath = 261,
    kRoleBadge = 7225,
    kRoleDisplayColor = 7229,
  };
  enum Badge : int { kBadgeNone = 0, kBadgeSync = 6, kBadgeEject = 7 };

  explicit BRSourcesTreeViewModel(BRSourcesSharedModel* shared, QObject* parent = nullptr);
  ~BRSourcesTreeViewModel() override;

  // The flavour's roots, read again (the tree starts over). Main thread.
  virtual void refreshRootNodes() = 0;
  bool modelInitialized() const { return fInitialized; }

  // ---- item model ----
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  bool insertRows(int, int, const QModelIndex& = {}) override { return false; }
  bool removeRows(int, int, const QModelIndex& = {}) override { return false; }

  // ---- look-ups ----
  BRSourcesTreeViewNode* rootNode() const { return fRoot; }
  BRSourcesSharedModel* sharedModel() const { return fShared; }
  BRSourcesTreeViewNode* nodeFromIndex(const QModelIndex& index) const;
  QModelIndex indexOfNode(BRSourcesTreeViewNode* node) const;
  // Every node of guid, one per top-level subtree that holds it, in row order.
  QList<BRSourcesTreeViewNode*> nodesForGuid(const QString& guid) const;
  // The first index of guid (a top-level subtree's own first).
  QModelIndex indexForGuid(const QString& guid) const;
  QString guidForIndex(const QModelIndex& index) const;
  QVQtPath pathForIndex(const QModelIndex& index) const;
  // The node's capabilities as the delegate draws them: an enabled node that can be opened (and
  // is online), one that can be browsed. False without a node.
  bool canExpand(const QModelIndex& index) const;
  bool canBrowse(const QModelIndex& index) const;
  void setSelectionModel(QItemSelectionModel* model) { fSelectionModel = model; }

  // ---- expansion ----
  // A node expanded: its children are read (a scan of its folder), its folder watched.
  void setExpanded(const QModelIndex& index, bool expanded);
  bool isExpanded(const QString& guid) const { return fExpanded.value(guid, false); }
  // The GUIDs marked expanded, in order; gone lists those the catalogue no longer knows.
  QStringList expandedGuids() const;
  void setExpandedGuids(const QStringList& guids);

  // The flavour's tests on a record.
  virtual bool isRootRecord(const QString& guid, const BRSourcesSharedModel::t_SourceData& data) const = 0;
  virtual bool acceptsRecord(const BRSourcesSharedModel::t_SourceData& data) const = 0;

  // Node notifications (the nodes call them around each change of their children).
  void beginInsertNode(const QModelIndex& parent, int row, int last = -1) {
    beginInsertRows(parent, row, last < row ? row : last);
  }
  void endInsertNode() { endInsertRows(); }
  void beginRemoveNode(const QModelIndex& parent, int row) { beginRemoveRows(parent, row, row); }
  void endRemoveNode() { endRemoveRows(); }
  bool beginMoveNode(const QModelIndex& parent, int from, int to) {
    return beginMoveRows(parent, from, from, parent, to);
  }
  void endMoveNode() { endMoveRows(); }

  // A name as shown: control characters escaped.
  static QString shownName(const QString& name);

 signals:
  void rowsShown();

 public slots:
  void onResultReady(const QString& guid);
  void onRemoval(const QString& guid);

 protected:
  // Adds a top-level node for guid (filled from the shared model); null when it is there already
  // or the shared model has no record.
  BRSourcesTreeViewNode* addRootNode(const QString& guid);
  void clearTree();
  virtual int badgeFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const;
  virtual QIcon iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const;
  void setInitialized() { fInitialized = true; }
  BRSourcesSharedModel* shared() const { return fShared; }
  QIcon fFolderIcon;
  QIcon fDriveIcon;

 private:
  void fill(BRSourcesTreeViewNode* node, const BRSourcesSharedModel::t_SourceData& data);
  BRSourcesTreeViewNode* makeNode(const QString& guid, const BRSourcesSharedModel::t_SourceData& data, bool root);
  void syncChildren(BRSourcesTreeViewNode* node, const BRSourcesSharedModel::t_SourceData& data);
  bool isShown(const BRSourcesTreeViewNode* node) const;
  void collect(BRSourcesTreeViewNode* node, const QString& guid, QList<BRSourcesTreeViewNode*>& out) const;

  BRSourcesSharedModel* fShared;
  BRSourcesTreeViewNode* fRoot;
  QItemSelectionModel* fSelectionModel = nullptr;
  QMap<QString, bool> fExpanded;
  QSet<QString> fWatched;
  bool fInitialized = false;
};
