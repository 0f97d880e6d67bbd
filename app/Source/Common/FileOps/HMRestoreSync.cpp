// The cloud sync brought in line after a restore: the backup's sync identity kept or made anew,
// and the catalogue objects the remap rewrote or removed queued as jobs for the sync service.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "HMHostConfig.h"
#include "HMPrivateFileWriter.h"
#include "HMRestore.h"
#include "HMUtils.h"
#include "QVDevivIzuvara.h"
#include "QVDevivIzuvaraJobs.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {

// Settles, after a restore, whether the installed sync configuration keeps its client identity or
// gets a new one, and turns changed catalogue objects into sync jobs. updateSync compares the
// restored client name with the one the caller passes; if they differ, updateSyncClient rewrites
// the file and the service is asked to take the old client over, with a queued job as the
// fallback. Objects given to noteSyncObjects wait in two lists under one mutex until
// updateSyncObjects takes them. updateSync makes that call last, so objects must be noted before
// it to go out with it.
constexpr int kSyncUnreadable = 1003;
constexpr qint64 kSyncSettingsMaxBytes = 1024 * 1024;
// The sync configuration's fields of this computer's identity (HMDevivIzuvaraConfig keeps the rest).
const char* const kSyncClientName = "clientName";
const char* const kSyncClientGuid = "clientGUID";

// Guards both lists below, which are filled, taken and put back as a pair.
std::mutex gSyncPendingLock;
QStringList gSyncUpdated;
QList<QVExploreKey> gSyncRemoved;

void SyncTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("restore: ") + line);
}

// The plain file at path, at most kSyncSettingsMaxBytes, never through a link: 0 or 1003.
int SyncReadFile(const QString& path, QByteArray& out) {
  out.clear();
  // O_NOFOLLOW makes the open fail when the last part of the path is a link. O_NONBLOCK keeps it
  // from hanging on a pipe without a writer, before fstat can turn that pipe down.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kSyncUnreadable;
  struct stat info {};
  // The check is made on the open descriptor, so the file measured is the one read even if the
  // path is replaced meanwhile. A file of exactly 1048576 bytes passes, one byte more is refused.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kSyncSettingsMaxBytes;
  if (ok) {
    out.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    // A read may return less than asked, so it repeats until the measured size is reached. A file
    // that shrank ends the loop early without an error: with 500 bytes measured and 300 read, out
    // is cut to 300.
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      done += n;
    }
    out.truncate(done);
  }
  ::close(fd);
  // After a failed read out can still hold the bytes read so far; only a result of 0 makes it
  // usable.
  return ok ? 0 : kSyncUnreadable;
}

// Bytes that are not a JSON object give an empty object rather than an error, so parseSyncConfig
// then returns 0 with both strings empty.
QJsonObject SyncObject(const QByteArray& bytes) {
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  return document.isObject() ? document.object() : QJsonObject();
}

QString RestoreSyncDataFolder() {
  return QDir::cleanPath(QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path());
}

}  // namespace

int HMRestore::parseSyncConfig(const QString& path, QString& outName, QString& outGuid) {
  outName.clear();
  outGuid.clear();
  QByteArray bytes;
  if (const int rc = SyncReadFile(path, bytes)) return rc;
  const QJsonObject object = SyncObject(bytes);
  outName = object.value(QLatin1String(kSyncClientName)).toString();
  outGuid = object.value(QLatin1String(kSyncClientGuid)).toString();
  return 0;
}

// Replaces the two identity fields in the parsed object and writes it back with its other fields
// kept. The outputs are set only once the write has succeeded, so a caller never gets an identity
// that is not on disk.
int HMRestore::updateSyncClient(const QString& path, QString& outGuid, QString& outName) {
  QByteArray bytes;
  if (const int rc = SyncReadFile(path, bytes)) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  QJsonObject object = SyncObject(bytes);
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  const QString name = QSysInfo::machineHostName();
  object.insert(QLatin1String(kSyncClientGuid), guid);
  object.insert(QLatin1String(kSyncClientName), name);
  const QFileInfo file(path);
  const int rc = HMPrivateFileWriter::WriteNow(file.absolutePath(), file.fileName(),
                                               QJsonDocument(object).toJson(QJsonDocument::Indented));
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  outGuid = guid;
  outName = name;
  return 0;
}

