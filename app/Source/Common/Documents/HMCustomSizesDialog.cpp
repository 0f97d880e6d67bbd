// The custom document size presets dialog.
#include "HMCustomSizesDialog.h"

#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include <algorithm>

#include "HMCustomSizesDialogDelegate.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ui_HMCustomSizesDialog.h"

namespace {

// The column order is also relied on by the width list in the constructor and by the delegate,
// which tests for columns 0, 1 and 2 as plain numbers. Change them together.
constexpr int kCustomSizesNameColumn = 0;
constexpr int kCustomSizesWidthColumn = 1;
constexpr int kCustomSizesHeightColumn = 2;
constexpr int kCustomSizesUnitsColumn = 3;

// The shortest text that gives the record's value back, widened to double, in C notation.
QString CustomSizesNumberText(float value) {
  return QLocale::c().toString(double(value), 'g', QLocale::FloatingPointShortest);
}

// A number as the cells hold it: C notation as the dialog writes it, else the user's locale
// (as the editor's validator takes it); 0 when neither reads it.
float CustomSizesReadNumber(const QString& text) {
  bool ok = false;
  float value = QLocale::c().toFloat(text.trimmed(), &ok);
  if (!ok) value = QLocale().toFloat(text.trimmed(), &ok);
  return ok ? value : 0.0f;
}

}  // namespace

HMCustomSizesDialog::HMCustomSizesDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mUi(new Ui::HMCustomSizesDialog),
      mDelegate(new HMCustomSizesDialogDelegate(this)) {
  mUi->setupUi(this);
  setFixedSize(size());
  // Both buttons stay off until onTableWidgetCellChanged reports a change in some cell.
  mUi->removeButton->setEnabled(false);
  mUi->duplicateButton->setEnabled(false);
  QTableWidget* table = mUi->tableWidget;
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setHighlightSections(false);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  const int widths[] = {170, 100, 100, 100};
  for (int column = 0; column < 4; ++column) table->setColumnWidth(column, widths[column]);
  // The units column is left out: its cells are not editable and change through the menu of
  // onTableWidgetCellClicked.
  for (int column : {kCustomSizesNameColumn, kCustomSizesWidthColumn, kCustomSizesHeightColumn})
    table->setItemDelegateForColumn(column, mDelegate);
  // The buttons never take Enter from the table: it commits a cell there.
  for (QPushButton* button : {mUi->addButton, mUi->removeButton, mUi->duplicateButton}) button->setAutoDefault(false);
  connect(mUi->addButton, &QPushButton::clicked, this, &HMCustomSizesDialog::onAddButtonClicked);
  connect(mUi->removeButton, &QPushButton::clicked, this, &HMCustomSizesDialog::onRemoveButtonClicked);
  connect(mUi->duplicateButton, &QPushButton::clicked, this, &HMCustomSizesDialog::onDuplicateButtonClicked);
}

HMCustomSizesDialog::~HMCustomSizesDialog() { delete mUi; }

int HMCustomSizesDialog::numRows() const { return mUi->tableWidget->rowCount(); }

void HMCustomSizesDialog::setDefaultWidthHeightUnits(float width, float height, const QString& units) {
  mDefaultWidth = width;
  mDefaultHeight = height;
  mDefaultUnits = units;
}

