// The backup of the user's data with the real catalogue and settings service: the archive's name
// and a second one within the minute; what the archive holds (the catalogue and a copy of the
// settings database that read back, the empty cloud settings, the extras with their folders,
// nothing linked, no "Core" level) written 0600 with no part left beside it; the reminder's days
// (a table); the command's
// settings after a backup, a dismissed dialog and a folder that cannot be written ("Backup Error",
// nothing left, "LastBackup" unchanged).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "CBaseZipReader.h"
#include "HMRestore.h"
#include "HMSettings.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

// Missing parent folders are made first, so a caller can name a nested path at once. A file
// already there is replaced, and a failed open or a short write gives false.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of the archive at path with its bytes.
QMap<QString, QByteArray> Entries(const QString& path) {
  // The map stays empty when the archive cannot be opened, and a name held twice keeps only its
  // last bytes, since insert replaces.
  QMap<QString, QByteArray> out;
  CUnZipArchive* zip = new CUnZipArchive();
  CFStringRef cfPath = QVQtCF::createString(path);
  if (zip->openArchive(cfPath)) {
    // The walk stops at the first non-zero code, so a broken archive looks like a shorter one;
    // callers therefore check that the entries they need are present.
    for (int rc = zip->setFirstFileCurrent(); rc == 0; rc = zip->setNextFileCurrent()) {
      CFStringRef name = zip->getCurrentFileNameCopy();
      QByteArray bytes;
      char buffer[65536];
      // Entries are read in pieces of up to 64 KiB until a read gives zero or less, so one of
      // 150000 bytes takes several rounds.
      for (int n; (n = zip->readCurrentFile(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
      out.insert(QVQtCF::toQString(name), bytes);
      if (name) CFRelease(name);
    }
  }
  if (cfPath) CFRelease(cfPath);
  zip->Release();
  return out;
}

TEST(BackupNames, FollowTheDateAndNeverReplaceABackupOfTheSameMinute) {
  const struct {
    QDateTime when;
    const char* name;
  } cases[] = {
      {QDateTime(QDate(2024, 3, 15), QTime(9, 5)), "Zelk Backup 240315 0905.qvbackup"},
      {QDateTime(QDate(2031, 12, 2), QTime(23, 59, 59)), "Zelk Backup 311202 2359.qvbackup"},
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), "Zelk Backup 000101 0000.qvbackup"},
  };
  // The name is the date as yyMMdd and the time as HHmm, zero-padded, with the seconds dropped:
  // 23:59:59 on 2 December 2031 gives "311202 2359".
  for (const auto& c : cases) EXPECT_EQ(HMRestore::createFilename(c.when), QString::fromLatin1(c.name));
  QTemporaryDir folder;
  const QDateTime when(QDate(2026, 3, 14), QTime(9, 5));
  EXPECT_EQ(HMRestore::archivePath(folder.path(), when), folder.filePath("Zelk Backup 260314 0905.qvbackup"));
  // The number depends on which files exist, so each name is written to disk before the next one
  // is asked for. The first repeat takes 2, the next 3.
  ASSERT_TRUE(WriteBytes(folder.filePath("Zelk Backup 260314 0905.qvbackup"), "first"));
  EXPECT_EQ(HMRestore::archivePath(folder.path(), when), folder.filePath("Zelk Backup 260314 0905 2.qvbackup"));
  ASSERT_TRUE(WriteBytes(folder.filePath("Zelk Backup 260314 0905 2.qvbackup"), "second"));
  EXPECT_EQ(HMRestore::archivePath(folder.path(), when), folder.filePath("Zelk Backup 260314 0905 3.qvbackup"));
}

// Runs each test on the real catalogue and settings services, both opened under the product's data
// folder, with message boxes answered by code and collected for the tests to read.
class Backup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    fData = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
    ASSERT_FALSE(fData.isEmpty());
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(fData + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    // This static flag is set by hand once the catalogue is open; being static it outlives the
    // fixture, so TearDown clears it again.
    QVExploreService::sRunning = true;
    QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
    nd->fDatastoreLocation = QVQtPath(fData + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
    fShoot = fHome + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fShoot));
    // Answers each box with OK at once, so a failing backup does not wait for a user, and keeps it
    // as "title: text" for comparison.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    // The hooks go first: the responder captures this fixture, and the askers capture locals of a
    // test body that has already ended.
    ZarvoMessageBox::setResponder({});
    HMRestore::setBackupAskerForTesting({});
    QVNDService::shutdown();
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }
  // A catalogued photo with a settings record.
  void library() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(fShoot + "/IMG_1.jpg", "JPEG"));
    QVExploreService::ExploreParams params;
    // Exploring the folder with this flag puts the photo in the catalogue, so the archive has a
    // real library to hold.
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fShoot, true), QVQtPathFilter(), params, nullptr,
                                                          &root),
              0);
    // The bytes "exposure +1" are the marker that the archive test later looks for in the copied
    // settings database.
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("exposure +1"), QStringLiteral("G1")));
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("G1"), QStringLiteral("develop"),
                                                                record.get(), false, false, QString()),
              0);
  }

  QString fHome, fData, fShoot;
  // Grows through a whole test and is not emptied between steps, so a count covers every box shown
  // so far.
  QStringList boxes;
};

