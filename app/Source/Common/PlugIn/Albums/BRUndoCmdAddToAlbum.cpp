// Adding photos to an album, and taking them out again on undo.
#include "BRUndoCmdAddToAlbum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"

// Adds photos to one album and remembers which ones were really new, so that undo removes just
// those. The constructors collect keys, paths or both; preflight turns paths into keys and checks
// album and photos on the main thread. redo and undo set fAdding and call executeCommand, whose
// worker enters work() and goes on to runRedo or runUndo. Resolved paths are cleared and fFiltered
// is set, so later redos reuse fKeys. runRedo rebuilds fAddedKeys on each run, and runUndo depends
// on it.
const char* const BRUndoCmdAddToAlbum::kSource = "BRUndoCmdAddToAlbum";

namespace {

// Whether the key names an item the catalogue holds (not a path it only knows by name).
// Whether folder is a catalogued folder or lies in one.
bool InCataloguedFolder(QVExploreService* service, const QString& folder) {
  // For /a/b/c this asks about /a/b/c, /a/b and /a in turn; the root itself is not asked about.
  for (QString step = folder; !step.isEmpty() && step != QLatin1String("/"); step = QFileInfo(step).absolutePath()) {
    bool cataloged = false;
    service->isFolderCataloged(QVQtPath(step, true), &cataloged);
    if (cataloged) return true;
  }
  return false;
}

bool Catalogued(QVExploreService* service, const QVExploreKey& key) {
  QVExploreBaseItem* item = nullptr;
  // A read can succeed and still give no item, which counts as not catalogued.
  if (!key.isValid() || service->readCopy(key, QVExploreService::kReadNoDisk, &item) != 0 || !item) return false;
  item->Release();
  return true;
}

}  // namespace

BRUndoCmdAddToAlbum::BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album,
                                         const QList<QVQtPath>& paths)
    : fController(controller), fAlbumKey(album), fPaths(paths) {
  setText(QApplication::translate("BRUndoCmdAddToAlbum", "Add to Album"));
}

BRUndoCmdAddToAlbum::BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album,
                                         const QList<QVExploreKey>& keys)
    : fController(controller), fAlbumKey(album), fKeys(keys) {
  setText(QApplication::translate("BRUndoCmdAddToAlbum", "Add to Album"));
}

BRUndoCmdAddToAlbum::BRUndoCmdAddToAlbum(IBRController* controller, const QVExploreKey& album,
                                         const QList<QVPhotoLocation*>& locations)
    : fController(controller), fAlbumKey(album) {
  setText(QApplication::translate("BRUndoCmdAddToAlbum", "Add to Album"));
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return;
  for (QVPhotoLocation* location : locations) {
    if (!location) continue;
    // Photos the catalogue holds go in by key; the others wait as paths until preflight resolves
    // them.
    if (Catalogued(service, location->exploreKey()))
      fKeys.append(location->exploreKey());
    else
      fPaths.append(location->path());
  }
}

int BRUndoCmdAddToAlbum::preflight(bool& proceed) {
  proceed = true;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  if (!fPaths.isEmpty()) {
    // Files from outside the catalogued folders are catalogued only when the user agrees.
    int outside = 0;
    for (const QVQtPath& path : fPaths) {
      QVExploreKey key;
      // The canonical path follows links, so a link to a catalogued photo does not count as
      // outside.
      if (service->keyFromPath(QVQtPath(QFileInfo(path.path()).canonicalFilePath()), &key) == 0 &&
          Catalogued(service, key))
        continue;
      if (QFileInfo(path.path()).isFile() && !InCataloguedFolder(service, QFileInfo(path.path()).absolutePath()))
        ++outside;
    }
    if (outside > 0) {
      const auto answer = ZarvoMessageBox::question(
          QApplication::activeWindow(), QApplication::translate("BRUndoCmdAddToAlbum", "Add to Album"),
          QApplication::translate("BRUndoCmdAddToAlbum",
                                  "%n photo(s) lie in folders outside the catalogue. Add them to the catalogue and "
                                  "to the album?",
                                  nullptr, outside));
      // Declining does not end the command: the outside files are left out later and the rest go
      // on.
      fOutsideAgreed = answer == ZarvoMessageBox::Yes;
    }
    const int rc = getKeysFromPaths(fPaths, fKeys);
    if (rc != 0) return rc;
    // Emptied so that runRedo does not resolve the same files again and executeCommand counts keys
    // for the progress.
    fPaths.clear();
  }
  QVExploreBaseItem* album = nullptr;
  int rc = service->readAlbumCopy(fAlbumKey, &album);
  if (rc != 0) return rc;
  if (!album) {
    proceed = false;
    return 0;
  }
  // Taken before Release, after which the copy must not be touched.
  const bool syncedAlbum = album->syncState() == 4;
  album->Release();
  QList<QVExploreBaseItem*> items;
  // The list has a null for a key without an item. Every item is released before rc is looked at,
  // so a failed read leaks none.
  rc = service->readCopy(fKeys, 0, &items);
  bool fromSync = false, missing = false;
  for (QVExploreBaseItem* item : items) {
    if (!item)
      missing = true;
    else if (item->isVirtual() && !syncedAlbum)
      fromSync = true;
    if (item) item->Release();
  }
  if (rc != 0) return rc;
  // Virtual items are accepted only by an album whose syncState is 4; a single one refuses the
  // whole set.
  if (fromSync) {
    ZarvoMessageBox::critical(QApplication::activeWindow(),
                              QApplication::translate("BRUndoCmdAddToAlbum", "Cannot Add Photo"),
                              QApplication::translate("BRUndoCmdAddToAlbum",
                                                      "One or more photos cannot be added because they are from "
                                                      "ZelkSync."));
    proceed = false;
  } else if (missing || fKeys.isEmpty()) {
    // One missing photo among many, or no key at all (only folders were given, say), stops the
    // command without a message.
    proceed = false;
  }
  return 0;
}