// Works on copies from the presets: fills the table, shows the dialog and writes back only on OK.
// Null presets return at once, with no dialog. In a context other than ratio, document size and
// export, the units given through setUnitsList remain, less percent.
int HMCustomSizesDialog::run(KTZCropPresets* presets, const QString& defaultUnits, float defaultWidth,
                             float defaultHeight, KTZCropContext context) {
  if (!presets) return 0;
  const QList<KTZCropToolData*> working = presets->GetCustomPresetListCopy(true);
  mRatioName = KTZCropPresets::GetDimensionUnitName(kKTZCropUnitsRatio);
  const QString percentName = KTZCropPresets::GetDimensionUnitName(kKTZCropUnitsPercent);

  if (context == kKTZCropContextRatio) {
    mUnitsList.push_back(mRatioName);
  } else if (context == kKTZCropContextDocumentSize || context == kKTZCropContextExport) {
    QStringList names;
    KTZCropPresets::GetDimensionUnitNames(names);
    mUnitsList.assign(names.begin(), names.end());
    // Sizes are measured in real units here, so the ratio entry is taken out of the menu's list.
    mUnitsList.erase(std::remove(mUnitsList.begin(), mUnitsList.end(), mRatioName), mUnitsList.end());
  }
  mUnitsList.erase(std::remove(mUnitsList.begin(), mUnitsList.end(), percentName), mUnitsList.end());

  // The ratio context shows only ratio presets, export only the others, and any other context
  // shows both kinds. What is not shown is set aside, to be written back on OK, and its names are
  // remembered so that a row cannot take one of them.
  for (KTZCropToolData* record : working) {
    bool shown = true;
    if (context == kKTZCropContextRatio) shown = record->isCustomRatio();
    if (context == kKTZCropContextExport) shown = !record->isCustomRatio();
    if (shown) {
      addRow(record);
    } else {
      mKeptPresets.push_back(record);
      mKeptNames.insert(record->presetName());
    }
  }

  setDefaultWidthHeightUnits(defaultWidth, defaultHeight, defaultUnits);
  setModal(true);
  QTableWidget* table = mUi->tableWidget;
  // Connected only once the rows are in, so that filling the table does not count as the user's
  // editing.
  connect(table, &QTableWidget::cellClicked, this, &HMCustomSizesDialog::onTableWidgetCellClicked);
  connect(table, &QTableWidget::cellChanged, this, &HMCustomSizesDialog::onTableWidgetCellChanged);
  connect(table, &QTableWidget::currentCellChanged, this, &HMCustomSizesDialog::onTableWidgetCurrentCellChanged);
  if (exec() == QDialog::Accepted) {
    std::vector<KTZCropToolData*> made;
    for (int row = 0; row < numRows(); ++row)
      if (KTZCropToolData* record = createDataForRow(row)) made.push_back(record);
    // mKeptPresets points into the working copies, so those may be disposed of only after the
    // presets have taken the list.
    QList<KTZCropToolData*> list(mKeptPresets.begin(), mKeptPresets.end());
    list.append(QList<KTZCropToolData*>(made.begin(), made.end()));
    presets->setCustomPresetList(list);
    // The presets keep copies: the records made here are the dialog's to free.
    KTZCropPresets::dispose(QList<KTZCropToolData*>(made.begin(), made.end()));
  }
  KTZCropPresets::dispose(working);
  mKeptPresets.clear();
  mKeptNames.clear();
  // Drops every connection from the table to the dialog; otherwise a second run would connect the
  // slots again and each would be called twice.
  disconnect(table, nullptr, this, nullptr);
  return 0;
}

// The table owns the item and deletes the one it replaces. Once run has connected the signals,
// setting an item also reaches onTableWidgetCellChanged.
void HMCustomSizesDialog::setPlainCell(int row, int column, const QString& text, bool editable) {
  auto* item = new QTableWidgetItem(text);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  mUi->tableWidget->setItem(row, column, item);
}

// Appends one row. A ratio preset shows the ratio name in its units cell in place of its dimension
// units; createDataForRow reads that name back as the ratio mode.
void HMCustomSizesDialog::addRow(const KTZCropToolData* record) {
  const QString name = record->presetName();
  if (name == QCoreApplication::translate("KTZCropPresets", "Freeform")) return;
  QTableWidget* table = mUi->tableWidget;
  const int row = table->rowCount();
  table->insertRow(row);
  setPlainCell(row, kCustomSizesNameColumn, name, true);
  setPlainCell(row, kCustomSizesWidthColumn, CustomSizesNumberText(record->horizontalValue()), true);
  setPlainCell(row, kCustomSizesHeightColumn, CustomSizesNumberText(record->verticalValue()), true);
  setPlainCell(row, kCustomSizesUnitsColumn,
               record->isCustomRatio() ? mRatioName : KTZCropPresets::GetDimensionUnitName(record->dimensionUnits()),
               false);
  mNameSet.insert(name);
  // With distinct names this is the index of the row just added: after three rows it is 2.
  mEditRow = int(mNameSet.size()) - 1;
}

// Swaps the name cell from text to an editor. A name lives either in an item or in an editor, so
// the item is removed, and since takeItem hands over ownership it is deleted here. The table then
// owns the editor. The starting text is stored on the editor for Escape in eventFilter.
void HMCustomSizesDialog::placeNameEditor(int row, QLineEdit* editor) {
  if (!editor) return;
  QTableWidget* table = mUi->tableWidget;
  delete table->takeItem(row, kCustomSizesNameColumn);
  table->setCellWidget(row, kCustomSizesNameColumn, editor);
  editor->setProperty("hmOriginalName", editor->text());
  editor->installEventFilter(this);
  editor->selectAll();
  editor->setFocus();
}

