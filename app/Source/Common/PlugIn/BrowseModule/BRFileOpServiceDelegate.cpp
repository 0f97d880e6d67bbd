// The browse file-operation delegate: the steps after each file operation that need the browse
// controller, and the catalogue's key changes kept for the rename's folder previews.
#include "BRFileOpServiceDelegate.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BRFolderPreviewDiscoveryThread.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRPrepareFolderRename.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRViewLocation.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

namespace {
// Adds the browse module's own steps to the grid's file-operation delegate, whose methods it calls
// for the common part. fileOperationBegin() empties the key map, the Listener fills it from the
// catalogue's change messages, and the rename's completion reads it to carry folder pictures over
// to new keys. The completions bring the grid, the single-photo view and the sources pane in line
// with what the operation did. Most codes of inner steps are only logged here, and 1007 is not
// logged at all; several completions return it as 0.
void FileOpDelegateLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The item's key after the operation: the one it reports, else the catalogue's for its new path.
QVExploreKey FileOpFinalKey(const HMFileOpItem& item) {
  if (item.finalKey.isValid()) return item.finalKey;
  // Stays invalid without a catalogue or a final path, or when the lookup fails, so callers test
  // isValid() before using it.
  QVExploreKey key;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance(); catalogue && !item.finalPath.isEmpty())
    FileOpDelegateLog(catalogue->keyFromPath(QVQtPath(item.finalPath, item.folder), &key), __FILE__, __LINE__);
  return key;
}
}  // namespace

// Picks out of the catalogue's messages the changes that replace one key by another. It holds its
// owner by a plain pointer, so it must be unregistered before the owner goes.
class BRFileOpServiceDelegate::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(BRFileOpServiceDelegate* owner) : fOwner(owner) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    QList<QPair<QVExploreKey, QVExploreKey>> keys;
    // The first key is the previous one and the second the new one: a change with keys A and B
    // makes mappedKey(A) return B, while a change with a single key is passed over.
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
  // The delegate keeps the reference made here until its destructor releases it; registering needs
  // the catalogue, but the listener exists without it too.
  fListener = new Listener(this);
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->addListener(fListener, 10);
}

BRFileOpServiceDelegate::~BRFileOpServiceDelegate() {
  // Unregistered first, then released, so that the catalogue no longer lists a listener whose
  // owner is being destroyed.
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
  // A later change of the same key replaces the earlier one. Changes are not chained: after A to B
  // and B to C, mappedKey(A) is still B.
  for (const auto& change : changes) fKeyMap.insert(change.first, change.second);
}

QVExploreKey BRFileOpServiceDelegate::mappedKey(const QVExploreKey& previous) const {
  std::lock_guard<std::mutex> hold(fKeyMapLock);
  // A key without a recorded change gives an invalid key, which means "unchanged" to the caller.
  return fKeyMap.value(previous);
}

void BRFileOpServiceDelegate::onBrowserDropSignal(const ZarvoFileOpMsg& message) {
  // The base handles the drop first, since dropStartedOperation() is asked about its outcome.
  HMGridControllerFileOpDelegate::onBrowserDropSignal(message);
  // A drop that started nothing adds no step: its redo would repeat an older operation.
  if (dropStartedOperation() && fPlugin) fPlugin->addFileOpServiceUndoProxy();
}

