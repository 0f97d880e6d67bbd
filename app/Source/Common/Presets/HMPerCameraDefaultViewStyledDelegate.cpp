// The per-camera defaults table's editors.
#include "HMPerCameraDefaultViewStyledDelegate.h"

#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "HMPerCameraDefaultModel.h"
#include "HMPerCameraDefaultView.h"
#include "HMUtils.h"
#include "QVAssetItem.h"
#include "QVCameraDefaultPresetsProxyModel.h"
#include "QVCategoryAndPresetModelForCameras.h"

// Provides the in-place editors for the preset and file types columns. The preset menu is built
// once, from the view's preset tree through a sorting proxy, and is shared by the buttons
// createEditor() makes. A menu choice goes to presetChosen(), which writes to the view's current
// cell, while a combo box choice goes through commitData and setModelData(). The view must have
// its preset tree before this constructor runs; without it no menu is made and the preset column
// gets no editor.
HMPerCameraDefaultViewStyledDelegate::HMPerCameraDefaultViewStyledDelegate(HMPerCameraDefaultView* view)
    : QStyledItemDelegate(view), fView(view) {
  createPresetMenu();
}

// The proxy is given its source and sorted before fillMenu() runs, because the entries are added
// in the proxy's row order.
void HMPerCameraDefaultViewStyledDelegate::createPresetMenu() {
  QVCategoryAndPresetModelForCameras* tree = fView ? fView->presetTreeModel() : nullptr;
  if (!tree) return;
  fProxy = new QVCameraDefaultPresetsProxyModel(this);
  fProxy->setSourceModel(tree);
  fProxy->sort(0);
  fMenu = new QMenu(tr("Presets"), fView);
  fMenu->setObjectName(QStringLiteral("presetMenu"));
  fMenu->setFocusPolicy(Qt::StrongFocus);
  fillMenu(fMenu, QModelIndex());
}

void HMPerCameraDefaultViewStyledDelegate::fillMenu(QMenu* menu, const QModelIndex& parent) {
  if (HMUtils::startupTraceEnabled()) traceWhenShown(menu);
  QVCategoryAndPresetModelForCameras* tree = fView->presetTreeModel();
  for (int row = 0; row < fProxy->rowCount(parent); ++row) {
    const QModelIndex at = fProxy->index(row, 0, parent);
    // The entry keeps a persistent index into the tree itself, which follows its row if others
    // move and turns invalid if the row is removed; presetChosen() then ignores it.
    const QPersistentModelIndex source(fProxy->mapToSource(at));
    QVAssetItem* item = tree->itemAt(source);
    const QString name = at.data(Qt::DisplayRole).toString();
    if (!item) continue;
    // The pseudo-category and the presets are chosen; the other categories open.
    if (item->isAssetPreset() || tree->isDefaultCategory(item->uuid())) {
      QAction* entry = menu->addAction(name);
      connect(entry, &QAction::triggered, this, [this, source] { presetChosen(source); });
    } else {
      QMenu* below = menu->addMenu(name);
      fillMenu(below, at);
      // A category with nothing to choose stays listed but cannot be opened.
      below->setEnabled(!below->isEmpty());
    }
  }
}

void HMPerCameraDefaultViewStyledDelegate::traceWhenShown(QMenu* menu) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    // aboutToShow comes before the menu is on screen, so positions are read one event loop turn
    // later, if the menu is still open.
    QTimer::singleShot(0, this, [menu] {
      if (!menu->isVisible()) return;
      for (QAction* entry : menu->actions()) {
        if (entry->isSeparator() || !entry->isVisible()) continue;
        const QRect r = menu->actionGeometry(entry);
        const QPoint at = menu->mapToGlobal(r.topLeft());
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("prefs: camera preset menu item %1|%2 %3 %4 %5 %6")
                                                 .arg(menu->title(), entry->text())
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(r.width())
                                                 .arg(r.height()));
      }
    });
  });
}

void HMPerCameraDefaultViewStyledDelegate::presetChosen(const QModelIndex& treeIndex) {
  QVCategoryAndPresetModelForCameras* tree = fView ? fView->presetTreeModel() : nullptr;
  // Accepts indexes of the preset tree only; one from the sorting proxy belongs to another model
  // and is refused.
  if (!tree || !treeIndex.isValid() || treeIndex.model() != tree || !fView->model()) return;
  QVAssetItem* item = tree->itemAt(treeIndex);
  if (!item) return;
  // setData() goes by the column of this cell, so the preset cell has to be the current one.
  const QModelIndex current = fView->currentIndex();
  if (item->isAssetPreset())
    fView->model()->setData(current, tree->uuid(treeIndex), Qt::EditRole);
  else if (tree->isDefaultCategory(item->uuid()))
    fView->model()->setData(current, QString(), Qt::EditRole);
  else
    return;
  if (fPresetButton) {
    // The text is read back from the model after the write, so an emptied preset shows the model's
    // own wording. Closing the editor then ends the edit without a second click.
    fPresetButton->setText(current.data().toString());
    emit const_cast<HMPerCameraDefaultViewStyledDelegate*>(this)->closeEditor(fPresetButton);
  }
}

QWidget* HMPerCameraDefaultViewStyledDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                            const QModelIndex& index) const {
  if (!index.isValid() || !index.model()) return nullptr;
  if (index.column() == HMPerCameraDefaultModel::kPreset) {
    if (!fMenu) return nullptr;
    // A button standing for the preset, its menu opened at once.
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("presetEditor"));
    button->setText(index.data().toString());
    button->setFocusPolicy(Qt::StrongFocus);
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the shared menu outlives this button.
    button->setMenu(fMenu);
    fPresetButton = button;
    fEditing = index;
    QMenu* menu = fMenu;
    // The button has no place in the table yet, so the menu opens on the next event loop turn,
    // just below it: at (200, 300) and 20 high, it opens at (200, 320). If the button is gone by
    // then, nothing opens.
    QTimer::singleShot(0, button, [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
  }
  if (index.column() != HMPerCameraDefaultModel::kFileTypes) return nullptr;
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("fileTypeEditor"));
  combo->setFocusPolicy(Qt::StrongFocus);
  // The type is stored as each entry's data, which setEditorData() searches and setModelData()
  // writes, so neither depends on the entry's position or label.
  for (int type = kPerCameraRaw; type <= kPerCameraBoth; ++type) combo->addItem(HMPerCameraDefaultModel::fileTypeToString(type), type);
  // A choice is kept at once.
  connect(combo, &QComboBox::activated, this, [this, combo] { emit const_cast<HMPerCameraDefaultViewStyledDelegate*>(this)->commitData(combo); });
  return combo;
}

void HMPerCameraDefaultViewStyledDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return;
  const int at = combo->findData(index.data(Qt::EditRole));
  // findData() gives -1 for a type not in the list, and the first entry, raw, is shown instead.
  // Setting the index from code does not emit activated, so filling the box commits nothing.
  combo->setCurrentIndex(std::max(at, 0));
}

void HMPerCameraDefaultViewStyledDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // The preset's choice is written as it is made (presetChosen).
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (combo && model && combo->currentIndex() >= 0) model->setData(index, combo->currentData(), Qt::EditRole);
}

void HMPerCameraDefaultViewStyledDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                                const QModelIndex&) const {
  // The editor covers the whole cell; this also sets the height from which the preset menu's
  // position is worked out.
  editor->setGeometry(option.rect);
}
