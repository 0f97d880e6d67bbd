// The local folders of the three cloud-storage services: the folder chosen in the preferences,
// else the service's usual place under the home folder (Google Drive also as a mounted volume,
// looked up once per process).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBookmark.h"
#include "QVFileMgr.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace {

QString CloudDrivesTr(const char* text) { return QCoreApplication::translate("HMUtils", text); }

// The folder of a stored bookmark; empty when there is none, or it no longer names a folder.
QString CloudDrivesBookmarkedFolder(QVBookmark* lent) {
  QVBookmarkHolder bookmark(lent);
  if (!bookmark.get() || bookmark.get()->path().isEmpty()) return QString();
  return QFileInfo(bookmark.get()->path()).isDir() ? bookmark.get()->path() : QString();
}

// The first of the home folder's candidates that exists; empty when none does.
QString CloudDrivesUnderHome(std::initializer_list<const char*> suffixes) {
  // The system's home folder: $ZELK_HOME when that is set, as every folder the system uses.
  const QString home = QDir::cleanPath(QVQtPathUtils::getFolderPath(kQVFolderHome).path());
  for (const char* suffix : suffixes) {
    const QString path = home + CloudDrivesTr(suffix);
    if (QFileInfo::exists(path)) return path;
  }
  return QString();
}

bool CloudDrivesAnswer(const QString& found, QString& path) {
  path = found;
  return !found.isEmpty();
}

bool gGoogleChecked = false;
QString gGooglePath;

}  // namespace

bool HMUtils::getOneDrivePath(QString& path) {
  path.clear();
  QString found = CloudDrivesBookmarkedFolder(HMSettings::sharedInstance()->oneDrivePath());
  if (found.isEmpty()) found = CloudDrivesUnderHome({"/OneDrive", "/SkyDrive", "/Documents/SkyDrive"});
  return CloudDrivesAnswer(found, path);
}

bool HMUtils::getGooglePath(QString& path) {
  path.clear();
  if (gGoogleChecked) return CloudDrivesAnswer(gGooglePath, path);
  QString found = CloudDrivesBookmarkedFolder(HMSettings::sharedInstance()->googleDrivePath());
  if (found.isEmpty()) found = CloudDrivesUnderHome({"/Google Drive"});
  if (found.isEmpty()) {
    for (const QVStorageVolume& volume : QVStorageVolumes::mounted()) {
      if (volume.name != QLatin1String("Google Drive")) continue;
      found = QDir::cleanPath(volume.root);
      if (!found.endsWith(QLatin1Char('/'))) found += QLatin1Char('/');
      break;
    }
  }
  gGooglePath = found;
  gGoogleChecked = true;
  return CloudDrivesAnswer(found, path);
}

bool HMUtils::getDropboxPath(QString& path) {
  path.clear();
  QString found = CloudDrivesBookmarkedFolder(HMSettings::sharedInstance()->dropboxPath());
  if (found.isEmpty()) found = CloudDrivesUnderHome({"/Dropbox"});
  return CloudDrivesAnswer(found, path);
}

void HMUtils::forgetGooglePath() {
  gGoogleChecked = false;
  gGooglePath.clear();
}
