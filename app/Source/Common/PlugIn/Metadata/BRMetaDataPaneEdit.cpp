// The metadata pane's editing: a finished edit of a field becomes one change of the selection
// through the browse controller (which asks before changing several photos); GPS, altitude and
// direction checked first, texts bounded, keywords added from the add field, presets applied.
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "BRGridController.h"
#include "BRMetaDataPane.h"
#include "BRMetaDataPresets.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdHideAIKeyword.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"
#include "QVQtLocationUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoGPSValidator.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTextEdit.h"
#include "ZarvoTokenBox.h"

namespace {

// Turns what the user does in the pane into changes of the selected photos. noteEditBegun fixes
// the photos an edit belongs to; onEditingFinished checks and converts the text by field type and
// hands it to sendChange. Keywords go through addKeywords, which may also be fed from recognition
// results read afresh from the catalogue. fUpdateDepth is raised while an edit is being handled,
// so that signals set off by its dialogs and field updates are ignored, and sendChange clears
// fPendingField and fEditKeys once it has taken their photos.
QString EditTr(const char* text) { return QCoreApplication::translate("BRMetaDataPane", text); }

void EditLog(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, "BRMetaDataPaneEdit", line);
}

QString EditText(QWidget* widget) {
  if (auto* line = qobject_cast<ZarvoLineEdit*>(widget)) return line->text();
  if (auto* edit = qobject_cast<ZarvoTextEdit*>(widget)) return edit->toPlainText();
  return QString();
}

// The photo's recognition results as the catalogue keeps them (no key: never scanned), or an
// empty object for a photo that cannot be read.
QJsonObject EditAIResults(const QVExploreKey& key, bool* scanned) {
  *scanned = false;
  QJsonObject results;
  QVExploreService* service = key.isValid() ? QVExploreService::sharedInstanceAddRef() : nullptr;
  if (!service) return results;
  QVExploreBaseItem* item = nullptr;
  EditLog(service->readCopy(key, QVExploreService::kReadMetadata, &item), __LINE__);
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    // The lock is scoped to this block so that it ends before the item is released below; results
    // is a value of its own and outlives both.
    QVExploreItemLocker lock(media);
    const QJsonObject record = media->metadata();
    *scanned = record.contains(QLatin1String(BRUndoCmdHideAIKeyword::kAIKeywordsKey));
    results = record.value(QLatin1String(BRUndoCmdHideAIKeyword::kAIKeywordsKey)).toObject();
  }
  if (item) item->Release();
  service->Release();
  return results;
}

// Every result of every classifier as a token (its text the value, else the identifier).
QList<std::pair<ZarvoTokenBoxUserData, bool>> EditAITokens(const QJsonObject& results) {
  QList<std::pair<ZarvoTokenBoxUserData, bool>> tokens;
  for (auto it = results.constBegin(); it != results.constEnd(); ++it)
    for (const QJsonValue& value : it.value().toArray()) {
      const QJsonObject result = value.toObject();
      const QString id = result.value(QLatin1String("id")).toString();
      QString text = result.value(QLatin1String("value")).toString();
      // A result with id "dog" and no value becomes the token text "dog"; one with neither has
      // nothing to show and is dropped. A result without a visible key counts as visible.
      if (text.isEmpty()) text = id;
      if (text.isEmpty()) continue;
      tokens.append({{text, it.key(), id}, result.value(QLatin1String("visible")).toBool(true)});
    }
  return tokens;
}

}  // namespace

// Rebuilds the list from the catalogue on each call. With photoChanged false the old scroll
// position is put back; it is read before the tokens are removed, because an empty list loses it.
void BRMetaDataPane::setAIKeywords(bool photoChanged) {
  const int scroll = fAIKeywords->verticalScrollBar()->value();
  fAIKeywords->removeAllTokens();
  bool scanned = false;
  const QJsonObject results = EditAIResults(fController ? fController->mostSelectedKey() : QVExploreKey(), &scanned);
  QList<ZarvoTokenBoxUserData> shown;
  for (const auto& [token, visible] : EditAITokens(results))
    if (visible) shown.append(token);
  std::sort(shown.begin(), shown.end(), [](const ZarvoTokenBoxUserData& a, const ZarvoTokenBoxUserData& b) {
    return NaturalStringCompareLessThan(a.text, b.text);
  });
  for (const ZarvoTokenBoxUserData& token : shown) fAIKeywords->addToken(token);
  fAIKeywords->setPlaceholderText(scanned ? EditTr("No keywords found") : EditTr("Not scanned"));
  if (!photoChanged) fAIKeywords->verticalScrollBar()->setValue(scroll);
}

void BRMetaDataPane::onAddClicked(ZarvoTokenBoxUserData* token) {
  if (token) addKeywords({token->text});
}

void BRMetaDataPane::onRemoveClicked(ZarvoTokenBoxUserData* token) {
  const QVExploreKey key = fController ? fController->mostSelectedKey() : QVExploreKey();
  if (!token || !key.isValid() || token->category.isEmpty()) return;
  auto* hide = new BRUndoCmdHideAIKeyword(key);
  // Places are named by their text, the other results by their identifier.
  if (token->category == QLatin1String("mapbox_data"))
    hide->setLabel(token->category, token->text);
  else
    hide->setID(token->category, token->identifier);
  // A pushed command belongs to the module; without a module nobody takes it over, so it is
  // deleted here.
  if (IBRBrowseModule* module = IBRBrowseModule::shared())
    module->pushUndoAction(hide);
  else
    delete hide;
  setAIKeywords(false);
}

