// The tree model of preset categories.
#include "QVAssetModelCategory.h"

#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QMetaObject>
#include <QPainter>
#include <QUuid>

#include "HMConstants.h"
#include "HMUtils.h"
#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVAssetModelMimeData.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"

namespace {

// The folder icon washed with a colour.
QIcon CategoryTinted(const QIcon& icon, const QColor& colour) {
  QIcon made;
  for (int side : {16, 32}) {
    QPixmap pixmap = icon.pixmap(side, side);
    QPainter painter(&pixmap);
    // SourceAtop paints only where the icon already has pixels, so the area around the folder
    // stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(pixmap.rect(), QColor(colour.red(), colour.green(), colour.blue(), 150));
    // The painter lets go of the pixmap before the icon takes it.
    painter.end();
    made.addPixmap(pixmap);
  }
  return made;
}

// The program's categories first, then the user's, each by name in the natural order.
bool CategoryBefore(const QVNDPresetCategory* a, const QVNDPresetCategory* b) {
  const bool userA = a->type() == QVNDPresetCategory::kTypeUser, userB = b->type() == QVNDPresetCategory::kTypeUser;
  if (userA != userB) return !userA;
  const int natural = NaturalStringCompare(a->name(), b->name(), Qt::CaseInsensitive);
  // Names that compare as equal, such as two alike but for letter case, are ordered by uuid. That
  // keeps the order definite, so a full sort and a single insertion by sortedRow agree on the
  // place.
  return natural != 0 ? natural < 0 : a->uuid() < b->uuid();
}

void SortCategories(QList<QVNDPresetCategory*>& categories) {
  std::stable_sort(categories.begin(), categories.end(), CategoryBefore);
}

}  // namespace

void QVAssetModelCategory::Listener::message(const std::vector<QVNDServiceMsg>& messages) {
  // Held for the whole batch, so detach waits until a delivery in progress has finished with the
  // model. The signal is connected as queued, so no row work is done under this lock.
  QMutexLocker hold(&fLock);
  for (const QVNDServiceMsg& message : messages) {
    // Null once the model has detached; the rest of the batch is then dropped.
    if (!fModel) return;
    if (message.kind == QVNDService::kMsgCategorySaved || message.kind == QVNDService::kMsgCategoryDeleted)
      emit fModel->categoryChanged(QString::fromUtf8(message.presetID));
  }
}

void QVAssetModelCategory::Listener::detach() {
  // When this returns, no delivery is using the model and later ones find it null.
  QMutexLocker hold(&fLock);
  fModel = nullptr;
}

QVAssetModelCategory::QVAssetModelCategory(QObject* parent, int usage) : QVAssetModel(parent) {
  // Replaces the base's default before anything is read, since every query to the service passes
  // the usage.
  fUsage = usage;
  // The rows follow the service on this model's thread, whichever thread told it.
  connect(this, &QVAssetModelCategory::categoryChanged, this, &QVAssetModelCategory::onCategoryChanged,
          Qt::QueuedConnection);
  // The listener is counted apart from the model, which holds this first reference until its
  // destructor.
  fListener = new Listener(this);
  if (fService) fService->addListener(fListener);
}

QVAssetModelCategory::~QVAssetModelCategory() {
  // Detaching comes first: from here on a message from another thread cannot reach a model that is
  // being destroyed. Only then is the listener taken off the service and the model's own reference
  // given up.
  fListener->detach();
  if (fService) fService->removeListener(fListener);
  fListener->Release();
}

void QVAssetModelCategory::setPluginIDFilter(const QStringList& ids) {
  // Ids are added to those already set, so a second call widens the filter.
  for (const QString& id : ids) fPluginFilter.insert(id);
}

QSet<QString> QVAssetModelCategory::pluginIdsForCategory(const QVNDPresetCategory* category) {
  QSet<QString> ids;
  if (category)
    for (const QString& id : category->pluginIDs()) ids.insert(id);
  return ids;
}

bool QVAssetModelCategory::canCategoryBeUsedWithThisPlugin(const QVNDPresetCategory* category) const {
  if (!category) return false;
  // With the filter {P}, a category for {P, Q} passes and one for {Q} does not. A category naming
  // no plug-in passes when acceptCategoriesWithoutPluginIDs is set, whatever the filter. Without a
  // filter everything passes but a category whose single id is the resize plug-in's.
  const QSet<QString> ids = pluginIdsForCategory(category);
  if (ids.isEmpty() && acceptCategoriesWithoutPluginIDs) return true;
  if (!fPluginFilter.isEmpty()) return ids.intersects(fPluginFilter);
  return !(ids.size() == 1 && ids.contains(HMConstants::kQVKTZPluginIDResize));
}

