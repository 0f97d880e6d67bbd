// The albums pane's model: the tree built from the catalogue, its registry and its index
// arithmetic.
#include "BRAlbumsPaneModel.h"

#include <QMimeData>
#include <QQueue>
#include <QSet>

#include "BRAlbumsPaneModelAlbumNode.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"
#include "ZarvoKeyMimeType.h"

namespace {

// Passes a result code on to the event log under the caller's line; 0 and 1007 are dropped here,
// so callers can hand over a result without testing it first.
void AlbumsModelLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, line);
}

}  // namespace

BRAlbumsPaneModel::BRAlbumsPaneModel(QObject* parent) : QAbstractItemModel(parent) {
  fAlbumIcon = QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseAlbum.png"));
  fSmartAlbumIcon = QIcon(QStringLiteral(":/QVWidgets/Browse/SmartAlbumFolder.png"));
}

BRAlbumsPaneModel::~BRAlbumsPaneModel() {
  {
    std::unique_lock<std::shared_mutex> hold(fLock);
    // The root is registered like the other nodes and so has two references: this loop drops the
    // registry's, and fRoot's own keeps it alive for clearChildren below. The lock ends with the
    // block, so clearing the children does not run under it.
    for (BRAlbumsPaneModelNode* node : std::as_const(fNodes)) node->Release();
    fNodes.clear();
  }
  if (fRoot) {
    fRoot->clearChildren();
    fRoot->Release();
  }
}

// ---- item-model operations ----

QModelIndex BRAlbumsPaneModel::index(int row, int column, const QModelIndex& parent) const {
  // An invalid parent resolves to the root, so the top-level rows are the root's children. Before
  // the first rebuild the root is null and the model has no rows.
  BRAlbumsPaneModelNode* node = nodeFromIndex(parent);
  if (!node || row < 0 || row >= node->childCount()) return QModelIndex();
  BRAlbumsPaneModelNode* child = node->childAtIndex(row);
  // The index carries the bare node pointer without a reference, so it is good only while the node
  // lives; code that drops nodes has to reset the model or remap the persistent indexes.
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex BRAlbumsPaneModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return QModelIndex();
  BRAlbumsPaneModelNode* node = nodeFromIndex(index);
  BRAlbumsPaneModelNode* parent = node ? node->parent() : nullptr;
  // The root is never shown, so its children report no parent. With album B inside top-level album
  // A, the parent of B is A's index and the parent of A is invalid. A parent that has no parent of
  // its own, such as the top of a subtree taken out, gives an invalid index too.
  if (!parent || parent == fRoot || !parent->parent()) return QModelIndex();
  return createIndex(parent->row(), 0, parent);
}

int BRAlbumsPaneModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 carries children, as Qt's tree models expect.
  if (parent.column() > 0) return 0;
  BRAlbumsPaneModelNode* node = nodeFromIndex(parent);
  return node ? node->childCount() : 0;
}

int BRAlbumsPaneModel::columnCount(const QModelIndex&) const { return 1; }

bool BRAlbumsPaneModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant BRAlbumsPaneModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  BRAlbumsPaneModelNode* node = nodeFromIndex(index);
  return node ? node->data(role) : QVariant();
}

QVariant BRAlbumsPaneModel::headerData(int, Qt::Orientation, int) const { return QVariant(); }

QStringList BRAlbumsPaneModel::mimeTypes() const { return {QString::fromLatin1(kZarvoMimeTypeId)}; }

QMimeData* BRAlbumsPaneModel::mimeData(const QModelIndexList& indexes) const {
  auto* mime = new QMimeData();
  if (indexes.isEmpty()) return mime;
  // Only the first row is dragged.
  BRAlbumsPaneModelNode* node = nodeFromIndex(indexes.first());
  const QVExploreKey key = node ? node->getUniqueId() : QVExploreKey();
  // Without a valid key the mime data stays empty, but an object is still returned for the caller
  // to own.
  if (key.isValid()) ZarvoKeyMimeType::constructMimePayload(mime, {key});
  return mime;
}