void HMCustomSizesDialog::onAddButtonClicked() {
  // A name still open for editing must pass the check before another row is added. The -1 argument
  // means the current row; on a duplicate the message has been shown and nothing is added.
  if (mEditRow != -1 && checkForDuplicatePresetName(-1)) return;
  mEditRow = -1;
  QTableWidget* table = mUi->tableWidget;
  const int row = table->rowCount();
  table->insertRow(row);
  QString name = tr("untitled");
  placeNameEditor(row, getNameLineEditWidget(name, true, false));
  setPlainCell(row, kCustomSizesWidthColumn, CustomSizesNumberText(mDefaultWidth), true);
  setPlainCell(row, kCustomSizesHeightColumn, CustomSizesNumberText(mDefaultHeight), true);
  setPlainCell(row, kCustomSizesUnitsColumn, mDefaultUnits, false);
  // The new row becomes current (its name is what the next check examines); nothing is
  // being edited while it moves there.
  table->setCurrentCell(row, kCustomSizesNameColumn);
  mEditRow = row;
}

// Puts the copy right below its source, so the source keeps its index. A copy of "A4" is named "A4
// copy", or "A4 copy copy" if that is taken.
void HMCustomSizesDialog::onDuplicateButtonClicked() {
  if (mEditRow != -1 && checkForDuplicatePresetName(-1)) return;
  QTableWidget* table = mUi->tableWidget;
  const int source = table->currentRow();
  if (source < 0) return;
  QString name = getPresetName(source);
  auto text = [table, source](int column) {
    // A cell may have no item, in which case the copy gets an empty text.
    QTableWidgetItem* item = table->item(source, column);
    return item ? item->text() : QString();
  };
  const QString width = text(kCustomSizesWidthColumn);
  const QString height = text(kCustomSizesHeightColumn);
  const QString units = text(kCustomSizesUnitsColumn);
  const int row = source + 1;
  table->insertRow(row);
  placeNameEditor(row, getNameLineEditWidget(name, true, true));
  setPlainCell(row, kCustomSizesWidthColumn, width, true);
  setPlainCell(row, kCustomSizesHeightColumn, height, true);
  setPlainCell(row, kCustomSizesUnitsColumn, units, false);
  // With -1, moving the current cell below passes through onTableWidgetCurrentCellChanged without
  // a name check or a switch of editors.
  mEditRow = -1;
  table->setCurrentCell(row, kCustomSizesNameColumn);
  mEditRow = row;
}

void HMCustomSizesDialog::onRemoveButtonClicked() {
  // Cleared before the row goes, because removing it can move the current cell, and the slot would
  // then check the name of a row that is no longer there.
  mEditRow = -1;
  QTableWidget* table = mUi->tableWidget;
  table->removeRow(table->currentRow());
  if (table->rowCount() == 0) {
    mUi->removeButton->setEnabled(false);
    mUi->duplicateButton->setEnabled(false);
  }
  if (table->currentRow() >= 0) table->selectRow(table->currentRow());
}

// Gathers the names as they stand now, those in open editors included. The row under examination
// is left out so that it does not count as its own duplicate; -1 leaves out none.
void HMCustomSizesDialog::rebuildNameSet(int exceptRow) {
  mNameSet.clear();
  for (int row = 0; row < numRows(); ++row)
    if (row != exceptRow) mNameSet.insert(getPresetName(row));
}

// The name is changed in place: for a new or copied row the suffix is added until no row has that
// name. An empty name gives no editor. Names set aside are not looked at here;
// checkForDuplicatePresetName compares with them.
QLineEdit* HMCustomSizesDialog::getNameLineEditWidget(QString& name, bool isNew, bool isCopy) {
  if (name.isEmpty()) return nullptr;
  if (isNew || isCopy) {
    const QString copySuffix = tr(" copy");
    if (isCopy) name += copySuffix;
    rebuildNameSet(-1);
    while (mNameSet.count(name)) name += copySuffix;
  }
  auto* editor = new QLineEdit(name);
  editor->setFrame(false);
  editor->setMaxLength(64);
  editor->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\/\\?\\\\\\:\\*\\|\\<\\>\"]*")), editor));
  return editor;
}

