// The look at a store's file name through lstat and stat, and the damaged file's second name.
#include "QVStoreAside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace QVStoreAside {

namespace {

QString AsideWhat(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  return QStringLiteral("not a file");
}

bool AsideExists(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

Kind kindOf(const QString& path, QString* target, QString* what) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) {
    if (errno == ENOENT) return Kind::kMissing;
    if (what) *what = QStringLiteral("unreadable (%1)").arg(errno);
    return Kind::kOther;
  }
  if (S_ISREG(info.st_mode)) return Kind::kFile;
  if (!S_ISLNK(info.st_mode)) {
    if (what) *what = AsideWhat(info.st_mode);
    return Kind::kOther;
  }
  struct stat led {};
  if (::stat(name.constData(), &led) != 0) {
    if (what) *what = QStringLiteral("a link that leads nowhere");
    return Kind::kOther;
  }
  if (!S_ISREG(led.st_mode)) {
    if (what) *what = QStringLiteral("a link to ") + AsideWhat(led.st_mode);
    return Kind::kOther;
  }
  // The file the whole chain of links leads to: what is opened, checked and set aside.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  if (resolved.isEmpty()) {
    if (what) *what = QStringLiteral("a link that leads nowhere");
    return Kind::kOther;
  }
  if (target) *target = resolved;
  return Kind::kLinkToFile;
}

QString freeName(const QString& path) {
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  QString aside = path + QStringLiteral(".damaged-") + stamp;
  // A folder that cannot be looked into shows no name as taken: the set-aside itself then fails.
  for (int n = 2; n < 1000 && AsideExists(aside); ++n) aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
  return aside;
}

QString setAside(const QString& path) {
  const QString aside = freeName(path);
  const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(aside);
  struct stat info {};
  if (::lstat(from.constData(), &info) != 0) return QString();
  if (!S_ISREG(info.st_mode)) return ::rename(from.constData(), to.constData()) == 0 ? aside : QString();
  // A second name: at every moment path names the damaged file or the one that replaces it.
  if (::link(from.constData(), to.constData()) != 0) return QString();
  for (const char* suffix : {"-wal", "-journal"}) {
    const QByteArray log = from + suffix;
    if (::lstat(log.constData(), &info) == 0 && S_ISREG(info.st_mode))
      ::link(log.constData(), (to + suffix).constData());
  }
  return aside;
}

}  // namespace QVStoreAside
