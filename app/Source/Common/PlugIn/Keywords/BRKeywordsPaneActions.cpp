// What the user does in the keywords pane: a tick tags the selected photos and an untick untags
// them, a double click finds a keyword's photos, the context and settings menus, add, edit,
// delete, a drop that moves keywords, and the keyword list's export and import.
#include <QCursor>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidgetItem>

#include <algorithm>

#include "BRAddKeywordDlg.h"
#include "BREditKeywordDlg.h"
#include "BRKeywordCmd.h"
#include "BRKeywordListFile.h"
#include "BRKeywordsPane.h"
#include "BRKeywordsTableWidget.h"
#include "BRUndoCmdCreateKeyword.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtSysInfo.h"
#include "QVWidgets.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoMessageBox.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// Closes a path with exactly one more bar only when it lacks one, so "A|B" and "A|B|" become the
// same string before any comparison; an empty string becomes "|".
QString ActionsWithBar(const QString& keyword) {
  return keyword.endsWith(QLatin1Char('|')) ? keyword : keyword + QLatin1Char('|');
}

// Takes command over in either case: the module receives it, or it is deleted here, so a caller
// must not use the pointer after this call.
void ActionsPush(QUndoCommand* command) {
  if (IBRBrowseModule* module = IBRBrowseModule::shared())
    module->pushUndoAction(command);
  else
    delete command;
}

// Runs a keyword command now and, when it did its work, puts it on the browse history (its push
// does not run it again); false when it failed or was cancelled (a failure is logged).
bool ActionsRun(BRKeywordCmd* command) {
  // The work comes before the push, so a command that failed or was cancelled is deleted here and
  // leaves no step on the history.
  const int rc = command->runFirst();
  if (rc != 0) {
    delete command;
    return false;
  }
  ActionsPush(command);
  return true;
}

}  // namespace

// Whether a (the keyword path) lies at or below b.
bool keywordStartsWith(const QString& a, const QString& b) {
  // With both paths closed by a bar, the number of bars is the number of levels. For a "A|B|C" and
  // b "A|B", path has 3 and above has 2; the first two parts joined again give "A|B|", which
  // equals above. The comparison is case-sensitive.
  const QString path = ActionsWithBar(a);
  const QString above = ActionsWithBar(b);
  const qsizetype levels = above.count(QLatin1Char('|'));
  // Besides rejecting a path with fewer levels, this keeps parts[i] in range below: a split yields
  // one part more than there are bars.
  if (path.count(QLatin1Char('|')) < levels) return false;
  const QStringList parts = path.split(QLatin1Char('|'));
  QString joined;
  for (qsizetype i = 0; i < levels; ++i) joined += parts[i] + QLatin1Char('|');
  return joined == above;
}

// Reacts to the check state the item now holds. Changes in other columns, a partly checked state
// and an empty photo selection all leave the photos untouched.
void BRKeywordsPane::onItemChanged(QTreeWidgetItem* item, int column) {
  if (column != kKeywordColumn || !item || !fController) return;
  const QList<QVExploreKey> photos = fController->getSelectedKeys(false);
  if (photos.isEmpty()) return;
  QString path = item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString();
  const Qt::CheckState state = item->checkState(kKeywordColumn);
  if (state == Qt::Checked) {
    // A row with children is assigned with its path closed by a bar ("A|B" goes out as "A|B|"),
    // while a leaf goes out as stored. An untick sends the stored path for both kinds of row.
    if (item->childCount() > 0 && !path.endsWith(QLatin1Char('|'))) path += QLatin1Char('|');
    addKeywordImpl({path}, photos);
  } else if (state == Qt::Unchecked) {
    removeKeywords({path}, photos);
  }
}

// Shared by ticks and the context menu. The edit goes to the controller and not through
// ActionsRun; an empty keyword or photo list sends nothing, so callers need not check first.
void BRKeywordsPane::addKeywordImpl(const QStringList& keywords, const QList<QVExploreKey>& photos) {
  if (fController && !keywords.isEmpty() && !photos.isEmpty())
    fController->editMetaDataProperty(BREditMetaDataTypeAddKeywords, QVariant(keywords), photos);
}

