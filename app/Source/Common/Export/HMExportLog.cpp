// The export run's log written through the save writer, and the private folders of runs
// without a chosen folder.
#include "HMExportLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include "HMExportJobData.h"
#include "HMExportParams2.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtPathUtils.h"

namespace {
const QString kExportLogName = QStringLiteral("ExportLog.txt");
const QString kExportLogFolderPrefix = QStringLiteral("zelk-export-");
// A folder of the older unnamed form is left this long after its last change.
constexpr qint64 kUnownedLogFolderSeconds = 24 * 3600;
}  // namespace

void HMExportLog::removeEndedRunsFolders(const QString& temporary) {
  const QDir folder(temporary);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (const QString& name : folder.entryList({kExportLogFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden)) {
    const QString rest = name.mid(kExportLogFolderPrefix.size());
    const QString path = folder.filePath(name);
    // Only real folders of this user; a link is never followed.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
      continue;
    const int dash = rest.indexOf(QLatin1Char('-'));
    bool ended = false;
    if (dash > 0) {
      bool number = false;
      const int pid = rest.left(dash).toInt(&number);
      ended = number && pid > 0 && pid != QVProcessGetPID() && QVProcessHasEnded(pid);
    } else if (rest.size() == 6) {
      ended = QFileInfo(path).lastModified().toUTC().secsTo(now) > kUnownedLogFolderSeconds;
    }
    if (ended) QDir(path).removeRecursively();
  }
}

std::unique_ptr<HMExportLog> HMExportLog::create(HMExportJobData* job) {
  std::unique_ptr<HMExportLog> log(new HMExportLog());
  HMExportParams2* first = job && job->exportParamsCount() > 0 ? job->paramsAt(0) : nullptr;
  QString folder;
  if (first && first->dest() == HMExportParams2::kOtherFolder && QFileInfo(first->destFolder().path()).isDir())
    folder = first->destFolder().path();
  if (folder.isEmpty()) {
    const QString temporary = QVQtPathUtils::getFolderPath(kQVFolderTemporary).path();
    if (temporary.isEmpty()) {
      QV_LOG_EVENT(1003);
      return nullptr;
    }
    removeEndedRunsFolders(temporary);
    // mkdtemp makes the folder 0700 under a name no one else holds; the process id in it tells
    // a later run when the folder's owner has gone.
    QByteArray pattern = QFile::encodeName(QDir(temporary).filePath(
        kExportLogFolderPrefix + QString::number(QVProcessGetPID()) + QStringLiteral("-XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
      QV_LOG_EVENT(errno);
      return nullptr;
    }
    folder = log->fOwnFolder = QFile::decodeName(pattern);
  }
  log->fPath = QDir(folder).filePath(kExportLogName);
  if (int err = log->fSave.begin(log->fPath)) {
    QVLogUTF8("Export: The log %s cannot be written (%d).\n", log->fPath.toUtf8().constData(), err);
    if (log->inOwnFolder()) QDir(log->fOwnFolder).removeRecursively();
    log->fFinished = true;
    return nullptr;
  }
  // The log is the user's own: only they read it. (The temporary file is opened as the regular
  // file it was made, never through a name put there since.)
  log->setFileName(log->fSave.tempPath());
  int fd = -1;
  int err =
      QVFileMgrOpenRegularFile(QFile::encodeName(log->fSave.tempPath()).constData(), O_WRONLY | O_NOFOLLOW, 0, &fd);
  if (!err && ::fchmod(fd, 0600) != 0) err = errno;
  if (!err && !log->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) err = EIO;
  if (err) {
    if (fd >= 0 && !log->isOpen()) ::close(fd);
    QV_LOG_EVENT(1003);
    log->fSave.discard();
    if (log->inOwnFolder()) QDir(log->fOwnFolder).removeRecursively();
    log->fFinished = true;
    return nullptr;
  }
  return log;
}

HMExportLog::~HMExportLog() { finish(true); }

void HMExportLog::close() { finish(true); }

int HMExportLog::finish(bool keep) {
  if (fFinished) return 0;
  fFinished = true;
  const bool written = isOpen() && flush();
  QFile::close();
  int err = written ? 0 : EIO;
  if (!inOwnFolder() || keep) {
    if (const int committed = fSave.commit(); !err) err = committed;
  } else {
    fSave.discard();
  }
  if (inOwnFolder() && !keep) QDir(fOwnFolder).removeRecursively();
  // The name the log goes by from now on (a run's report reads it there).
  setFileName(fPath);
  if (err) QVLogUTF8("Export: The log %s was not completed (%d).\n", fPath.toUtf8().constData(), err);
  return err;
}
