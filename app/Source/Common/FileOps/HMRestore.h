// The backup of the user's data into one archive, its restore (a placeholder so far: it answers
// "not supported" (1025) and counts its calls), and the catalogued folders gone from disk: found,
// pointed at their new place, or taken out of the catalogue.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QVExploreFolder;
class QVExploreService;
class QVQtPath;
class QWidget;
struct __QVProgress;

class HMRestore {
 public:
  static int restore(QWidget* parent);
  // How often restore was called (tests).
  static int restoreCount();
  // ---- the backup (HMRestoreBackup.cpp) ----
  // The archive's extension, without its full stop.
  static const QString kBackupExtension;
  // "Zelk Backup YYMMDD HHMM.qvbackup" of when (the year less 2000, each part two digits).
  static QString createFilename(const QDateTime& when);
  // The archive's path in folder for when: createFilename, or where that is taken the same name
  // with " 2", " 3" … before the extension, so a second backup within a minute replaces nothing.
  static QString archivePath(const QString& folder, const QDateTime& when);
  // The command: the backup dialog over parent (the folder from "BackupLocation", else Pictures,
  // and the reminder interval), then the archive written into the folder under a progress window;
  // "Backup Error" with the reason when it fails (no file left, "LastBackup" unchanged). On
  // success "LastBackupLocation" names the archive and "LastBackup" is now; a dismissed dialog
  // stores now in "LastBackup" too (the reminder waits a full interval). 0, 1007 dismissed, or the
  // failure's code.
  static int backupGUI(QWidget* parent);
  static int backupCount();
  // Writes the archive at path (a new file: 1026 when something lies there) on a worker thread
  // under a progress window "Creating Backup"; its reason in *outReason. 0 or the failure's code.
  static int backup(const QString& path, QWidget* parent, QString* outReason = nullptr);
  // The worker: the catalogue ("ExploreService/<file>", written while the catalogue is paused), a
  // copy of the settings database ("NDService/<file>"), the cloud-sync store and settings file
  // ("ZelkSync.settings", empty when there is none), the extras and common folders ("Extras
  // 2023/…", "Common 2023/…"), compressed, links and empty folders left out. The archive is 0600,
  // written beside path under a hidden name and put at path only when complete; on failure
  // nothing stays at path. Its reason (for the user) in reason.
  static int createBackup(const QString& path, __QVProgress* progress, QString& reason);
  // The user's extras and common folders of the edition (empty when it has none).
  static QString extrasPath();
  static QString commonPath();
  // Tests: answers the backup dialog (folder and reminder days in and out; true: Back Up), and
  // the folders the backup reads (empty: the running services' and the edition's).
  using BackupAsker = std::function<bool(QString& folder, int& days)>;
  static void setBackupAskerForTesting(BackupAsker asker);

  // The catalogued folders whose paths no longer exist, appended to out (one reference each, the
  // caller releases them): 0 or the catalogue's code. Any thread.
  static int findMissing(QVExploreService* service, __QVProgress* progress, QList<QVExploreFolder*>& out);
  // The folder and everything below it now lie at path: 0 or the catalogue's code.
  static int remapFolder(QVExploreService* service, QVExploreFolder* folder, const QVQtPath& path,
                         __QVProgress* progress);
  // The folder and everything below it leave the catalogue: 0 or the catalogue's code.
  static int removeFolder(QVExploreService* service, QVExploreFolder* folder, __QVProgress* progress);
  // The sync service's objects follow the catalogue (nothing to follow while it is signed out): 0.
  static int updateSyncObjects(QVExploreService* service, __QVProgress* progress);
};
