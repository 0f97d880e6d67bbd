// The export run's log, "ExportLog.txt": written as the run goes into a temporary file beside its
// place, which one rename puts there when the run ends (the save writer's checks and rename).
#pragma once

#include <QFile>
#include <QString>

#include <memory>

#include "QVQtSaveFile.h"

class HMExportJobData;

class HMExportLog : public QFile {
 public:
  // The log of job, open for writing: in the folder of the job's first preset when it names one
  // that is there, else in a private folder of its own ("zelk-export-PID-XXXXXX" in the home's
  // temporary folder). A link there is replaced as a name and a FIFO, device or folder refused.
  // Null when it cannot be made (logged).
  static std::unique_ptr<HMExportLog> create(HMExportJobData* job);
  // (Finishes the log, kept, when not finished before.)
  ~HMExportLog() override;

  // Where the log is once the run ends.
  QString path() const { return fPath; }
  // Whether the log lies in a folder of its own (no folder was chosen for the run).
  bool inOwnFolder() const { return !fOwnFolder.isEmpty(); }
  // Ends the log: its bytes reach the disk and it takes its name. A log in a folder of its own
  // is removed with the folder unless keep (a run with failures, whose report shows it); such
  // folders left by processes that have ended go when the next log is made. 0 or the system
  // error number; a second call does nothing.
  int finish(bool keep = true);
  // Finishes the log, kept.
  void close() override;

 private:
  HMExportLog() = default;
  // The private folders of earlier runs whose process has ended, and those of unnamed owners
  // untouched for a day.
  static void removeEndedRunsFolders(const QString& temporary);

  QString fPath;
  QString fOwnFolder;  // the log's own folder, empty when it lies in the run's destination
  QVQtSaveFile fSave;
  bool fFinished = false;
};
