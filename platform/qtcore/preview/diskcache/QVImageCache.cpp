// The preview disk cache over the SQLite C interface.
#include "QVImageCache.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include <QStringList>

#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVSqliteProcess.h"
#include "QVThreadNice.h"

namespace {

// These counters are shared by every cache in the process. They are atomic because reads use them
// on the callers' threads and writes on the writer thread.
std::atomic<int> gImageCacheFailErrno{0};
std::atomic<int> gImageCacheFailCount{0};
std::atomic<int> gImageCacheFailReads{0};

// A read failure the test seam asks for.
bool ImageCacheInjectedReadFailure() {
  if (gImageCacheFailReads.load() <= 0) return false;
  // The value before the subtraction decides. With a count of 1 and two readers past the check
  // above, one gets 1 and fails, the other gets 0 and reads on; the count left at -1 asks for
  // nothing more.
  return gImageCacheFailReads.fetch_sub(1) > 0;
}

// A failure the test seam asks for, else 0.
int ImageCacheInjectedFailure() {
  if (gImageCacheFailCount.load() <= 0) return 0;
  if (gImageCacheFailCount.fetch_sub(1) <= 0) return 0;
  return gImageCacheFailErrno.load();
}

int64_t ImageCacheNow() { return QDateTime::currentMSecsSinceEpoch(); }

// Pictures the writer thread encodes itself at most at once; past it the caller encodes, so a
// burst of previews never holds more than these few whole pictures in the queue.
constexpr int kImageCachePicturesForTheWriter = 8;

// The picture as the cache keeps it: a JPEG of quality 90.
bool ImageCacheEncode(const QImage& picture, QByteArray* out) {
  // The buffer writes straight into the caller's byte array, which holds the whole JPEG once save
  // returns true.
  QBuffer buffer(out);
  buffer.open(QIODevice::WriteOnly);
  return picture.save(&buffer, "JPEG", 90);
}

// The largest entry a write makes. The file's numbers are outside input: a size outside 1 to
// this (or not an integer) marks a damaged row, which sums and trims never add up.
constexpr int64_t kImageCacheMaxEntryBytes = int64_t(1) << 30;
// The bound is spelled out because the macro is pasted into SQL text. The type is tested too,
// since SQLite may keep text or a fraction in an INTEGER column.
#define IMAGE_CACHE_SIZE_VALID "(typeof(bytes) = 'integer' AND bytes BETWEEN 1 AND 1073741824)"
static_assert(kImageCacheMaxEntryBytes == 1073741824, "the SQL bound and the constant agree");

// The same test as the SQL condition. The two must agree, or trimming would subtract sizes that
// its sum never counted.
bool ImageCacheSizeValid(int64_t bytes) { return bytes >= 1 && bytes <= kImageCacheMaxEntryBytes; }

// Makes a folder 0700 without following a link; true when it is a real folder afterwards.
bool ImageCacheMakeFolder(const QByteArray& path) {
  // An existing path passes this step and lstat settles what it is: a link to a folder is not
  // S_ISDIR and gives false. An existing folder keeps its mode.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ImageCacheMakeFolders(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  // Each parent is made in turn, starting past a leading slash: "/a/b/c" makes "/a", then "/a/b",
  // and the last line makes "/a/b/c". A link anywhere on the way ends it with false.
  for (int i = 1; i < bytes.size(); ++i)
    if (bytes[i] == '/' && !ImageCacheMakeFolder(bytes.left(i))) return false;
  return ImageCacheMakeFolder(bytes);
}

// Owns one prepared statement for the length of a scope. A statement that fails to prepare stays
// null, and step then answers SQLITE_ERROR, so callers check only the step. Parameters count from
// 1 and columns from 0, as in SQLite.
struct ImageCacheStatement {
  sqlite3_stmt* stmt = nullptr;
  ImageCacheStatement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  }
  ~ImageCacheStatement() { sqlite3_finalize(stmt); }
  void bind(int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this
    // method returns.
    sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, int64_t value) { sqlite3_bind_int64(stmt, i, value); }
  int step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
  QString text(int i) {
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the UTF-8 form. SQL NULL gives a null string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)) : QString();
  }
};

// One row stands for one picture of a key, kind and profile. A thumbnail's JPEG lies in data; for
// other kinds data is NULL and the JPEG is a file whose path follows from the same three values.
// The refs are user names joined by commas, and the index serves trimming by age. This runs at
// each open, hence IF NOT EXISTS.
const char* const kImageCacheSchema =
    "CREATE TABLE IF NOT EXISTS entry(pk TEXT NOT NULL, kind INTEGER NOT NULL, w INTEGER NOT NULL, "
    "h INTEGER NOT NULL, profile TEXT NOT NULL DEFAULT '', bytes INTEGER NOT NULL, atime INTEGER NOT NULL, "
    "refs TEXT NOT NULL DEFAULT '', data BLOB, PRIMARY KEY(pk, kind, profile));"
    "CREATE INDEX IF NOT EXISTS entry_atime ON entry(atime);";

