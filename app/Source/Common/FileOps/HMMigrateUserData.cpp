// The previous version's data carried over on the first start: its components checked on the main
// thread, then carried on a worker under the progress window.
#include "HMMigrateUserData.h"

#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "BRUtils.h"
#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMReadPreviousSettings.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// Returned for every way a file copy can fail here; the log carries just this number, so the
// failing step has to be found by going through MigrateCopyFile.
constexpr int kMigrateFailed = 1003;

QString MigrateText(const char* text) { return QCoreApplication::translate("HMMigrateUserData", text); }

void MigrateTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("migrate: ") + line);
}

// The folder previousDataFolder() takes its parent from, and the root the relative component files
// are resolved against on this version's side.
QString MigrateDataFolder() {
  return QDir::cleanPath(QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path());
}

// Copies the plain file from to the new file to: into a hidden file beside it (0600), flushed and
// renamed into place; never over a file there, never through a link. 0 or 1003.
int MigrateCopyFile(const QString& from, const QString& to) {
  const QFileInfo source(from);
  if (source.isSymLink() || !source.isFile()) return kMigrateFailed;
  // exists() follows a link and is false for a dangling one, so the link itself is asked about
  // too; otherwise a dangling link would pass as a free place.
  if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) return kMigrateFailed;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return kMigrateFailed;
  if (!QDir().mkpath(QFileInfo(to).absolutePath())) return kMigrateFailed;
  // The hidden file lies in the target's own folder because link() works within one volume only.
  // For "Settings.db" it is ".Settings.db.migrating".
  const QString hidden = QFileInfo(to).absolutePath() + QStringLiteral("/.") + QFileInfo(to).fileName() +
                         QStringLiteral(".migrating");
  const QByteArray hiddenName = QFile::encodeName(hidden);
  ::unlink(hiddenName.constData());
  // O_EXCL needs the unlink above: a hidden file left by an interrupted run would otherwise make
  // each later run fail here. With O_NOFOLLOW it also makes sure the bytes go into a file created
  // by this very call.
  const int fd = ::open(hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kMigrateFailed;
  bool ok = true;
  char buffer[1 << 16];
  // Reads up to 65536 bytes a pass until read() gives 0, the end of the file; a negative count is
  // a read error and must not be taken for the end.
  for (qint64 n; ok && (n = in.read(buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ok = false;
      break;
    }
    // write() may take fewer bytes than offered, so done moves on by what was taken and the rest
    // is offered again. With n = 65536 and a first write of 40000, the next one offers 25536.
    for (qint64 done = 0; ok && done < n;) {
      const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
      // A signal that interrupts the write before any byte went out is no failure: the same bytes
      // are offered again.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
  }
  // Flushed before it gets its final name, so that a crash cannot leave a target under that name
  // whose contents never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // close() stands first so that the descriptor is closed even when ok is already false; its own
  // failure counts as well, since a late write error can show there.
  ok = ::close(fd) == 0 && ok;
  // link() puts the file in place only where nothing lies: a file made there meanwhile is kept.
  ok = ok && ::link(hiddenName.constData(), QFile::encodeName(to).constData()) == 0;
  ::unlink(hiddenName.constData());
  return ok ? 0 : kMigrateFailed;
}

// The file of a component copied with its write-ahead log (a database's last commits lie there):
// the log first, the file after; neither left behind when one fails.
int MigrateCopyWithLog(const QString& from, const QString& to) {
  int rc = 0;
  const QString wal = from + QStringLiteral("-wal");
  if (QFileInfo(wal).isFile() && !QFileInfo(to + QStringLiteral("-wal")).exists())
    rc = MigrateCopyFile(wal, to + QStringLiteral("-wal"));
  // The database file goes last because its presence is what gatherMigrationRequirements() looks
  // at: as long as it is missing, the component counts as not carried and is tried again.
  if (rc == 0) rc = MigrateCopyFile(from, to);
  if (rc != 0) QFile::remove(to + QStringLiteral("-wal"));
  return rc;
}

// Gives the folder that holds the cache folder when path ends in the cache's name, and path itself
// otherwise, so that callers can work with the parent whichever form a setting has.
QString MigrateWithoutCacheName(const QString& path) {
  const QString name = BRUtils::getBrowseDiskCacheFolderName();
  return QFileInfo(path).fileName() == name ? QFileInfo(path).absolutePath() : path;
}

}  // namespace

// A component with a file is copied by the general path; one with an empty file is told apart by
// its id in gatherMigrationRequirements() and migrateComponent(), so a new one without a file
// needs a branch in both. The names are only marked for translation here: MigrateText() translates
// them for the window, while the report uses them as they stand.
HMMigrateUserData::HMMigrateUserData(ZarvoProgressMgr* progress) : fProgress(progress) {
  // In the order they are carried; the smart albums live in the catalogue and come with it.
  fComponents = {
      {kPhotoSettings, QT_TRANSLATE_NOOP("HMMigrateUserData", "Photo Settings"), QStringLiteral("NDService/Settings.db")},
      {kPreferenceSettings, QT_TRANSLATE_NOOP("HMMigrateUserData", "Preference Settings"), QString()},
      {kDiskCache, QT_TRANSLATE_NOOP("HMMigrateUserData", "Disk Cache"), QString()},
      {kRetouchCache, QT_TRANSLATE_NOOP("HMMigrateUserData", "Retouch Cache"), QString()},
      {kPhotoCatalog, QT_TRANSLATE_NOOP("HMMigrateUserData", "Photo Catalog"),
       QStringLiteral("ExploreService/Core/catalog.sqlite")},
      {kCorruptFilesLog, QT_TRANSLATE_NOOP("HMMigrateUserData", "Corrupt Files Log Migration"),
       QStringLiteral("CorruptFiles.log")},
      {kSmartAlbums, QT_TRANSLATE_NOOP("HMMigrateUserData", "Smart Albums"), QString()},
      {kCloudSettings, QT_TRANSLATE_NOOP("HMMigrateUserData", "Cloud Settings"), QStringLiteral("ZelkSync.settings")},
  };
}

// The sibling of this version's data folder named after the product and the previous version, as
// in "<parent>/<name> <previous>". Empty when the product, its name or a folder is unknown, which
// migrateData() takes as no previous files.
QString HMMigrateUserData::previousDataFolder() {
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  const QString ours = MigrateDataFolder();
  if (!product || ours.isEmpty()) return QString();
  const QString name = QVQtCF::toQString(QVProductGetName(product));
  const QString previous = QVQtCF::toQString(kQVPreviousProductVersionNumber);
  if (name.isEmpty() || previous.isEmpty()) return QString();
  return QDir(QFileInfo(ours).absolutePath()).filePath(name + QLatin1Char(' ') + previous);
}

QString HMMigrateUserData::componentName(int id) {
  // The list is filled by the constructor, so a temporary object supplies it; the loop's reference
  // to its member keeps that object alive until the loop ends. An unknown id, 0 included, gives an
  // empty name.
  for (const Component& c : HMMigrateUserData(nullptr).fComponents)
    if (c.id == id) return MigrateText(c.name);
  return QString();
}

// Works out the move without touching the disk's contents; moveDiskCache() carries it out later on
// the worker. The out parameters are written only when the answer is true.
bool HMMigrateUserData::checkDiskCache(QString& outFrom, QString& outTo) const {
  HMSettings* settings = HMSettings::sharedInstance();
  const HMReadPreviousSettings* previous = HMReadPreviousSettings::sharedInstance();
  if (!settings || !previous) return false;
  const QString old = QDir::cleanPath(previous->browseDiskCacheLocation().path());
  // A location that was never set cleans to an empty path or ".", and neither may be taken for a
  // cache folder. A link is refused because renaming it would move the link and not the cache.
  if (old.isEmpty() || old == QLatin1String(".") || !QFileInfo(old).isDir() || QFileInfo(old).isSymLink()) return false;
  const QString cacheName = BRUtils::getBrowseDiskCacheFolderName();
  const QString default2022 = QDir::cleanPath(HMReadPreviousSettings::DefaultBrowseCachePath2019().path());
  QString destination = QDir::cleanPath(settings->browseDiskCacheLocation().path());
  QString target = destination;
  bool custom = false;
  // A cache under the previous version's default place goes to the location this version's
  // settings name; one elsewhere stays near where the user put it. For "/Vol/Mine/<cache name>"
  // the parent is "/Vol/Mine" and the cache ends up in "/Vol/Mine/BMCacheFolder/<cache name>".
  if (default2022.isEmpty() || !old.startsWith(default2022)) {
    // A folder of the user's own: the cache moves into a folder beside it of this version's.
    const QString parent = MigrateWithoutCacheName(old);
    target = parent;
    const QString folder = QDir(parent).filePath(QStringLiteral("BMCacheFolder"));
    destination = QFileInfo::exists(folder) ? QVQtPathUtils::createPathWithUniqueName(QVQtPath(parent, true),
                                                                                     QStringLiteral("BMCacheFolder"), false)
                                                  .path()
                                            : folder;
    custom = true;
  }
  // The cache folder itself need not exist yet, so the write and space checks are made on the
  // folder meant to hold it.
  target = MigrateWithoutCacheName(target);
  if (target.isEmpty() || !HMUtils::isPathWriteable(target)) {
    QVLogUTF8("Migrating Browse cache location failed because new Browse cache location %s is not writable.\n",
              qUtf8Printable(target));
    return false;
  }
  uint64_t freeBytes = 0;
  // The configured size is in units of 1048576 bytes: 2048 asks for 2147483648 bytes free. A
  // negative size is raised to 0 first, as the unsigned conversion would turn it into a huge
  // demand.
  const uint64_t wanted = uint64_t(std::max(0, settings->browseDiskCacheSize())) * 1048576u;
  // Free space that cannot be found out counts as too little, so the cache then stays where it is.
  if (HMPreviewCaches::defaultFreeBytes()(target, &freeBytes) != 0 || freeBytes < wanted) {
    QVLogUTF8("Migrating Browse cache location failed because new Browse cache location %s doesn't have enough free "
              "space to move the cache.\n",
              qUtf8Printable(target));
    return false;
  }
  // A custom destination is the enclosing BMCacheFolder at this point, so the cache's name is
  // always added; a location from the settings gets it only when it doesn't end in it already.
  if (custom || QFileInfo(destination).fileName() != cacheName) destination = QDir(destination).filePath(cacheName);
  // rename() would silently replace an empty folder at the destination, so anything lying there,
  // even a dangling link, calls the move off.
  if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) return false;
  outFrom = old;
  outTo = destination;
  return true;
}

