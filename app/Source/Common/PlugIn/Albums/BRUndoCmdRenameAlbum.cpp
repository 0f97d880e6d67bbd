// Renaming an album and naming it back.
#include "BRUndoCmdRenameAlbum.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumThreadCmd.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

// Renames an album through write, which redo calls with the new name and undo with the one saved.
// setNewName has to come before the first redo, since fNewName starts out empty.
BRUndoCmdRenameAlbum::BRUndoCmdRenameAlbum(IBRController* controller, const QVExploreKey& album)
    : fController(controller), fAlbum(album) {
  setText(QApplication::translate("BRUndoCmdRenameAlbum", "Rename Album"));
}

int BRUndoCmdRenameAlbum::write(const QString& name, bool keepOld) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QVExploreBaseItem* album = nullptr;
  int rc = service->readCopy(fAlbum, 0, &album);
  // readCopy is not limited to albums, so the type is checked here; this early return has to
  // release the copy itself.
  if (rc == 0 && album && !QVExploreService::isKeyAlbumType(album->type())) {
    album->Release();
    return 1016;
  }
  if (rc != 0 || !album) return rc;  // gone meanwhile: nothing changes
  {
    QVExploreItemLocker lock(album);
    // Only the first rename saves the name; a redo after an undo leaves it alone.
    if (keepOld && fOldName.isEmpty()) fOldName = album->name();
    album->setName(name);
  }
  rc = service->update(album, 0, QString());
  album->Release();
  return rc;
}

void BRUndoCmdRenameAlbum::redo() {
  QElapsedTimer timer;
  timer.start();
  fResult = write(fNewName, true);
  if (fController) fController->rebuildBreadcrumbs();
  BRAlbumThreadCmd::traceCommand(QStringLiteral("rename"), 1, timer.elapsed());
}

void BRUndoCmdRenameAlbum::undo() {
  // An empty fOldName means no name was saved, for instance because the album could not be read.
  if (!fOldName.isEmpty()) fResult = write(fOldName, false);
  if (fController) fController->rebuildBreadcrumbs();
}