// --- Loading ---

void QVAssetModelCategory::preload(QVAssetItem* item, const std::function<bool(const QVNDPresetCategory*)>& accept,
                                   bool needsCount) {
  // Reads a whole subtree depth first and announces no rows, so it suits nodes that no view shows
  // yet.
  if (!fService) return;
  QList<QVNDPresetCategory*> below;
  if (const int err = fService->childCategoriesCopy(item->uuid(), fUsage, below)) {
    // The node stays marked as unread, so rowCount goes on asking the service about it.
    QV_LOG_EVENT(err);
    return;
  }
  // This concerns the node the call starts from: the recursion enters only categories the service
  // has something below. Left unmarked, an empty node still counts as unread.
  if (needsCount && below.isEmpty()) return;
  SortCategories(below);
  for (QVNDPresetCategory* category : below) {
    // A refused category takes its whole subtree with it, as nothing below it is looked at.
    if (accept(category)) {
      auto* child = new QVAssetItemCategory(nullptr, category);
      item->insertChildren(item->categoryChildCount(), {child});
      // A category without subcategories is read whole already: a category dropped or made
      // below it later is a row inserted, not one that appears unannounced.
      if (serviceHasCategories(category->uuid()))
        preload(child, accept, needsCount);
      else
        child->childrenLoaded = true;
    }
    // The node took its own reference, so the one that came with the list is given back, for
    // refused categories too.
    category->Release();
  }
  item->childrenLoaded = true;
}

void QVAssetModelCategory::preloadCategories() {
  QElapsedTimer clock;
  clock.start();
  preload(
      fRoot, [this](const QVNDPresetCategory* category) { return canCategoryBeUsedWithThisPlugin(category); }, false);
  // The trace queries the presets of every category, so it runs only when startup tracing is on.
  if (HMUtils::startupTraceEnabled()) traceTree(clock.elapsed());
}

void QVAssetModelCategory::traceTree(qint64 ms) const {
  // Every row in display order with the number of presets it holds.
  QStringList lines;
  int categories = 0, presets = 0;
  std::function<void(const QVAssetItem*, int)> walk = [&](const QVAssetItem* item, int depth) {
    for (const QVAssetItem* child : item->children()) {
      if (!child->isAssetCategory()) continue;
      int count = 0;
      if (auto* category = static_cast<const QVAssetItemCategory*>(child)->categoryData()) {
        QList<QVNDPresetWrapper*> held;
        fService->presetsByCategoryCopy(category, false, held);
        count = int(held.size());
        for (QVNDPresetWrapper* preset : held) preset->Release();
      }
      // Counted for each category in the walk, so the totals cover the nodes loaded and not what
      // the filter left out.
      ++categories;
      presets += count;
      lines << QStringLiteral("presets: category %1 %2 %3 %4").arg(depth).arg(child->uuid(), child->name()).arg(count);
      walk(child, depth + 1);
    }
  };
  walk(fRoot, 0);
  // The totals are logged ahead of the rows, which is why the walk gathers its lines first.
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("presets: category model ready %1 categories %2 presets %3 ms")
                                           .arg(categories)
                                           .arg(presets)
                                           .arg(ms));
  for (const QString& line : lines) HMUtils::extraLoggingForStartupCrash(line);
}

void QVAssetModelCategory::preloadCategoriesWithFilterFunction(
    const std::function<bool(const QVNDPresetCategory*)>& accept) {
  // The given function replaces the plug-in filter altogether, and the flag leaves an empty root
  // unread.
  preload(fRoot, accept, true);
}