Qt::DropActions BRAlbumsPaneModel::supportedDropActions() const { return Qt::MoveAction; }

// Views cannot insert rows; they come from catalogue items through rebuildAlbums and addAlbum.
bool BRAlbumsPaneModel::insertRows(int, int, const QModelIndex&) { return false; }

Qt::ItemFlags BRAlbumsPaneModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the space outside the rows, so a drop there is accepted as one on
  // the top level.
  if (!index.isValid()) return QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
  BRAlbumsPaneModelNode* node = nodeFromIndex(index);
  if (!node) return QAbstractItemModel::flags(index);
  Qt::ItemFlags flags = node->flags();
  if (node->item() && node->item()->type() == kExploreItemAlbum && node->canRename()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool BRAlbumsPaneModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  BRAlbumsPaneModelNode* node = index.isValid() && role == Qt::EditRole ? nodeFromIndex(index) : nullptr;
  if (!node || !node->item()) return false;
  emit renameRequested(node->getUniqueId(), value.toString());
  // False tells the view that nothing was stored here. The new name shows once updateAlbum has
  // read the item again.
  return false;
}

// ---- nodes and look-ups ----

BRAlbumsPaneModelNode* BRAlbumsPaneModel::nodeFromIndex(const QModelIndex& index) const {
  // The cast holds because this model's indexes are created with a node as their internal pointer;
  // an index of another model must not be passed in.
  return index.isValid() ? static_cast<BRAlbumsPaneModelNode*>(index.internalPointer()) : fRoot;
}

QModelIndex BRAlbumsPaneModel::indexFromNode(const BRAlbumsPaneModelNode* node) const {
  // The root has no parent and so maps to the invalid index, which is also how Qt names it.
  if (!node || !node->parent()) return QModelIndex();
  int row = -1;
  // A node knows its parent before it is in the parent's child list, and in that state it has no
  // row and gets an invalid index.
  if (!node->parent()->indexOfChild(node, row)) return QModelIndex();
  return createIndex(row, 0, const_cast<BRAlbumsPaneModelNode*>(node));
}

QModelIndex BRAlbumsPaneModel::index(const QVExploreKey& key) const {
  QVRef<BRAlbumsPaneModelNode> node(findNodeCopy(key));
  return indexFromNode(node.get());
}

BRAlbumsPaneModelNode* BRAlbumsPaneModel::findNodeCopy(const QString& guid) const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  BRAlbumsPaneModelNode* node = fNodes.value(guid);
  // The reference is taken while the lock is held, so that removeNode on another thread cannot
  // drop the last one between the look-up and the return.
  if (node) node->AddRef();
  return node;
}

BRAlbumsPaneModelNode* BRAlbumsPaneModel::findNodeCopy(const QVExploreKey& key) const {
  if (!key.isValid()) return nullptr;
  std::shared_lock<std::shared_mutex> hold(fLock);
  // The registry is hashed by GUID, so a look-up by key walks the nodes one by one; those without
  // an item, such as the root, are passed over.
  for (BRAlbumsPaneModelNode* node : fNodes) {
    if (node->item() && node->getUniqueId() == key) {
      node->AddRef();
      return node;
    }
  }
  return nullptr;
}

bool BRAlbumsPaneModel::exists(const QVExploreKey& key) const {
  // The temporary takes over the reference from findNodeCopy and drops it at the end of the
  // statement.
  return QVRef<BRAlbumsPaneModelNode>(findNodeCopy(key)).get();
}

QVExploreBaseItem* BRAlbumsPaneModel::esItemCopy(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  BRAlbumsPaneModelNode* node = nodeFromIndex(index);
  QVExploreBaseItem* item = node ? node->item() : nullptr;
  if (item) item->AddRef();
  return item;
}

