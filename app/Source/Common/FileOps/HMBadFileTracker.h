// The photo files that crashed the application while they were being decoded: the crash
// handler's last-run list, the all-time list that keeps them out of previews, and the alert at
// the next start.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <mutex>

#include "QVPreviewSvc.h"
#include "QVQtPath.h"

class HMBadFileTracker : public IQVPreviewSvcBadFilesProvider {
 public:
  static constexpr const char* kLastRunBadFileStore = "LastRunCorruptFiles.log";
  static constexpr const char* kGlobalBadFileStore = "CorruptFiles.log";
  // List files larger than this are not read.
  static constexpr qint64 kMaxStoreBytes = 16 * 1024 * 1024;

  // The one tracker, made on first use on the user-interface thread (its construction takes the
  // application-data folder and opens it for the crash handler). Lives until the process ends.
  static HMBadFileTracker* sharedInstance();
  // Whether the tracker exists yet (the crash handler writes nothing before).
  static bool exists();

  // Start-up: merges the last-run list into the all-time list and rewrites it; when the last
  // run crashed, logs the files, deletes the last-run list, alerts the user and marks them in
  // the catalogue; then hands the all-time list to the preview service as its exclusion list.
  // The lists are changed under the lock; the alert and the catalogue run without it. 0, the
  // write's code, or the catalogue's (then the exclusion list is left unset).
  int initialize(const QString& productName);

  // The list the preview service excludes, any thread. addBadFile appends without a duplicate
  // test and rewrites the all-time list (a failure is not reported).
  void addBadFile(const QVQtPath& path);
  QList<QVQtPath> badFiles() const override;
  // Removes every entry equal to path and rewrites the all-time list: 0, the write's code, or
  // 1003 before the tracker exists.
  static int removeBadFile(const QVQtPath& path);

  // Run by the crash handler on the crashing thread, async-signal-safe: writes the files that
  // thread (0: every thread) was reading into the last-run list, replacing what was there
  // (a planted link is removed, never followed). Nothing is touched when no file is being read
  // or the tracker does not exist yet. 0 or the system's error number.
  static int writeBadFilesToLog(uint64_t threadID);

  // Steps of initialize, public for the launch and for tests.
  static void logBadFiles(const QList<QVQtPath>& list);
  static void alertUser(const QList<QVQtPath>& list);
  // Sets the bad-file flag of each catalogued photo of list, in order (a file that is not
  // catalogued is passed over); the first failure ends the walk and is returned.
  static int updateBadFilesInExploreService(const QList<QVQtPath>& list);
  int readLastRunsBadFilesFromLog(QList<QVQtPath>& list) const;
  int readBadFilesStore(QList<QVQtPath>& list) const;
  int writeBadFilesStore(const QList<QVQtPath>& list) const;
  int removeLastRunBadFilesStore() const;

  // The list format: UTF-8, one path per line ending "\r\n", no header. The reader appends the
  // non-empty lines (CR LF or LF ends) of a regular file of at most kMaxStoreBytes and adds
  // nothing for a missing, irregular or larger file. The writer replaces the file (0600,
  // through a temporary file): 0, or 1001 when it cannot be written.
  static void readFlatFile(const QString& fileName, QList<QVQtPath>& list);
  static int writeFlatFile(const QString& fileName, const QList<QVQtPath>& list);

  QString appDataPath() const { return mAppDataPath; }

 private:
  HMBadFileTracker();
  QString storePath(const char* name) const { return mAppDataPath + QLatin1Char('/') + QLatin1String(name); }

  QString mAppDataPath;
  QList<QVQtPath> mLastRunBadFiles;
  QList<QVQtPath> mBadFiles;
  mutable std::mutex mMutex;
};
