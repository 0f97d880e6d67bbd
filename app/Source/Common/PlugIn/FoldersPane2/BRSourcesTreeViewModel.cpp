// The sources tree model: its item-model surface, its look-ups, and its mirror of the shared
// model (results add, refresh and re-order rows; removals take them out; expansion reads and
// watches a folder's children).
#include "BRSourcesTreeViewModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QThread>

#include <vector>

#include "BRSourcesTreeViewNode.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoKeyMimeType.h"

namespace {
// Codes 0 and 1007 pass silently; another code is logged with the caller's file and line, which is
// why callers hand over __FILE__ and __LINE__.
void BRTreeLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
// Holds without an application object, so the model can also be used where none exists. Q_ASSERT
// does nothing in release builds: callers must keep to the main thread by themselves.
void AssertMainThread() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

// The style's folder and drive icons, loaded once for all the trees (each load reads the style's
// pictures anew, some 140 KB a tree) and again only when the application's style is another.
struct StyleIcons {
  // QPointer turns null when the style is destroyed, so a new style that happens to get the old
  // one's address is not mistaken for it.
  QPointer<QStyle> style;
  QIcon folder;
  QIcon drive;
};

const StyleIcons& SharedStyleIcons() {
  AssertMainThread();
  static StyleIcons* icons = new StyleIcons();  // never destroyed: its pictures may outlive the window
  QStyle* style = QApplication::style();
  // Also true on the first call, when the stored style is still null.
  if (icons->style != style) {
    icons->style = style;
    icons->folder = style->standardIcon(QStyle::SP_DirIcon);
    icons->drive = style->standardIcon(QStyle::SP_DriveHDIcon);
  }
  return *icons;
}
}  // namespace

BRSourcesTreeViewModel::BRSourcesTreeViewModel(BRSourcesSharedModel* shared, QObject* parent)
    : QAbstractItemModel(parent), fShared(shared), fRoot(new BRSourcesTreeViewNode(this)) {
  // Styles exist only with a QApplication. Under a plain QCoreApplication both icons stay null and
  // the rows have no picture.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const StyleIcons& icons = SharedStyleIcons();
    fFolderIcon = icons.folder;
    fDriveIcon = icons.drive;
  }
}

// Gives back each watch still held, then drops the rows before the model's own reference to fRoot.
// The shared model is called here, so it must still be alive.
BRSourcesTreeViewModel::~BRSourcesTreeViewModel() {
  for (const QString& guid : std::as_const(fWatched)) fShared->unwatch(guid);
  fRoot->clearChildren();
  fRoot->Release();
}

// Makes control characters visible, so that a name cannot break its row: a name of a, line feed, b
// becomes a\x0ab. Stored names have gone through this, so a new name must too before it is
// compared with displayName().
QString BRSourcesTreeViewModel::shownName(const QString& name) {
  QString shown;
  shown.reserve(name.size());
  for (QChar c : name) {
    if (c.category() == QChar::Other_Control)
      shown += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
    else
      shown += c;
  }
  return shown;
}

// An invalid index, or one of another model, stands for fRoot; that makes rowCount of an invalid
// parent count the top-level rows. Callers that mean a real row must check isValid() first, as
// data and flags do.
BRSourcesTreeViewNode* BRSourcesTreeViewModel::nodeFromIndex(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0) return fRoot;
  return static_cast<BRSourcesTreeViewNode*>(index.internalPointer());
}

QModelIndex BRSourcesTreeViewModel::indexOfNode(BRSourcesTreeViewNode* node) const {
  // The hidden root and a node taken out of the tree have no index.
  if (!node || node == fRoot || !node->parent()) return {};
  int row = 0;
  if (!node->parent()->indexOfChild(node, row)) return {};
  return createIndex(row, 0, node);
}

QModelIndex BRSourcesTreeViewModel::index(int row, int column, const QModelIndex& parent) const {
  BRSourcesTreeViewNode* node = nodeFromIndex(parent);
  if (column < 0 || row < 0 || row >= node->childrenCount()) return {};
  BRSourcesTreeViewNode* child = node->childAtIndex(row);
  // The index carries the bare node pointer and no reference, so it must not be used once the
  // node's row is removed.
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex BRSourcesTreeViewModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  BRSourcesTreeViewNode* parent = nodeFromIndex(index)->parent();
  // Rows directly below fRoot are top-level and must report an invalid parent, since fRoot itself
  // is never shown as a row.
  if (!parent || parent == fRoot || !parent->parent()) return {};
  return createIndex(parent->row(), 0, parent);
}

int BRSourcesTreeViewModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0) return 0;
  return nodeFromIndex(parent)->childrenCount();
}

int BRSourcesTreeViewModel::columnCount(const QModelIndex&) const { return 1; }

bool BRSourcesTreeViewModel::hasChildren(const QModelIndex& parent) const {
  return nodeFromIndex(parent)->childrenCount() > 0;
}

QVariant BRSourcesTreeViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const BRSourcesTreeViewNode* node = nodeFromIndex(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return node->displayName();
    case Qt::DecorationRole:
      return node->icon();
    case Qt::ToolTipRole:
      return node->tooltip();
    case kRoleDimmed:
      // Dimmed covers two cases, offline or gone from the disk, while kRoleOnline tells the first
      // alone.
      return !node->online || !node->existsOnDisk;
    case kRoleOnline:
      return node->online;
    // Stricter than canBrowse(), which does not look at the disk: BRSourcesTreeView reports no
    // location for a folder that is gone, though its row may still show an arrow.
    case kRoleBrowses:
      return node->canBrowse() && node->existsOnDisk;
    case kRoleGuid:
      return node->guid();
    case kRolePath:
      // Same text as the tool tip, which fill sets from the record's path.
      return node->tooltip();
    case kRoleBadge:
      return node->badge;
    case kRoleDisplayColor:
      return node->displayColor;
    default:
      return {};
  }
}

bool BRSourcesTreeViewModel::canExpand(const QModelIndex& index) const {
  const BRSourcesTreeViewNode* node = nodeFromIndex(index);
  return node && node->canExpand() && node->enabled;
}

bool BRSourcesTreeViewModel::canBrowse(const QModelIndex& index) const {
  if (!index.isValid()) return false;
  const BRSourcesTreeViewNode* node = nodeFromIndex(index);
  return node && node->canBrowse() && node->enabled;
}

Qt::ItemFlags BRSourcesTreeViewModel::flags(const QModelIndex& index) const {
  // The empty area takes drops as far as the model goes; BRSourcesTreeView still turns them away,
  // as it wants a valid row under the mouse.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  const BRSourcesTreeViewNode* node = nodeFromIndex(index);
  Qt::ItemFlags flags;
  if (!node->enabled) return flags;
  // A folder that is gone stays selectable (dimmed) but is neither dragged nor dropped onto.
  flags |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // An offline folder that exists is thus selectable only, just like one that is gone.
  if (node->existsOnDisk && node->online) {
    if (node->draggable) flags |= Qt::ItemIsDragEnabled;
    flags |= Qt::ItemIsDropEnabled;
  }
  return flags;
}

QStringList BRSourcesTreeViewModel::mimeTypes() const {
  return {QString::fromLatin1(kZarvoMimeTypeId), QStringLiteral("text/uri-list")};
}

QMimeData* BRSourcesTreeViewModel::mimeData(const QModelIndexList& indexes) const {
  // The caller owns the result, which is never null: without a row, a GUID or a valid key it is
  // simply empty.
  auto* mime = new QMimeData();
  if (indexes.isEmpty()) return mime;
  // Only the first row is carried.
  const QString guid = guidForIndex(indexes.first());
  if (guid.isEmpty()) return mime;
  QVExploreKey key;
  const int rc = QVExploreService::sharedInstance()->keyForGuid(guid, &key);
  BRTreeLog(rc, __FILE__, __LINE__);
  // The key decides, not rc: a failed look-up is logged above and leads here to an empty payload
  // when the key is not valid.
  if (key.isValid()) ZarvoKeyMimeType::constructMimePayload(mime, {key});
  return mime;
}

// Searches depth first below node. The node itself is not compared, so nodesForGuid checks each
// top-level row before calling this.
void BRSourcesTreeViewModel::collect(BRSourcesTreeViewNode* node, const QString& guid,
                                     QList<BRSourcesTreeViewNode*>& out) const {
  for (int i = 0; i < node->childrenCount(); ++i) {
    BRSourcesTreeViewNode* child = node->childAtIndex(i);
    if (child->guid() == guid) {
      out.append(child);
      return;  // one per subtree: below a node of guid there is no second one
    }
    collect(child, guid, out);
  }
}