// An open editor comes first, so a name still being typed is what the checks see.
QString HMCustomSizesDialog::getPresetName(int row) const {
  QTableWidget* table = mUi->tableWidget;
  if (auto* editor = qobject_cast<QLineEdit*>(table->cellWidget(row, kCustomSizesNameColumn))) return editor->text();
  if (QTableWidgetItem* item = table->item(row, kCustomSizesNameColumn)) return item->text();
  return QString();
}

// Switches a name cell between text and editor, and does nothing if it is already in the wanted
// state. A row out of range, -1 included, is ignored, so callers can pass mEditRow as it is.
void HMCustomSizesDialog::setPresetNameCell(int row, bool edit) {
  if (row < 0 || row >= numRows()) return;
  QTableWidget* table = mUi->tableWidget;
  auto* editor = qobject_cast<QLineEdit*>(table->cellWidget(row, kCustomSizesNameColumn));
  if (edit) {
    QTableWidgetItem* item = table->item(row, kCustomSizesNameColumn);
    if (!item || editor) return;
    QString name = item->text();
    // An existing name is passed as neither new nor copied, as it would otherwise find itself in
    // the set and gain a suffix.
    placeNameEditor(row, getNameLineEditWidget(name, false, false));
  } else if (editor) {
    // The text is read first, because removing the cell widget also discards the editor.
    const QString name = editor->text();
    table->removeCellWidget(row, kCustomSizesNameColumn);
    setPlainCell(row, kCustomSizesNameColumn, name, true);
  }
}

// Returns true after telling the user of a duplicate, and the caller then has to stop. For a
// unique name it closes the editor of mEditRow and ends the editing. An empty name that no other
// row has is no duplicate, but its editor stays open.
bool HMCustomSizesDialog::checkForDuplicatePresetName(int row) {
  const int examined = row == -1 ? mUi->tableWidget->currentRow() : row;
  rebuildNameSet(examined);
  const QString candidate = examined >= 0 ? getPresetName(examined) : QString();
  if (!mNameSet.count(candidate) && !mKeptNames.count(candidate)) {
    if (!candidate.isEmpty()) {
      mNameSet.insert(candidate);
      setPresetNameCell(mEditRow, false);
      mEditRow = -1;
    }
    return false;
  }
  QVProductRef product = QVProductGetProduct(kQVProductDevelop, nullptr);
  // Without a product the message box has an empty title.
  const QString title = product ? QVQtCF::toQString(QVProductGetName(product)) : QString();
  ZarvoMessageBox box(
      title, tr("The preset name \"%1\" is a duplicate.  Please create unique preset name.").arg(candidate), this);
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  return true;
}

void HMCustomSizesDialog::onTableWidgetCurrentCellChanged(int row, int column, int previousRow, int previousColumn) {
  QTableWidget* table = mUi->tableWidget;
  // Leaving a name cell checks its name. Going from the name in row 0 to the name in row 2 turns
  // row 0 into text, sets mEditRow to 2, and the second block opens the editor there. Going to a
  // width cell stops after the first block.
  if (previousColumn == kCustomSizesNameColumn && mEditRow != -1) {
    if (checkForDuplicatePresetName(previousRow)) {
      table->clearSelection();
      // setCurrentCell calls this slot again; with -1 that inner call does nothing, and the row is
      // marked as edited only afterwards.
      mEditRow = -1;
      table->setCurrentCell(previousRow, kCustomSizesNameColumn, QItemSelectionModel::Select);
      mEditRow = previousRow;
      return;
    }
    // Still needed after a passed check, which leaves the editor open for an empty name and closes
    // that of mEditRow, not necessarily of the row just left.
    setPresetNameCell(previousRow, false);
    mEditRow = row;
  }
  if (column == kCustomSizesNameColumn && mEditRow != -1) {
    setPresetNameCell(mEditRow, true);
    mEditRow = row;
  }
}

