// The Extras Manager's commands on the preset tabs: categories added, renamed and deleted, a
// category exported as a preset package, presets deleted; the buttons' state and the tab's trace.
#include <QFileDialog>
#include <QFileInfo>

#include <QItemSelectionModel>
#include <QListView>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

#include "HMAssetMgrDlg.h"
#include "HMUtils.h"
#include "QVAssetItem.h"
#include "QVAssetModelCategory.h"
#include "QVAssetModelPreset.h"
#include "QVNDPresetCategory.h"
#include "ZarvoMessageBox.h"

namespace {

// Index into the two-element preset arrays: 0 for Presets, 1 for every other value. An extras tab
// would therefore land on the resize entries, so the methods below test IsPresetTab before they
// use it.
int Side(int tab) { return tab == HMAssetMgrDlg::kPresets ? 0 : 1; }
bool IsPresetTab(int tab) { return tab == HMAssetMgrDlg::kPresets || tab == HMAssetMgrDlg::kResize; }

// Both runners belong to the process, not to one dialog, and stay null until their setters are
// called. Export and import return without doing anything while theirs is null.
HMAssetMgrDlg::ExportRunner gExportRunner = nullptr;
HMAssetMgrDlg::ImportRunner gImportRunner = nullptr;

}  // namespace

void HMAssetMgrDlg::setExportRunner(ExportRunner runner) { gExportRunner = runner; }

void HMAssetMgrDlg::setImportRunner(ImportRunner runner) { gImportRunner = runner; }

// The enum's last value is a count, not a button, so it is refused along with negative values.
// Extras tabs give null as well.
QToolButton* HMAssetMgrDlg::presetButton(int tab, PresetButton which) const {
  return IsPresetTab(tab) && which >= 0 && which < kPresetButtons ? fPresetButtons[Side(tab)][which] : nullptr;
}

QTreeView* HMAssetMgrDlg::presetTree(int tab) const { return IsPresetTab(tab) ? fPresetTrees[Side(tab)] : nullptr; }

// The category buttons follow the tree's selection, Delete (presets) the list's. With no category
// chosen only Add of the first four is enabled; with two chosen none of them is.
void HMAssetMgrDlg::enablePresetButtons(int tab) {
  if (!IsPresetTab(tab)) return;
  const int side = Side(tab);
  // A Qt view without a model has no selection model; that counts as nothing chosen.
  QItemSelectionModel* chosen = fPresetTrees[side]->selectionModel();
  const QModelIndexList rows = chosen ? chosen->selectedRows(0) : QModelIndexList();
  QItemSelectionModel* listed = fPresetLists[side]->selectionModel();
  const bool one = rows.size() == 1;
  fPresetButtons[side][kAddCategory]->setEnabled(rows.size() <= 1);
  // The count is tested first because first() must not be called on an empty list. The model's
  // editable flag then decides whether this category may be renamed.
  fPresetButtons[side][kRenameCategory]->setEnabled(one && (fPresetCategories[side]->flags(rows.first()) & Qt::ItemIsEditable));
  fPresetButtons[side][kDeleteCategory]->setEnabled(one);
  fPresetButtons[side][kExportCategory]->setEnabled(one);
  // No category needs to be chosen here, as the import asks for it itself.
  fPresetButtons[side][kImportPresets]->setEnabled(gImportRunner != nullptr);
  fPresetButtons[side][kDeletePresets]->setEnabled(listed && !listed->selectedRows(0).isEmpty());
}

void HMAssetMgrDlg::onAddCategoryButtonClicked() {
  const int tab = currentTab();
  if (!IsPresetTab(tab)) return;
  const int side = Side(tab);
  QTreeView* tree = fPresetTrees[side];
  QVAssetModelCategory* model = fPresetCategories[side];
  const QModelIndexList rows = tree->selectionModel()->selectedRows(0);
  const QModelIndex parent = rows.isEmpty() ? QModelIndex() : rows.first();
  // Inside a collapsed parent the new row would not be on view for its name to be typed.
  if (parent.isValid() && !tree->isExpanded(parent)) tree->expand(parent);
  // The model answers with the new category's uuid, and an empty one ends the command. The row is
  // then looked up by that uuid, first below the parent and then without one.
  const QString made = model->insertNewCategory(parent, QString());
  if (made.isEmpty()) return;
  QModelIndex index = model->findLoadedCategoryByUUID(made, parent);
  if (!index.isValid()) index = model->findLoadedCategoryByUUID(made);
  if (!index.isValid()) return;
  // Its name is typed at once.
  tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  tree->setCurrentIndex(index);
  // The editor opens only while the row shows the default new name; under any other name it is
  // just selected.
  if (index.data().toString() == QVAssetModel::newCategoryName()) tree->edit(index);
  // The trace waits for the event loop, after this command has returned. With the dialog as
  // context, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this, tab] { tracePresetTab(tab); });
}

