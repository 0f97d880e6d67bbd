// The grid's file-operation delegate: drops sorted into preset packages, preset files and files
// for the file-operation service; the grid's selection and keys kept right around operations.
#include "HMGridControllerFileOpDelegate.h"

#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HMPresetPkgMgr.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserOpenParams.h"
#include "ZarvoMessageBox.h"

namespace {

// The catalogue keys of the photos (role 1) of the operation, in order.
QList<QVExploreKey> PrimaryKeys(const HMFileOpMsg& msg) {
  // Groups without a primary item, or whose primary has no valid key, add nothing, so the result
  // can be shorter than msg.groups and must not be matched to it by index.
  QList<QVExploreKey> keys;
  for (const HMFileOpItemGroup& group : msg.groups)
    if (const HMFileOpItem* primary = group.primary(); primary && primary->exploreKey.isValid())
      keys.append(primary->exploreKey);
  return keys;
}

}  // namespace

HMGridControllerFileOpDelegate::HMGridControllerFileOpDelegate(ZarvoBrowserController* controller,
                                                               IBRController* browse)
    : mController(controller), mBrowse(browse) {}

HMGridControllerFileOpDelegate::~HMGridControllerFileOpDelegate() { deactivate(); }

void HMGridControllerFileOpDelegate::activate() {
  // The stored connection doubles as the active flag: without this test a second call would
  // connect the lambda again and every drop would be handled twice.
  if (!mController || mDropConnection) return;
  mDropConnection = connect(mController, &ZarvoBrowserController::fileOperationRequested, this,
                            [this](const ZarvoFileOpMsg& message) { onBrowserDropSignal(message); });
}

void HMGridControllerFileOpDelegate::deactivate() {
  if (mDropConnection) disconnect(mDropConnection);
  // Emptied so that a later activate() gets past its guard and connects again.
  mDropConnection = {};
}

void HMGridControllerFileOpDelegate::onBrowserDropSignal(const ZarvoFileOpMsg& message) {
  // Reset before anything else, because the early returns below would otherwise leave
  // dropStartedOperation() answering for the previous drop.
  mDropStarted = false;
  QList<QVQtPath> paths;
  for (const QString& source : message.sources) paths.append(QVQtPath(source, QFileInfo(source).isDir()));
  // The grid's own cells dropped on one of its folders: their files.
  if (QVExploreService* catalogue = QVExploreService::sharedInstance(); catalogue && !message.keys.isEmpty())
    for (const QVExploreKey& key : message.keys) {
      QVQtPath path;
      // A key the catalogue cannot turn into a path is left out. The rest join the dropped paths,
      // so both kinds go through the same sorting below.
      if (catalogue->pathFromKey(key, &path) == 0 && !path.isEmpty())
        paths.append(QVQtPath(path.path(), QFileInfo(path.path()).isDir()));
    }
  // The order of the tests decides a mixed drop: packages win over presets, and presets over
  // everything else. Two photos dropped with one preset file import the preset, and the photos are
  // not copied.
  const HMOpenInfo sorted(paths);
  if (!sorted.presetPackagePaths.isEmpty()) {
    // Packages go unopened to the installer; nothing else of the drop is used.
    QV_LOG_EVENT(HMPresetPkgMgr::sharedInstance()->scheduleInstall(sorted.presetPackagePaths));
    return;
  }
  if (!sorted.presetPaths.isEmpty()) {
    mPendingPresetFiles = sorted.presetPaths;
    // The import runs from the event loop after this handler has returned. With this as the
    // timer's context object, the call is dropped if the delegate is destroyed within the 30 ms.
    QTimer::singleShot(30, this, &HMGridControllerFileOpDelegate::onImportPresets);
    return;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QStringList sources;
  for (const QVQtPath& path : std::as_const(paths)) {
    if (path.isXMP() || path.isZelk()) continue;
    QVPhotoLocation* location = nullptr;
    QVExploreKey key;
    bool held = false;
    if (catalogue) {
      QV_LOG_EVENT(catalogue->keyFromPath(path, &key));
      if (key.isValid()) QV_LOG_EVENT(catalogue->exists(key, &held));
    }
    // A photo the catalogue holds gets its location from its key, any other file from its path.
    // Without a catalogue held stays false, so the path is used.
    const int rc =
        held ? QVPhotoLocationFactory::initialize(key, &location) : QVPhotoLocationFactory::initialize(path, &location);
    QV_LOG_EVENT(rc);
    // One file that yields no location is skipped and the rest of the drop goes on.
    if (!location) continue;
    sources.append(location->path().path());
    location->Release();
  }
  // A drop of nothing but XMP files, for example, ends here without a message and before the
  // target is looked up.
  if (sources.isEmpty()) return;
  QVQtPath target;
  if (!catalogue || catalogue->pathFromKey(message.target, &target) != 0 || target.isEmpty()) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return;
  }
  HMFileOpService* service = HMFileOpService::sharedInstance();
  QString reason;
  int rc = 1007;
  // Taken before the call so that a cancelled run can be told apart: 1007 with a new operation
  // number and something to undo did part of its work, while 1007 with the same number started
  // nothing.
  const quint64 before = service->lastOperation();
  if (message.operation == ZarvoFileOpMsg::kCopy)
    rc = service->copySelection(sources, target.path(), &reason);
  else if (message.operation == ZarvoFileOpMsg::kMove)
    rc = service->moveSelection(sources, target.path(), &reason);
  else
    return;
  // A run cancelled part-way is a step too: what it did is undone as one.
  mDropStarted = rc == 0 || (rc == 1007 && service->lastOperation() != before && service->canUndo());
  // A cancel (1007) is neither logged nor shown. Other failures are logged, and the box appears
  // only when the service gave a reason.
  if (rc == 0 || rc == 1007) return;
  QV_LOG_EVENT(rc);
  if (!reason.isEmpty())
    ZarvoMessageBox::warning(mController ? mController->view() : nullptr,
                             message.operation == ZarvoFileOpMsg::kCopy ? tr("Copy") : tr("Move"), reason);
}

