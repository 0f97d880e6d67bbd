// qvcatalog-userdata: qvcatalog's commands on the user's data as a whole, through the program's
// own backup, restore and sidecar code (qvcatalog hands them here with the same arguments):
//
//   qvcatalog backup DEST            the library's backup archive written at DEST (a folder: the
//                                    archive named there as File > Back Up Data names it)
//   qvcatalog restore ARCHIVE [--dry-run]
//                                    the archive checked and unpacked beside the library, then the
//                                    library swapped for it with the rollback of the program;
//                                    --dry-run: the checks only, nothing of the library changes.
//                                    Refused while the program runs on the library.
//   qvcatalog sidecar PATH...        the settings sidecar of each photo (or ".zelk" file) read back
//   qvcatalog sidecar --keyword K PATH...
//                                    K put on the catalogued photos at PATH (files or folders) with
//                                    the program's sidecar writer listening, until every sidecar is
//                                    written (benchmark tooling)
// One JSON object a line; exit 0, 1 when a command failed ({"error": code} or its "result"), 2 for
// a usage error. The library is the home's (ZELK_HOME when set).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "HMExploreSvcListener.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMNDSidecarPathResolver.h"
#include "HMRestore.h"
#include "HMSingleInstance.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDSidecarFile.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZelkHomeServices.h"
#include "ZelkToolDisplay.h"

