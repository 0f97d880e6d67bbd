// Application utilities: data folders, the extras folders, writability and lists of files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include "HMUtils.h"
#include "KTZAssetNames.h"
#include "KTZRunInfo.h"
#include "QVBookmark.h"
#include "QVPhotoLocation.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPathUtils.h"
#include "QVQtCF.h"
#include "QVLog.h"

namespace {

// Roots of isExtrasPath, any thread.
QMutex sExtrasPathLock;
// Empty until the first lookup succeeds; read and written under the lock above.
QVQtPath sFactoryExtrasPath;
QVQtPath sUserExtrasPath;

// Roots of isPathDisplayable, user-interface thread only.
QVQtPath gFactoryExtrasPath;
// Filled together with the factory root, which alone decides whether a lookup is due.
QVQtPath gUserExtrasPath;

const QStringList gWinFoldersToExclude = {QStringLiteral("/."), QStringLiteral("/..")};

// Deep enough for any real extras tree; a walk never goes further.
constexpr int kMaxCategoryLevels = 64;

QVProductRef LayersProduct() { return QVProductGetProduct(kQVProductDovraLayers, nullptr); }

// On success the caller owns the URL; on failure the result is -1 and outURL keeps its former
// value.
int DataURL(const QVQtPath& folder, CFURLRef& outURL) {
  CFURLRef url = QVQtPathUtils::createURL(folder);
  if (!url) return -1;
  outURL = url;
  return 0;
}

bool FolderWriteable(const QString& folder) {
  QVQtPath path(folder, true);
  // Both extras trees count as not writable whatever the disk allows, so this test comes before
  // the permission checks.
  if (HMUtils::isExtrasPath(path, false) || HMUtils::isExtrasPath(path, true)) return false;
  if (QVProcessGetSandboxed())
    return QVBookmark::hasSandboxAccess(folder, true) && QVQtPathUtils::dirPathWriteable(path);
  return QVQtPathUtils::dirPathWriteable(path);
}

}  // namespace

// Moves a fixed set of entries from the legacy data folder to the present one and returns how many
// moved. A later call passes over what has moved already, so it can be repeated.
int HMUtils::moveLegacyAppData() {
  const QString from = QVQtPathUtils::getLegacyUserAppDataPath().path();
  const QString to = QVQtPathUtils::getUserAppDataPath().path();
  if (from.isEmpty() || to.isEmpty() || QDir(from) == QDir(to)) return 0;
  int moved = 0;
  for (const char* name : {"DovraBrowseCache", "TempShareFolder", "CorruptFiles.log", "LastRunCorruptFiles.log"}) {
    const QString old = QDir(from).filePath(QLatin1String(name));
    const QString now = QDir(to).filePath(QLatin1String(name));
    const QFileInfo oldInfo(old);
    // An entry already at the new place wins and is not overwritten. The separate link test is
    // needed because exists() follows links and reports false for one whose target is gone.
    if (!oldInfo.exists() || oldInfo.isSymLink() || QFileInfo::exists(now) || QFileInfo(now).isSymLink()) continue;
    // Reached just when there is something to move, so the folder is not created for nothing. A
    // failure here ends the whole run, while a failed rename is logged and the loop goes on.
    if (!QDir().mkpath(to)) return moved;
    ::chmod(QFile::encodeName(to).constData(), 0700);
    if (QFile::rename(old, now) || QDir().rename(old, now)) {
      ++moved;
    } else {
      QVLogWithParams(1, CFSTR("HMUtils"), 0, CFSTR("moveLegacyAppData: could not move %@"),
                      QVQtCF::Ref<CFStringRef>(QVQtCF::createString(old)).get());
    }
  }
  return moved;
}

int HMUtils::userAppDataPath(CFURLRef& outURL) {
  return DataURL(QVQtPathUtils::getUserAppDataPathForProduct(LayersProduct()), outURL);
}

int HMUtils::systemDataPath(CFURLRef& outURL) {
  return DataURL(QVQtPathUtils::getSystemDataPathForProduct(LayersProduct()), outURL);
}

QVQtPath HMUtils::extrasRootPath(bool user) {
  QVProductRef layers = LayersProduct();
  if (!layers) return QVQtPath();
  return user ? QVQtPathUtils::getUserExtrasFolderPath(false, layers) : QVQtPathUtils::getExtrasFolderPath(false, layers);
}

bool HMUtils::isExtrasPath(const QVQtPath& path, bool user) {
  QVQtPath root;
  {
    // The lock covers the lookup and the copy of the root; the comparison then works on the copy
    // without it. A root that came back empty is looked up again on the next call.
    QMutexLocker lock(&sExtrasPathLock);
    QVQtPath& cached = user ? sUserExtrasPath : sFactoryExtrasPath;
    if (cached.isEmpty()) cached = HMUtils::extrasRootPath(user);
    root = cached;
  }
  return !root.isEmpty() && path.startsWith(root);
}