void HMCustomSizesDialog::onTableWidgetCellChanged(int row, int column) {
  QTableWidget* table = mUi->tableWidget;
  // Single selection of items: the changed row's cell is selected, the current cell stays.
  if (row != table->currentRow())
    table->selectionModel()->select(table->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
  mUi->duplicateButton->setEnabled(true);
  mUi->removeButton->setEnabled(true);
}

QString HMCustomSizesDialog::chooseUnit(const QStringList& names) {
  QMenu menu(this);
  for (const QString& name : names) menu.addAction(name);
  QAction* chosen = menu.exec(QCursor::pos());
  // The action belongs to the menu, so its text is copied out before the menu goes. Dismissing the
  // menu gives null, and so an empty string.
  return chosen ? chosen->text() : QString();
}

void HMCustomSizesDialog::onTableWidgetCellClicked(int row, int column) {
  if (column != kCustomSizesUnitsColumn) return;
  QTableWidgetItem* item = mUi->tableWidget->item(row, column);
  if (!item) return;
  QStringList names;
  for (const QString& name : mUnitsList)
    if (!name.isEmpty()) names << tr(name.toUtf8().constData());
  const QString chosen = chooseUnit(names);
  // An empty choice keeps the old unit.
  if (!chosen.isEmpty()) item->setText(chosen);
}

// Tells whether some row lacks a name, a size or a unit. Text that reads as no number comes back
// as 0 and so fails the size test, as does a typed 0.
bool HMCustomSizesDialog::emptyFields() const {
  QTableWidget* table = mUi->tableWidget;
  for (int row = 0; row < numRows(); ++row) {
    if (getPresetName(row).isEmpty()) return true;
    for (int column : {kCustomSizesWidthColumn, kCustomSizesHeightColumn, kCustomSizesUnitsColumn}) {
      QTableWidgetItem* item = table->item(row, column);
      if (!item || item->text().isEmpty()) return true;
      // A size that reads as no positive number is as good as missing.
      if (column != kCustomSizesUnitsColumn && !(CustomSizesReadNumber(item->text()) > 0)) return true;
    }
  }
  return false;
}

// Empty cells are refused first, then duplicates, each with its own message. With the names "A",
// "B", "A" the third row is the one caught. A name that was set aside counts as taken too.
bool HMCustomSizesDialog::canSave() {
  if (emptyFields()) {
    ZarvoMessageBox::warning(this, tr("Missing Values"), tr("One or more values must be entered before exiting."),
                             QMessageBox::Ok);
    return false;
  }
  std::set<QString> seen;
  for (int row = 0; row < numRows(); ++row) {
    const QString name = getPresetName(row);
    if (seen.count(name) || mKeptNames.count(name)) {
      if (checkForDuplicatePresetName(row)) return false;
    }
    seen.insert(name);
  }
  mNameSet = seen;
  return true;
}

void HMCustomSizesDialog::accept() {
  // When the check fails the base method is not called, so the dialog stays open with its rows as
  // they were.
  if (canSave()) QDialog::accept();
}

// The reverse of addRow, for a single row. The record is new and the caller frees it; a row out of
// range gives null.
KTZCropToolData* HMCustomSizesDialog::createDataForRow(int row) const {
  if (row < 0 || row >= numRows()) return nullptr;
  QTableWidget* table = mUi->tableWidget;
  auto text = [table, row](int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
  };
  const float width = CustomSizesReadNumber(text(kCustomSizesWidthColumn));
  const float height = CustomSizesReadNumber(text(kCustomSizesHeightColumn));
  const QString units = text(kCustomSizesUnitsColumn);
  auto* record = new KTZCropToolData();
  record->setPresetName(getPresetName(row));
  if (units != mRatioName) {
    record->setCropMode(KTZCropToolData::kCropModeDimensions);
    record->setDimensionUnits(units);
  } else {
    // The ratio name stands for a mode, not a unit, so the mode is set and the dimension units are
    // filled with pixels.
    record->setCropMode(KTZCropToolData::kCropModeRatio);
    record->setDimensionUnits(KTZCropPresets::GetDimensionUnitName(kKTZCropUnitsPixels));
  }
  record->setVerticalValue(height);
  record->setHorizontalValue(width);
  return record;
}

// Watches the name editors that placeNameEditor sets up. Returning true swallows the key, so it
// does not reach the dialog.
bool HMCustomSizesDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(watched);
  if (editor && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter commits the name (the name check runs, as when the cell is left), not the dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The row is looked up from the editor's position because rows added or removed above may
      // have moved it since it was opened.
      checkForDuplicatePresetName(mUi->tableWidget->indexAt(editor->pos()).row());
      return true;
    }
    // Escape first undoes the typing; with nothing to undo it closes the dialog as Cancel.
    const QString original = editor->property("hmOriginalName").toString();
    if (key->key() == Qt::Key_Escape && editor->text() != original) {
      editor->setText(original);
      editor->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
