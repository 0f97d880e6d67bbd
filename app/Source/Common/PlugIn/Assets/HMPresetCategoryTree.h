// The preset category tree of the Presets tab: the category model shown as a tree the user drags
// categories and presets about in, with buttons to make, rename and delete (with its presets, as
// one undo step) a category; the category chosen in it is announced.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QModelIndex;
class QToolButton;
class QTreeView;
class QUndoCommand;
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
  // The current user category, what lies below it and their presets, once the user agrees; the
  // delete is one undo step, pushed with the function given (without one it cannot be undone).
  void deleteCurrent();
  void setUndoPush(std::function<void(QUndoCommand*)> push) { fUndoPush = std::move(push); }

  // The category chosen (selected) in the tree, empty when none is; selectCategory chooses the
  // row of that uuid (none for an empty or unknown one).
  QString chosenCategory() const;
  void selectCategory(const QString& uuid);

  // The shown rows in display order, "DEPTH:NAME:X:Y:W:H|..." in the viewport's coordinates.
  QString rowsText() const;

 signals:
  // Another category (or none: empty) was chosen.
  void categoryChosen(const QString& uuid);

 private:
  bool isUserCategory(const QModelIndex& index) const;
  void updateButtons();

  QVAssetModelCategory* fModel = nullptr;
  QTreeView* fView = nullptr;
  QToolButton* fNew = nullptr;
  QToolButton* fRename = nullptr;
  QToolButton* fDelete = nullptr;
  std::function<void(QUndoCommand*)> fUndoPush;
  QString fChosen;
};
