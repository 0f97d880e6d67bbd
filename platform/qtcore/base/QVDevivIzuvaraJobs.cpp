// The sync job database: one line a job, appended and flushed.
#include "QVDevivIzuvaraJobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QVStandInResults.h"

namespace {

QString JobValue(QString value) {
  value.replace(QLatin1Char('\n'), QLatin1Char(' '));
  value.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return value;
}

}  // namespace

int QVDevivIzuvaraJobs::open(const QString& folder, QVDevivIzuvaraJobs& out) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::createJobDatabase"))) return forced;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 1005;
  out.fPath = QDir(folder).filePath(QString::fromLatin1(kFileName));
  return 0;
}

int QVDevivIzuvaraJobs::append(const QString& line) {
  if (fPath.isEmpty()) return 1005;
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  const int fd = ::open(QFile::encodeName(fPath).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (fd < 0) return 1003;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  for (qsizetype done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += n;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok ? 0 : 1003;
}

int QVDevivIzuvaraJobs::queueRestoreFromBackup(const QString& oldGuid, const QString& newGuid, const QString& newName) {
  if (oldGuid.isEmpty() || newGuid.isEmpty()) return 1005;
  return append(QStringLiteral("restore %1 %2 %3").arg(JobValue(oldGuid), JobValue(newGuid), JobValue(newName)));
}

int QVDevivIzuvaraJobs::queueStoreObject(const QString& guid) {
  if (guid.isEmpty()) return 1005;
  return append(QStringLiteral("store ") + JobValue(guid));
}

int QVDevivIzuvaraJobs::queueDeleteObject(const QVExploreKey& key) {
  if (!key.isValid()) return 1005;
  return append(QStringLiteral("delete ") + JobValue(key.show()));
}

QStringList QVDevivIzuvaraJobs::jobs() const {
  if (fPath.isEmpty()) return {};
  const int fd = ::open(QFile::encodeName(fPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  QByteArray bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxBytes) {
    bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += n;
    }
    bytes.truncate(done);
  }
  ::close(fd);
  QStringList out;
  for (const QByteArray& line : bytes.split('\n'))
    if (!line.isEmpty()) out << QString::fromUtf8(line);
  return out;
}
