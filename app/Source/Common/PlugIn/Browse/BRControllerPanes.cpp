// The browse controller's panes over their life cycle: made and wired at start-up, given their
// saved states and activated with the module, their states saved and deactivated when it is
// left, shut down and deleted at shut-down. A pane without a widget is placed nowhere.
#include <QCoreApplication>
#include <QJsonObject>
#include <QListWidget>

#include "BRAlbumsPane.h"
#include "BRCatalogPaneCtrlr.h"
#include "BRCloudSyncPaneCtrlr.h"
#include "BRController.h"
#include "BRDateAlbumsPane.h"
#include "BRFavoritesPaneCtrlr.h"
#include "BRFoldersPaneCtrlr.h"
#include "BRKeywordsPane.h"
#include "BRMetaDataPane.h"
#include "BRRecentPane.h"
#include "BRSearchDlg.h"
#include "BRSmartAlbumsPane.h"
#include "BRSourcesSharedModel.h"
#include "BRTetheredShootingPane.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "QVLog.h"
#include "ZarvoPane.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"

namespace {

// Codes 0 and 1007 leave no log entry; any other code is logged with the caller's file and line.
// Nothing is returned, so a pane whose initialize fails does not stop the start-up of the panes
// after it.
void BRPanesLog(int code, const char* file, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, file, line);
}

// Takes the pointer by reference so that the member itself becomes null. Deleting a null pointer
// does nothing, so a pane that was not made, or is already gone, needs no test first.
template <class Pane>
void DeleteAndClear(Pane*& pane) {
  delete pane;
  pane = nullptr;
}

// A sources pane's expanded key and saved-state key, as the settings store reads and writes them.
struct SourcesKeys {
  // These are pointers to members, so one loop can serve all four panes; they are called on the
  // settings object with ->*.
  bool (HMSettings::*expanded)() const;
  void (HMSettings::*getState)(QJsonObject&) const;
  void (HMSettings::*setState)(const QJsonObject&);
};

// The local drives, favourites, catalogue and sync panes, in that order.
const SourcesKeys kSourcesKeys[] = {
    {&HMSettings::browseFoldersPaneExpanded, &HMSettings::getFoldersPaneState, &HMSettings::setFoldersPaneState},
    {&HMSettings::browseFavoritesPaneExpanded, &HMSettings::getFavoritesPaneState, &HMSettings::setFavoritesPaneState},
    {&HMSettings::browseCatalogPaneExpanded, &HMSettings::getCatalogPaneState, &HMSettings::setCatalogPaneState},
    {&HMSettings::browseCloudSyncPaneExpanded, &HMSettings::getCloudSyncPaneState, &HMSettings::setCloudSyncPaneState}};

// The object starts empty, so a getter that writes nothing gives the pane an empty state.
QJsonObject Stored(void (HMSettings::*get)(QJsonObject&) const) {
  QJsonObject state;
  (HMSettings::sharedInstance()->*get)(state);
  return state;
}

// The reverse of Stored: the pane writes into a fresh object, which then goes to the given setter.
// The pane is dereferenced without a test, so callers must pass one that exists.
template <class Pane>
void Store(const Pane* pane, void (HMSettings::*set)(const QJsonObject&)) {
  QJsonObject state;
  pane->saveState(state);
  (HMSettings::sharedInstance()->*set)(state);
}

}  // namespace

