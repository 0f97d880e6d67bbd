// The metadata panes' preset combo box and the applying of a preset.
#include "BRMetaDataPaneBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>

#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRMetaDataPresetList.h"
#include "BRMetaDataPresets.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdGetMetaData.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "ZarvoMessageBox.h"

namespace {

// Codes 0 and 1007 are dropped, so callers may pass a result on without testing it first. The line
// is the caller's own __LINE__, which tells the call sites apart in the log.
void PaneLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRMetaDataPaneBase", line);
}

}  // namespace

BRMetaDataPaneBase::BRMetaDataPaneBase(IBRController* controller) : fController(controller) {}

BRMetaDataPaneBase::~BRMetaDataPaneBase() = default;

// Returns a copy made under the mutex, so the caller can walk it while populateMetadataPresetList
// replaces the member on another thread.
std::vector<std::string> BRMetaDataPaneBase::presetGuidList() const {
  std::lock_guard<std::mutex> lock(fGuidMutex);
  return fPresetGuids;
}

// Reads and sorts the category's presets to collect their GUIDs, while the rows themselves are
// filled by the static function of the same name. The combo box is touched here, so this belongs
// on the GUI thread.
void BRMetaDataPaneBase::populateMetadataPresetList(QComboBox* combo) {
  if (!combo) return;
  BRMetaDataPresetList list;
  BRMetaDataPresets().getPresets(list, fCategoryGuid);
  list.sort();
  clearMetadataPresetCheckboxes(combo);
  const std::string current = currentMetadataTemplateGUID();
  std::vector<std::string> guids;
  for (int i = 0; i < list.count(); ++i) guids.push_back(list.get(i)->uuid().toStdString());
  BRMetaDataPresets::populateMetadataPresetList(combo, true, current);
  // The GUIDs are gathered in a local vector first, so the mutex is held for the assignment alone
  // and not during the preset read or the filling of the combo box.
  std::lock_guard<std::mutex> lock(fGuidMutex);
  fPresetGuids = guids;
}

// Works only on a QStandardItemModel; with another model, or a null combo, it does nothing. Items
// that are not checkable are passed over, because giving them a check state would make a checkbox
// appear on them.
void BRMetaDataPaneBase::clearMetadataPresetCheckboxes(QComboBox* combo) {
  auto* model = combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
  if (!model) return;
  for (int row = 0; row < model->rowCount(); ++row)
    if (QStandardItem* item = model->item(row); item && item->isCheckable()) item->setCheckState(Qt::Unchecked);
}

// Finds the entry by its exact text and stops at the first match, so a preset with the same text
// further down is left alone. A text that is not listed changes nothing.
void BRMetaDataPaneBase::setMenuItemEnabled(QComboBox* combo, const QString& text, bool enabled) {
  auto* model = combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
  if (!model) return;
  for (int row = 0; row < model->rowCount(); ++row)
    if (QStandardItem* item = model->item(row); item && item->text() == text) {
      item->setEnabled(enabled);
      return;
    }
}

void BRMetaDataPaneBase::setUpdatePresetEnabled(QComboBox* combo, bool enabled) {
  setMenuItemEnabled(combo, BRMetaDataPresets::kUpdatePresetText, enabled);
}

void BRMetaDataPaneBase::setSavePresetEnabled(QComboBox* combo, bool enabled) {
  setMenuItemEnabled(combo, BRMetaDataPresets::kSaveNewPresetText, enabled);
}

void BRMetaDataPaneBase::setDeletePresetEnabled(QComboBox* combo, bool enabled) {
  setMenuItemEnabled(combo, BRMetaDataPresets::kDeletePresetText, enabled);
}

