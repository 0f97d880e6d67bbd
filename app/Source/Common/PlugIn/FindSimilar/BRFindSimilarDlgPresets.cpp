// The find-similar window's memory and questions: the last search kept as a hidden preset, the
// question before the auto-mark rules are applied, the rules' page of the preferences, and the
// introduction after the first search.
#include <QCheckBox>
#include <QTimer>
#include <QCoreApplication>
#include <QPushButton>
#include <QUuid>

#include "BRFindSimilarCmd.h"
#include "BRFindSimilarDlg.h"
#include "BRFindSimilarOptionsPane.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoMessageBox.h"

// Keeps the last search's parameters as a hidden preset and runs the dialogs around auto mark and
// the first search. The settings hold only the preset's uuid: restoreLastParams follows it to the
// data, and saveCurrentParams makes the preset or rewrites it, then stores the uuid again. Ticking
// auto mark goes from onAutoMark through the helper question to applyAutomarkNow, which reads the
// stored rules afresh on each run, so changes made in the preferences take effect at once.
// mParams.automark and the check box have to agree along this path.
const char* const BRFindSimilarDlg::kSmartImportaPresetName = "Vized Uzodeziv Presets";
const char* const BRFindSimilarDlg::kSmartImportPresetType = "find_similar";
const char* const BRFindSimilarDlg::kSmartImportPluginID = "find_similar.styles";

namespace {

// The usage of the category and its preset.
constexpr int kFindSimilarPresetUsage = 3;

// Codes 0 and 1007 pass silently; any other code is logged with the line the caller hands in. The
// code is not changed or returned, so callers still have to act on it themselves.
void PresetsFailed(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, "BRFindSimilarDlgPresets", line);
}

// The category's uuid: one for the find-similar presets wherever they are made, so that two
// windows never make two categories.
QString PresetsCategoryUuid() {
  // A version 5 uuid is a hash of its input, here "find_similar/find_similar.styles" under the
  // null namespace, so it comes out the same in every run. Changing either constant would make
  // savePreset look for, and then create, a different category.
  return QUuid::createUuidV5(QUuid(), QByteArray(BRFindSimilarDlg::kSmartImportPresetType) + "/" +
                                          BRFindSimilarDlg::kSmartImportPluginID)
      .toString(QUuid::WithoutBraces);
}

void PresetsDialogShown(const QString& what) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown ") + what);
}

}  // namespace

// Takes the caller's defaults in params and replaces them only after the preset has been found and
// parsed; with no settings, no service or no stored uuid they stay as they came.
void BRFindSimilarDlg::restoreLastParams(BRFindSimilarParams& params) {
  HMSettings* settings = HMSettings::sharedInstance();
  QVNDService* presets = QVNDService::sharedInstance();
  const QString uuid = settings ? settings->findSimilarParams() : QString();
  if (!uuid.isEmpty() && presets) {
    QVNDPresetWrapper* preset = nullptr;
    const int rc = presets->getPresetCopy(uuid, preset);
    PresetsFailed(rc, __LINE__);
    // A preset that is gone or cannot be read leaves the defaults.
    BRFindSimilarParams read = params;
    // Parsing goes into a copy, so data that fails halfway cannot leave params half overwritten.
    if (preset && read.fromData(preset->data())) {
      read.photos.clear();
      // The thread count belongs to the current run, so the caller's value wins over the stored
      // one.
      read.threadCount = params.threadCount;
      params = read;
    }
    // The copy is released here whether or not its data could be parsed.
    if (preset) preset->Release();
  }
  trace(QStringLiteral("params restored algorithm=%1 source=%2 reject_mode=%3 automark=%4 columns=%5")
            .arg(int(params.algorithm))
            .arg(params.source_type)
            .arg(int(params.reject_mode))
            .arg(params.automark ? 1 : 0)
            .arg(params.grid_columns));
}

void BRFindSimilarDlg::saveCurrentParams() {
  // While the options pane exists its controls hold the newest values, so they are pulled into
  // mParams before the copy is taken.
  if (mOptions) mOptions->getParams(mParams);
  BRFindSimilarParams params = mParams;
  // The photos of one search are not part of what is remembered.
  params.photos.clear();
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return;
  QString uuid = settings->findSimilarParams();
  // An empty uuid means nothing was saved yet, and savePreset fills it in. Otherwise updatePreset
  // normally keeps the uuid, but may put a new one there when the preset is gone, so the uuid is
  // stored again below.
  const int rc = uuid.isEmpty() ? savePreset(QStringLiteral("current"), params, false, &uuid) : updatePreset(&uuid, params);
  PresetsFailed(rc, __LINE__);
  // A failed save clears the remembered uuid: the next restore then falls back to defaults and the
  // next save starts a new preset.
  settings->setFindSimilarParams(rc == 0 ? uuid : QString());
  trace(QStringLiteral("params saved %1").arg(rc));
}

