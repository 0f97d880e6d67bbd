// The status record of a batch run: the cancel flag the worker polls, the counts of jobs, the
// status code and message, and the batch's one-line log messages, each starting with its channel.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class BRBatchStatus {
 public:
  // The channel every line starts with; a batch gives its own ("HDR Batch", "Pano Batch",
  // "Portrait Batch").
  explicit BRBatchStatus(const QString& batchName = QStringLiteral("Batch")) : fBatchName(batchName) {}

  // Written by the cancel callback on any thread, polled by the worker.
  std::atomic<bool> cancel{false};
  int jobsFound = 0;
  int jobsCompleted = 0;
  int jobsFailed = 0;
  int statusCode = 0;
  QString statusMessage;

  QString batchName() const { return fBatchName; }
  void setBatchName(const QString& name) { fBatchName = name; }
  // Below 0 nothing is written; 0 (a new record's) and above every line is.
  int logLevel() const { return fLevel.load(); }
  void setLogLevel(int level) { fLevel.store(level); }
  // Status code 0 and a null message.
  void clearOverallStatus();
  // "<channel>: <message> Status <code>" into the application log, and kept for the caller (any thread).
  void logBatchMessage(int code, const QString& message);
  // "<channel>: <file> line <line> <message> Status <code>": where a failure was found and what it was.
  void logBatchError(int code, const QString& file, int line, const QString& message);
  // The lines logged so far.
  QStringList lines() const;

 private:
  void write(const QString& line);
  QString fBatchName;
  std::atomic<int> fLevel{0};
  mutable QMutex fLock;
  QStringList fLines;
};
