// Paths of the application.
#include "QVQtPath.h"

#include <QDir>
#include <QFileInfo>

void QVQtPath::setPath(const QString& path, bool isFolder) {
  QString clean = path.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(path));
  fPath = clean;
  fIsFolder = isFolder;
}

QString QVQtPath::folderPath() const {
  if (fPath.isEmpty()) return QString();
  if (fIsFolder || QFileInfo(fPath).isDir()) return fPath;
  return QFileInfo(fPath).path();
}

bool QVQtPath::exists() const { return !fPath.isEmpty() && QFileInfo::exists(fPath); }
