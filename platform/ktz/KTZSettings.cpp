// The plug-in framework's settings store over QSettings.
#include "KTZSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include <CoreFoundation/CFURL.h>

#include "KTZSettingsFile.h"
#include "KTZSettingsWriter.h"
#include "QVFileMgr.h"

namespace {

QString ConfigHome() {
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderConfigHome, nullptr, &url);
  if (!url) return QString();
  UInt8 buffer[4096];
  QString path;
  if (CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer))
    path = QString::fromUtf8(reinterpret_cast<const char*>(buffer));
  CFRelease(url);
  return path;
}

// Makes path and its missing parents; the last folder (the organisation's) is private.
void MakePrivateFolder(const QString& path) {
  if (path.isEmpty()) return;
  QDir().mkpath(QFileInfo(path).path());
  QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), 0700) != 0) {
    struct stat st;
    if (lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) chmod(native.constData(), 0700);
  }
}

// The files QSettings reads for a store of the user scope: the application's store (which it
// writes), then the organisation's shared one (only read), as it names them on this platform.
QStringList StoreFiles(QSettings::Format format, const QString& home, const QString& organization,
                       const QString& application) {
  const QString ext = format == QSettings::IniFormat ? QStringLiteral(".ini") : QStringLiteral(".conf");
  const QString org = organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization;
  QStringList files;
  if (!application.isEmpty()) files << home + "/" + org + "/" + application + ext;
  files << home + "/" + org + ext;
  return files;
}

// QSettings reads its folders once per format and scope: point them at the current config
// home (tests move ZELK_HOME), make the organisation's folder private and refuse what may not
// be opened at the store's paths before the store touches them.
QSettings::Format Prepare(QSettings::Format format, QSettings::Scope scope, const QString& organization,
                          const QString& application) {
  QString home = KTZSettings::StoreFolder();
  QSettings::setPath(format, scope, home);
  if (!organization.isEmpty() && !organization.contains('/')) MakePrivateFolder(home + "/" + organization);
  if (scope == QSettings::UserScope && !home.isEmpty() &&
      (format == QSettings::NativeFormat || format == QSettings::IniFormat))
    for (const QString& file : StoreFiles(format, home, organization, application)) KTZSettingsFile::Refuse(file);
  return format;
}

// The stores alive, for the process's exit: a store nobody destroys (a singleton kept to the
// end) must not go on writing on its flush thread while the statics it uses are destroyed.
// Neither is ever destroyed itself.
std::mutex& LiveStoresLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::set<KTZSettings*>& LiveStores() {
  static auto* stores = new std::set<KTZSettings*>;
  return *stores;
}

}  // namespace

void KTZSettings::StopFlushersAtExit() {
  std::lock_guard<std::mutex> hold(LiveStoresLock());
  for (KTZSettings* store : LiveStores()) store->StopFlusher();
}

void KTZSettings::WaitForFlushes() {
  std::lock_guard<std::mutex> hold(LiveStoresLock());
  for (KTZSettings* store : LiveStores()) {
    std::unique_lock<std::mutex> lock(store->fFlushLock);
    store->fFlushIdle.wait(lock, [store] {
      return store->fFlushStop || !store->fFlusher.joinable() || (!store->fFlushWanted && !store->fFlushing);
    });
  }
}

void KTZSettings::StopFlusher() {
  {
    std::lock_guard<std::mutex> lock(fFlushLock);
    fFlushStop = true;
  }
  fFlushWake.notify_all();
  if (fFlusher.joinable() && fFlusher.get_id() != std::this_thread::get_id()) fFlusher.join();
}

QString KTZSettings::StoreFolder() {
  QString home = ConfigHome();
  if (!home.isEmpty()) QDir().mkpath(home);
  return home;
}