// Makes the category first if it is missing, then a new preset under a random uuid. Returns 0 or
// an error code, and writes *uuid only on success, so a caller's old value survives a failure.
int BRFindSimilarDlg::savePreset(const QString& name, const BRFindSimilarParams& params, bool visibleToUser, QString* uuid) {
  if (name.isEmpty()) {
    PresetsFailed(1005, __LINE__);
    return 1005;
  }
  QVNDService* presets = QVNDService::sharedInstance();
  if (!presets) return 1063;
  QVNDPresetCategory* category = nullptr;
  const QString categoryUuid = PresetsCategoryUuid();
  int rc = presets->getCategoryCopy(kFindSimilarPresetUsage, categoryUuid, QString::fromLatin1(kSmartImportPluginID), category);
  if (rc != 0) return rc;
  // Code 0 with a null category means the lookup worked but found nothing, so the category is made
  // now.
  if (!category) {
    category = new QVNDPresetCategory();
    category->setUsage(kFindSimilarPresetUsage);
    category->setUuid(categoryUuid);
    category->setName(QString::fromLatin1(kSmartImportaPresetName));
    category->setPluginIDs({QString::fromLatin1(kSmartImportPluginID)});
    category->setVisibleToUser(false);
    category->setHidden(true);
    // The category is saved before the preset, because the preset refers to it by uuid.
    rc = presets->saveCategory(category, QString());
    if (rc != 0) {
      category->Release();
      return rc;
    }
  }
  auto* preset = new QVNDPresetWrapper(params.createData(), QString());
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
  preset->setUuid(made);
  preset->setUsage(kFindSimilarPresetUsage);
  preset->setName(name);
  preset->setPluginIDs({QString::fromLatin1(kSmartImportPluginID)});
  preset->setCategories({categoryUuid});
  preset->setVisibleToUser(visibleToUser);
  rc = presets->savePreset(preset, true, QString());
  if (rc == 0 && uuid) *uuid = made;
  // Both objects are released on success and failure alike; the early return above releases the
  // category itself.
  preset->Release();
  category->Release();
  return rc;
}

// Replaces the data of an existing preset under the same uuid. The pointer is both input and
// output, since a vanished preset is made again and its new uuid handed back.
int BRFindSimilarDlg::updatePreset(QString* uuid, const BRFindSimilarParams& params) {
  QVNDService* presets = QVNDService::sharedInstance();
  if (!presets || !uuid) return 1063;
  QVNDPresetWrapper* preset = nullptr;
  int rc = presets->getPresetCopy(*uuid, preset);
  // A lookup error is passed on and not taken for a missing preset, which would create a second
  // one.
  if (rc != 0) return rc;
  // Gone: made again under a new uuid.
  if (!preset) return savePreset(QStringLiteral("current"), params, false, uuid);
  preset->setData(params.createData());
  rc = presets->savePreset(preset, true, QString());
  preset->Release();
  return rc;
}

std::vector<HMAutoMarkRule> BRFindSimilarDlg::storedRules() {
  std::vector<HMAutoMarkRule> rules;
  HMSettings* settings = HMSettings::sharedInstance();
  // The return value of getAutoMarkRules decides, not the length of the list, whether the defaults
  // step in.
  if (!settings || !settings->getAutoMarkRules(rules)) rules = HMAutoMarkRule::defaultRules();
  return rules;
}

void BRFindSimilarDlg::applyAutomarkNow() {
  if (!mResults || mResults->groupCount() == 0) return;
  const int rc = BRFindSimilarCmd::applyAutomark(isVisible() ? this : parentWidget(), mParams, storedRules(), mResults.get());
  trace(QStringLiteral("automark applied %1").arg(rc));
  // The marks as the rules left them, shown.
  layOut();
}

// Unticking removes the marks from all photos of the results, including those set by hand. Ticking
// asks first, and only when there are groups to mark.
void BRFindSimilarDlg::onAutoMark(bool checked) {
  mParams.automark = checked;
  if (!checked) {
    clearAllCheckmarks();
    return;
  }
  // Before any search the box only says what the next search does.
  if (!mResults || mResults->groupCount() == 0) return;
  if (!showAutoMarkHelperDialog()) return;
  applyAutomarkNow();
}

