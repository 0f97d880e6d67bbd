// The filters table's model.
#include "QVCoreStackFiltersTableModel.h"

#include <QFontMetrics>

#include <algorithm>

#include "ZarvoFont.h"

QVCoreStackFiltersTableModel::QVCoreStackFiltersTableModel(QObject* parent) : QAbstractTableModel(parent) {}
QVCoreStackFiltersTableModel::~QVCoreStackFiltersTableModel() = default;

int QVCoreStackFiltersTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent has no rows. Columns of 5 and 4 items give 5 rows, the
  // last with an empty right cell.
  return parent.isValid() ? 0 : int(std::max(fColumns[0].size(), fColumns[1].size()));
}

int QVCoreStackFiltersTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

// The one range check the other methods rely on. The pointer leads into the list and must not be
// kept across addItem, which may move the items.
const QVCoreStackFiltersTableModel::Item* QVCoreStackFiltersTableModel::itemAt(int row, int column) const {
  if (column < 0 || column > 1 || row < 0 || row >= fColumns[column].size()) return nullptr;
  return &fColumns[column][row];
}

QVariant QVCoreStackFiltersTableModel::data(const QModelIndex& index, int role) const {
  // Answered before the item is looked up, so cells without one get the font too.
  if (role == Qt::FontRole) return ZarvoFont::mainFont();
  const Item* item = index.isValid() ? itemAt(index.row(), index.column()) : nullptr;
  if (role == Qt::SizeHintRole) {
    const QRect text = QFontMetrics(ZarvoFont::mainFont()).boundingRect(item ? item->text : QString());
    return QSize(text.width(), text.height() + 4);
  }
  if (!item) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return item->text;
    case kClassIDRole:
      return item->userData;
    case Qt::CheckStateRole:
      return int(item->checked ? Qt::Checked : Qt::Unchecked);
    default:
      return QVariant();
  }
}

bool QVCoreStackFiltersTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !itemAt(index.row(), index.column())) return false;
  Item& item = fColumns[index.column()][index.row()];
  // A check state of 2 stores true, 0 or 1 stores false, and a role not named here changes
  // nothing.
  if (role == Qt::DisplayRole)
    item.text = value.toString();
  else if (role == kClassIDRole)
    item.userData = value;
  else if (role == Qt::CheckStateRole)
    item.checked = value.toInt() == Qt::Checked;
  return false;
}

Qt::ItemFlags QVCoreStackFiltersTableModel::flags(const QModelIndex& index) const {
  // Neither selectable nor user-checkable, so a click cannot toggle the flag; it changes through
  // code alone.
  return itemAt(index.row(), index.column()) ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void QVCoreStackFiltersTableModel::addItem(int column, const Item& item) {
  if (column < 0 || column > 1) return;
  const int rows = rowCount();
  // A row is new only when this column is already as long as the longer one. With 3 and 1 items,
  // adding to column 0 inserts row 3, while adding to column 1 fills the existing row 1 and just
  // announces that cell. Views require beginInsertRows before the append.
  const bool grows = fColumns[column].size() >= rows;
  if (grows) beginInsertRows(QModelIndex(), rows, rows);
  fColumns[column].append(item);
  if (grows) {
    endInsertRows();
  } else {
    const QModelIndex at = index(int(fColumns[column].size()) - 1, column);
    emit dataChanged(at, at);
  }
}

void QVCoreStackFiltersTableModel::setChecked(int row, int column, bool checked) {
  if (!itemAt(row, column)) return;
  fColumns[column][row].checked = checked;
  const QModelIndex at = index(row, column);
  emit dataChanged(at, at, {Qt::CheckStateRole});
}

void QVCoreStackFiltersTableModel::updateBundleCheckedState(const QString& classID, bool checked) {
  for (QList<Item>& column : fColumns)
    for (Item& item : column)
      if (item.userData.toString() == classID) item.checked = checked;
  // An empty model has no valid corner cells to announce, hence the guard.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 1), {Qt::CheckStateRole});
}
