// The camera grid's controller: the cells' records, the check marks and Space.
#include "BRImportPtpController.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "BRImportDlgItemEditHandler.h"
#include "BRImportPtpModelAdaptor.h"
#include "BrowserItem.h"
#include "IBRImportDialogController.h"
#include "QVExploreBaseItem.h"
#include "ZarvoGraphicsView.h"

// Check marks live in the adaptor's items and not here, so changes made by the dialog, a check box
// or Space go to the adaptor first and then through checksChanged. That asks for new records for
// the visible cells and tells the dialog. setBrowserItemMetaData then reads the adaptor afresh for
// each cell.
BRImportPtpController::BRImportPtpController(IBRImportDialogController* dialog, ZarvoGraphicsView* view,
                                             BRImportPtpModelAdaptor* adaptor, QObject* parent)
    : ZarvoBrowserController(kGraphicsViewMode, 0, view, adaptor, parent), fDialog(dialog), fAdaptor(adaptor) {
  setShowCheckmarks(true);
  auto* handler = new BRImportDlgItemEditHandler(this);
  setEditHandler(handler);
  handler->Release();
  if (view) view->installEventFilter(this);
}

BRImportPtpController::~BRImportPtpController() {
  // Unhooked first, so no event of the view reaches this object while it is being torn down.
  if (view()) view()->removeEventFilter(this);
}

// Builds the whole record anew from the adaptor, so it can be called at any time and in any order.
// A key the adaptor doesn't know gives an unchecked cell that is neither a video nor marked as
// imported.
void BRImportPtpController::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  if (!item || !item->key().isValid() || !fAdaptor) return;
  const QVExploreKey key = item->key();
  item->setEditHandler(editHandler());
  BItemMetadataParams params;
  params.checked = fAdaptor->isItemChecked(key);
  params.video = fAdaptor->getTypeByID(key) == kExploreItemVideo;
  // The record merges: an empty text would keep the last one, so a single space clears it.
  params.extraText = fAdaptor->isItemImported(key)
                         ? QCoreApplication::translate("BRImportVolumeController", "Imported before")
                         : QStringLiteral(" ");
  item->setMetadata(params);
  if (scheduleUpdate) scheduleBrowserItemUpdate(key);
}

int BRImportPtpController::selectImportCount() { return fAdaptor ? fAdaptor->selectImportCount() : 0; }

void BRImportPtpController::selectImportAll() {
  if (fAdaptor) fAdaptor->selectImportAll(true);
  checksChanged({});
}

void BRImportPtpController::selectImportNone() {
  if (fAdaptor) fAdaptor->selectImportAll(false);
  checksChanged({});
}

// Changes the checks of the items imported before and leaves the others as they are.
void BRImportPtpController::doNotImportDuplicates(bool skip) {
  if (fAdaptor) fAdaptor->doNotImportDuplicates(skip);
  checksChanged({});
}

void BRImportPtpController::selectImportCheckmark(const QVExploreKey& key, bool checked) {
  if (!fAdaptor || indexOfKey(key) < 0) return;
  const QList<QVExploreKey> selected = selectionKeys();
  // A click inside the selection sets every selected item; one outside sets that item alone and
  // leaves the selection as it is. With A, B and C selected, clicking B's box changes all three,
  // clicking D's only D.
  const QList<QVExploreKey> keys = selected.contains(key) ? selected : QList<QVExploreKey>{key};
  fAdaptor->selectImportCheckmark(keys, checked);
  checksChanged(keys);
}

// An empty list stands for every visible cell. The dialog is told once per call, however many
// items changed, and also when none of them is in view.
void BRImportPtpController::checksChanged(const QList<QVExploreKey>& keys) {
  for (const QVExploreKey& key : visibleKeys())
    if (keys.isEmpty() || keys.contains(key)) scheduleBrowserItemMetaDataUpdate(key);
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
}

bool BRImportPtpController::eventFilter(QObject* watched, QEvent* event) {
  if (view() && watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QVExploreKey most = mostSelectedKey();
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && fAdaptor && most.isValid()) {
      const QList<QVExploreKey> keys = selectionKeys();
      // The most selected item decides for all, so a mixed selection ends up uniform: if that item
      // is checked, the whole selection becomes unchecked. The items are not inverted one by one.
      fAdaptor->selectImportCheckmark(keys, !fAdaptor->isItemChecked(most));
      checksChanged(keys);
      // Returning true keeps the view from handling this Space as well; Space with a modifier, or
      // with nothing selected, goes on to the base class.
      return true;
    }
  }
  return ZarvoBrowserController::eventFilter(watched, event);
}
