// The import of the earlier product line's album files.
#include "BRLegacyAlbumImportCmd.h"

#include <QApplication>
#include <QFile>

#include "BRAlbumMgr.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoProgressMgr.h"

// Turns album files into catalogue albums, one file at a time, with the work done in work(). That
// method first lists the files, then reads copies of the catalogue's albums, whose names
// ensureUnique compares with, and only then builds and stores the new albums. A failure before the
// loop ends the run with its code, while a bad file is only logged or counted.
int BRLegacyAlbumImportCmd::importPelloraNineAlbums() {
  BRLegacyAlbumImportCmd command;
  return command.runWorker(QApplication::translate("BRLegacyAlbumImportCmd", "Importing Pellora 9 Albums"),
                           QApplication::translate("BRLegacyAlbumImportCmd", "Importing Album"), 0);
}

QString BRLegacyAlbumImportCmd::ensureUnique(const QString& name, const QList<QVExploreBaseItem*>& albums) {
  QString candidate = name;
  // With "Trip" and "Trip 2" taken, the passes try "Trip", "Trip 2" and "Trip 3" and return the
  // last. Each new candidate is compared with the whole list again.
  for (int n = 1;;) {
    bool taken = false;
    for (QVExploreBaseItem* album : albums) {
      QVExploreItemLocker lock(album);
      if (album->name() == candidate) {
        taken = true;
        break;
      }
    }
    if (!taken) return candidate;
    candidate = QStringLiteral("%1 %2").arg(name).arg(++n);
  }
}

int BRLegacyAlbumImportCmd::work() {
  BRAlbumMgr* manager = BRAlbumMgr::sharedInstance();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QList<QVQtPath> files;
  int rc = manager->loadAlbums(&files);
  if (rc != 0 || files.isEmpty()) return rc;
  if (fProgressId)
    ZarvoProgressMgr::sharedInstance()->beginStage(
        0, QApplication::translate("BRLegacyAlbumImportCmd", "Importing Album"), int(files.size()));
  QList<QVExploreKey> keys;
  rc = service->getAllAlbums(&keys);
  QList<QVExploreBaseItem*> albums;
  if (rc == 0) rc = service->readCopy(keys, 0, &albums);
  // ensureUnique locks and reads every entry, so the nulls must go first.
  albums.removeAll(nullptr);
  // Nothing in the loop changes rc, so one bad file does not stop those after it.
  for (int i = 0; rc == 0 && i < files.size(); ++i) {
    const QVQtPath& path = files[i];
    // The albums made by this run are not among those it compares with.
    const QString name = ensureUnique(BRAlbumMgr::albumNameFromPath(path), albums);
    QVRef<QVExploreAlbum> album(new QVExploreAlbum());
    album->setName(name);
    int skipped = 0;
    const int read = manager->readAlbum(album.get(), path, service, &skipped);
    fSkippedMembers += skipped;
    if (read == 1005) {
      // A file that is no album file (too large, not a property list) makes no album.
      QVLogUTF8("Album import could not read: %s (%d)\n", QFile::encodeName(path.path()).constData(), read);
      ++fSkippedFiles;
    } else if (!album->key().isValid() && service->update(album.get(), 0, QString()) != 0) {
      // An album without members is stored empty.
      ++fSkippedFiles;
    } else {
      // Any other code still counts as an import: the album is stored with what could be read.
      if (read != 0)
        QVLogUTF8("Album import could not read: %s (%d)\n", QFile::encodeName(path.path()).constData(), read);
      ++fImported;
    }
  }
  // Runs after a failed read too, as the list may already hold references.
  for (QVExploreBaseItem* album : albums) album->Release();
  QVLogUTF8("Album import: %d albums made, %d files and %d members left out.\n", fImported, fSkippedFiles,
            fSkippedMembers);
  return rc;
}