void HMAssetMgrDlg::onRenameCategoryButtonClicked() {
  const int tab = currentTab();
  if (!IsPresetTab(tab)) return;
  QTreeView* tree = fPresetTrees[Side(tab)];
  const QModelIndexList rows = tree->selectionModel()->selectedRows(0);
  if (rows.size() != 1) return;
  tree->setCurrentIndex(rows.first());
  tree->edit(rows.first());
}

void HMAssetMgrDlg::onRenameError(int tab, int type, const QModelIndex& index, const QString& name) {
  QString text;
  // A reserved name is reported with the favourites constant, not with what was typed. The other
  // two texts fill both places in one arg() call, so a typed name that contains "%1" is shown as
  // it is.
  if (type == QVAssetModel::ReservedName)
    text = tr("Could not rename category. The category name '%1' is reserved.").arg(QVNDPresetCategory::kFavoritesCategoryName);
  else if (type == QVAssetModel::DuplicateName)
    text = tr("Could not rename %1. The %1 name '%2' already exists.").arg(tr("category"), name);
  else
    text = tr("Could not rename %1. The %1 name '%2' is not valid.").arg(tr("category"), name);
  ZarvoMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
  // The editor opens again on the category with its old name.
  QTreeView* tree = fPresetTrees[Side(tab)];
  // The message is shown even when there is no row to go back to; only the second edit is left
  // out.
  if (!index.isValid()) return;
  tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  tree->setCurrentIndex(index);
  // The editor opens once the current call has returned to the event loop. The persistent index
  // follows the row if it moves meanwhile and turns invalid if it is removed, in which case
  // nothing is opened.
  QTimer::singleShot(0, tree, [tree, at = QPersistentModelIndex(index)] {
    if (at.isValid()) tree->edit(at);
  });
}