// Returns 0 on every path, so the cache can never stop the components after it. Whether it moved
// shows in fSettingsDiskCache alone, which is filled only after the rename has succeeded.
int HMMigrateUserData::moveDiskCache() {
  // Previews are made again from the photos: a cache that cannot move is left where it is (the
  // preferences name it) rather than hold the start back.
  const QString parent = QFileInfo(fDiskCacheTo).absolutePath();
  if (!QDir().mkpath(parent)) {
    QVLogUTF8("Migrating Browse cache failed with unable to create folder %s.\n", qUtf8Printable(parent));
    return 0;
  }
  // A rename: the cache stays on its volume.
  if (::rename(QFile::encodeName(fDiskCacheFrom).constData(), QFile::encodeName(fDiskCacheTo).constData()) != 0) {
    QVLogUTF8("Migrating Browse cache failed with unable to move cache from %s to %s: %s.\n",
              qUtf8Printable(fDiskCacheFrom), qUtf8Printable(fDiskCacheTo), std::strerror(errno));
    return 0;
  }
  // The previous version finds its folder where it left it, empty.
  if (!QFileInfo::exists(fDiskCacheFrom) && !QDir().mkpath(fDiskCacheFrom))
    QVLogUTF8("Migrating Browse cache failed with unable to create folder %s.\n", qUtf8Printable(fDiskCacheFrom));
  fSettingsDiskCache = fDiskCacheTo;
  return 0;
}