KTZSettings::KTZSettings(Format format, Scope scope, const QString& organization, const QString& application,
                         QObject* parent)
    : QSettings(Prepare(format, scope, organization, application), scope, organization, application, parent) {
  setFallbacksEnabled(false);
  QStringList alsoRead;
  if (scope == QSettings::UserScope && (format == QSettings::NativeFormat || format == QSettings::IniFormat))
    alsoRead = StoreFiles(format, StoreFolder(), organization, application);
  alsoRead.removeAll(QSettings::fileName());
  alsoRead << QSettings::fileName() + ".lock";  // QSettings' own lock of the store while it writes
  fFile.SetPaths(QSettings::fileName(), alsoRead);
  // The first look at the keys reads the file; only then does the status tell how that went.
  const bool anyKey = !QSettings::allKeys().isEmpty();
  fFile.NoteRead(QSettings::status(), anyKey);
  {
    std::lock_guard<std::mutex> write(KTZSettingsWriter::Lock());
    KTZSettingsWriter::NoteFile(QSettings::fileName());
  }
  // Registered after the writer's statics are made, so it runs before they are destroyed.
  static const bool stopsAtExit = std::atexit(&KTZSettings::StopFlushersAtExit) == 0;
  (void)stopsAtExit;
  std::lock_guard<std::mutex> hold(LiveStoresLock());
  LiveStores().insert(this);
}

KTZSettings::~KTZSettings() {
  {
    std::lock_guard<std::mutex> hold(LiveStoresLock());
    LiveStores().erase(this);
  }
  StopFlusher();
  // QSettings writes what it holds when it ends; merged here, that write is the last and durable.
  std::lock_guard<std::mutex> write(KTZSettingsWriter::Lock());
  MergeFile();
}

QVariant KTZSettings::value(const char* key, const QVariant& defaultValue) const {
  return value(QString::fromUtf8(key), defaultValue);
}

QVariant KTZSettings::value(const QString& key, const QVariant& defaultValue) const {
  std::lock_guard<std::mutex> lock(fLock);
  return QSettings::value(key, defaultValue);
}

void KTZSettings::setValue(const char* key, const QVariant& value) { setValue(QString::fromUtf8(key), value); }

void KTZSettings::setValue(const QString& key, const QVariant& value) {
  QVariant stored = value;
  if (value.typeId() == QMetaType::ULongLong) stored = QVariant(qint64(value.toULongLong()));
  std::function<void(const QString&)> observer;
  {
    std::lock_guard<std::mutex> lock(fLock);
    QSettings::setValue(key, stored);
    fWritten = true;
    observer = fObserver;
  }
  NoteWrite();
  if (observer) observer(key);
}

void KTZSettings::remove(const QString& key) {
  {
    std::lock_guard<std::mutex> lock(fLock);
    QSettings::remove(key);
    fWritten = true;
  }
  NoteWrite();
}

void KTZSettings::NoteWrite() {
  // QSettings asks for its flush only once until its own sync runs, which the file's writes here
  // replace: the store asks for each flush itself.
  if (!QCoreApplication::instance()) return;
  {
    std::lock_guard<std::mutex> lock(fLock);
    if (fUpdatePosted) return;
    fUpdatePosted = true;
  }
  QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
}

bool KTZSettings::contains(const QString& key) const {
  std::lock_guard<std::mutex> lock(fLock);
  return QSettings::contains(key);
}

QStringList KTZSettings::allKeys() const {
  std::lock_guard<std::mutex> lock(fLock);
  return QSettings::allKeys();
}

void KTZSettings::sync() {
  std::lock_guard<std::mutex> write(KTZSettingsWriter::Lock());
  WriteFile();
}