void BRAlbumsPaneModel::beginInsertNode(BRAlbumsPaneModelNode* parent, int row) {
  // fQuiet must have the same value at the begin and the end call of a pair, or Qt's row notices
  // no longer match. The same goes for removals.
  if (!fQuiet) beginInsertRows(parent == fRoot ? QModelIndex() : indexFromNode(parent), row, row);
}
void BRAlbumsPaneModel::endInsertNode(BRAlbumsPaneModelNode*) {
  if (!fQuiet) endInsertRows();
}
void BRAlbumsPaneModel::beginRemoveNode(BRAlbumsPaneModelNode* parent, int row) {
  if (!fQuiet) beginRemoveRows(parent == fRoot ? QModelIndex() : indexFromNode(parent), row, row);
}
void BRAlbumsPaneModel::endRemoveNode(BRAlbumsPaneModelNode*) {
  if (!fQuiet) endRemoveRows();
}

void BRAlbumsPaneModel::addNode(BRAlbumsPaneModelNode* node) {
  if (!node) return;
  const QString guid = node->getGuid();
  // Taken before the slot's old reference is dropped, so registering a node that is already in the
  // slot cannot bring its count to zero.
  node->AddRef();
  std::unique_lock<std::shared_mutex> hold(fLock);
  BRAlbumsPaneModelNode*& slot = fNodes[guid];
  if (slot) slot->Release();
  slot = node;
}

void BRAlbumsPaneModel::removeNode(BRAlbumsPaneModelNode* node) {
  if (!node) return;
  const QString guid = node->getGuid();
  std::unique_lock<std::shared_mutex> hold(fLock);
  auto it = fNodes.find(guid);
  // The entry goes only when it holds this very node; another node registered since under the same
  // GUID stays.
  if (it == fNodes.end() || it.value() != node) return;
  fNodes.erase(it);
  // This may be the last reference, so a caller that goes on using the node needs one of its own.
  node->Release();
}

// The new node points to its parent but is neither in the parent's child list nor in the registry;
// the caller does both. An item of another type gives null without a log entry, and hook is called
// with null as well.
BRAlbumsPaneModelNode* BRAlbumsPaneModel::createAlbumsPaneModelNode(
    BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent, QVExploreBaseItem* item,
    const std::function<void(BRAlbumsPaneModelNode*)>& hook) {
  BRAlbumsPaneModelNode* node = nullptr;
  if (!model || !parent || !item) {
    QVLogEvent(1005, __FILE__, __LINE__);
  } else if (item->type() == kExploreItemAlbum) {
    auto* album = new BRAlbumsPaneModelAlbumNode(model, parent);
    album->setPublished(item->syncState() == 4);
    album->setExploreItem(item);
    node = album;
  }
  if (hook) hook(node);
  return node;
}

QVExploreKey BRAlbumsPaneModel::parentAlbumKey(QVExploreBaseItem* item) {
  if (!item || item->type() != kExploreItemAlbum) return QVExploreKey();
  // The parent key is read under the item's lock and returned by value, so the caller can use it
  // after the lock is gone.
  QVExploreItemLocker lock(item);
  return item->parentKey();
}

// ---- building the tree ----

int BRAlbumsPaneModel::albumKeys(QList<QVExploreKey>* keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  return service ? service->getAllAlbums(keys) : 1063;
}

int BRAlbumsPaneModel::getRootStaticAlbums(QMap<QVExploreKey, QVExploreBaseItem*>& allAlbums,
                                           QList<BRAlbumsPaneModelNode*>& rootNodes) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QList<QVExploreKey> keys;
  int rc = albumKeys(&keys);
  if (rc == 0) {
    QList<QVExploreBaseItem*> items;
    rc = service->readCopy(keys, 0, &items);
    for (QVExploreBaseItem* item : items)
      if (item) allAlbums.insert(item->key(), item);
  }
  AlbumsModelLog(rc, __LINE__);
  if (rc != 0) return rc;
  for (QVExploreBaseItem* item : std::as_const(allAlbums)) {
    // An album whose parent album is gone from the catalogue shows at the top level.
    const QVExploreKey parent = parentAlbumKey(item);
    // With A (no parent), B (parent A) and C (parent not in the map), A and C become top-level
    // nodes here and B is left for rebuildAlbums to nest. Virtual items get no row.
    if (item->isVirtual() || (parent.isValid() && allAlbums.contains(parent))) continue;
    BRAlbumsPaneModelNode* node = createAlbumsPaneModelNode(this, fRoot, item, {});
    if (!node) continue;
    fRoot->appendChild(node);
    addNode(node);
    rootNodes.append(node);
    // Drops the reference from creation; the registry keeps the node alive, and rootNodes holds
    // bare pointers that rely on it.
    node->Release();
  }
  return 0;
}

