// The per-camera defaults table's model: a row per camera (its name, serial number, preset and
// file types) over copies of the store's entries; the preset and file types can be changed, and
// the rows saved back into the store.
#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

#include "QVQtPerCameraDefaultSettingsForCamera.h"

class QItemSelectionModel;

class HMPerCameraDefaultModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { kCamera, kSerialNumber, kPreset, kFileTypes, kColumns };

  explicit HMPerCameraDefaultModel(QObject* parent = nullptr);
  ~HMPerCameraDefaultModel() override;

  // The rows read again from the store (the catalogue's new cameras added).
  void loadModel();
  // The store replaced by the rows that have a preset, and written.
  void saveModel();
  bool isDirty() const { return fDirty; }
  QItemSelectionModel* selectionModel() const { return fSelection; }
  const QVQtPerCameraDefaultSettingsForCamera* row(int r) const;

  // "RAW", "JPG", "Both"; empty for another value.
  static QString fileTypeToString(int type);
  // The row's preset's name, or "Default" when it has none (or it is gone).
  QString presetNameFromModel(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The preset (its uuid as text, empty for none) or the file type (a number) of a row; the other
  // columns are not changed. False for an index outside the table.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  QItemSelectionModel* fSelection = nullptr;
  std::vector<std::unique_ptr<QVQtPerCameraDefaultSettingsForCamera>> fRows;
  bool fDirty = false;
};
