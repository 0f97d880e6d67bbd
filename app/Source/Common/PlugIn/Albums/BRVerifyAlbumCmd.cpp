// The album's check of its photos' files.
#include "BRVerifyAlbumCmd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"

// Compares the exists mark of an album's photos with the disk and corrects those that differ. read
// runs under the progress window and reaches readNoProgress through work; calling that directly
// does the same on the caller's thread. checkFiles is static and can be used without a command.
BRVerifyAlbumCmd::BRVerifyAlbumCmd(const QVExploreKey& album, IBRController* controller) : fAlbumKey(album) {
  setObjectName(QStringLiteral("BRVerifyAlbumCmd"));
}

BRVerifyAlbumCmd::~BRVerifyAlbumCmd() {
  if (fAlbum) fAlbum->Release();
}

int BRVerifyAlbumCmd::read() {
  return runWorker(QApplication::translate("BRVerifyAlbumCmd", "Loading Album"),
                   QApplication::translate("BRVerifyAlbumCmd", "Loading Album"), 0);
}

int BRVerifyAlbumCmd::readNoProgress() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1031;
  QElapsedTimer timer;
  timer.start();
  int rc = 0;
  // The copy is kept, so a repeated call checks the members as they were listed at the first read.
  if (!fAlbum) rc = service->readAlbumCopy(fAlbumKey, &fAlbum);
  if (rc == 0 && fAlbum) rc = checkFiles(fAlbum, service, &fChanged);
  traceCommand(QStringLiteral("verify"), fChanged, timer.elapsed());
  return rc;
}

int BRVerifyAlbumCmd::checkFiles(QVExploreBaseItem* item, QVExploreService* service, int* outChanged) {
  if (outChanged) *outChanged = 0;
  auto* album = dynamic_cast<QVExploreAlbum*>(item);
  if (!album) return 0;
  QList<QVExploreKey> members;
  {
    QVExploreItemLocker lock(album);
    members = album->childKeys();
  }
  if (members.isEmpty()) return 0;
  QList<QVExploreBaseItem*> items;
  int rc = service->readCopy(members, 0, &items);
  logCode(rc, __FILE__, __LINE__);
  for (QVExploreBaseItem* member : items) {
    if (!member) continue;
    // After a failure the loop goes on only to release the remaining members. Items of the version
    // type are not checked.
    if (rc == 0 && member->type() != kExploreItemVersion) {
      const bool onDisk = QFileInfo(member->path().path()).isFile();
      // Only a difference is written: ten photos marked present with two files gone give two
      // updates and a count of 2.
      if (onDisk != member->exists()) {
        member->setExists(onDisk);
        rc = service->update(member, 0, QString());
        logCode(rc, __FILE__, __LINE__);
        if (rc == 0 && outChanged) ++*outChanged;
      }
    }
    member->Release();
  }
  return rc;
}
