// The restore of a backup: the archive checked and unpacked beside the library while nothing
// changes, then the library swapped for it with every current part set aside and put back on
// any failure, and the program quit.
#include "HMRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "CBaseZipReader.h"
#include "HMHostConfig.h"
#include "HMRestoreDlg.h"
#include "HMSettings.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "QVNDSettingsStore.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

constexpr int kRestoreFailed = 1003;
constexpr int kRestoreNoRoom = 1079;
constexpr int kRestoreCancelled = 1007;

std::mutex gRestoreLock;
HMRestore::RestoreAsker gRestoreAsker;  // guarded by gRestoreLock, as are the next two
std::function<void()> gRestoreStop;
std::function<void()> gRestoreQuit;
std::atomic<int> gRestoreCalls{0};

QString RestoreText(const char* text) { return QCoreApplication::translate("HMRestore", text); }

void RestoreTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("restore: ") + line);
}

QString RestoreDataFolder() {
  return QDir::cleanPath(QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path());
}

// One part of the library and where its restored form lies in the unpacked folder.
struct RestorePart {
  QString live;      // the part now (a folder or a file)
  QString restored;  // its restored form (absent: the part is not restored)
  bool required = false;
};

// A part set aside: put back by the rollback.
struct RestoreAside {
  QString live;
  QString aside;  // empty when nothing lay at live before
};

// The backup's two databases, as they lie in the unpacked folder.
QString RestoreCatalogueEntry() { return QStringLiteral("ExploreService/catalog.sqlite"); }
QString RestoreSettingsEntry() {
  return QStringLiteral("NDService/") + QString::fromLatin1(QVNDSettingsStore::kDatabaseName);
}

// Whether both databases of the unpacked folder are there and sane: 0, or 1003 with the reason.
struct RestoreVerdict {
  int rc = 0;
  QString reason;
};
RestoreVerdict RestoreVerifyDatabases(const QString& folder) {
  const QString catalogue = QDir(folder).filePath(RestoreCatalogueEntry());
  bool sane = false;
  if (!QFileInfo(catalogue).isFile() ||
      QVExploreService::sharedInstance()->verifyDatabase(QVQtPath(catalogue), sane) != 0 || !sane) {
    QVLogUTF8("ExploreService database in backup failed sanity checks.\n");
    return {kRestoreFailed, RestoreText("The catalogue in the backup is missing or damaged.")};
  }
  const QString settings = QDir(folder).filePath(RestoreSettingsEntry());
  if (QVNDSettingsStore::verifyFile(settings, sane) != 0 || !sane) {
    QVLogUTF8("NDService database in backup failed sanity checks.\n");
    return {kRestoreFailed, RestoreText("The photo settings in the backup are missing or damaged.")};
  }
  return {};
}

