// Taking photos out of an album and its albums, and putting them back.
#include "BRUndoCmdDeleteFromAlbum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>

#include "BRAlbumTree.h"
#include "CBaseCore.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

namespace {
// Takes photos out of albums and remembers, album by album, which ones left, so that they can be
// put back. redo and undo set fUndoing and call runWorker; work then picks one of three paths: out
// of one album and those below it, out of every album holding the photos, or back in. The two
// removing paths rebuild fRemoved from empty, and putBack only reads it, so an undo always belongs
// to the latest redo. Albums are changed as copies under a lock and reach the catalogue through
// update.
const QString kSource = QStringLiteral("BRUndoCmdDeleteFromAlbum");
}  // namespace

BRUndoCmdDeleteFromAlbum::BRUndoCmdDeleteFromAlbum(IBRController* controller, const QVExploreKey& album,
                                                   const QList<QVExploreKey>& keys)
    : fController(controller), fAlbum(album), fKeys(keys) {
  setObjectName(QStringLiteral("BRUndoCmdDeleteFromAlbum"));
  setText(QApplication::translate("BRUndoCmdDeleteFromAlbum", "Delete from Album"));
}

// The invalid album key passed on here is what later makes work choose takeOutOfEveryAlbum.
BRUndoCmdDeleteFromAlbum::BRUndoCmdDeleteFromAlbum(IBRController* controller, const QList<QVExploreKey>& keys)
    : BRUndoCmdDeleteFromAlbum(controller, QVExploreKey(), keys) {
  setText(QApplication::translate("BRUndoCmdDeleteFromAlbum", "Remove from All Albums"));
}

void BRUndoCmdDeleteFromAlbum::redo() {
  fUndoing = false;
  QElapsedTimer timer;
  timer.start();
  fResult = runWorker(text(), QApplication::translate("BRUndoCmdDeleteFromAlbum", "Delete from Album"),
                      int(fKeys.size()));
  // Counts removals, not photos: one photo taken out of two albums adds 2.
  int count = 0;
  for (const QList<QVExploreKey>& keys : std::as_const(fRemoved)) count += int(keys.size());
  traceCommand(QStringLiteral("remove"), count, timer.elapsed());
  // The album shown is listed again (its cells follow the catalogue's listing).
  if (fController && fController->reinitThumbGrid(fAlbum, 100)) fController->scheduleRefreshView(100);
  if (fResult != 0)
    if (IBRBrowseModule* module = IBRBrowseModule::existing()) module->clearUndoStackLater();
}

void BRUndoCmdDeleteFromAlbum::undo() {
  fUndoing = true;
  QElapsedTimer timer;
  timer.start();
  fResult = runWorker(text(), QApplication::translate("BRUndoCmdDeleteFromAlbum", "Restoring Photos"),
                      int(fKeys.size()));
  traceCommand(QStringLiteral("remove-undo"), int(fKeys.size()), timer.elapsed());
  // The album shown is listed again (its cells follow the catalogue's listing).
  if (fController && fController->reinitThumbGrid(fAlbum, 100)) fController->scheduleRefreshView(100);
  if (fResult != 0)
    if (IBRBrowseModule* module = IBRBrowseModule::existing()) module->clearUndoStackLater();
}

int BRUndoCmdDeleteFromAlbum::work() {
  // fUndoing is tested first, because fRemoved already names the albums and undo needs no
  // distinction between one album and all of them.
  const int rc = fUndoing ? putBack() : fAlbum.isValid() ? takeOut() : takeOutOfEveryAlbum();
  logCode(rc, __FILE__, __LINE__);
  return rc;
}

int BRUndoCmdDeleteFromAlbum::takeOut() {
  fRemoved.clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QList<QVExploreBaseItem*> albums;
  int rc = BRAlbumTree::albumAndBelow(fAlbum, albums);
  if (rc == 1016) return 0;  // the album is gone: nothing to take out
  const QSet<QVExploreKey> wanted(fKeys.begin(), fKeys.end());
  for (QVExploreBaseItem* item : albums) {
    QVRef<QVExploreBaseItem> held(item);
    auto* album = dynamic_cast<QVExploreAlbum*>(item);
    // Skips instead of leaving the loop, so that held still takes over the reference of every
    // remaining item after a failure.
    if (rc != 0 || !album) continue;
    // Only the album's own members are taken out (and so put back).
    QList<QVExploreKey> out;
    {
      QVExploreItemLocker lock(album);
      for (const QVExploreKey& member : album->childKeys())
        if (wanted.contains(member)) out.append(member);
      for (const QVExploreKey& member : std::as_const(out)) album->removeItem(member);
    }
    // An album holding none of the wanted photos is neither written nor recorded. For photos A, B
    // and C, with B and C in the outer album and A in a nested one, fRemoved becomes outer: B, C
    // and nested: A.
    if (out.isEmpty()) continue;
    rc = service->update(album, 0, kSource);
    // Recorded only once the catalogue has accepted the change, so undo does not add photos to an
    // album whose update failed.
    if (rc == 0) fRemoved.insert(album->key(), out);
  }
  return rc;
}

int BRUndoCmdDeleteFromAlbum::takeOutOfEveryAlbum() {
  fRemoved.clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  // Which albums hold which of the photos, then each album written once.
  QMap<QVExploreKey, QList<QVExploreKey>> holding;
  for (const QVExploreKey& key : fKeys) {
    QList<QVExploreKey> albums;
    // Code 1016 for one photo does not stop the others; any other failure returns before an album
    // has been changed.
    if (const int rc = service->albumsOf(key, &albums); rc != 0 && rc != 1016) return rc;
    // Turns the photo-to-albums answers round. With A in albums X and Y and B in Y alone, holding
    // is X: A and Y: A, B, which gives two updates instead of three.
    for (const QVExploreKey& album : std::as_const(albums)) holding[album].append(key);
  }
  for (auto it = holding.cbegin(); it != holding.cend(); ++it) {
    QVExploreBaseItem* read = nullptr;
    int rc = service->readAlbumCopy(it.key(), &read);
    QVRef<QVExploreBaseItem> held(read);
    auto* album = dynamic_cast<QVExploreAlbum*>(read);
    if (rc != 0) return rc;
    if (!album) continue;
    {
      QVExploreItemLocker lock(album);
      for (const QVExploreKey& member : it.value()) album->removeItem(member);
    }
    if ((rc = service->update(album, 0, kSource)) != 0) return rc;
    // Filled album by album, so if a later one fails, fRemoved still lists exactly those already
    // written.
    fRemoved.insert(it.key(), it.value());
  }
  return 0;
}

int BRUndoCmdDeleteFromAlbum::putBack() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  // fRemoved is left as it is; the next redo clears it and works out the members afresh.
  for (auto it = fRemoved.cbegin(); it != fRemoved.cend(); ++it) {
    QVExploreBaseItem* read = nullptr;
    int rc = service->readAlbumCopy(it.key(), &read);
    QVRef<QVExploreBaseItem> held(read);
    auto* album = dynamic_cast<QVExploreAlbum*>(read);
    if (rc != 0) return rc;
    if (!album) continue;  // gone since
    {
      QVExploreItemLocker lock(album);
      for (const QVExploreKey& member : it.value()) album->addItem(member);
    }
    rc = service->update(album, 0, kSource);
    if (rc != 0) return rc;
  }
  return 0;
}
