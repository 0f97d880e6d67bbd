// The preset category picker: OK is enabled only while one category is chosen.
#include "HMPresetCategoryPicker.h"

#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "QVAssetModel.h"
#include "QVAssetModelCategory.h"

// Lets the user pick one row of a category tree and keeps its uuid and name. The constructor ties
// the OK button to the selection and offers the first row. choose() runs the dialog, then reads
// the selection again and copies the row's data into the members behind the getters. That second
// look matters because a double click accepts directly, without passing through the OK button.
HMPresetCategoryPicker::HMPresetCategoryPicker(QVAssetModelCategory* model, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("presetCategoryPicker"));
  setWindowTitle(tr("Select Category"));
  auto* layout = new QVBoxLayout(this);
  fTree = new QTreeView(this);
  fTree->setHeaderHidden(true);
  fTree->setModel(model);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(fTree);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  // This has to follow setModel(), which creates the selection model, and precede the
  // setCurrentIndex() below, whose selection is what first enables OK.
  connect(fTree->selectionModel(), &QItemSelectionModel::selectionChanged, ok,
          [this, ok] { ok->setEnabled(fTree->selectionModel()->selectedRows(0).size() == 1); });
  connect(fTree, &QTreeView::doubleClicked, this, &QDialog::accept);
  // The first category is offered: OK takes it, the keys and the mouse choose another.
  fTree->setSelectionMode(QAbstractItemView::SingleSelection);
  // With no model or no rows nothing is selected and OK stays disabled.
  if (model && model->rowCount() > 0) fTree->setCurrentIndex(model->index(0, 0));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(320, 360);
}

bool HMPresetCategoryPicker::choose() {
  if (exec() != QDialog::Accepted) return false;
  const QModelIndexList rows = fTree->selectionModel()->selectedRows(0);
  if (rows.size() != 1) return false;
  fUuid = rows.first().data(QVAssetModel::kUuidRole).toString();
  fName = rows.first().data().toString();
  // A row without a uuid counts as no choice, although fName is already written by then; the
  // getters are meaningful only after true.
  return !fUuid.isEmpty();
}