// Opens a connection and sets it up; SQLITE_OK or the failure.
int ImageCacheOpen(const QByteArray& path, sqlite3** out) {
  // The file is made 0600 before SQLite opens it (its journal files take the same mode).
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_NOFOLLOW lets the open fail when the database's own name is a link.
  if (fd < 0) return SQLITE_CANTOPEN;
  ::close(fd);
  sqlite3* db = nullptr;
  QVSqlitePrepareProcess();
  // No create flag is needed: the file exists by now, and SQLite takes an empty file as a new
  // database.
  int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  // With the write-ahead log the reading connection can go on while the writing one is in a
  // transaction.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA trusted_schema=OFF; PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kImageCacheSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 5000);
  if (rc != SQLITE_OK) {
    // The extended code must be read before the close ends the handle. The close is needed after a
    // failed open as well, since SQLite usually hands out a handle even then.
    const int extended = sqlite3_extended_errcode(db);
    sqlite3_close_v2(db);
    return extended ? extended : rc;
  }
  *out = db;
  return SQLITE_OK;
}

}  // namespace

void QVImageCache::failWritesForTesting(int errnoValue, int count) {
  // The error number is stored before the count, so a writer that sees the new count also finds
  // the number that goes with it.
  gImageCacheFailErrno.store(errnoValue);
  gImageCacheFailCount.store(count);
}

void QVImageCache::failReadsForTesting(int count) { gImageCacheFailReads.store(count); }

// Tries every kind under the profile asked for, then every kind again under the empty profile. The
// outputs are reset before the checks, so a failed call leaves no old kind or flag behind.
int QVImageCache::readCopy(const QString& diskKey, int32_t kinds, int32_t wanted, const QString& profile,
                           QVProgressRef progress, QImage* out, int32_t* outKind, bool* outStandardProfile) {
  if (outKind) *outKind = 0;
  if (outStandardProfile) *outStandardProfile = false;
  if (!out || diskKey.isEmpty() || !isOpen()) return 1005;
  *out = QImage();
  if (QVProgressGetCancel(progress)) return 1007;
  if (ImageCacheInjectedReadFailure()) return 1003;
  // The kind wanted first, then the others of the mask from the largest (the smallest number).
  QList<int32_t> order;
  // The wanted kind is tried even when the mask lacks it. With kinds 13 (1, 4 and 8) and wanted 4
  // the order is 4, 1, 8.
  if (wanted > 0) order.append(wanted);
  for (int32_t bit = 1; bit > 0 && bit <= kinds; bit <<= 1)
    if ((kinds & bit) && bit != wanted) order.append(bit);
  QStringList profiles{profile};
  if (!profile.isEmpty()) profiles.append(QString());
  for (const QString& candidate : profiles) {
    for (int32_t kind : order) {
      QImage picture;
      const int rc = readCopy(diskKey, kind, candidate, progress, &picture);
      // 1016 means that this candidate has no usable entry, so the search goes on; any other
      // failure, a cancel among them, ends it.
      if (rc == 1016) continue;
      if (rc != 0) return rc;
      *out = picture;
      if (outKind) *outKind = kind;
      if (outStandardProfile) *outStandardProfile = candidate.isEmpty() && !profile.isEmpty();
      return 0;
    }
  }
  // Finding nothing is no error: the caller tells it by the null picture and the kind of 0.
  return 0;
}

// The writer thread starts only when both connections are open. Without it post drops its tasks,
// and isOpen tells callers that the cache is of no use.
QVImageCache::QVImageCache(const QVImageCacheParams& params) : fParams(params) {
  if (openDatabase()) fThread = std::thread([this] { writerLoop(); });
}

QVImageCache::~QVImageCache() {
  {
    std::lock_guard<std::mutex> hold(fTaskLock);
    // The flag turns new tasks away, but the writer loop still runs those already queued before it
    // returns. The connections may be closed only after the join, as those tasks use them.
    fStopping = true;
  }
  fTaskReady.notify_all();
  if (fThread.joinable()) fThread.join();
  sqlite3_close_v2(fReader);
  sqlite3_close_v2(fWriter);
}

bool QVImageCache::openDatabase() {
  if (!ImageCacheMakeFolders(fParams.fFolder)) return false;
  const QString folderOfDb = fParams.fDatabasePath.left(fParams.fDatabasePath.lastIndexOf(QLatin1Char('/')));
  if (!folderOfDb.isEmpty() && !ImageCacheMakeFolders(folderOfDb)) return false;
  const QByteArray path = QFile::encodeName(fParams.fDatabasePath);
  int rc = ImageCacheOpen(path, &fWriter);
  // The failure may be an extended code, whose low byte is the primary one: 779
  // (SQLITE_CORRUPT_INDEX) gives 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    // A cache: set the damaged file aside (nothing of the user's is lost) and start anew.
    const QByteArray aside = path + ".damaged-" + QByteArray::number(ImageCacheNow());
    QVLogUTF8("The preview cache %s is damaged (%d); it is set aside.\n", path.constData(), rc);
    ::rename(path.constData(), aside.constData());
    ::unlink((path + "-wal").constData());
    ::unlink((path + "-shm").constData());
    // The old -wal and -shm files are removed before this open, because SQLite would take them as
    // belonging to the new database.
    rc = ImageCacheOpen(path, &fWriter);
  }
  if (rc != SQLITE_OK) return false;
  // The reader opens second, when the file is known to be sound and its table exists.
  return ImageCacheOpen(path, &fReader) == SQLITE_OK;
}

bool QVImageCache::isOpen() const { return fWriter != nullptr && fReader != nullptr; }