// Returns the result of updateSyncObjects alone; trouble with the client identity is logged and
// does not stop the pending objects from being queued. With hadCurrent false the backup's identity
// stays as it is.
int HMRestore::updateSync(const QString& installed, bool hadCurrent, const QString& currentName,
                          const QString& dataFolder) {
  if (installed.isEmpty() || !QFileInfo(installed).isFile()) {
    QVLogUTF8("No sync config file was preset in backup.\n");
  } else if (hadCurrent) {
    QString restoredName, oldGuid;
    // A failed read leaves restoredName empty, and the comparison below goes on with that.
    if (const int rc = parseSyncConfig(installed, restoredName, oldGuid)) QVLogEvent(rc, __FILE__, __LINE__);
    if (restoredName != currentName) {
      // A backup of another computer: this one becomes a client of its own, which takes the old
      // client's state over.
      QString newGuid, newName;
      if (updateSyncClient(installed, newGuid, newName) == 0) {
        QVLogUTF8("New sync client guid is %s.\n", qUtf8Printable(newGuid));
        SyncTrace(QStringLiteral("sync client %1").arg(newGuid));
        const int asked = QVDevivIzuvara::sharedInstance()->restoreClient(oldGuid, newGuid, newName);
        if (asked != 0) {
          // 1007 is kept out of the event log but still leads to the queued job.
          if (asked != 1007) QVLogEvent(asked, __FILE__, __LINE__);
          // Not now (signed out, offline, refused): the service takes it over when it next runs.
          QVDevivIzuvaraJobs jobs;
          int rc = QVDevivIzuvaraJobs::open(dataFolder, jobs);
          // Without an old guid there is no earlier client to take over, so no job is queued.
          if (rc == 0 && !oldGuid.isEmpty()) rc = jobs.queueRestoreFromBackup(oldGuid, newGuid, newName);
          if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
        }
      }
    }
  }
  const int rc = updateSyncObjects(nullptr, nullptr);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

void HMRestore::noteSyncObjects(const QStringList& updated, const QList<QVExploreKey>& removed) {
  std::lock_guard<std::mutex> lock(gSyncPendingLock);
  gSyncUpdated.append(updated);
  gSyncRemoved.append(removed);
}

int HMRestore::updateSyncObjects(QVExploreService* service, __QVProgress* progress) {
  (void)service;
  (void)progress;
  QStringList updated;
  QList<QVExploreKey> removed;
  {
    // The lists are swapped out under the lock and queued after it is released. The failure path
    // below calls noteSyncObjects, which takes the same non-recursive mutex and would deadlock if
    // it were still held here.
    std::lock_guard<std::mutex> lock(gSyncPendingLock);
    if (gSyncUpdated.isEmpty() && gSyncRemoved.isEmpty()) return 0;
    updated.swap(gSyncUpdated);
    removed.swap(gSyncRemoved);
  }
  QVDevivIzuvaraJobs jobs;
  int rc = QVDevivIzuvaraJobs::open(RestoreSyncDataFolder(), jobs);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // Still pending: a later call queues them.
    noteSyncObjects(updated, removed);
    return rc;
  }
  // A job that cannot be queued is logged and the loop goes on with the next object.
  for (const QString& guid : updated) {
    rc = jobs.queueStoreObject(guid);
    if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
    QVLogUTF8("Restore: Queued job to update %s.\n", qUtf8Printable(guid));
  }
  QVLogUTF8("Restore: Saved %d jobs to update sync objects.\n", int(updated.size()));
  for (const QVExploreKey& key : removed) {
    rc = jobs.queueDeleteObject(key);
    if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
    QVLogUTF8("Restore: Queued job to remove %s.\n", qUtf8Printable(key.show()));
  }
  QVLogUTF8("Restore: Saved %d jobs to remove sync objects.\n", int(removed.size()));
  return rc;
}

void HMRestore::pendingSyncObjectsForTesting(QStringList& updated, QList<QVExploreKey>& removed) {
  std::lock_guard<std::mutex> lock(gSyncPendingLock);
  updated = gSyncUpdated;
  removed = gSyncRemoved;
}

void HMRestore::clearPendingSyncObjectsForTesting() {
  std::lock_guard<std::mutex> lock(gSyncPendingLock);
  gSyncUpdated.clear();
  gSyncRemoved.clear();
}
