// The Presets tab's category tree over the category model.
#include "HMPresetCategoryTree.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QModelIndex>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QToolButton>
#include <QTreeView>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <functional>

#include "HMUndoCmdDeletePresetCategory.h"
#include "QVAssetItem.h"
#include "QVAssetItemCategory.h"
#include "QVAssetModel.h"
#include "QVAssetModelCategory.h"
#include "QVNDPresetCategory.h"
#include "QVNDService.h"

// Shows the preset categories in a tree that can be edited and rearranged by dragging, with
// buttons to add, rename and delete. The constructor builds the widgets only; load() makes the
// model on its first call and connects it, and until then the actions do nothing. The buttons work
// on the view's current index, while the chosen category is the selected row. fChosen keeps the
// uuid last reported, so categoryChosen() is emitted only when the choice really changes. A
// successful delete is handed to fUndoPush as an undo step.
HMPresetCategoryTree::HMPresetCategoryTree(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("presetCategoryTree"));
  fView = new QTreeView(this);
  fView->setObjectName(QStringLiteral("presetCategoryTreeView"));
  fView->setHeaderHidden(true);
  // Typing over a name starts with the platform's edit key or an explicit edit() call from
  // newCategory() or renameCurrent(); a double click does not start it.
  fView->setEditTriggers(QAbstractItemView::EditKeyPressed);
  fView->setSelectionMode(QAbstractItemView::SingleSelection);
  fView->setDragEnabled(true);
  fView->setAcceptDrops(true);
  fView->setDropIndicatorShown(true);
  fView->setDragDropMode(QAbstractItemView::DragDrop);
  // A drop without modifier keys proposes a move, not a copy.
  fView->setDefaultDropAction(Qt::MoveAction);

  auto makeButton = [this](const QString& name, const QString& text) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
  };
  fNew = makeButton(QStringLiteral("presetCategoryNew"), tr("New Category"));
  fRename = makeButton(QStringLiteral("presetCategoryRename"), tr("Rename"));
  fDelete = makeButton(QStringLiteral("presetCategoryDelete"), tr("Delete"));
  connect(fNew, &QToolButton::clicked, this, &HMPresetCategoryTree::newCategory);
  connect(fRename, &QToolButton::clicked, this, &HMPresetCategoryTree::renameCurrent);
  connect(fDelete, &QToolButton::clicked, this, &HMPresetCategoryTree::deleteCurrent);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(fNew);
  buttons->addWidget(fRename);
  buttons->addWidget(fDelete);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(fView, 1);
  layout->addLayout(buttons);

  // There is no model yet, hence no current index, so Rename and Delete start disabled.
  updateButtons();
}

HMPresetCategoryTree::~HMPresetCategoryTree() = default;

// The preferred width is just the minimum, so the tree does not claim more room beside its
// neighbours; the height stays the layout's.
QSize HMPresetCategoryTree::sizeHint() const { return {minimumSizeHint().width(), QWidget::sizeHint().height()}; }

// May be called again: the model and its connections are made once, while the categories are
// preloaded and expanded at each call.
void HMPresetCategoryTree::load() {
  // The model holds the preset service from its making on: made once the service is there.
  if (!fModel) {
    fModel = new QVAssetModelCategory(this);
    fView->setModel(fModel);
    // Every category stays in sight: what a drop nests, or another sender makes, shows open.
    connect(fModel, &QAbstractItemModel::rowsInserted, fView, [this] { fView->expandAll(); });
    connect(fModel, &QAbstractItemModel::rowsMoved, fView, [this] { fView->expandAll(); });
    connect(fModel, &QAbstractItemModel::modelReset, fView, [this] { fView->expandAll(); });
    // The model refuses the name and the message is shown here: a reserved name gets its own text,
    // and any other error the one about length.
    connect(fModel, &QVAssetModel::renameError, this,
            [this](QVAssetModel::RenameErrorType type, const QModelIndex&, const QString& name) {
              QMessageBox::warning(this, tr("Rename Category"),
                                   type == QVAssetModel::ReservedName
                                       ? tr("The name \"%1\" is kept for the program's own category.").arg(name)
                                       : tr("A category needs a name of 1 to 255 characters."));
            });
    // The view gets its selection model from setModel(), so these connections must come after it.
    connect(fView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateButtons(); });
    // The chosen category is the selected row (a click beside the rows chooses none).
    connect(fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      const QString now = chosenCategory();
      if (now == fChosen) return;
      fChosen = now;
      emit categoryChosen(now);
    });
    // Looks at the choice again once rows are really gone. If selectionChanged has already
    // reported the same result, the comparison with fChosen keeps it from being sent twice.
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, [this] {
      const QString now = chosenCategory();
      if (now == fChosen) return;
      fChosen = now;
      emit categoryChosen(now);
    });
    // Presets dropped on a category: it is chosen, to show them there.
    connect(fModel, &QVAssetModelCategory::categorySelect, this, [this](const QModelIndex& index) {
      // No signal is sent from here: selecting the row triggers selectionChanged, which reports
      // the new choice.
      if (index.isValid()) selectCategory(fModel->uuid(index));
    });
    // After a removal the current index may be on another row or on none, so the buttons are
    // worked out anew.
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, [this] { updateButtons(); });
  }
  // Loading comes before expandAll(), which can open only the rows the model has by then.
  fModel->preloadCategories();
  fView->expandAll();
  updateButtons();
}

// Decides what Rename and Delete may touch: only categories of the user type. The item must say it
// is a category before the static_cast, since the model's items share one base class and the cast
// checks nothing itself.
bool HMPresetCategoryTree::isUserCategory(const QModelIndex& index) const {
  if (!fModel || !index.isValid()) return false;
  const QVAssetItem* item = fModel->itemAt(index);
  if (!item || !item->isAssetCategory()) return false;
  const QVNDPresetCategory* category = static_cast<const QVAssetItemCategory*>(item)->categoryData();
  return category && category->type() == QVNDPresetCategory::kTypeUser;
}

