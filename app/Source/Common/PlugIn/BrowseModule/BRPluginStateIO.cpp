// The browse module's state across its visits: read at each activation from "BrowseState" (or,
// before one was stored, from the older single settings), applied by opening its location, its
// selection and its view, and taken from the controller and stored at each deactivation.
#include <QFileInfo>
#include <QJsonDocument>

#include "BRCompareController.h"
#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRPluginState.h"
#include "BRViewLocation.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVSelection.h"
#include "ZarvoViewModeWidget.h"

namespace {
// One state object, mState, carries the visit between the stored JSON, the controller and the
// grid. readBrowseState fills it, applyBrowseState pushes it out, and saveBrowseState refills it
// from the live controller before writing it. Applying keeps a fixed order: tab, filter, location,
// selection, view. When opening the location starts a listing, a view other than the grid waits
// for the controller's gridFilled signal. setupOpenExternalLocationFolder stands apart: it
// rewrites the stored JSON through a temporary state and leaves mState alone.
void BRStateLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

// May be called repeatedly: an existing state is kept. mState holds one counted reference, which
// releaseState gives up.
void BRPlugin::ensureState() {
  if (!mState) mState = new BRPluginState();
}

void BRPlugin::releaseState() {
  if (mState) mState->Release();
  // Nulled so that a later ensureState makes a new state instead of reusing a released one.
  mState = nullptr;
}

int BRPlugin::readBrowseState() {
  ensureState();
  QJsonObject stored;
  HMSettings::sharedInstance()->getBrowseState(stored);
  if (stored.isEmpty()) {
    readBrowseStateFromPrefs();
  } else {
    // A parse failure is logged and not returned; the caller gets 0 either way.
    BRStateLog(mState->fromJson(stored), __FILE__, __LINE__);
  }
  // Back from another module: the grid's selection now is the one to restore.
  if (!HMPluginMgr::sharedInstance()->lastPluginID().isEmpty()) updateBrowseStateFromApp();
  return 0;
}

// Sets just the location, tab, window mode, location source and selection; the filter, the view
// photos and the search flag stay as mState had them.
void BRPlugin::readBrowseStateFromPrefs() {
  ensureState();
  HMSettings* settings = HMSettings::sharedInstance();
  BRViewLocation* location = settings->browseLastBrowsedPath();
  // An empty location is stored as null, which applyBrowseState answers with the default folder.
  mState->setLocation(location && !location->isEmpty() ? location : nullptr);
  // The getter hands over a reference, so it is given back here, after setLocation has had the
  // location.
  if (location) location->Release();
  mState->tabName = settings->lastBrowsedTab();
  mState->primaryWindowMode = settings->browsePrimaryWindowMode();
  mState->locationSource = settings->browseLocationSource();
  QList<QVSelectionKeyStatePair> selection;
  // The most selected key goes in first with its own state; without a valid one the list holds
  // plain selected keys.
  const QVExploreKey most = settings->browseLastMostSelectedKey();
  if (most.isValid()) selection.append({most, kQVSelectionStateMostSelected});
  for (const QVExploreKey& key : settings->browseLastSelectedKeys()) selection.append({key, kQVSelectionStateSelected});
  mState->setSelection(selection);
}

// Replaces the selection and nothing else. Without a controller, grid or selection object, the
// selection read from the store stands.
void BRPlugin::updateBrowseStateFromApp() {
  BRGridController* grid = mController ? mController->gridController() : nullptr;
  if (!mState || !grid || !grid->selection()) return;
  mState->setSelection(grid->selection()->selection());
}

// Without a controller it returns 0 before touching anything, so the state stored earlier
// survives.
int BRPlugin::saveBrowseState() {
  if (!mController) return 0;
  ensureState();
  // Cleared first because dvCurrent and cvCurrent are assigned only in their own view modes; a
  // photo from an earlier visit must not linger in them.
  mState->clear();
  QVExploreSearchNode* filter = mController->filterNodeAddRef();
  mState->setFilter(filter);
  // filterNodeAddRef returned a counted reference, released once the state has been given the
  // filter. The location further down is not released here.
  if (filter) filter->Release();
  mState->primaryWindowMode = mController->primaryWindowMode();
  if (mState->primaryWindowMode == BRPluginState::kModeDetail || mState->primaryWindowMode == BRPluginState::kModeFilmstrip) {
    if (BRDetailViewIterator* iterator = mController->detailViewIterator()) mState->dvCurrent = iterator->current();
    // The iterator may be absent or have no current photo; the most selected photo then stands in
    // for it.
    if (!mState->dvCurrent.isValid()) mState->dvCurrent = mController->mostSelectedKey();
  } else if (mState->primaryWindowMode == BRPluginState::kModeCompare) {
    if (BRCompareController* compare = mController->compareController()) mState->cvCurrent = compare->currentPhoto();
  }
  mState->showSubfolders = mController->showSubFolders();
  BRViewLocation* location = mController->location();
  mState->setLocation(location && !location->isEmpty() ? location : nullptr);
  mState->locationSource = mController->locationSource();
  if (BRGridController* grid = mController->gridController())
    if (grid->selection()) mState->setSelection(grid->selection()->selection());
  if (host()) mState->tabName = host()->getLeftTabSelection();
  mState->searchMode = mController->isSearchMode();
  const QJsonObject json = mState->toJson();
  if (mGeneralLogging)
    QVLogUTF8("Browse State:\n%s\n\n", QJsonDocument(json).toJson(QJsonDocument::Indented).constData());
  HMSettings::sharedInstance()->setBrowseState(json);
  return 0;
}

// Returns the code of opening the location, or of the view when one other than the grid is applied
// at once. A view that waits for its listing can only log its code.
int BRPlugin::applyBrowseState() {
  if (!mController) return 0;
  if (!mState) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // Drops a view still waiting from an earlier call, so that an old listing cannot open it over
  // the state applied now.
  disconnect(mPendingViewConnection);
  // Tab.
  const QString tab = mState->tabName.isEmpty() ? HMConstants::kBrowseTabName : mState->tabName;
  mController->setBrowseTabSelection(tab);
  // Filter: one with criteria of the user's is put back.
  if (mState->hasFilter()) {
    QVExploreSearchNode* filter = mState->filterCopy();
    // A filter without user criteria is left out; the copy is released in both cases.
    if (filter && !filter->userCriteriaEmpty()) mController->setFilter(filter, false);
    if (filter) filter->Release();
  }
  // Location: a search opens none; without one the default photo folder opens.
  BRViewLocation* location = mState->location();
  int rc = 0;
  // Read before anything is opened, so that a listing started below shows as a changed number.
  const quint64 before = mController->gridGeneration();
  if (location && !mState->searchMode) {
    // Set before the location is opened. A stored false leaves the controller's setting as it is.
    if (mState->showSubfolders) mController->setShowSubFolders(true, false);
    rc = applyBrowseStateLocation();
    BRStateLog(rc, __FILE__, __LINE__);
    // The location already shown is not listed again: its stored selection is put back at
    // once (a new listing puts the same selection back when it ends).
    if (rc == 0) applyBrowseStateSelection();
  } else if (!location) {
    // Reached whenever no location is stored, in search mode too.
    rc = mController->openDefaultPath();
    BRStateLog(rc, __FILE__, __LINE__);
  } else {
    // Search mode with a stored location: the location is not opened, only the selection is put
    // back.
    applyBrowseStateSelection();
  }
  // The view: at once when nothing is being listed, else once the listing has put the selection
  // back (the detail and compare views start on it).
  const int mode = browseStateViewMode();
  // With 4 before, a generation of 5 and 4 filled, a listing is running. If 5 is already filled,
  // or the generation is still 4, nothing is awaited.
  const bool listing = mController->gridGeneration() != before && mController->filledGeneration() != mController->gridGeneration();
  if (listing && mode != BRPluginState::kModeGrid) {
    const quint64 generation = mController->gridGeneration();
    // Generation and mode are captured by value, so later changes to mState do not alter what this
    // listing opens.
    mPendingViewConnection = connect(mController, &BRController::gridFilled, this, [this, generation, mode](quint64 filled) {
      // Waiting for 5, a late signal for 4 is ignored. 5 ends the wait and opens the view; 6 ends
      // it without opening, since another listing has taken over.
      if (filled < generation) return;
      disconnect(mPendingViewConnection);
      if (filled == generation) applyBrowseStateViewMode(mode);
    });
  } else {
    const int viewRc = applyBrowseStateViewMode(mode);
    // For the grid, the location's code is kept as the result.
    if (mode != BRPluginState::kModeGrid) rc = viewRc;
  }
  BRViewLocation* shown = mController->location();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: state applied mode %1 location %2 %3")
                            .arg(mState->primaryWindowMode)
                            .arg(shown ? int(shown->type()) : 0)
                            .arg(shown ? shown->path() : QString()));
  return rc;
}

