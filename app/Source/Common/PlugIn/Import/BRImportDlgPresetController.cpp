// The preset box's rows, marks and commands over the named import presets.
#include "BRImportDlgPresetController.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTimer>

#include "BRImportDlg.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "HMUtils.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoMessageBox.h"

namespace {

QString TrCtl(const char* text) { return QCoreApplication::translate("BRImportDlgPresetController", text); }

// The function-local static is built on first use and serves the whole process, so one hook
// applies to every dialog. While it is set, savePreset takes its answer to "save" as the new name
// and deletePreset takes its answer to "delete" as the preset id, with no box asking for either;
// an empty function brings the boxes back.
std::function<QString(const QString&)>& AskHook() {
  static std::function<QString(const QString&)> hook;
  return hook;
}

// Update, Save and Delete, which populatePresets puts after the presets and one separator. The row
// arithmetic relies on this: with 2 presets the box has 6 rows, presets at 0 and 1, the separator
// at 2 and the commands at 3, 4 and 5.
constexpr int kCommandRows = 3;

// Takes off one trailing mark, so marking "Card *" again gives "Card *" and not "Card * *".
QString Unmarked(QString text) {
  if (text.endsWith(QStringLiteral(" *"))) text.chop(2);
  return text;
}

}  // namespace

void BRImportDlgPresetController::setAskHook(std::function<QString(const QString&)> hook) { AskHook() = std::move(hook); }

// The device and the picked photos belong to one import, not to a preset. They go before a record
// is stored and before one is compared with a stored preset, so both sides of equalTo lack them.
// Null is accepted.
void BRImportDlgPresetController::stripSource(BRImportParams* params) {
  if (!params) return;
  params->deviceId.clear();
  params->deviceName.clear();
  params->keysToImport.clear();
}

BRImportDlgPresetController::BRImportDlgPresetController(BRImportDlg* dialog, ZarvoComboBox* box,
                                                         const QString& placeholder)
    : QObject(dialog), fDialog(dialog), fBox(box), fPlaceholder(placeholder) {
  // The translated texts are kept because handleRow tells the command rows apart by comparing
  // their text with these same strings.
  fUpdateText = TrCtl("Update Preset With Current Settings");
  fSaveText = TrCtl("Save New Preset...");
  fDeleteText = TrCtl("Delete Preset...");
  fBox->setPlaceholderText(fPlaceholder);
  // QComboBox emits activated only for the user's own pick, so the rows set from setPresetControl
  // do not come back here as choices.
  connect(fBox, qOverload<int>(&QComboBox::activated), this, &BRImportDlgPresetController::onActivated);
  connect(fBox, &ZarvoComboBoxBase::aboutToShowPopup, this, [this] {
    // The signal comes before the list is up, and traceRows gives up on a hidden list, so the
    // tracing waits 150 ms.
    if (HMUtils::startupTraceEnabled()) QTimer::singleShot(150, this, &BRImportDlgPresetController::traceRows);
  });
}

BRImportDlgPresetController::~BRImportDlgPresetController() = default;

// Builds the box anew from the stored presets and then chooses fCurrentId again. If that preset is
// no longer among the rows, setPresetControl drops the choice, so callers set fCurrentId before
// calling this.
void BRImportDlgPresetController::populatePresets() {
  QList<BRImportPreset*> presets;
  const int rc = BRImportPresetMgr::getPresets(presets);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  const QSignalBlocker block(fBox);
  fBox->clear();
  for (BRImportPreset* preset : presets) {
    fBox->addItem(preset->name(), preset->uuid());
    // getPresets hands over one reference for each preset, given back once name and id are in the
    // box. Below, the list serves only for its emptiness, as its pointers may no longer be used.
    preset->Release();
  }
  fBox->insertSeparator(fBox->count());
  fBox->addItem(fUpdateText);
  fBox->addItem(fSaveText);
  fBox->addItem(fDeleteText);
  enableCommand(3, !presets.isEmpty() && !fCurrentId.isEmpty());
  enableCommand(1, !presets.isEmpty());
  setPresetControl(fCurrentId, fModified);
}

