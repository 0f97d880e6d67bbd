// The settings store's durable whole-file write.
#include "KTZSettingsWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "QVLog.h"

namespace {

// Replaces a settings file as a whole, and only while it is still the file this process last
// noted. Write compares the identity on disk with the noted one, fills a sibling file, syncs it,
// renames it over the store and notes the result. The noted identities are shared by all stores of
// the process, so callers hold Lock() around these calls.
struct FileIdentity {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long seconds = 0;
  long nanoseconds = 0;
  bool operator==(const FileIdentity& other) const {
    return exists == other.exists && dev == other.dev && ino == other.ino && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
  }
};

FileIdentity IdentityAt(const QByteArray& native) {
  FileIdentity id;
  struct stat st;
  // A missing file keeps the default identity, and two of those compare equal: a store noted as
  // absent and still absent counts as unchanged, so its first write can go ahead.
  if (lstat(native.constData(), &st) != 0) return id;
  id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.seconds = st.st_mtim.tv_sec;
  id.nanoseconds = st.st_mtim.tv_nsec;
  return id;
}

// The files as this process last knew them, by path (under KTZSettingsWriter::Lock()).
QHash<QString, FileIdentity>& KnownFiles() {
  static QHash<QString, FileIdentity> files;
  return files;
}

bool SyncPath(const QByteArray& native, int flags) {
  int fd = ::open(native.constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::mutex& KTZSettingsWriter::Lock() {
  static std::mutex lock;
  return lock;
}

void KTZSettingsWriter::NoteFile(const QString& path) { KnownFiles()[path] = IdentityAt(QFile::encodeName(path)); }

// A path that was never noted counts as changed, so NoteFile has to come before the first Write.
bool KTZSettingsWriter::Unchanged(const QString& path) {
  auto known = KnownFiles().constFind(path);
  return known != KnownFiles().constEnd() && *known == IdentityAt(QFile::encodeName(path));
}

bool KTZSettingsWriter::MakeDurable(const QString& path) {
  const bool file = SyncPath(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW);
  // The folder is synced too, because a new or renamed file's name is kept there and not in the
  // file's own data.
  const bool folder = SyncPath(QFile::encodeName(QFileInfo(path).path()), O_RDONLY | O_DIRECTORY);
  return file && folder;
}

KTZSettingsWriter::Result KTZSettingsWriter::Write(const QString& path, const Snapshot& snapshot,
                                                   const std::function<void()>& pause) {
  QLockFile fileLock(path + ".lock");
  if (!fileLock.lock()) return kFailed;
  // Checked only once the lock file is held, so a process that takes the same lock cannot replace
  // the store between this check and the rename.
  if (!Unchanged(path)) return kChanged;
  // Ours alone while the store's lock file is held: whatever lies there is left from a write
  // that did not finish, and is removed, not followed.
  const QString fresh = path + ".new";
  const QByteArray native = QFile::encodeName(fresh);
  ::unlink(native.constData());
  ::unlink(QFile::encodeName(fresh + ".lock").constData());
  int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kFailed;
  ::close(fd);
  bool ok;
  {
    // The library writes its format; the file it replaces is the private empty one just made,
    // whose mode it keeps.
    QSettings out(fresh, QSettings::IniFormat);
    for (const QPair<QString, QVariant>& entry : snapshot) out.setValue(entry.first, entry.second);
    out.sync();
    // The status is read after sync, which is when a failed write shows; the block then ends the
    // QSettings before the file's mode is set and its data synced.
    ok = out.status() == QSettings::NoError;
  }
  // The data must reach the disk before the rename, or a crash could leave the store's name on an
  // incomplete file.
  ok = ok && ::chmod(native.constData(), 0600) == 0 && SyncPath(native, O_RDONLY | O_NOFOLLOW);
  if (ok && pause) pause();
  if (!ok || ::rename(native.constData(), QFile::encodeName(path).constData()) != 0) {
    if (ok)
      QVLogUTF8("settings store %s: the new file could not replace it (%s)", QFile::encodeName(path).constData(),
                strerror(errno));
    ::unlink(native.constData());
    return kFailed;
  }
  SyncPath(QFile::encodeName(QFileInfo(path).path()), O_RDONLY | O_DIRECTORY);
  // The rename gave the path another inode; without noting it, the next Write would return
  // kChanged for our own file.
  NoteFile(path);
  return kWritten;
}