void BRFindSimilarDlg::onSettings() {
  // The page stands on the left of the test, so it opens even with auto mark off; the rules run
  // again only if they changed and auto mark is on.
  if (showAutoMarkSettings() && mParams.automark) applyAutomarkNow();
}

// True means go on and apply, false means the user cancelled. Without settings the question comes
// up each time.
bool BRFindSimilarDlg::showAutoMarkHelperDialog() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings && !settings->showVizedUzodezivAutoMarkHelper()) return true;
  ZarvoMessageBox box(tr("Auto Mark"), tr("Apply Auto Mark?"), this);
  box.setInformativeText(
      tr("Auto mark compares the metadata for each photo in a group. If possible it will pick the best photo in the group and "
         "mark all others so you can resolve them. You can adjust the rules Auto Mark uses to select the best photo in the "
         "preferences."));
  box.setDontShowMeThisAgainVisible(true);
  QPushButton* rules = box.addButton(tr("Rules..."), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
  QPushButton* apply = box.addButton(tr("Apply"), QMessageBox::AcceptRole);
  box.setDefaultButton(apply);
  // Escape counts as Cancel, so it takes the branch that unticks the box.
  box.setEscapeButton(cancel);
  PresetsDialogShown(QStringLiteral("ZarvoMessageBox Auto Mark"));
  box.exec();
  // The choice not to be asked again holds whatever was pressed.
  if (settings && box.isDontShowMeThisAgainChecked()) settings->setShowVizedUzodezivAutoMarkHelper(false);
  if (box.clickedButton() == cancel) {
    // Cancel changes nothing: the box unticked, the marks as they were.
    const QSignalBlocker blocker(mAutoMark);
    mAutoMark->setChecked(false);
    // With its signals blocked the check box tells no slot, so onAutoMark cannot run and clear the
    // marks; the flag therefore has to be reset by hand.
    mParams.automark = false;
    trace(QStringLiteral("automark cancelled"));
    return false;
  }
  // The answer is ignored on purpose of the flow: after "Rules..." the marks are applied even if
  // no rule was changed.
  if (box.clickedButton() == rules) showAutoMarkSettings();
  return true;
}

bool BRFindSimilarDlg::showAutoMarkSettings() {
  const std::vector<HMAutoMarkRule> before = storedRules();
  PresetsDialogShown(QStringLiteral("preferences Auto Mark"));
  if (KTZHost* host = HMUtils::mainHost()) host->doPreferences(kKTZPrefsTabAutoMark);
  // Compares the stored rules before and after the page, so it sees what was stored by the time
  // doPreferences returned. Without a host nothing opens and the answer is false.
  const bool changed = !(storedRules() == before);
  trace(QStringLiteral("automark rules %1").arg(changed ? "changed" : "unchanged"));
  return changed;
}

void BRFindSimilarDlg::clearAllCheckmarks() {
  if (!mResults) return;
  setMarks(mResults->photos(), false);
  trace(QStringLiteral("automark cleared"));
  // The trace waits for the next pass of the event loop. Having the window as context drops the
  // call if the window is destroyed first.
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

void BRFindSimilarDlg::showFirstRunDialog() {
  HMSettings* settings = HMSettings::sharedInstance();
  // Two switches: mFirstRunShown limits the box to once per window object, while the setting turns
  // it off for later windows too.
  if (mFirstRunShown || (settings && !settings->showVizedUzodezivFirstRunHelper())) return;
  // Set before exec, whose nested event loop could otherwise let a second call open another box.
  mFirstRunShown = true;
  ZarvoMessageBox box(QString(), tr("Welcome to Vized Uzodeziv"), this);
  box.setInformativeText(
      tr("Vized Uzodeziv has grouped your photos based on search mode. In each group, you can mark, with the checkbox, which "
         "photos you want to resolve by rejecting, deleting, or moving to a new subfolder. You can skip a group to close it if "
         "you don't want to take further action on it. To resolve groups automatically, enable Auto Mark."));
  box.setStandardButtons(QMessageBox::Close);
  box.setDefaultButton(QMessageBox::Close);
  box.setDontShowMeThisAgainVisible(true);
  PresetsDialogShown(QStringLiteral("ZarvoMessageBox Welcome"));
  box.exec();
  if (settings && box.isDontShowMeThisAgainChecked()) settings->setShowVizedUzodezivFirstRunHelper(false);
}
