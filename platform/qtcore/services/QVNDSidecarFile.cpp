// A photo's settings sidecar: its JSON document, the bounded read and the whole write.
#include "QVNDSidecarFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

// Turns a photo's settings into an indented JSON document and back, and moves those bytes to and
// from disk with plain POSIX calls. Reading first fetches the bytes through a size-bounded reader
// and only then decodes them; writing fills a temporary file and renames it over the target. Each
// completed write leaves a SHA-1 digest in a process-wide table keyed by cleaned absolute path,
// which writtenHere() later compares with what is on disk. The table is touched only under its
// mutex. Results are the integer codes below, with 0 for success.
constexpr int kSidecarNotDocument = 1001;
constexpr int kSidecarFailed = 1003;
constexpr int kSidecarBadParam = 1005;
constexpr int kSidecarRefused = 1006;
constexpr int kSidecarMissing = 1016;
constexpr int kSidecarNewer = 1020;

// Goes with the process id into temporary file names, so two threads writing the same sidecar at
// once get different files.
std::atomic<unsigned> gSidecarSerial{0};

// What this process last wrote at each sidecar path (its bytes' digest), so that a sidecar
// changed by another program can be told from one of its own writes.
QMutex gSidecarWrittenLock;
QHash<QString, QByteArray> gSidecarWritten;  // guarded by gSidecarWrittenLock

QJsonArray SidecarStrings(const QStringList& list) {
  QJsonArray array;
  for (const QString& text : list) array.append(text);
  return array;
}

// The strings of value (an array of strings), false for anything else.
bool SidecarStringList(const QJsonValue& value, QStringList& out) {
  out.clear();
  // An absent field is an empty list, but an explicit JSON null is not undefined and fails the
  // array test below.
  if (value.isUndefined()) return true;
  if (!value.isArray()) return false;
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isString()) return false;
    out << item.toString();
  }
  return true;
}

// Reads an optional whole number. An absent field leaves out untouched, so the caller's default
// stands.
bool SidecarInt(const QJsonObject& object, const char* name, int low, int high, int& out) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (value.isUndefined()) return true;
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  // The range is tested first, so the conversion to int cannot overflow. A rating of 4.5 is within
  // -1 to 5, but becomes 4 and no longer equals itself, so it is turned down.
  if (number < low || number > high || number != double(int(number))) return false;
  out = int(number);
  return true;
}

int SidecarWriteAll(int fd, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure too; otherwise the loop could spin without
    // progress.
    if (n <= 0) return kSidecarFailed;
    done += n;
  }
  return 0;
}


// The bytes of the sidecar at path, within the bound: 0 or the code of read().
int SidecarReadBytes(const QString& path, QByteArray& bytes) {
  if (path.isEmpty()) return kSidecarBadParam;
  const QByteArray native = QFile::encodeName(path);
  // Not a link, and no wait on a pipe: opened without following and without blocking.
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // ELOOP is what O_NOFOLLOW gives for a link at the last path component, hence refused rather
  // than failed.
  if (fd < 0) return errno == ENOENT ? kSidecarMissing : (errno == ELOOP ? kSidecarRefused : kSidecarFailed);
  struct stat info {};
  // Asked of the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile. The size test also limits the allocation that follows.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > QVNDSidecarFile::kMaxBytes) {
    ::close(fd);
    return kSidecarRefused;
  }
  bytes.resize(qsizetype(info.st_size));
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return kSidecarFailed;
    }
    if (n == 0) break;  // shorter than it was: what is there is read
    done += n;
  }
  // Grown since: never more than the bound.
  char extra = 0;
  // A file of 100 bytes at fstat() that has 101 by now yields one byte here and is refused, rather
  // than returned cut off.
  const bool grew = ::read(fd, &extra, 1) > 0;
  ::close(fd);
  if (grew) return kSidecarRefused;
  // Drops the unfilled tail when the file shrank during the read.
  bytes.truncate(qsizetype(done));
  return 0;
}

}  // namespace

