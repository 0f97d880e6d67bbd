// Deleting an album and its nested albums, and bringing them back.
#include "BRUndoCmdDeleteAlbum.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumTree.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

// Deletes an album with the albums nested in it, or brings them all back. The static entry builds
// a command and runs preflight, which reads the album and, for a local one, the records undo
// writes back; the command then goes to the module's undo stack, or is run on the spot and
// deleted. redo and undo set fUndoing and call runWorker, and work reads that flag to choose
// between removing and restoring. preflight has to succeed before the first redo, because undo can
// restore only what fRecords holds.
BRUndoCmdDeleteAlbum::BRUndoCmdDeleteAlbum(IBRController* controller, const QVExploreKey& album) : fAlbumKey(album) {
  setObjectName(QStringLiteral("BRUndoCmdDeleteAlbum"));
  setText(QApplication::translate("BRUndoCmdDeleteAlbum", "Delete Album"));
}

BRUndoCmdDeleteAlbum::~BRUndoCmdDeleteAlbum() {
  if (fAlbum) fAlbum->Release();
  for (QVExploreBaseItem* item : std::as_const(fRecords)) item->Release();
}

QList<QVExploreKey> BRUndoCmdDeleteAlbum::recordKeys() const {
  QList<QVExploreKey> keys;
  for (QVExploreBaseItem* item : fRecords) keys.append(item->key());
  return keys;
}

int BRUndoCmdDeleteAlbum::deleteAlbum(IBRBrowseModule* module, IBRController* controller, const QVExploreKey& key) {
  auto* command = new BRUndoCmdDeleteAlbum(controller, key);
  if (!command->preflight()) {
    delete command;
    return 0;
  }
  // A sync album has no undo records, so it is deleted here even when there is a module. The
  // result is copied out first, since the command is deleted before the return.
  if (command->isSyncAlbum() || !module) {
    command->redo();
    const int rc = command->result();
    logCode(rc, __FILE__, __LINE__);
    delete command;
    return rc;
  }
  module->pushUndoAction(command);
  return 0;
}

bool BRUndoCmdDeleteAlbum::preflight() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return false;
  int rc = service->readAlbumCopy(fAlbumKey, &fAlbum);
  // A read that returns 0 but yields no item leads to a second try as a smart album; a failing
  // code skips that try and ends in false below.
  if (rc == 0 && !fAlbum) {
    rc = service->readSmartAlbumCopy(fAlbumKey, &fAlbum);
    if (rc == 0 && fAlbum) setText(QApplication::translate("BRUndoCmdDeleteAlbum", "Delete Smart Album"));
  }
  logCode(rc, __FILE__, __LINE__);
  if (rc != 0 || !fAlbum) return false;
  fSync = fAlbum->isVirtual() || fAlbum->syncState() == 4;
  if (!fSync) {
    // Everything undo needs is read before anything is removed; without it nothing is.
    const int loaded = loadUndoData();
    logCode(loaded, __FILE__, __LINE__);
    return loaded == 0;
  }
  return ZarvoMessageBox::question(QApplication::activeWindow(),
                                   QApplication::translate("BRUndoCmdDeleteAlbum", "Delete Album"),
                                   QApplication::translate("BRUndoCmdDeleteAlbum",
                                                           "Deleting this album is not undoable. Do you want to "
                                                           "continue?")) != ZarvoMessageBox::No;
}

int BRUndoCmdDeleteAlbum::loadUndoData() {
  if (fLoaded) return 0;
  const int rc = BRAlbumTree::albumAndBelow(fAlbumKey, fRecords);
  // Set only on success, so a later call never appends the same albums to fRecords a second time.
  if (rc == 0) fLoaded = true;
  return rc;
}

void BRUndoCmdDeleteAlbum::redo() {
  fUndoing = false;
  QElapsedTimer timer;
  timer.start();
  fResult = runWorker(text(), QApplication::translate("BRUndoCmdDeleteAlbum", "Deleting Album"), 0);
  // fRecords is filled for local albums only, so the deletion of a sync album is traced with a
  // count of 0.
  traceCommand(QStringLiteral("delete"), int(fRecords.size()), timer.elapsed());
}

void BRUndoCmdDeleteAlbum::undo() {
  fUndoing = true;
  QElapsedTimer timer;
  timer.start();
  fResult = runWorker(text(), QApplication::translate("BRUndoCmdDeleteAlbum", "Restoring Album"), 0);
  traceCommand(QStringLiteral("delete-undo"), int(fRecords.size()), timer.elapsed());
  if (fResult != 0)
    if (IBRBrowseModule* module = IBRBrowseModule::existing()) module->clearUndoStackLater();
}

int BRUndoCmdDeleteAlbum::work() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  int rc = 0;
  if (!fUndoing) {
    // The catalogue sets the album and the albums in it aside with their members and places.
    rc = service->remove(fAlbumKey, QStringLiteral("BRUndoCmdDeleteAlbum"), false);
  } else {
    // Each comes back as it was read, its parent before it.
    for (QVExploreBaseItem* item : std::as_const(fRecords)) {
      {
        QVExploreItemLocker lock(item);
        item->setRemoved(false);
      }
      rc = service->update(item, 0, QStringLiteral("BRUndoCmdDeleteAlbum"));
      // Children depend on their parent being back, so the first failure ends the loop. With four
      // records and a failure on the third, two are restored, and undo then has the module clear
      // its stack.
      if (rc != 0) break;
    }
  }
  logCode(rc, __FILE__, __LINE__);
  return rc;
}
