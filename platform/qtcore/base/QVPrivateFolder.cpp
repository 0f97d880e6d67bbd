// Private folders made without following links.
#include "QVPrivateFolder.h"

#include <errno.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

int QVPrivateFolder::make(const QString& path) {
  if (path.isEmpty()) return 1005;
  const QString clean = QDir::cleanPath(path);
  const QByteArray native = QFile::encodeName(clean);
  struct stat info {};
  if (lstat(native.constData(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return ELOOP;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  }
  const QString parent = QFileInfo(clean).path();
  if (parent != clean && !QFileInfo::exists(parent)) {
    const int rc = make(parent);
    if (rc != 0) return rc;
  }
  if (mkdir(native.constData(), 0700) == 0) return 0;
  const int error = errno;
  if (error == EEXIST && lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode))
    return 0;  // made meanwhile by another thread
  return error;
}