// Meant to run once before shutdownPanes and destroyPanes: it overwrites the pane pointers without
// deleting what they held, and a second run would wire a second set of panes to the controller.
void BRController::startupPanes() {
  struct SourcesRow {
    BRSourcesPaneCtrlr* pane;
    bool flag;
    BRLocationSource source;
  };
  mFoldersPane = new BRFoldersPaneCtrlr();
  mFavoritesPane = new BRFavoritesPaneCtrlr();
  mCatalogPane = new BRCatalogPaneCtrlr();
  mCloudSyncPane = new BRCloudSyncPaneCtrlr();
  const SourcesRow rows[] = {{mFoldersPane, false, kLocSourceLocalDrives},
                             {mFavoritesPane, true, kLocSourceFavorites},
                             {mCatalogPane, true, kLocSourceCatalogs},
                             {mCloudSyncPane, true, kLocSourceSync}};
  for (const SourcesRow& row : rows) {
    BRPanesLog(row.pane->initialize(this, row.flag), __FILE__, __LINE__);
    // Copied into a local because the lambda captures it by value and runs long after the rows
    // array has gone.
    const BRLocationSource source = row.source;
    connect(row.pane, &BRSourcesPaneCtrlr::locationChanged, this, [this, source](const QString& guid) {
      // The source is set before the open, because openFolder takes none of its own. A choice in
      // the favourites pane thus records kLocSourceFavorites, and then its GUID is resolved and
      // opened.
      setLocationSource(source);
      onSourceFolderSelectionChanged(guid);
    });
  }
  mAlbumsPane = new BRAlbumsPane();
  mSmartAlbumsPane = new BRSmartAlbumsPane();
  mDateAlbumsPane = new BRDateAlbumsPane();
  BRPanesLog(mAlbumsPane->initialize(this), __FILE__, __LINE__);
  // The expansion flag is stored as soon as it changes, which is why savePaneStates does not write
  // it. With the controller as context object, the connection ends when the controller is
  // destroyed.
  connect(mAlbumsPane, &ZarvoPaneControlsWidget::expandedChanged, this,
          [](bool open) { HMSettings::sharedInstance()->setBrowseAlbumsPaneExpanded(open); });
  BRPanesLog(mSmartAlbumsPane->initialize(this), __FILE__, __LINE__);
  BRPanesLog(mDateAlbumsPane->initialize(this), __FILE__, __LINE__);
  connect(mSmartAlbumsPane, &ZarvoPaneControlsWidget::expandedChanged, this,
          [](bool open) { HMSettings::sharedInstance()->setBrowseSmartAlbumsPaneExpanded(open); });
  connect(mDateAlbumsPane, &ZarvoPaneControlsWidget::expandedChanged, this,
          [](bool open) { HMSettings::sharedInstance()->setBrowseDateAlbumsPaneExpanded(open); });
  // Connected directly because onAlbumSelectionChanged sets kLocSourceAlbums itself. The smart and
  // date albums panes share one handler that sets no source, so their lambdas name it first. An
  // empty GUID also differs: here it opens the default path, there it logs 1005 and opens nothing.
  connect(mAlbumsPane, &BRAlbumsPane::albumSelectionChanged, this, &BRController::onAlbumSelectionChanged);
  connect(mSmartAlbumsPane, &BRAlbumsPane::albumSelectionChanged, this, [this](const QString& guid) {
    setLocationSource(kLocSourceSmartAlbums);
    onSmartAlbumSelectionChanged(guid);
  });
  connect(mDateAlbumsPane, &BRAlbumsPane::albumSelectionChanged, this, [this](const QString& guid) {
    setLocationSource(kLocSourceDateAlbums);
    onSmartAlbumSelectionChanged(guid);
  });
  for (BRSourcesPaneCtrlr* pane : {mFoldersPane, mFavoritesPane, mCatalogPane})
    connect(this, &BRController::deviceConfigChanged, pane, &BRSourcesPaneCtrlr::onSourcesChangedSlot);
  // The application object announces changed drives and devices (the program's own; a test's
  // plain application has no such signal).
  QCoreApplication* app = QCoreApplication::instance();
  // The signal is looked up by name, and an index of -1 means the application has none. Connected
  // signal to signal, a drive change travels from the application through the controller's own
  // deviceConfigChanged to the three panes connected above.
  if (app && app->metaObject()->indexOfSignal("deviceConfigChanged()") >= 0)
    connect(app, SIGNAL(deviceConfigChanged()), this, SIGNAL(deviceConfigChanged()));
  // With resizeStandalone set, this pane is not made, so later steps test its pointer before use.
  if (!HMHostConfig::sharedInstance()->resizeStandalone()) {
    mTetheredShootingPane = new BRTetheredShootingPane();
    BRPanesLog(mTetheredShootingPane->initialize(this), __FILE__, __LINE__);
  }
  mRecentPane = new BRRecentPane();
  BRPanesLog(mRecentPane->initialize(this), __FILE__, __LINE__);
  connect(mRecentPane, &BRRecentPane::recentItemClickedSignal, this,
          [this](const QVQtPath& path) { openPath(path, true, true); });
  connect(mRecentPane, &BRRecentPane::clearRecents, mRecentPane, &BRRecentPane::onClearRecentClicked);
  connect(this, &BRController::folderBrowsed, mRecentPane, &BRRecentPane::onFolderBrowsed);
  connect(mRecentPane->recentList(), &QListWidget::itemPressed, this, &BRController::onRecentItemClicked);
  mMetaDataPane = new BRMetaDataPane(this, nullptr);
  BRPanesLog(mMetaDataPane->initialize(this), __FILE__, __LINE__);
  connect(this, &BRController::updateMetaDataPane, mMetaDataPane, &BRMetaDataPane::updateUI);
  connect(mMetaDataPane, &ZarvoPaneControlsWidget::expandedChanged, this,
          [](bool expanded) { HMSettings::sharedInstance()->setBrowseMetaDataPaneExpanded(expanded); });
  mKeywordsPane = new BRKeywordsPane(this, nullptr);
  BRPanesLog(mKeywordsPane->initialize(), __FILE__, __LINE__);
  connect(mKeywordsPane, &BRKeywordsPane::searchForKeywords, this, &BRController::onSearchForKeywords);
  connect(mKeywordsPane, &BRKeywordsPane::updateKeywordSearch, this, &BRController::onUpdateKeywordSearch);
  // Queued, so the pane's slot runs from the event loop after the code that raised the signal has
  // returned, not in the middle of it. The same holds for newKeyword below.
  connect(this, &BRController::metadataChanged, mKeywordsPane, &BRKeywordsPane::updatePhotoStats,
          Qt::QueuedConnection);
  connect(this, &BRController::newKeyword, mKeywordsPane, &BRKeywordsPane::addKeyword, Qt::QueuedConnection);
  connect(mKeywordsPane, &ZarvoPaneControlsWidget::expandedChanged, this,
          [](bool expanded) { HMSettings::sharedInstance()->setBrowseKeywordsPaneExpanded(expanded); });
}

