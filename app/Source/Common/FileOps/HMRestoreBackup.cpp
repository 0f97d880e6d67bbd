// The backup of the user's data: the dialog's answer, the archive written on a worker under a
// progress window, complete or not at all, and what the settings remember of it.
#include "HMRestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "CBaseZipWriter.h"
#include "HMBackupDlg.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVProduct.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Packs the catalogue, settings database, sync store and asset folders into one zip, and runs the
// dialog and the quit reminder that lead to it. promptForBackup calls backupGUI once the interval
// has passed; backupGUI gets the folder and days from the dialog or a test's asker; backup runs
// createBackup under a progress window and shows a failure. Inside createBackup, rc carries the
// first failure past the remaining stages to a common ending that resumes the sync, closes the zip
// and removes an incomplete file. The time of the last backup moves on success or dismissal, not
// on failure.
const QString HMRestore::kBackupExtension = QStringLiteral("qvbackup");

namespace {

constexpr int kBackupFailed = 1003;
constexpr int kBackupTaken = 1026;
constexpr int kBackupCancelled = 1007;

std::mutex gBackupAskerLock;
HMRestore::BackupAsker gBackupAsker;  // guarded by gBackupAskerLock
// Counts the calls of backupGUI, dismissed and failed ones included.
std::atomic<int> gBackupCalls{0};

QString BackupText(const char* text) { return QCoreApplication::translate("HMRestore", text); }

void BackupTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("backup: ") + line);
}

void BackupStage(__QVProgress* progress, const char* name, int count) {
  if (!progress) return;
  CFStringRef text = QVQtCF::createString(BackupText(name));
  QVProgressDoProgressBeginStage(progress, 0, text, count);
  if (text) CFRelease(text);
}

// The folder of a product support kind of the edition, user scope, not made.
QString BackupSupportFolder(QVProductSupportType type) {
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  if (!product) return QString();
  CFURLRef url = nullptr;
  if (QVProductGetSupportURLCopy(product, true, type, nullptr, false, &url) != 0 || !url) return QString();
  const QString path = QVQtPathUtils::pathFromURL(url);
  // The Copy call hands over a reference, which is given back once the path has been taken from
  // it.
  CFRelease(url);
  return QDir::cleanPath(path);
}

// The archive being written and why it failed.
class BackupWriter {
 public:
  explicit BackupWriter(QVZipArchive* zip) : fZip(zip) {}
  // Adds bytes under name: 0 or 1003.
  int add(const QString& name, const QByteArray& bytes) {
    CFStringRef cfName = QVQtCF::createString(name);
    // The -102 covers a name that could not be made into a CFString. Whatever the code, callers
    // see it as kBackupFailed.
    const int rc = cfName ? fZip->addToArchive(cfName, bytes.constData(), CFIndex(bytes.size())) : -102;
    if (cfName) CFRelease(cfName);
    if (rc != 0) {
      reason = BackupText("The backup could not be written.");
      return kBackupFailed;
    }
    return 0;
  }
  // Adds the file at path under name (read whole; a file that cannot be read fails the backup).
  int addFile(const QString& name, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      reason = BackupText("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
      return kBackupFailed;
    }
    return add(name, file.readAll());
  }
  // Adds the plain files of folder under prefix (below it too when recursive); links and empty
  // folders leave nothing. A folder that does not exist adds nothing.
  int addFolder(const QString& prefix, const QString& folder, bool recursive,
                const std::function<bool(const QString&)>& skip = {}) {
    // Returning 0 keeps a library without this folder from failing the whole backup.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 0;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    // All paths are collected and sorted before any is added, so the order of the entries does not
    // depend on the order in which the file system lists them.
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort(Qt::CaseInsensitive);
    for (const QString& path : files) {
      const QFileInfo info(path);
      // Linked folders are not walked into (the iterator follows no link); a linked file is skipped.
      if (info.isSymLink() || !info.isFile()) continue;
      // Entry names are the prefix plus the path below folder: with the prefix "Extras 2023", the
      // file "Luts/a.cube" becomes "Extras 2023/Luts/a.cube". The skip test sees the part without
      // the prefix.
      const QString relative = root.relativeFilePath(path);
      if (skip && skip(relative)) continue;
      if (const int rc = addFile(prefix + QLatin1Char('/') + relative, path)) return rc;
    }
    return 0;
  }
  QString reason;

