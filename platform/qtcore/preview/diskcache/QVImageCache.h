// One preview disk cache: a SQLite database (WAL, table `entry`) with kind-8 thumbnails as JPEG
// BLOBs and larger previews as JPEG files under the cache's folder, in two levels of folders
// named from a hash of the disk key. Writes and trims run on the cache's own writer thread;
// past the byte limit the least recently read entries go until 90 % of it is left. The
// database is outside input: every value is bound and checked, a damaged file is set aside.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "CBaseCore.h"
#include "QVImageCacheParams.h"
#include "QVProgress.h"

struct sqlite3;

class QVImageCache : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  // Kinds kept in the database itself.
  static constexpr int32_t kKindThumbnail = 8;

  // Opens (or makes) the cache; isOpen() says whether it could.
  explicit QVImageCache(const QVImageCacheParams& params);

  bool isOpen() const;
  QVImageCacheParams params() const;
  // 0 and the picture; 1016 when the cache holds none; 1005 for bad arguments. An entry whose
  // stored size or length disagrees, or whose picture does not decode within the pixel limit,
  // is dropped (1016).
  int readCopy(const QString& diskKey, int32_t kind, const QString& profile, QVProgressRef progress, QImage* out);
  // The picture of kind wanted when the cache holds it, else of the largest kind of the mask
  // kinds it holds, for profile, else stored without a profile. 0 with the picture, the kind
  // read in outKind and whether it came without a profile in outStandardProfile; 0 with no
  // picture when the cache holds none; 1005 for bad arguments; 1007 when cancelled; 1003 when
  // the database cannot be read.
  int readCopy(const QString& diskKey, int32_t kinds, int32_t wanted, const QString& profile, QVProgressRef progress,
               QImage* out, int32_t* outKind, bool* outStandardProfile);
  // Queues the write of a picture (JPEG) for the writer thread, which also encodes it unless
  // several already wait.
  void write(const QString& diskKey, int32_t kind, const QImage& picture, const QString& profile,
             const QString& user = QString());
  int remove(const QString& diskKey);
  // Removes user (or every user for "*") from the entries of diskKey; an entry no user holds
  // any more goes.
  int removeUserRefs(const QString& diskKey, const QString& user);
  bool entryExists(const QString& diskKey, int32_t kind);
  // Moves the entries of oldKey to newKey (a photo that now has another disk key): the files of
  // large previews are renamed, entries newKey held before are dropped. An entry whose file is
  // gone is dropped. 0; 1005 for an empty key.
  int updatePath(const QString& oldKey, const QString& newKey);
  // Adds user to the entries of diskKey.
  int buildCacheRef(const QString& diskKey, const QString& user);
  // Waits for every queued write; a cache stopped by a failed write writes again.
  void sync();
  // Moves the cache to folder (its database beside or inside it as before): copies the
  // database and the files its entries list, checks the copy (counts and sizes), switches to
  // it, then removes only what it made in the old place: the listed files, its database files
  // and its hash folders when they are empty. Never follows a link nor crosses a mount. 0, or
  // the failure (the cache then stays where it was, the partial copy removed).
  int moveLocation(const QString& folder, QVProgressRef progress);
  // Trims to limit now (on the writer thread, waited for).
  void trimTo(int64_t limit);
  // Empties the cache now (on the writer thread, waited for): every entry goes with the file
  // of each large preview it lists; nothing else in its folder is touched. 0; 1003 when the
  // cache is not open.
  int purge(QVProgressRef progress);
  QString dumpToString();
  // Counts per kind and bytes.
  struct Info {
    int64_t entries = 0;
    int64_t bytes = 0;
    std::map<int32_t, int64_t> perKind;
  };
  Info info();
  QString databasePath() const { return params().fDatabasePath; }
  // The file a large preview lives in (named from the hash of its key, kind and profile).
  QString previewFilePath(const QString& diskKey, int32_t kind, const QString& profile) const;

  // Tests: the next `count` file or BLOB writes fail with errnoValue.
  static void failWritesForTesting(int errnoValue, int count);
  // Tests: the next `count` reads of any cache find the database unreadable (1003).
  static void failReadsForTesting(int count);

 Q_SIGNALS:
  void writeError(int code);

 protected:
  ~QVImageCache() override;

 private:
  using Task = std::function<void(sqlite3*)>;
  void post(Task task, bool wait = false);
  void writerLoop();
  bool openDatabase();
  void dropEntry(const QString& diskKey, int32_t kind, const QString& profile);
  void trimLocked(sqlite3* db, int64_t limit);
  void failed(int code);

  int moveLocked(const QString& folder, QVProgressRef progress);
  static QString filePathIn(const QString& folder, const QString& diskKey, int32_t kind, const QString& profile);

  mutable std::mutex fPathLock;
  QVImageCacheParams fParams;  // folder and database path guarded by fPathLock
  sqlite3* fReader = nullptr;  // guarded by fReadLock
  sqlite3* fWriter = nullptr;  // the writer thread's
  std::mutex fReadLock;
  std::mutex fTaskLock;
  std::condition_variable fTaskReady;
  std::condition_variable fTaskDone;
  std::deque<Task> fTasks;        // guarded by fTaskLock
  uint64_t fPosted = 0;           // guarded by fTaskLock
  uint64_t fFinished = 0;         // guarded by fTaskLock
  int fPicturesForTheWriter = 0;  // queued writes the writer encodes, guarded by fTaskLock
  bool fStopping = false;         // guarded by fTaskLock
  bool fWritesStopped = false;    // guarded by fTaskLock
  std::thread fThread;
};