// Reduces the stored mode to one that can be shown now; unknown modes and a missing state give the
// grid.
int BRPlugin::browseStateViewMode() const {
  if (!mState) return BRPluginState::kModeGrid;
  switch (mState->primaryWindowMode) {
    case BRPluginState::kModeDetail:
    case BRPluginState::kModeFilmstrip: {
      // The detail view on a photo whose file is gone: the grid.
      const QVExploreKey most = mState->dvCurrent.isValid() ? mState->dvCurrent : browseStateMostSelected();
      QVQtPath path;
      QVExploreService* catalogue = QVExploreService::sharedInstance();
      const bool present = most.isValid() && catalogue && catalogue->pathFromKey(most, &path) == 0 && !path.isEmpty() &&
                           QFileInfo::exists(path.path());
      return present ? mState->primaryWindowMode : int(BRPluginState::kModeGrid);
    }
    case BRPluginState::kModeCompare:
      // Compare needs at least one selected key; whether the files exist is not checked here.
      return mState->selectionKeys().isEmpty() ? int(BRPluginState::kModeGrid) : int(BRPluginState::kModeCompare);
    case BRPluginState::kModeMap:
      return BRPluginState::kModeMap;
    default:
      return BRPluginState::kModeGrid;
  }
}

int BRPlugin::applyBrowseStateViewMode(int mode) {
  if (!mController) return 0;
  int rc = 0;
  const int viewMode = BRPluginState::viewModeForWindowMode(mode);
  switch (viewMode) {
    case ZarvoViewModeWidget::DetailMode:
    case ZarvoViewModeWidget::FilmstripMode: {
      // The photo the view showed is the one it opens on.
      BRGridController* grid = mController->gridController();
      const QVExploreKey current = mState ? mState->dvCurrent : QVExploreKey();
      // Reselects only when the photo is in the grid and not already the most selected one. With A
      // and B selected and B current, both stay and B leads; if C is current, the selection
      // becomes C alone.
      if (grid && current.isValid() && grid->indexOfKey(current) >= 0 && grid->mostSelectedKey() != current) {
        QList<QVExploreKey> keys = grid->selectionKeys();
        if (!keys.contains(current)) keys = {current};
        grid->selectKeys(keys, current);
      }
      mController->setDetailFilmstripShown(viewMode == ZarvoViewModeWidget::FilmstripMode);
      rc = mController->openDetailView();
      break;
    }
    case ZarvoViewModeWidget::CompareMode:
      rc = mController->openCompareView();
      // The filmstrip is expanded only once the compare view has opened without error.
      if (rc == 0 && host() && host()->filmstrip()) host()->filmstrip()->setExpanded(true);
      break;
    case ZarvoViewModeWidget::MapMode:
      rc = mController->openMapView();
      break;
    default:
      // The grid is what shows unless another view covers it.
      if (mController->isDetailView() || mController->isCompareView() || mController->mapViewActive())
        mController->openGridView();
      break;
  }
  BRStateLog(rc, __FILE__, __LINE__);
  return rc;
}