// Commands are counted from the end, so their number does not depend on how many presets there
// are: 3 is Update, 2 is Save, 1 is Delete. With 6 rows, 3 gives row 3. A model other than
// QStandardItemModel is left as it is.
void BRImportDlgPresetController::enableCommand(int fromEnd, bool enabled) {
  auto* model = qobject_cast<QStandardItemModel*>(fBox->model());
  if (!model || fBox->count() < fromEnd) return;
  if (QStandardItem* item = model->item(fBox->count() - fromEnd)) item->setEnabled(enabled);
}

int BRImportDlgPresetController::findIndex(const QString& id) const {
  // The separator and the commands carry no id, and their missing data reads as an empty string,
  // so without this test an empty id would match the separator row.
  if (id.isEmpty()) return -1;
  for (int row = 0; row < fBox->count(); ++row)
    if (fBox->itemData(row).toString() == id) return row;
  return -1;
}

void BRImportDlgPresetController::setRowDirty(int row, bool modified) {
  // A -1 from findIndex ends here, so callers need not test the row first.
  if (row < 0 || row >= fBox->count()) return;
  const QString name = Unmarked(fBox->itemText(row));
  fBox->setItemText(row, modified ? name + QStringLiteral(" *") : name);
}

void BRImportDlgPresetController::clearMarks() {
  // Leaves out the separator and the commands: 6 rows give 6 - 3 - 1 = 2 presets.
  const int presets = fBox->count() - kCommandRows - 1;
  for (int row = 0; row < presets; ++row) setRowDirty(row, false);
}

// The one place where the shown row, its mark, fCurrentId and fModified are brought into line. An
// id without a row shows the placeholder and clears both fields. Callers may pass fCurrentId
// itself as the id, so the row is looked up before that field is cleared, and only the row is used
// afterwards.
void BRImportDlgPresetController::setPresetControl(const QString& id, bool modified) {
  clearMarks();
  const int row = findIndex(id);
  if (row >= 0) {
    setRowDirty(row, modified);
    fBox->setCurrentIndexAndBlockSignals(row);
    fCurrentId = id;
    fModified = modified;
  } else {
    fBox->setCurrentIndexAndBlockSignals(-1);
    fCurrentId.clear();
    fModified = false;
  }
  enableCommand(3, row >= 0);
}

int BRImportDlgPresetController::applyPreset(const BRImportPreset* preset) {
  if (!preset) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  QVRef<BRImportParams> params(preset->paramsCopy());
  if (params) fDialog->setParams(params.get(), true);
  return 0;
}

// Without params the preset's stored options go to the dialog; with params the dialog is left
// alone and the preset is only chosen, marked when those params differ from it. The box must be
// filled first, or the id finds no row and the choice is cleared. An unknown preset gives 0 and
// changes nothing.
int BRImportDlgPresetController::setPreset(const QString& id, const BRImportParams* params) {
  BRImportPreset* found = nullptr;
  const int rc = BRImportPresetMgr::getPreset(id, found);
  QVRef<BRImportPreset> preset(found);
  if (rc != 0) return rc;
  if (!preset) return 0;
  QVRef<BRImportParams> stored(preset->paramsCopy());
  QVRef<BRImportParams> last;
  if (params) {
    // The source is stripped from a copy made through JSON, as the caller's record is const and
    // still needs its device and photos.
    last = QVRef<BRImportParams>(new BRImportParams());
    last->fromJson(params->toJson());
    stripSource(last.get());
  }
  const bool differs = stored && last && !stored->equalTo(last.get());
  setPresetControl(id, differs);
  if (stored && !params) applyPreset(preset.get());
  return 0;
}

