// The questions several modules ask before they go on: working on sync previews, resetting all
// of a photo's settings, and duplicating items of a read-only location.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreKey.h"
#include "QVPhotoLocation.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

QString ConfirmTr(const char* text) { return QCoreApplication::translate("HMUtils", text); }

// One preview in the selection is enough, whatever the other keys are.
bool ConfirmAnyIsSyncPreview(const QList<QVExploreKey>& keys) {
  for (const QVExploreKey& key : keys)
    if (key.origin() == QVExploreKey::kOriginSync) return true;
  return false;
}

// Takes the untranslated text and looks it up here, so callers pass plain literals. The modifiers
// are compared for equality, so Shift together with Control still asks. Any answer but Cancel
// counts as consent.
bool ConfirmResetAll(const char* text) {
  // Shift alone while Reset All is clicked skips the question.
  if (QGuiApplication::keyboardModifiers() == Qt::ShiftModifier) return true;
  const QMessageBox::StandardButton answer = ZarvoMessageBox::warning(
      ZarvoMainWindow::activeWindow(), ConfirmTr("Reset All"), ConfirmTr(text), QMessageBox::Ok | QMessageBox::Cancel);
  return answer != QMessageBox::Cancel;
}

}  // namespace

// Returns true without showing anything once the user has turned the warning off.
bool HMUtils::useSyncPreviewDataDlg() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings->showSyncPreviewWarning()) return true;
  QWidget* parent = mainHostWindow();
  ZarvoMessageBox box(ConfirmTr("Do you want to use Sync Preview Data?"),
                      ConfirmTr("Your selection contains a Sync Preview for a photo that is not located on this "
                                "device. Sync Previews have slightly less\t\t\t\t\t\t fidelity than the original photo "
                                "it represents, but are good enough for most uses. If you are creating a new file, "
                                "you may\t\t\t\t\t\t be prompted where to store it."),
                      parent);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDontShowMeThisAgainVisible(true);
  box.exec();
  // Leaving before the settings are touched means that a ticked "don't show again" is dropped on
  // Cancel. Only OK stores it: ticked gives false for the warning, and later calls then return
  // true at once.
  if (box.standardButton(box.clickedButton()) != QMessageBox::Ok) return false;
  settings->setShowSyncPreviewWarning(!box.isDontShowMeThisAgainChecked());
  settings->writeSettings();
  return true;
}

// An empty selection, or one without previews, may go on unasked; otherwise there is one question
// for the whole selection, not one per photo.
bool HMUtils::useSyncPreviewDataDlg(const QList<QVExploreKey>& keys) {
  if (keys.isEmpty() || !ConfirmAnyIsSyncPreview(keys)) return true;
  return useSyncPreviewDataDlg();
}

// Null locations are skipped, so a list holding nothing else counts as empty and gives true.
bool HMUtils::useSyncPreviewDataDlg(const QList<QVPhotoLocation*>& locations) {
  QList<QVExploreKey> keys;
  for (const QVPhotoLocation* location : locations)
    if (location) keys.append(location->exploreKey());
  return useSyncPreviewDataDlg(keys);
}

bool HMUtils::allowResetAllPhotoSettingsEdit() {
  return ConfirmResetAll(
      "Reset all Settings?\n\nReset all will remove any adjustments made in Edit, returning the photo to unedited.  "
      "Any metadata changes are preserved.");
}

// Asks in the same way as the Edit question, including the Shift shortcut; only the wording
// differs.
bool HMUtils::allowResetAllPhotoSettingsResize() {
  return ConfirmResetAll(
      "Reset all Settings?\n\nReset all will remove any adjustments made in Resize, returning the photo to "
      "unedited.  Any metadata changes are preserved.");
}

// True only when Duplicate was clicked. The copies themselves are left to the caller.
bool HMUtils::continueAndMakeCopies(QWidget* parent) {
  ZarvoMessageBox box(QString(), ConfirmTr("Duplicate the selected items(s)?"), parent);
  box.setInformativeText(
      ConfirmTr("The selected items are located in a read-only location and cannot be edited. You can make a "
                "duplicate(s) instead."));
  // No standard buttons, because both captions are the dialog's own. The result is therefore found
  // by comparing button pointers, which must happen while the box that owns the buttons still
  // exists.
  box.setStandardButtons(QMessageBox::NoButton);
  QPushButton* duplicate = box.addButton(ConfirmTr("Duplicate"), QMessageBox::AcceptRole);
  // The reject role lets Escape or closing the window count as this button, so both give false.
  box.addButton(ConfirmTr("Cancel"), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == duplicate;
}