void QVAssetModelCategory::loadCategories(const QModelIndex& index) {
  if (!index.isValid() || !fService) return;
  QVAssetItem* item = itemAt(index);
  const int shown = rowCount(index);
  if (shown > 0) {
    // The announced range must match what rowCount told the views. An unread category shows one
    // row but has no nodes: max(1, 0) - 1 gives the range 0 to 0. With three nodes loaded it is 0
    // to 2.
    beginRemoveRows(index, 0, qMax(shown, item->childCount()) - 1);
    item->removeChildren(item->children());
    endRemoveRows();
  }
  QList<QVNDPresetCategory*> below;
  if (const int err = fService->childCategoriesCopy(item->uuid(), fUsage, below)) {
    QV_LOG_EVENT(err);
    return;
  }
  SortCategories(below);
  QList<QVNDPresetCategory*> kept;
  for (QVNDPresetCategory* category : below) {
    if (fPluginFilter.isEmpty() || pluginIdsForCategory(category).intersects(fPluginFilter))
      kept << category;
    else
      category->Release();
  }
  if (!kept.isEmpty()) {
    beginInsertRows(index, 0, int(kept.size()) - 1);
    for (int i = 0; i < kept.size(); ++i) item->insertChildren(i, {new QVAssetItemCategory(nullptr, kept[i])});
    // Set before endInsertRows, so that views asking for the row count from there on get the real
    // number of children. The new nodes themselves stay unread.
    item->childrenLoaded = true;
    endInsertRows();
  }
  // Each node holds its own reference by now.
  for (QVNDPresetCategory* category : kept) category->Release();
}

void QVAssetModelCategory::loadTopLevelCategory(const QString& uuid) {
  if (!fService) return;
  QVNDPresetCategory* category = nullptr;
  QV_LOG_EVENT(fService->getCategoryCopy(fUsage, uuid, QString(), category));
  // A category lying below another one is not shown at the top; it is only released.
  if (category && category->parentUuid().isEmpty()) {
    // Appended behind the categories already there, not at its sorted place.
    const int at = fRoot->categoryChildCount();
    beginInsertRows(QModelIndex(), at, at);
    fRoot->insertChildren(at, {new QVAssetItemCategory(nullptr, category)});
    fRoot->childrenLoaded = true;
    endInsertRows();
  }
  if (category) category->Release();
}

// --- Finding ---

QString QVAssetModelCategory::findCategoryByName(const QModelIndex& parent, const QString& name) const {
  if (!fService) return QString();
  // The service is asked rather than the tree, so categories not loaded or filtered out are found
  // too. The empty uuid stands for the top level.
  const QString parentID = parent.isValid() ? itemAt(parent)->uuid() : QString();
  QList<QVNDPresetCategory*> below;
  fService->childCategoriesCopy(parentID, fUsage, below);
  QString found;
  for (QVNDPresetCategory* category : below) {
    // The first match is kept, with letter case counting, and the loop still runs on to release
    // the others.
    if (found.isEmpty() && category->name() == name) found = category->uuid();
    category->Release();
  }
  return found;
}

QModelIndex QVAssetModelCategory::findLoadedCategoryByUUID(const QString& uuid, const QModelIndex& parent) const {
  const QVAssetItem* item = itemAt(parent);
  // Looks at direct children only and never triggers reading: an unread category counts as having
  // no match.
  if (item != fRoot && !item->childrenLoaded) return QModelIndex();
  for (int row = 0; row < item->childCount(); ++row)
    if (item->child(row)->uuid() == uuid) return index(row, 0, parent);
  return QModelIndex();
}

QVAssetItem* QVAssetModelCategory::findLoadedItem(const QString& uuid) const {
  std::function<QVAssetItem*(QVAssetItem*)> walk = [&](QVAssetItem* item) -> QVAssetItem* {
    for (QVAssetItem* child : item->children()) {
      // A node is tested before what lies below it, down through all loaded levels.
      if (child->isAssetCategory() && child->uuid() == uuid) return child;
      if (QVAssetItem* deeper = walk(child)) return deeper;
    }
    return nullptr;
  };
  // An empty uuid would match a node without a record, so it is refused before the walk.
  return uuid.isEmpty() ? nullptr : walk(fRoot);
}

int QVAssetModelCategory::sortedRow(QVAssetItem* parent, const QVNDPresetCategory* category) const {
  // Counts the leading children that sort before the category: among the user's own Alpha and
  // Gamma, Beta passes Alpha, stops at Gamma and gets row 1. This relies on the children being in
  // order already.
  int row = 0;
  for (QVAssetItem* child : parent->children()) {
    const QVNDPresetCategory* there =
        child->isAssetCategory() ? static_cast<QVAssetItemCategory*>(child)->categoryData() : nullptr;
    // A preset ends the count as well, so categories stay ahead of presets.
    if (!there || !CategoryBefore(there, category)) break;
    ++row;
  }
  return row;
}

// --- Changing ---