TEST_F(Backup, TheArchiveHoldsTheLibraryPrivatelyAndComplete) {
  library();
  const QString extras = HMRestore::extrasPath();
  ASSERT_FALSE(extras.isEmpty());
  ASSERT_TRUE(WriteBytes(extras + "/Brushes/Soft/round.kbr", "brush"));
  // An empty folder gives the later check for names ending in "/" something to catch: folders get
  // no entry of their own.
  ASSERT_TRUE(QDir().mkpath(extras + "/Empty"));
  ASSERT_TRUE(WriteBytes(fHome + "/secret.txt", "not the user's extras"));
  // The link sits inside the extras but points outside them, so following it would put a file into
  // the archive that does not belong to them.
  ASSERT_EQ(::symlink(QFile::encodeName(fHome + "/secret.txt").constData(),
                      QFile::encodeName(extras + "/link.txt").constData()),
            0);
  const QString folder = fHome + "/Backups";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/Zelk Backup 260314 0905.qvbackup";
  QString reason;
  ASSERT_EQ(HMRestore::createBackup(path, nullptr, reason), 0) << reason.toStdString();

  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Hidden and system files are listed too, so a leftover partial file with a dotted name would
  // also break the comparison.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QFileInfo(path).fileName()});

  const QMap<QString, QByteArray> entries = Entries(path);
  ASSERT_TRUE(entries.contains("ExploreService/catalog.sqlite")) << entries.keys().join(", ").toStdString();
  ASSERT_TRUE(entries.contains("NDService/Settings.db")) << entries.keys().join(", ").toStdString();
  // Presence is checked apart from emptiness because value() gives an empty array for a missing
  // entry as well.
  EXPECT_TRUE(entries.contains("ZelkSync.settings"));
  EXPECT_TRUE(entries.value("ZelkSync.settings").isEmpty());
  const QString extrasName = QFileInfo(extras).fileName();
  EXPECT_EQ(entries.value(extrasName + "/Brushes/Soft/round.kbr"), QByteArray("brush"));
  for (const QString& name : entries.keys()) {
    EXPECT_FALSE(name.contains("/Core/")) << name.toStdString();
    // SQLite can keep committed changes in a "-wal" file beside the database, so the archived copy
    // has to be complete without one.
    EXPECT_FALSE(name.endsWith("-wal") || name.endsWith("/")) << name.toStdString();
    EXPECT_FALSE(name.contains("link.txt")) << name.toStdString();
  }
  // Compares contents rather than names, which catches the linked file even if it were stored
  // under another name.
  EXPECT_FALSE(entries.values().contains(QByteArray("not the user's extras")));

  // Both databases read back: the catalogue is sane, the settings copy holds the record.
  QTemporaryDir out;
  // The check takes a path, so the catalogue's bytes are first written out to a file of their own.
  ASSERT_TRUE(WriteBytes(out.filePath("catalog.sqlite"), entries.value("ExploreService/catalog.sqlite")));
  bool sane = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->verifyDatabase(QVQtPath(out.filePath("catalog.sqlite")), sane), 0);
  EXPECT_TRUE(sane);
  EXPECT_TRUE(entries.value("NDService/Settings.db").contains("exposure +1"));
}

