// The model of an asset picker: a row per category holding its assets in rows of up to
// kMaxNumberOfColumns, each asset with its picture as icon and the caller's data under role 257.
#pragma once

#include <QStandardItemModel>

class QVAssetTreeViewModel : public QStandardItemModel {
  Q_OBJECT

 public:
  static constexpr int kMaxNumberOfColumns = 4;
  // The data of an asset (Qt::UserRole + 1) and a category's user flag (Qt::UserRole + 2).
  static constexpr int kAssetDataRole = Qt::UserRole + 1;
  static constexpr int kUserCategoryRole = Qt::UserRole + 2;

  explicit QVAssetTreeViewModel(QObject* parent = nullptr);
  ~QVAssetTreeViewModel() override;
};
