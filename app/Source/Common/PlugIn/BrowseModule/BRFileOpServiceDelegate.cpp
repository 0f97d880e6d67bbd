// The browse file-operation delegate: the steps after each file operation that need the browse
// controller, and the catalogue's key changes kept for the rename's folder previews.
#include "BRFileOpServiceDelegate.h"

#include <QUrl>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

namespace {
void FileOpDelegateLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

class BRFileOpServiceDelegate::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(BRFileOpServiceDelegate* owner) : fOwner(owner) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    QList<QPair<QVExploreKey, QVExploreKey>> keys;
    for (const _QVExploreServiceChange& change : changes)
      if (change.kind == _QVExploreServiceChange::kChanged && change.keys.size() >= 2 && change.keys.at(0).isValid())
        keys.append({change.keys.at(0), change.keys.at(1)});
    if (!keys.isEmpty()) fOwner->keyChanges(keys);
  }

 private:
  BRFileOpServiceDelegate* fOwner;
};

BRFileOpServiceDelegate::BRFileOpServiceDelegate(BRPlugin* plugin, BRController* controller)
    : HMGridControllerFileOpDelegate(controller ? controller->gridController() : nullptr, controller),
      fPlugin(plugin),
      fController(controller) {
  QVStandInJournal::started(QStringLiteral("BRFileOpServiceDelegate"), QStringLiteral("BRFileOpServiceDelegate"));
  fListener = new Listener(this);
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->addListener(fListener, 10);
}

BRFileOpServiceDelegate::~BRFileOpServiceDelegate() {
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->removeListener(fListener);
  fListener->Release();
  QVStandInJournal::stopped(QStringLiteral("BRFileOpServiceDelegate"));
}

void BRFileOpServiceDelegate::activate() {
  HMGridControllerFileOpDelegate::activate();
  fActive = true;
}

void BRFileOpServiceDelegate::deactivate() {
  HMGridControllerFileOpDelegate::deactivate();
  fActive = false;
}

void BRFileOpServiceDelegate::keyChanges(const QList<QPair<QVExploreKey, QVExploreKey>>& changes) {
  std::lock_guard<std::mutex> hold(fKeyMapLock);
  for (const auto& change : changes) fKeyMap.insert(change.first, change.second);
}

QVExploreKey BRFileOpServiceDelegate::mappedKey(const QVExploreKey& previous) const {
  std::lock_guard<std::mutex> hold(fKeyMapLock);
  return fKeyMap.value(previous);
}

int BRFileOpServiceDelegate::fileOperationBegin(HMFileOpMsg& msg) {
  {
    std::lock_guard<std::mutex> hold(fKeyMapLock);
    fKeyMap.clear();
  }
  const int rc = HMGridControllerFileOpDelegate::fileOperationBegin(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  return rc;
}

int BRFileOpServiceDelegate::fileOperationEnd(HMFileOpMsg& msg) {
  FileOpDelegateLog(HMGridControllerFileOpDelegate::fileOperationEnd(msg), __FILE__, __LINE__);
  if (msg.command == 8) return fileOperationCompleteDuplicate(msg);
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteRename(HMFileOpMsg& msg) {
  const int rc = fileOperationCompleteRenameImpl(msg, false);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  // A rename from the sources pane leaves the grid's order; any other sorts it again.
  if (msg.context != 1 && fController) {
    fController->onSortChanged(true);
    ++resorts;
  }
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteCopyMove(HMFileOpMsg& msg) {
  if (!fActive || !fController) return 0;
  const QVExploreKey shown = fController->location() ? fController->location()->key() : QVExploreKey();
  bool shownMoved = false;
  if (msg.status == 0) {
    for (const HMFileOpItemGroup& group : std::as_const(msg.groups)) {
      const HMFileOpItem* primary = group.primary();
      if (!primary) continue;
      // "Replace": the file under the name is another photo now.
      if (group.collision == 2 && primary->finalKey.isValid())
        FileOpDelegateLog(fController->invalidatePreview(primary->finalKey, true, true), __FILE__, __LINE__);
      if (primary->folder && shown.isValid() && primary->exploreKey == shown) shownMoved = true;
    }
  }
  // The folder on screen went itself: its listing follows it, nothing to select.
  if (shownMoved) return 0;
  const int rc = HMGridControllerFileOpDelegate::fileOperationCompleteCopyMove(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  ++gridSteps;
  fController->openGridView();
  return rc == 1007 ? 0 : rc;
}

int BRFileOpServiceDelegate::fileOperationCompleteRecycle(HMFileOpMsg& msg) {
  const int rc = HMGridControllerFileOpDelegate::fileOperationCompleteRecycle(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  if (!fController) return rc;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups)) {
    const HMFileOpItem* primary = group.primary();
    if (!primary || !primary->exploreKey.isValid()) continue;
    // The folder on screen goes: its parent opens first.
    if (primary->exploreKey == fController->currentViewKey()) fController->jumpToParentDir();
    fController->removePhotoFromDiskCache(primary->exploreKey);
  }
  fController->refreshView();
  fController->onDetailViewSelectionEmpty();
  return rc == 1007 ? 0 : rc;
}

int BRFileOpServiceDelegate::fileOperationCompleteDuplicate(HMFileOpMsg& msg) {
  if (msg.status != 0 || !fController || !fController->location()) return 0;
  BRViewLocation* location = fController->location();
  if (location->type() != BRViewLocation::kAlbum) return 0;
  QList<QUrl> urls;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    if (const HMFileOpItem* primary = group.primary())
      if (!primary->finalPath.isEmpty()) urls.append(QUrl::fromLocalFile(primary->finalPath));
  if (urls.isEmpty()) return 0;
  const int rc = fController->addUrlsToAlbum(location->key(), urls, false);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  ++albumAdds;
  return rc;
}
