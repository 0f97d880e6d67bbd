// Marking and unmarking favourite folders: the preflight's warning, the catalogue writes of redo
// and undo, and the pane refreshed after each.
#include "BRUndoCmdSetFavorite.h"

#include <QObject>

#include "BRSourcesPaneCtrlr.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

// The folder of a GUID with one reference, or null (a failed read is logged; 1007 is quiet).
QVExploreFolder* ReadFavoriteFolder(QVExploreService* service, const QString& guid) {
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(guid, 0x40, &item);
  if (rc == 1007) rc = 0;
  QV_LOG_EVENT(rc);
  auto* folder = dynamic_cast<QVExploreFolder*>(item);
  // An item of another type is released here, since the caller gets null and could not do it.
  if (!folder && item) item->Release();
  return folder;
}

}  // namespace

BRUndoCmdSetFavorite::BRUndoCmdSetFavorite(BRController* controller, BRSourcesPaneCtrlr* pane, bool favorite,
                                           const std::vector<QString>& guids)
    : mPane(pane), mController(controller), mGuids(guids), mFavorite(favorite) {}

// Reads the current marks without looking at mFavorite and changes nothing. Folders that cannot be
// read do not block the push.
bool BRUndoCmdSetFavorite::preflight(QWidget* parent) const {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return true;
  for (const QString& guid : mGuids) {
    QVExploreFolder* folder = ReadFavoriteFolder(service, guid);
    if (!folder) continue;
    bool favorite = false;
    QString name;
    {
      // The name is copied under the lock, so the lock and the reference are both gone before the
      // warning opens.
      QVExploreItemLocker lock(folder);
      favorite = folder->isFavorite();
      name = folder->name();
    }
    folder->Release();
    if (favorite) {
      ZarvoMessageBox::warning(parent, QObject::tr("Favorites Error"),
                               QObject::tr("The folder %1 is already a favorite.").arg(name), ZarvoMessageBox::Ok);
      return false;
    }
  }
  return true;
}

void BRUndoCmdSetFavorite::redo() { apply(false); }

void BRUndoCmdSetFavorite::undo() {
  if (!mPane) return;
  apply(true);
}

// Each folder is read as a copy, changed under its lock and written back with update; a failed
// write is logged and the loop goes on.
void BRUndoCmdSetFavorite::apply(bool restore) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (service) {
    for (const QString& guid : mGuids) {
      QVExploreFolder* folder = ReadFavoriteFolder(service, guid);
      if (!folder) continue;
      {
        QVExploreItemLocker lock(folder);
        if (restore) {
          // A GUID without a remembered mark is set to false.
          folder->setFavorite(mFormer.value(guid, false));
        } else {
          // The former mark must be stored before it is overwritten. With A marked, B unmarked and
          // mFavorite true, mFormer holds A true and B false; both become true, and undo gives A
          // true and B false again.
          mFormer.insert(guid, folder->isFavorite());
          folder->setFavorite(mFavorite);
        }
      }
      int rc = service->update(folder, 0, QStringLiteral("BRUndoCmdSetFavorite"));
      if (rc == 1007) rc = 0;
      QV_LOG_EVENT(rc);
      // Drops the reference ReadFavoriteFolder handed over, whether or not the update succeeded.
      folder->Release();
    }
  }
  // Refreshed once after the whole loop, not per folder, and also when there is no service.
  if (mPane) mPane->refresh();
}
