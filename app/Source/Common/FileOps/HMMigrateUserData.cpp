// The previous version's catalogue, photo settings and cloud settings copied in on the first start.
#include "HMMigrateUserData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

constexpr int kMigrateFailed = 1003;

QString MigrateText(const char* text) { return QCoreApplication::translate("HMMigrateUserData", text); }

void MigrateTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("migrate: ") + line);
}

QString MigrateDataFolder() {
  return QDir::cleanPath(QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path());
}

// Copies the plain file from to the new file to: into a hidden file beside it (0600), flushed and
// renamed into place; never over a file there, never through a link. 0 or 1003.
int MigrateCopyFile(const QString& from, const QString& to) {
  const QFileInfo source(from);
  if (source.isSymLink() || !source.isFile()) return kMigrateFailed;
  if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) return kMigrateFailed;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return kMigrateFailed;
  if (!QDir().mkpath(QFileInfo(to).absolutePath())) return kMigrateFailed;
  const QString hidden = QFileInfo(to).absolutePath() + QStringLiteral("/.") + QFileInfo(to).fileName() +
                         QStringLiteral(".migrating");
  const QByteArray hiddenName = QFile::encodeName(hidden);
  ::unlink(hiddenName.constData());
  const int fd = ::open(hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kMigrateFailed;
  bool ok = true;
  char buffer[1 << 16];
  for (qint64 n; ok && (n = in.read(buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ok = false;
      break;
    }
    for (qint64 done = 0; ok && done < n;) {
      const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // link() puts the file in place only where nothing lies: a file made there meanwhile is kept.
  ok = ok && ::link(hiddenName.constData(), QFile::encodeName(to).constData()) == 0;
  ::unlink(hiddenName.constData());
  return ok ? 0 : kMigrateFailed;
}

}  // namespace

QString HMMigrateUserData::previousDataFolder() {
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  const QString ours = MigrateDataFolder();
  if (!product || ours.isEmpty()) return QString();
  const QString name = QVQtCF::toQString(QVProductGetName(product));
  const QString previous = QVQtCF::toQString(kQVPreviousProductVersionNumber);
  if (name.isEmpty() || previous.isEmpty()) return QString();
  return QDir(QFileInfo(ours).absolutePath()).filePath(name + QLatin1Char(' ') + previous);
}

int HMMigrateUserData::migrateData() {
  (void)fProgress;
  fReport.clear();
  HMSettings* settings = HMSettings::sharedInstance();
  const QString old = previousDataFolder();
  const QString ours = MigrateDataFolder();
  struct Component {
    const char* name;
    QString from;
    QString to;
  };
  const Component components[] = {
      {QT_TRANSLATE_NOOP("HMMigrateUserData", "Photo Catalog"), QStringLiteral("ExploreService/Core/catalog.sqlite"),
       QStringLiteral("ExploreService/Core/catalog.sqlite")},
      {QT_TRANSLATE_NOOP("HMMigrateUserData", "Photo Settings"), QStringLiteral("NDService/Settings.db"),
       QStringLiteral("NDService/Settings.db")},
      {QT_TRANSLATE_NOOP("HMMigrateUserData", "Cloud Settings"), QStringLiteral("ZelkSync.settings"),
       QStringLiteral("ZelkSync.settings")},
  };
  bool anything = false;
  if (!old.isEmpty() && QFileInfo(old).isDir() && !QFileInfo(old).isSymLink())
    for (const Component& c : components) anything = anything || QFileInfo(QDir(old).filePath(c.from)).isFile();
  if (!anything) {
    // A first start without a previous version: nothing to carry, nothing to ask.
    MigrateTrace(QStringLiteral("none"));
    settings->setDataMigrationFromPreviousVersionFinished(1);
    settings->writeSettings();
    return 0;
  }
  for (const Component& c : components) {
    const QString from = QDir(old).filePath(c.from), to = QDir(ours).filePath(c.to);
    int rc = 0;
    QString result;
    if (!QFileInfo(from).isFile()) {
      result = QStringLiteral("absent");
    } else if (QFileInfo(to).exists()) {
      result = QStringLiteral("kept");  // this version has its own: never replaced
    } else {
      // A database's write-ahead log holds its last commits: it comes first, the database after.
      const QString wal = from + QStringLiteral("-wal");
      if (QFileInfo(wal).isFile() && !QFileInfo(to + QStringLiteral("-wal")).exists())
        rc = MigrateCopyFile(wal, to + QStringLiteral("-wal"));
      if (rc == 0) rc = MigrateCopyFile(from, to);
      if (rc != 0) QFile::remove(to + QStringLiteral("-wal"));
      result = rc == 0 ? QStringLiteral("copied") : QString::number(rc);
    }
    fReport << QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name), result);
    MigrateTrace(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name), result));
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      ZarvoMessageBox::warning(nullptr, MigrateText("Data Migration Failed"),
                               MigrateText("The %1 of the previous version could not be carried over. %2 will try "
                                           "again at its next start.")
                                   .arg(MigrateText(c.name), HMHostConfig::sharedInstance()->productName()));
      return rc;
    }
  }
  settings->setDataMigrationFromPreviousVersionFinished(1);
  settings->writeSettings();
  return 0;
}
