// The asset picker's tree.
#include "QVAssetTreeView.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "QVAssetTreeViewModel.h"

// Shows the asset model as a fully expanded icon tree and turns each change of the current cell
// into one currentAssetChanged. setModel lays out the rows and connects the selection model;
// selectFirstItem and the user's clicks then both arrive in onCurrentChanged. An icon is what
// tells an asset from a category's row or an empty cell.
QVAssetTreeView::QVAssetTreeView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("assetTreeView"));
  setHeaderHidden(true);
  setIconSize(QSize(48, 48));
  setRootIsDecorated(true);
  setIndentation(12);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMinimumSize(260, 240);
}

QVAssetTreeView::~QVAssetTreeView() = default;

void QVAssetTreeView::setModel(QAbstractItemModel* model) {
  // Must come first: the base call makes a new selection model, and the connection below needs
  // that one.
  QTreeView::setModel(model);
  if (!model) return;
  for (int column = 0; column < model->columnCount(); ++column) header()->resizeSection(column, 60);
  // A category's row and a top-level item span the columns: their names stay readable.
  for (int row = 0; row < model->rowCount(); ++row) setFirstColumnSpanned(row, QModelIndex(), true);
  expandAll();
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
}

void QVAssetTreeView::selectFirstItem() {
  QAbstractItemModel* items = model();
  if (!items) return;
  for (int row = 0; row < items->rowCount(); ++row) {
    const QModelIndex index = items->index(row, 0);
    if (!items->data(index, Qt::DecorationRole).isNull()) {
      // Changing the current index runs onCurrentChanged, so the signal follows without a click.
      setCurrentIndex(index);
      return;
    }
  }
}

void QVAssetTreeView::onCurrentChanged(const QModelIndex& current) {
  if (!current.isValid()) return;
  const QVariant decoration = current.data(Qt::DecorationRole);
  if (decoration.isNull()) return;  // a category's row, or an empty cell
  const QModelIndex parent = current.parent();
  const QString category = parent.isValid() ? parent.data(Qt::DisplayRole).toString() : QString();
  // A top-level asset has no parent and reports an empty category and false.
  const bool user = parent.isValid() && parent.data(QVAssetTreeViewModel::kUserCategoryRole).toBool();
  emit currentAssetChanged(category, user, current.data(Qt::DisplayRole).toString(), decoration.value<QIcon>(),
                           current.data(QVAssetTreeViewModel::kAssetDataRole));
}