// Decides for each component whether it is carried and records it as a bit in fNeeded: photo
// settings (1) and catalogue (16) give 17. The results set here stand for the components left out;
// migrateComponents() overwrites those of the components it carries.
int HMMigrateUserData::gatherMigrationRequirements() {
  fNeeded = 0;
  fResults.clear();
  const QString old = previousDataFolder(), ours = MigrateDataFolder();
  for (const Component& c : fComponents) {
    bool needed = false;
    QString result = QStringLiteral("absent");
    if (!c.file.isEmpty()) {
      const QString from = QDir(old).filePath(c.file), to = QDir(ours).filePath(c.file);
      // Links are not followed: a linked file of the previous version is reported as absent.
      if (QFileInfo(from).isFile() && !QFileInfo(from).isSymLink()) {
        // This version's own is never replaced.
        needed = !QFileInfo::exists(to) && !QFileInfo(to).isSymLink();
        if (!needed) result = QStringLiteral("kept");
      }
    } else if (c.id == kPreferenceSettings) {
      // When the check itself fails, the preferences are treated as not needing to be carried, and
      // the migration goes on.
      if (HMReadPreviousSettings::checkNeedToMigrateUserData(needed) != 0) needed = false;
    } else if (c.id == kDiskCache) {
      needed = checkDiskCache(fDiskCacheFrom, fDiskCacheTo);
      if (!needed && HMReadPreviousSettings::sharedInstance()) result = QStringLiteral("kept");
    } else if (c.id == kSmartAlbums) {
      result = QStringLiteral("in catalogue");
    }
    // The retouch cache of this version is rebuilt from the settings: nothing of it to carry.
    if (needed) fNeeded |= c.id;
    fResults.insert(c.id, result);
  }
  return 0;
}