int BRAlbumsPaneModel::rebuildAlbums() {
  QVLogUTF8("BRAlbumsPaneModel::rebuildAlbums() start.\n");
  // Must come before the first node is released, because the views' indexes hold bare node
  // pointers until the reset drops them.
  beginResetModel();
  if (fRoot) {
    {
      std::unique_lock<std::shared_mutex> hold(fLock);
      for (BRAlbumsPaneModelNode* node : std::as_const(fNodes)) node->Release();
      fNodes.clear();
    }
    fRoot->clearChildren();
    fRoot->Release();
  }
  // Rows made while the reset runs are announced by the reset alone.
  fQuiet = true;
  fRoot = new BRAlbumsPaneModelAlbumNode(this, nullptr);
  addNode(fRoot);
  QMap<QVExploreKey, QVExploreBaseItem*> all;
  QList<BRAlbumsPaneModelNode*> queue;
  int rc = getRootStaticAlbums(all, queue);
  if (rc == 0) {
    // The catalogue nests albums by their parent: each album's sub-albums, in the catalogue's order.
    QMap<QVExploreKey, QList<QVExploreBaseItem*>> below;
    for (QVExploreBaseItem* item : std::as_const(all)) {
      const QVExploreKey parent = parentAlbumKey(item);
      // The counterpart of the test in getRootStaticAlbums: a non-virtual album is either
      // top-level there or listed under its parent here, not both.
      if (parent.isValid() && all.contains(parent) && !item->isVirtual()) below[parent].append(item);
    }
    QSet<QVExploreKey> visited;
    // Goes level by level: with B and C in A, and D in B, the queue runs A, then B and C, then D.
    // A parent is therefore in the tree before its sub-albums are made, and visited keeps an album
    // from being filled twice.
    while (!queue.isEmpty()) {
      BRAlbumsPaneModelNode* node = queue.takeFirst();
      const QVExploreKey key = node->getUniqueId();
      if (visited.contains(key)) continue;
      visited.insert(key);
      for (QVExploreBaseItem* child : below.value(key)) {
        BRAlbumsPaneModelNode* made = createAlbumsPaneModelNode(this, node, child, {});
        if (!made) continue;
        addNode(made);
        node->appendChild(made);
        queue.append(made);
        made->Release();
      }
    }
  }
  for (QVExploreBaseItem* item : std::as_const(all)) item->Release();
  // Each level sorted once, when all its rows are in.
  fRoot->sortChildrenDeep();
  fQuiet = false;
  endResetModel();
  // Until a first read succeeds fLoaded stays false, and updateAlbum ignores changes.
  if (rc == 0) fLoaded = true;
  QVLogUTF8("BRAlbumsPaneModel::rebuildAlbums() end: %d.\n", rc);
  return rc;
}

// ---- single albums ----

bool BRAlbumsPaneModel::inTree(const BRAlbumsPaneModelNode* node) const {
  // The bound ends the walk should parent links ever form a loop.
  for (int depth = 0; node && depth < 100000; ++depth) {
    if (node == fRoot) return true;
    node = node->parent();
  }
  return false;
}