int BRUndoCmdAddToAlbum::getKeysFromPaths(const QList<QVQtPath>& paths, QList<QVExploreKey>& keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  return keysOfPaths(service, paths, fOutsideAgreed, keys, nullptr);
}

// Appends keys in path order and stops at the first error, leaving the keys found so far in the
// list. Duplicates are kept here; runRedo drops them.
int BRUndoCmdAddToAlbum::keysOfPaths(QVExploreService* service, const QList<QVQtPath>& paths, bool outsideAgreed,
                                     QList<QVExploreKey>& keys, QList<QVQtPath>* skipped) {
  for (const QVQtPath& given : paths) {
    const auto skip = [&] {
      if (skipped) skipped->append(given);
    };
    QFileInfo info(given.path());
    // isDir follows links, so a link to a folder is left out here as well.
    if (info.isDir()) {
      skip();
      continue;  // folders bring no photo
    }
    // A link counts only when it leads to a regular file; its target is what the album holds.
    if (info.isSymLink()) {
      const QFileInfo target(info.canonicalFilePath());
      // The canonical path is empty when a link's target does not exist.
      if (info.canonicalFilePath().isEmpty() || !target.isFile()) {
        skip();
        continue;
      }
      // From here the target stands for the link: its extension and folder are checked, and its
      // key is added.
      info = target;
    }
    const QVQtPath path(info.absoluteFilePath());
    QVExploreKey key;
    int rc = service->keyFromPath(path, &key);
    if (rc != 0) return rc;
    if (!Catalogued(service, key)) {
      // Asked only for uncatalogued paths, so a photo the catalogue knows keeps its key even when
      // its file is gone.
      if (!info.isFile() || !QVExploreService::hasCataloguedExtension(info.fileName())) {
        skip();
        continue;
      }
      if (!outsideAgreed && !InCataloguedFolder(service, info.absolutePath())) {
        skip();
        continue;
      }
      // Its folders made known first, innermost first, then the file catalogued.
      rc = createPathForNewPhoto(service, path);
      if (rc != 0) return rc;
      QVExploreBaseItem* made = nullptr;
      bool added = false;
      rc = QVExploreService::hasPhotoExtension(info.fileName()) ? service->discoverPhoto(path, &made, &added)
                                                                : service->discoverVideo(path, &made, &added);
      // The item is released before rc is checked, since it may be set beside an error. Its own
      // key replaces the one derived from the path.
      if (made) {
        key = made->key();
        made->Release();
      }
      if (rc != 0) return rc;
    }
    keys.append(key);
  }
  return 0;
}

int BRUndoCmdAddToAlbum::createPathForNewPhoto(QVExploreService* service, const QVQtPath& path) {
  if (path.isFolder()) return 1005;
  QList<QString> missing;
  // For /p/a/b/c.jpg with /p known, missing becomes /p/a/b, /p/a. The whole walk ends before any
  // folder is made, so a failed lookup changes nothing.
  for (QString folder = QFileInfo(path.path()).absolutePath(); !folder.isEmpty() && folder != QLatin1String("/");
       folder = QFileInfo(folder).absolutePath()) {
    QVExploreKey key;
    bool there = false;
    int rc = service->keyFromPath(QVQtPath(folder, true), &key);
    if (rc == 0) rc = service->exists(key, &there);
    if (rc != 0) return rc;
    if (there) break;
    missing.append(folder);
  }
  // The nearest catalogued folder's missing descendants, innermost first.
  for (const QString& folder : missing) {
    QVExploreBaseItem* made = nullptr;
    const int rc = service->discoverFolder(QVQtPath(folder, true), &made);
    if (made) made->Release();
    if (rc != 0) return rc;
  }
  return 0;
}

