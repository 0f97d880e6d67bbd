// The catalogue's neighbours kept in step with a file operation: previews paused and folder
// watchers held during it, preview jobs of what moves cancelled, stale previews and cached
// settings dealt with after it, album members repointed where a photo's key changed.
#include "HMServicesBridgeFileOpServiceDelegate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <utility>

#include "CBaseCore.h"
#include "HMListenerQueue.h"
#include "HMPhotoSettingsLookup.h"
#include "HMThreadedProgressCmd.h"
#include "QVExploreAlbum.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVQtPath.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

constexpr int kBridgeNoCatalogue = 1063;

std::mutex gBridgeHooksLock;
HMServicesBridgeFileOpServiceDelegate::Hooks gBridgeHooks;  // guarded by gBridgeHooksLock

HMServicesBridgeFileOpServiceDelegate::Hooks BridgeHooks() {
  std::lock_guard<std::mutex> lock(gBridgeHooksLock);
  return gBridgeHooks;
}

void BridgeLogged(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// A file operation's commands (HMFileOpMsg).
constexpr int kBridgeCopy = 1;
constexpr int kBridgeMove = 2;
constexpr int kBridgeRecycle = 3;
constexpr int kBridgeDelete = 5;
constexpr int kBridgeRename = 7;

bool BridgeRemoves(int command) { return command == kBridgeRecycle || command == kBridgeDelete; }

bool BridgeIsSidecar(const QString& path) {
  const QVQtPath p(path);
  return p.isXMP() || p.isZelk();
}

}  // namespace

// The catalogue bus's listener: a reference-counted object that forwards to its delegate.
class HMServicesBridgeFileOpServiceDelegate::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(HMServicesBridgeFileOpServiceDelegate* owner) : fOwner(owner) {}
  void message(const QList<_QVExploreServiceChange>& changes) override { fOwner->catalogueChanged(changes); }

 protected:
  ~Listener() override = default;

 private:
  HMServicesBridgeFileOpServiceDelegate* fOwner;
};

void HMServicesBridgeFileOpServiceDelegate::setHooks(Hooks hooks) {
  std::lock_guard<std::mutex> lock(gBridgeHooksLock);
  gBridgeHooks = std::move(hooks);
}

HMServicesBridgeFileOpServiceDelegate::HMServicesBridgeFileOpServiceDelegate() : fListener(new Listener(this)) {}

HMServicesBridgeFileOpServiceDelegate::~HMServicesBridgeFileOpServiceDelegate() {
  if (fHoldingSidecars) HMListenerQueue::releaseAll();
  if (fSubscribed)
    if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->removeListener(fListener);
  fListener->Release();
}

int HMServicesBridgeFileOpServiceDelegate::fileOperationBegin(HMFileOpMsg& msg) {
  // No sidecar is written while photos and their sidecars move: a write beside a photo's old or new
  // place would meet the file the operation carries.
  if (!fHoldingSidecars) {
    HMListenerQueue::holdAll();
    fHoldingSidecars = true;
  }
  fAffected.clear();
  fDropped.clear();
  QCoreApplication* app = QCoreApplication::instance();
  const bool uiThread = app && QThread::currentThread() == app->thread();
  if (!uiThread || ZarvoProgressMgr::sharedInstance()->progressRunning()) return fileOperationBeginImpl(msg);
  HMThreadedProgressCmd command;
  command.setCancelEnabled(false);
  return command.execute(QCoreApplication::translate("HMServicesBridgeFileOpServiceDelegate",
                                                     "Preparing for File Operation"),
                         true, [this, &msg](__QVProgress*) { return fileOperationBeginImpl(msg); },
                         ZarvoMainWindow::activeWindow());
}

