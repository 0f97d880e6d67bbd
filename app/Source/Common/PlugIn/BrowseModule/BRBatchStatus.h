// The status record of a batch run: the cancel flag the worker polls, the counts of jobs, the
// status code and message, and the batch's log lines, each starting with the batch's name.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class BRBatchStatus {
 public:
  explicit BRBatchStatus(const QString& batchName = QString()) : fBatchName(batchName) {}

  // Written by the cancel callback on any thread, polled by the worker.
  std::atomic<bool> cancel{false};
  int jobsFound = 0;
  int jobsCompleted = 0;
  int jobsFailed = 0;
  int statusCode = 0;
  QString statusMessage;

  QString batchName() const { return fBatchName; }
  void setBatchName(const QString& name) { fBatchName = name; }
  // Status code 0 and a null message.
  void clearOverallStatus();
  // A batch message with its code: the application log, and kept for the caller (any thread).
  void logMessage(const QString& message, int code);
  // A batch error: where it was found, what happened and the code.
  void logError(const QString& source, const QString& message, int code);
  // The lines logged so far ("<batch name>: <message> (<code>)").
  QStringList lines() const;

 private:
  QString fBatchName;
  mutable QMutex fLock;
  QStringList fLines;
};
