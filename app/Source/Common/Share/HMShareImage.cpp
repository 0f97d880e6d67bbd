// The share jobs' scratch folder.
#include "HMShareImage.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

namespace {

// Makes or reuses a scratch folder under the user's data path and clears files out of it. Creation
// comes first and inspection second, so a new folder and one from an earlier run pass the same
// test. A refusal gives an empty path, which removeLeftoverFiles() accepts and answers with 0.
void ShareImageLog(const QString& line) {
  const QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(line));
  QVLogWithParams(1, CFSTR("HMShareImage"), 0, CFSTR("%@"), text.get());
}

}  // namespace

QString HMShareImage::createShareTempFolderPath() {
  QString base = QVQtPathUtils::getUserAppDataPath().path();
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (base.isEmpty()) return QString();
  QVQtPathUtils::createFolder(QVQtPath(base, true));
  const QString folder = base + QStringLiteral("/TempShareFolder");
  const QByteArray native = QFile::encodeName(folder);
  // mkdir never follows a link in the last component: a link there makes it fail with EEXIST.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    ShareImageLog(QStringLiteral("HMShareImage::createShareTempFolderPath() cannot make ") + folder);
    return QString();
  }
  struct stat info {};
  // lstat() describes a link itself, not its target, so a link fails S_ISDIR. The owner is
  // compared because EEXIST does not tell who made the folder.
  if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    ShareImageLog(QStringLiteral("HMShareImage::createShareTempFolderPath() refuses ") + folder);
    return QString();
  }
  // A folder that already existed may be wider, for example 0755, and is narrowed here.
  if ((info.st_mode & 0777) != 0700) ::chmod(native.constData(), 0700);
  return folder;
}

int HMShareImage::removeLeftoverFiles(const QString& folder) {
  if (folder.isEmpty()) return 0;
  int removed = 0;
  // QDir lists broken links only with the System flag; the lstat() test below passes over the
  // other special entries it lets in.
  const QStringList names =
      QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    const QByteArray native = QFile::encodeName(folder + QLatin1Char('/') + name);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) continue;
    if ((S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && ::unlink(native.constData()) == 0) ++removed;
  }
  return removed;
}
