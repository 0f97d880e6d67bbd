// An album's colour label set and set back.
#include "BRUndoCmdAlbumLabel.h"

#include <QApplication>
#include <QElapsedTimer>

#include "BRAlbumThreadCmd.h"

#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"

// Writes a label to an album or smart album and puts the former one back on undo. Both directions
// go through write(), which reads a copy, changes it under a lock and stores it; only redo lets it
// record the old label.
BRUndoCmdAlbumLabel::BRUndoCmdAlbumLabel(const QVExploreKey& album, int32_t label) : fAlbum(album), fLabel(label) {
  setText(QApplication::translate("BRUndoCmdAlbumLabel", "Album Color Label"));
}

int BRUndoCmdAlbumLabel::write(int32_t label, bool keepOld) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QVExploreBaseItem* read = nullptr;
  int rc = service->readCopy(fAlbum, 0, &read);
  QVRef<QVExploreBaseItem> item(read);
  // An album or a smart album: each keeps its own label.
  auto* album = dynamic_cast<QVExploreAlbum*>(read);
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(read);
  if (rc != 0 || (!album && !smart)) return rc;
  {
    QVExploreItemLocker lock(read);
    // Recorded once: with label 2 replaced by 4, later redos still leave 2 for undo.
    if (keepOld && fOldLabel < 0) fOldLabel = album ? album->label() : smart->label();
    if (album)
      album->setLabel(label);
    else
      smart->setLabel(label);
  }
  return service->update(read, 0, QString());
}

void BRUndoCmdAlbumLabel::redo() {
  QElapsedTimer timer;
  timer.start();
  fResult = write(fLabel, true);
  BRAlbumThreadCmd::traceCommand(QStringLiteral("label"), 1, timer.elapsed());
}

void BRUndoCmdAlbumLabel::undo() {
  // Zero counts as a recorded label, so undo can also restore "none".
  if (fOldLabel >= 0) fResult = write(fOldLabel, false);
}