int BRFileOpServiceDelegate::fileOperationBegin(HMFileOpMsg& msg) {
  bool folders = false;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
    for (const HMFileOpItem& item : group.items) folders = folders || item.folder;
  {
    std::lock_guard<std::mutex> hold(fKeyMapLock);
    // Emptied before the base begins the operation, so what the map holds afterwards does not come
    // from the one before.
    fKeyMap.clear();
  }
  const int rc = HMGridControllerFileOpDelegate::fileOperationBegin(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  // Nothing of the grid may hold a file of a folder that goes or changes its name.
  const bool folderOp = msg.command == 2 || msg.command == 3 || msg.command == 5 || msg.command == 7;
  // Files alone skip this step, even under one of these commands.
  if (folderOp && folders && fController && fController->gridController()) {
    fController->gridController()->nonShareableFileOpBegin();
    ++previewCancels;
  }
  return rc;
}

// The base's code is logged and not returned: the result is 0, except for command 8, where it is
// that of the duplicate's completion.
int BRFileOpServiceDelegate::fileOperationEnd(HMFileOpMsg& msg) {
  FileOpDelegateLog(HMGridControllerFileOpDelegate::fileOperationEnd(msg), __FILE__, __LINE__);
  if (msg.command == 7 && fController && fController->gridController()) {
    // The most-selected photo renamed: its information is read again.
    const QVExploreKey most = fController->gridController()->mostSelectedKey();
    for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
      for (const HMFileOpItem& item : group.items)
        if (most.isValid() && item.finalKey == most) {
          fController->onUpdateMetaDataInfo({most});
          return 0;
        }
  }
  if (msg.command == 8) return fileOperationCompleteDuplicate(msg);
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteRename(HMFileOpMsg& msg) {
  const int rc = fileOperationCompleteRenameImpl(msg, false);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  // A cancelled rename counts as success for the caller, yet none of the steps below run for it.
  if (rc != 0) return rc == 1007 ? 0 : rc;
  BRModelAdaptor* model = fController ? fController->browseModel() : nullptr;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups)) {
    // The first item tells what a group is about: a folder there means the folder itself was
    // renamed.
    if (group.items.isEmpty() || !group.items.first().folder || !fController) continue;
    const HMFileOpItem& folder = group.items.first();
    BRPrepareFolderRename rename(fController);
    const QVExploreKey previous = folder.exploreKey, renamed = FileOpFinalKey(folder);
    if (model && previous.isValid() && renamed.isValid()) {
      // The photo that stood for the folder stands for it under its new key, itself under its
      // new key when the rename gave it one.
      const QList<QVExploreKey> shown = model->getAdditionalVisibleKeys(previous);
      const QVExploreKey photo = model->containerPreviewKey(previous);
      if (!shown.isEmpty()) model->removeAdditionalVisibleKeys(previous);
      // A key shown for the folder goes before the stored preview key, which is used only when
      // none is shown.
      const QVExploreKey stood = shown.isEmpty() ? photo : shown.first();
      // If the rename gave photo A the new key A2, A2 stands for the renamed folder; without an
      // entry in the map, A keeps its place.
      const QVExploreKey mapped = mappedKey(stood).isValid() ? mappedKey(stood) : stood;
      if (mapped.isValid()) {
        model->setContainerPreviewKey(renamed, mapped);
        model->setAdditionalVisibleKeys(renamed, mapped);
      }
    }
    rename.setPaths(QVQtPath(folder.sourcePath, true), QVQtPath(folder.finalPath, true));
  }
  // Each file whose name changed: its cached pictures and the views follow its new key.
  if (fController && msg.status == 0)
    for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
      for (const HMFileOpItem& item : group.items) {
        if (item.folder || !item.finalKey.isValid() || item.finalPath.isEmpty() || item.finalPath == item.sourcePath)
          continue;
        // A failure is logged for its file alone, so the other files still get their new keys.
        FileOpDelegateLog(fController->updatePhotoPath(item.exploreKey, item.finalKey), __FILE__, __LINE__);
        fController->updateViewAfterFileRename(item.exploreKey, item.finalKey);
      }
  // A rename from the sources pane leaves the grid's order; any other sorts it again.
  if (msg.context != 1 && fController) {
    fController->onSortChanged(true);
    ++resorts;
  }
  if (KTZHost* host = fController ? fController->host() : nullptr)
    if (KTZFilmstrip* strip = host->filmstrip()) strip->horizontallyCenterSelection();
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteRestoreRecycle(HMFileOpMsg& msg) {
  // An operation without groups restored nothing, so view and selection stay as they are.
  if (msg.groups.isEmpty() || !fController) return 0;
  updateViewImmediate(msg);
  // The restored photos are selected.
  FileOpDelegateLog(fController->setSelectionForRestore(msg), __FILE__, __LINE__);
  fController->refreshView();
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteCreateFolder(HMFileOpMsg& msg) {
  if (msg.groups.isEmpty() || msg.groups.first().items.isEmpty() || !fController) return 0;
  updateViewImmediate(msg);
  BRSourcesPaneCtrlr* pane = fController->foldersPane();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!pane || !catalogue) return 0;
  // One folder is made at a time, so the first item of the first group is the one to reveal.
  const HMFileOpItem& created = msg.groups.first().items.first();
  QString guid;
  const QVExploreKey key = FileOpFinalKey(created);
  if (key.isValid()) FileOpDelegateLog(catalogue->guidForKey(key, &guid), __FILE__, __LINE__);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("browse: new folder %1 %2")
            .arg(guid.isEmpty() ? QStringLiteral("unknown") : QStringLiteral("revealed"), created.finalPath));
  // The guid is empty when the new folder has no key or the catalogue gives no guid for it. The
  // pane cannot be pointed at it then, and the operation itself still counts as done.
  if (guid.isEmpty()) return 0;
  FileOpDelegateLog(pane->revealLocation(guid, true), __FILE__, __LINE__);
  ++revealedFolders;
  return 0;
}