void BRMetaDataPane::onAddAllAIKeywords() {
  bool scanned = false;
  QStringList all;
  for (const auto& [token, visible] :
       EditAITokens(EditAIResults(fController ? fController->mostSelectedKey() : QVExploreKey(), &scanned)))
    if (visible) all.append(token.text);
  NaturalStringSort(all, Qt::CaseInsensitive);
  addKeywords(all);
}

// Returns an empty string when nothing is left, which addKeywords skips. For "a|b < <" the bar
// goes first, leaving "ab < <"; each pass then drops a trailing "<" and trims the space before it,
// giving "ab <" and at last "ab".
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

// Takes the list of photos at the first call for a field; further calls for the same field keep
// that list, even if the selection has moved on.
void BRMetaDataPane::noteEditBegun(QWidget* field) {
  if (fUpdateDepth != 0 || !fController) return;
  if (fPendingField != field) fEditKeys = fController->getSelectedKeysForView(false, true);
  fPendingField = field;
}

void BRMetaDataPane::finishPendingEdit() {
  QWidget* field = fPendingField;
  if (!field || fUpdateDepth != 0) return;
  // Typed into: a changed text, or anything typed over the mixed placeholder.
  bool pending = false;
  if (auto* line = qobject_cast<ZarvoLineEdit*>(field))
    pending = line->originalText() == mixedText() ? !line->text().isEmpty() : line->isChanged();
  else if (auto* text = qobject_cast<ZarvoTextEdit*>(field))
    pending = text->isChanged();
  if (pending)
    onEditingFinished(field);
  fPendingField = nullptr;
  fEditKeys.clear();
}

bool BRMetaDataPane::sendChange(BREditMetaDataType type, const QVariant& value) {
  if (!fController) return false;
  // The photos the edit began on (a selection changed meanwhile does not take it over).
  const QList<QVExploreKey> keys =
      fEditKeys.isEmpty() ? fController->getSelectedKeysForView(false, true) : fEditKeys;
  // Forgotten before the controller is called: its question to the user can move the focus, and a
  // finishPendingEdit run then must not find the same edit and send it twice.
  fPendingField = nullptr;
  fEditKeys.clear();
  const bool accepted = fController->editMetaDataProperty(type, value, keys);
  if (accepted) markPresetDirty();
  return accepted;
}

// Sends the field's text once at most; refused text is replaced by the original. The raised depth
// keeps the focus change of a message box from handling the same edit again, so every path after
// it has to reach the decrement at the end.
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
  // The limit counts UTF-8 bytes, not characters: a letter such as "é" takes two, so accented text
  // reaches it sooner.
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
      // Outside the metric system the number typed is taken as feet: 1000 becomes about 304.8
      // metres. QString::number writes a decimal point in whatever locale, so the value sent does
      // not depend on the user's settings. Blank text skips the conversion and is sent as it is.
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
    // addKeywords normalises and sends on its own; with send left true the raw text would go out a
    // second time.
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
  // Raised around the whole step because the controller's question can take the focus from the
  // field, whose onEditingFinished would otherwise add the same keyword again.
  ++fUpdateDepth;
  addKeywords({fAddKeyword->text()});
  {
    const QSignalBlocker quiet(fAddKeyword);
    fAddKeyword->clear();
  }
  --fUpdateDepth;
}

void BRMetaDataPane::onKeywordsDropped(ZarvoTextEdit* field, const QStringList& paths) {
  // What the field shows now is its kept text: leaving it later sends nothing more (over "<Mixed>"
  // it would replace every photo's keywords with the dropped ones).
  field->setOriginalText(field->toPlainText(), mixedText());
  // A copy, since fEditKeys may be cleared next and the timer runs later. Without noted photos and
  // without a controller it is empty, and the check below ends the drop.
  const QList<QVExploreKey> keys =
      fEditKeys.isEmpty() && fController ? fController->getSelectedKeysForView(false, true) : fEditKeys;
  if (fPendingField == field) {
    fPendingField = nullptr;
    fEditKeys.clear();
  }
  if (fUpdateDepth != 0 || paths.isEmpty() || keys.isEmpty()) return;
  // Sent once the drag has ended: its event loop still holds the mouse and the keys, and the
  // question before changing several photos must be answerable.
  QTimer::singleShot(0, this, [this, paths, keys] {
    // The paths go out as dropped, not through normalizeAddKeyword, which would strip every "|"
    // from them.
    if (fController && fController->editMetaDataProperty(BREditMetaDataTypeAddKeywords, QVariant(paths), keys)) {
      markPresetDirty();
      refillKeywordCompletion();
    }
  });
}

void BRMetaDataPane::onCopyrightStatusChanged(int row) {
  const QString status = fCopyrightStatus->itemData(row).toString();
  if (!status.isEmpty()) sendChange(BREditMetaDataTypeCopyrightStatus, status);
}

// Sets the mark when the pane's values differ from the chosen preset, and never takes it off.
// currentMetadata hands over a reference, hence the Release.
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

// Applies a preset to the whole selection as one undoable command. Zero covers more than success:
// no controller, no photos, nothing merged or a preflight that declines also give 0, and only a
// failed merge returns its error.
int BRMetaDataPane::applyPreset(const std::string&, QVExploreMetadataProperties* preset) {
  if (!fController) return 0;
  const QList<QVExploreKey> keys = fController->getSelectedKeysForView(false, true);
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    QVExploreMetadataLocker lock(preset);
    // Keywords are normalised in the preset itself, before the merge, so that mergeMetadata
    // already sees them in that form.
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
  // preflight decides before anything is pushed; a command it declines was never handed over and
  // is deleted here.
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
