// Which browse commands can act on the current selection in the current container: the view
// strategy's answers, the selection's counts, and the record the menus' validations read.
#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "QVExploreService.h"
#include "ZarvoProgressMgr.h"

// Answers come on demand from the live grid selection, the active view strategy and the progress
// manager, and nothing here is cached. One method walks the selection once and fills a record of
// counts and flags; the others are independent yes/no queries that can be called in any order. A
// missing grid leaves the record at its defaults, and the creation checks that read the grid then
// answer false. Those checks compare selection counts with fixed ranges.
void BRController::createMenuContext(MenuSelectionContext& context, const std::function<void(QVExploreKey&)>& perKey) {
  context = MenuSelectionContext();
  if (!mGridController || !mBrowseModel) return;
  QList<QVExploreKey> keys = mGridController->selectionKeys();
  context.selectionCount = int(keys.size());
  for (QVExploreKey& key : keys) {
    const int type = mBrowseModel->getTypeByID(key);
    const bool container = mBrowseModel->isContainer(key);
    if (container) ++context.containerCount;
    if (QVExploreService::isPhotoAnalog(type)) {
      ++context.photoCount;
      ++context.photoTypeCount;
    }
    // A video raises photoCount too but not photoTypeCount, so two photos and one video of purely
    // video type give photoCount 3, photoTypeCount 2 and videoCount 1.
    if (QVExploreService::isVideoAnalog(type)) {
      ++context.videoCount;
      ++context.photoCount;
    }
    if (QVExploreService::isKeyPhotoType(type)) ++context.supportedCount;
    // The callback runs after the key is counted and gets this method's own list entry, so
    // changing the key does not alter the counts.
    if (perKey) perKey(key);
  }
  // An empty selection leaves all three flags false; one container among three items does as well.
  context.singleContainer = context.selectionCount == 1 && context.containerCount == 1;
  context.noContainers = context.selectionCount > 0 && context.containerCount == 0;
  context.allContainers = context.selectionCount > 0 && context.containerCount == context.selectionCount;
}

// Without a current strategy each generated query answers false.
#define BR_STRATEGY_FORWARD(name)                               \
  bool BRController::name() const {                             \
    const IBRViewStrategy* strategy = getCurrentViewStrategy(); \
    return strategy && strategy->name();                        \
  }
BR_STRATEGY_FORWARD(canCopy)
BR_STRATEGY_FORWARD(canPaste)
BR_STRATEGY_FORWARD(canBatch)
BR_STRATEGY_FORWARD(canPrint)
BR_STRATEGY_FORWARD(canReveal)
BR_STRATEGY_FORWARD(canEditIn)
BR_STRATEGY_FORWARD(canSendTo)
BR_STRATEGY_FORWARD(canAddSubfolder)
BR_STRATEGY_FORWARD(canAddFavorite)
BR_STRATEGY_FORWARD(canAddToAlbum)
BR_STRATEGY_FORWARD(canRemoveFromAlbum)
BR_STRATEGY_FORWARD(canSaveAs)
BR_STRATEGY_FORWARD(canDelete)
BR_STRATEGY_FORWARD(canRename)
BR_STRATEGY_FORWARD(canExport)
BR_STRATEGY_FORWARD(canSetColor)
BR_STRATEGY_FORWARD(canSetUserMetaData)
#undef BR_STRATEGY_FORWARD

bool BRController::canDoFileOp() const { return !ZarvoProgressMgr::sharedInstance()->progressRunning(); }

bool BRController::isProgressActive() const { return ZarvoProgressMgr::sharedInstance()->progressRunning(); }

bool BRController::canShowInShell() const {
  const IBRViewStrategy* strategy = getCurrentViewStrategy();
  if (!strategy || !strategy->canShowInShell()) return false;
  const QVExploreKey most = mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
  // With no valid most-selected item to check, the strategy's yes stands.
  if (!most.isValid() || !mBrowseModel) return true;
  return mBrowseModel->getTypeByID(most) != kExploreItemVersion;
}

bool BRController::canDeselect() const {
  if (!mGridController) return false;
  // The detail view allows deselecting even when the selection is empty.
  if (mDetailViewActive) return true;
  const QList<QVExploreKey> keys = mGridController->selectionKeys();
  if (mCompareViewActive) {
    int photos = 0;
    int folders = 0;
    int layered = 0;
    int extras = 0;
    mGridController->countKeyCollectionByAttribute(keys, photos, folders, layered, extras);
    return photos >= 2;
  }
  return !keys.isEmpty();
}

bool BRController::canShowSetPreviewCmd() const {
  const IBRViewStrategy* strategy = getCurrentViewStrategy();
  // This refuses only when subfolders are shown and the strategy supports them; without a
  // strategy, the location alone decides.
  if (showSubFolders() && strategy && strategy->canShowSubFolders()) return false;
  if (strategy && (strategy->type() == kBRViewStrategySearch || !strategy->canSetContainerPreview())) return false;
  return mLocation != nullptr;
}

bool BRController::canCreatePano() {
  if (!mGridController) return false;
  const QList<QVExploreKey> keys = mGridController->selectionKeys();
  int photos = 0;
  int folders = 0;
  int layered = 0;
  int extras = 0;
  mGridController->countKeyCollectionByAttribute(keys, photos, folders, layered, extras);
  // One folder is enough whatever the selection's size; otherwise 2 to 40 selected keys pass, so
  // 41 fail.
  return folders > 0 || (keys.size() >= 2 && keys.size() <= 40);
}

bool BRController::canCreateHDR() {
  if (!mGridController) return false;
  int photos = 0;
  int folders = 0;
  int layered = 0;
  int extras = 0;
  mGridController->countKeyCollectionByAttribute(mGridController->selectionKeys(), photos, folders, layered, extras);
  return canCreateHDR(photos, folders);
}

// Two to 13 photos pass, and a folder lifts both limits: one folder with no photos is accepted.
bool BRController::canCreateHDR(int photos, int folders) { return folders > 0 || (photos >= 2 && photos <= 13); }

bool BRController::canCreateFocusStack() const {
  // Unlike the panorama and HDR checks, a folder gives no exemption from the range here.
  const int n = int(getSelectedKeys(false).size());
  return n >= 2 && n <= 14;
}

bool BRController::canCreateTimelapse() const {
  if (!mExploreService) return false;
  const QList<QVExploreKey> keys = getSelectedKeys(false);
  if (keys.size() < 2) return false;
  int photos = 0;
  for (const QVExploreKey& key : keys)
    if (mExploreService->isPhotoAnalog(key) || mExploreService->isVideoAnalog(key)) ++photos;
  // Videos count as photos and other items are ignored, so a photo, a video and a folder pass;
  // there is no upper limit.
  return photos >= 2;
}