 private:
  // Borrowed: createBackup makes the archive, closes it and releases it.
  QVZipArchive* fZip;
};

// The catalogue's own files of its folder: the database, not its journal (the pause leaves the
// database complete on its own).
bool BackupSkipsJournal(const QString& name) {
  // SQLite names these files after the database: "x.db" has "x.db-wal", "x.db-shm" or
  // "x.db-journal" beside it, so testing the ending is enough.
  return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
         name.endsWith(QLatin1String("-journal"));
}

}  // namespace

QString HMRestore::createFilename(const QDateTime& when) {
  const QDate day = when.date();
  const QTime time = when.time();
  // Each number is padded to two digits: 5 March 2024 at 9:07 gives "Zelk Backup 240305
  // 0907.qvbackup". Seconds are not in the name, which is why archivePath has to deal with two
  // backups in one minute.
  return QStringLiteral("Zelk Backup %1%2%3 %4%5.%6")
      .arg(day.year() - 2000, 2, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(kBackupExtension);
}

QString HMRestore::archivePath(const QString& folder, const QDateTime& when) {
  const QString name = createFilename(when);
  // The extra 1 is the full stop, leaving for example "Zelk Backup 240305 0907".
  const QString stem = name.left(name.size() - kBackupExtension.size() - 1);
  QString path = QDir(folder).filePath(name);
  // The link test is needed because exists() follows links and says false for one whose target is
  // gone, while the exclusive open in createBackup would still refuse that name. The first free
  // number from 2 upwards is taken.
  for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
    path = QDir(folder).filePath(QStringLiteral("%1 %2.%3").arg(stem).arg(n).arg(kBackupExtension));
  return path;
}

QString HMRestore::extrasPath() { return BackupSupportFolder(kQVProductSupportContent); }

QString HMRestore::commonPath() { return BackupSupportFolder(kQVProductSupportCommon); }

void HMRestore::setBackupAskerForTesting(BackupAsker asker) {
  std::lock_guard<std::mutex> lock(gBackupAskerLock);
  gBackupAsker = std::move(asker);
}

int HMRestore::backupCount() { return gBackupCalls.load(); }

int HMRestore::createBackup(const QString& path, __QVProgress* progress, QString& reason) {
  reason.clear();
  // The same encoded name serves the open, the unlink and the chmod, so all three act on one file.
  const QByteArray native = QFile::encodeName(path);
  // The name is taken now, private and empty: the writer's finished archive replaces it.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Copied at once, because the calls that build the message may change errno.
    const int err = errno;
    reason = BackupText("The backup could not be made in %1: %2")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), QString::fromLocal8Bit(std::strerror(err)));
    // O_EXCL makes the open fail with EEXIST when something already has the name. This return
    // comes before the clean-up that unlinks, so that file is left untouched.
    const int rc = err == EEXIST ? kBackupTaken : kBackupFailed;
    BackupTrace(QStringLiteral("done %1 %2").arg(rc).arg(path));
    return rc;
  }
  ::close(fd);
  QVZipArchive* zip = new QVZipArchive();
  BackupWriter writer(zip);
  // From here on failures are kept in rc and nothing returns early; otherwise the sync could stay
  // paused and the empty file at path would remain.
  int rc = 0;
  CFStringRef cfPath = QVQtCF::createString(path);
  if (!cfPath || !zip->openArchive(cfPath, true)) {
    reason = BackupText("The backup could not be made in %1.").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    rc = kBackupFailed;
  }
  if (cfPath) CFRelease(cfPath);

  const QString data = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  if (rc == 0) {
    BackupStage(progress, "Pausing Services", 0);
    if (sync) sync->setPaused(true);
    BackupStage(progress, "Backing up Database", 5);
  }
  // The catalogue, paused while its file is read.
  if (rc == 0) {
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    QString folder;
    // A running catalogue says where its database is; otherwise its folder below the product data
    // folder is used.
    if (catalogue && QVExploreService::sRunning && !catalogue->databasePath().isEmpty())
      folder = QFileInfo(catalogue->databasePath()).absolutePath();
    else
      folder = QDir(data).filePath(QStringLiteral("ExploreService/Core"));
    // Remembers whether the pause took effect, so that resume answers only a pause that succeeded.
    // The resume comes before rc is acted on, so a failed read does not leave the catalogue
    // paused.
    const bool paused = catalogue && QVExploreService::sRunning && catalogue->pause() == 0;
    rc = writer.addFolder(QStringLiteral("ExploreService"), folder, false, BackupSkipsJournal);
    if (paused) catalogue->resume();
    if (progress) QVProgressDoProgressUpdateStage(progress, 1);
  }
  // The settings database: a copy taken between two of its writes.
  if (rc == 0) {
    QVNDService* settings = QVNDService::sharedInstance();
    const QString live = settings->settingsDatabasePath();
    // The temporary folder lies in the product data folder under a unique name and is deleted with
    // the copy at the end of this block, after addFile has read it. The entry keeps the live
    // database's file name.
    QTemporaryDir aside(QDir(data).filePath(QStringLiteral(".backup-XXXXXX")));
    if (!live.isEmpty() && aside.isValid()) {
      const QString copy = aside.filePath(QFileInfo(live).fileName());
      rc = settings->snapshotDatabase(copy);
      if (rc == 0) rc = writer.addFile(QStringLiteral("NDService/") + QFileInfo(live).fileName(), copy);
      else reason = BackupText("The settings database could not be copied.");
    } else if (!live.isEmpty()) {
      reason = BackupText("No room for the settings database's copy in %1.").arg(QDir::toNativeSeparators(data));
      rc = kBackupFailed;
    }
    if (progress) QVProgressDoProgressUpdateStage(progress, 2);
  }
  // The cloud sync's store and settings (an empty entry when there are none).
  if (rc == 0) {
    const QString store = QVDevivIzuvara::getDatastoreName();
    if (!store.isEmpty()) rc = writer.addFolder(store, QDir(data).filePath(store), false);
    if (rc == 0) {
      QFile file(QDir(data).filePath(QStringLiteral("ZelkSync.settings")));
      QByteArray bytes;
      // A link is not followed: like a missing file it leaves bytes empty, and the entry is
      // written all the same.
      if (!QFileInfo(file.fileName()).isSymLink() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
      rc = writer.add(QStringLiteral("ZelkSync.settings"), bytes);
    }
    if (progress) QVProgressDoProgressUpdateStage(progress, 3);
  }
  // The extras and the common assets, each under its own folder's name.
  for (const QString& folder : {extrasPath(), commonPath()}) {
    // It is continue rather than break so that an edition without an extras folder still gets its
    // common folder. After a failure both are passed over.
    if (rc != 0 || folder.isEmpty()) continue;
    rc = writer.addFolder(QFileInfo(folder).fileName(), folder, true);
    if (progress) QVProgressDoProgressUpdateStage(progress, 4);
  }
  // Done whatever rc is, so a failed stage does not leave the sync paused.
  if (sync) sync->setPaused(false);
  const int closed = zip->isOpen() ? zip->closeArchive() : 0;
  zip->Release();
  // The code from closing counts only when every stage went well, so an earlier failure keeps its
  // own code and reason.
  if (rc == 0 && closed != 0) {
    reason = BackupText("The backup could not be completed in %1 (is the disk full?).")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    rc = kBackupFailed;
  }
  if (rc == 0 && reason.isEmpty() && !writer.reason.isEmpty()) reason = writer.reason;
  if (rc != 0) {
    // A reason set by a stage itself, such as the failed database copy, comes first; otherwise the
    // writer's reason is used, such as the name of a file that could not be read.
    if (reason.isEmpty()) reason = writer.reason;
    // What stands at path is the empty file taken at the start (the writer puts the archive there
    // only when it completes): it goes.
    ::unlink(native.constData());
    QVLogEvent(rc, __FILE__, __LINE__);
  } else {
    ::chmod(native.constData(), 0600);
  }
  BackupTrace(QStringLiteral("done %1 %2").arg(rc).arg(path));
  return rc;
}