void KTZSettings::WriteFile() {
  KTZSettingsWriter::Snapshot snapshot;
  std::function<void()> pause;
  {
    std::lock_guard<std::mutex> lock(fLock);
    // Keys read relative to an open group would be the group's alone.
    if (!QSettings::group().isEmpty()) {
      BeforeSync();
      QSettings::sync();
      SecureFile();
      KTZSettingsWriter::MakeDurable(QSettings::fileName());
      KTZSettingsWriter::NoteFile(QSettings::fileName());
      return;
    }
    fFile.RefuseAll();
    if (fWritten) fFile.KeepUnreadAside();
    fWritten = false;
    const QStringList keys = QSettings::allKeys();
    snapshot.reserve(keys.size());
    for (const QString& key : keys) snapshot.append({key, QSettings::value(key)});
    pause = fPause;
  }
  // Written from the copy, the mutex free: readers and writers go on meanwhile, and a key they
  // write now is in the next write. Merged instead where another process wrote the file since
  // (the copy would lose its keys) or where the write failed (QSettings then reports why).
  if (KTZSettingsWriter::Write(QSettings::fileName(), snapshot, pause) == KTZSettingsWriter::kWritten) return;
  MergeFile();
}

void KTZSettings::MergeFile() {
  std::lock_guard<std::mutex> lock(fLock);
  BeforeSync();
  QSettings::sync();
  SecureFile();
  // A file as it was last noted was made durable then (or is not there): no sync to wait for.
  if (QSettings::status() == QSettings::NoError && !KTZSettingsWriter::Unchanged(QSettings::fileName()))
    KTZSettingsWriter::MakeDurable(QSettings::fileName());
  KTZSettingsWriter::NoteFile(QSettings::fileName());
}

void KTZSettings::requestFlush() {
  {
    std::lock_guard<std::mutex> lock(fFlushLock);
    if (fFlushStop) return;
    fFlushWanted = true;
    if (!fFlusher.joinable()) fFlusher = std::thread([this] { FlushLoop(); });
  }
  fFlushWake.notify_one();
}

bool KTZSettings::event(QEvent* event) {
  if (event->type() != QEvent::UpdateRequest) return QSettings::event(event);
  {
    std::lock_guard<std::mutex> lock(fLock);
    fUpdatePosted = false;
  }
  requestFlush();
  return true;
}

void KTZSettings::FlushLoop() {
  std::unique_lock<std::mutex> wait(fFlushLock);
  for (;;) {
    fFlushWake.wait(wait, [this] { return fFlushWanted || fFlushStop; });
    if (fFlushStop) {  // the destructor's own sync writes what is left
      fFlushIdle.notify_all();
      return;
    }
    fFlushWanted = false;
    fFlushing = true;
    wait.unlock();
    sync();
    wait.lock();
    fFlushing = false;
    if (!fFlushWanted) fFlushIdle.notify_all();
  }
}

void KTZSettings::BeforeSync() {
  fFile.RefuseAll();
  // A store written for the first time starts as an empty private file: QSettings' atomic save
  // keeps the permissions of the file it replaces, so the keys are never readable by others,
  // not even between its rename and our check.
  if (fWritten) {
    QByteArray native = QFile::encodeName(QSettings::fileName());
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  if (fWritten) fFile.KeepUnreadAside();
  fWritten = false;
}

void KTZSettings::SecureFile() const {
  QByteArray native = QFile::encodeName(QSettings::fileName());
  struct stat st;
  if (lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600)
    chmod(native.constData(), 0600);
}

quint64 KTZSettings::UInt64(const QVariant& value, bool* ok) {
  bool read = false;
  qlonglong s = value.toLongLong(&read);
  if (read) {
    if (ok) *ok = true;
    return quint64(s);
  }
  quint64 u = value.toULongLong(&read);
  if (ok) *ok = read;
  return read ? u : 0;
}

void KTZSettings::setWriteObserver(std::function<void(const QString&)> observer) {
  std::lock_guard<std::mutex> lock(fLock);
  fObserver = std::move(observer);
}

void KTZSettings::setWritePause(std::function<void()> pause) {
  std::lock_guard<std::mutex> lock(fLock);
  fPause = std::move(pause);
}
