// The order of the per-camera defaults' preset menu: the "Zelk Default" pseudo-category first,
// everything else as the base proxy sorts it.
#pragma once

#include <QSortFilterProxyModel>

class QVCameraDefaultPresetsProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // The pseudo-category's untranslated name.
  static const char* const msDefaultName;

  explicit QVCameraDefaultPresetsProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