namespace {

int UserDataUsage(FILE* to = stderr) {
  std::fputs(
      "usage: qvcatalog backup DEST.qvbackup|FOLDER\n"
      "       qvcatalog restore ARCHIVE [--dry-run]\n"
      "       qvcatalog sidecar PATH... | sidecar --keyword K PATH...\n"
      "  the library of the home (ZELK_HOME): its backup archive, its restore from one (--dry-run:\n"
      "  the checks only), a photo's settings sidecar read back\n",
      to);
  return to == stdout ? 0 : 2;
}

void UserDataPrint(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

QString UserDataAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void UserDataStopServices() {
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  QVExploreService::sRunning = false;
  QVExploreService::shutdown();
}

int UserDataBackup(const QStringList& args) {
  if (args.size() != 1) return UserDataUsage();
  QString path = UserDataAbsolute(args.first());
  if (QFileInfo(path).isDir()) path = HMRestore::archivePath(path, QDateTime::currentDateTime());
  if (!zelktools::StartHomeServices("qvcatalog")) return 1;
  QElapsedTimer clock;
  clock.start();
  QString reason;
  const int rc = HMRestore::createBackup(path, nullptr, reason);
  QJsonObject line{{"command", "backup"}, {"result", rc}, {"ms", double(clock.elapsed())}, {"path", path}};
  if (rc == 0) line.insert("bytes", double(QFileInfo(path).size()));
  if (!reason.isEmpty()) line.insert("reason", reason);
  UserDataPrint(line);
  UserDataStopServices();
  return rc == 0 ? 0 : 1;
}

// Holds the program's single-instance lock of this library while the restore swaps it, so that
// the program neither runs now nor starts in the middle; false when the program holds it.
class UserDataInstanceLock {
 public:
  UserDataInstanceLock() {
    const QString folder = QVQtPathUtils::getFolderPath(kQVFolderRuntime).path();
    QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
    if (folder.isEmpty() || !product) return;
    QDir().mkpath(folder);
    const QString key = HMSingleInstance::instanceKey(QVProductGetName(product), QVProductGetVersion(product));
    fFd = ::open(QFile::encodeName(QDir(folder).filePath(key + QStringLiteral(".lock"))).constData(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    fHeld = fFd >= 0 && ::flock(fFd, LOCK_EX | LOCK_NB) == 0;
  }
  ~UserDataInstanceLock() {
    if (fFd >= 0) ::close(fFd);
  }
  UserDataInstanceLock(const UserDataInstanceLock&) = delete;
  UserDataInstanceLock& operator=(const UserDataInstanceLock&) = delete;
  bool held() const { return fHeld; }

 private:
  int fFd = -1;
  bool fHeld = false;
};

int UserDataRestore(QStringList args) {
  const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
  if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) return UserDataUsage();
  const QString archive = UserDataAbsolute(args.first());
  if (const int configured = HMHostConfig::sharedInstance()->initialize()) {
    std::fprintf(stderr, "qvcatalog: the edition descriptor is refused (%d)\n", configured);
    return 1;
  }
  std::optional<UserDataInstanceLock> lock;
  if (!dryRun) lock.emplace();
  if (lock && !lock->held()) {
    UserDataPrint(QJsonObject{{"command", "restore"},
                              {"result", 1003},
                              {"reason", QStringLiteral("The program runs on this library: quit it first.")}});
    return 1;
  }
  QElapsedTimer clock;
  clock.start();
  QString reason;
  const int rc = HMRestore::restoreArchive(archive, dryRun, reason);
  QJsonObject line{{"command", dryRun ? "restore --dry-run" : "restore"}, {"result", rc}, {"ms", double(clock.elapsed())}};
  if (!reason.isEmpty()) line.insert("reason", reason);
  UserDataPrint(line);
  return rc == 0 ? 0 : 1;
}

QJsonObject UserDataDescribe(const QString& path, const QVNDSidecarFile::Contents& c) {
  QJsonArray records;
  for (const QVNDSidecarFile::Record& record : c.settings)
    records.append(QJsonObject{{"key", record.key},
                               {"bytes", double(record.data.size())},
                               {"data", QString::fromLatin1(record.data.toBase64())},
                               {"usage", record.usage},
                               {"name", record.name}});
  return QJsonObject{{"path", path},
                     {"format", c.format},
                     {"guid", c.guid},
                     {"photo", c.photoName},
                     {"rating", c.rating},
                     {"label", c.label},
                     {"flags", c.flags},
                     {"keywords", QJsonArray::fromStringList(c.keywords)},
                     {"metadata", c.metadata},
                     {"versions", QJsonArray::fromStringList(c.versionNames)},
                     {"settings", records}};
}

// Each photo's sidecar (a ".zelk" path as it is): its contents, or {"path", "error"} when there is
// none or it does not read.
int UserDataReadSidecars(const QStringList& paths) {
  int failed = 0;
  for (const QString& given : paths) {
    const QString photo = UserDataAbsolute(given);
    const QString path = photo.endsWith(QVNDService::kSidecarExtension)
                             ? photo
                             : HMNDSidecarPathResolver::sidecarPathFor(photo);
    QVNDSidecarFile::Contents contents;
    const int rc = QVNDSidecarFile::read(path, contents);
    if (rc != 0) {
      UserDataPrint(QJsonObject{{"path", path}, {"error", rc}});
      ++failed;
      continue;
    }
    UserDataPrint(UserDataDescribe(path, contents));
  }
  return failed == 0 ? 0 : 1;
}

// The catalogued photos at paths (files, or the files below folders).
QList<QVExploreKey> UserDataPhotoKeys(QVExploreService* catalogue, const QStringList& paths) {
  QList<QVExploreKey> keys;
  const auto add = [&](const QString& path) {
    QVExploreKey key;
    if (catalogue->keyFromPath(QVQtPath(path), &key) == 0 && key.isValid()) keys.append(key);
  };
  for (const QString& given : paths) {
    const QString path = UserDataAbsolute(given);
    if (!QFileInfo(path).isDir()) {
      add(path);
      continue;
    }
    QDirIterator it(path, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (!file.endsWith(QVNDService::kSidecarExtension)) add(file);
    }
  }
  return keys;
}

// The keyword put on the photos as the keyword pane puts it, with the program's catalogue listener
// writing their sidecars; ends once each photo's write is done (at most ten minutes).
int UserDataKeywordSidecars(QStringList args) {
  if (args.size() < 3 || args.takeFirst() != QLatin1String("--keyword")) return UserDataUsage();
  const QString keyword = args.takeFirst();
  if (const int configured = HMHostConfig::sharedInstance()->initialize()) {
    std::fprintf(stderr, "qvcatalog: the edition descriptor is refused (%d)\n", configured);
    return 1;
  }
  if (!zelktools::OpenHomeCatalogue()) {
    std::fprintf(stderr, "qvcatalog: the catalogue does not start\n");
    return 1;
  }
  QVExploreService::sRunning = true;
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = HMMainWindow::ndDatastoreLocation();
  params->fDatabaseGuid = QVExploreService::sharedInstance()->getDatabaseGuid();
  params->fWriteSidecars = true;
  QVRef<HMNDSidecarPathResolver> resolver(new HMNDSidecarPathResolver());
  params->setSidecarPathResolver(resolver.get());
  if (const int rc = QVNDService::sharedInstance()->initialize(params.get())) {
    std::fprintf(stderr, "qvcatalog: the settings service does not start (%d)\n", rc);
    UserDataStopServices();
    return 1;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QList<QVExploreKey> keys = UserDataPhotoKeys(catalogue, args);
  int rc = 0;
  int handled = 0;
  QElapsedTimer clock;
  {
    HMExploreSvcListener listener;
    clock.start();
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: keyword %1 photos").arg(keys.size()));
    rc = keys.isEmpty() ? 0 : catalogue->addKeyword(keys, keyword, QStringLiteral("qvcatalog"));
    // The bus hands the change over in batches: wait for every photo's turn, then for the last write.
    while (rc == 0 && listener.handledForTesting() < keys.size() && clock.elapsed() < 600000) QThread::msleep(5);
    listener.waitIdleForTesting(600000);
    handled = listener.handledForTesting();
    listener.shutdown();
  }
  UserDataPrint(QJsonObject{{"command", "sidecar --keyword"},
                            {"result", rc},
                            {"photos", int(keys.size())},
                            {"written", handled},
                            {"ms", double(clock.elapsed())}});
  UserDataStopServices();
  return rc == 0 && handled >= keys.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return UserDataUsage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return UserDataUsage();
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) return UserDataUsage(stdout);
  const QString command = args.takeFirst();
  if (command == QLatin1String("backup")) return UserDataBackup(args);
  if (command == QLatin1String("restore")) return UserDataRestore(args);
  if (command == QLatin1String("sidecar") && !args.isEmpty() && args.first() == QLatin1String("--keyword"))
    return UserDataKeywordSidecars(args);
  if (command == QLatin1String("sidecar") && !args.isEmpty()) return UserDataReadSidecars(args);
  return UserDataUsage();
}