// The counterpart of addKeywordImpl, with the same guards; only the edit type differs.
void BRKeywordsPane::removeKeywords(const QStringList& keywords, const QList<QVExploreKey>& photos) {
  if (fController && !keywords.isEmpty() && !photos.isEmpty())
    fController->editMetaDataProperty(BREditMetaDataTypeRemoveKeywords, QVariant(keywords), photos);
}

void BRKeywordsPane::onItemDoubleClick(QTreeWidgetItem* item, int column) {
  if (column != kKeywordColumn || !item) return;
  // The search gets the full path kept in the row's data, not the row's text.
  emit searchForKeywords({item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString()});
}

void BRKeywordsPane::onTableRightClick(QTreeWidgetItem* item, const QPoint& position) {
  if (!item) return;
  const QStringList keywords = getSelectedKeywords();
  // The photos are fixed when the menu opens and copied into the assign and remove actions, so
  // both work on the selection that decided whether they were enabled.
  const QList<QVExploreKey> photos = fController ? fController->getSelectedKeys(false) : QList<QVExploreKey>();
  // Only the edit action uses the clicked row's path; the others read the tree's selected rows
  // again when they are triggered.
  const QString clicked = item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString();
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), nullptr);
  menu->setObjectName(QStringLiteral("mKeywordsContextMenu"));
  QAction* assign = menu->addAction(tr("Assign Keyword to Selected Photos"));
  assign->setEnabled(!keywords.isEmpty() && !photos.isEmpty());
  connect(assign, &QAction::triggered, this, [this, photos] { addKeywordImpl(getSelectedKeywords(), photos); });
  QAction* remove = menu->addAction(tr("Remove Keyword from Selected Photos"));
  remove->setEnabled(!keywords.isEmpty() && !photos.isEmpty());
  connect(remove, &QAction::triggered, this, [this, photos] { removeKeywords(getSelectedKeywords(), photos); });
  QAction* add = menu->addAction(tr("Add Keyword..."));
  add->setEnabled(!keywords.isEmpty());
  connect(add, &QAction::triggered, this, &BRKeywordsPane::onAddKeywords);
  QAction* edit = menu->addAction(tr("Edit Keyword..."));
  edit->setEnabled(keywords.size() == 1);
  connect(edit, &QAction::triggered, this, [this, clicked] { editKeyword(clicked); });
  QAction* remove2 = menu->addAction(tr("Delete Keyword..."));
  remove2->setEnabled(!keywords.isEmpty());
  connect(remove2, &QAction::triggered, this, [this] { deleteKeywords(getSelectedKeywords()); });
  QAction* find = menu->addAction(tr("Find Cataloged Photos with Keyword"));
  find->setEnabled(!keywords.isEmpty());
  connect(find, &QAction::triggered, this, [this] { emit searchForKeywords(getSelectedKeywords()); });
  // The position is in the viewport's coordinates, hence the mapping through the viewport. exec
  // blocks until the menu closes, and as the menu was created with a null parent it is released
  // explicitly afterwards.
  menu->exec(fTree->viewport()->mapToGlobal(position));
  menu->deleteLater();
}

void BRKeywordsPane::onSettingsClicked() {
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), nullptr);
  menu->setObjectName(QStringLiteral("mKeywordsSettingsMenu"));
  connect(menu->addAction(tr("Add Keyword...")), &QAction::triggered, this, &BRKeywordsPane::onAddKeywords);
  connect(menu->addAction(tr("Export Keywords...")), &QAction::triggered, this, &BRKeywordsPane::onExportKeywords);
  connect(menu->addAction(tr("Import Keywords...")), &QAction::triggered, this, &BRKeywordsPane::onImportKeywords);
  menu->exec(QCursor::pos());
  menu->deleteLater();
}

