// The flat list of one category's presets, the program's first then by natural name order:
// renamed in place (a name another preset of the list has is refused), deleted, dragged out.
#pragma once

#include <QIcon>

#include "QVAssetModel.h"

class QVAssetModelPreset : public QVAssetModel {
  Q_OBJECT

 public:
  explicit QVAssetModelPreset(QObject* parent = nullptr);

  // Shows the presets of one category (none for an empty uuid).
  void initPresets(const QString& categoryId);
  // Takes the rows' presets out of the category (out of the service when none is left), from
  // the bottom up, and removes the rows.
  void deletePresets(const QModelIndexList& indexes);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool isValidPresetName(const QVAssetItem* item, const QString& name) const;
  bool isDuplicatePresetName(const QVAssetItem* item, const QString& name) const;

 protected slots:
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

 private:
  mutable QIcon fIcon;
};