int HMServicesBridgeFileOpServiceDelegate::fileOperationBeginImpl(HMFileOpMsg& msg) {
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) return kBridgeNoCatalogue;
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  if (previews && !fPreviewsPaused) {
    previews->pause();
    fPreviewsPaused = true;
  }
  if (!fSubscribed) {
    catalogue->addListener(fListener, 100);
    fSubscribed = true;
  }
  // What moves: a folder that goes away is dropped from watching; anything else holds the folder
  // it lies in (a moved folder's parent, a file's own folder).
  for (const HMFileOpItemGroup& group : msg.groups) {
    for (const HMFileOpItem& item : group.items) {
      if (item.sourcePath.isEmpty()) continue;
      const QString path = QVQtPath(item.sourcePath, item.folder).path();
      if (item.folder && BridgeRemoves(msg.command)) {
        if (!fDropped.contains(path)) fDropped << path;
        continue;
      }
      const QString parent = QFileInfo(path).absolutePath();
      fAffected.insert(parent.toLower(), parent);
    }
  }
  // A folder about to disappear is never held: its parent is not held for it either.
  fHeld.clear();
  if (QVExploreDSWatcher* watcher = catalogue->dataSourceWatcher()) {
    for (auto it = fAffected.cbegin(); it != fAffected.cend(); ++it) {
      const int rc = watcher->hold(QVQtPath(it.value(), true), true, true);
      BridgeLogged(rc, __FILE__, __LINE__);
      if (rc == 0) fHeld << it.value();
    }
  }
  // Pending preview jobs of what moves, and of the photos inside a folder that moves.
  int status = 0;
  for (const HMFileOpItemGroup& group : msg.groups) {
    for (const HMFileOpItem& item : group.items) {
      if (!item.exploreKey.isValid()) continue;
      if (previews && !item.folder) status = previews->cancelJobByKey(item.exploreKey, false, true);
      if (item.folder && previews) {
        QList<QVExploreKey> children;
        status = catalogue->getChildren(item.exploreKey, &children);
        BridgeLogged(status, __FILE__, __LINE__);
        for (const QVExploreKey& child : children) previews->cancelJobByKey(child, false, true);
      }
    }
  }
  return status;
}

void HMServicesBridgeFileOpServiceDelegate::catalogueChanged(const QList<_QVExploreServiceChange>& changes) {
  std::lock_guard<std::mutex> lock(fKeyLock);
  for (const _QVExploreServiceChange& change : changes) {
    if (change.kind != _QVExploreServiceChange::kChanged || !change.otherKey.isValid() || change.keys.isEmpty())
      continue;
    // An album put elsewhere names the album it lay in, not a key of its own.
    if (change.hints & _QVExploreServiceChange::kHintParentChanged) continue;
    fKeyMap.insert(change.keys.first(), change.otherKey);
  }
}

int HMServicesBridgeFileOpServiceDelegate::fileOperationComplete(HMFileOpMsg& msg) {
  if (msg.command == kBridgeRename) {
    QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
    if (!catalogue) return kBridgeNoCatalogue;
    QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
    for (const HMFileOpItemGroup& group : msg.groups) {
      for (const HMFileOpItem& item : group.items) {
        if (!item.exploreKey.isValid() || item.finalPath.isEmpty() || item.finalPath == item.sourcePath) continue;
        if (!item.folder && BridgeIsSidecar(item.finalPath)) continue;
        QVExploreKey now;
        BridgeLogged(catalogue->keyFromPath(QVQtPath(item.finalPath, item.folder), &now), __FILE__, __LINE__);
        if (now.isValid() && now != item.exploreKey)
          HMPhotoSettingsLookup::sharedInstance()->rekey({item.exploreKey}, {now});
        // The preview in memory names the file by its old path: the next request makes it anew.
        if (previews) previews->removePreview(item.exploreKey);
      }
    }
    return 0;
  }
  if (BridgeRemoves(msg.command)) {
    const Hooks hooks = BridgeHooks();
    QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
    for (const HMFileOpItemGroup& group : msg.groups) {
      const HMFileOpItem* primary = group.primary();
      if (!primary || primary->folder || !primary->exploreKey.isValid()) continue;
      if (hooks.forgetBrowsePreview) hooks.forgetBrowsePreview(primary->exploreKey);
      if (previews) previews->removePreview(primary->exploreKey);
    }
  }
  return 0;
}

