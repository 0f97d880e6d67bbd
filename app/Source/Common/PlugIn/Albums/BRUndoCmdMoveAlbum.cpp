// Moving albums and moving them back.
#include "BRUndoCmdMoveAlbum.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumThreadCmd.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

// Moves albums by giving each a new parent key, and moves them back from the parents noted on the
// way. redo and undo both go through moveAlbum, which reads a copy, changes it under a lock and
// writes it; they run on the caller's thread and stop at the first failure, leaving earlier moves
// in place. The breadcrumbs are rebuilt even then.
BRUndoCmdMoveAlbum::BRUndoCmdMoveAlbum(IBRController* controller, const QVExploreKey& target,
                                       const QList<QVExploreKey>& albums)
    : fController(controller), fTarget(target), fAlbums(albums) {
  setText(QApplication::translate("BRUndoCmdMoveAlbum", "Move Album"));
}

bool BRUndoCmdMoveAlbum::preflight() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return false;
  if (fTarget.isValid()) {
    QVExploreBaseItem* target = nullptr;
    // The code is only logged; whether an item came back decides the answer.
    BRAlbumThreadCmd::logCode(service->readAlbumCopy(fTarget, &target), __FILE__, __LINE__);
    if (!target) return false;
    target->Release();
  }
  return !fAlbums.isEmpty();
}

int BRUndoCmdMoveAlbum::moveAlbum(const QVExploreKey& key, const QVExploreKey& parent, bool record) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QVExploreBaseItem* album = nullptr;
  int rc = service->readAlbumCopy(key, &album);
  if (rc != 0 || !album) return rc;
  {
    QVExploreItemLocker lock(album);
    // The first parent noted is kept. If an album under P is listed twice, the second pass sees it
    // under the target already, and noting that would make undo leave it there.
    if (record && !fEarlierParents.contains(key)) fEarlierParents.insert(key, album->parentKey());
    album->setParentKey(parent);
  }
  rc = service->update(album, 0, QString());
  album->Release();
  return rc;
}

void BRUndoCmdMoveAlbum::redo() {
  QElapsedTimer timer;
  timer.start();
  fResult = 0;
  for (const QVExploreKey& key : std::as_const(fAlbums)) {
    if (key == fTarget) continue;  // onto itself: nothing
    fResult = moveAlbum(key, fTarget, true);
    BRAlbumThreadCmd::logCode(fResult, __FILE__, __LINE__);
    if (fResult != 0) break;
  }
  if (fController) fController->rebuildBreadcrumbs();
  BRAlbumThreadCmd::traceCommand(QStringLiteral("move"), int(fAlbums.size()), timer.elapsed());
}

void BRUndoCmdMoveAlbum::undo() {
  fResult = 0;
  for (const QVExploreKey& key : std::as_const(fAlbums)) {
    // An album that redo skipped or never reached has no entry. Without this check value() would
    // give an invalid key, which means the top level, and the album would be moved there.
    if (!fEarlierParents.contains(key)) continue;
    fResult = moveAlbum(key, fEarlierParents.value(key), false);
    BRAlbumThreadCmd::logCode(fResult, __FILE__, __LINE__);
    if (fResult != 0) break;
  }
  if (fController) fController->rebuildBreadcrumbs();
}
