// The per-camera defaults table's editors: for the preset column a button whose menu lists the
// preset categories with their presets ("Zelk Default", for no preset, first), for the file types
// column RAW / JPG / Both.
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class HMPerCameraDefaultView;
class QMenu;
class QToolButton;
class QVCameraDefaultPresetsProxyModel;

class HMPerCameraDefaultViewStyledDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit HMPerCameraDefaultViewStyledDelegate(HMPerCameraDefaultView* view);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // An entry of the preset tree chosen for the view's current row: a preset becomes its preset,
  // the "Zelk Default" pseudo-category empties it, any other category changes nothing.
  void presetChosen(const QModelIndex& treeIndex);
  // The menu the preset editor shows (tests).
  QMenu* presetMenu() const { return fMenu; }

 private:
  void createPresetMenu();
  // Adds the proxy's rows under parent to menu: categories as submenus, presets as entries.
  void fillMenu(QMenu* menu, const QModelIndex& parent);
  // Tests: where each entry of a shown menu lies ("prefs: camera preset menu item MENU|TEXT X Y W H").
  void traceWhenShown(QMenu* menu);

  HMPerCameraDefaultView* fView = nullptr;
  QVCameraDefaultPresetsProxyModel* fProxy = nullptr;
  QMenu* fMenu = nullptr;  // the view's child, lives with it
  mutable QPointer<QToolButton> fPresetButton;
  mutable QPersistentModelIndex fEditing;
};