// Prepares the stored state so that the next read of it opens this folder. With nothing stored, an
// unreadable state or a folder the catalogue gives no key for, it returns and the store stays
// unchanged.
void BRPlugin::setupOpenExternalLocationFolder(const QVQtPath& path) {
  if (path.isEmpty() || !path.isFolder()) return;
  QJsonObject stored;
  HMSettings::sharedInstance()->getBrowseState(stored);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (stored.isEmpty() || !catalogue) return;
  // QVRef releases the temporary state on each of the returns below.
  QVRef<BRPluginState> state(new BRPluginState());
  if (state->fromJson(stored) != 0) return;
  QVExploreKey key;
  if (catalogue->keyFromPath(path, &key) != 0 || !key.isValid()) return;
  QVRef<BRViewLocation> location(new BRViewLocation(BRViewLocation::kFolder, key, path.path()));
  state->setLocation(location.get());
  state->locationSource = kLocSourceLocalDrives;
  // The stored selection belonged to the former location, so it is emptied with the change.
  state->setSelection({});
  HMSettings::sharedInstance()->setBrowseState(state->toJson());
}

// Gives the key only while its path resolves and the file exists, otherwise an invalid key.
// Callers can therefore test isValid alone. A missing catalogue counts as failure 1063.
QVExploreKey BRPlugin::browseStateMostSelected() const {
  QVExploreKey most = mState ? mState->mostSelected() : QVExploreKey();
  if (!most.isValid()) return most;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVQtPath path;
  const int rc = catalogue ? catalogue->pathFromKey(most, &path) : 1063;
  BRStateLog(rc, __FILE__, __LINE__);
  return rc == 0 && !path.isEmpty() && QFileInfo::exists(path.path()) ? most : QVExploreKey();
}

