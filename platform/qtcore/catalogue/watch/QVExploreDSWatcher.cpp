// The folder watcher: inotify events through the core's file watcher, queued and catalogued
// again on the watcher's thread.
#include "QVExploreDSWatcher.h"

#include <CoreFoundation/CoreFoundation.h>

#include <chrono>

#include "QVExploreService.h"
#include "QVFileWatcher.h"
#include "QVLog.h"

namespace {

CFURLRef ExploreWatchURL(const QString& folder) {
  const QByteArray bytes = folder.toUtf8();
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 CFIndex(bytes.size()), true);
}

bool ExploreWatchBelow(const QString& root, const QString& path, bool recursive) {
  if (path == root) return true;
  if (!recursive) return false;
  return path.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

}  // namespace

QVExploreDSWatcher::QVExploreDSWatcher() : fWatcher(std::make_unique<CBaseFileWatcher>()) {
  const int rc = fWatcher->Initialize(&QVExploreDSWatcher::onEvent, this);
  if (rc != 0) QVLogUTF8("The catalogue's folder watcher could not start (%d)\n", rc);
  fThread = std::thread([this] { loop(); });
}

QVExploreDSWatcher::~QVExploreDSWatcher() {
  fWatcher.reset();  // no event after this
  {
    std::lock_guard<std::mutex> hold(fLock);
    fStop = true;
  }
  fWake.notify_all();
  fThread.join();
}

int QVExploreDSWatcher::watch(const QVQtPath& folder) {
  if (folder.isEmpty()) return 1005;
  CFURLRef url = ExploreWatchURL(folder.path());
  if (!url) return 1005;
  const int rc = fWatcher->AddPath(url, kFileWatcherDeleteAndWrite);
  CFRelease(url);
  return rc;
}

int QVExploreDSWatcher::unwatch(const QVQtPath& folder) {
  if (folder.isEmpty()) return 1005;
  CFURLRef url = ExploreWatchURL(folder.path());
  if (!url) return 1005;
  const int rc = fWatcher->RemovePath(url);
  CFRelease(url);
  return rc;
}

int QVExploreDSWatcher::hold(const QVQtPath& path, bool recursive, bool) {
  if (path.isEmpty()) return 1005;
  std::lock_guard<std::mutex> hold(fLock);
  fHolds.append({path.path(), recursive});
  return 0;
}

int QVExploreDSWatcher::resume(const QVQtPath& path, bool recursive) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    const qsizetype at = fHolds.indexOf(std::make_pair(path.path(), recursive));
    if (at < 0) return 1016;
    fHolds.removeAt(at);
    for (qsizetype i = 0; i < fHeldChanges.size();) {
      if (!isHeld(fHeldChanges[i])) {
        if (!fPending.contains(fHeldChanges[i])) fPending.append(fHeldChanges[i]);
        fHeldChanges.removeAt(i);
      } else {
        ++i;
      }
    }
  }
  fWake.notify_all();
  return 0;
}

void QVExploreDSWatcher::addObserver(IQVExploreDSWatcherObserver* observer) {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  if (observer && !fObservers.contains(observer)) fObservers.append(observer);
}

void QVExploreDSWatcher::removeObserver(IQVExploreDSWatcherObserver* observer) {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  fObservers.removeAll(observer);
}

void QVExploreDSWatcher::setPaused(bool paused) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fPaused = paused;
  }
  fWake.notify_all();
}

void QVExploreDSWatcher::setCatalogerPaused(bool paused) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fCatalogerPaused = paused;
  }
  fWake.notify_all();
}

bool QVExploreDSWatcher::waitIdle(int ms) {
  std::unique_lock<std::mutex> hold(fLock);
  return fIdle.wait_for(hold, std::chrono::milliseconds(ms), [this] { return fPending.isEmpty() && !fBusy; });
}

void QVExploreDSWatcher::onEvent(const struct __CFURL* url, uint32_t, void* context) {
  UInt8 bytes[4096];
  if (!url || !CFURLGetFileSystemRepresentation(url, true, bytes, sizeof bytes)) return;
  static_cast<QVExploreDSWatcher*>(context)->changed(QString::fromUtf8(reinterpret_cast<const char*>(bytes)));
}

bool QVExploreDSWatcher::isHeld(const QString& folder) const {
  for (const auto& [root, recursive] : fHolds)
    if (ExploreWatchBelow(root, folder, recursive)) return true;
  return false;
}

void QVExploreDSWatcher::changed(const QString& folder) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    QStringList& list = isHeld(folder) ? fHeldChanges : fPending;
    if (!list.contains(folder)) list.append(folder);
  }
  fWake.notify_all();
}

void QVExploreDSWatcher::loop() {
  for (;;) {
    QString folder;
    {
      std::unique_lock<std::mutex> hold(fLock);
      fWake.wait(hold, [this] { return fStop || (!fPending.isEmpty() && !fPaused && !fCatalogerPaused); });
      if (fStop) return;
      fBusy = true;
      // A burst of events settles first.
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      hold.lock();
      if (fPending.isEmpty()) {
        fBusy = false;
        fIdle.notify_all();
        continue;
      }
      folder = fPending.takeFirst();
    }
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreKey key;
    int rc = service->keyFromPath(QVQtPath(folder, true), &key);
    if (rc == 0) rc = service->catalogFolderSync({key}, QVExploreService::kCatalogThisFolderOnly, 1, nullptr);
    if (rc != 0 && rc != 1016) QVLogUTF8("The catalogue could not catalogue a changed folder again (%d)\n", rc);
    {
      std::lock_guard<std::recursive_mutex> calling(fObserverCall);
      const QList<IQVExploreDSWatcherObserver*> observers = fObservers;
      for (IQVExploreDSWatcherObserver* observer : observers) observer->folderChanged(QVQtPath(folder, true));
    }
    {
      std::lock_guard<std::mutex> hold(fLock);
      fBusy = false;
    }
    fIdle.notify_all();
  }
}
