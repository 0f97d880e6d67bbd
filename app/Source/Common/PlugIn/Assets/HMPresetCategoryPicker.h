// The choice of a preset category: a modal dialog over a category tree with OK and Cancel, the
// chosen category's uuid and name once accepted.
#pragma once

#include <QDialog>
#include <QString>

class QTreeView;
class QVAssetModelCategory;

class HMPresetCategoryPicker : public QDialog {
  Q_OBJECT

 public:
  // Shows model's categories (the picker does not take the model over).
  HMPresetCategoryPicker(QVAssetModelCategory* model, QWidget* parent = nullptr);
  // Runs the dialog: whether a category was chosen and accepted.
  bool choose();
  const QString& categoryUUID() const { return fUuid; }
  const QString& categoryName() const { return fName; }

 private:
  QTreeView* fTree = nullptr;
  QString fUuid;
  QString fName;
};
