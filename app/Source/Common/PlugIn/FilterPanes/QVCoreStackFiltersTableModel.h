// The model of the filters table: two columns of filter names, each item with its text, the
// bundle class id it stands for and a checked flag; as many rows as the longer column; its cells
// in the widget set's main font, sized to their text.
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
  // By role: the text (display), the main font (font, for every index), 2 or 0 (check state), the
  // text's bounding size in the main font with 4 more in height (size hint; an empty cell's for a
  // cell without an item), the class id (kClassIDRole); anything else, or a cell without an item,
  // an invalid variant.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Stores the text (display), the class id (kClassIDRole) or the checked flag (check state 2) of
  // a cell's item quietly; always false (no change is announced).
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Appends to column 0 or 1 (another column is ignored).
  void addItem(int column, const Item& item);
  void setChecked(int row, int column, bool checked);
  // Every item of either column whose class id is exactly classID checked or unchecked; one
  // change announced for the whole table.
  void updateBundleCheckedState(const QString& classID, bool checked);

 private:
  const Item* itemAt(int row, int column) const;
  QList<Item> fColumns[2];
};