// Brings the combo box in line with a GUID without applying anything: unchecks all rows, then
// looks the GUID up in the rows' user data. A found row is selected, checked and given its dirty
// mark; otherwise row 0 is selected.
void BRMetaDataPaneBase::setPresetControl(QComboBox* combo, const std::string& guid, bool withCommentAndGPS) {
  if (!combo) return;
  clearMetadataPresetCheckboxes(combo);
  const QString wanted = QString::fromStdString(guid);
  int found = -1;
  // Rows without a preset have an empty GUID in their user data, so searching for an empty one
  // would wrongly match the first of them.
  if (!guid.empty())
    for (int row = 0; row < combo->count() && found < 0; ++row)
      if (combo->itemData(row, Qt::UserRole).toString() == wanted) found = row;
  if (found >= 0) {
    QVExploreMetadataProperties* current = currentMetadata();
    const bool dirty = current && BRMetaDataPresets().compareToPreset(guid, current, withCommentAndGPS);
    // currentMetadata gives the caller a reference, which must be given back once the comparison
    // is done.
    if (current) current->Release();
    BRMetaDataPresets::setPresetDirty(combo, found, dirty);
    // Without the blocker, setCurrentIndex would emit its change signals and this selection could
    // be taken for a choice by the user.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(found);
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model())) model->item(found)->setCheckState(Qt::Checked);
  }
  setUpdatePresetEnabled(combo, !guid.empty());
  if (found >= 0) return;
  // The row being left loses its dirty mark before the selection moves to row 0, since the mark
  // belongs only to the preset in use.
  if (combo->currentIndex() >= 0) BRMetaDataPresets::setPresetDirty(combo, combo->currentIndex(), false);
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(0);
}

// A row with a GUID in its user data is a preset and gets applied. A row without one is told apart
// by its text: update, save or delete; another text, such as that of a "None" row, does nothing
// here.
void BRMetaDataPaneBase::handleMetadataPresetChanged(QComboBox* combo, int row, bool withCommentAndGPS,
                                                     bool refillAfterSave) {
  if (!combo || row < 0 || row >= combo->count()) return;
  const QString guid = combo->itemData(row, Qt::UserRole).toString();
  if (!guid.isEmpty()) {
    QVExploreMetadataProperties* preset = nullptr;
    const int rc = BRMetaDataPresets().getPreset(guid.toStdString(), preset);
    if (rc != 0 || !preset) {
      PaneLog(rc, __LINE__);
      return;
    }
    // The row is checked only when applying gave 0; a failure is logged and leaves it unchecked.
    // The preset's reference is released on both paths.
    const int applied = applyPreset(guid.toStdString(), preset);
    if (applied == 0) {
      if (auto* model = qobject_cast<QStandardItemModel*>(combo->model())) model->item(row)->setCheckState(Qt::Checked);
    } else {
      PaneLog(applied, __LINE__);
    }
    preset->Release();
    return;
  }
  const QString text = combo->itemText(row);
  if (text == BRMetaDataPresets::kUpdatePresetText) {
    updatePreset(combo);
    // Runs after a cancelled update too, so the selection moves from the update entry back to the
    // shown metadata's preset.
    setPresetControl(combo, currentMetadataTemplateGUID(), withCommentAndGPS);
  } else if (text == BRMetaDataPresets::kSaveNewPresetText) {
    std::string saved;
    if (saveCallback) {
      const int rc = saveCallback(saved);
      if (rc != 0) {
        PaneLog(rc, __LINE__);
        return;
      }
    }
    // Without a saveCallback the GUID also stays empty, so that case ends here like a cancelled
    // save.
    if (saved.empty()) {
      // Cancelled: the selection goes back to the shown metadata's preset.
      setPresetControl(combo, currentMetadataTemplateGUID(), withCommentAndGPS);
      return;
    }
    // The refill has to come first: setPresetControl can select the new preset only if its row
    // already exists.
    if (refillAfterSave) populateMetadataPresetList(combo);
    setPresetControl(combo, saved, withCommentAndGPS);
    savePresetSelf(saved);
  } else if (text == BRMetaDataPresets::kDeletePresetText) {
    deletePreset(combo);
  }
}

// Asks for confirmation under the preset's name, then stores the shown metadata into it. Does
// nothing when the shown metadata carries no template GUID or its preset cannot be read.
void BRMetaDataPaneBase::updatePreset(QComboBox* combo) {
  const std::string guid = currentMetadataTemplateGUID();
  if (guid.empty()) return;
  BRMetaDataPresets presets;
  QVNDPresetWrapper* record = nullptr;
  presets.getPreset(guid, record);
  if (!record) return;
  QWidget* window = fController && fController->host() ? fController->host()->hostWindow() : nullptr;
  ZarvoMessageBox box(QObject::tr("Update Preset"), QObject::tr("Update Preset?"), window);
  box.setInformativeText(
      QObject::tr("Would you like to update the %1 preset with the current settings?").arg(record->name()));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  if (QAbstractButton* save = box.button(QMessageBox::Save)) save->setText(QObject::tr("Update"));
  const bool update = box.exec() == QMessageBox::Save;
  // The record was needed only for its name in the question, so it is released before the answer
  // is looked at, whichever it is.
  record->Release();
  if (!update) return;
  QVExploreMetadataProperties* current = currentMetadata();
  bool stored = false;
  const int rc = presets.updatePresetWithDialog(window, guid, current, stored);
  PaneLog(rc, __LINE__);
  if (current) current->Release();
  // The list is refilled and updatePresetSelf told only when the call succeeded and also reported
  // that it stored something.
  if (rc == 0 && stored) {
    populateMetadataPresetList(combo);
    updatePresetSelf(guid);
  }
}

