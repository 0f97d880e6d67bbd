// A new folder made by mkdir(2), which fails on anything already there: the check and the making
// are one step.
#include "HMFileOpCreateFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "HMFileOp.h"
#include "QVLog.h"

namespace {

}  // namespace

int HMFileOpCreateFolder::run(const QString& into, const QStringList& names, QString* made, QString* reason) {
  for (const QString& candidate : names) {
    const QString path = into + QLatin1Char('/') + candidate;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
      if (made) *made = path;
      return 0;
    }
    if (errno != EEXIST) {
      if (reason)
        *reason = HMFileOp::text("The folder could not be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
      QVLogEvent(1003, __FILE__, __LINE__);
      return 1003;
    }
  }
  if (reason) *reason = HMFileOp::text("An item named \"%1\" already exists.").arg(names.value(names.size() - 1));
  QVLogEvent(1026, __FILE__, __LINE__);
  return 1026;
}