QString QVAssetModelCategory::insertNewCategory(const QModelIndex& parent, const QString& name) {
  if (!fService) return QString();
  QVAssetItem* up = itemAt(parent);
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(fUsage);
  made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  made->setName(name.isEmpty() ? newCategoryName() : name);
  made->setType(QVNDPresetCategory::kTypeUser);
  made->setVisibleToUser(true);
  made->setParentUuid(up == fRoot ? QString() : up->uuid());
  // The new category carries the filter's ids, so it passes canCategoryBeUsedWithThisPlugin when
  // the service reports it back.
  made->setPluginIDs(fPluginFilter.values());
  // Stored before any row is made: if the service refuses, the tree is untouched and the caller
  // gets an empty uuid.
  if (const int err = fService->saveCategory(made.get(), QString())) {
    QV_LOG_EVENT(err);
    return QString();
  }
  // True while the row signals go out, so whoever handles them can tell an insertion made here
  // from others.
  inserting = true;
  if (up != fRoot && !up->childrenLoaded) {
    const int shown = rowCount(parent);
    if (shown > 0) {
      beginRemoveRows(parent, 0, shown - 1);
      up->removeChildren(up->children());
      endRemoveRows();
    }
    up->childrenLoaded = true;
  }
  // The new row goes first, whatever its name. The service's message about the save arrives
  // queued, after this method has returned, and onCategoryChanged then moves the row to its sorted
  // place.
  beginInsertRows(parent, 0, 0);
  up->insertChildren(0, {new QVAssetItemCategory(nullptr, made.get())});
  up->childrenLoaded = true;
  endInsertRows();
  inserting = false;
  return made->uuid();
}

QVariant QVAssetModelCategory::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const QVAssetItem* item = itemAt(index);
  if (item->isAssetCategory()) {
    if (role == Qt::DecorationRole) {
      // Made when first shown: a model read without a screen (a tool, a benchmark) needs none.
      if (fFolder.isNull()) {
        fFolder = QFileIconProvider().icon(QFileIconProvider::Folder);
        fReserved = CategoryTinted(fFolder, Qt::red);
        fHidden = CategoryTinted(fFolder, Qt::lightGray);
      }
      // Reserved wins over hidden: a hidden favourites category still gets the red folder.
      return item->isReservedCategory() ? fReserved : (item->isUserHiddenCategory() ? fHidden : fFolder);
    }
    // Answered here because the base does not know this role; for a preset it falls through to the
    // base and yields no value.
    if (role == kParentUuidRole) return item->parentUUID();
  }
  return QVAssetModel::data(index, role);
}

Qt::ItemFlags QVAssetModelCategory::flags(const QModelIndex& index) const {
  // A drop on the empty area lands on the top level.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return QVAssetModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool QVAssetModelCategory::isValidCategoryName(const QVAssetItem* item, const QString& name) const {
  // A name of 255 characters passes, one of 256 does not.
  if (!item || !item->isAssetCategory() || name.isEmpty() || name.size() > 255) return false;
  return !isReservedFavoritesName(item, name);
}

bool QVAssetModelCategory::isReservedFavoritesName(const QVAssetItem* item, const QString& name) const {
  return item && item->isAssetCategory() && item->isTopLevelCategory() &&
         name == QLatin1String(QVNDPresetCategory::kFavoritesCategoryName);
}

bool QVAssetModelCategory::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !value.isValid()) return false;
  QVAssetItem* item = itemAt(index);
  // Trimmed before the comparison, so adding blanks around the old name counts as no change and
  // raises no error.
  const QString name = value.toString().trimmed();
  if (name == item->name()) return false;
  if (isValidCategoryName(item, name)) {
    item->setName(name);
    // This signal also stores the name: onDataChanged runs on it and saves the record, and it
    // needs exactly this role and a single index to do so.
    emit dataChanged(index, index, {Qt::EditRole});
    return true;
  }
  // Blanks alone are trimmed to nothing and reported as InvalidName; the favourites' name on a
  // top-level category gives ReservedName.
  emit renameError(isReservedFavoritesName(item, name) ? ReservedName : InvalidName, index, name);
  return false;
}

void QVAssetModelCategory::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles) {
  // Only an edit made through setData is saved. onCategoryChanged announces the service's own
  // changes with DisplayRole, so they are not written back and no loop of saves and messages
  // starts.
  if (!roles.contains(Qt::EditRole) || topLeft != bottomRight || !fService) return;
  QVAssetItem* item = itemAt(topLeft);
  if (!item->isAssetCategory()) return;
  if (QVNDPresetCategory* category = static_cast<QVAssetItemCategory*>(item)->categoryData())
    QV_LOG_EVENT(fService->saveCategory(category, QString()));
}