void HMAssetMgrDlg::onDeletePresetCategoryClicked() {
  const int tab = currentTab();
  if (!IsPresetTab(tab)) return;
  const int side = Side(tab);
  QTreeView* tree = fPresetTrees[side];
  const QModelIndexList rows = tree->selectionModel()->selectedRows(0);
  if (rows.isEmpty()) return;
  if (ZarvoMessageBox::warning(this, tr("Delete Preset Category"),
                               tr("Are you sure you want to delete the selected preset category?"),
                               QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  // Taken before the deletion, since the deleted row's index cannot be asked for its parent
  // afterwards. It is persistent because removing rows can shift others.
  const QPersistentModelIndex parent = rows.first().parent();
  fPresetCategories[side]->deleteCategory(rows.first());
  // After a top-level category is deleted nothing stays chosen; otherwise the parent becomes the
  // chosen category.
  tree->selectionModel()->clearSelection();
  if (parent.isValid()) {
    tree->selectionModel()->select(parent, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->setCurrentIndex(parent);
  }
  enablePresetButtons(tab);
  QTimer::singleShot(0, this, [this, tab] { tracePresetTab(tab); });
}

void HMAssetMgrDlg::onExportPresets() {
  const int tab = currentTab();
  if (!IsPresetTab(tab)) return;
  const QModelIndexList rows = fPresetTrees[Side(tab)]->selectionModel()->selectedRows(0);
  if (rows.size() != 1) return;
  // The runner is given the category's uuid, while the name serves only for the proposed path. A
  // row without a uuid is not exported.
  const QString uuid = rows.first().data(QVAssetModel::kUuidRole).toString();
  if (uuid.isEmpty() || !gExportRunner) return;
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString proposed = desktop + QLatin1Char('/') + rows.first().data().toString();
  QString path;
  // Asks again until the path is free or the file dialog is cancelled.
  for (;;) {
    // The file dialog's own overwrite question is off, because an existing path is refused below
    // in any case.
    path = !fExportPathForTesting.isEmpty()
               ? fExportPathForTesting
               : QFileDialog::getSaveFileName(this, tr("Export Preset Category Location"), proposed, QString(), nullptr,
                                              QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    // The package goes into a new folder of the chosen name beside it.
    const QFileInfo chosen(path);
    // Both the path and the folder named after it must be free. For "Winter.v2.zip" only the last
    // suffix is dropped, so an existing "Winter.v2" beside it is refused too.
    if (!chosen.exists() && !QFileInfo::exists(chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName())) break;
    ZarvoMessageBox::warning(this, tr("Path exists"), tr("Path already exists.  Please choose another path."),
                             QMessageBox::Ok);
    // A preset path would be the same on every round, so asking again would never end.
    if (!fExportPathForTesting.isEmpty()) return;
  }
  if (gExportRunner) gExportRunner(this, uuid, path);
}

void HMAssetMgrDlg::onImportPresetsClicked() {
  const int tab = currentTab();
  if (!IsPresetTab(tab) || !gImportRunner) return;
  // The runner returns nothing, so the list is read again whether or not presets came in.
  gImportRunner(this, tab == kPresets ? 0 : 1);
  // What came in shows in the chosen category's list.
  onPresetCategoryChanged(tab);
}

void HMAssetMgrDlg::onDeletePresetsClicked() {
  const int tab = currentTab();
  if (!IsPresetTab(tab)) return;
  const int side = Side(tab);
  const QModelIndexList rows = fPresetLists[side]->selectionModel()->selectedRows(0);
  if (rows.isEmpty()) return;
  // Picks the wording only: one row gives "Delete Preset", three give "Delete Presets".
  const bool many = rows.size() > 1;
  if (ZarvoMessageBox::warning(this, tr("Delete %1").arg(many ? tr("Presets") : tr("Preset")),
                               tr("Are you sure you want to delete the selected %1?").arg(many ? tr("presets") : tr("preset")),
                               QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  // All rows go to the model in one call, so no index is used here after a removal has shifted the
  // rows.
  fPresetItems[side]->deletePresets(rows);
  fPresetLists[side]->selectionModel()->clearSelection();
  enablePresetButtons(tab);
  QTimer::singleShot(0, this, [this, tab] { tracePresetTab(tab); });
}

// The commands call this from timers, so the tab may have changed or the dialog been hidden by
// then; nothing is logged in that case.
void HMAssetMgrDlg::tracePresetTab(int tab) const {
  if (!HMUtils::startupTraceEnabled() || !IsPresetTab(tab) || currentTab() != tab || !isVisible()) return;
  const int side = Side(tab);
  QTreeView* tree = fPresetTrees[side];
  QStringList rows;
  QStringList places;
  // A std::function, since the lambda has to call itself by name. It goes depth first, so "Winter"
  // holding "Snow", followed by "Summer", gives 0:Winter|1:Snow|0:Summer.
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
    for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
      const QModelIndex at = tree->model()->index(row, 0, parent);
      rows << QStringLiteral("%1:%2").arg(depth).arg(at.data().toString());
      const QRect r = tree->visualRect(at);
      // A row without a rectangle in the view is still listed in the tree line but gets no
      // position line.
      if (r.isValid()) {
        // visualRect() counts from the viewport, not from the tree widget with its frame and
        // header, so the mapping starts there.
        const QPoint p = tree->viewport()->mapToGlobal(r.topLeft());
        places << QStringLiteral("extras: preset row %1 %2 %3 %4 %5 %6")
                      .arg(tabName(tab), at.data().toString())
                      .arg(p.x())
                      .arg(p.y())
                      .arg(r.width())
                      .arg(r.height());
      }
      // Collapsed branches are skipped, which keeps the trace to the rows the tree has open.
      if (tree->isExpanded(at)) walk(at, depth + 1);
    }
  };
  walk(QModelIndex(), 0);
  // The names follow the order of PresetButton; a value added there needs its name at the same
  // place, or its entry is null.
  static const char* const kNames[kPresetButtons] = {"add", "rename", "delete", "export", "import", "deletepresets"};
  for (int b = 0; b < kPresetButtons; ++b) {
    QToolButton* button = fPresetButtons[side][b];
    if (!button->isVisible()) continue;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    places << QStringLiteral("extras: preset button %1 %2 %3 %4 %5 %6 %7")
                  .arg(tabName(tab), QLatin1String(kNames[b]))
                  .arg(p.x())
                  .arg(p.y())
                  .arg(button->width())
                  .arg(button->height())
                  .arg(button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
  }
  for (const QString& line : places) HMUtils::extraLoggingForStartupCrash(line);
  // Logged after all position lines, so these are already written when the tree line appears. The
  // row text is filled in last, so a category name with a percent number in it is not taken for a
  // placeholder.
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("extras: preset tree %1 %2 items rows %3").arg(tabName(tab)).arg(fPresetItems[side]->rowCount()).arg(rows.join(QLatin1Char('|'))));
}
