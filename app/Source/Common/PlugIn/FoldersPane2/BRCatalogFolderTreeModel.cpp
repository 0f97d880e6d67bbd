// The catalogued-folder tree model: the roots and their folders read breadth first at each
// refresh, each folder expanded once, and the item-model surface over the rows.
#include "BRCatalogFolderTreeModel.h"

#include <QQueue>
#include <QSet>

#include "BRCatalogFolderTreeNode.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVTheme.h"
#include "QVWidgets.h"

namespace {

// A service object may exist while the catalogue is not running, so both are tested. The callers
// turn null into 1063.
QVExploreService* RunningCatalogue() {
  QVExploreService* service = QVExploreService::sharedInstance();
  return service && QVExploreService::sRunning.load() ? service : nullptr;
}

}  // namespace

// The icons are loaded once, in the theme's colours at that moment, and shared by the rows through
// iconFor.
BRCatalogFolderTreeModel::BRCatalogFolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  const QColor normal = QVTheme::color(QVTheme::FOLDER_HEADER_TEXT_COLOR);
  const QColor selected = QVTheme::color(QVTheme::SELECTED_ACCENT_IMAGE_COLOR);
  mRootIcon = QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/Browse/BrowseCopy2Cat.png"), normal, selected);
  mFolderIcon = QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/Browse/BrowseSmallFolder.png"), normal, selected);
}

BRCatalogFolderTreeModel::~BRCatalogFolderTreeModel() = default;

void BRCatalogFolderTreeModel::registerNode(BRCatalogFolderTreeNode* node, const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(mKeysLock);
  // The map does not own the nodes; their parents do. A key has one entry, so when a folder
  // appears in several rows the row registered last replaces the earlier ones.
  mKeys.insert(key, node);
}

int BRCatalogFolderTreeModel::getRootNodes(QList<BRCatalogFolderTreeNode*>& out) {
  QVExploreService* service = RunningCatalogue();
  if (!service) return 1063;
  QList<QVExploreKey> roots;
  int rc = service->getRootCatalogedFolders(&roots);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  for (const QVExploreKey& key : roots) {
    QVExploreBaseItem* item = nullptr;
    rc = service->readFolderCopy(key, &item);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
    auto* folder = dynamic_cast<QVExploreFolder*>(item);
    if (folder && !folder->isVirtual()) {
      auto node = std::make_unique<BRCatalogFolderTreeNode>(this, mRoot.get());
      node->setExploreItem(folder);
      // Taken before the move, which leaves node null. The pointer stays good because the parent
      // now owns the node.
      BRCatalogFolderTreeNode* raw = node.get();
      mRoot->addChild(std::move(node));
      registerNode(raw, key);
      out << raw;
    }
    // Gives back the reference from readFolderCopy. The node goes on using the folder afterwards,
    // so it must hold a reference of its own.
    if (item) item->Release();
  }
  return 0;
}

int BRCatalogFolderTreeModel::refreshModel() {
  QVExploreService* service = RunningCatalogue();
  // Returning before the reset begins leaves the previous tree and its indexes as they were.
  if (!service) return 1063;
  beginResetModel();
  mResetting = true;
  {
    std::lock_guard<std::mutex> lock(mKeysLock);
    // Emptied before mRoot is replaced below. That destroys the old nodes, and findIndex would
    // otherwise follow pointers to them.
    mKeys.clear();
  }
  mRoot = std::make_unique<BRCatalogFolderTreeNode>(this, nullptr);
  QList<BRCatalogFolderTreeNode*> queue;
  int rc = getRootNodes(queue);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    // Cleared on this way out too, or nodes inserted later would not be announced to the views.
    mResetting = false;
    endResetModel();
    return rc;
  }
  // A folder gets a row wherever it is listed but is expanded once, which also ends the walk if
  // folders list each other. With roots A and B, and A listing B and C, both get rows under A but
  // only C is queued; B's children appear under the root B.
  QSet<QVExploreKey> seen;
  for (BRCatalogFolderTreeNode* node : queue) seen.insert(node->exploreItem()->key());
  while (!queue.isEmpty()) {
    BRCatalogFolderTreeNode* node = queue.takeFirst();
    QList<QVExploreKey> children;
    {
      // The folder is locked just while its children are listed, and is free again before each
      // child is read.
      QVExploreItemLocker lock(node->exploreItem());
      service->getChildFolders(node->exploreItem()->key(), &children);
    }
    for (const QVExploreKey& key : children) {
      QVExploreBaseItem* item = nullptr;
      rc = service->readCopy(key, 0, &item);
      QV_LOG_EVENT(rc);
      auto* folder = dynamic_cast<QVExploreFolder*>(item);
      if (folder) {
        auto child = std::make_unique<BRCatalogFolderTreeNode>(this, node);
        child->setExploreItem(folder);
        BRCatalogFolderTreeNode* raw = child.get();
        node->addChild(std::move(child));
        registerNode(raw, key);
        if (!seen.contains(key)) {
          seen.insert(key);
          queue << raw;
        }
      }
      if (item) item->Release();
    }
  }
  mResetting = false;
  endResetModel();
  return rc;
}