void HMGridControllerFileOpDelegate::onImportPresets() {
  // The list may already have been handed over by an earlier timer, in which case there is nothing
  // to count or import.
  if (mPendingPresetFiles.isEmpty()) return;
  if (HMPluginMgr* plugins = HMPluginMgr::sharedInstance()) plugins->importPresets(mPendingPresetFiles);
  ++presetImports;
  mPendingPresetFiles.clear();
}

int HMGridControllerFileOpDelegate::fileOperationBegin(HMFileOpMsg& msg) {
  // Worked out at the beginning of a move, while the grid still lists the moved items and their
  // place can be found. fileOperationCompleteCopyMove uses the key afterwards.
  if (msg.command == 2) mNextKey = findNextKey(msg);
  return 0;
}

int HMGridControllerFileOpDelegate::fileOperationEnd(HMFileOpMsg& msg) {
  return msg.command == 1 ? fileOperationEndCopyMove(msg) : 0;
}

int HMGridControllerFileOpDelegate::fileOperationComplete(HMFileOpMsg& msg) {
  switch (msg.command) {
    case 1:
    case 2:
      return fileOperationCompleteCopyMove(msg);
    case 3:
    case 5:
      return fileOperationCompleteRecycle(msg);
    case 4:
      return fileOperationCompleteRestoreRecycle(msg);
    case 6:
      return fileOperationCompleteCreateFolder(msg);
    case 7:
      return fileOperationCompleteRename(msg);
    default:
      return 0;
  }
}

QVExploreKey HMGridControllerFileOpDelegate::findNextKey(HMFileOpMsg& msg) {
  if (!mController) return {};
  const QList<QVExploreKey> keys = mController->keys();
  mController->clearSelection();
  const QList<QVExploreKey> moved = PrimaryKeys(msg);
  const QSet<QVExploreKey> movedSet(moved.begin(), moved.end());
  // Stays 0 when none of the moved photos is in the grid, so the search then returns the grid's
  // first key.
  qsizetype start = 0;
  for (qsizetype i = 0; i < keys.size(); ++i)
    if (movedSet.contains(keys.at(i))) {
      start = i;
      break;
    }
  // With the grid showing A B C D E and B and D moved, start is 1 and C is returned. With D and E
  // moved nothing follows, and the empty key makes the completion select the first item.
  for (qsizetype i = start; i < keys.size(); ++i)
    if (!movedSet.contains(keys.at(i))) return keys.at(i);
  return {};
}

int HMGridControllerFileOpDelegate::fileOperationCompleteCopyMove(HMFileOpMsg& msg) {
  if (msg.groups.isEmpty()) return 0;
  ZarvoBrowserOpenParams_t params;
  if (msg.command == 2) {
    // Keys are followed before the view is refreshed below, and without a refresh per item, so
    // that a move of many files refreshes the view once.
    for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
      for (const HMFileOpItem& item : group.items) QV_LOG_EVENT(updatePath(item, false));
    if (mNextKey.isValid()) {
      params.keysToSelect = {mNextKey};
      params.mostSelectedKey = mNextKey;
      params.scrollToMostSelected = true;
    } else {
      params.selectFirst = true;
    }
  } else {
    setSelectionForTransaction(msg, true);
  }
  if (!mBrowse) return 0;
  // A move's selection is made by the grid job once it has the new listing.
  const int rc = msg.command == 2 ? mBrowse->refreshView(params) : mBrowse->refreshView();
  // The code 1025 gets one more try, as a plain refresh without a selection; its result is
  // returned as it is.
  return rc == 1025 ? mBrowse->refreshView() : rc;
}

