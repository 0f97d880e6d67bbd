// The model of an asset picker: heading rows with a text, and rows of up to kMaxNumberOfColumns
// icon cells, each asset with its picture as icon and the caller's data under role 257 (a
// heading's role 257 tells whether its group is the user's).
#pragma once

#include <QStandardItemModel>

class QVAssetTreeViewModel : public QStandardItemModel {
  Q_OBJECT

 public:
  static constexpr int kMaxNumberOfColumns = 4;
  // The data of an asset, and the user flag of a heading (Qt::UserRole + 1, 257).
  static constexpr int kAssetDataRole = Qt::UserRole + 1;
  static constexpr int kUserCategoryRole = kAssetDataRole;

  explicit QVAssetTreeViewModel(QObject* parent = nullptr);
  ~QVAssetTreeViewModel() override;

  // The size hint of a cell: its icon's first size, or for a text 64 wide and as high as the
  // text's bounding box in the cell's font.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
