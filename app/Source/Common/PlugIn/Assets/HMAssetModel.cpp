// The Extras Manager's tree of one kind of extras.
#include "HMAssetModel.h"

#include <QFileIconProvider>
#include <QIcon>

#include "KTZAssetCategory.h"

namespace {
// The folder icon, its selected look the same as its normal one.
QIcon FolderIcon() {
  // The icon is built once, at the first call, and the same one serves every row's decoration
  // afterwards.
  static const QIcon icon = [] {
    const QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    QIcon out = folder;
    // Without a Selected pixmap of its own, Qt would derive a tinted one from the normal look.
    // Each size the folder icon offers is therefore registered a second time under Selected.
    for (const QSize& size : folder.availableSizes(QIcon::Normal, QIcon::Off))
      out.addPixmap(folder.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected, QIcon::Off);
    return out;
  }();
  return icon;
}
}  // namespace

HMAssetModel::HMAssetModel(QObject* parent) : QAbstractItemModel(parent), fRoot(new KTZAssetCategory()) {
  fRoot->setName(QStringLiteral("Root"));
  fRoot->setNodeKind(KTZAssetBase::kRoot);
}

// Gives up the model's reference to the root, which it has held since the constructor.
HMAssetModel::~HMAssetModel() { fRoot->Release(); }

// Since an invalid index stands for the root, the callers need no special case for the top level.
// The pointer inside an index is borrowed, so an index kept past its node's removal must not be
// passed in.
KTZAssetBase* HMAssetModel::nodeForIndex(const QModelIndex& index) const {
  return index.isValid() ? static_cast<KTZAssetBase*>(index.internalPointer()) : fRoot;
}

QModelIndex HMAssetModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return QModelIndex();
  KTZAssetBase* child = nodeForIndex(parent)->childAtIndex(row);
  return child ? createIndex(row, column, child) : QModelIndex();
}

// The root has no index of its own, so a node directly below it answers an invalid parent. For a
// category the row answered is that of its kind's node among the root's children, not the
// category's own row.
QModelIndex HMAssetModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return QModelIndex();
  KTZAssetBase* up = nodeForIndex(index)->parent();
  if (!up || up == fRoot) return QModelIndex();
  KTZAssetBase* grand = up->parent();
  return createIndex(grand ? grand->indexOfChild(up) : 0, 0, up);
}

int HMAssetModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0) return 0;
  return nodeForIndex(parent)->numChildren();
}

int HMAssetModel::columnCount(const QModelIndex&) const { return 1; }

Qt::ItemFlags HMAssetModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant HMAssetModel::headerData(int, Qt::Orientation, int) const { return QVariant(); }

QVariant HMAssetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::DisplayRole) return nodeForIndex(index)->name();
  if (role == Qt::DecorationRole) return FolderIcon();
  return QVariant();
}

// A bare row has no name or path to make a node from, so plain insertion is refused;
// insertCategory() is the way to add one.
bool HMAssetModel::insertRows(int, int, const QModelIndex&) { return false; }

bool HMAssetModel::removeRows(int row, int count, const QModelIndex& parent) {
  KTZAssetBase* node = nodeForIndex(parent);
  // The range is checked before beginRemoveRows(), since from there on the views expect the
  // removal to happen.
  if (count <= 0 || row < 0 || row + count > node->numChildren()) return false;
  beginRemoveRows(parent, row, row + count - 1);
  // The same row is removed each time because the later siblings move up: row 2 with count 3 takes
  // the former rows 2, 3 and 4.
  for (int i = 0; i < count; ++i) node->removeChildAtIndex(row);
  endRemoveRows();
  return true;
}

QModelIndex HMAssetModel::createNodeIndex(int row, const QModelIndex& parent) const {
  return createIndex(row, 0, nodeForIndex(parent)->childAtIndex(row));
}

QModelIndex HMAssetModel::createCategoryIndex(const QString& kindName, const QString& categoryName) const {
  const int kindRow = fRoot->indexOfChildWithName(kindName);
  if (kindRow < 0) return QModelIndex();
  KTZAssetBase* kind = fRoot->childAtIndex(kindRow);
  const int row = kind->indexOfChildWithName(categoryName);
  return row < 0 ? QModelIndex() : createIndex(row, 0, kind->childAtIndex(row));
}

QModelIndex HMAssetModel::insertCategory(const QString& kindName, const QString& categoryName) {
  const int kindRow = fRoot->indexOfChildWithName(kindName);
  if (kindRow < 0) return QModelIndex();
  KTZAssetBase* kind = fRoot->childAtIndex(kindRow);
  KTZAssetPath path = kind->path();
  path.category = categoryName;
  auto* category = new KTZAssetCategory();
  category->setPath(path);
  category->setName(categoryName);
  const QModelIndex kindIndex = createIndex(kindRow, 0, kind);
  // Taken before the child is added, so it is the new last row: with 4 categories present the new
  // one gets row 4.
  const int row = kind->numChildren();
  beginInsertRows(kindIndex, row, row);
  kind->addChild(category);
  endInsertRows();
  // Drops the reference that came with new. The kind's node must hold its own by now, because the
  // pointer still goes into the index below.
  category->Release();
  return createIndex(row, 0, category);
}

bool HMAssetModel::isTopic(const KTZAssetBase* node) const { return node && node->parent() == fRoot; }

// One step up is enough, as categories sit directly below their kind's node.
KTZAssetBase* HMAssetModel::topicNode(KTZAssetBase* node) const {
  if (!node) return nullptr;
  return isTopic(node) ? node : node->parent();
}
