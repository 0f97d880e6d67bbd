// The editors of the custom document size presets table: a name of at most 64 characters that
// is committed when its editing ends, and positive numbers for the width and the height.
#pragma once

#include <QItemDelegate>

class HMCustomSizesDialogDelegate : public QItemDelegate {
  Q_OBJECT

 public:
  explicit HMCustomSizesDialogDelegate(QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 public slots:
  // Commits the sending editor's text and closes it.
  void commitAndCloseEditor();

 private:
  int mNameMaxLength = 64;
};