// Narrows fKeys to items that still exist and pass isKeyPhotoType. On an error fKeys and fFiltered
// stay unchanged, so the next redo filters again.
int BRUndoCmdAddToAlbum::filterInPhotos(QVExploreService* service) {
  QList<QVExploreBaseItem*> items;
  const int rc = service->readCopy(fKeys, 0, &items);
  QList<QVExploreKey> kept;
  for (QVExploreBaseItem* item : items) {
    if (!item) continue;
    if (QVExploreService::isKeyPhotoType(item->type())) kept.append(item->key());
    item->Release();
  }
  if (rc != 0) return rc;
  fKeys = kept;
  fFiltered = true;
  return 0;
}

int BRUndoCmdAddToAlbum::executeCommand() {
  const QString stage = fAdding ? QApplication::translate("BRUndoCmdAddToAlbum", "Adding Items to Album")
                                : QApplication::translate("BRUndoCmdAddToAlbum", "Removing Items from Album");
  QElapsedTimer timer;
  timer.start();
  fResult = runWorker(text(), stage, int(fPaths.isEmpty() ? fKeys.size() : fPaths.size()));
  traceCommand(fAdding ? QStringLiteral("add") : QStringLiteral("add-undo"), int(fKeys.size()), timer.elapsed());
  // fAddedCount comes from the last redo, so an undo refreshes the grid only if that redo added
  // something.
  if (fResult == 0 && fRefreshGrid && fAddedCount > 0 && fController) fController->reinitThumbGrid(fAlbumKey, 500);
  return fResult;
}

int BRUndoCmdAddToAlbum::work() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  const int rc = fAdding ? runRedo(service) : runUndo(service);
  logCode(rc, __FILE__, __LINE__);
  return rc;
}

void BRUndoCmdAddToAlbum::redo() {
  fAdding = true;
  // QUndoStack calls this method itself, so clearing the stack at once would delete the command
  // while it runs; hence the delayed clearing, for undo too.
  if (executeCommand() != 0)
    if (IBRBrowseModule* module = IBRBrowseModule::existing()) module->clearUndoStackLater();
}

void BRUndoCmdAddToAlbum::undo() {
  fAdding = false;
  if (executeCommand() != 0)
    if (IBRBrowseModule* module = IBRBrowseModule::existing()) module->clearUndoStackLater();
}

int BRUndoCmdAddToAlbum::runRedo(QVExploreService* service) {
  int rc = 0;
  // Serves a command run without preflight. When keys and paths are both present, only preflight
  // resolves the paths, so it must run first.
  if (fKeys.isEmpty() && !fPaths.isEmpty()) {
    rc = getKeysFromPaths(fPaths, fKeys);
    if (rc != 0) return rc;
    fPaths.clear();
  }
  if (!fFiltered) {
    rc = filterInPhotos(service);
    if (rc != 0) return rc;
  }
  QVExploreBaseItem* read = nullptr;
  rc = service->readAlbumCopy(fAlbumKey, &read);
  if (rc != 0) return rc;
  auto* album = dynamic_cast<QVExploreAlbum*>(read);
  // Covers both an album that is gone and an item of another kind, which still has to be released.
  if (!album) {
    if (read) read->Release();
    return 1016;
  }
  {
    // Held from reading the members to the last addItem, so the check and the change see the same
    // list; released before the update.
    QVExploreItemLocker lock(album);
    const QList<QVExploreKey> children = album->childKeys();
    QSet<QVExploreKey> held(children.begin(), children.end());
    // What this run adds is what its undo takes out: a photo the album held before stays.
    fAddedKeys.clear();
    for (const QVExploreKey& key : std::as_const(fKeys)) {
      if (held.contains(key)) continue;
      // New keys join the set too. If the album holds A and fKeys is A, B, B, only one B is added
      // and fAddedCount is 1.
      held.insert(key);
      album->addItem(key);
      fAddedKeys.append(key);
    }
    fAddedCount = int(fAddedKeys.size());
  }
  // Written also when every photo was held already.
  rc = service->update(album, 0, QString::fromLatin1(kSource));
  album->Release();
  return rc;
}

int BRUndoCmdAddToAlbum::runUndo(QVExploreService* service) {
  if (fKeys.isEmpty()) return 1009;
  QVExploreBaseItem* read = nullptr;
  int rc = service->readAlbumCopy(fAlbumKey, &read);
  if (rc != 0) return rc;
  auto* album = dynamic_cast<QVExploreAlbum*>(read);
  if (!album) {
    if (read) read->Release();
    // With the album gone there is nothing to take out, so undo succeeds where redo reports 1016.
    return 0;
  }
  {
    QVExploreItemLocker lock(album);
    // fAddedKeys, not fKeys: photos that were in the album before the redo stay in it.
    for (const QVExploreKey& key : std::as_const(fAddedKeys)) album->removeItem(key);
  }
  rc = service->update(album, 0, QString::fromLatin1(kSource));
  album->Release();
  return rc;
}
