// The per-camera defaults' preset menu order.
#include "QVCameraDefaultPresetsProxyModel.h"

// Sorts the top-level row with this name before the others and leaves the remaining comparisons to
// the base proxy.
const char* const QVCameraDefaultPresetsProxyModel::msDefaultName = "Zelk Default";

bool QVCameraDefaultPresetsProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QString name = QString::fromLatin1(msDefaultName);
  // A preset of the same name inside a category has a parent and sorts normally.
  if (left.isValid() && !left.parent().isValid() && left.data(Qt::DisplayRole).toString() == name) return true;
  if (right.isValid() && !right.parent().isValid() && right.data(Qt::DisplayRole).toString() == name) return false;
  return QSortFilterProxyModel::lessThan(left, right);
}
