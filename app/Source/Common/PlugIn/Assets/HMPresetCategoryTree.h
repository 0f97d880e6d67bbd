// The preset category tree of the Presets tab: the category model shown as a tree the user drags
// categories about in, with buttons to make, rename and delete (with its presets) a category.
#pragma once

#include <QString>
#include <QWidget>

class QModelIndex;
class QToolButton;
class QTreeView;
class QVAssetModelCategory;

class HMPresetCategoryTree : public QWidget {
  Q_OBJECT

 public:
  explicit HMPresetCategoryTree(QWidget* parent = nullptr);
  ~HMPresetCategoryTree() override;

  // As wide as its button row needs: the column beside the photo keeps the width the preset
  // browser gives it (a tree view alone asks for more, which moved the photo's view).
  QSize sizeHint() const override;

  // Reads the categories (with the start-up trace, the model's preload lines).
  void load();

  QTreeView* view() const { return fView; }
  QVAssetModelCategory* model() const { return fModel; }
  QToolButton* newButton() const { return fNew; }
  QToolButton* renameButton() const { return fRename; }
  QToolButton* deleteButton() const { return fDelete; }

  // A new user category at the top level, its name then edited in place.
  void newCategory();
  // The current category's name edited in place (a user category only).
  void renameCurrent();
  // The current user category, what lies below it and their presets, once the user agrees.
  void deleteCurrent();

  // The shown rows in display order, "DEPTH:NAME:X:Y:W:H|..." in the viewport's coordinates.
  QString rowsText() const;

 private:
  bool isUserCategory(const QModelIndex& index) const;
  void updateButtons();

  QVAssetModelCategory* fModel = nullptr;
  QTreeView* fView = nullptr;
  QToolButton* fNew = nullptr;
  QToolButton* fRename = nullptr;
  QToolButton* fDelete = nullptr;
};
