// The search window's "Always Search": the folder or album shown, kept with a search of the
// current photos, gone to again when that search is applied, and the row that names it.
#include <QCheckBox>
#include <QSignalBlocker>

#include "BRSearchDlg.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchContext.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

// The place the browser shows: its key, and its item read without the disk (one reference).
QVExploreBaseItem* ShownItem(IBRController* controller, QVExploreKey* key) {
  *key = controller ? controller->currentViewKey() : QVExploreKey();
  // The key is already filled at this point, so a caller still gets it when the item comes back
  // null; setContext relies on that.
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!key->isValid() || !service || !QVExploreService::sRunning) return nullptr;
  QVExploreBaseItem* item = nullptr;
  if (service->readCopy(*key, QVExploreService::kReadNoDisk, &item) != 0) return nullptr;
  return item;
}

}  // namespace

// The editor and the other sources are ruled out before the item is read. A place whose item can't
// be read counts as one that can't be kept.
bool BRSearchDlg::isSaveContextEnabled() const {
  if (fEditor || sourceType() != kCurrentPhotos) return false;
  QVExploreKey key;
  QVRef<QVExploreBaseItem> item(ShownItem(fController, &key));
  return item && (item->type() == kExploreItemFolder || item->type() == kExploreItemAlbum);
}

// Leaves node untouched when there is no controller or no valid place. An item that can't be read
// doesn't stop the context: it is stored with the key and an empty name.
void BRSearchDlg::setContext(QVExploreSearchNode* node) const {
  if (!node || !fController || !fController->currentViewKey().isValid()) return;
  QVExploreKey key;
  QVRef<QVExploreBaseItem> item(ShownItem(fController, &key));
  const QString name = item ? item->name() : QString();
  // The cast is needed because databaseGuid() is not const while this method is.
  QVRef<QVExploreSearchContext> context(
      new QVExploreSearchContext(key, name, const_cast<BRSearchDlg*>(this)->databaseGuid(), fController->showSubFolders()));
  node->setContext(context.get());
}

// A missing context or invalid key unticks the box silently; only a kept place that can't be
// reached brings up the warning.
bool BRSearchDlg::applyContext(const QVExploreSearchContext* context, bool contextTicked) {
  if (!context || !context->key().isValid()) {
    setAlwaysSearchTicked(false);
    return false;
  }
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* read = nullptr;
  if (service && QVExploreService::sRunning) service->readCopy(context->key(), QVExploreService::kReadNoDisk, &read);
  QVRef<QVExploreBaseItem> item(read);
  const QVQtPath path = item ? item->path() : QVQtPath();
  // An item without a path has no volume to test and passes as online. The service needs no null
  // check here, since an item can only have come from it.
  const bool online = item && (path.isEmpty() || service->isVolumeOnline(path));
  if (!online) {
    ZarvoMessageBox::warning(this, tr("Search Location is not Valid"),
                             tr("The saved search location \"%1\" was not found.").arg(context->name()),
                             ZarvoMessageBox::Ok);
    setAlwaysSearchTicked(false);
    return false;
  }
  if (fController) {
    // Stays 0 for an item that is neither album nor folder: the browser is not moved, yet the box
    // is set and the result is true.
    int gone = 0;
    if (item->type() == kExploreItemAlbum)
      gone = fController->selectAlbum(context->key(), true, false, QVExploreKey());
    else if (item->type() == kExploreItemFolder)
      gone = fController->openPath(path, true, false);
    if (gone != 0) return false;
    if (context->showSubfolders()) fController->setShowSubFolders(true, false);
  }
  setAlwaysSearchTicked(contextTicked);
  return true;
}

bool BRSearchDlg::alwaysSearch() const { return fSaveContext && fSaveContext->isChecked(); }

void BRSearchDlg::setAlwaysSearchTicked(bool ticked) {
  if (!fSaveContext) return;
  // Blocks the toggled signal, so a tick set by code is not handled as a click by the user.
  const QSignalBlocker quiet(fSaveContext);
  fSaveContext->setChecked(ticked);
}

void BRSearchDlg::updateContextRow() {
  if (!fContextRow) return;
  const bool shown = isSaveContextEnabled();
  fContextRow->setVisible(shown);
  // The text is refreshed only for a visible row, as it takes another read of the item.
  if (shown) updateContextLabels();
}

void BRSearchDlg::updateContextLabels() {
  if (!fSaveContext) return;
  QVExploreKey key;
  QVRef<QVExploreBaseItem> item(ShownItem(fController, &key));
  fSaveContext->setText(tr("Always Search \"%1\"").arg(item ? item->name() : QString()));
}

void BRSearchDlg::onLocationChanged(const QVExploreKey&) {
  if (!isVisible() || fEditor) return;
  updateContextRow();
  // A place that hides the row, such as one that is neither folder nor album, leaves the current
  // saved search selected.
  if (!fContextRow->isVisible() || sourceType() != kCurrentPhotos) return;
  // A saved search is of the place it was applied in: another place has none current.
  setPresetGuid(QString());
  selectCurrentPreset();
}
