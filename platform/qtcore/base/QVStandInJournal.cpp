// The start and stop journal of stand-in services.
#include "QVStandInJournal.h"

#include <QMutex>
#include <QMutexLocker>

#include "QVLog.h"
#include "QVStandInResults.h"

namespace {

// One process-wide record, guarded by one mutex, holds two separate lists, so the order of a start
// relative to a stop is not kept. Writers append under the lock and readers take copies under it.
struct StandInJournalState {
  QMutex lock;
  QStringList starts;
  QStringList stops;
};

StandInJournalState& TheStandInJournal() {
  static StandInJournalState state;
  return state;
}

}  // namespace

int QVStandInJournal::started(const QString& name, const QString& operation) {
  QVLogUTF8("%s started (stand-in)\n", name.toUtf8().constData());
  {
    // The inner block releases the lock before the forced result is looked up, so the two never
    // nest. The start is recorded even when that result is a failure.
    QMutexLocker hold(&TheStandInJournal().lock);
    TheStandInJournal().starts.append(name);
  }
  return QVStandInResults::forced(operation);
}

void QVStandInJournal::stopped(const QString& name) {
  QMutexLocker hold(&TheStandInJournal().lock);
  TheStandInJournal().stops.append(name);
}

QStringList QVStandInJournal::starts() {
  QMutexLocker hold(&TheStandInJournal().lock);
  // The returned copy is made before the lock is released, so later appends do not change it.
  return TheStandInJournal().starts;
}

QStringList QVStandInJournal::stops() {
  QMutexLocker hold(&TheStandInJournal().lock);
  return TheStandInJournal().stops;
}

void QVStandInJournal::clear() {
  QMutexLocker hold(&TheStandInJournal().lock);
  TheStandInJournal().starts.clear();
  TheStandInJournal().stops.clear();
}