void BRPlugin::applyBrowseStateSelection() {
  BRGridController* grid = mController ? mController->gridController() : nullptr;
  if (!grid || !mState) return;
  const QVExploreKey most = browseStateMostSelected();
  QList<QVExploreKey> keys = mState->selection(kQVSelectionStateSelected);
  // With A and B stored as selected and C as most selected, the grid is given C, A, B.
  if (most.isValid() && !keys.contains(most)) keys.prepend(most);
  // With nothing to restore, the grid's present selection is left alone.
  if (keys.isEmpty()) return;
  // If the most selected photo is gone, the first remaining key takes its place, but the grid is
  // not scrolled to it.
  grid->selectKeys(keys, most.isValid() ? most : keys.first());
  if (most.isValid()) grid->ensureVisibleAllInstances(most, true);
}

// The result is the default folder's code once the stored location fails; the first failure is
// only logged.
int BRPlugin::applyBrowseStateLocation() {
  if (!mController) return 1005;
  // Logging is enough here: openBrowseStateLocation returns 1005 for the same case, and the
  // default folder follows.
  if (!mState || !mState->location()) QVLogEvent(1005, __FILE__, __LINE__);
  int rc = openBrowseStateLocation();
  if (rc != 0) {
    // Gone, not selectable, or a kind without a handler: the default photo folder.
    BRStateLog(rc, __FILE__, __LINE__);
    rc = mController->openDefaultPath();
    BRStateLog(rc, __FILE__, __LINE__);
  }
  return rc;
}

// Any nonzero result sends applyBrowseStateLocation to the default folder, so a kind that cannot
// be opened must not return 0.
int BRPlugin::openBrowseStateLocation() {
  BRViewLocation* location = mState ? mState->location() : nullptr;
  if (!location) return 1005;
  const QList<QVExploreKey> selected = mState->selection(kQVSelectionStateSelected);
  const QVExploreKey most = browseStateMostSelected();
  // The stored source is set here, before opening; openPath below is itself passed
  // kLocSourceUnknown.
  mController->setLocationSource(BRLocationSource(mState->locationSource));
  switch (location->type()) {
    case BRViewLocation::kFolder: {
      // By its path (the stored state carries the key: the catalogue's item gives the path): a
      // folder that is gone is not opened from the catalogue's memory of it.
      const QString folder = location->path().isEmpty() ? location->lookupPath().path() : location->path();
      if (folder.isEmpty() || !QFileInfo(folder).isDir()) return -1;
      return mController->openPath(QVQtPath(folder, true), kLocSourceUnknown, selected, most);
    }
    case BRViewLocation::kAlbum:
      // An album takes only the most selected photo, while folders and smart albums take the whole
      // selection and the overviews none. applyBrowseStateSelection puts the selection back
      // afterwards.
      return mController->selectAlbum(location->key(), true, !most.isValid(), most);
    case BRViewLocation::kSmartAlbum:
      return mController->openSmartAlbum(location->key(), !most.isValid(), false, selected, most);
    case BRViewLocation::kCatalogs:
      return mController->openCatalogs(false);
    case BRViewLocation::kAlbums:
      return mController->openAlbumsOverview(false);
    case BRViewLocation::kDrives:
      return mController->openDrivesOverview(false);
    case BRViewLocation::kCloudSources:
      return mController->openCloudSourcesOverview(false);
    case BRViewLocation::kDevivIzuvara:
      // The sync service's items open through its overview.
      return mController->openDevivIzuvaraOverview(false);
    default:
      // Type 8 and kinds of no handler: the default folder.
      return -1;
  }
}
