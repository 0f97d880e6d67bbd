// Publishing sign-in and backup preferences: the sign-in record lives in the credential store
// (a 0600 file in a 0700 folder under a private home), moves there from the settings file once,
// and a sign-out removes it everywhere; the backup folders, reminder and last backup.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// The credential files of this private home.
QString CredentialFolder() { return KTZSettings::StoreFolder() + "/tesquali.com/credentials"; }

// Checks first that the folder lies under the private home, so that the files counted are the
// test's own. Hidden files are included, and a folder that does not exist gives an empty list.
QStringList CredentialFiles(const std::string& home) {
  EXPECT_TRUE(CredentialFolder().startsWith(QString::fromStdString(home)));
  return QDir(CredentialFolder()).entryList(QDir::Files | QDir::Hidden);
}

// A file that is missing or cannot be opened reads as empty.
QByteArray FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsTest, TheSignInRecordLivesInTheCredentialStore) {
  const QByteArray record("{\n    \"token\": \"t0ken-secret\"\n}\n");
  {
    HMSettings settings;
    settings.load();
    EXPECT_TRUE(settings.getSmugMugAuth().isEmpty());
    settings.setSmugMugAuth(record);
    EXPECT_EQ(settings.getSmugMugAuth(), record);
    // Saving comes before the file is inspected, so a record waiting to be written with the other
    // settings would show up there.
    settings.saveToDisk();
    EXPECT_FALSE(settings.store()->contains("SmugMugAuth"));
    EXPECT_FALSE(FileText(settings.store()->fileName()).contains("t0ken")) << "never in the settings file";
  }
  const QStringList files = CredentialFiles(fHome.Path());
  ASSERT_EQ(files.size(), 1) << files.join(',').toStdString();
  EXPECT_TRUE(files[0].endsWith(".SmugMugAuth"));
  // The record contains line breaks and quotes, so it crosses the process boundary as hex and
  // stays on one line of output.
  EXPECT_EQ(prefstest::ReadInNewProcess("BackupChild.DISABLED_PrintSignIn").value("record"), record.toHex());

  HMSettings settings;
  settings.load();
  // An empty record is how a sign-out is expressed; it deletes the credential file instead of
  // storing an empty one.
  settings.setSmugMugAuth(QByteArray());
  EXPECT_TRUE(settings.getSmugMugAuth().isEmpty());
  EXPECT_TRUE(CredentialFiles(fHome.Path()).isEmpty()) << "a sign-out leaves no item";
}

TEST(BackupChild, DISABLED_PrintSignIn) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  prefstest::PrintValue("record", QString::fromLatin1(settings.getSmugMugAuth().toHex()));
}

TEST_F(SettingsTest, ARecordInTheSettingsFileMovesToTheCredentialStoreOnce) {
  HMSettings settings;
  settings.load();
  settings.store()->setValue("SmugMugAuth", QByteArray("legacy"));
  settings.store()->sync();
  // Shows that the record is readable as plain text in the file, which gives the later check for
  // its absence a meaning.
  ASSERT_TRUE(FileText(settings.store()->fileName()).contains("legacy"));

  // Reading the record is what moves it: the getter stores the credential, removes the settings
  // entry and brings the file on disk up to date, as the test calls no sync afterwards.
  EXPECT_EQ(settings.getSmugMugAuth(), "legacy");
  EXPECT_FALSE(settings.store()->contains("SmugMugAuth"));
  EXPECT_FALSE(FileText(settings.store()->fileName()).contains("legacy")) << "the clear copy left the disk";
  const QString folder = CredentialFolder();
  struct stat info {};
  ASSERT_EQ(stat(folder.toUtf8().constData(), &info), 0);
  // The mask drops the file type bits that st_mode also carries and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(CredentialFiles(fHome.Path()).size(), 1);
  ASSERT_EQ(stat((folder + "/" + CredentialFiles(fHome.Path())[0]).toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(settings.getSmugMugAuth(), "legacy") << "afterwards from the credential store";

  // A sign-out also drops a copy left in the settings file, so it cannot come back.
  settings.store()->setValue("SmugMugAuth", QByteArray("stale"));
  settings.setSmugMugAuth(QByteArray());
  EXPECT_TRUE(settings.getSmugMugAuth().isEmpty());
  EXPECT_FALSE(settings.store()->contains("SmugMugAuth"));
}

TEST_F(SettingsTest, ARecordThatCannotBeMovedStaysWhereItWas) {
  // A file where the credential folder should be: the credential write fails.
  HMSettings settings;
  settings.load();
  QFile blocker(CredentialFolder());
  // Opening creates the file but no folders, so the parent folder must exist by now or the test
  // stops here.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  settings.store()->setValue("SmugMugAuth", QByteArray("legacy"));
  // The caller still gets the record although the move failed, so a failed credential write does
  // not sign the user out.
  EXPECT_EQ(settings.getSmugMugAuth(), "legacy");
  EXPECT_TRUE(settings.store()->contains("SmugMugAuth")) << "removed only after the credential was stored";
  EXPECT_EQ(blocker.size(), 0);
}

TEST_F(SettingsTest, BackupPreferences) {
  const QString folder = QString::fromStdString(fHome.Path()) + "/Backups";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString archive = folder + "/Zelk Backup 1.zip";
  ASSERT_TRUE(QFile(archive).open(QIODevice::WriteOnly));
  const QDateTime when = QDateTime::fromString("2026-12-01T10:30:00Z", Qt::ISODate);
  {
    HMSettings settings;
    settings.load();
    EXPECT_EQ(settings.backupReminder(), 7);
    EXPECT_FALSE(settings.lastBackup().isValid());
    EXPECT_TRUE(settings.backupLocation().isEmpty());
    EXPECT_TRUE(settings.lastBackupLocation().isEmpty());
    settings.setBackupLocation(QVQtPath(folder, true));
    settings.setLastBackupLocation(QVQtPath(archive));
    // Zero is a stored choice and must not fall back to the default of 7, which stands for a
    // missing entry.
    settings.setBackupReminder(0);
    settings.setLastBackup(when);
    // Puts the values on disk for the child process, which reads them with a settings object of
    // its own.
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("BackupChild.DISABLED_PrintBackup");
  EXPECT_EQ(read.value("location"), folder);
  EXPECT_EQ(read.value("last"), archive);
  EXPECT_EQ(read.value("reminder"), "0");
  EXPECT_EQ(read.value("when"), when.toString(Qt::ISODate));
}

TEST(BackupChild, DISABLED_PrintBackup) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  prefstest::PrintValue("location", settings.backupLocation().path());
  prefstest::PrintValue("last", settings.lastBackupLocation().path());
  prefstest::PrintValue("reminder", QString::number(settings.backupReminder()));
  // Converted to UTC so that the text matches the parent's, which was parsed from a UTC time, in
  // whatever zone the test runs.
  prefstest::PrintValue("when", settings.lastBackup().toUTC().toString(Qt::ISODate));
}

}  // namespace