void HMPresetCategoryTree::updateButtons() {
  const bool user = isUserCategory(fView->currentIndex());
  fRename->setEnabled(user);
  fDelete->setEnabled(user);
}

// Makes the category first and lets the user name it afterwards, in place. An empty uuid means
// that it could not be made.
void HMPresetCategoryTree::newCategory() {
  if (!fModel) return;
  const QString uuid = fModel->insertNewCategory(QModelIndex(), QString());
  if (uuid.isEmpty()) {
    QMessageBox::warning(this, tr("New Category"), tr("The new category could not be kept."));
    return;
  }
  // The row is looked up by uuid; if it is not among the loaded ones, the category exists but no
  // editor opens.
  const QModelIndex made = fModel->findLoadedCategoryByUUID(uuid);
  if (!made.isValid()) return;
  // Making the row current also selects it, so categoryChosen() goes out before the editor opens.
  fView->setCurrentIndex(made);
  fView->scrollTo(made);
  fView->edit(made);
}

void HMPresetCategoryTree::renameCurrent() {
  const QModelIndex current = fView->currentIndex();
  // Checked here as well as in updateButtons(), so a call that does not come from the button is
  // held to the same rule.
  if (!isUserCategory(current)) return;
  fView->edit(current);
}

void HMPresetCategoryTree::deleteCurrent() {
  const QModelIndex current = fView->currentIndex();
  if (!isUserCategory(current)) return;
  QMessageBox ask(QMessageBox::Question, tr("Delete Category"),
                  tr("Delete the category \"%1\" with its subcategories and all their presets?")
                      .arg(current.data(Qt::DisplayRole).toString()),
                  QMessageBox::NoButton, this);
  ask.setObjectName(QStringLiteral("presetCategoryDeleteQuestion"));
  QPushButton* remove = ask.addButton(tr("&Delete"), QMessageBox::DestructiveRole);
  QPushButton* keep = ask.addButton(QMessageBox::Cancel);
  // Cancel is the default, so pressing Enter at once deletes nothing.
  ask.setDefaultButton(keep);
  ask.exec();
  // Only the Delete button goes on; Cancel and closing the box both end here.
  if (ask.clickedButton() != remove) return;
  // The question ran an event loop: the row may have gone meanwhile.
  const QPersistentModelIndex still(current);
  if (!still.isValid()) return;
  // What the delete takes is copied first: the undo step brings it back.
  auto* step = new HMUndoCmdDeletePresetCategory(QVNDService::sharedInstance(), fModel->uuid(still));
  const int err = fModel->deleteCategory(still);
  // On success the step passes to fUndoPush, which owns it from then on. If the delete failed, or
  // no fUndoPush is set, the step is freed here; in the latter case the category is gone without
  // an undo.
  if (err == 0 && fUndoPush)
    fUndoPush(step);
  else
    delete step;
  if (err != 0) {
    QMessageBox failed(QMessageBox::Warning, tr("Delete Category"),
                       tr("The category \"%1\" could not be deleted.").arg(still.data(Qt::DisplayRole).toString()),
                       QMessageBox::Ok, this);
    failed.setObjectName(QStringLiteral("presetCategoryDeleteFailed"));
    failed.exec();
  }
}

// Single selection allows one row at most, so the first is the choice; an empty string means none,
// or no model yet.
QString HMPresetCategoryTree::chosenCategory() const {
  if (!fModel) return {};
  const QModelIndexList rows = fView->selectionModel()->selectedRows();
  return rows.isEmpty() ? QString() : fModel->uuid(rows.first());
}

void HMPresetCategoryTree::selectCategory(const QString& uuid) {
  if (!fModel) return;
  // An empty uuid and one that is not loaded end alike, with the selection cleared.
  QVAssetItem* item = uuid.isEmpty() ? nullptr : fModel->findLoadedItem(uuid);
  const QModelIndex at = item ? fModel->indexOfItem(item) : QModelIndex();
  if (!at.isValid()) {
    // Only the selection goes, the current index stays. If a category was chosen, selectionChanged
    // then reports an empty uuid.
    fView->selectionModel()->clearSelection();
    return;
  }
  // In single selection mode this selects the row as well, and the report follows from
  // selectionChanged.
  fView->setCurrentIndex(at);
  fView->scrollTo(at);
}

// Writes each row in sight as depth, name, x, y, width and height. A top category with one child
// could give "rows 0:People:20:0:180:18|1:Studio:40:18:160:18". The rectangles are in the
// viewport's coordinates, so rows scrolled off the top have a negative y.
QString HMPresetCategoryTree::rowsText() const {
  QStringList rows;
  if (!fModel) return QStringLiteral("rows ");
  // A std::function, because the lambda has to call itself by name.
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
    for (int row = 0; row < fModel->rowCount(parent); ++row) {
      const QModelIndex index = fModel->index(row, 0, parent);
      const QRect r = fView->visualRect(index);
      rows << QStringLiteral("%1:%2:%3:%4:%5:%6")
                  .arg(depth)
                  .arg(index.data(Qt::DisplayRole).toString())
                  .arg(r.x())
                  .arg(r.y())
                  .arg(r.width())
                  .arg(r.height());
      // Children of a collapsed row are not laid out and have no rectangle to give, so they are
      // left out.
      if (fView->isExpanded(index)) walk(index, depth + 1);
    }
  };
  walk(QModelIndex(), 0);
  return QStringLiteral("rows ") + rows.join(QLatin1Char('|'));
}