void BRKeywordsPane::onAddKeywords() {
  QList<QVExploreKey> photos = fController ? fController->getSelectedKeys(false) : QList<QVExploreKey>();
  const QStringList keywords = getSelectedKeywords();
  // The first selected row is offered as the parent; value(0) gives an empty string when no row is
  // selected.
  QString parent = keywords.value(0);
  BRAddKeywordDlg dialog(parent, !photos.isEmpty(), this);
  dialog.exec();
  // The dialog's result code is not read: an empty keyword is what ends the action. After that, an
  // emptied parent or photo list tells the command that nesting or tagging was not chosen.
  if (dialog.keyword.isEmpty()) return;
  if (!dialog.nestInside) parent.clear();
  if (!dialog.addToSelected) photos.clear();
  // Pushed directly rather than through ActionsRun, so runFirst is not called here, unlike for the
  // edit, delete, move and import commands.
  ActionsPush(new BRUndoCmdCreateKeyword(this, parent, dialog.keyword, photos));
}

void BRKeywordsPane::editKeyword(const QString& path) {
  QString edited = path;
  BREditKeywordDlg dialog(this);
  if (!dialog.editKeyword(edited)) return;
  // Both paths are closed with a bar before they are compared, so a trailing bar alone does not
  // count as a change.
  const QString newer = ActionsWithBar(edited.trimmed());
  const QString old = ActionsWithBar(path);
  QString final = newer;
  // Only a change beyond letter case is passed to the service for normalising. Editing "birds" to
  // "Birds" compares equal here, so final keeps the case just typed; an empty answer from the
  // service also leaves the typed path.
  if (newer.compare(old, Qt::CaseInsensitive) != 0)
    if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
      const QStringList held = service->normalizeKeywordsToMKL({newer});
      if (!held.isEmpty()) final = held.first();
      service->Release();
    }
  auto* command = new BREditKeywordCmd(this, fController ? fController->hostWindow() : nullptr, old, final);
  if (!ActionsRun(command)) return;
  // Sent only once the command has succeeded. This comparison is case-sensitive, so a change of
  // case is announced too, while an unchanged path is not.
  if (old != newer) emit updateKeywordSearch(old, final);
}

void BRKeywordsPane::deleteKeywords(const QStringList& keywords) {
  QStringList doomed = keywords;
  QStringList catalogue;
  // Works on a copy of the model, and both references are released once the paths are read.
  // Without a service or model the catalogue stays empty and just the given keywords are deleted.
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    if (Model* model = service->metadataModel()->getHierarchicalKeywordsModelCopy()) {
      catalogue = model->keywords();
      model->Release();
    }
    service->Release();
  }
  // A path with a bar brings its descendants along: "A|B" adds "A|B|C|" from the catalogue but not
  // "A|Bc|". The test below != above keeps the keyword itself from being added again. A path
  // without a bar is taken alone.
  for (const QString& keyword : keywords) {
    if (!keyword.contains(QLatin1Char('|'))) continue;
    const QString above = ActionsWithBar(keyword);
    for (const QString& k : std::as_const(catalogue)) {
      const QString below = ActionsWithBar(k);
      if (keywordStartsWith(below, above) && below != above) doomed.append(below);
    }
  }
  ZarvoMessageBox box(tr("Delete Keywords?"), tr("Delete Keywords?"),
                      fController ? fController->hostWindow() : nullptr);
  QString detail = tr("Are you sure you want to delete these keyword(s) from all photos?\n\nKeywords to Delete:\n");
  // Lists at most ten paths, so 12 keywords give ten lines and "Plus 2 additional...". The
  // trailing bar is cut from a copy; the paths in doomed keep theirs.
  for (int i = 0; i < std::min<int>(10, int(doomed.size())); ++i) {
    QString shown = doomed[i];
    if (shown.endsWith(QLatin1Char('|'))) shown.chop(1);
    detail += QLatin1Char('\n') + Model::formatHierarchicalKeyword(shown);
  }
  if (doomed.size() > 10) detail += QStringLiteral("\nPlus %1 additional...").arg(doomed.size() - 10);
  box.setInformativeText(detail);
  box.setStandardButtons(QMessageBox::Cancel);
  QAbstractButton* confirm = box.addButton(tr("Delete"), QMessageBox::AcceptRole);
  box.exec();
  // Any way out of the box other than the Delete button leaves the photos as they are.
  if (box.clickedButton() != confirm) return;
  // A descendant's path is longer than its ancestor's, so sorting by length puts children before
  // parents: "A|B|C|" (6 characters) goes before "A|B" (3).
  std::stable_sort(doomed.begin(), doomed.end(),
                   [](const QString& a, const QString& b) { return a.size() > b.size(); });
  removeKeywordFromAllPhotos(doomed);
}