QByteArray QVNDSidecarFile::encode(const Contents& contents) {
  QJsonObject root;
  root.insert(QStringLiteral("format"), contents.format);
  root.insert(QStringLiteral("guid"), contents.guid);
  root.insert(QStringLiteral("photo"), contents.photoName);
  root.insert(QStringLiteral("rating"), contents.rating);
  root.insert(QStringLiteral("label"), contents.label);
  root.insert(QStringLiteral("flags"), contents.flags);
  root.insert(QStringLiteral("keywords"), SidecarStrings(contents.keywords));
  root.insert(QStringLiteral("metadata"), contents.metadata);
  root.insert(QStringLiteral("versions"), SidecarStrings(contents.versionNames));
  QJsonArray settings;
  // Nothing is checked here, yet decode() turns down the whole document for a record with an empty
  // key or empty data, so callers must not pass such records.
  for (const Record& record : contents.settings) {
    QJsonObject entry;
    entry.insert(QStringLiteral("key"), record.key);
    // JSON strings cannot carry arbitrary bytes; Base64 is pure ASCII, so Latin-1 loses nothing.
    entry.insert(QStringLiteral("data"), QString::fromLatin1(record.data.toBase64()));
    entry.insert(QStringLiteral("usage"), record.usage);
    entry.insert(QStringLiteral("uuid"), record.uuid);
    entry.insert(QStringLiteral("name"), record.name);
    entry.insert(QStringLiteral("plugins"), SidecarStrings(record.pluginIDs));
    settings.append(entry);
  }
  root.insert(QStringLiteral("settings"), settings);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Fills out as it goes, so after a non-zero result it may hold part of the document and must not
// be used.
int QVNDSidecarFile::decode(const QByteArray& bytes, Contents& out) {
  out = Contents();
  if (bytes.size() > kMaxBytes) return kSidecarRefused;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return kSidecarNotDocument;
  const QJsonObject root = document.object();
  const QJsonValue format = root.value(QStringLiteral("format"));
  if (!format.isDouble() || format.toDouble() < 1 || format.toDouble() != double(int(format.toDouble())))
    return kSidecarNotDocument;
  // Tested before the other fields, so a newer document answers 1020 even where its fields have
  // kinds that would otherwise give 1001.
  if (format.toInt() > kFormatVersion) return kSidecarNewer;
  out.format = format.toInt();
  const QJsonValue guid = root.value(QStringLiteral("guid")), photo = root.value(QStringLiteral("photo"));
  if ((!guid.isUndefined() && !guid.isString()) || (!photo.isUndefined() && !photo.isString()))
    return kSidecarNotDocument;
  out.guid = guid.toString();
  out.photoName = photo.toString();
  // Each of the three may be absent and then keeps the 0 set by the reset at the top.
  if (!SidecarInt(root, "rating", -1, 5, out.rating) || !SidecarInt(root, "label", 0, 1 << 16, out.label) ||
      !SidecarInt(root, "flags", -(1 << 30), 1 << 30, out.flags))
    return kSidecarNotDocument;
  if (!SidecarStringList(root.value(QStringLiteral("keywords")), out.keywords) ||
      !SidecarStringList(root.value(QStringLiteral("versions")), out.versionNames))
    return kSidecarNotDocument;
  const QJsonValue metadata = root.value(QStringLiteral("metadata"));
  if (!metadata.isUndefined() && !metadata.isObject()) return kSidecarNotDocument;
  out.metadata = metadata.toObject();
  const QJsonValue settings = root.value(QStringLiteral("settings"));
  if (!settings.isUndefined() && !settings.isArray()) return kSidecarNotDocument;
  for (const QJsonValue& value : settings.toArray()) {
    if (!value.isObject()) return kSidecarNotDocument;
    const QJsonObject entry = value.toObject();
    Record record;
    const QJsonValue key = entry.value(QStringLiteral("key")), data = entry.value(QStringLiteral("data"));
    // Key and data are the two required fields of a record; the rest may be absent.
    if (!key.isString() || key.toString().isEmpty() || !data.isString()) return kSidecarNotDocument;
    record.key = key.toString();
    // Strict decoding: a stray character fails the record instead of being skipped, which would
    // yield altered settings data.
    const auto decoded =
        QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return kSidecarNotDocument;
    record.data = decoded.decoded;
    if (!SidecarInt(entry, "usage", 0, 1 << 16, record.usage)) return kSidecarNotDocument;
    const QJsonValue uuid = entry.value(QStringLiteral("uuid")), name = entry.value(QStringLiteral("name"));
    if ((!uuid.isUndefined() && !uuid.isString()) || (!name.isUndefined() && !name.isString()))
      return kSidecarNotDocument;
    record.uuid = uuid.toString();
    record.name = name.toString();
    if (!SidecarStringList(entry.value(QStringLiteral("plugins")), record.pluginIDs)) return kSidecarNotDocument;
    // Records keep the document's order, and two with the same key are both kept. One bad record
    // fails the whole document.
    out.settings.append(record);
  }
  return 0;
}

int QVNDSidecarFile::read(const QString& path, Contents& out) {
  // Reset before the file is touched, so a failed read never leaves an earlier photo's values in
  // out.
  out = Contents();
  QByteArray bytes;
  if (const int rc = SidecarReadBytes(path, bytes)) return rc;
  return decode(bytes, out);
}

int QVNDSidecarFile::write(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return kSidecarBadParam;
  if (bytes.size() > kMaxBytes) return kSidecarRefused;
  const QFileInfo target(path);
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  // lstat() looks at a link itself, not its target. When nothing is there the call fails and the
  // write goes on.
  if (::lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode)) return kSidecarRefused;
  // For "b.zelk" with process id 42 and serial 0 this is ".b.zelk.42-0.tmp". It must lie in the
  // target's own folder, because rename() cannot cross file systems.
  const QString hidden = QStringLiteral("%1/.%2.%3-%4.tmp")
                             .arg(target.absolutePath(), target.fileName())
                             .arg(::getpid())
                             .arg(gSidecarSerial.fetch_add(1));
  const QByteArray hiddenNative = QFile::encodeName(hidden);
  const int fd = ::open(hiddenNative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kSidecarFailed;
  int rc = SidecarWriteAll(fd, bytes);
  // Flushed before the rename; otherwise a crash could leave the final name pointing at data that
  // never reached the disk.
  if (rc == 0 && ::fsync(fd) != 0) rc = kSidecarFailed;
  // Closed whatever happened before, but its error counts only when no earlier one is set.
  if (::close(fd) != 0 && rc == 0) rc = kSidecarFailed;
  // Checked again just before the rename: a link put there meanwhile is not replaced.
  if (rc == 0 && ::lstat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode)) rc = kSidecarRefused;
  if (rc == 0 && ::rename(hiddenNative.constData(), native.constData()) != 0) rc = kSidecarFailed;
  if (rc != 0) {
    ::unlink(hiddenNative.constData());
    return rc;
  }
  {
    QMutexLocker hold(&gSidecarWrittenLock);
    // Recorded only once the rename has succeeded. The cleaned absolute path makes different
    // spellings of one path share an entry.
    gSidecarWritten.insert(QDir::cleanPath(target.absoluteFilePath()), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
  }
  // The rename itself reaches the disk with the folder.
  const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a failure to open or flush the folder does not change the
  // result.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

bool QVNDSidecarFile::writtenHere(const QString& path) {
  QByteArray written;
  {
    // Held only to copy the digest out, so reading and hashing the file does not hold up writers.
    QMutexLocker hold(&gSidecarWrittenLock);
    written = gSidecarWritten.value(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  }
  QByteArray bytes;
  // No digest means no write from this process. A file that is gone or refused also answers false,
  // which is why remove() and keepAside() can leave the table alone.
  if (written.isEmpty() || SidecarReadBytes(path, bytes) != 0) return false;
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) == written;
}

int QVNDSidecarFile::remove(const QString& path) {
  if (path.isEmpty()) return kSidecarBadParam;
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(native.constData(), &info) != 0) return errno == ENOENT ? 0 : kSidecarFailed;
  if (!S_ISREG(info.st_mode)) return kSidecarRefused;
  // A file that vanished between the two calls counts as removed.
  return ::unlink(native.constData()) == 0 || errno == ENOENT ? 0 : kSidecarFailed;
}

int QVNDSidecarFile::keepAside(const QString& path) {
  if (path.isEmpty()) return kSidecarBadParam;
  const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(path + QStringLiteral(".unreadable"));
  // Unlike remove(), having nothing at path is a failure here (1003).
  return ::rename(from.constData(), to.constData()) == 0 ? 0 : kSidecarFailed;
}
