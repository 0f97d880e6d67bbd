// The crash backups of a photo open in the edit module: the stack's settings archive and, when
// the document needs a layered file, a layered photo document, in the "ProcessBackup" folder of
// the edition's user data folder, named after the photo's file name and catalogue identifier.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class KTZHost;
class QVCoreStackDocCtrlr;

class PCBackupMgr : public CBaseCore {
 public:
  PCBackupMgr() = default;

  // Writes the controller's backup: its settings archive (a temporary file, then the swap, so a
  // crash mid-write leaves the previous backup whole), and with layered a layered photo document
  // beside it. 0; 1026 without a controller; 1005 for a photo name that cannot name a file; the
  // folder's, archive's or writer's code (logged; earlier steps stay done).
  int createBackup(KTZHost* host, QVCoreStackDocCtrlr* controller, bool layered);
  // Looks for a backup of the photo (its path and catalogue identifier): a settings file that
  // reads as a settings archive is held (hasBackup); one that does not, and a layered document
  // that does not open, are removed with a log line and not offered. backupFilePath names where
  // the layered backup lies or would lie. 0 with or without a backup; the folder's or reader's code.
  int loadBackup(const QVQtPath& photoPath, const QString& globalID);
  bool hasBackup() const { return fBackupSettings != nullptr; }
  // The found settings archive (borrowed), or null.
  CFDataRef backupSettings() const { return fBackupSettings; }
  void setBackupSettings(CFDataRef settings);
  QVQtPath backupFilePath() const { return fBackupFilePath; }
  QVQtPath settingsPath() const { return fSettingsPath; }
  // Deletes the backup's files and forgets its settings (the paths stay). 0.
  int removeBackup();

  // The backups' folder (made 0700 with its parents): 0 or the system error.
  static int createBackupFolder(QVQtPath& outFolder);
  // "<file name> - <identifier>": 1005 for a name that is empty, "." or "..", or holds a separator.
  static int createBackupName(const QVQtPath& photoPath, const QString& globalID, QString& outName);
  static int createSettingsPath(const QString& baseName, QVQtPath& outPath);
  static int createSaveFilePath(const QString& baseName, QVQtPath& outPath);

 protected:
  ~PCBackupMgr() override;

 private:
  QVQtPath fSettingsPath;
  QVQtPath fBackupFilePath;
  CFDataRef fBackupSettings = nullptr;  // one reference
};