// One folder can have several rows, for instance as a top-level row and again below another root
// that contains it. Changes must go to all of them. The pointers carry no reference and hold only
// until the rows are removed.
QList<BRSourcesTreeViewNode*> BRSourcesTreeViewModel::nodesForGuid(const QString& guid) const {
  QList<BRSourcesTreeViewNode*> nodes;
  if (guid.isEmpty()) return nodes;
  for (int i = 0; i < fRoot->childrenCount(); ++i) {
    BRSourcesTreeViewNode* top = fRoot->childAtIndex(i);
    if (top->guid() == guid)
      nodes.append(top);
    else
      collect(top, guid, nodes);
  }
  return nodes;
}

QModelIndex BRSourcesTreeViewModel::indexForGuid(const QString& guid) const {
  const QList<BRSourcesTreeViewNode*> nodes = nodesForGuid(guid);
  // With several rows the first in top-level order wins: if root A contains B and B is also a root
  // further down, the row of B below A is returned.
  return nodes.isEmpty() ? QModelIndex() : indexOfNode(nodes.first());
}

QString BRSourcesTreeViewModel::guidForIndex(const QModelIndex& index) const {
  return index.isValid() ? nodeFromIndex(index)->guid() : QString();
}

QVQtPath BRSourcesTreeViewModel::pathForIndex(const QModelIndex& index) const {
  QVQtPath path;
  const QString guid = guidForIndex(index);
  if (!guid.isEmpty()) fShared->getPath(guid, path);
  return path;
}

int BRSourcesTreeViewModel::badgeFor(const BRSourcesSharedModel::t_SourceData&, bool) const { return kBadgeNone; }

QIcon BRSourcesTreeViewModel::iconFor(const BRSourcesSharedModel::t_SourceData&, bool) const { return fFolderIcon; }

// Copies what can change without moving the row. The name is left out because it decides the row's
// place, and a rename goes through the parent's moveChild. No signal is sent from here: for a row
// already in the tree the caller emits dataChanged.
void BRSourcesTreeViewModel::fill(BRSourcesTreeViewNode* node, const BRSourcesSharedModel::t_SourceData& data) {
  node->fTooltip = data.path.path();
  node->displayColor = data.displayColor;
  node->online = data.online;
  node->existsOnDisk = data.existsOnDisk;
  node->badge = badgeFor(data, node->isRoot());
  node->fIcon = iconFor(data, node->isRoot());
}

// The caller gets the node with one reference and must Release it after handing it to a parent,
// which keeps its own.
BRSourcesTreeViewNode* BRSourcesTreeViewModel::makeNode(const QString& guid,
                                                        const BRSourcesSharedModel::t_SourceData& data, bool root) {
  auto* node = new BRSourcesTreeViewNode(this);
  node->setGUID(guid);
  // Must be set before fill, which passes isRoot() on to badgeFor and iconFor.
  node->fRoot = root;
  node->fDisplayName = shownName(data.name);
  fill(node, data);
  return node;
}

// Returns null for an empty GUID, one that is already top-level, one without a record, or one the
// tree refuses. Otherwise the node belongs to the tree and the caller must not Release it.
BRSourcesTreeViewNode* BRSourcesTreeViewModel::addRootNode(const QString& guid) {
  AssertMainThread();
  if (guid.isEmpty() || fRoot->containsChild(guid)) return nullptr;
  BRSourcesSharedModel::t_SourceData data;
  if (!fShared->getData(guid, true, data)) return nullptr;
  BRSourcesTreeViewNode* node = makeNode(guid, data, true);
  const bool added = fRoot->addChild(node);
  node->Release();
  // A root the tree refused (it holds its GUID already) is gone with its only reference.
  if (!added) return nullptr;
  // Recorded only when the watch really holds, so that the destructor and onRemoval give back
  // exactly what was taken.
  if (fShared->watch(guid) == 0 && fShared->isWatched(guid)) fWatched.insert(guid);
  // A top-level row counts as shown, so its known children get rows at once, before it is ever
  // opened.
  syncChildren(node, data);
  // Read again by the worker: a record made while the catalogue was still writing the folder's
  // entries is brought up to date.
  fShared->requestUpdate(guid);
  return node;
}

