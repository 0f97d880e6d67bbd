// The remembered folders and file lists of the settings object: the default photo location with
// its fallback, the memory-cache warning flag, and the recent files, external editors and
// folders with subfolder view as lists of paths.
#include <QFileInfo>

#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "QVQtPathUtils.h"

namespace {

// The path with its folder mark as the file system gives it now (a missing entry is a file).
QVQtPath PathNow(const QString& text) { return QVQtPath(text, QFileInfo(text).isDir()); }

void AppendPaths(const HMFileListPersister& list, QList<QVQtPath>& out) {
  QList<QString> texts;
  list.files(texts);
  for (const QString& text : texts) out.append(PathNow(text));
}

}  // namespace

HM_SETTINGS_FOLDERS_DIRECT_KEYS(HM_DEFINE_DIRECT)

QVQtPath HMSettings::browseDefaultPhotoLocation() const {
  QVQtPath held = defaultPhotoLocation();
  return QFileInfo::exists(held.path()) ? held : QVQtPathUtils::picturesPath();
}

void HMSettings::setBrowseDefaultPhotoLocation(const QVQtPath& path) { setDefaultPhotoLocation(path); }

void HMSettings::recentFiles(QList<QVQtPath>& out) const { AppendPaths(fRecentFiles, out); }

QVBookmark* HMSettings::addRecentFile(const QVQtPath& path) { return fRecentFiles.addFile(path.path()); }

QVBookmark* HMSettings::recentBookmark(const QVQtPath& path) const { return fRecentFiles.fileBookmark(path.path()); }

void HMSettings::clearRecentFiles() { fRecentFiles.clear(); }

void HMSettings::externalEditors(QStringList& out) const {
  QList<QString> texts;
  fExternalEditors.files(texts);
  out.append(texts);
}

void HMSettings::addExternalEditor(const QString& editor) { fExternalEditors.addFile(editor); }

void HMSettings::removeExternalEditor(const QString& editor) { fExternalEditors.removeFile(editor); }

void HMSettings::clearExternalEditors() { fExternalEditors.clear(); }

void HMSettings::rootPathsWithSubfolderViewEnabled(QList<QVQtPath>& out) const { AppendPaths(fRootPaths, out); }

void HMSettings::addRootPathWithSubfolderViewEnabled(const QVQtPath& path) { fRootPaths.addFile(path.path()); }

void HMSettings::removeRootPathWithSubfolderViewEnabled(const QVQtPath& path) { fRootPaths.removeFile(path.path()); }