bool RestoreExists(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

bool RestoreRemove(const QString& path) {
  const QFileInfo info(path);
  if (!RestoreExists(path)) return true;
  if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
  return QFile::remove(path);
}

// The private folder the archive is unpacked into: inside the product data folder, so that the
// swap is a rename on one volume. Removed with the object.
std::unique_ptr<QTemporaryDir> RestoreUnpackFolder(QString& reason) {
  const QString data = RestoreDataFolder();
  QDir().mkpath(data);
  auto folder = std::make_unique<QTemporaryDir>(QDir(data).filePath(QStringLiteral(".restore-XXXXXX")));
  if (!folder->isValid())
    reason = RestoreText("No folder for the restore could be made in %1.").arg(QDir::toNativeSeparators(data));
  return folder;
}

// After a swap: the next start looks for the restored catalogue's folders that lie elsewhere on
// this computer.
void RestoreLeaveRemapMark() {
  QFile mark(HMRestore::remapMarkPath());
  if (mark.open(QIODevice::WriteOnly)) mark.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

int HMRestore::restoreCount() { return gRestoreCalls.load(); }

void HMRestore::setServiceStopper(std::function<void()> stop, std::function<void()> quit) {
  std::lock_guard<std::mutex> lock(gRestoreLock);
  gRestoreStop = std::move(stop);
  gRestoreQuit = std::move(quit);
}

void HMRestore::setRestoreAskerForTesting(RestoreAsker asker) {
  std::lock_guard<std::mutex> lock(gRestoreLock);
  gRestoreAsker = std::move(asker);
}

int HMRestore::unpackBackup(const QString& archive, const QString& folder, QString& reason) {
  reason.clear();
  const QFileInfo info(archive);
  if (info.isSymLink() || !info.isFile()) {
    reason = RestoreText("%1 is not a backup file.").arg(QDir::toNativeSeparators(archive));
    return kRestoreFailed;
  }
  // Room for the unpacked library beside the current one (the swap is a rename on that volume).
  const qint64 needed = info.size() * 3;
  const qint64 available = QStorageInfo(folder).bytesAvailable();
  if (available >= 0 && needed > available) {
    QVLogUTF8("Not enough space to restore the backup. %lld needed; %lld available.\n", (long long)needed,
              (long long)available);
    reason = RestoreText("Not enough space on the default volume to restore the backup.");
    return kRestoreNoRoom;
  }
  RestoreTrace(QStringLiteral("unpacking"));
  CUnZipArchive* zip = new CUnZipArchive();
  CFStringRef cfArchive = QVQtCF::createString(archive);
  const bool opened = cfArchive && zip->openArchive(cfArchive);
  if (cfArchive) CFRelease(cfArchive);
  int rc = 0;
  if (!opened || zip->setFirstFileCurrent() != 0) {
    reason = RestoreText("%1 is not a backup that can be read (it may be incomplete or damaged).")
                 .arg(QDir::toNativeSeparators(archive));
    rc = kRestoreFailed;
  }
  // The bytes written in all stop at the reader's bound (64 times the archive, at least 1 GiB) and
  // before the disk runs short: a database compresses far more than three to one.
  zip->setWriteLimit(0);
  CFURLRef target = rc == 0 ? QVQtPathUtils::createURL(QVQtPath(folder, true)) : nullptr;
  int entries = 0;
  // The databases come first in a backup: once both are out, they are checked on a thread of their
  // own while the extras unpack (a damaged one stops the unpacking).
  std::future<RestoreVerdict> verifying;
  std::optional<RestoreVerdict> verdict;
  const auto databasesOut = [&folder] {
    return QFileInfo(QDir(folder).filePath(RestoreCatalogueEntry())).isFile() &&
           QFileInfo(QDir(folder).filePath(RestoreSettingsEntry())).isFile();
  };
  for (int step = 0; rc == 0 && step == 0; step = zip->setNextFileCurrent()) {
    if (++entries > kMaxEntries) {
      QVLogUTF8("Restore: the backup holds more than %d entries; the rest are left out.\n", kMaxEntries);
      break;
    }
    CFStringRef cfName = zip->getCurrentFileNameCopy();
    const QString name = cfName ? QVQtCF::toQString(cfName) : QString();
    if (cfName) CFRelease(cfName);
    uint64_t compressed = 0;
    uint32_t mode = 0;
    zip->getCurrentFileAttributes(&compressed, &mode);
    if (name.isEmpty() || name.contains(QChar(0)) || name.contains(QLatin1Char('\\')) || S_ISLNK(mode) ||
        name.endsWith(QLatin1Char('/')))
      continue;
    if (!verifying.valid() && !verdict && !name.startsWith(QLatin1String("ExploreService/")) &&
        !name.startsWith(QLatin1String("NDService/")) && databasesOut())
      verifying = std::async(std::launch::async, [folder] { return RestoreVerifyDatabases(folder); });
    if (verifying.valid() && verifying.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      verdict = verifying.get();
      if (verdict->rc != 0) break;  // a damaged database: the rest need not be unpacked
    }
    const int extracted = zip->extractCurrentFileInto(target);
    if (extracted == 1026) continue;  // a name that would leave the folder: left out
    if (extracted == EFBIG || extracted == ENOSPC) {
      reason = RestoreText("The backup unpacks to more than there is room for.");
      rc = kRestoreNoRoom;
    } else if (extracted != 0) {
      reason = RestoreText("%1 is damaged: %2 could not be read back.").arg(QDir::toNativeSeparators(archive), name);
      rc = kRestoreFailed;
    }
  }
  if (target) CFRelease(target);
  zip->Release();
  if (rc != 0) return rc;
  // Both databases must be there and sane before anything of the library moves.
  RestoreTrace(QStringLiteral("verifying"));
  if (!verdict) verdict = verifying.valid() ? verifying.get() : RestoreVerifyDatabases(folder);
  reason = verdict->reason;
  return verdict->rc;
}

int HMRestore::swapLibrary(const QString& folder, QString& reason) {
  const QString data = RestoreDataFolder();
  const QString settingsName = QString::fromLatin1(QVNDSettingsStore::kDatabaseName);
  const QString ndFolder = QDir(data).filePath(QStringLiteral("NDService"));
  QList<RestorePart> parts;
  parts.append({QDir(data).filePath(QStringLiteral("ExploreService/Core")),
                QDir(folder).filePath(QStringLiteral("ExploreService")), true});
  parts.append({QDir(ndFolder).filePath(settingsName), QDir(folder).filePath(QStringLiteral("NDService/") + settingsName),
                true});
  // The settings database's journal belongs to the database set aside, not to the restored one.
  for (const char* suffix : {"-wal", "-shm"})
    parts.append({QDir(ndFolder).filePath(settingsName + QLatin1String(suffix)), QString(), false});
  const QString sync = QDir(folder).filePath(QStringLiteral("ZelkSync.settings"));
  const QString liveSync = QDir(data).filePath(QStringLiteral("ZelkSync.settings"));
  const bool restoresSync = QFileInfo(sync).size() > 0;
  if (restoresSync) parts.append({liveSync, sync, false});
  // Whose computer's identity the library holds now, for the sync step after the swap.
  const bool hadSync = QFileInfo(liveSync).isFile();
  QString currentClient, currentGuid;
  if (hadSync && parseSyncConfig(liveSync, currentClient, currentGuid) != 0)
    QVLogUTF8("Restore: the current sync settings could not be read.\n");
  for (const QString& live : {extrasPath(), commonPath()}) {
    if (live.isEmpty()) continue;
    const QString restored = QDir(folder).filePath(QFileInfo(live).fileName());
    if (QFileInfo(restored).isDir()) parts.append({live, restored, false});
  }
  const QString stamp = QStringLiteral(".save-%1").arg(QCoreApplication::applicationPid());
  QList<RestoreAside> done;
  int rc = 0;
  for (const RestorePart& part : parts) {
    RestoreAside aside{part.live, QString()};
    if (RestoreExists(part.live)) {
      aside.aside = part.live + stamp;
      RestoreRemove(aside.aside);
      if (!QDir().rename(part.live, aside.aside)) {
        QVLogUTF8("Failed to rename existing %s.\n", qUtf8Printable(part.live));
        reason = RestoreText("%1 could not be set aside.").arg(QDir::toNativeSeparators(part.live));
        rc = kRestoreFailed;
        break;
      }
    }
    done.append(aside);
    if (part.restored.isEmpty()) continue;
    QDir().mkpath(QFileInfo(part.live).absolutePath());
    if (!QDir().rename(part.restored, part.live)) {
      QVLogUTF8("Failed to move the restored %s into place.\n", qUtf8Printable(part.live));
      reason = RestoreText("%1 could not be put in place.").arg(QDir::toNativeSeparators(part.live));
      rc = kRestoreFailed;
      break;
    }
  }
  if (rc == 0) {
    RestoreTrace(QStringLiteral("Restoring %1").arg(QString::fromLatin1(QVDevivIzuvara::kMarketingName)));
    rc = updateSync(restoresSync ? liveSync : QString(), hadSync, currentClient, data);
    if (rc != 0) reason = RestoreText("The cloud sync could not be brought in line with the backup.");
  }
  if (rc != 0) {
    QVLogUTF8("Restore from backup failed. Error %d. Rolling back.\n", rc);
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
      RestoreTrace(QStringLiteral("rollback ") + it->live);
      RestoreRemove(it->live);
      if (!it->aside.isEmpty() && !QDir().rename(it->aside, it->live))
        QVLogUTF8("Restore: %s could not be put back; it lies at %s.\n", qUtf8Printable(it->live),
                  qUtf8Printable(it->aside));
    }
    QVLogUTF8("Finished rolling back.\n");
    return rc;
  }
  for (const RestoreAside& aside : done)
    if (!aside.aside.isEmpty()) RestoreRemove(aside.aside);
  return 0;
}

int HMRestore::restore(QWidget* parent) {
  ++gRestoreCalls;
  HMSettings* settings = HMSettings::sharedInstance();
  QString archive;
  const QVQtPath last = settings->lastBackupLocation();
  if (!last.isEmpty() && QFileInfo(last.path()).isFile()) archive = last.path();
  RestoreAsker asker;
  std::function<void()> stop, quit;
  {
    std::lock_guard<std::mutex> lock(gRestoreLock);
    asker = gRestoreAsker;
    stop = gRestoreStop;
    quit = gRestoreQuit;
  }
  QWidget* window = parent ? parent : ZarvoMainWindow::activeWindow();
  bool accepted = false;
  if (asker) {
    accepted = asker(archive);
  } else {
    HMRestoreDlg dialog(window);
    QVQtPath chosen(archive);
    accepted = dialog.run(chosen);
    archive = chosen.path();
  }
  if (!accepted || archive.isEmpty()) return kRestoreCancelled;

  QString reason;
  const std::unique_ptr<QTemporaryDir> unpacked = RestoreUnpackFolder(reason);
  int rc = 0;
  if (!unpacked->isValid()) {
    rc = kRestoreFailed;
  } else {
    HMThreadedProgressCmd command;
    command.setCancelEnabled(false);
    rc = command.execute(
        RestoreText("Restoring Data"), true,
        [&](__QVProgress*) { return unpackBackup(archive, unpacked->path(), reason); }, window);
  }
  const QString product = HMHostConfig::sharedInstance()->productName();
  if (rc != 0) {
    // Nothing of the library changed: the program goes on.
    if (rc != kRestoreCancelled) QVLogEvent(rc, __FILE__, __LINE__);
    RestoreTrace(QStringLiteral("done %1 kept").arg(rc));
    ZarvoMessageBox::warning(window, RestoreText("Restoring Data Error"),
                             reason.isEmpty() ? RestoreText("Restore failed. Error %1.").arg(rc) : reason);
    return rc;
  }
  RestoreTrace(QStringLiteral("closing services"));
  if (stop) stop();
  RestoreTrace(QStringLiteral("copying backup"));
  rc = swapLibrary(unpacked->path(), reason);
  RestoreTrace(QStringLiteral("done %1").arg(rc));
  if (rc == 0) {
    RestoreLeaveRemapMark();
    ZarvoMessageBox::warning(window, RestoreText("Restoring Data"),
                             RestoreText("Restore successful. Please restart %1.").arg(product));
  } else {
    QVLogEvent(rc, __FILE__, __LINE__);
    ZarvoMessageBox::warning(window, RestoreText("Restoring Data Error"),
                             RestoreText("Restore failed. Your library is as it was. Please restart %1.").arg(product) +
                                 (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
  }
  if (quit) quit();
  return rc;
}

int HMRestore::restoreArchive(const QString& archive, bool checksOnly, QString& reason) {
  reason.clear();
  const std::unique_ptr<QTemporaryDir> unpacked = RestoreUnpackFolder(reason);
  int rc = unpacked->isValid() ? unpackBackup(archive, unpacked->path(), reason) : kRestoreFailed;
  if (rc == 0 && !checksOnly) {
    RestoreTrace(QStringLiteral("copying backup"));
    rc = swapLibrary(unpacked->path(), reason);
    if (rc == 0) RestoreLeaveRemapMark();
  }
  RestoreTrace(QStringLiteral("done %1%2").arg(rc).arg(rc != 0 || checksOnly ? QStringLiteral(" kept") : QString()));
  return rc;
}
