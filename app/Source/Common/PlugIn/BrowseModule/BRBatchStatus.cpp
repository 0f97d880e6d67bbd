// The batch status record: counts, status and the batch's log lines.
#include "BRBatchStatus.h"

#include <QMutexLocker>

#include "QVLog.h"

void BRBatchStatus::clearOverallStatus() {
  statusCode = 0;
  statusMessage = QString();
}

void BRBatchStatus::logMessage(const QString& message, int code) {
  const QString line = QStringLiteral("%1: %2 (%3)").arg(fBatchName, message).arg(code);
  QVLogUTF8("%s", qPrintable(line));
  QMutexLocker lock(&fLock);
  fLines.append(line);
}

void BRBatchStatus::logError(const QString& source, const QString& message, int code) {
  logMessage(QStringLiteral("%1: %2").arg(source, message), code);
}

QStringList BRBatchStatus::lines() const {
  QMutexLocker lock(&fLock);
  return fLines;
}