void BRAlbumsPaneModel::relayout(const std::function<void()>& change) {
  // Sent before the persistent indexes are read, since views and selection models may store theirs
  // in answer to this signal.
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  QList<QVRef<BRAlbumsPaneModelNode>> nodes;
  nodes.reserve(before.size());
  // The references keep the nodes alive through change, which may drop the last other one; without
  // them the loop below could touch freed nodes.
  for (const QModelIndex& index : before) nodes.append(QVRef<BRAlbumsPaneModelNode>::Retain(nodeFromIndex(index)));
  // Saved and restored rather than cleared, so a relayout inside a quiet stretch leaves it quiet.
  const bool quiet = fQuiet;
  fQuiet = true;
  change();
  fQuiet = quiet;
  QModelIndexList after;
  after.reserve(before.size());
  for (int i = 0; i < before.size(); ++i) {
    BRAlbumsPaneModelNode* node = nodes[i].get();
    // Removing the first of three rows turns an index on row 1 into row 0. Albums below a removed
    // one still have a row in their own parent, so inTree is what makes their indexes invalid and
    // drops their selection and expansion.
    after.append(node && inTree(node) ? indexFromNode(node) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void BRAlbumsPaneModel::moveNode(BRAlbumsPaneModelNode* node, BRAlbumsPaneModelNode* target) {
  // Keeps the node alive between the two lists, as the old parent's reference may be the last.
  // Moving to the same parent is meaningful: after a rename it puts the row in its new sorted
  // place.
  QVRef<BRAlbumsPaneModelNode> hold = QVRef<BRAlbumsPaneModelNode>::Retain(node);
  if (BRAlbumsPaneModelNode* parent = node->parent()) parent->removeChild(node);
  if (target) target->addChild(node);
}

int BRAlbumsPaneModel::addAlbum(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  if (!fRoot) {
    const int rc = rebuildAlbums();
    AlbumsModelLog(rc, __LINE__);
    if (rc != 0) return rc;
  }
  // One album, one node: the rebuild above may have made it already.
  if (exists(key)) return 0;
  QVExploreBaseItem* read = nullptr;
  int rc = service->readCopy(key, 0, &read);
  // Takes over the reference from readCopy, so the returns below release it.
  QVRef<QVExploreBaseItem> item(read);
  AlbumsModelLog(rc, __LINE__);
  if (rc != 0) return rc;
  if (!item || !QVExploreService::isKeyAlbumType(item->type())) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  if (item->isVirtual()) return 0;
  BRAlbumsPaneModelNode* parent = fRoot;
  QVRef<BRAlbumsPaneModelNode> parentNode;
  const QVExploreKey parentKey = parentAlbumKey(item.get());
  if (parentKey.isValid()) {
    parentNode = QVRef<BRAlbumsPaneModelNode>(findNodeCopy(parentKey));
    // Three cases: a parent with a node in the tree takes the new one; a parent that the catalogue
    // has but the tree does not gives 1016 and no row; a parent gone from the catalogue leaves the
    // album at the top level, as a rebuild would.
    if (!parentNode || !inTree(parentNode.get())) {
      bool parentThere = false;
      service->exists(parentKey, &parentThere);
      if (parentThere) {
        QVLogEvent(1016, __FILE__, __LINE__);
        return 1016;
      }
    } else {
      parent = parentNode.get();
    }
  }
  QVRef<BRAlbumsPaneModelNode> node(createAlbumsPaneModelNode(this, parent, item.get(), {}));
  if (!node) return 0;  // none of this tree's
  addNode(node.get());
  relayout([&] { parent->addChild(node.get()); });
  return 0;
}

int BRAlbumsPaneModel::removeAlbum(const QVExploreKey& key) {
  QVRef<BRAlbumsPaneModelNode> node(findNodeCopy(key));
  // A key without a node counts as success, so a repeated removal does nothing.
  if (!node) return 0;
  relayout([&] {
    if (BRAlbumsPaneModelNode* parent = node->parent()) parent->removeChild(node.get());
  });
  // Only this node leaves the registry. Albums below it stay registered though out of the tree, so
  // a node found by key is not proof of a row; addAlbum and updateAlbum check inTree before using
  // one as a parent.
  removeNode(node.get());
  return 0;
}

int BRAlbumsPaneModel::updateAlbum(const QString& guid, uint32_t hints) {
  if (!fLoaded) return 0;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVRef<BRAlbumsPaneModelNode> node(findNodeCopy(guid));
  if (!node || node.get() == fRoot) return 1016;
  QVExploreBaseItem* read = nullptr;
  const int rc = service->readCopy(guid, 0, &read);
  QVRef<QVExploreBaseItem> item(read);
  AlbumsModelLog(rc, __LINE__);
  if (rc != 0) return rc;
  if (!item || !QVExploreService::isKeyAlbumType(item->type())) return 1016;
  // Read before the new item replaces the old one, as the comparison below needs the former name.
  const QString nameBefore = node->getName();
  node->setExploreItem(item.get());
  const QVExploreKey parentKey = parentAlbumKey(item.get());
  QVRef<BRAlbumsPaneModelNode> parentNode(parentKey.isValid() ? findNodeCopy(parentKey) : nullptr);
  BRAlbumsPaneModelNode* target = parentNode && inTree(parentNode.get()) ? parentNode.get() : fRoot;
  // A new parent, or a new name that sorts it elsewhere among its siblings.
  if (node->parent() != target || node->getName() != nameBefore) relayout([&] { moveNode(node.get(), target); });
  // Worked out after the move, which may have changed the row. The notice is sent even when
  // nothing moved, so that other changes to the item are repainted.
  const QModelIndex at = indexFromNode(node.get());
  if (at.isValid()) emit dataChanged(at, at);
  Q_UNUSED(hints);
  return 0;
}

int BRAlbumsPaneModel::updateStaticAlbums() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  if (!fRoot) return rebuildAlbums();
  QList<QVRef<BRAlbumsPaneModelNode>> nodes;
  {
    // The nodes are copied out with references because findNodeCopy below takes the same lock,
    // which is not recursive.
    std::shared_lock<std::shared_mutex> hold(fLock);
    for (BRAlbumsPaneModelNode* node : std::as_const(fNodes))
      if (node != fRoot && node->item()) nodes.append(QVRef<BRAlbumsPaneModelNode>::Retain(node));
  }
  QList<std::pair<BRAlbumsPaneModelNode*, BRAlbumsPaneModelNode*>> moves;
  for (const QVRef<BRAlbumsPaneModelNode>& node : nodes) {
    QVExploreKey parentKey;
    const int rc = service->getParentKey(node->getUniqueId(), &parentKey);
    AlbumsModelLog(rc, __LINE__);
    // No node has been moved yet, so a failure leaves the tree as it was.
    if (rc != 0) return rc;
    QVRef<BRAlbumsPaneModelNode> parentNode(parentKey.isValid() ? findNodeCopy(parentKey) : nullptr);
    // An album that names itself as its parent goes to the top level, as does one whose parent has
    // no node.
    BRAlbumsPaneModelNode* target = parentNode && parentNode.get() != node.get() ? parentNode.get() : fRoot;
    if (node->parent() == target) continue;
    moves.append(std::make_pair(node.get(), target));
  }
  // The moves run together as one layout change, and the views hear nothing when no parent
  // differs.
  if (!moves.isEmpty())
    relayout([&] {
      for (const auto& [node, target] : moves) moveNode(node, target);
    });
  return 0;
}

// ---- publishing ----

void BRAlbumsPaneModel::getPublishableNodes(QList<QModelIndex>& indexes) {
  indexes.clear();
  std::unique_lock<std::shared_mutex> hold(fLock);
  for (BRAlbumsPaneModelNode* node : std::as_const(fNodes)) {
    IAlbumPublish* publish = node->getPublishInterface();
    // indexFromNode takes no lock, so it can be called here; a call in this loop that took fLock
    // would deadlock. The indexes are not persistent and hold only until the rows next change.
    if (publish && publish->canPublish()) indexes.append(indexFromNode(node));
  }
}

void BRAlbumsPaneModel::animateNext(const QModelIndex& index) {
  BRAlbumsPaneModelNode* node = index.isValid() ? nodeFromIndex(index) : nullptr;
  if (!node) return;
  IAlbumPublish* publish = node->getPublishInterface();
  // Only a published album advances its animation, while the repaint notice below goes out for
  // unpublished ones too.
  if (publish && publish->published()) publish->animateNext();
  emit dataChanged(index, index);
}
