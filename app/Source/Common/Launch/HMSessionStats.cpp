// The session's statistics and their log lines.
#include "HMSessionStats.h"

#include "QVLog.h"

// Turns the session clock and five atomic counters into log text: save writes what lines()
// returns, and lines() hands the elapsed milliseconds to the overload that formats them. A clock
// that was not started counts as 0.
int HMSessionStats::sessionSeconds() const {
  if (!fClock.isValid()) return 0;
  return int(fClock.elapsed() / 1000);
}

QStringList HMSessionStats::lines() const { return lines(fClock.isValid() ? fClock.elapsed() : 0); }

QStringList HMSessionStats::lines(qint64 elapsedMs) const {
  // The counters are read one by one, so counts added meanwhile may be missing; 59999 ms gives 59
  // seconds.
  return {QStringLiteral("Session Stats:\n"),
          QStringLiteral("Session time: %1 seconds\n").arg(int(elapsedMs / 1000)),
          QStringLiteral("Photos seen in browse: %1\n").arg(fBrowse.load(std::memory_order_relaxed)),
          QStringLiteral("Photos seen in edit: %1\n").arg(fEdit.load(std::memory_order_relaxed)),
          QStringLiteral("Photos imported: %1\n").arg(fImported.load(std::memory_order_relaxed)),
          QStringLiteral("Photos exported: %1\n").arg(fExported.load(std::memory_order_relaxed)),
          QStringLiteral("Photos published: %1\n").arg(fPublished.load(std::memory_order_relaxed))};
}

void HMSessionStats::save() const {
  for (const QString& line : lines()) {
    const QByteArray text = line.toUtf8();
    QVLogUTF8("%s", text.constData());
  }
}