QVQtPath BRCatalogFolderTreeModel::path(const QModelIndex& index) const {
  if (!index.isValid()) return QVQtPath();
  BRCatalogFolderTreeNode* node = nodeFromIndex(index);
  return node && node->exploreItem() ? QVQtPath(node->exploreItem()->path().path(), true) : QVQtPath();
}

BRCatalogFolderTreeNode* BRCatalogFolderTreeModel::nodeFromIndex(const QModelIndex& index) const {
  if (!index.isValid()) return mRoot.get();
  // The pointer was stored by createIndex and is good until the next refresh destroys the nodes,
  // so an index must not be kept across one.
  return static_cast<BRCatalogFolderTreeNode*>(index.internalPointer());
}

QModelIndex BRCatalogFolderTreeModel::indexOf(BRCatalogFolderTreeNode* node) const {
  // The invisible root has no index of its own. Qt expects an invalid index as the parent of
  // top-level rows, and parent() gets it from here.
  if (!node || node == mRoot.get() || !node->parent()) return QModelIndex();
  return createIndex(node->row(), 0, node);
}

QModelIndex BRCatalogFolderTreeModel::findIndex(const QVQtPath& wanted) const {
  BRCatalogFolderTreeNode* found = nullptr;
  {
    std::lock_guard<std::mutex> lock(mKeysLock);
    // Goes through every registered row, comparing the path text exactly, so a different letter
    // case does not match. The lock covers the map alone; the index is made after it is released.
    for (BRCatalogFolderTreeNode* node : mKeys)
      if (node->exploreItem() && node->exploreItem()->path().path() == wanted.path()) found = node;
  }
  return indexOf(found);
}

void BRCatalogFolderTreeModel::beginInsertNode(BRCatalogFolderTreeNode* node, int row) {
  // The node is the parent that receives the new row. During a refresh the reset already tells the
  // views that everything changes, so row signals are held back.
  if (!mResetting) beginInsertRows(indexOf(node), row, row);
}

void BRCatalogFolderTreeModel::endInsertNode(BRCatalogFolderTreeNode*) {
  if (!mResetting) endInsertRows();
}

QModelIndex BRCatalogFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  BRCatalogFolderTreeNode* node = nodeFromIndex(parent);
  // A row beyond the last must come back from child() as null, which gives the invalid index Qt
  // expects.
  BRCatalogFolderTreeNode* child = node && column == 0 ? node->child(row) : nullptr;
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex BRCatalogFolderTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return QModelIndex();
  BRCatalogFolderTreeNode* node = nodeFromIndex(child);
  return node ? indexOf(node->parent()) : QModelIndex();
}

int BRCatalogFolderTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column has children. Before the first refresh there is no
  // root node, and the count is 0.
  if (parent.column() > 0) return 0;
  BRCatalogFolderTreeNode* node = nodeFromIndex(parent);
  return node ? node->childCount() : 0;
}

int BRCatalogFolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

// The whole tree is read at each refresh, so the real count can be used and a folder without
// subfolders shows no expander.
bool BRCatalogFolderTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant BRCatalogFolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  BRCatalogFolderTreeNode* node = nodeFromIndex(index);
  return node ? node->data(role) : QVariant();
}

QVariant BRCatalogFolderTreeModel::headerData(int, Qt::Orientation, int) const { return QVariant(); }

bool BRCatalogFolderTreeModel::insertRows(int, int, const QModelIndex&) { return false; }

Qt::ItemFlags BRCatalogFolderTreeModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the space outside the rows, which accepts drops on top of the
  // base flags.
  if (!index.isValid()) return QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
  BRCatalogFolderTreeNode* node = nodeFromIndex(index);
  return node ? node->flags() : Qt::NoItemFlags;
}