TEST_F(Backup, TheCommandRemembersWhatWasDoneAndTellsAFailure) {
  library();
  const QString folder = fHome + "/Backups";
  ASSERT_TRUE(QDir().mkpath(folder));
  HMSettings* settings = HMSettings::sharedInstance();
  // An invalid date means no backup yet, so a valid one afterwards can only have been set by the
  // command.
  settings->setLastBackup(QDateTime());
  // Dismissed: nothing written, the reminder put off, the interval shown kept.
  HMRestore::setBackupAskerForTesting([&](QString& chosen, int& days) {
    chosen = folder;
    days = 28;
    return false;
  });
  // A dismissed dialog answers 1007, yet the 28 days chosen in it are stored and the last backup's
  // date is set, which puts off the next reminder.
  EXPECT_EQ(HMRestore::backupGUI(nullptr), 1007);
  EXPECT_TRUE(QDir(folder).isEmpty());
  EXPECT_TRUE(settings->lastBackup().isValid());
  EXPECT_EQ(settings->backupReminder(), 28);

  // Backed up: the archive in the folder, remembered.
  settings->setLastBackup(QDateTime());
  HMRestore::setBackupAskerForTesting([&](QString& chosen, int& days) {
    chosen = folder;
    days = 7;
    return true;
  });
  ASSERT_EQ(HMRestore::backupGUI(nullptr), 0) << boxes.join("\n").toStdString();
  const QStringList made = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  ASSERT_EQ(made.size(), 1);
  EXPECT_TRUE(made.first().startsWith("Zelk Backup ") && made.first().endsWith(".qvbackup"));
  // Two settings are kept: the full path of the archive just made, and the folder alone.
  EXPECT_EQ(settings->lastBackupLocation().path(), folder + "/" + made.first());
  EXPECT_EQ(settings->backupLocation().path(), folder);
  EXPECT_TRUE(settings->lastBackup().isValid());
  // Covers the dismissed run as well, and the single box expected after the failure below relies
  // on it.
  EXPECT_TRUE(boxes.isEmpty());

  // A folder that cannot be written: "Backup Error" with the reason, nothing left, nothing stored.
  const QString locked = fHome + "/Locked";
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(locked));
  // A user with full rights can write even to a read-only folder, so the failure cannot be
  // provoked there and the rest is skipped.
  if (!apptest::ReadOnlyFolderRefuses(locked)) {
    apptest::MakeWritable(locked);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  // A fixed past date lets the check after the failure tell "unchanged" from "set to now" exactly.
  const QDateTime before = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
  settings->setLastBackup(before);
  HMRestore::setBackupAskerForTesting([&](QString& chosen, int&) {
    chosen = locked;
    return true;
  });
  EXPECT_EQ(HMRestore::backupGUI(nullptr), 1003);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().startsWith("Backup Error: The backup could not be made in")) << boxes.first().toStdString();
  EXPECT_TRUE(QDir(locked).isEmpty());
  EXPECT_EQ(settings->lastBackup(), before);
  // The folder is made writable again, as it was before the skip above, so that it can be cleaned
  // up.
  apptest::MakeWritable(locked);
}

TEST_F(Backup, TheReminderComesOnceItsIntervalHasPassed) {
  HMSettings* settings = HMSettings::sharedInstance();
  int asked = 0;
  HMRestore::setBackupAskerForTesting([&](QString&, int&) {
    ++asked;
    return false;  // dismissed: the interval starts again
  });
  const QDateTime now = QDateTime::currentDateTime();
  const struct {
    int interval;
    int daysAgo;  // -1: no backup yet
    bool asks;
  } cases[] = {
      {7, 6, false}, {7, 7, true}, {7, 30, true}, {0, 30, false}, {-1, 30, false}, {1, 1, true}, {7, -1, false},
  };
  // The limit is inclusive: with an interval of 7, six days ago stays quiet and seven asks. An
  // interval of 0 or -1 turns the reminder off, even after 30 days.
  for (const auto& c : cases) {
    settings->setBackupReminder(c.interval);
    settings->setLastBackup(c.daysAgo < 0 ? QDateTime() : now.addDays(-c.daysAgo));
    asked = 0;
    // The prompt answers 0 even when the dialog is dismissed, unlike backupGUI with its 1007, so
    // only the counter shows whether it asked.
    EXPECT_EQ(HMRestore::promptForBackup(nullptr), 0);
    EXPECT_EQ(asked, c.asks ? 1 : 0) << c.interval << " " << c.daysAgo;
    if (c.asks || c.daysAgo < 0) {
      // Asked and dismissed, or the first quit of a new library: the next reminder waits a whole interval.
      EXPECT_GE(settings->lastBackup(), now.addSecs(-5)) << c.interval << " " << c.daysAgo;
    }
  }
}

}  // namespace