int HMRestore::backup(const QString& path, QWidget* parent, QString* outReason) {
  QString reason;
  HMThreadedProgressCmd command;
  // createBackup does not look for a cancel between its stages, so the window offers none.
  command.setCancelEnabled(false);
  // The lambda captures path and reason by reference, so both must live until execute returns;
  // reason is read only after that.
  const int rc = command.execute(
      BackupText("Creating Backup"), true,
      [&](__QVProgress* progress) {
        if (progress) {
          CFStringRef title = QVQtCF::createString(BackupText("Creating Backup"));
          QVProgressSetTitle(progress, title);
          if (title) CFRelease(title);
        }
        return createBackup(path, progress, reason);
      },
      parent);
  if (outReason) *outReason = reason;
  if (rc != 0) {
    BackupTrace(QStringLiteral("error shown"));
    // When no stage left a reason, the message names the code, as in "The backup failed (error
    // 1003)."
    ZarvoMessageBox::warning(parent, BackupText("Backup Error"),
                             reason.isEmpty() ? BackupText("The backup failed (error %1).").arg(rc) : reason);
  }
  return rc;
}

int HMRestore::backupGUI(QWidget* parent) {
  ++gBackupCalls;
  HMSettings* settings = HMSettings::sharedInstance();
  QString folder = settings->backupLocation().path();
  int days = settings->backupReminder();
  BackupAsker asker;
  {
    // The asker is copied under the lock and called after it is released, so it may itself call
    // setBackupAskerForTesting without a deadlock.
    std::lock_guard<std::mutex> lock(gBackupAskerLock);
    asker = gBackupAsker;
  }
  bool accepted = false;
  if (asker) {
    if (folder.isEmpty()) folder = QVQtPathUtils::picturesPath().path();
    accepted = asker(folder, days);
  } else {
    HMBackupDlg dialog(parent ? parent : ZarvoMainWindow::activeWindow());
    QVQtPath chosen(folder, true);
    accepted = dialog.run(chosen, days);
    folder = chosen.path();
  }
  // The interval is stored even when the dialog is dismissed, so setting it to 0 there and closing
  // the dialog ends the reminders.
  settings->setBackupReminder(days);
  if (!accepted) {
    // Dismissed: asked again after a full interval.
    settings->setLastBackup(QDateTime::currentDateTime());
    settings->writeSettings();
    return kBackupCancelled;
  }
  // Stored before the archive is written, so the chosen folder is remembered even if the backup
  // fails.
  settings->setBackupLocation(QVQtPath(folder, true));
  settings->writeSettings();
  const QString path = archivePath(folder, QDateTime::currentDateTime());
  const int rc = backup(path, parent);
  // Returning here leaves the last backup's time unchanged, so after a failure a reminder that was
  // due is still due at the next quit.
  if (rc != 0) return rc;
  settings->setLastBackupLocation(QVQtPath(path));
  settings->setLastBackup(QDateTime::currentDateTime());
  settings->writeSettings();
  return 0;
}

int HMRestore::promptForBackup(QWidget* parent) {
  HMSettings* settings = HMSettings::sharedInstance();
  const int days = settings->backupReminder();
  if (days <= 0) return 0;
  const QDateTime last = settings->lastBackup();
  const QDateTime now = QDateTime::currentDateTime();
  if (!last.isValid()) {
    settings->setLastBackup(now);
    settings->writeSettings();
    return 0;
  }
  // Calendar dates are compared, not 24-hour spans: with an interval of 1, a backup at 23:50 is
  // due again at 00:10. With 7, one made on 1 March is due from 8 March. A clock set back gives a
  // negative count and no question.
  if (last.date().daysTo(now.date()) < days) return 0;
  BackupTrace(QStringLiteral("reminder"));
  const int rc = backupGUI(parent);
  if (rc != 0 && rc != kBackupCancelled) QVLogEvent(rc, __FILE__, __LINE__);
  // A dismissal is the user's answer, not an error, so the caller gets 0 for it.
  return rc == kBackupCancelled ? 0 : rc;
}