// Compares afresh on every call instead of only setting the mark, so an option changed and then
// put back takes the mark away again.
void BRImportDlgPresetController::paramsChanged(const BRImportParams* params) {
  if (fCurrentId.isEmpty() || !params) return;
  BRImportPreset* found = nullptr;
  const int rc = BRImportPresetMgr::getPreset(fCurrentId, found);
  QVRef<BRImportPreset> preset(found);
  if (rc != 0 || !preset) return;
  QVRef<BRImportParams> stored(preset->paramsCopy());
  if (!stored) return;
  QVRef<BRImportParams> shown(new BRImportParams());
  shown->fromJson(params->toJson());
  stripSource(shown.get());
  // What the preset holds decides: an option it does not name takes no part.
  const bool modified = !stored->equalTo(shown.get());
  fModified = modified;
  setRowDirty(findIndex(fCurrentId), modified);
}

void BRImportDlgPresetController::onActivated(int row) {
  handleRow(row);
  // The menu comes back to the current preset whatever the command did.
  setPresetControl(fCurrentId, fModified);
  enableCommand(2, true);
}

void BRImportDlgPresetController::handleRow(int row) {
  if (row < 0 || row >= fBox->count()) return;
  const QString id = fBox->itemData(row).toString();
  const QString text = fBox->itemText(row);
  // Only presets carry an id, and it is tested before the text, so a preset named like a command
  // is still handled as a preset.
  if (!id.isEmpty()) {
    BRImportPreset* found = nullptr;
    const int rc = BRImportPresetMgr::getPreset(id, found);
    QVRef<BRImportPreset> preset(found);
    if (rc != 0) {
      failed(TrCtl("The preset could not be read."), rc);
      return;
    }
    if (!preset) return;
    // Set before the options are applied, so a paramsChanged call coming out of setParams compares
    // with the new preset and not with the one left behind.
    fCurrentId = id;
    fModified = false;
    applyPreset(preset.get());
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: preset applied %1").arg(preset->name()));
    return;
  }
  if (text == fUpdateText) {
    updatePreset();
  } else if (text == fSaveText) {
    QString newId;
    const int rc = savePreset(newId);
    // A cancelled box also returns 0, but with an empty id; only both tests together mean that a
    // preset was stored.
    if (rc == 0 && !newId.isEmpty()) {
      fCurrentId = newId;
      fModified = false;
      populatePresets();
    }
  } else if (text == fDeleteText) {
    deletePreset();
  }
}

void BRImportDlgPresetController::failed(const QString& what, int rc) {
  // Code 1007 is passed over without log or box, as populatePresets leaves it out of the log.
  if (rc == 1007) return;
  QVLogEvent(rc, __FILE__, __LINE__);
  ZarvoMessageBox::warning(fDialog, TrCtl("Import Presets"), what);
}

void BRImportDlgPresetController::updatePreset() {
  if (fCurrentId.isEmpty()) return;
  BRImportPreset* found = nullptr;
  int rc = BRImportPresetMgr::getPreset(fCurrentId, found);
  QVRef<BRImportPreset> preset(found);
  if (rc != 0) return failed(TrCtl("The preset could not be read."), rc);
  if (!preset) return;
  ZarvoMessageBox box(TrCtl("Update Preset"), TrCtl("Update Preset?"), fDialog);
  box.setInformativeText(
      TrCtl("Would you like to update the %1 preset with the current settings?").arg(preset->name()));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.button(QMessageBox::Save)->setText(TrCtl("Update"));
  if (box.exec() != QMessageBox::Save) return;
  QVRef<BRImportParams> params(fDialog->getParams());
  stripSource(params.get());
  preset->setParams(params.get());
  rc = BRImportPresetMgr::updatePreset(fCurrentId, preset.get());
  if (rc != 0) return failed(TrCtl("The preset %1 could not be updated.").arg(preset->name()), rc);
  // Reached only after a successful store. On Cancel or failure the flag stays, and onActivated
  // shows the mark again.
  fModified = false;
}