// Gives a copy taken under the lock, because a move changes both paths on the writer thread while
// other threads ask for them.
QVImageCacheParams QVImageCache::params() const {
  std::lock_guard<std::mutex> hold(fPathLock);
  return fParams;
}

QString QVImageCache::previewFilePath(const QString& diskKey, int32_t kind, const QString& profile) const {
  return filePathIn(params().fFolder, diskKey, kind, profile);
}

// The path depends on nothing but its arguments, so files are found again without being listed;
// another hash input would strand those already written. The line breaks keep key "k1" with kind 2
// apart from key "k" with kind 12. A hash starting "ab12" goes to ab/12/ under the folder, which
// spreads the files over many small folders.
QString QVImageCache::filePathIn(const QString& folder, const QString& diskKey, int32_t kind, const QString& profile) {
  const QByteArray hash =
      QCryptographicHash::hash(
          (diskKey + QLatin1Char('\n') + QString::number(kind) + QLatin1Char('\n') + profile).toUtf8(),
          QCryptographicHash::Sha1)
          .toHex();
  const QString name = QString::fromLatin1(hash);
  return folder + QLatin1Char('/') + name.left(2) + QLatin1Char('/') + name.mid(2, 2) + QLatin1Char('/') + name +
         QStringLiteral(".jpg");
}

// Queues a task for the writer thread and, if asked, waits until it has run. A waiting call must
// not come from a task, since the one thread that could finish it would be the one waiting. Nor
// may the caller hold fReadLock, which a queued move needs.
void QVImageCache::post(Task task, bool wait) {
  uint64_t ticket = 0;
  {
    std::lock_guard<std::mutex> hold(fTaskLock);
    if (fStopping || !fThread.joinable()) return;
    fTasks.push_back(std::move(task));
    // The ticket is taken under the same lock as the push, so tickets follow queue order. With one
    // thread running tasks in that order, fFinished reaching 3 means that the task with ticket 3
    // is done.
    ticket = ++fPosted;
  }
  fTaskReady.notify_one();
  if (!wait) return;
  std::unique_lock<std::mutex> hold(fTaskLock);
  fTaskDone.wait(hold, [&] { return fFinished >= ticket || fStopping; });
}

void QVImageCache::writerLoop() {
  // Below the interface thread and beside the preview workers whose pictures it keeps: its
  // encodes and writes never take a processor from the picture the screen waits for.
  QVLowerThreadPriority(10);
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> hold(fTaskLock);
      fTaskReady.wait(hold, [&] { return fStopping || !fTasks.empty(); });
      // An empty queue gets past the wait only when stopping, so the loop ends after the last
      // queued task and not before.
      if (fTasks.empty()) return;
      task = std::move(fTasks.front());
      fTasks.pop_front();
    }
    // fWriter is read afresh for each task, because a move replaces it. The task runs without
    // fTaskLock, so others can post meanwhile and the task can take the lock itself.
    task(fWriter);
    {
      std::lock_guard<std::mutex> hold(fTaskLock);
      ++fFinished;
    }
    // Several callers may wait for different tickets, so all are woken and each checks its own.
    fTaskDone.notify_all();
  }
}

// Stops further writes until sync clears the flag, and signals only the first failure: a full disk
// with twenty writes queued gives one signal. It is sent after the lock is released, so a directly
// connected slot can call back into the cache.
void QVImageCache::failed(int code) {
  bool first = false;
  {
    std::lock_guard<std::mutex> hold(fTaskLock);
    first = !fWritesStopped;
    fWritesStopped = true;
  }
  if (first) Q_EMIT writeError(code);
}

