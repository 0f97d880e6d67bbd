// Well-known folders and small file operations over the core's file services.
#include "QVQtPathUtils.h"

#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

#include "QVDir.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"

namespace {

// Turns the core's CFURL-based folder and file services into calls on Qt paths. Folder lookups
// receive a URL from the core, convert it with pathFromURL and release it; file operations go the
// other way through createURL and release what it made. The one shared state is the factory
// content location, which is guarded by its lock and takes precedence in getExtrasFolderPath.
QMutex gFactoryLock;
QString gFactoryContent;

QVQtPath SupportPath(QVProductRef product, bool userScope, QVProductSupportType type, bool create) {
  if (!product) return QVQtPath();
  // The URL starts as null and the call's result is not looked at: when no URL comes back,
  // pathFromURL(nullptr) makes the path empty.
  CFURLRef url = nullptr;
  QVProductGetSupportURLCopy(product, userScope, type, nullptr, create, &url);
  QVQtPath path(QVQtPathUtils::pathFromURL(url), true);
  if (url) CFRelease(url);
  return path;
}

// The extras folders fall back to the product with ID 1, while the data folder lookups pass a null
// product on and get an empty path.
QVProductRef OrDefault(QVProductRef product) { return product ? product : QVProductGetProductByID(1, nullptr); }

}  // namespace

QString QVQtPathUtils::pathFromURL(CFURLRef url) {
  if (!url) return QString();
  UInt8 buffer[4096];
  // A representation that does not fit the 4096-byte buffer, terminator included, makes the call
  // fail, and the result is empty rather than cut short.
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(buffer));
}

// The path's folder flag decides whether the URL is made as a directory, so callers that need a
// directory rebuild the path with the flag set first.
CFURLRef QVQtPathUtils::createURL(const QVQtPath& path) {
  if (path.isEmpty()) return nullptr;
  QByteArray bytes = path.path().toUtf8();
  return QVFileMgrCreateFileSystemRepresentation(bytes.constData(), path.isFolder());
}

QVQtPath QVQtPathUtils::getFolderPath(int folderType) {
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, folderType, nullptr, &url);
  QVQtPath path(pathFromURL(url), true);
  if (url) CFRelease(url);
  return path;
}

QVQtPath QVQtPathUtils::getUserAppDataPath() {
  QString home = getFolderPath(kQVFolderApplicationSupport).path();
  while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
  // Without this check an empty home would yield a family folder directly under the root.
  if (home.isEmpty()) return QVQtPath();
  const QVQtCF::Ref<CFMutableStringRef> family(QVDir::createSoftwareDirectoryName());
  return QVQtPath(home + QLatin1Char('/') + QVQtCF::toQString(family.get()), true);
}

QVQtPath QVQtPathUtils::getLegacyUserAppDataPath() { return getFolderPath(kQVFolderApplicationSupport); }

QVQtPath QVQtPathUtils::picturesPath() { return getFolderPath(kQVFolderPictures); }

QVQtPath QVQtPathUtils::getUserAppDataPathForProduct(QVProductRef product) {
  return SupportPath(product, true, kQVProductSupportData, false);
}

QVQtPath QVQtPathUtils::getSystemDataPathForProduct(QVProductRef product) {
  return SupportPath(product, false, kQVProductSupportData, false);
}

QVQtPath QVQtPathUtils::getExtrasFolderPath(bool create, QVProductRef product) {
  {
    QMutexLocker lock(&gFactoryLock);
    // A set location wins over both product and create, so nothing is created in that case. The
    // inner block ends the lock before the core is called.
    if (!gFactoryContent.isEmpty()) return QVQtPath(gFactoryContent, true);
  }
  return SupportPath(OrDefault(product), false, kQVProductSupportContent, create);
}

QVQtPath QVQtPathUtils::getUserExtrasFolderPath(bool create, QVProductRef product) {
  return SupportPath(OrDefault(product), true, kQVProductSupportContent, create);
}

void QVQtPathUtils::setFactoryContentLocation(const QVQtPath& path) {
  QMutexLocker lock(&gFactoryLock);
  gFactoryContent = path.path();
}

int QVQtPathUtils::createFolder(const QVQtPath& path) {
  if (path.isEmpty()) return 1005;
  // The path is rebuilt as a folder so that the URL names a directory whatever flag the caller
  // gave.
  CFURLRef url = createURL(QVQtPath(path.path(), true));
  if (!url) return 1005;
  int result = QVFileMgrCreateDirectory(url);
  CFRelease(url);
  return result;
}

bool QVQtPathUtils::dirPathWriteable(const QVQtPath& path) {
  CFURLRef url = createURL(QVQtPath(path.path(), true));
  if (!url) return false;
  bool writable = false;
  int result = QVFileMgrGetFolderWritable(url, &writable);
  CFRelease(url);
  // Both are needed: the query must succeed and its answer must be yes.
  return result == 0 && writable;
}

QString QVQtPathUtils::getUniqueVolumeID(const QVQtPath& path) {
  CFURLRef url = createURL(path);
  if (!url) return QString();
  CFStringRef uuid = QVFileMgrGetVolumeUUIDCopy(url);
  CFRelease(url);
  if (!uuid) return QString();
  QString text = QVQtCF::toQString(uuid);
  CFRelease(uuid);
  return text;
}

int QVQtPathUtils::recycleItem(const QVQtPath& path) {
  CFURLRef url = createURL(path);
  if (!url) return 1005;
  // The core hands back the item's new URL, which is owned here and released, as callers get only
  // the code.
  CFURLRef trashed = nullptr;
  const int result = QVFileMgrRecycleItemCopy(url, &trashed);
  if (trashed) CFRelease(trashed);
  CFRelease(url);
  return result;
}

QVQtPath QVQtPathUtils::createPathWithUniqueName(const QVQtPath& folder, const QString& name, bool splitExtension) {
  if (folder.path().isEmpty() || name.isEmpty()) return {};
  // The Ref holders own the three CF objects, so the early returns need no release calls.
  const QVQtCF::Ref<CFURLRef> folderURL(createURL(QVQtPath(folder.path(), true)));
  const QVQtCF::Ref<CFStringRef> fileName(QVQtCF::createString(name));
  if (!folderURL || !fileName) return {};
  const QVQtCF::Ref<CFURLRef> unique(
      QVFileMgrCreateUniquePathName(folderURL.get(), fileName.get(), splitExtension, nullptr, nullptr));
  // The result is flagged as a file, whatever the caller means to create there.
  return unique ? QVQtPath(pathFromURL(unique.get())) : QVQtPath();
}

int QVQtPathUtils::copyFile(const QVQtPath& source, const QVQtPath& destination) {
  CFURLRef from = createURL(source);
  CFURLRef to = createURL(destination);
  int result = (from && to) ? QVFileMgrCopyFile(from, to) : 1005;
  // Either URL may be null when its path is empty, and CFRelease must not be given null, so each
  // is checked on its own.
  if (from) CFRelease(from);
  if (to) CFRelease(to);
  return result;
}