// The reset makes the view drop its indexes. fExpanded is left alone, so folders added again still
// count as open.
void BRSourcesTreeViewModel::clearTree() {
  beginResetModel();
  fRoot->clearChildren();
  endResetModel();
}

// Asks only about the folders above node, not node itself: for A/B/C, C is shown when both B and A
// are open, and A always is. The state is looked up by GUID, so rows of the same folder share it.
bool BRSourcesTreeViewModel::isShown(const BRSourcesTreeViewNode* node) const {
  // A top-level node and the children of expanded nodes are shown (or a click away).
  for (const BRSourcesTreeViewNode* up = node->parent(); up && up != fRoot; up = up->parent())
    if (!isExpanded(up->guid())) return false;
  return true;
}

// Brings the rows below node in line with the record: with rows a, b, c and a record listing b and
// d, c and a go, b stays and d is added. Only direct children are touched.
void BRSourcesTreeViewModel::syncChildren(BRSourcesTreeViewNode* node, const BRSourcesSharedModel::t_SourceData& data) {
  QSet<QString> wanted;
  for (const QString& child : data.children) wanted.insert(child);
  // Runs backwards because a removal shifts the rows after it, which have then been visited
  // already.
  for (int i = node->childrenCount() - 1; i >= 0; --i) {
    BRSourcesTreeViewNode* child = node->childAtIndex(i);
    if (!wanted.contains(child->guid())) node->removeChild(child);
  }
  // Stale rows are removed even where nobody sees them, but new ones are made only below a shown
  // node. The node itself may be closed: its children are then made one level ahead.
  if (!isShown(node)) return;
  std::vector<BRSourcesTreeViewNode*> made;
  for (const QString& child : data.children) {
    if (node->containsChild(child)) continue;
    BRSourcesSharedModel::t_SourceData childData;
    // A child the shared model has not described yet comes with its own result.
    if (!fShared->getData(child, false, childData) || childData.name.isEmpty()) {
      // The answer arrives through onResultReady, which can add the row below its parent then.
      fShared->requestUpdate(child);
      continue;
    }
    if (!acceptsRecord(childData)) continue;
    made.push_back(makeNode(child, childData, false));
  }
  // The parent holds the nodes from here on, so the references from makeNode are given back right
  // after.
  node->addChildren(made);
  for (BRSourcesTreeViewNode* child : made) child->Release();
}

// Takes in a new or changed record in three steps: a missing top-level row is added, then, if the
// GUID has no row at all, rows below its parents, and finally each row is removed or refreshed.
void BRSourcesTreeViewModel::onResultReady(const QString& guid) {
  AssertMainThread();
  BRSourcesSharedModel::t_SourceData data;
  if (!fShared->getData(guid, false, data)) return;
  const bool accepted = acceptsRecord(data);
  // A folder already shown below another root can still gain a top-level row here. The look-up
  // comes after, so that it finds the new row too.
  if (accepted && isRootRecord(guid, data) && !fRoot->containsChild(guid)) addRootNode(guid);
  QList<BRSourcesTreeViewNode*> nodes = nodesForGuid(guid);
  // A folder another device publishes has no parent folder: its row hangs below its device's.
  const QString parentGuid =
      !data.parentGuid.isEmpty() ? data.parentGuid : data.devivIzuvaraRoot ? data.cloudClientGuid : QString();
  // Only a GUID without any row gets one this way; further rows of it come from syncChildren when
  // a parent's record is handled.
  if (nodes.isEmpty() && accepted && !parentGuid.isEmpty()) {
    for (BRSourcesTreeViewNode* parent : nodesForGuid(parentGuid)) {
      // Rows are made below a shown parent that is open (a top-level one shows its children's arrows).
      if (parent->containsChild(guid) || !isShown(parent) || (!isExpanded(parent->guid()) && parent->parent() != fRoot))
        continue;
      BRSourcesTreeViewNode* made = makeNode(guid, data, false);
      parent->addChild(made);
      made->Release();
    }
    // Read again so that the rows just made go through the loop below and get their children.
    nodes = nodesForGuid(guid);
  }
  // The look-up does not search below a match, so no node in this list lies under another, and
  // removing one with its rows leaves the rest valid.
  for (BRSourcesTreeViewNode* node : nodes) {
    // A record the pane no longer shows (a root whose mark went, an offline root) takes its rows.
    if (!accepted || (node->isRoot() && !isRootRecord(guid, data))) {
      if (BRSourcesTreeViewNode* parent = node->parent()) parent->removeChild(node);
      // Rows are judged one by one: a folder that lost its root mark but is still accepted loses
      // its top-level row and keeps the rows below other folders.
      continue;
    }
    const QString name = shownName(data.name);
    // Must come before the index is taken, since a new name can change the row's place among its
    // siblings.
    if (name != node->displayName() && node->parent()) node->parent()->moveChild(node, name);
    fill(node, data);
    const QModelIndex index = indexOfNode(node);
    if (index.isValid()) emit dataChanged(index, index);
    syncChildren(node, data);
  }
  // Sent once after all rows are settled, also when nothing changed; a GUID without a record
  // returns earlier and sends nothing.
  emit rowsShown();
}

