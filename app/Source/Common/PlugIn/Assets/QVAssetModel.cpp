// The base of the preset models.
#include "QVAssetModel.h"

#include <QCoreApplication>
#include <QIODevice>

#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVAssetModelMimeData.h"
#include "QVLog.h"
#include "QVNDService.h"

// Translates between Qt's indexes and the item tree: an index carries its node as internal
// pointer, and the root is the invalid index. Nodes not read yet are answered for by asking the
// service. The model owns the root and one reference on the shared service, and derived models
// fill the tree and store edits by overriding onDataChanged.
const char* const kQVAssetModelCategoryMimeType = "application/x-assetmodelcategory-modelindexlist";
const char* const kQVAssetModelPresetMimeType = "application/x-assetmodelpreset-modelindexlist";

QString QVAssetModel::newCategoryName() { return QCoreApplication::translate("QObject", "New Category"); }

QVAssetModel::QVAssetModel(QObject* parent)
    : QAbstractItemModel(parent), fRoot(new QVAssetItemCategory()), fService(QVNDService::sharedInstanceAddRef()) {
  qRegisterMetaType<QVAssetModel::RenameErrorType>();
  // The slot is virtual, so a derived model's override runs although the connection is made here.
  connect(this, &QAbstractItemModel::dataChanged, this, &QVAssetModel::onDataChanged);
}

QVAssetModel::~QVAssetModel() {
  disconnect(this, &QAbstractItemModel::dataChanged, this, &QVAssetModel::onDataChanged);
  delete fRoot;
  if (fService) fService->Release();
}

void QVAssetModel::resetRoot() {
  // Indexes handed out earlier point into the deleted tree and must not be used after this.
  delete fRoot;
  fRoot = new QVAssetItemCategory();
}

QVAssetItem* QVAssetModel::itemAt(const QModelIndex& index) const {
  if (!index.isValid()) return fRoot;
  return static_cast<QVAssetItem*>(index.internalPointer());
}

QModelIndex QVAssetModel::indexOfItem(QVAssetItem* item) const {
  if (!item || item == fRoot || !item->parentItem()) return QModelIndex();
  const int row = item->row();
  // A node whose parent does not list it has row -1 and gets no index.
  return row < 0 ? QModelIndex() : createIndex(row, 0, item);
}

QModelIndex QVAssetModel::index(int row, int column, const QModelIndex& parent) const {
  // hasIndex asks rowCount, which may report one row for unread children; child(0) is then null
  // and the index stays invalid.
  if (!hasIndex(row, column, parent)) return QModelIndex();
  QVAssetItem* child = itemAt(parent)->child(row);
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex QVAssetModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return QModelIndex();
  QVAssetItem* up = itemAt(index)->parentItem();
  // Top-level nodes hang below the root, which views know only as the invalid index.
  if (!up || up == fRoot) return QModelIndex();
  return createIndex(up->row(), 0, up);
}

bool QVAssetModel::serviceHasCategories(const QString& uuid) const {
  if (!fService || uuid.isEmpty()) return false;
  QList<QVNDPresetCategory*> below;
  fService->childCategoriesCopy(uuid, fUsage, below);
  const bool any = !below.isEmpty();
  // The service hands out a reference with each category, so all are released even though only
  // their presence counts.
  for (QVNDPresetCategory* category : below) category->Release();
  return any;
}

int QVAssetModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column has children.
  if (parent.column() > 0) return 0;
  QVAssetItem* item = itemAt(parent);
  if (item == fRoot || item->childrenLoaded) return item->childCount();
  // One row stands for children not read yet.
  if (item->isAssetCategory() && serviceHasCategories(item->uuid())) return qMax(1, item->childCount());
  return 0;
}

int QVAssetModel::columnCount(const QModelIndex&) const { return 1; }

QVariant QVAssetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const QVAssetItem* item = itemAt(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return item->name();
    case kUuidRole:
      return item->uuid();
    default:
      return QVariant();
  }
}

QString QVAssetModel::uuid(const QModelIndex& index) const { return data(index, kUuidRole).toString(); }

QString QVAssetModel::parentUUID(const QModelIndex& index) const { return data(index, kParentUuidRole).toString(); }

QMimeData* QVAssetModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty() || !indexes.first().isValid()) return nullptr;
  auto* data = new QVAssetModelMimeData();
  // Persistent indexes follow their rows if the model changes while the drag is under way.
  for (const QModelIndex& index : indexes) data->indexes.append(QPersistentModelIndex(index));
  QByteArray encoded;
  QDataStream stream(&encoded, QIODevice::WriteOnly);
  encodeData(indexes, stream);
  data->setData(mimeTypes().value(0), encoded);
  // The kind of the whole drag follows its first row.
  const QVAssetItem* first = itemAt(indexes.first());
  // The kind is told by the format's presence alone; its data is empty, so presetUuids finds
  // nothing in such a drag and the indexes are used instead.
  if (first->isAssetCategory()) data->setData(QString::fromLatin1(kQVAssetModelCategoryMimeType), QByteArray());
  if (first->isAssetPreset()) data->setData(QString::fromLatin1(kQVAssetModelPresetMimeType), QByteArray());
  return data;
}

QStringList QVAssetModel::mimeTypes() const {
  return {QAbstractItemModel::mimeTypes().value(0), QString::fromLatin1(kQVAssetModelCategoryMimeType),
          QString::fromLatin1(kQVAssetModelPresetMimeType)};
}

QMimeData* QVAssetModel::presetsMimeData(const QStringList& uuids) {
  auto* data = new QVAssetModelMimeData();
  data->setData(QString::fromLatin1(kQVAssetModelPresetMimeType), uuids.join(QLatin1Char('\n')).toUtf8());
  return data;
}

QStringList QVAssetModel::presetUuids(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kQVAssetModelPresetMimeType))) return {};
  const QString text = QString::fromUtf8(data->data(QString::fromLatin1(kQVAssetModelPresetMimeType)));
  return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Qt::DropActions QVAssetModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

void QVAssetModel::onDataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&) {}

void QVAssetModel::deletePreset(const QString& categoryId, QVNDPresetWrapper* preset) {
  if (!preset || !fService) return;
  // For a preset in A and the favourites, taking out A leaves one category, the favourites; the
  // list is then cleared and the preset deleted. Had B been left too, it would be saved with both.
  QStringList kept = preset->categories();
  kept.removeAll(categoryId);
  // A preset left only in the favourites leaves them too.
  if (kept.size() == 1) {
    QVNDPresetCategory* last = nullptr;
    fService->getCategoryCopy(fUsage, kept.first(), QString(), last);
    if (last && last->parentUuid().isEmpty() &&
        last->name() == QLatin1String(QVNDPresetCategory::kFavoritesCategoryName))
      kept.clear();
    if (last) last->Release();
  }
  preset->setCategories(kept);
  const int err = kept.isEmpty() ? fService->deletePreset(preset->uuid(), true, QString())
                                 : fService->savePreset(preset, true, QString());
  QV_LOG_EVENT(err);
}
