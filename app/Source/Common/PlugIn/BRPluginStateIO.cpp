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
  if (location && location->type() == BRViewLocation::kFolder && !location->path().isEmpty() &&
      QFileInfo(location->path()).isDir()) {
    mController->setLocationSource(BRLocationSource(mState->locationSource));
    rc = mController->openPath(QVQtPath(location->path(), true));
    BRStateLog(rc, __FILE__, __LINE__);
  }
  // No location, its folder gone or a kind not opened here yet: the default photo folder.
  if (rc != 0) rc = mController->openDefaultPath();
  return rc;
}
