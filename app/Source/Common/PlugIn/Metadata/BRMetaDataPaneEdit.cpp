// The metadata pane's editing: a finished edit of a field becomes one change of the selection
// through the browse controller (which asks before changing several photos); GPS, altitude and
// direction checked first, texts bounded, keywords added from the add field, presets applied.
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QSignalBlocker>

#include "BRGridController.h"
#include "BRMetaDataPane.h"
#include "BRMetaDataPresets.h"
#include "BRUndoCmdEditMetaData.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtLocationUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoGPSValidator.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTextEdit.h"

namespace {

QString EditTr(const char* text) { return QCoreApplication::translate("BRMetaDataPane", text); }

void EditLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRMetaDataPaneEdit", line);
}

QString EditText(QWidget* widget) {
  if (auto* line = qobject_cast<ZarvoLineEdit*>(widget)) return line->text();
  if (auto* edit = qobject_cast<ZarvoTextEdit*>(widget)) return edit->toPlainText();
  return QString();
}

}  // namespace

QString BRMetaDataPane::normalizeAddKeyword(const QString& text) {
  QString keyword = text.trimmed();
  keyword.remove(QLatin1Char('|'));
  while (keyword.endsWith(QLatin1Char('<'))) {
    keyword.chop(1);
    keyword = keyword.trimmed();
  }
  return keyword;
}

void BRMetaDataPane::restoreField(QWidget* edit) {
  if (auto* line = qobject_cast<ZarvoLineEdit*>(edit)) line->restoreOriginalText();
  if (auto* text = qobject_cast<ZarvoTextEdit*>(edit)) text->restoreOriginalText();
}

bool BRMetaDataPane::sendChange(BREditMetaDataType type, const QVariant& value) {
  if (!fController) return false;
  const bool accepted =
      fController->editMetaDataProperty(type, value, fController->getSelectedKeysForView(false, true));
  if (accepted) markPresetDirty();
  return accepted;
}

void BRMetaDataPane::onEditingFinished(QWidget* sender) {
  if (fUpdateDepth != 0 || !fFieldTypes.contains(sender)) return;
  ++fUpdateDepth;
  const BREditMetaDataType type = fFieldTypes.value(sender);
  QString text = EditText(sender);
  QWidget* window = fController && fController->host() ? fController->host()->hostWindow() : nullptr;
  auto refuse = [&](const QString& message) {
    ZarvoMessageBox box(EditTr("Edit Metadata"), message, window);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    restoreField(sender);
  };
  QVariant value = text;
  bool send = true;
  if (text.toUtf8().size() > QVExploreService::kMaxMetadataBytes / 2) {
    // No photo's record could keep it: refused before any photo is written.
    EditLog(1005, __LINE__);
    refuse(EditTr("The text is too long to be kept with the photos."));
    send = false;
  } else if (type == BREditMetaDataTypeGPS) {
    send = fGPSValidator->accepts(text);
    if (!send) {
      if (fController) fController->showInvalidGPSWarningMessage();
      restoreField(sender);
    }
  } else if (type == BREditMetaDataTypeGPSAltitude) {
    double metres = 0;
    send = text.trimmed().isEmpty() || QVQtLocationUtils::altitudeTextToValue(text, metres);
    if (!send) refuse(EditTr("GPS altitude must be a value between -99999.0 to 99999.0"));
    if (send && !text.trimmed().isEmpty()) {
      if (QLocale().measurementSystem() != QLocale::MetricSystem) metres /= 3.28084;
      value = QString::number(metres, 'g', 10);
    }
  } else if (type == BREditMetaDataTypeGPSDirection) {
    double degrees = 0;
    send = text.trimmed().isEmpty() || QVQtLocationUtils::directionTextToValue(text, degrees);
    if (!send)
      refuse(EditTr("GPS direction must be in degrees (0-360), a compass direction ('North-East') or an "
                    "abbreviated compass direction ('NE')."));
    if (send && !text.trimmed().isEmpty()) value = QString::number(degrees, 'g', 10);
  } else if (type == BREditMetaDataTypeAddKeywords) {
    send = false;
    addKeywords({text});
    const QSignalBlocker quiet(fAddKeyword);
    fAddKeyword->clear();
  }
  if (send) sendChange(type, value);
  --fUpdateDepth;
}

bool BRMetaDataPane::showInvalidGPSWarningIfNecessary(ZarvoLineEdit* edit) {
  if (!edit || !edit->isChanged()) return true;
  if (fGPSValidator->accepts(edit->text())) return true;
  if (fController) fController->showInvalidGPSWarningMessage();
  edit->restoreOriginalText();
  return false;
}

void BRMetaDataPane::addKeywords(const QStringList& keywords) {
  QStringList kept;
  for (const QString& keyword : keywords) {
    const QString normal = normalizeAddKeyword(keyword);
    if (!normal.isEmpty()) kept << normal;
  }
  if (kept.isEmpty()) return;
  if (sendChange(BREditMetaDataTypeAddKeywords, kept)) refillKeywordCompletion();
}

void BRMetaDataPane::onAutocompleteActivate() {
  if (fUpdateDepth != 0) return;
  ++fUpdateDepth;
  addKeywords({fAddKeyword->text()});
  {
    const QSignalBlocker quiet(fAddKeyword);
    fAddKeyword->clear();
  }
  --fUpdateDepth;
}

void BRMetaDataPane::onCopyrightStatusChanged(int row) {
  const QString status = fCopyrightStatus->itemData(row).toString();
  if (!status.isEmpty()) sendChange(BREditMetaDataTypeCopyrightStatus, status);
}

void BRMetaDataPane::markPresetDirty() {
  const std::string guid = BRMetaDataPresets::currentPresetGUID(fPresets);
  if (guid.empty()) return;
  QVExploreMetadataProperties* record = currentMetadata();
  if (!record) return;
  if (BRMetaDataPresets().compareToPreset(guid, record, true))
    BRMetaDataPresets::setPresetDirty(fPresets, fPresets->currentIndex(), true);
  record->Release();
}

void BRMetaDataPane::onMetadataPresetChanged(int row) { handleMetadataPresetChanged(fPresets, row, true, true); }

int BRMetaDataPane::applyPreset(const std::string&, QVExploreMetadataProperties* preset) {
  if (!fController) return 0;
  const QList<QVExploreKey> keys = fController->getSelectedKeysForView(false, true);
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    QVExploreMetadataLocker lock(preset);
    if (preset->hasHierarchicalKeywords())
      preset->setHierarchicalKeywords(service->normalizeKeywordsToMKL(preset->hierarchicalKeywords()), true);
    service->Release();
  }
  QVExploreMetadataProperties* merged = nullptr;
  const int rc = mergeMetadata(preset, merged);
  if (rc != 0) {
    EditLog(rc, __LINE__);
    if (merged) merged->Release();
    return rc;
  }
  if (!merged || keys.isEmpty()) {
    if (merged) merged->Release();
    return 0;
  }
  auto* command = new BRUndoCmdEditBulkMetaData(fController, fController->gridController(), keys, merged);
  if (command->preflight()) {
    if (IBRBrowseModule* module = IBRBrowseModule::shared())
      module->pushUndoAction(command);
    else
      delete command;
    setMetadata(merged, false);
  } else {
    delete command;
  }
  merged->Release();
  return 0;
}