bool QVAssetModelCategory::hasChildren(const QModelIndex& parent) const {
  const QVAssetItem* item = itemAt(parent);
  if (!item) return false;
  // Must agree with rowCount: loaded nodes answer from the tree, unread ones by asking the
  // service, so a view can offer to expand a category before it is read.
  if (item == fRoot || item->childrenLoaded) return item->hasChildren();
  return serviceHasCategories(item->uuid());
}

int QVAssetModelCategory::deleteCategory(const QModelIndex& index) {
  if (!index.isValid() || !fService) return kQVResultBadParam;
  QVAssetItem* item = itemAt(index);
  // The service takes the category, what lies below it and its presets in one transaction.
  const int rc = fService->deleteCategory(item->uuid(), QString());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // The row goes only after the service has agreed, so a refused delete leaves the tree as it was.
  // The message that follows finds neither node nor record and changes nothing.
  beginRemoveRows(index.parent(), index.row(), index.row());
  itemAt(index.parent())->removeChildren({item});
  endRemoveRows();
  return 0;
}

// --- Drag and drop ---

bool QVAssetModelCategory::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                           const QModelIndex& parent) const {
  // The base has checked by now that the format and the action are among those the model supports.
  if (!data || !QVAssetModel::canDropMimeData(data, action, row, column, parent)) return false;
  const auto* ours = qobject_cast<const QVAssetModelMimeData*>(data);
  const QList<QPersistentModelIndex> dragged = ours ? ours->indexes : QList<QPersistentModelIndex>();
  if (data->hasFormat(QString::fromLatin1(kQVAssetModelCategoryMimeType))) {
    const QString target = parent.isValid() ? itemAt(parent)->uuid() : QString();
    for (const QPersistentModelIndex& index : dragged) {
      if (!index.isValid()) continue;
      const QVAssetItem* item = itemAt(index);
      if (!parent.isValid()) {
        // At the top level a category of this name would become the reserved one.
        if (item->name() == QLatin1String(QVNDPresetCategory::kFavoritesCategoryName)) return false;
        continue;
      }
      // Refused are the category's present parent and the category itself, and one such row
      // refuses the whole drag.
      if (target == item->parentUUID() || target == item->uuid() || index.parent() == parent) return false;
      // Nor into what lies below it: the tree would make a loop.
      for (QModelIndex up = parent; up.isValid(); up = up.parent())
        if (up == index) return false;
    }
    return true;
  }
  // Presets must land in a category, while categories may also go to the empty area.
  if (data->hasFormat(QString::fromLatin1(kQVAssetModelPresetMimeType))) return parent.isValid();
  return false;
}

bool QVAssetModelCategory::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent) {
  // Qt asks for true here: ignoring the drop counts as having handled it.
  if (action == Qt::IgnoreAction) return true;
  if (!data || !canDropMimeData(data, action, row, column, parent)) return false;
  const auto* ours = qobject_cast<const QVAssetModelMimeData*>(data);
  const QList<QPersistentModelIndex> dragged = ours ? ours->indexes : QList<QPersistentModelIndex>();
  if (data->hasFormat(QString::fromLatin1(kQVAssetModelCategoryMimeType))) {
    if (action == Qt::MoveAction)
      for (const QPersistentModelIndex& index : dragged) moveCategory(index, parent);
    // The rows are already moved by moveCategory. Answering true would let the source view finish
    // the move itself by removing the dragged rows.
    return false;
  }
  if (data->hasFormat(QString::fromLatin1(kQVAssetModelPresetMimeType)) &&
      (action == Qt::MoveAction || action == Qt::CopyAction)) {
    // Presets from outside the models come by their uuids.
    const bool done = dragged.isEmpty() ? moveOrCopyPresetsByUuid(action, presetUuids(data), parent)
                                        : moveOrCopyPresets(action, dragged, parent);
    if (done && parent.isValid()) emit categorySelect(parent);
    return done;
  }
  return false;
}

