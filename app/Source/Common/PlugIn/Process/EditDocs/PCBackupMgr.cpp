// The crash backups: their folder and names, the settings file written through a temporary name,
// the layered document through the saver, and the look-up that offers only backups that read.
#include "PCBackupMgr.h"

#include <QFile>

#include "HMHostConfig.h"
#include "PCStackArchive.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "PCEditDocsLog.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Keeps at most one crash backup for a photo on disk and finds it again at the next open. The
// folder plus a name built from the photo's file name and identifier give both paths, so
// createBackup and loadBackup reach the same files without a stored index. Both remember those
// paths in members, and removeBackup deletes by them, so they must be set before it can remove
// anything. The settings archive is the backup proper; the layered document only adds to it.
int BackupDelete(const QVQtPath& path) {
  if (path.isEmpty()) return 0;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  return QVFileMgrDeleteFile(url.get());
}

// Whether a layered backup document opens (its header and metadata read).
bool BackupDocumentOpens(const QVQtPath& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetMetaDataOnly(options, 1);
  QVDocRef doc = nullptr;
  const int err = QVImageFormatGetPreviews2(url.get(), options, nullptr, &doc);
  // The document is released whether or not the read succeeded, and the error code alone decides
  // the answer.
  QVImageFormatOptionsRelease(options);
  if (doc) QVDocRelease(doc);
  return err == 0;
}

}  // namespace

PCBackupMgr::~PCBackupMgr() { setBackupSettings(nullptr); }

void PCBackupMgr::setBackupSettings(CFDataRef settings) {
  // Retained before the old one is released, so handing in the object already held does not free
  // it in between.
  if (settings) CFRetain(settings);
  if (fBackupSettings) CFRelease(fBackupSettings);
  fBackupSettings = settings;
}

int PCBackupMgr::createBackupFolder(QVQtPath& outFolder) {
  QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
  if (folder.isEmpty()) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  folder.append(QStringLiteral("ProcessBackup"), true);
  if (const int err = QVPrivateFolder::make(folder.path())) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // Written only on success; a caller's path is untouched when an error is returned.
  outFolder = folder;
  return 0;
}

int PCBackupMgr::createBackupName(const QVQtPath& photoPath, const QString& globalID, QString& outName) {
  const QString file = photoPath.filename();
  const QString name = QStringLiteral("%1 - %2").arg(file, globalID);
  // A name of one folder entry only: the file name and the identifier bring no path with them.
  const auto single = [](const QString& part) {
    // An empty file name, "." or ".." fails here, while an empty identifier passes: "a.jpg" then
    // gives "a.jpg - ". The identifier is also refused for ".." anywhere in it, so "x..y" answers
    // 1005.
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
           !part.contains(QLatin1Char('/')) && !part.contains(QChar(0));
  };
  if (!single(file) || globalID.contains(QLatin1Char('/')) || globalID.contains(QChar(0)) ||
      globalID.contains(QLatin1String(".."))) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  outName = name;
  return 0;
}

int PCBackupMgr::createSettingsPath(const QString& baseName, QVQtPath& outPath) {
  QVQtPath folder;
  if (const int err = createBackupFolder(folder)) return err;
  outPath = folder;
  // The base "a.dng - 7" becomes "a.dng - 7.settings.backup", next to "a.dng - 7.backup.qvphoto"
  // from createSaveFilePath.
  outPath.append(QStringLiteral("%1.settings.backup").arg(baseName), false);
  return 0;
}

int PCBackupMgr::createSaveFilePath(const QString& baseName, QVQtPath& outPath) {
  QVQtPath folder;
  if (const int err = createBackupFolder(folder)) return err;
  outPath = folder;
  outPath.append(QStringLiteral("%1.backup.qvphoto").arg(baseName), false);
  return 0;
}

int PCBackupMgr::createBackup(KTZHost* host, QVCoreStackDocCtrlr* controller, bool layered) {
  if (!controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QString name;
  if (const int err = createBackupName(QVQtPath(controller->path()), controller->globalID(), name)) return err;
  QVQtPath settings;
  if (const int err = createSettingsPath(name, settings)) return err;
  // Remembered before the archive is made, so removeBackup aims at this file even when a later
  // step fails.
  fSettingsPath = settings;
  CFDataRef archive = nullptr;
  int err = controller->createArchive(archive);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // Takes over the reference createArchive handed out, so each return below releases it.
  QVQtCF::Ref<CFDataRef> held(archive);
  // Written beside it under a temporary name and renamed over the previous backup.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(settings));
  err = QVFileMgrWriteFileContents(archive, url.get());
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QFile::setPermissions(settings.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Without layered the job ends here; fBackupFilePath and any layered document from an earlier
  // backup stay as they are.
  if (!layered) return 0;
  QVQtPath document;
  if ((err = createSaveFilePath(name, document)) != 0) return err;
  fBackupFilePath = document;
  QVCoreStackDocSave saver;
  err = saver.saveBackup(host, controller, document);
  PC_LOG_FAILURE(err);
  if (err == 0) QFile::setPermissions(document.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return err;
}

int PCBackupMgr::loadBackup(const QVQtPath& photoPath, const QString& globalID) {
  QString name;
  if (const int err = createBackupName(photoPath, globalID, name)) return err;
  QVQtPath settings, document;
  if (const int err = createSettingsPath(name, settings)) return err;
  if (const int err = createSaveFilePath(name, document)) return err;
  // Set even when no backup is found, since backupFilePath also tells where one would lie.
  fBackupFilePath = document;
  // The settings file decides whether there is a backup: a layered document alone counts as none.
  if (!QFile::exists(settings.path())) return 0;
  // Must come before the checks below, because removeBackup deletes whatever the two path members
  // name.
  fSettingsPath = settings;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(settings));
  CFDataRef contents = nullptr;
  const int err = QVFileMgrGetFileContentsCopy(url.get(), &contents);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVQtCF::Ref<CFDataRef> held(contents);
  // Only a backup that reads is offered: a truncated or foreign one goes.
  CFDictionaryRef root = nullptr;
  const bool settingsRead = PCStackArchive::read(contents, root) == 0;
  if (root) CFRelease(root);
  // A missing layered document is fine, as a backup may be settings only; one that exists has to
  // open, or the settings go with it.
  const bool documentOpens = !QFile::exists(document.path()) || BackupDocumentOpens(document);
  if (!settingsRead || !documentOpens) {
    QVLogUTF8("PCBackupMgr: the backup \"%s\" does not read; it is removed and not offered",
              name.toUtf8().constData());
    removeBackup();
    return 0;
  }
  // Takes its own reference; the one from the reader ends with held.
  setBackupSettings(contents);
  return 0;
}

// Failed deletions are only logged, and the settings are dropped regardless, so hasBackup is false
// afterwards. The paths are kept, which lets a later call try again.
int PCBackupMgr::removeBackup() {
  PC_LOG_FAILURE(BackupDelete(fSettingsPath));
  PC_LOG_FAILURE(BackupDelete(fBackupFilePath));
  setBackupSettings(nullptr);
  return 0;
}