// The whole list is one command and so one history step. ActionsRun has already deleted the
// command if it failed, so the result needs no handling.
void BRKeywordsPane::removeKeywordFromAllPhotos(const QStringList& keywords) {
  auto* command =
      new BRDeleteAllInstancesOfKeywordCmd(this, fController ? fController->hostWindow() : nullptr, keywords);
  ActionsRun(command);
}

void BRKeywordsPane::onDropKeyword(QDropEvent* event, int kind) {
  if (!event) return;
  QTreeWidgetItem* item = fTree->itemAt(event->position().toPoint());
  // Kind 0 is a drop that is neither above nor below a row, and only then does the row under the
  // pointer become the target. Drops between rows or on empty space leave target empty.
  const QString target =
      item && kind == 0 ? item->data(kKeywordColumn, BRKeywordsTableWidget::kKeywordPathRole).toString() : QString();
  const QList<QString> dropped = ZarvoKeyMimeType::parseMimeKeywordsPayload(event->mimeData());
  if (dropped.isEmpty()) return;
  // A single keyword dropped on its own row is no move, and would otherwise add a step to the
  // history.
  if (dropped.size() == 1 && dropped.first() == target) return;
  auto* command = new BRUndoCmdMoveKeyword(this, fController ? fController->hostWindow() : nullptr, target, dropped);
  ActionsRun(command);
}

void BRKeywordsPane::onExportKeywords() {
  const QByteArray lineEnd = QVQtSysInfo::isMacPlatform() ? QByteArray("\n") : QByteArray("\r\n");
  const QStringList desktops = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
  const QString proposed =
      desktops.isEmpty() ? QStringLiteral("Keyword List.txt") : desktops.first() + QStringLiteral("/Keyword List.txt");
  const QString path =
      QFileDialog::getSaveFileName(this, QObject::tr("Export Keywords"), proposed, tr("Text files (*.txt)"));
  if (path.isEmpty()) return;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  Model* model = service ? service->metadataModel()->getHierarchicalKeywordsModelCopy() : nullptr;
  // The bytes are built before the model is released because exportBytes is handed the model as
  // well as its keywords. With no model it gets an empty list and a null pointer.
  const QByteArray bytes = BRKeywordListFile::exportBytes(model ? model->keywords() : QStringList(), model, lineEnd);
  if (model) model->Release();
  if (service) service->Release();
  if (!BRKeywordListFile::write(path, bytes))
    ZarvoMessageBox::critical(this, tr("Failed to save Keywords"),
                              tr("Could not open the file to save the keyword list."));
}

void BRKeywordsPane::onImportKeywords() {
  const QString path =
      QFileDialog::getOpenFileName(this, QObject::tr("Import Keywords"), QString(), tr("Text files (*.txt)"));
  if (path.isEmpty()) return;
  QStringList keywords;
  // The list is parsed in full before any command exists, so a refused file changes nothing; an
  // accepted one is imported as a single history step.
  if (BRKeywordListFile::parse(path, &keywords) != 0) {
    ZarvoMessageBox::critical(this, tr("Import Keywords"),
                              tr("The keyword list is too large, or a line of it too long or too deep, to import."));
    return;
  }
  ActionsRun(new BRUndoCmdImportKeywords(this, fController ? fController->hostWindow() : nullptr, keywords));
}
