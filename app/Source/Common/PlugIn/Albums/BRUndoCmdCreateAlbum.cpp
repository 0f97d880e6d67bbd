// Making an album: its name asked, its record written, its photos added.
#include "BRUndoCmdCreateAlbum.h"

#include <QElapsedTimer>

#include "BRAlbumNameDialog.h"
#include "BRAlbumThreadCmd.h"
#include "BRUndoCmdAddToAlbum.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"

// Creates an album record and, on request, fills it by running an add command inside the same
// step. preflight collects the dialog's answers in fParams, redo hands them to create, and create
// keeps the stored album in fAlbum. undo removes that album and drops the reference, so a later
// redo builds a new record. The locations are borrowed pointers and must outlive the redo that
// uses them.
const char* const BRUndoCmdCreateAlbum::kSource = "BRUndoCmdCreateAlbum";

BRUndoCmdCreateAlbum::BRUndoCmdCreateAlbum(IBRController* controller) : fController(controller) {}

BRUndoCmdCreateAlbum::~BRUndoCmdCreateAlbum() {
  if (fAlbum) fAlbum->Release();
}

QVExploreKey BRUndoCmdCreateAlbum::albumKey() const { return fAlbum ? fAlbum->key() : QVExploreKey(); }

bool BRUndoCmdCreateAlbum::preflight(QWidget* parent, bool addSelected, const QVExploreKey& parentKey,
                                     const QList<QVPhotoLocation*>& locations) {
  BRAlbumNameDialog dialog(parent);
  QVExploreService* service = QVExploreService::sharedInstance();
  for (QVPhotoLocation* location : locations) {
    if (!location) continue;
    const QString suffix = location->path().path().section(QLatin1Char('.'), -1).toLower();
    // Files with these suffixes do not count against the selection, so a photo listed beside its
    // xmp file can still be added.
    if (suffix == QLatin1String("xmp") || suffix == QLatin1String("zelk")) continue;
    int32_t type = 0;
    if (!service || !location->exploreKey().isValid() || service->typeFromKey(location->exploreKey(), &type) != 0 ||
        !QVExploreService::isKeyPhotoType(type)) {
      // One location that is no catalogued photo is enough to rule out adding the selection.
      fParams.canAddSelected = false;
      break;
    }
  }
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  // The sync choice is offered only for a top-level album.
  if (sync && sync->canPublish() && !parentKey.isValid()) dialog.showSync(true);
  fLocations = locations;
  fParams.parentKey = parentKey;
  fParams.addSelected = fParams.canAddSelected && addSelected;
  return dialog.run(fParams);
}

int BRUndoCmdCreateAlbum::create(const BRAlbumParams& params, const QList<QVPhotoLocation*>& locations) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  QElapsedTimer timer;
  timer.start();
  if (params.parentKey.isValid()) {
    QVExploreBaseItem* parent = nullptr;
    const int rc = service->readAlbumCopy(params.parentKey, &parent);
    if (rc != 0) return rc;
    if (!parent) return 1016;
    // The parent was read only to make sure it exists; its key is all the new album needs.
    parent->Release();
  }
  auto* album = new QVExploreAlbum();
  {
    QVExploreItemLocker lock(album);
    album->setName(params.name);
    album->setParentKey(params.parentKey);
  }
  int rc = service->update(album, 0, QString::fromLatin1(kSource));
  if (rc != 0) {
    album->Release();
    return rc;
  }
  // Reached only once the new album is stored, so a failure leaves the earlier fAlbum in place.
  // The reference from new passes to fAlbum.
  if (fAlbum) fAlbum->Release();
  fAlbum = album;
  int result = 0;
  if (params.addSelected) {
    BRUndoCmdAddToAlbum* add = nullptr;
    // Without locations the controller's selection is used; without a controller the list is empty
    // and the add's preflight clears proceed.
    if (!locations.isEmpty())
      add = new BRUndoCmdAddToAlbum(fController, album->key(), locations);
    else
      add = new BRUndoCmdAddToAlbum(fController, album->key(),
                                    fController ? fController->getSelectedKeys(true) : QList<QVExploreKey>());
    bool proceed = false;
    result = add->preflight(proceed);
    // Run directly and then deleted, so the add never becomes an undo step of its own; removing
    // the album undoes both.
    if (result == 0 && proceed) add->executeCommand();
    delete add;
  }
  BRAlbumThreadCmd::traceCommand(QStringLiteral("create"), 1, timer.elapsed());
  return result;
}

void BRUndoCmdCreateAlbum::redo() { fResult = create(fParams, fLocations); }

void BRUndoCmdCreateAlbum::undo() {
  if (!fAlbum) return;
  QVExploreService* service = QVExploreService::sharedInstance();
  const int rc = service ? service->remove(fAlbum->key(), QString(), false) : 1016;
  BRAlbumThreadCmd::logCode(rc, __FILE__, __LINE__);
  // Dropped whatever remove returned: albumKey() is invalid from here on and a second undo does
  // nothing.
  fAlbum->Release();
  fAlbum = nullptr;
}