void BRSourcesTreeViewModel::onRemoval(const QString& guid) {
  AssertMainThread();
  for (BRSourcesTreeViewNode* node : nodesForGuid(guid))
    if (BRSourcesTreeViewNode* parent = node->parent()) parent->removeChild(node);
  // remove() is true only if the watch was held, so it is given back at most once.
  if (fWatched.remove(guid)) fShared->unwatch(guid);
  emit rowsShown();
}

// Called when the view opens or closes a row. The state is recorded before the scan is requested
// because onResultReady consults it to decide whether a child gets its row.
void BRSourcesTreeViewModel::setExpanded(const QModelIndex& index, bool expanded) {
  AssertMainThread();
  const QString guid = guidForIndex(index);
  if (guid.isEmpty()) return;
  // The state only records expansions; saving drops what the catalogue no longer knows.
  if (expanded)
    fExpanded.insert(guid, true);
  else
    fExpanded.insert(guid, false);
  // Closing only changes the state: rows and watch stay, so the folder is kept up to date and
  // opens again at once.
  if (!expanded) return;
  // The first test keeps a folder that is opened repeatedly, or shown twice, from being watched
  // more than once by this tree.
  if (!fWatched.contains(guid) && fShared->watch(guid) == 0 && fShared->isWatched(guid)) fWatched.insert(guid);
  BRSourcesSharedModel::t_SourceData data;
  // Children already known appear immediately, in each row of the folder; the scan requested below
  // brings the rest later.
  if (fShared->getData(guid, false, data))
    for (BRSourcesTreeViewNode* node : nodesForGuid(guid)) syncChildren(node, data);
  fShared->requestScan(guid);
}

// Gives the open folders worth saving. Closed entries and those the service cannot read are left
// out, and fExpanded itself is not changed.
QStringList BRSourcesTreeViewModel::expandedGuids() const {
  QStringList guids;
  QVExploreService* service = QVExploreService::sharedInstance();
  for (auto it = fExpanded.cbegin(); it != fExpanded.cend(); ++it) {
    if (!it.value()) continue;
    QVExploreBaseItem* item = nullptr;
    if (service->readCopy(it.key(), 64, &item) != 0 || !item) continue;
    // A folder gone from the disk (while the folder above it is there) is not kept either.
    const QString folder = item->path().path();
    // If Photos/2020 is missing while Photos is there, it is dropped. If Photos is missing as
    // well, as with a drive that is not connected, the folder is kept and is open again when the
    // drive returns.
    const bool gone = !QFileInfo(folder).isDir() && QFileInfo(QFileInfo(folder).path()).isDir();
    if (!item->isRemoved() && !gone) guids << it.key();
    // The item from readCopy is released on each path that got one, kept or not.
    item->Release();
  }
  return guids;
}

// Adds to the recorded state without closing anything. No rows are made and nothing is watched or
// scanned here; the state takes effect when later results ask which folders are open.
void BRSourcesTreeViewModel::setExpandedGuids(const QStringList& guids) {
  for (const QString& guid : guids) fExpanded.insert(guid, true);
}