// The position in this list is the index into kSourcesKeys, so both must keep the same order. The
// four panes are made together and deleted together, so the list holds four or none. A single gap
// would shift the rest: without the favourites pane, the catalogue pane would move to index 1 and
// use the favourites' keys.
QList<BRSourcesPaneCtrlr*> BRController::sourcesPanes() const {
  QList<BRSourcesPaneCtrlr*> panes;
  for (BRSourcesPaneCtrlr* pane : {mFoldersPane, mFavoritesPane, mCatalogPane, mCloudSyncPane})
    if (pane) panes.append(pane);
  return panes;
}

void BRController::activatePanes() {
  // The metadata pane stands for the whole set: startupPanes makes it along with the others and
  // destroyPanes clears it, so null here means there is nothing to act on. savePaneStates and
  // deactivatePanes use the same test.
  if (!mMetaDataPane) return;
  HMSettings* settings = HMSettings::sharedInstance();
  // The metadata and keywords panes stand in the right-hand column, opened or closed as the user
  // left them (each placed first, so that its frame follows the state it is given).
  if (mHost) mHost->addPane(mMetaDataPane->frame());
  mMetaDataPane->setExpanded(settings->browseMetaDataPaneExpanded());
  mMetaDataPane->restoreState(Stored(&HMSettings::getMetaDataPaneState));
  if (mHost) mHost->addPane(mKeywordsPane->frame());
  mKeywordsPane->setExpanded(settings->browseKeywordsPaneExpanded());
  mKeywordsPane->restoreState(Stored(&HMSettings::getKeywordsPaneState));
  mKeywordsPane->updateHeight();
  const QList<BRSourcesPaneCtrlr*> sources = sourcesPanes();
  // Without a host or a container the panes still get their states and are activated, but are not
  // placed.
  ZarvoPanes* container = mHost ? mHost->browsePanes() : nullptr;
  for (int i = 0; i < sources.size(); ++i) {
    if (container && sources[i]->widget()) container->addPane(sources[i]->widget());
    sources[i]->setVisible(true);
    // For example, i = 2 is the catalogue pane, which reads browseCatalogPaneExpanded here and
    // getCatalogPaneState below.
    sources[i]->setExpanded((settings->*kSourcesKeys[i].expanded)());
    sources[i]->activate();
    sources[i]->restoreState(Stored(kSourcesKeys[i].getState), true);
  }
  mAlbumsPane->setExpanded(settings->browseAlbumsPaneExpanded());
  mAlbumsPane->restoreState(Stored(&HMSettings::getAlbumPaneState));
  mSmartAlbumsPane->setExpanded(settings->browseSmartAlbumsPaneExpanded());
  mDateAlbumsPane->setExpanded(settings->browseDateAlbumsPaneExpanded());
  mDateAlbumsPane->restoreState(Stored(&HMSettings::getDateAlbumPaneState));
  if (container) container->addPane(mRecentPane);
  mRecentPane->setExpanded(settings->browseRecentPaneExpanded());
  mRecentPane->loadRecentItems();
  if (mTetheredShootingPane) mTetheredShootingPane->setExpanded(settings->browseTetheredShootingPaneExpanded());
  // The albums panes are activated last, once their expansion and stored states are in place.
  mAlbumsPane->activatePane();
  mSmartAlbumsPane->activatePane();
  mDateAlbumsPane->activatePane();
}

