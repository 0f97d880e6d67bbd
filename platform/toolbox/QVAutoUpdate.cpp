// The update checker that checks nothing.
#include "QVAutoUpdate.h"

// Stores what the application tells a checker in one heap record, whose address is the ref handed
// out. Create allocates it and Release deletes it, so a ref is dead after its release. The calls
// between only write or copy its fields, and accept a null ref by doing nothing or answering zero.
// No lock guards the record, so calls on one checker must not overlap.
struct QVAutoUpdateChecker {
  QVAutoUpdateCounts counts;
  QString downloadVersion;
  QString lastModified;
  QString lastPubDate;
};

QVAutoUpdateRef QVAutoUpdateCreate(unsigned long long, bool standalone) {
  auto* checker = new QVAutoUpdateChecker;
  checker->counts.standalone = standalone;
  return checker;
}

void QVAutoUpdateRelease(QVAutoUpdateRef checker) { delete checker; }

void QVAutoUpdateSetFeedServer(QVAutoUpdateRef checker, const QString& server) {
  if (checker) checker->counts.feedServer = server;
}

int QVAutoUpdateStartup(QVAutoUpdateRef checker, const QString& productKey, const QString&, const QString&) {
  if (!checker) return 0;
  checker->counts.productKey = productKey;
  ++checker->counts.startups;
  return 0;
}

void QVAutoUpdateShutdown(QVAutoUpdateRef checker) {
  if (checker) ++checker->counts.shutdowns;
}

void QVAutoUpdateSetState(QVAutoUpdateRef checker, const QString& downloadVersion, const QString& lastModified,
                          const QString& lastPubDate) {
  if (!checker) return;
  checker->downloadVersion = downloadVersion;
  checker->lastModified = lastModified;
  checker->lastPubDate = lastPubDate;
}

void QVAutoUpdateGetState(QVAutoUpdateRef checker, QString& downloadVersion, QString& lastModified,
                          QString& lastPubDate) {
  // With a null ref the caller's three strings keep what they held.
  if (!checker) return;
  downloadVersion = checker->downloadVersion;
  lastModified = checker->lastModified;
  lastPubDate = checker->lastPubDate;
}

int QVAutoUpdateRun(QVAutoUpdateRef checker, bool interactive) {
  if (!checker) return 0;
  ++checker->counts.runs;
  // An interactive run counts twice over: one background run and one interactive run leave runs at
  // 2 and interactiveRuns at 1.
  if (interactive) ++checker->counts.interactiveRuns;
  return 0;
}

QVAutoUpdateCounts QVAutoUpdateGetCounts(QVAutoUpdateRef checker) {
  return checker ? checker->counts : QVAutoUpdateCounts{};
}
