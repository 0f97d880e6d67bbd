// Listing and reading the album files of the earlier product line.
#include "BRAlbumMgr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include "BRAlbum.h"
#include "BRAlbumItem.h"
#include "BRUndoCmdAddToAlbum.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
std::mutex sFolderLock;
QString sFolderForTesting;  // guarded by sFolderLock
}  // namespace

BRAlbumMgr* BRAlbumMgr::sharedInstance() {
  // Made at the first call and never deleted, so it stays usable until the program ends; C++ runs
  // the initialiser of a local static once even when threads race to it.
  static BRAlbumMgr* instance = new BRAlbumMgr();
  return instance;
}

void BRAlbumMgr::setAlbumsFolderForTesting(const QString& folder) {
  std::lock_guard<std::mutex> hold(sFolderLock);
  sFolderForTesting = folder;
}

int BRAlbumMgr::getAlbumsStoragePath(QString* outPath) {
  {
    std::lock_guard<std::mutex> hold(sFolderLock);
    // A test folder that is set wins. The lock is dropped at the end of this block, before the
    // application-data folder is asked for.
    if (!sFolderForTesting.isEmpty()) {
      *outPath = sFolderForTesting;
      return 0;
    }
  }
  CFURLRef url = nullptr;
  const int rc = HMUtils::userAppDataPath(url);
  if (rc != 0) return rc;
  QVQtCF::Ref<CFURLRef> owned(url);
  *outPath = QDir(QVQtPathUtils::pathFromURL(url)).filePath(QStringLiteral("Albums"));
  return 0;
}

QString BRAlbumMgr::albumNameFromPath(const QVQtPath& path) {
  const QString name = QFileInfo(path.path()).fileName();
  // The test is case-sensitive and the six characters of ".album" are cut off: "Trip.album" has
  // ten characters and gives "Trip". A name of the suffix alone gives an empty string, which
  // loadAlbums() leaves out.
  return name.endsWith(QLatin1String(".album")) ? name.left(name.size() - 6) : QString();
}

int BRAlbumMgr::makeAlbumPath(const QString& name, QVQtPath* outPath) {
  QString folder;
  const int rc = getAlbumsStoragePath(&folder);
  if (rc != 0) return rc;
  *outPath = QVQtPath(QDir(folder).filePath(name + QStringLiteral(".album")), false);
  return 0;
}

int BRAlbumMgr::loadAlbums(QList<QVQtPath>* outPaths) const {
  QString folder;
  const int rc = getAlbumsStoragePath(&folder);
  if (rc != 0) return rc;
  const QDir dir(folder);
  // A folder that does not exist is no error: outPaths stays as it was. Paths are appended, so a
  // list already filled keeps its entries.
  if (!dir.exists()) return 0;
  for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    const QVQtPath path(dir.filePath(entry), false);
    // The mark is looked for in the whole path, so it also counts in the folder's part.
    if (path.path().contains(QLatin1String("__trash__"))) continue;
    if (!albumNameFromPath(path).isEmpty()) outPaths->append(path);
  }
  return 0;
}

int BRAlbumMgr::readAlbum(QVExploreAlbum* album, const QVQtPath& path, QVExploreService* service, int* outSkipped) {
  // Set first, so that the early returns below report no skipped members.
  if (outSkipped) *outSkipped = 0;
  if (!album || !service) return 1005;
  QElapsedTimer timer;
  timer.start();
  QVRef<BRAlbum> file(new BRAlbum());
  int rc = file->read(path);
  if (rc != 0) return rc;
  QList<QVQtPath> members;
  for (const QVQtPath& member : file->paths())
    if (!member.isEmpty()) members.append(member);
  // Known photos are linked; others are catalogued when they lie in a catalogued folder.
  QList<QVExploreKey> keys;
  QList<QVQtPath> skipped;
  rc = BRUndoCmdAddToAlbum::keysOfPaths(service, members, false, keys, &skipped);
  for (const QVQtPath& left : skipped)
    QVLogUTF8("Album import: %s of %s is no photo of the catalogued folders; left out.\n",
              QFile::encodeName(left.path()).constData(), QFile::encodeName(path.path()).constData());
  if (outSkipped) *outSkipped = int(skipped.size());
  // The album is changed and stored only when the lookup succeeded and found something. The item
  // lock covers just the adding and is given back before the service stores the album.
  if (rc == 0 && !keys.isEmpty()) {
    {
      QVExploreItemLocker lock(album);
      for (const QVExploreKey& key : keys) album->addItem(key);
    }
    rc = service->update(album, 0, QStringLiteral("BRAlbumMgr"));
  }
  // The timer counts nanoseconds; divided by 1e6 they are milliseconds, so 2500000 prints as 2.50.
  if (HMSettings::sharedInstance()->browseDebug() != 0)
    QVLogUTF8("BRAlbumMgr::readAlbum[INFO]: time %.02f ms.\n", double(timer.nsecsElapsed()) / 1e6);
  return rc;
}