// Reads one exact entry and gives 1016 when there is none. Row, file and JPEG header must agree on
// the size; an entry where they differ is dropped and reported as missing, so the caller makes the
// picture anew.
int QVImageCache::readCopy(const QString& diskKey, int32_t kind, const QString& profile, QVProgressRef progress,
                           QImage* out) {
  if (!out || diskKey.isEmpty() || !isOpen()) return 1005;
  if (QVProgressGetCancel(progress)) return 1007;
  int64_t w = 0, h = 0, bytes = 0;
  QByteArray data;
  {
    // The lock covers only the row and the thumbnail's bytes. Files are read and pictures decoded
    // outside it, so readers hold each other up only briefly.
    std::lock_guard<std::mutex> hold(fReadLock);
    ImageCacheStatement read(fReader, "SELECT w, h, bytes, data FROM entry WHERE pk = ? AND kind = ? AND profile = ?");
    read.bind(1, diskKey);
    read.bind(2, int64_t(kind));
    read.bind(3, profile);
    if (read.step() != SQLITE_ROW) return 1016;
    w = sqlite3_column_int64(read.stmt, 0);
    h = sqlite3_column_int64(read.stmt, 1);
    bytes = sqlite3_column_int64(read.stmt, 2);
    if (kind == kKindThumbnail) {
      const int length = sqlite3_column_bytes(read.stmt, 3);
      if (length != bytes || length <= 0) {
        // Calling this under fReadLock works because dropEntry queues its task and does not wait.
        dropEntry(diskKey, kind, profile);
        return 1016;
      }
      // A deep copy, since SQLite's blob memory ends with the statement.
      data = QByteArray(static_cast<const char*>(sqlite3_column_blob(read.stmt, 3)), length);
    }
  }
  const int64_t limit = QVImageGetPixelLimit();
  // Dividing the limit avoids a product: with a limit of 1000000 and h of 1000, w may be at most
  // 1000. Zero and negative heights are ruled out earlier in the condition, before the division.
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || w > limit / h || !ImageCacheSizeValid(bytes)) {
    dropEntry(diskKey, kind, profile);
    return 1016;
  }
  if (kind != kKindThumbnail) {
    QFile file(previewFilePath(diskKey, kind, profile));
    const QByteArray name = QFile::encodeName(file.fileName());
    // O_NONBLOCK keeps the open from hanging on a pipe of that name. The checks are then made on
    // the open descriptor, so they speak of the very file that is read. Once file.open succeeds,
    // the QFile closes the descriptor.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != bytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      if (fd >= 0) ::close(fd);
      dropEntry(diskKey, kind, profile);
      return 1016;
    }
    data = file.readAll();
    // The file may have shrunk or grown since its size was taken.
    if (data.size() != bytes) {
      dropEntry(diskKey, kind, profile);
      return 1016;
    }
  }
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "jpeg");
  // Only the header is read here. A JPEG whose size differs from the row's, which passed the pixel
  // limit, is turned away before memory for its pixels is taken.
  const QSize stored = reader.size();
  if (stored != QSize(int(w), int(h))) {
    dropEntry(diskKey, kind, profile);
    return 1016;
  }
  QImage picture;
  if (!reader.read(&picture) || picture.size() != stored) {
    dropEntry(diskKey, kind, profile);
    return 1016;
  }
  *out = picture.convertToFormat(QImage::Format_RGB888);
  const QString key = diskKey;
  // Records the use, which is what trimming orders by. Nothing waits for it, so a read costs no
  // database write on the caller's thread; the values are captured by copy because the task may
  // run after this call has returned.
  post([key, kind, profile](sqlite3* db) {
    ImageCacheStatement touch(db, "UPDATE entry SET atime = ? WHERE pk = ? AND kind = ? AND profile = ?");
    touch.bind(1, ImageCacheNow());
    touch.bind(2, key);
    touch.bind(3, int64_t(kind));
    touch.bind(4, profile);
    touch.step();
  });
  return 0;
}

// Removes the row and then the file on the writer thread, without waiting. A thumbnail has no
// file, which the empty path stands for.
void QVImageCache::dropEntry(const QString& diskKey, int32_t kind, const QString& profile) {
  const QString file = kind == kKindThumbnail ? QString() : previewFilePath(diskKey, kind, profile);
  post([diskKey, kind, profile, file](sqlite3* db) {
    ImageCacheStatement drop(db, "DELETE FROM entry WHERE pk = ? AND kind = ? AND profile = ?");
    drop.bind(1, diskKey);
    drop.bind(2, int64_t(kind));
    drop.bind(3, profile);
    drop.step();
    if (!file.isEmpty()) ::unlink(QFile::encodeName(file).constData());
  });
}