// Picks the way a component is carried: by its file if it has one, otherwise by its id. Ids
// without a way of their own give 0.
int HMMigrateUserData::migrateComponent(const Component& c) {
  if (!c.file.isEmpty())
    return MigrateCopyWithLog(QDir(previousDataFolder()).filePath(c.file), QDir(MigrateDataFolder()).filePath(c.file));
  if (c.id == kDiskCache) return moveDiskCache();
  // Calling through the blocking connection from the main thread itself would deadlock, so that
  // case, a run without a progress window, calls directly.
  if (c.id != kPreferenceSettings) return 0;
  // The settings are the user-interface thread's.
  if (QThread::currentThread() == qApp->thread()) return HMReadPreviousSettings::migrateUserData();
  int rc = 0;
  // The worker waits here until the main thread has run the call, which is why rc may be captured
  // by reference. The main thread must be handling events meanwhile, or the wait never ends.
  QMetaObject::invokeMethod(
      qApp, [&rc] { rc = HMReadPreviousSettings::migrateUserData(); }, Qt::BlockingQueuedConnection);
  return rc;
}

int HMMigrateUserData::migrateComponents() {
  fStatus = 0;
  fFailed = 0;
  for (const Component& c : fComponents) {
    const QString name = MigrateText(c.name);
    const QString stage = MigrateText("Migrating %1...").arg(name);
    // The stage is noted and shown before the bit is tested, so components with nothing to carry
    // appear in the window and in stages() too.
    fStages << stage;
    if (fProgress) fProgress->beginStage(0, stage, 0);
    // With fNeeded at 17, id 16 gives 16 and is carried, while id 4 gives 0 and keeps the result
    // of the check.
    if (!(fNeeded & c.id)) continue;
    const int rc = migrateComponent(c);
    fResults.insert(c.id, rc != 0                      ? QString::number(rc)
                          : c.id == kDiskCache          ? (fSettingsDiskCache.isEmpty() ? QStringLiteral("kept")
                                                                                        : QStringLiteral("moved"))
                          : c.id == kPreferenceSettings ? QStringLiteral("carried")
                                                        : QStringLiteral("copied"));
    if (rc != 0) {
      // 1007 is kept out of the event log but is still a failure: it stops the loop and is
      // returned like any other code.
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      QVLogUTF8("Migrating user data for component %s failed with error code %d.\n", qUtf8Printable(name), rc);
      fStatus = rc;
      fFailed = c.id;
      // Files copied before the failure stay; the next start finds them in this version's folder
      // and reports them as kept.
      break;
    }
  }
  return fStatus;
}