// Must run before shutdownPanes: after that sourcesPanes() is empty and the sources panes' states
// would be skipped without any error. The states go into the settings object; writeSettings is not
// called here.
void BRController::savePaneStates() {
  if (!mMetaDataPane) return;
  Store(mMetaDataPane, &HMSettings::setMetaDataPaneState);
  const QList<BRSourcesPaneCtrlr*> sources = sourcesPanes();
  for (int i = 0; i < sources.size(); ++i) Store(sources[i], kSourcesKeys[i].setState);
  Store(mAlbumsPane, &HMSettings::setAlbumPaneState);
  Store(mDateAlbumsPane, &HMSettings::setDateAlbumPaneState);
  Store(mKeywordsPane, &HMSettings::setKeywordsPaneState);
}

// Deletes nothing, so activatePanes can place the same panes again. Each pane is deactivated
// before it is taken out of its column.
void BRController::deactivatePanes() {
  if (!mMetaDataPane) return;
  mAlbumsPane->deactivatePane();
  mSmartAlbumsPane->deactivatePane();
  mDateAlbumsPane->deactivatePane();
  for (BRSourcesPaneCtrlr* pane : sourcesPanes()) pane->deactivate();
  if (mTetheredShootingPane) mTetheredShootingPane->deactivatePane();
  mKeywordsPane->deactivatePane();
  if (mHost) mHost->removePane(mKeywordsPane->frame());
  if (mHost) mHost->removePane(mMetaDataPane->frame());
  if (ZarvoPanes* container = mHost ? mHost->browsePanes() : nullptr) {
    for (BRSourcesPaneCtrlr* pane : sourcesPanes())
      if (pane->widget()) {
        container->removePane(pane->widget());
        // activatePanes undoes this with setVisible(true) when the module is entered again.
        pane->setVisible(false);
      }
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (BRAlbumsPane* pane : {mAlbumsPane, static_cast<BRAlbumsPane*>(mSmartAlbumsPane),
                               static_cast<BRAlbumsPane*>(mDateAlbumsPane)}) {
      if (!pane) continue;
      container->removePane(pane);
      pane->setVisible(false);
    }
    if (mRecentPane) container->removePane(mRecentPane);
  }
}

// Deletes the sources panes but only shuts down the smart and date albums panes, which live on
// until destroyPanes. The shared model gets its hint first, while the sources panes still exist.
void BRController::shutdownPanes() {
  if (BRSourcesSharedModel* model = BRSourcesSharedModel::singleton()) model->hintShutdown();
  // The loop goes over the addresses of the members, so that each member is null as soon as its
  // pane is deleted and sourcesPanes() no longer returns it.
  for (BRSourcesPaneCtrlr** pane : {&mFoldersPane, &mFavoritesPane, &mCatalogPane, &mCloudSyncPane}) {
    if (!*pane) continue;
    (*pane)->shutdown();
    delete *pane;
    *pane = nullptr;
  }
  if (mSmartAlbumsPane) mSmartAlbumsPane->shutdown();
  if (mDateAlbumsPane) mDateAlbumsPane->shutdown();
}

// Runs after shutdownPanes, which still needs the smart and date albums panes. Once the metadata
// pane is null, activatePanes, savePaneStates and deactivatePanes return at once.
void BRController::destroyPanes() {
  DeleteAndClear(mTetheredShootingPane);
  DeleteAndClear(mAlbumsPane);
  DeleteAndClear(mSmartAlbumsPane);
  DeleteAndClear(mDateAlbumsPane);
  DeleteAndClear(mRecentPane);
  DeleteAndClear(mMetaDataPane);
  DeleteAndClear(mKeywordsPane);
}

void BRController::onSearchForKeywords(const QStringList& keywords) {
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  dialog->showSearchWindow();
  dialog->configureForKeywordSearch(keywords);
}

// Unlike a new keyword search, this does not ask for the search window to be shown; the dialog is
// just told of the old and new keyword.
void BRController::onUpdateKeywordSearch(const QString& oldKeyword, const QString& newKeyword) {
  BRSearchDlg::sharedInstance()->updateKeywordSearch(oldKeyword, newKeyword);
}
