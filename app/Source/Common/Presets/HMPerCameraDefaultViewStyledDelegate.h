// The per-camera defaults table's editors: a list of the presets (with "Default" for none first)
// for the preset column, and RAW / JPG / Both for the file types column.
#pragma once

#include <QStyledItemDelegate>

class HMPerCameraDefaultViewStyledDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit HMPerCameraDefaultViewStyledDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
