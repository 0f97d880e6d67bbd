// The key table of the backup reminder: direct keys the backup command reads and writes at
// each call (the backup folders are bookmarks with accessors of their own).
#pragma once

// Direct rows as in HMSettingsToolKeys.h. A duration below 1 day turns the reminder off.
#define HM_SETTINGS_BACKUP_DIRECT_KEYS(X)                                \
  X(Int, backupReminder, setBackupReminder, "BackupReminderDuration", 7) \
  X(DateTime, lastBackup, setLastBackup, "LastBackup", QDateTime())
