// The second display's grid: the main grid's scene, sort and containers answered by the main
// grid, the shared selection heard from both grids, the visible thumbnails kept in the shared cache.
#include "BRSecondaryGridController.h"

#include "BRGridController.h"
#include "BRSecondaryWindowController.h"
#include "HMSettings.h"
#include "QVSelection.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"

// Runs a second thumbnail grid as a companion of the main one, which answers for it on sort,
// location and grouped photos; without a main grid those answers are empty or false. A selection
// made here refreshes the main grid and goes out as the main grid's signal, which comes back to
// onSharedSelectionChanged(), so both grids' changes take one path. That slot reacts only after
// activate() has joined the shared selection. A change of the visible range releases the old
// thumbnails in the shared cache, then holds the new ones.
BRSecondaryGridController::BRSecondaryGridController(BRSecondaryWindowController* window, IBRController* controller,
                                                     BRGridController* mainGrid, int columns, ZarvoGraphicsView* view,
                                                     BRModelAdaptor* model, QObject* parent)
    : BRGridControllerBase(controller, columns, view, model, parent), mWindow(window), mMainGrid(mainGrid) {
  // A selection made here is one of the main grid's: the browse controller reacts as to its own.
  if (mMainGrid) {
    connect(this, &ZarvoBrowserController::browseItemSelectionChanged, mMainGrid, [this] {
      // mRelaying is set while activate() swaps the selection object, so a change signal from the
      // swap itself is not passed to the main grid as a choice.
      if (mRelaying || !mMainGrid) return;
      mMainGrid->refreshSelectionLook();
      emit mMainGrid->browseItemSelectionChanged();
    });
    connect(mMainGrid, &ZarvoBrowserController::browseItemSelectionChanged, this,
            &BRSecondaryGridController::onSharedSelectionChanged);
  }
  connect(this, &ZarvoBrowserController::itemDoubleClicked, this, &BRSecondaryGridController::doubleClickPreviewSignal);
}

BRSecondaryGridController::~BRSecondaryGridController() = default;

void BRSecondaryGridController::setNumColumns(int n) {
  BRGridControllerBase::setNumColumns(n);
  HMSettings::sharedInstance()->setSecondaryDisplayGridViewZoom(n);
  emit updateNumColsSignal(n, -1);
}

int BRSecondaryGridController::openContainer(const ZarvoBrowserOpenParams_t&) { return 0; }

void BRSecondaryGridController::activate() {
  BRGridControllerBase::activate();
  // The selection is the main grid's own object: a change in either grid is one change.
  if (!mListening && mMainGrid && mMainGrid->selection() && selection() != mMainGrid->selection()) {
    mRelaying = true;
    setSelection(mMainGrid->selection());
    mRelaying = false;
    // Set last and left set by deactivate(), so the join happens once and the grid goes on
    // following the selection while inactive.
    mListening = true;
  }
}

void BRSecondaryGridController::deactivate() { BRGridControllerBase::deactivate(); }

void BRSecondaryGridController::onSharedSelectionChanged() {
  if (!mListening) return;
  refreshSelectionLook();
  if (mWindow) mWindow->onSelectionChanged();
}

void BRSecondaryGridController::updatePositions(bool resized) {
  ZarvoBrowserCache* shared = mMainGrid ? mMainGrid->cache() : nullptr;
  const QList<QVExploreKey> before = cachedVisibleKeys();
  // The old keys are released before the new ones are held, so a photo in both ranges ends up
  // held: going from keys 1-6 to 4-9, 4-6 are released and held again while 1-3 stay purgeable.
  // The reverse order would leave 4-6 purgeable.
  if (shared) shared->setPurgeable(before, true);
  updatePreviewCacheHints(before, false);
  BRGridControllerBase::updatePositions(resized);
  updateVisibleKeyCache();
  const QList<QVExploreKey> after = cachedVisibleKeys();
  updatePreviewCacheHints(after, true);
  if (shared) shared->setPurgeable(after, false);
}

void BRSecondaryGridController::setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) {
  // The base takes the scene first, so that count() below gives the new scene's number of items.
  BRGridControllerBase::setScene(scene, resetScroll);
  emit itemsInitialized(count());
}

void BRSecondaryGridController::setCacheSize() {
  if (mMainGrid) mMainGrid->setCacheSize();
}

QVExploreResultView* BRSecondaryGridController::resultView() const { return mMainGrid ? mMainGrid->resultView() : nullptr; }

QVExploreKey BRSecondaryGridController::browseLocation() { return mMainGrid ? mMainGrid->browseLocation() : QVExploreKey(); }

void BRSecondaryGridController::changeSort(const QVExploreSortParams& params, bool store) {
  if (mMainGrid) mMainGrid->changeSort(params, store);
}

bool BRSecondaryGridController::photoHasGroupedRawPlusJpg(const QVExploreKey& key) {
  return mMainGrid && mMainGrid->photoHasGroupedRawPlusJpg(key);
}

bool BRSecondaryGridController::photoHasStelvoSettings(const QVExploreKey& key) {
  return mMainGrid && mMainGrid->photoHasStelvoSettings(key);
}

QList<QVExploreKey> BRSecondaryGridController::groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) {
  return mMainGrid ? mMainGrid->groupedJpgKeysForRawKeys(keys) : QList<QVExploreKey>();
}
