// The settings store's file: refusing what may not be opened, keeping an unread store aside.
#include "KTZSettingsFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "QVLog.h"

namespace {

// "<path>.damaged-<UTC stamp>", with "-<n>" added while that name is taken.
QByteArray AsideName(const QByteArray& path) {
  const QByteArray base =
      path + ".damaged-" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
  QByteArray name = base;
  struct stat st;
  for (int n = 2; lstat(name.constData(), &st) == 0 && n < 1000; ++n) name = base + "-" + QByteArray::number(n);
  return name;
}

// What makes the thing at path unusable as a store, or null when it may be opened.
const char* RefusalOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (st.st_size > KTZSettingsFile::kMaxStoreBytes) return "is larger than any settings store";
  return nullptr;
}

// The stores that could not be read and are not yet kept aside, by path. QSettings reads a
// file once per process and keeps what it read for later stores of the same path, which then
// report no error: the first store's finding holds for them.
QSet<QString>& UnreadStores() {
  static QSet<QString> stores;
  return stores;
}
std::mutex& UnreadLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void KTZSettingsFile::Refuse(const QString& path) {
  if (path.isEmpty()) return;
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (lstat(native.constData(), &st) != 0) return;
  const char* why = RefusalOf(st);
  if (!why) return;
  const QByteArray aside = AsideName(native);
  if (rename(native.constData(), aside.constData()) == 0)
    QVLogUTF8("settings store %s %s: not read, kept aside as %s", native.constData(), why, aside.constData());
  else if (errno != ENOENT)  // gone already: another process kept it aside
    QVLogUTF8("settings store %s %s and cannot be kept aside (%s)", native.constData(), why, strerror(errno));
}

void KTZSettingsFile::SetPaths(const QString& store, const QStringList& alsoRead) {
  fStore = store;
  fAlsoRead = alsoRead;
}

void KTZSettingsFile::RefuseAll() const {
  Refuse(fStore);
  for (const QString& path : fAlsoRead) Refuse(path);
}

void KTZSettingsFile::NoteRead(int status, bool anyKey) {
  QFileInfo info(fStore);
  if (!info.exists() || info.size() == 0 || (status == 0 && anyKey)) return;
  std::lock_guard<std::mutex> lock(UnreadLock());
  UnreadStores().insert(fStore);
}

void KTZSettingsFile::KeepUnreadAside() {
  {
    std::lock_guard<std::mutex> lock(UnreadLock());
    if (!UnreadStores().remove(fStore)) return;
  }
  const QByteArray native = QFile::encodeName(fStore);
  const QByteArray aside = AsideName(native);
  // A second name for the same file costs nothing, and the write then replaces only the
  // store's own name; where the file system has no such names, a copy.
  bool kept = link(native.constData(), aside.constData()) == 0;
  if (!kept && QFile::copy(fStore, QFile::decodeName(aside))) {
    chmod(aside.constData(), 0600);
    kept = true;
  }
  if (kept)
    QVLogUTF8("settings store %s could not be read: kept aside as %s before it is written", native.constData(),
              aside.constData());
  else
    QVLogUTF8("settings store %s could not be read nor kept aside before it is written", native.constData());
}