// Queues the picture and returns no result: failures to store it are reported through writeError,
// while a picture that cannot be encoded is simply not kept.
void QVImageCache::write(const QString& diskKey, int32_t kind, const QImage& picture, const QString& profile,
                         const QString& user) {
  if (diskKey.isEmpty() || picture.isNull() || !isOpen()) return;
  // The writer thread encodes the picture when few wait: the caller (a preview worker making the
  // screen's next picture) goes on at once. The picture is shared, never changed in place.
  bool byWriter = false;
  {
    std::lock_guard<std::mutex> hold(fTaskLock);
    if (fWritesStopped) return;
    // With eight pictures already waiting, the ninth caller encodes its own and queues only the
    // JPEG bytes.
    if (fPicturesForTheWriter < kImageCachePicturesForTheWriter) {
      ++fPicturesForTheWriter;
      byWriter = true;
    }
  }
  QByteArray jpeg;
  if (!byWriter && !ImageCacheEncode(picture, &jpeg)) return;
  // A null pending picture tells the task that jpeg is already filled. Otherwise the task holds a
  // shared reference to the picture's pixels.
  QImage pending = byWriter ? picture : QImage();
  const QString file = kind == kKindThumbnail ? QString() : previewFilePath(diskKey, kind, profile);
  const QSize size = picture.size();
  post([this, diskKey, kind, profile, user, jpeg, pending, file, size](sqlite3* db) mutable {
    if (!pending.isNull()) {
      const bool encoded = ImageCacheEncode(pending, &jpeg);
      // The task's hold on the picture is let go before its place is given back, and the place is
      // given back whether or not the encoding worked; otherwise failed encodings would use up the
      // eight places.
      pending = QImage();
      {
        std::lock_guard<std::mutex> hold(fTaskLock);
        --fPicturesForTheWriter;
      }
      if (!encoded) return;
    }
    {
      std::lock_guard<std::mutex> hold(fTaskLock);
      // Asked again because a write queued earlier may have failed since this one was posted. It
      // must follow the block above, so that a skipped write still gives back its place.
      if (fWritesStopped) return;
    }
    int err = ImageCacheInjectedFailure();
    if (!err && !file.isEmpty()) {
      // Written to a temporary file beside it, then renamed: never a half-written preview.
      const QString folder = file.left(file.lastIndexOf(QLatin1Char('/')));
      const QByteArray tmp = QFile::encodeName(file + QStringLiteral(".tmp"));
      // EIO stands in when no error number is set, since err of 0 would count as success.
      if (!ImageCacheMakeFolders(folder)) err = errno ? errno : EIO;
      int fd = err ? -1 : ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (!err && fd < 0) err = errno;
      // One write call may take only part of the bytes: of 100000 it may take 65536, and the next
      // round sends the other 34464. An interrupted call is simply repeated.
      for (qsizetype done = 0; !err && done < jpeg.size();) {
        const ssize_t n = ::write(fd, jpeg.constData() + done, size_t(jpeg.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
          err = n < 0 ? errno : EIO;
        else
          done += n;
      }
      // The descriptor is closed after a failure too, but the first error is the one kept. A close
      // can itself report that data did not reach the disk.
      if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
      if (!err && ::rename(tmp.constData(), QFile::encodeName(file).constData()) != 0) err = errno;
      if (err) ::unlink(tmp.constData());
    }
    if (err) {
      failed(err);
      return;
    }
    // The row is written after the rename, so a new row refers to a complete file. INSERT OR
    // REPLACE lets a second write of the same key, kind and profile take the first one's place.
    ImageCacheStatement put(db,
                            "INSERT OR REPLACE INTO entry(pk, kind, w, h, profile, bytes, atime, refs, data) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    put.bind(1, diskKey);
    put.bind(2, int64_t(kind));
    put.bind(3, int64_t(size.width()));
    put.bind(4, int64_t(size.height()));
    put.bind(5, profile);
    // Reads compare this number with the length of the blob or file.
    put.bind(6, int64_t(jpeg.size()));
    put.bind(7, ImageCacheNow());
    put.bind(8, user);
    if (file.isEmpty())
      sqlite3_bind_blob(put.stmt, 9, jpeg.constData(), int(jpeg.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(put.stmt, 9);
    const int rc = put.step();
    if (rc != SQLITE_DONE) {
      // Without its row the file would be found neither by reads nor by trimming, so it goes too.
      if (!file.isEmpty()) ::unlink(QFile::encodeName(file).constData());
      const int primary = rc & 0xff;
      failed(primary == SQLITE_FULL ? ENOSPC : EIO);
      return;
    }
    // A limit of 0 or less means that writes do not trim.
    const int64_t limit = params().fByteLimit;
    if (limit > 0) trimLocked(db, limit);
  });
}

// Drops the least recently used entries until the total is a tenth under the limit, so that the
// next write does not trim again at once. It must run on the writer thread with that thread's
// connection.
void QVImageCache::trimLocked(sqlite3* db, int64_t limit) {
  int64_t total = 0;
  {
    ImageCacheStatement sum(db, "SELECT COALESCE(SUM(bytes), 0) FROM entry WHERE " IMAGE_CACHE_SIZE_VALID);
    if (sum.step() == SQLITE_ROW) total = sqlite3_column_int64(sum.stmt, 0);
  }
  if (total <= limit) return;
  // Limit 1000 gives a goal of 900. A total of 1010 whose oldest entries hold 60 each falls to 950
  // and then 890, so two go. Dividing first keeps a large limit from overflowing.
  const int64_t goal = limit / 10 * 9;
  ImageCacheStatement oldest(db, "SELECT pk, kind, profile, bytes FROM entry ORDER BY atime ASC, rowid ASC");
  struct Victim {
    QString pk;
    int32_t kind;
    QString profile;
  };
  // The victims are gathered before anything is deleted, so the deletes do not disturb the query
  // that is walking the same table.
  std::vector<Victim> victims;
  while (total > goal && oldest.step() == SQLITE_ROW) {
    victims.push_back(Victim{oldest.text(0), int32_t(sqlite3_column_int64(oldest.stmt, 1)), oldest.text(2)});
    // A damaged row goes as well, but was never in the total.
    const int64_t bytes = sqlite3_column_int64(oldest.stmt, 3);
    if (sqlite3_column_type(oldest.stmt, 3) == SQLITE_INTEGER && ImageCacheSizeValid(bytes)) total -= bytes;
  }
  // One transaction spares a commit for each row. The files are outside it, and a file that is
  // already gone is ignored.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const Victim& v : victims) {
    ImageCacheStatement drop(db, "DELETE FROM entry WHERE pk = ? AND kind = ? AND profile = ?");
    drop.bind(1, v.pk);
    drop.bind(2, int64_t(v.kind));
    drop.bind(3, v.profile);
    drop.step();
    if (v.kind != kKindThumbnail) ::unlink(QFile::encodeName(previewFilePath(v.pk, v.kind, v.profile)).constData());
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Waits for the trimming, so the space is free when this returns.
void QVImageCache::trimTo(int64_t limit) {
  post([this, limit](sqlite3* db) { trimLocked(db, limit); }, true);
}

int QVImageCache::purge(QVProgressRef progress) {
  (void)progress;  // one statement per entry: quick enough to need no steps
  if (!isOpen()) return 1003;
  // A limit of 0 makes the goal 0 as well, and as a valid entry counts at least one byte, the
  // trimming goes on until the last of them is gone.
  trimTo(0);
  return 0;
}

// Removes every kind and profile of a key and waits for it. The rows are read first because file
// names are hashes: only a row's kind and profile lead to its file.
int QVImageCache::remove(const QString& diskKey) {
  if (diskKey.isEmpty()) return 1005;
  post(
      [this, diskKey](sqlite3* db) {
        ImageCacheStatement rows(db, "SELECT kind, profile FROM entry WHERE pk = ?");
        rows.bind(1, diskKey);
        while (rows.step() == SQLITE_ROW) {
          const int32_t kind = int32_t(sqlite3_column_int64(rows.stmt, 0));
          if (kind != kKindThumbnail)
            ::unlink(QFile::encodeName(previewFilePath(diskKey, kind, rows.text(1))).constData());
        }
        ImageCacheStatement drop(db, "DELETE FROM entry WHERE pk = ?");
        drop.bind(1, diskKey);
        drop.step();
      },
      true);
  return 0;
}

int QVImageCache::updatePath(const QString& oldKey, const QString& newKey) {
  if (oldKey.isEmpty() || newKey.isEmpty()) return 1005;
  if (oldKey == newKey) return 0;
  // This waits until the new key's rows and files are gone; a row left there with the same kind
  // and profile would clash with the moved one on the primary key.
  remove(newKey);  // what the new key held gives way to the moved entries
  post(
      [this, oldKey, newKey](sqlite3* db) {
        struct Moved {
          int32_t kind;
          QString profile;
        };
        // The rows are listed before any is changed, because the updates alter the column that the
        // query selects by.
        std::vector<Moved> rows;
        {
          ImageCacheStatement list(db, "SELECT kind, profile FROM entry WHERE pk = ?");
          list.bind(1, oldKey);
          while (list.step() == SQLITE_ROW) rows.push_back({int32_t(sqlite3_column_int64(list.stmt, 0)), list.text(1)});
        }
        for (const Moved& row : rows) {
          bool kept = true;
          if (row.kind != kKindThumbnail) {
            const QString to = previewFilePath(newKey, row.kind, row.profile);
            // The file moves before its row changes. If the folder or the rename fails, the row is
            // deleted below, since no file would answer to the new key.
            kept = ImageCacheMakeFolders(to.left(to.lastIndexOf(QLatin1Char('/')))) &&
                   ::rename(QFile::encodeName(previewFilePath(oldKey, row.kind, row.profile)).constData(),
                            QFile::encodeName(to).constData()) == 0;
          }
          // The numbered parameters give the key, kind and profile the places 2 to 4 in both
          // statements, so only the new key's binding depends on the case.
          ImageCacheStatement change(db, kept ? "UPDATE entry SET pk = ? WHERE pk = ? AND kind = ? AND profile = ?"
                                              : "DELETE FROM entry WHERE pk = ?2 AND kind = ?3 AND profile = ?4");
          if (kept) change.bind(1, newKey);
          change.bind(2, oldKey);
          sqlite3_bind_int64(change.stmt, 3, row.kind);
          change.bind(4, row.profile);
          change.step();
        }
      },
      true);
  return 0;
}

// Takes one user off a key and removes the key's entries when no user is left: "a,b" without a
// becomes "b", and without b as well the entries go. The user "*" removes them at once. An unknown
// key changes nothing and gives 0.
int QVImageCache::removeUserRefs(const QString& diskKey, const QString& user) {
  if (diskKey.isEmpty() || user.isEmpty()) return 1005;
  if (user == QLatin1String("*")) return remove(diskKey);
  bool empty = false;
  post(
      [&](sqlite3* db) {
        ImageCacheStatement rows(db, "SELECT refs FROM entry WHERE pk = ? LIMIT 1");
        rows.bind(1, diskKey);
        if (rows.step() != SQLITE_ROW) return;
        QStringList refs = rows.text(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
        refs.removeAll(user);
        empty = refs.isEmpty();
        // The list read from one row is written to all rows of the key, so its kinds and profiles
        // share the same users.
        ImageCacheStatement set(db, "UPDATE entry SET refs = ? WHERE pk = ?");
        set.bind(1, refs.join(QLatin1Char(',')));
        set.bind(2, diskKey);
        set.step();
      },
      true);
  // The removal follows the task instead of running inside it, because remove waits for the same
  // writer thread.
  return empty ? remove(diskKey) : 0;
}

int QVImageCache::buildCacheRef(const QString& diskKey, const QString& user) {
  // A comma separates users in the stored list, so a name with one would be read back as two.
  if (diskKey.isEmpty() || user.isEmpty() || user.contains(QLatin1Char(','))) return 1005;
  post(
      [&](sqlite3* db) {
        ImageCacheStatement rows(db, "SELECT refs FROM entry WHERE pk = ? LIMIT 1");
        rows.bind(1, diskKey);
        // References live on entry rows, so a key without entries keeps none, though the call
        // still gives 0.
        if (rows.step() != SQLITE_ROW) return;
        QStringList refs = rows.text(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A user is listed once however often this is called, so one removal is enough to take the
        // user off.
        if (!refs.contains(user)) refs.append(user);
        ImageCacheStatement set(db, "UPDATE entry SET refs = ? WHERE pk = ?");
        set.bind(1, refs.join(QLatin1Char(',')));
        set.bind(2, diskKey);
        set.step();
      },
      true);
  return 0;
}

// Looks for a row of any profile and does not check its file, so a later read may still find
// nothing usable.
bool QVImageCache::entryExists(const QString& diskKey, int32_t kind) {
  if (!isOpen()) return false;
  std::lock_guard<std::mutex> hold(fReadLock);
  ImageCacheStatement read(fReader, "SELECT 1 FROM entry WHERE pk = ? AND kind = ? LIMIT 1");
  read.bind(1, diskKey);
  read.bind(2, int64_t(kind));
  return read.step() == SQLITE_ROW;
}

void QVImageCache::sync() {
  // As tasks run in order, waiting for this one also waits for the writes queued before it. A
  // passive checkpoint moves what it can from the log into the database without waiting for
  // readers.
  post([](sqlite3* db) { sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }, true);
  std::lock_guard<std::mutex> hold(fTaskLock);
  // Writes are taken again after a failure, and the next failure signals anew.
  fWritesStopped = false;
}

QVImageCache::Info QVImageCache::info() {
  Info out;
  if (!isOpen()) return out;
  std::lock_guard<std::mutex> hold(fReadLock);
  // The CASE yields NULL for a damaged size, which SUM skips, while COUNT still counts the row:
  // sizes 100, -5 and 200 give 3 entries and 300 bytes.
  ImageCacheStatement rows(fReader, "SELECT kind, COUNT(*), COALESCE(SUM(CASE WHEN " IMAGE_CACHE_SIZE_VALID
                                    " THEN bytes END), 0) FROM entry GROUP BY kind ORDER BY kind");
  while (rows.step() == SQLITE_ROW) {
    const int32_t kind = int32_t(sqlite3_column_int64(rows.stmt, 0));
    const int64_t count = sqlite3_column_int64(rows.stmt, 1);
    out.perKind[kind] = count;
    out.entries += count;
    out.bytes += sqlite3_column_int64(rows.stmt, 2);
  }
  return out;
}

QString QVImageCache::dumpToString() {
  QString text;
  if (!isOpen()) return text;
  std::lock_guard<std::mutex> hold(fReadLock);
  ImageCacheStatement rows(fReader, "SELECT pk, kind, w, h, profile, bytes, atime, refs FROM entry ORDER BY pk, kind");
  while (rows.step() == SQLITE_ROW) {
    text += QStringLiteral("%1 kind %2 %3x%4 \"%5\" %6 bytes atime %7 refs \"%8\"\n")
                .arg(rows.text(0))
                .arg(sqlite3_column_int64(rows.stmt, 1))
                .arg(sqlite3_column_int64(rows.stmt, 2))
                .arg(sqlite3_column_int64(rows.stmt, 3))
                .arg(rows.text(4))
                .arg(sqlite3_column_int64(rows.stmt, 5))
                .arg(sqlite3_column_int64(rows.stmt, 6))
                .arg(rows.text(7));
  }
  return text;
}

int QVImageCache::moveLocation(const QString& folder, QVProgressRef progress) {
  if (folder.isEmpty() || !isOpen()) return 1005;
  // This value is what the caller gets if the cache is stopping and post drops the task.
  int rc = 1007;
  // Running the move as a task keeps other writes out from the listing to the switch; they wait in
  // the queue and then go to the new place.
  post([&](sqlite3*) { rc = moveLocked(folder, progress); }, true);
  return rc;
}

namespace {

// Copies a regular file (never through a link) to a new 0600 file; its size, or -1.
int64_t ImageCacheCopyFile(const QByteArray& from, const QByteArray& to, dev_t device) {
  const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat info {};
  // Only a regular file on the same device as the old folder is copied, so nothing is taken from
  // another file system mounted below it.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != device) {
    ::close(in);
    return -1;
  }
  // O_EXCL makes the copy fail when the target exists, so a file already there is not overwritten.
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return -1;
  }
  int64_t total = 0;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A count of 0 is the end of the file; a negative one is a read error, and the partial copy
      // is removed below.
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
    if (!ok) break;
    total += n;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) ::unlink(to.constData());
  return ok ? total : -1;
}

// One row as it stood when the move began. The copying and the later clearing of the old folder
// both work from this list.
struct ImageCacheListed {
  QString pk;
  int32_t kind;
  QString profile;
  int64_t bytes;
};

}  // namespace

// Works in three stages: copy the database and files, switch the connections and paths, then clear
// the old place. Until the switch the old cache stays complete, and a failure or cancel only
// deletes the copies made so far.
int QVImageCache::moveLocked(const QString& folder, QVProgressRef progress) {
  const QVImageCacheParams old = params();
  const QString oldFolder = old.fFolder;
  const QString newFolder = QDir::cleanPath(folder);
  if (newFolder == QDir::cleanPath(oldFolder)) return 0;
  // The slash makes this a test for a subfolder: "/a/cache2" is not inside "/a/cache", but
  // "/a/cache/new" is and is refused.
  if (newFolder.startsWith(QDir::cleanPath(oldFolder) + QLatin1Char('/'))) return 1005;
  const QFileInfo oldDb(old.fDatabasePath);
  const bool dbInside = QDir::cleanPath(oldDb.absolutePath()) == QDir::cleanPath(oldFolder);
  // The database keeps its place relative to the folder: with previews in /a/p and the database at
  // /a/c.db, a move to /b/q puts it at /b/c.db.
  const QString newDb =
      (dbInside ? newFolder : QFileInfo(newFolder).absolutePath()) + QLatin1Char('/') + oldDb.fileName();
  // An existing database is left alone. The check also has to come before undo can run, because
  // undo deletes whatever has this name.
  if (QFileInfo::exists(newDb)) return 1006;
  struct stat root {};
  if (::lstat(QFile::encodeName(oldFolder).constData(), &root) != 0 || !S_ISDIR(root.st_mode)) return 1016;
  if (!ImageCacheMakeFolders(newFolder) || !ImageCacheMakeFolders(QFileInfo(newDb).absolutePath())) return 1003;

  // What the database lists.
  std::vector<ImageCacheListed> listed;
  {
    ImageCacheStatement rows(fWriter, "SELECT pk, kind, profile, bytes FROM entry");
    while (rows.step() == SQLITE_ROW)
      listed.push_back(ImageCacheListed{rows.text(0), int32_t(sqlite3_column_int64(rows.stmt, 1)), rows.text(2),
                                        sqlite3_column_int64(rows.stmt, 3)});
  }
  // The copy: the database through SQLite's backup, the files one by one.
  std::vector<QByteArray> made;
  // Deletes the copies made so far and the new database with its log files, then hands back the
  // code so that callers can return it directly. Folders already made stay.
  auto undo = [&](int code) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::unlink(it->constData());
    const QByteArray db = QFile::encodeName(newDb);
    ::unlink(db.constData());
    ::unlink((db + "-wal").constData());
    ::unlink((db + "-shm").constData());
    return code;
  };
  sqlite3_wal_checkpoint_v2(fWriter, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3* copy = nullptr;
  if (ImageCacheOpen(QFile::encodeName(newDb), &copy) != SQLITE_OK) return undo(1003);
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", fWriter, "main");
  // A step of -1 copies all pages in one go. The copy counts as good only if it ends with
  // SQLITE_DONE and holds as many rows as were listed.
  int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  if (backup) sqlite3_backup_finish(backup);
  int64_t copiedRows = -1;
  if (rc == SQLITE_DONE) {
    ImageCacheStatement count(copy, "SELECT COUNT(*) FROM entry");
    if (count.step() == SQLITE_ROW) copiedRows = sqlite3_column_int64(count.stmt, 0);
  }
  sqlite3_close_v2(copy);
  if (rc != SQLITE_DONE || copiedRows != int64_t(listed.size())) return undo(1003);
  for (const ImageCacheListed& entry : listed) {
    if (QVProgressGetCancel(progress)) return undo(1007);
    if (entry.kind == kKindThumbnail) continue;
    const QString from = filePathIn(oldFolder, entry.pk, entry.kind, entry.profile);
    const QString to = filePathIn(newFolder, entry.pk, entry.kind, entry.profile);
    if (!ImageCacheMakeFolders(to.left(to.lastIndexOf(QLatin1Char('/'))))) return undo(1003);
    const int64_t size = ImageCacheCopyFile(QFile::encodeName(from), QFile::encodeName(to), root.st_dev);
    if (size < 0) continue;  // an entry without its file: dropped on its next read
    // Noted before the size check, so undo also removes a copy of the wrong length. A failed copy
    // is not noted: its target may be a file that was there before.
    made.push_back(QFile::encodeName(to));
    if (size != entry.bytes) return undo(1003);
  }

  // The switch.
  {
    // Holding fReadLock keeps readers off fReader while it is replaced.
    std::lock_guard<std::mutex> hold(fReadLock);
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;
    // Both new connections must open before the old ones are closed, so a failure here leaves the
    // cache working at its old place.
    if (ImageCacheOpen(QFile::encodeName(newDb), &writer) != SQLITE_OK ||
        ImageCacheOpen(QFile::encodeName(newDb), &reader) != SQLITE_OK) {
      sqlite3_close_v2(writer);
      return undo(1003);
    }
    sqlite3_close_v2(fReader);
    sqlite3_close_v2(fWriter);
    fReader = reader;
    fWriter = writer;
    // fPathLock is taken inside fReadLock, the same order as when a read drops a damaged
    // thumbnail; the reverse order elsewhere could deadlock.
    std::lock_guard<std::mutex> paths(fPathLock);
    fParams.fFolder = newFolder;
    fParams.fDatabasePath = newDb;
  }

  // The old place: only what this cache made there.
  QSet<QString> hashFolders;
  for (const ImageCacheListed& entry : listed) {
    if (entry.kind == kKindThumbnail) continue;
    const QString from = filePathIn(oldFolder, entry.pk, entry.kind, entry.profile);
    const QByteArray bytes = QFile::encodeName(from);
    struct stat info {};
    if (::lstat(bytes.constData(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(bytes.constData());
    const QString second = from.left(from.lastIndexOf(QLatin1Char('/')));
    hashFolders.insert(second);
    // Both hash levels are collected: for a file in ab/12 these are ab/12 and ab. The set keeps
    // each folder once however many files shared it.
    hashFolders.insert(second.left(second.lastIndexOf(QLatin1Char('/'))));
  }
  const QByteArray db = QFile::encodeName(old.fDatabasePath);
  for (const QByteArray& name : {db, db + "-wal", db + "-shm"}) {
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.constData());
  }
  // Deepest first; rmdir removes only empty folders and never follows a link.
  QStringList folders(hashFolders.begin(), hashFolders.end());
  // Length serves as depth here, since a folder's path is always longer than its parent's: ab/12
  // comes before ab, which can be empty only once ab/12 is gone.
  std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& path : folders) ::rmdir(QFile::encodeName(path).constData());
  return 0;
}