int HMGridControllerFileOpDelegate::fileOperationCompleteRecycle(HMFileOpMsg& msg) {
  if (msg.groups.isEmpty() || !mController) return 0;
  const QList<QVExploreKey> removed = PrimaryKeys(msg);
  const QSet<QVExploreKey> removedSet(removed.begin(), removed.end());
  const QList<QVExploreKey> selected = mController->sortedSelectionKeys();
  QList<QVExploreKey> kept;
  for (const QVExploreKey& key : selected)
    if (!removedSet.contains(key)) kept.append(key);
  // Equal sizes mean that no selected item was removed, which includes an empty selection, so the
  // selection is left alone.
  if (kept.size() == selected.size()) return 0;
  if (removed.size() >= selected.size() && kept.isEmpty()) {
    // Everything selected went: the selection moves to the next item that stays (display order),
    // else the last one before the removed block.
    const QList<QVExploreKey> keys = mController->keys();
    // Stays -1 when none of the removed photos is in the grid; both searches below are then
    // skipped and the selection ends up empty.
    qsizetype first = -1;
    for (qsizetype i = 0; i < keys.size(); ++i)
      if (removedSet.contains(keys.at(i))) {
        first = i;
        break;
      }
    QVExploreKey next;
    // With A B C D shown and B and C removed, first is 1 and D is chosen. With C and D removed the
    // forward search finds nothing, and the backward one from index 1 chooses B.
    for (qsizetype i = first; first >= 0 && i < keys.size() && !next.isValid(); ++i)
      if (!removedSet.contains(keys.at(i))) next = keys.at(i);
    for (qsizetype i = first - 1; i >= 0 && !next.isValid(); --i)
      if (!removedSet.contains(keys.at(i))) next = keys.at(i);
    if (next.isValid()) kept = {next};
  }
  // Read before clearSelection(), which may change it. If the most selected photo was itself
  // removed, the first kept key takes its place.
  const QVExploreKey most =
      removedSet.contains(mController->mostSelectedKey()) ? QVExploreKey() : mController->mostSelectedKey();
  mController->clearSelection();
  if (!kept.isEmpty()) mController->selectKeys(kept, most.isValid() ? most : kept.first());
  emit mController->browseItemSelectionChanged();
  return 0;
}

int HMGridControllerFileOpDelegate::fileOperationCompleteRestoreRecycle(HMFileOpMsg& msg) {
  if (msg.groups.isEmpty() || msg.groups.first().items.isEmpty()) return 0;
  updateViewImmediate(msg);
  return mBrowse ? mBrowse->refreshView() : 0;
}

int HMGridControllerFileOpDelegate::fileOperationCompleteCreateFolder(HMFileOpMsg& msg) {
  if (msg.groups.isEmpty() || msg.groups.first().items.isEmpty()) return 0;
  updateViewImmediate(msg);
  return 0;
}

int HMGridControllerFileOpDelegate::fileOperationCompleteRenameImpl(HMFileOpMsg& msg, bool reinit) {
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    for (const HMFileOpItem& item : group.items) {
      const QVQtPath path(item.finalPath.isEmpty() ? item.sourcePath : item.finalPath);
      // Folders and sidecars are passed over, and a cell is given a new key only when both the old
      // and the new key are valid and differ.
      if (path.isEmpty() || item.folder || path.isXMP() || path.isZelk()) continue;
      if (!mController || !item.exploreKey.isValid() || !item.finalKey.isValid()) continue;
      if (item.exploreKey != item.finalKey) mController->rekey(item.exploreKey, item.finalKey);
    }
  if (reinit && mController) mController->reinitGrid();
  return 0;
}

int HMGridControllerFileOpDelegate::updatePath(const HMFileOpItem& item, bool refresh) {
  // Only the code is returned here; the move's completion logs it for each item and carries on.
  if (!QVExploreService::sRunning) return 1036;
  if (!mController) return 0;
  if (refresh) mController->scheduleRefreshGrid(100);
  // The grid reads paths through its keys: a key that changed with the path is followed.
  if (item.exploreKey.isValid() && item.finalKey.isValid() && item.exploreKey != item.finalKey)
    mController->rekey(item.exploreKey, item.finalKey);
  return 0;
}

void HMGridControllerFileOpDelegate::updateViewImmediate(HMFileOpMsg&) {
  if (mController) mController->updateGrid(true);
}

void HMGridControllerFileOpDelegate::setSelectionForTransaction(HMFileOpMsg& msg, bool clear) {
  if (!mController) return;
  QStringList finals;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    for (const HMFileOpItem& item : group.items)
      if (!item.finalPath.isEmpty()) finals.append(item.finalPath);
  // Returning before the clear keeps the present selection when the operation produced no final
  // path.
  if (finals.isEmpty()) return;
  if (clear) mController->clearSelection();
  mController->setBrowserItemSelectedByPath(QVQtPath(finals.first()));
  // The scroll goes by what the grid really selected: if the path matched no cell and nothing is
  // selected, the view stays where it is.
  const QList<QVExploreKey> selected = mController->sortedSelectionKeys();
  if (!selected.isEmpty()) mController->scrollToIndex(mController->indexOfKey(selected.first()));
}