// Clears the pictures of folder cells that showed a photo now moved elsewhere, then starts one
// search for all of them. Moving /a/x.jpg to /b clears the picture of /a if it was x.jpg, while a
// cell for /b that shows it keeps it.
void BRFileOpServiceDelegate::forgetPicturesOfThoseGone(const HMFileOpMsg& msg) {
  BRModelAdaptor* model = fController ? fController->browseModel() : nullptr;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!model || !catalogue || msg.command != 2) return;
  QList<QVExploreKey> again;
  for (const HMFileOpItemGroup& group : msg.groups)
    for (const HMFileOpItem& item : group.items) {
      // The folder the item lies in now, without its file name.
      const QString now = QFileInfo(item.finalPath).absolutePath();
      // Both keys are asked for, as a container may be recorded under the key from before the move
      // or the one after.
      for (const QVExploreKey& key : {item.exploreKey, item.finalKey}) {
        if (!key.isValid()) continue;
        for (const QVExploreKey& container : model->containersPictured(key)) {
          QVQtPath path;
          // Only a container known to be the item's present folder is kept. One whose path cannot
          // be found is cleared like those the photo left.
          if (catalogue->pathFromKey(container, &path) == 0 && QDir::cleanPath(path.path()) == now) continue;
          // A folder cell whose picture was a photo that left it looks for another.
          model->setContainerPreviewKey(container, QVExploreKey());
          model->removeAdditionalVisibleKeys(container);
          // Several moved photos may lead to the same container; it is searched and redrawn once.
          if (!again.contains(container)) again << container;
        }
      }
    }
  if (again.isEmpty()) return;
  FileOpDelegateLog(BRFolderPreviewDiscoveryThread::sharedInstance()->discover(again), __FILE__, __LINE__);
  // The cells are redrawn whether or not the search could start, so the old picture does not stay
  // on screen.
  if (BRGridController* grid = fController->gridController())
    for (const QVExploreKey& container : std::as_const(again)) grid->scheduleBrowserItemUpdate(container);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: folder pictures forgotten %1").arg(again.size()));
}