bool QVAssetModelCategory::moveCategory(const QModelIndex& source, const QModelIndex& target) {
  if (!source.isValid() || !fService) return false;
  // Removing the source row shifts others: with the source at row 1 and the target at row 3 of the
  // same parent, the target ends at row 2. The persistent indexes follow.
  const QPersistentModelIndex from(source), oldParent(source.parent()), to(target);
  QVAssetItem* item = itemAt(from);
  QVAssetItem* newParent = itemAt(to);
  // The new parent is set on a copy, so a refused save leaves the record on show unchanged. The
  // source must be a category with a record.
  QVRef<QVNDPresetCategory> category(static_cast<QVAssetItemCategory*>(item)->categoryData()->copy());
  category->setParentUuid(newParent == fRoot ? QString() : newParent->uuid());
  // A target whose subcategories were never read: empty until now, it is read whole (and shows
  // the moved row as an insertion); else it is read again after the move.
  const bool unread = newParent != fRoot && !newParent->childrenLoaded;
  if (unread && !serviceHasCategories(newParent->uuid())) newParent->childrenLoaded = true;
  if (const int err = fService->saveCategory(category.get(), QString())) {
    // Refused (a loop, too deep): the tree stays as it was.
    QV_LOG_EVENT(err);
    return true;
  }
  // The row goes with what lies below it.
  beginRemoveRows(oldParent, from.row(), from.row());
  QVAssetItem* taken = itemAt(oldParent)->takeChild(from.row());
  itemAt(oldParent)->childrenLoaded = true;
  endRemoveRows();
  // The node now holds the record as saved, with its new parent, so the service's message later
  // finds the parents equal and updates it in place.
  static_cast<QVAssetItemCategory*>(taken)->setCategoryData(category.get());
  QVAssetItem* landing = itemAt(to);
  if (landing == fRoot || landing->childrenLoaded) {
    // Worked out after the removal, so the moved row is not counted among its new neighbours.
    const int at = sortedRow(landing, category.get());
    beginInsertRows(to, at, at);
    landing->insertChildren(at, {taken});
    endInsertRows();
  } else {
    // The target is still unread and the service already lists the category below it, so reading
    // it makes a new node; this one would be a second.
    delete taken;
    loadCategories(to);
  }
  return true;
}

bool QVAssetModelCategory::moveOrCopyPresets(Qt::DropAction action, const QList<QPersistentModelIndex>& presets,
                                             const QModelIndex& target) {
  if (!fService) return false;
  const QString targetID = itemAt(target)->uuid();
  for (const QPersistentModelIndex& index : presets) {
    if (!index.isValid()) continue;
    // The dragged index may belong to another preset model, but its pointer is an item node there
    // too. The cast gives null for a category, which is then skipped.
    auto* item = dynamic_cast<QVAssetItemPreset*>(static_cast<QVAssetItem*>(index.internalPointer()));
    QVNDPresetWrapper* preset = item ? item->presetData() : nullptr;
    if (!preset) continue;
    // After a move the node names its new category, so a further move takes the preset out of the
    // right one. A copy leaves the node where it was.
    if (storePresetIn(action, preset, item->parentUUID(), targetID) == 0 && action == Qt::MoveAction)
      item->setParentUUID(targetID);
  }
  return !presets.isEmpty();
}

bool QVAssetModelCategory::moveOrCopyPresetsByUuid(Qt::DropAction action, const QStringList& uuids,
                                                   const QModelIndex& target) {
  if (!fService || !target.isValid()) return false;
  const QString targetID = itemAt(target)->uuid();
  bool stored = false;
  for (const QString& uuid : uuids) {
    QVNDPresetWrapper* found = nullptr;
    if (uuid.isEmpty() || fService->getPresetCopy(uuid, found) != 0 || !found) continue;
    QVRef<QVNDPresetWrapper> preset(found);
    // One of the program's stays where it is: the category gets a copy.
    const Qt::DropAction done = preset->factory() ? Qt::CopyAction : action;
    // The call stands before the "or" so that each preset is stored even when an earlier one
    // already succeeded. The first category of the preset serves as the one it leaves.
    stored = storePresetIn(done, preset.get(), preset->categories().value(0), targetID) == 0 || stored;
  }
  return stored;
}

