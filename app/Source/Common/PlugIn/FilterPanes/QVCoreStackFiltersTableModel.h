// The model of the filters table: two columns of filter names, each item with its text, the
// bundle class id it stands for and a checked flag; as many rows as the longer column.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

class QVCoreStackFiltersTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  struct Item {
    QString text;
    QVariant userData;  // the bundle class id
    bool checked = false;
  };
  // The role that answers an item's bundle class id.
  static constexpr int kClassIDRole = Qt::UserRole + 1;

  explicit QVCoreStackFiltersTableModel(QObject* parent = nullptr);
  ~QVCoreStackFiltersTableModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Appends to column 0 or 1 (another column is ignored).
  void addItem(int column, const Item& item);
  void setChecked(int row, int column, bool checked);

 private:
  const Item* itemAt(int row, int column) const;
  QList<Item> fColumns[2];
};
