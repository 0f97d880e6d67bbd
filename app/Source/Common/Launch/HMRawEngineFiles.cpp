// The raw engine's camera description files: the search at launch and the system-folder copy.
#include "HMRawEngineFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#include "QVConfig.h"

const char* const HMRawEngineFiles::kFileNames[3] = {"cameras.xml", "camera_spec.jsn", "iso_spec.jsn"};

namespace {

std::atomic<bool> gRawDebug{false};
std::atomic<bool> gRawLensCorrectionLogging{false};

QString RawFileIn(const QString& folder, const QString& name) {
  return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool RawFileHasContents(const QString& path, const QByteArray& contents) {
  QFileInfo info(path);
  if (info.isSymLink() || !info.isFile() || info.size() != contents.size()) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.readAll() == contents;
}

}  // namespace

QStringList HMRawEngineFiles::searchPaths(const QString& name, bool debugBuild, const QString& userFolder,
                                          const QString& systemFolder) {
  QStringList paths;
  if (debugBuild) paths.append(name);
  if (!userFolder.isEmpty()) paths.append(RawFileIn(userFolder, name));
  if (!systemFolder.isEmpty()) paths.append(RawFileIn(systemFolder, name));
  return paths;
}

QString HMRawEngineFiles::firstExisting(const QStringList& paths) {
  for (const QString& path : paths)
    if (QFileInfo(path).isFile()) return path;
  return paths.isEmpty() ? QString() : paths.last();
}

int HMRawEngineFiles::installCopy(const QString& source, const QString& destination) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return ENOENT;
  const QByteArray contents = in.readAll();
  if (RawFileHasContents(destination, contents)) return 0;
  const QString folder = QFileInfo(destination).path();
  if (!QDir().mkpath(folder)) return errno ? errno : EACCES;
  QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".raw-config-XXXXXX")));
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);  // 0600
  if (fd < 0) return errno;
  const char* bytes = contents.constData();
  qint64 left = contents.size();
  while (left > 0) {
    const ssize_t written = write(fd, bytes, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = errno ? errno : EIO;
      close(fd);
      unlink(pattern.constData());
      return error;
    }
    bytes += written;
    left -= written;
  }
  // No disk sync on the launch's thread: the copy is compared with the shipped file at every
  // launch, so one a power cut leaves short or empty is made again at the next; a crash leaves the
  // old file or the whole new one, the rename being the only step that shows it.
  if (close(fd) != 0) {
    const int error = errno;
    unlink(pattern.constData());
    return error;
  }
  if (rename(pattern.constData(), QFile::encodeName(destination).constData()) != 0) {
    const int error = errno;
    unlink(pattern.constData());
    return error;
  }
  return 0;
}

void QVRawLoadConfig(QVConfig* config) {
  const QString group = QStringLiteral("QVRaw");
  gRawDebug.store(config && config->valueBool(group, QStringLiteral("QVRaw_Logging")));
  gRawLensCorrectionLogging.store(config && config->valueBool(group, QStringLiteral("QVRaw_LensCorrectionLogging")));
}

bool QVRawDebugEnabled() { return gRawDebug.load(); }
bool QVRawLensCorrectionLoggingEnabled() { return gRawLensCorrectionLogging.load(); }