// Without a deleteDialog the code is 0 and the GUID empty, so only the list is refilled. A failing
// dialog is logged and leaves the list as it was.
void BRMetaDataPaneBase::deletePreset(QComboBox* combo) {
  std::string deleted;
  const int rc = deleteDialog ? deleteDialog(deleted) : 0;
  if (rc != 0) {
    PaneLog(rc, __LINE__);
    return;
  }
  // The selected photos are edited only when the shown metadata names the deleted preset; deleting
  // another one leaves them untouched.
  if (!deleted.empty() && deleted == currentMetadataTemplateGUID() && fController) {
    // The photos that used it forget it; outside the history (nothing to put back).
    BRGridController* grid = fController->gridController();
    const QList<QVExploreKey> keys = grid ? grid->selectionKeys() : QList<QVExploreKey>();
    if (!keys.isEmpty()) {
      BRUndoCmdEditMetaData clear(fController, grid, keys,
                                  BREditMetaDataMsg(BREditMetaDataTypeTemplateGUID, QString()));
      // redo is called directly on a local command, so the edit happens at once and the command
      // ends with this block.
      clear.redo();
      PaneLog(clear.result(), __LINE__);
    }
  }
  populateMetadataPresetList(combo);
}

// On 1026 out is null. After that check out is a new record, even when copyBlocks returns a code,
// and it is not released here, so the caller must do it.
int BRMetaDataPaneBase::mergeMetadata(QVExploreMetadataProperties* preset, QVExploreMetadataProperties*& out) {
  out = nullptr;
  QVExploreMetadataProperties* current = preset ? currentMetadata() : nullptr;
  if (!current) {
    PaneLog(1026, __LINE__);
    return 1026;
  }
  out = new QVExploreMetadataProperties();
  {
    // The locks cover the reads and the keyword merge and end with the block, before copyBlocks
    // runs and before current is released.
    QVExploreMetadataLocker presetLock(preset);
    QVExploreMetadataLocker currentLock(current);
    QVExploreMetadataLocker outLock(out);
    if (preset->hasMetadataTemplateGUID()) out->setMetadataTemplateGUID(preset->metadataTemplateGUID());
    if (preset->hasMetadataTemplateChecksum()) out->setMetadataTemplateChecksum(preset->metadataTemplateChecksum());
    // The keywords: the shown ones with the preset's added (the mark of photos that differ is
    // no keyword).
    auto merged = [](QStringList mine, const QStringList& more) {
      // The shown keywords keep their order and the preset's new ones follow. With the mark, A and
      // B shown and a preset of B and C, the result is A, B, C.
      mine.removeAll(BRUndoCmdGetMetaData::mixedMark());
      for (const QString& k : more)
        if (!mine.contains(k)) mine.append(k);
      return mine;
    };
    // A preset with hierarchical keywords merges only those; its plain list is used only when the
    // hierarchical one is absent or empty.
    if (preset->hasHierarchicalKeywords() && !preset->hierarchicalKeywords().isEmpty())
      out->setHierarchicalKeywords(merged(current->hierarchicalKeywords(), preset->hierarchicalKeywords()));
    else if (preset->hasKeywords())
      out->setKeywords(merged(current->keywords(), preset->keywords()));
  }
  // Every other field the preset holds, as it holds it.
  QVExploreMetadataBlocks blocks = QVExploreMetadataBlocks::all();
  // The merged keywords are already in out, so the preset's own list is kept out of the copy.
  blocks.keywords = false;
  blocks.cameraInfo = false;
  const int rc = out->copyBlocks(preset, blocks);
  current->Release();
  return rc;
}
