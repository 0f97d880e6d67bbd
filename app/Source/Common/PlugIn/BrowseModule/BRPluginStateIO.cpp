// The browse module's state across its visits: read at each activation from "BrowseState" (or,
// before one was stored, from the older single settings), applied by opening its location, and
// taken from the controller and stored at each deactivation.
#include <QFileInfo>
#include <QJsonDocument>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRPluginState.h"
#include "BRViewLocation.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVSelection.h"

namespace {
void BRStateLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

void BRPlugin::ensureState() {
  if (!mState) mState = new BRPluginState();
}

void BRPlugin::releaseState() {
  if (mState) mState->Release();
  mState = nullptr;
}

int BRPlugin::readBrowseState() {
  ensureState();
  QJsonObject stored;
  HMSettings::sharedInstance()->getBrowseState(stored);
  if (stored.isEmpty()) {
    readBrowseStateFromPrefs();
  } else {
    BRStateLog(mState->fromJson(stored), __FILE__, __LINE__);
  }
  // Back from another module: the grid's selection now is the one to restore.
  if (!HMPluginMgr::sharedInstance()->lastPluginID().isEmpty()) updateBrowseStateFromApp();
  return 0;
}

void BRPlugin::readBrowseStateFromPrefs() {
  ensureState();
  HMSettings* settings = HMSettings::sharedInstance();
  BRViewLocation* location = settings->browseLastBrowsedPath();
  mState->setLocation(location && !location->isEmpty() ? location : nullptr);
  if (location) location->Release();
  mState->tabName = settings->lastBrowsedTab();
  mState->primaryWindowMode = settings->browsePrimaryWindowMode();
  mState->locationSource = settings->browseLocationSource();
  QList<QVSelectionKeyStatePair> selection;
  const QVExploreKey most = settings->browseLastMostSelectedKey();
  if (most.isValid()) selection.append({most, kQVSelectionStateMostSelected});
  for (const QVExploreKey& key : settings->browseLastSelectedKeys()) selection.append({key, kQVSelectionStateSelected});
  mState->setSelection(selection);
}

void BRPlugin::updateBrowseStateFromApp() {
  BRGridController* grid = mController ? mController->gridController() : nullptr;
  if (!mState || !grid || !grid->selection()) return;
  mState->setSelection(grid->selection()->selection());
}

int BRPlugin::saveBrowseState() {
  if (!mController) return 0;
  ensureState();
  mState->clear();
  QVExploreSearchNode* filter = mController->filterNodeAddRef();
  mState->setFilter(filter);
  if (filter) filter->Release();
  // The detail, compare and map views are not part of the module yet: the grid is shown.
  mState->primaryWindowMode = BRPluginState::kModeGrid;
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

int BRPlugin::applyBrowseState() {
  if (!mController) return 0;
  if (!mState) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  BRViewLocation* location = mState->location();
  if (location && mState->searchMode) return 0;
  int rc = -1;
  if (location) {
    rc = applyBrowseStateLocation();
    BRStateLog(rc, __FILE__, __LINE__);
    // The location already shown is not listed again: its stored selection is put back at
    // once (a new listing puts the same selection back when it ends).
    if (rc == 0) applyBrowseStateSelection();
  }
  // No location, its folder gone, or a kind not opened here yet: the default photo folder.
  if (rc != 0) {
    rc = mController->openDefaultPath();
    BRStateLog(rc, __FILE__, __LINE__);
  }
  return rc;
}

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
  if (most.isValid() && !keys.contains(most)) keys.prepend(most);
  if (keys.isEmpty()) return;
  grid->selectKeys(keys, most.isValid() ? most : keys.first());
  if (most.isValid()) grid->ensureVisibleAllInstances(most, true);
}

int BRPlugin::applyBrowseStateLocation() {
  BRViewLocation* location = mState ? mState->location() : nullptr;
  if (!mController || !location) return 1005;
  const QList<QVExploreKey> selected = mState->selection(kQVSelectionStateSelected);
  const QVExploreKey most = browseStateMostSelected();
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
    default:
      // The sync service's containers are not opened here yet.
      return -1;
  }
}