int BRFileOpServiceDelegate::fileOperationCompleteCopyMove(HMFileOpMsg& msg) {
  // A delegate that is not active leaves the view alone, since the completion below opens the
  // grid.
  if (!fActive || !fController) return 0;
  // Taken before any step below can change the location, to be compared with the keys the items
  // had before the operation.
  const QVExploreKey shown = fController->location() ? fController->location()->key() : QVExploreKey();
  bool shownMoved = false;
  // Only an operation that ended with status 0 has replaced files or moved the folder on screen
  // for certain.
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
  // Comes before the early return, so folder cells are put right even when the folder on screen
  // was the one moved.
  forgetPicturesOfThoseGone(msg);
  // The folder on screen went itself: its listing follows it, nothing to select.
  if (shownMoved) return 0;
  const int rc = HMGridControllerFileOpDelegate::fileOperationCompleteCopyMove(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  ++gridSteps;
  fController->openGridView();
  // A cancelled step is no failure to the caller; other codes are passed on.
  return rc == 1007 ? 0 : rc;
}

int BRFileOpServiceDelegate::fileOperationCompleteRecycle(HMFileOpMsg& msg) {
  const int rc = HMGridControllerFileOpDelegate::fileOperationCompleteRecycle(msg);
  FileOpDelegateLog(rc, __FILE__, __LINE__);
  // The steps below run whatever code the base gave, and that code is returned at the end.
  if (!fController) return rc;
  for (const HMFileOpItemGroup& group : std::as_const(msg.groups)) {
    const HMFileOpItem* primary = group.primary();
    if (!primary || !primary->exploreKey.isValid()) continue;
    // The folder on screen goes: its parent opens first.
    if (primary->exploreKey == fController->currentViewKey()) fController->jumpToParentDir();
    // The single-photo view steps past it.
    if (BRDetailViewIterator* iterator = fController->detailViewIterator())
      iterator->removeKeyFromIterator(primary->exploreKey);
    fController->removePhotoFromDiskCache(primary->exploreKey);
  }
  fController->refreshView();
  fController->onDetailViewSelectionEmpty();
  return rc == 1007 ? 0 : rc;
}

// Gives the copy of a folder the matching picture. If photo P stands for folder F, and F2 and P2
// are their copies, P2 stands for F2. The result is 0 on each path, as a copy without a picture is
// no failure.
int BRFileOpServiceDelegate::duplicateFolderSetPreview(const HMFileOpItemGroup& group) {
  BRModelAdaptor* model = fController ? fController->browseModel() : nullptr;
  const HMFileOpItem* folder = group.primary();
  if (!model || !folder) return 0;
  const QVExploreKey source = folder->exploreKey, copy = FileOpFinalKey(*folder);
  if (!source.isValid() || !copy.isValid()) return 0;
  // Without a stored picture for the source there is nothing to carry over.
  const QVExploreKey stood = model->containerPreviewKey(source);
  if (!stood.isValid()) return 0;
  // The copy of the photo that stands for the source stands for the copy.
  for (const HMFileOpItem& item : group.items) {
    // Matched by the key the photo had in the source folder. If the group does not list that
    // photo, the loop ends without setting anything.
    if (item.exploreKey != stood) continue;
    const QVExploreKey photo = FileOpFinalKey(item);
    if (!photo.isValid()) return 0;
    model->setContainerPreviewKey(copy, photo);
    model->setAdditionalVisibleKeys(copy, photo);
    ++folderPreviews;
    return 0;
  }
  return 0;
}

int BRFileOpServiceDelegate::fileOperationCompleteDuplicate(HMFileOpMsg& msg) {
  // A failed duplicate, or one with no location on screen, needs no step here.
  if (msg.status != 0 || !fController || !fController->location()) return 0;
  BRViewLocation* location = fController->location();
  // Outside an album only copied folders need work, for their pictures; copied files are passed
  // over.
  if (location->type() != BRViewLocation::kAlbum) {
    int rc = 0;
    for (const HMFileOpItemGroup& group : std::as_const(msg.groups))
      if (const HMFileOpItem* primary = group.primary(); primary && primary->folder)
        rc = duplicateFolderSetPreview(group);
    return rc;
  }
  // In an album the copies are added to it as file URLs; a group without a primary item or a final
  // path is left out.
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
