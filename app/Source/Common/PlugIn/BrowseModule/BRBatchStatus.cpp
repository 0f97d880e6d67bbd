// The batch status record: counts, status and the batch's log lines.
#include "BRBatchStatus.h"

#include <QMutexLocker>

#include "QVLog.h"

// Formats a batch's messages and errors into single lines, drops them while the level is below 0,
// and hands the rest to write(), which logs each and appends it under fLock; lines() takes its
// copy of the list under the same lock.
void BRBatchStatus::clearOverallStatus() {
  statusCode = 0;
  statusMessage = QString();
}

void BRBatchStatus::write(const QString& line) {
  QVLogUTF8("%s\n", line.toUtf8().constData());
  QMutexLocker lock(&fLock);
  fLines.append(line);
}

void BRBatchStatus::logBatchMessage(int code, const QString& message) {
  if (fLevel.load() < 0) return;
  write(QStringLiteral("%1: %2 Status %3").arg(fBatchName, message).arg(code));
}

void BRBatchStatus::logBatchError(int code, const QString& file, int line, const QString& message) {
  if (fLevel.load() < 0) return;
  write(QStringLiteral("%1: %2 line %3 %4 Status %5").arg(fBatchName, file).arg(line).arg(message).arg(code));
}

QStringList BRBatchStatus::lines() const {
  QMutexLocker lock(&fLock);
  return fLines;
}
