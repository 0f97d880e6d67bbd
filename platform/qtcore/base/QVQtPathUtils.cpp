// Well-known folders.
#include "QVQtPathUtils.h"

#include "QVFileMgr.h"

QString QVQtPathUtils::pathFromURL(CFURLRef url) {
  if (!url) return QString();
  UInt8 buffer[4096];
  if (!CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer)) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(buffer));
}

QVQtPath QVQtPathUtils::getFolderPath(int folderType) {
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, folderType, nullptr, &url);
  QVQtPath path(pathFromURL(url), true);
  if (url) CFRelease(url);
  return path;
}

QVQtPath QVQtPathUtils::getUserAppDataPath() { return getFolderPath(kQVFolderApplicationSupport); }

QVQtPath QVQtPathUtils::picturesPath() { return getFolderPath(kQVFolderPictures); }

namespace {

QVQtPath SupportPath(QVProductRef product, bool userScope, QVProductSupportType type, bool create) {
  if (!product) return QVQtPath();
  CFURLRef url = nullptr;
  QVProductGetSupportURLCopy(product, userScope, type, nullptr, create, &url);
  QVQtPath path(QVQtPathUtils::pathFromURL(url), true);
  if (url) CFRelease(url);
  return path;
}

}  // namespace

QVQtPath QVQtPathUtils::getUserAppDataPathForProduct(QVProductRef product) {
  return SupportPath(product, true, kQVProductSupportData, false);
}

QVQtPath QVQtPathUtils::getExtrasFolderPath(bool create, QVProductRef product) {
  if (!product) product = QVProductGetProductByID(1, nullptr);
  return SupportPath(product, false, kQVProductSupportContent, create);
}