// Returns 0 with an empty newId when the user cancels or the name is blank after trimming, 1005
// when the name is refused, otherwise the manager's code. The user has been told of a refusal or a
// failure here, so handleRow adds no message.
int BRImportDlgPresetController::savePreset(QString& newId) {
  newId.clear();
  QString name;
  if (AskHook()) {
    name = AskHook()(QStringLiteral("save"));
  } else {
    QVCoreSaveStyleDialog ask(fDialog);
    ask.configureUI(TrCtl("Preset"), TrCtl("Save Preset"), TrCtl("Preset Name"));
    ask.nameTest = [](const QString& typed) { return BRImportPresetMgr::isPresetNameUnique(typed); };
    if (ask.exec() != QDialog::Accepted) return 0;
    name = ask.getName();
  }
  name = name.trimmed();
  if (name.isEmpty()) return 0;
  // The box tests only uniqueness while typing, and a hook's name skips even that, so the trimmed
  // name is checked here on both paths.
  if (const QString why = BRImportPresetMgr::refusal(name); !why.isEmpty()) {
    ZarvoMessageBox::warning(fDialog, TrCtl("Save Preset"), why);
    return 1005;
  }
  QVRef<BRImportParams> params(fDialog->getParams());
  stripSource(params.get());
  QVRef<BRImportPreset> preset(new BRImportPreset());
  preset->setParams(params.get());
  const int rc = BRImportPresetMgr::savePreset(name, preset.get(), newId);
  if (rc != 0) failed(TrCtl("The preset %1 could not be saved.").arg(name), rc);
  return rc;
}

int BRImportDlgPresetController::deletePreset() {
  QString id;
  QString name;
  if (AskHook()) {
    id = AskHook()(QStringLiteral("delete"));
  } else {
    QList<BRImportPreset*> presets;
    int rc = BRImportPresetMgr::getPresets(presets);
    QList<QPair<QString, QString>> styles;
    // Names and ids are copied out and the references given back before rc is looked at, so a
    // failed read keeps none of them.
    for (BRImportPreset* preset : presets) {
      styles << qMakePair(preset->name(), preset->uuid());
      preset->Release();
    }
    if (rc != 0) {
      failed(TrCtl("The presets could not be read."), rc);
      return rc;
    }
    QVCoreDeleteStyleDialog ask(fDialog, styles);
    if (ask.exec() != QDialog::Accepted) return 0;
    id = ask.presetStyleID();
  }
  if (id.isEmpty()) return 0;
  const int rc = BRImportPresetMgr::deletePreset(id);
  if (rc != 0) {
    failed(TrCtl("The preset could not be deleted."), rc);
    return rc;
  }
  if (id == fCurrentId) {
    fCurrentId.clear();
    fModified = false;
  }
  populatePresets();
  // After a successful deletion no preset stays chosen, whichever one went; onActivated then finds
  // an empty id and shows the placeholder.
  fCurrentId.clear();
  fModified = false;
  return 0;
}

void BRImportDlgPresetController::traceBox() const {
  if (!HMUtils::startupTraceEnabled() || !fBox->isVisible()) return;
  const QPoint origin = fBox->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: presets %1 %2 %3 %4")
                                           .arg(origin.x())
                                           .arg(origin.y())
                                           .arg(fBox->width())
                                           .arg(fBox->height()));
}

void BRImportDlgPresetController::traceRows() const {
  QAbstractItemView* list = fBox->view();
  if (!list || !list->isVisible()) return;
  for (int row = 0; row < fBox->count(); ++row) {
    // QComboBox marks its separator rows with this text under the accessible description role.
    if (fBox->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) continue;
    const QRect place = list->visualRect(fBox->model()->index(row, 0));
    const QPoint origin = list->viewport()->mapToGlobal(place.topLeft());
    const QString text = fBox->itemText(row);
    const bool marked = text.endsWith(QStringLiteral(" *"));
    // The mark comes after the numbers, so the name reads the same either way: "Card 10 20 200 24
    // *" for a changed preset.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: preset row %1 %2 %3 %4 %5%6")
                                             .arg(Unmarked(text))
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(place.width())
                                             .arg(place.height())
                                             .arg(marked ? QStringLiteral(" *") : QString()));
  }
}
