// Forced results of stand-in operations.
#include "QVStandInResults.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Built on first call, so forcing a result works even while other static objects are still being
// constructed.
QMutex& Lock() {
  static QMutex lock;
  return lock;
}

QHash<QString, int>& Table() {
  static QHash<QString, int> table;
  return table;
}

}  // namespace

void QVStandInResults::force(const QString& name, int code) {
  QMutexLocker lock(&Lock());
  // Zero is never stored, since forced() already answers 0 for a missing name.
  if (code == 0)
    Table().remove(name);
  else
    Table().insert(name, code);
}

int QVStandInResults::forced(const QString& name) {
  QMutexLocker lock(&Lock());
  return Table().value(name, 0);
}

void QVStandInResults::clear() {
  QMutexLocker lock(&Lock());
  Table().clear();
}
