// Self-test reports: new files at free names, written without replacing anything.
#include "HMSelfTestReportFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace HMSelfTestReportFile {
namespace {

// Creates self-test reports under names not yet taken, either whole through writeNew() or piece by
// piece through Appender. Both check the folder first, take their names from candidateName() and
// let the system call refuse an existing name, so two runs at the same time cannot claim one file.
// Results are 0 or an errno value.
constexpr int kMostTries = 1000;

int folderProblem(const QByteArray& folder) {
  struct stat info {};
  if (::stat(folder.constData(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  // Creating an entry in a folder takes search permission as well as write permission.
  if (::access(folder.constData(), W_OK | X_OK) != 0) return errno;
  return 0;
}

int writeAll(int fd, const QByteArray& bytes) {
  qint64 done = 0;
  // write() may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is simply repeated.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += wrote;
  }
  return 0;
}

QByteArray inFolder(const QString& folder, const QString& name) {
  return QFile::encodeName(QDir(folder).filePath(name));
}

}  // namespace

QString candidateName(const QString& stem, const QString& extension, int n) {
  const QString dotted = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
  return n <= 1 ? stem + dotted : QStringLiteral("%1 %2%3").arg(stem).arg(n).arg(dotted);
}

int writeNew(const QString& folder, const QString& stem, const QString& extension, const QByteArray& bytes,
             QString* outPath) {
  if (outPath) outPath->clear();
  if (const int problem = folderProblem(QFile::encodeName(folder))) return problem;
  // The temporary file gets the mode a new file of this user gets (0644 less the umask).
  QByteArray temp;
  int fd = -1;
  for (int n = 0; fd < 0 && n < kMostTries; ++n) {
    temp = inFolder(folder, QStringLiteral(".%1.%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                      QLatin1Char('0')));
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int status = writeAll(fd, bytes);
  // Flushed before the rename, so the final name does not appear on a file whose bytes have not
  // been written out.
  if (status == 0 && ::fsync(fd) != 0) status = errno;
  // The descriptor is closed in every case, but its error counts only when no earlier one would be
  // hidden by it.
  if (::close(fd) != 0 && status == 0) status = errno;
  for (int n = 1; status == 0 && n <= kMostTries; ++n) {
    const QString name = candidateName(stem, extension, n);
    const QByteArray target = inFolder(folder, name);
    // A taken name fails with EEXIST and leaves status at 0, so the loop tries the next number;
    // another error ends it.
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
      if (outPath) *outPath = QFile::decodeName(target);
      return 0;
    }
    if (errno != EEXIST) status = errno;
  }
  // Still 0 here means that all kMostTries names were taken.
  if (status == 0) status = EEXIST;
  ::unlink(temp.constData());
  return status;
}

Appender::~Appender() { close(); }

int Appender::open(const QString& folder, const QString& stem, const QString& extension) {
  // A report still open is closed first, so opening again does not lose its descriptor.
  close();
  if (const int problem = folderProblem(QFile::encodeName(folder))) return problem;
  for (int n = 1; n <= kMostTries; ++n) {
    const QByteArray target = inFolder(folder, candidateName(stem, extension, n));
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fFd = fd;
      fPath = QFile::decodeName(target);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int Appender::append(const QByteArray& bytes) {
  if (fFd < 0) return EBADF;
  return writeAll(fFd, bytes);
}

void Appender::close() {
  if (fFd >= 0) ::close(fFd);
  // Marks the appender as closed, which makes a second close(), such as the destructor's, do
  // nothing. fPath stays, so path() still names the report.
  fFd = -1;
}

}  // namespace HMSelfTestReportFile