bool HMUtils::isContainerExcludePath(const QVQtPath& path) { return isExtrasPath(path, false); }

// Climbs from the path towards the root and returns the nearest folder name that is a translatable
// category. If Brushes is one and Wet is not, Brushes/Wet/a.png passes Wet and gives "Brushes".
// Leaving the extras tree, or finding no category, gives an empty string.
QString HMUtils::getExtrasCategoryForPath(const QVQtPath& path, bool user) {
  KTZAssetNames* names = KTZAssetNames::instance();
  QVQtPath current = path;
  for (int level = 0; level < kMaxCategoryLevels; ++level) {
    if (current.isEmpty() || !isExtrasPath(current, user)) return QString();
    // The folder test keeps a file that happens to bear a category's name from being taken for the
    // category.
    if (current.isFolder() && names->isTranslatableCategory(current.baseName())) return current.baseName();
    QVQtPath parent = current.pathOnly();
    if (parent.isEmpty()) return QString();
    if (names->isTranslatableCategory(parent.baseName())) return parent.baseName();
    if (parent.path() == current.path()) return QString();  // the root holds nothing further up
    current = parent;
  }
  return QString();
}

// Translates the base name within its category and puts the suffix back unchanged. Folders, paths
// outside the factory extras and files without a category give an empty string, so the caller
// needs a name of its own for these.
QString HMUtils::getFactoryExtrasDisplayName(const QVQtPath& path) {
  QVQtPath root = HMUtils::extrasRootPath(false);
  if (root.isEmpty() || !root.contains(path)) return QString();
  QString category = getExtrasCategoryForPath(path, false);
  KTZAssetNames* names = KTZAssetNames::instance();
  if (category.isEmpty() || !names->isTranslatableCategory(category) || path.isFolder()) return QString();
  return QStringLiteral("%1.%2").arg(names->translateAssetString(category, path.baseName()), path.suffix());
}

bool HMUtils::isPathDisplayable(const QVQtPath& path) {
  for (const QString& ending : gWinFoldersToExclude)
    if (path.path().endsWith(ending)) return false;
  if (gFactoryExtrasPath.isEmpty()) {
    gFactoryExtrasPath = HMUtils::extrasRootPath(false);
    gUserExtrasPath = HMUtils::extrasRootPath(true);
  }
  // "Small" hides a path just inside the extras trees; elsewhere a path containing it is
  // displayable.
  bool inExtras = (!gFactoryExtrasPath.isEmpty() && path.startsWith(gFactoryExtrasPath)) ||
                  (!gUserExtrasPath.isEmpty() && path.startsWith(gUserExtrasPath));
  return !inExtras || !path.contains(QStringLiteral("Small"));
}

// A file is judged by its folder, not by its own permissions. For a path that does not exist the
// climb goes on to the nearest existing folder: if just /a exists, /a/b/new.txt is answered by /a.
bool HMUtils::isPathWriteable(const QString& path) {
  if (path.isEmpty()) return false;
  QFileInfo info(path);
  if (info.isDir()) return FolderWriteable(path);
  QString folder = info.absolutePath();
  // At the top a path is its own folder, which ends the recursion.
  if (folder != path) return isPathWriteable(folder);
  return info.exists();
}

bool HMUtils::isPathWriteable(const QVQtPath& path) { return isPathWriteable(path.path()); }

// Relative paths are resolved against the current directory. Nothing is tested for existence, and
// order and duplicates are kept.
QStringList HMUtils::getFileSystemEntitiesInList(const QList<QString>& paths) {
  QStringList absolute;
  absolute.reserve(paths.size());
  for (const QString& path : paths) absolute.append(QFileInfo(path).absoluteFilePath());
  return absolute;
}

namespace {
bool HMUtilsUsableLocation(const QVPhotoLocation* location) { return location && location->isFile(); }
}  // namespace

// The result holds the same pointers as the input, in the same order, so no ownership changes
// hands; null entries are dropped.
QList<QVPhotoLocation*> HMUtils::getFilesInList(QList<QVPhotoLocation*>& locations) {
  QList<QVPhotoLocation*> files;
  for (QVPhotoLocation* location : locations)
    if (HMUtilsUsableLocation(location)) files.append(location);
  return files;
}

QList<_KTZRunInfoPhoto> HMUtils::getFilesInList(const QList<_KTZRunInfoPhoto>& photos) {
  QList<_KTZRunInfoPhoto> files;
  for (const _KTZRunInfoPhoto& photo : photos)
    if (HMUtilsUsableLocation(photo.location)) files.append(photo);
  return files;
}