// Runs the components on a worker so that the main thread can keep the window alive and answer the
// blocking call for the preferences.
int HMMigrateUserData::moveUserData() {
  if (!fProgress) return migrateComponents();
  fProgress->setTitle(MigrateText("Migrating user data to new version"));
  const int handle = fProgress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  fProgress->setCancelVisible(false);
  fProgress->setCancelEnabled(false);
  std::thread worker([this, handle] {
    migrateComponents();
    fProgress->endProgress(handle);
  });
  fProgress->runProgressIndeterminate(MigrateText("Migrating user data"), handle);
  // The worker uses this object and writes fStatus, fFailed, fResults and fStages without a lock;
  // only after the join may they be read here and in migrateData().
  worker.join();
  fProgress->endProgress(handle);
  return fStatus;
}

int HMMigrateUserData::migrateData() {
  fReport.clear();
  fStages.clear();
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings->dataMigrationFromPreviousVersionFinished() != 0) return 0;
  const QString old = previousDataFolder();
  // Either the previous preferences store or one of the component files is enough to go on; a
  // previous data folder that is a link is not searched.
  bool anything = HMReadPreviousSettings::sharedInstance() != nullptr;
  if (!old.isEmpty() && QFileInfo(old).isDir() && !QFileInfo(old).isSymLink())
    for (const Component& c : fComponents)
      anything = anything || (!c.file.isEmpty() && QFileInfo(QDir(old).filePath(c.file)).isFile());
  if (!anything) {
    // A first start without a previous version: nothing to carry, nothing to ask.
    MigrateTrace(QStringLiteral("none"));
    settings->setDataMigrationFromPreviousVersionFinished(1);
    settings->writeSettings();
    return 0;
  }
  // Must come before moveUserData(): the worker only reads fNeeded and the cache paths, and they
  // have to be settled before it starts.
  gatherMigrationRequirements();
  fSettingsDiskCache.clear();
  const int rc = moveUserData();
  for (const Component& c : fComponents) {
    const QString line = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name), fResults.value(c.id));
    fReport << line;
    MigrateTrace(line);
    // Later components were not attempted, so their entries would mislead. After a run without a
    // failure fFailed is 0, which is no component's id, and the whole list is reported.
    if (c.id == fFailed) break;
  }
  // The moved cache is where the browse previews are kept from now on (after the preferences,
  // which name the previous version's folder).
  if (rc == 0 && !fSettingsDiskCache.isEmpty()) settings->setBrowseDiskCacheLocation(QVQtPath(fSettingsDiskCache, true));
  if (rc != 0) {
    ZarvoMessageBox::warning(nullptr, MigrateText("Data Migration Failed"),
                             MigrateText("The %1 of the previous version could not be carried over. %2 will try "
                                         "again at its next start.")
                                 .arg(componentName(fFailed), HMHostConfig::sharedInstance()->productName()));
    return rc;
  }
  // Set last, once the new cache location is in the settings, so that one write stores both.
  settings->setDataMigrationFromPreviousVersionFinished(1);
  settings->writeSettings();
  return 0;
}
