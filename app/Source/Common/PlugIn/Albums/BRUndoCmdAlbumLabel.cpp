// An album's colour label set and set back.
#include "BRUndoCmdAlbumLabel.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumThreadCmd.h"

#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

BRUndoCmdAlbumLabel::BRUndoCmdAlbumLabel(const QVExploreKey& album, int32_t label) : fAlbum(album), fLabel(label) {
  setText(QApplication::translate("BRUndoCmdAlbumLabel", "Album Color Label"));
}

int BRUndoCmdAlbumLabel::write(int32_t label, bool keepOld) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QVExploreBaseItem* read = nullptr;
  int rc = service->readAlbumCopy(fAlbum, &read);
  auto* album = dynamic_cast<QVExploreAlbum*>(read);
  if (rc != 0 || !album) {
    if (read) read->Release();
    return rc;
  }
  {
    QVExploreItemLocker lock(album);
    if (keepOld && fOldLabel < 0) fOldLabel = album->label();
    album->setLabel(label);
  }
  rc = service->update(album, 0, QString());
  album->Release();
  return rc;
}

void BRUndoCmdAlbumLabel::redo() {
  QElapsedTimer timer;
  timer.start();
  fResult = write(fLabel, true);
  BRAlbumThreadCmd::traceCommand(QStringLiteral("label"), 1, timer.elapsed());
}

void BRUndoCmdAlbumLabel::undo() {
  if (fOldLabel >= 0) fResult = write(fOldLabel, false);
}
