// User-named files read whole through the core's regular-file open, with a cap.
#include "QVQtRegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "QVFileMgr.h"

namespace QVQtRegularFile {

int read(const QString& path, qint64 maxBytes, QByteArray* out) {
  out->clear();
  if (path.isEmpty() || maxBytes < 0) return EINVAL;
  int fd = -1;
  if (int err = QVFileMgrOpenRegularFile(QFile::encodeName(path).constData(), O_RDONLY, 0, &fd)) return err;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return EIO;
  }
  // One byte past the cap tells a file over it, or one that grew since it was measured.
  QByteArray bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return EIO;
  if (bytes.size() > maxBytes) return EFBIG;
  *out = std::move(bytes);
  return 0;
}

}  // namespace QVQtRegularFile