int HMServicesBridgeFileOpServiceDelegate::repointAlbums(QVExploreService* catalogue, const QVExploreKey& from,
                                                        const QVExploreKey& to) {
  QList<QVExploreKey> albums;
  int status = catalogue->albumsOf(from, &albums);
  if (status != 0) return status;
  for (const QVExploreKey& albumKey : albums) {
    QVExploreBaseItem* item = nullptr;
    int rc = catalogue->readCopy(albumKey, 64, &item);
    if (rc != 0 || !item) {
      BridgeLogged(rc, __FILE__, __LINE__);
      continue;
    }
    if (auto* album = dynamic_cast<QVExploreAlbum*>(item); album && item->type() == kExploreItemAlbum) {
      {
        QVExploreItemLocker lock(album);
        album->removeItem(from);
        album->addItem(to);
      }
      rc = catalogue->update(album, 0, QStringLiteral("HMFileOp"));
      BridgeLogged(rc, __FILE__, __LINE__);
      if (rc != 0) status = rc;
    }
    item->Release();
  }
  return status;
}

int HMServicesBridgeFileOpServiceDelegate::updateAlbums(QVExploreService* catalogue, const HMFileOpMsg& msg) {
  // Where the catalogue gave a moved photo a new key, its album members follow it; a copy is a
  // new photo that joins no album of the original's.
  QList<std::pair<QVExploreKey, QVExploreKey>> pairs;
  if (msg.command == kBridgeMove) {
    for (const HMFileOpItemGroup& group : msg.groups)
      for (const HMFileOpItem& item : group.items)
        if (!item.folder && item.exploreKey.isValid() && item.finalKey.isValid() && item.exploreKey != item.finalKey)
          pairs.append({item.exploreKey, item.finalKey});
  }
  {
    std::lock_guard<std::mutex> lock(fKeyLock);
    for (auto it = fKeyMap.cbegin(); it != fKeyMap.cend(); ++it)
      if (it.value() != it.key()) pairs.append({it.value(), it.key()});
  }
  int status = 0;
  for (const auto& [from, to] : pairs) {
    const int rc = repointAlbums(catalogue, from, to);
    BridgeLogged(rc, __FILE__, __LINE__);
    if (rc != 0) status = rc;
  }
  return status;
}

int HMServicesBridgeFileOpServiceDelegate::fileOperationEnd(HMFileOpMsg& msg) {
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  int status = 0;
  if (catalogue) {
    if (msg.command == kBridgeCopy || msg.command == kBridgeMove) {
      BridgeLogged(updateAlbums(catalogue.get(), msg), __FILE__, __LINE__);
    } else if (msg.command == kBridgeDelete) {
      const Hooks hooks = BridgeHooks();
      if (hooks.forgetMigratedPhoto)
        for (const HMFileOpItemGroup& group : msg.groups)
          if (const HMFileOpItem* primary = group.primary(); primary && !primary->folder)
            hooks.forgetMigratedPhoto(primary->sourcePath);
    }
    if (QVExploreDSWatcher* watcher = catalogue->dataSourceWatcher())
      for (const QString& folder : std::as_const(fHeld)) BridgeLogged(watcher->resume(QVQtPath(folder, true), true), __FILE__, __LINE__);
    if (fSubscribed) catalogue->removeListener(fListener);
  } else {
    status = kBridgeNoCatalogue;
  }
  fHeld.clear();
  fSubscribed = false;
  {
    std::lock_guard<std::mutex> lock(fKeyLock);
    fKeyMap.clear();
  }
  if (fPreviewsPaused) {
    if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->resume();
    fPreviewsPaused = false;
  }
  if (fHoldingSidecars) {
    HMListenerQueue::releaseAll();
    fHoldingSidecars = false;
  }
  return status;
}

QStringList HMServicesBridgeFileOpServiceDelegate::heldFoldersForTesting() const { return fHeld; }

QMap<QVExploreKey, QVExploreKey> HMServicesBridgeFileOpServiceDelegate::keyMapForTesting() const {
  std::lock_guard<std::mutex> lock(fKeyLock);
  return fKeyMap;
}