int QVAssetModelCategory::storePresetIn(Qt::DropAction action, QVNDPresetWrapper* preset, const QString& from,
                                        const QString& targetID) {
  int err = 0;
  if (action == Qt::MoveAction) {
    // A move from A to C turns [A, B] into [C, B], and one from A to B gives [B]. Taking the
    // target out before putting it first prevents a duplicate.
    QStringList categories = preset->categories();
    categories.removeAll(from);
    categories.removeAll(targetID);
    categories.prepend(targetID);
    preset->setCategories(categories);
    err = fService->savePreset(preset, true, QString());
  } else {
    QVRef<QVNDPresetWrapper> copy(preset->shallowCopy());
    // The copy needs its own uuid to be kept beside the original, and it is the user's even when
    // the original is the program's. It lies in the target category alone.
    copy->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    copy->setFactory(false);
    copy->setCategories({targetID});
    err = fService->savePreset(copy.get(), true, QString());
  }
  QV_LOG_EVENT(err);
  return err;
}

// --- The service's messages ---

void QVAssetModelCategory::onCategoryChanged(const QString& uuid) {
  if (!fService) return;
  QVNDPresetCategory* fetched = nullptr;
  // No record comes back for a deleted category, and that null tells the cases below apart.
  fService->getCategoryCopy(fUsage, uuid, QString(), fetched);
  QVRef<QVNDPresetCategory> now(fetched);
  QVAssetItem* shown = findLoadedItem(uuid);
  if (shown && now && shown->parentUUID() == now->parentUuid()) {
    // Renamed or otherwise changed in place; a new name takes its sorted place among the others.
    // Only a change the row shows is announced: the store's own answer to a save made here (a
    // new category, a rename) would reset the name being typed in the row's open editor.
    const QString nameBefore = shown->name();
    const bool hiddenBefore = shown->isUserHiddenCategory();
    // The node takes the fresh record even when nothing visible changed; only the announcement is
    // conditional.
    static_cast<QVAssetItemCategory*>(shown)->setCategoryData(now.get());
    const QModelIndex at = indexOfItem(shown);
    if (shown->name() != nameBefore || shown->isUserHiddenCategory() != hiddenBefore)
      emit dataChanged(at, at, {Qt::DisplayRole});
    QVAssetItem* parent = shown->parentItem();
    const int from = at.row();
    // Counts the siblings that sort before this one, leaving it out, so the result is its place
    // once it has been taken from the list.
    int to = 0;
    for (QVAssetItem* child : parent->children()) {
      if (child == shown) continue;
      const QVNDPresetCategory* there =
          child->isAssetCategory() ? static_cast<QVAssetItemCategory*>(child)->categoryData() : nullptr;
      if (!there || !CategoryBefore(there, now.get())) break;
      ++to;
    }
    if (to != from) {
      const QModelIndex parentIndex = at.parent();
      // Qt counts the destination with the row still in place, hence the extra one when moving
      // down: from 1 to 3 is announced as 4, while from 3 to 1 stays 1. Equal rows are kept out
      // above, as Qt refuses a move onto itself.
      beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
      // The row is taken out before the insertion, so the plain position is right here.
      parent->insertChildren(to, {parent->takeChild(from)});
      endMoveRows();
    }
    return;
  }
  if (shown) {
    // Gone, or moved elsewhere.
    const QModelIndex at = indexOfItem(shown);
    // The nodes below it go as well; if the category was only moved, it is built anew under its
    // new parent further down.
    beginRemoveRows(at.parent(), at.row(), at.row());
    shown->parentItem()->removeChildren({shown});
    endRemoveRows();
  }
  if (!now || !canCategoryBeUsedWithThisPlugin(now.get())) return;
  QVAssetItem* parent = now->parentUuid().isEmpty() ? fRoot : findLoadedItem(now->parentUuid());
  // A parent that is filtered out or not loaded gets no row now; an unread one will find the
  // category when it is read.
  if (!parent || (parent != fRoot && !parent->childrenLoaded)) return;
  const QModelIndex parentIndex = indexOfItem(parent);
  const int at = sortedRow(parent, now.get());
  // It comes with what already lies below it (a category kept again with its subcategories).
  auto* made = new QVAssetItemCategory(nullptr, now.get());
  // The subtree is read before the node is attached, so a single inserted row announces all of it.
  if (serviceHasCategories(now->uuid()))
    preload(
        made, [this](const QVNDPresetCategory* category) { return canCategoryBeUsedWithThisPlugin(category); }, false);
  else
    made->childrenLoaded = true;
  beginInsertRows(parentIndex, at, at);
  parent->insertChildren(at, {made});
  // Set before endInsertRows, so that the row count views then ask for comes from the tree.
  parent->childrenLoaded = true;
  endInsertRows();
}
