// The backup of the user's data into one archive, its restore with a rollback that never loses
// the library, and the catalogued folders gone from disk: found, re-pointed or taken out.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "QVExploreKey.h"

class QVExploreFolder;
class QVExploreService;
class QVQtPath;
class QWidget;
struct __QVProgress;

class HMRestore {
 public:
  // ---- the restore (HMRestoreRestore.cpp) ----
  // The command: the restore dialog over parent (on the last archive written while it exists),
  // then under a progress window the archive's checks (room on the product data folder's volume
  // for three times its size: else 1079; a zip that reads; both databases sane) and its unpacking
  // into a private folder beside the library; any failure there says why ("Restoring Data Error")
  // and changes nothing: the program goes on. Then the services stop (the stopper the main window
  // gave), the catalogue, settings database, cloud settings, extras and common folders are
  // swapped for the restored ones, each current one set aside first; a failure puts every one
  // back. The box says "Restore successful. Please restart %1." or "Restore failed. Your library
  // is as it was. Please restart %1." and the program quits. 0, 1007 dismissed, or the code.
  static int restore(QWidget* parent);
  static int restoreCount();
  // How the services are stopped before the swap (the main window's ordered shutdown), and how the
  // program quits after it; set once at start-up (tests set their own).
  static void setServiceStopper(std::function<void()> stop, std::function<void()> quit);
  // The checks and the unpacking (no file of the library changes): the restored files in folder,
  // as the archive lays them out. Entries named absolutely, with "..", a backslash or a NUL, links,
  // and those past the 100,000th are left out; the bytes stop at each entry's declared size and, in
  // all, at 64 times the archive's size (at least 1 GiB) or short of a full disk (1079). 0 or the
  // code, the reason in reason.
  static int unpackBackup(const QString& archive, const QString& folder, QString& reason);
  // The swap of the library for the unpacked one in folder (services stopped): 0, or the failure
  // after every folder set aside came back (the restore's "rollback" trace names each).
  static int swapLibrary(const QString& folder, QString& reason);
  // The restore without windows, for a library whose services are not running: the archive
  // unpacked and checked as above in a private folder beside the library, then, unless
  // checksOnly, the library swapped for it (the next start's remap marked as after the command).
  // The unpacked folder goes in every case. 0 or the code, the reason in reason.
  static int restoreArchive(const QString& archive, bool checksOnly, QString& reason);
  // Tests: answers the restore dialog (the archive in and out; true: Restore).
  using RestoreAsker = std::function<bool(QString& archive)>;
  static void setRestoreAskerForTesting(RestoreAsker asker);
  // The restore's limits.
  static constexpr int kMaxEntries = 100000;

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
  // The reminder at a quit the user asked for: the backup command when "BackupReminderDuration"
  // (days; 0 or less: never) calendar days have passed since "LastBackup". Without any
  // "LastBackup" the interval starts now (a new library is not asked at its first quit). 0 or
  // the backup's code.
  static int promptForBackup(QWidget* parent);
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
  // Looks for each missing catalogued root folder on this computer (HMRestoreFilesystem over
  // roots; empty: its search roots) and re-points the catalogue at the best match ("remap: OLD ->
  // NEW" traced); those found nowhere are appended to outMissing ("remap: OLD missing"). The
  // sync objects of those re-pointed are queued. 0 or the catalogue's code.
  static int remapFilesystem(QVExploreService* service, const QStringList& roots, QStringList* outMissing);
  // At the first start after a restore (the restore leaves a mark in the product data folder):
  // the remap above, once. Whether it ran; the old paths of the root folders found nowhere are
  // appended to outMissing.
  static bool remapAfterRestore(QStringList* outMissing = nullptr);
  // The mark's path.
  static QString remapMarkPath();
  // The folder and everything below it now lie at path (their sync-tracked items pending for the
  // sync): 0 or the catalogue's code.
  static int remapFolder(QVExploreService* service, QVExploreFolder* folder, const QVQtPath& path,
                         __QVProgress* progress);
  // The folder and everything below it leave the catalogue (their sync-tracked items pending for
  // the sync): 0 or the catalogue's code.
  static int removeFolder(QVExploreService* service, QVExploreFolder* folder, __QVProgress* progress);

  // ---- the cloud sync after a restore (HMRestoreSync.cpp) ----
  // The client name and GUID of the sync settings file at path: 0, or 1003 when it cannot be
  // read (not a plain file, through a link, more than 1 MiB). Bytes that are not a JSON object
  // read as neither.
  static int parseSyncConfig(const QString& path, QString& outName, QString& outGuid);
  // Gives the sync settings file at path a new client GUID and this computer's host name, its
  // other fields as they were, written whole (0600): 0 or the code (1003 unreadable or unwritten);
  // the new identity in the strings.
  static int updateSyncClient(const QString& path, QString& outGuid, QString& outName);
  // The sync step of a restore, once the backup's sync settings file lies at installed (when it
  // had one) and hadCurrent says whether the computer had one before, of client currentName. A
  // backup made on this computer (the same client name) keeps its identity; one from another
  // computer gets a new one, and the sync service is asked to take the old client's state over
  // under it (queued as a job in dataFolder's job database when it cannot do so now). Then the
  // sync objects pending are queued. 0, or the code of the job database (the restore then rolls
  // back).
  static int updateSync(const QString& installed, bool hadCurrent, const QString& currentName, const QString& dataFolder);
  // The catalogue's sync-tracked items that a remap rewrote (their GUIDs) or a removal took out
  // (their keys) are pending until updateSyncObjects queues a job for each in the product data
  // folder's job database ("store GUID", "delete KEY"), in order: 0 (also with none pending, when
  // the database is not opened) or its code, the items then still pending. Any thread.
  static int updateSyncObjects(QVExploreService* service, __QVProgress* progress);
  static void noteSyncObjects(const QStringList& updated, const QList<QVExploreKey>& removed);
  // Tests: what is pending, and nothing pending.
  static void pendingSyncObjectsForTesting(QStringList& updated, QList<QVExploreKey>& removed);
  static void clearPendingSyncObjectsForTesting();
};
