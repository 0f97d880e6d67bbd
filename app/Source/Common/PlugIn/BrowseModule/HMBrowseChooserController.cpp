// The chooser's browser: the grid and adaptor made over the chooser's view, the opens of folders
// and extras, the extras' search conditions, and the selection turned into photo locations.
#include "HMBrowseChooserController.h"

#include <QCoreApplication>
#include <QDir>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "HMAssetMgr.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocationFactory.h"
#include "ZarvoBrowserOpenParams.h"
#include "ZarvoGraphicsView.h"

namespace {
// The chooser's own preview client, apart from the main browser's.
constexpr int kChooserClientID = 41;

// Passes failing codes to the log, leaving out 0 and 1007, so callers can hand over a result
// without testing it first.
void ChooserLog(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
}
}  // namespace

HMBrowseChooserController::HMBrowseChooserController(QObject* parent) : QObject(parent) {}

// The grid was built over the adaptor, so it is shut down first, and both are shut down before
// either is deleted. Setting a null filter gives back the reference held on the node.
HMBrowseChooserController::~HMBrowseChooserController() {
  if (fGrid) fGrid->shutdown();
  if (fAdaptor) fAdaptor->shutdown();
  delete fGrid;
  delete fAdaptor;
  setFilterNode(nullptr);
}

// The shared pointer is kept because initialize gives the adaptor only the raw pointer; the
// parameters thus live as long as this controller. A call after initialize no longer reaches the
// adaptor.
void HMBrowseChooserController::setSharedDiskCache(std::shared_ptr<const QVImageCacheParams> params) {
  fSharedCaches = std::move(params);
}

// The adaptor gets its cache parameters before it is activated, and it must exist before the grid
// that is constructed with it.
void HMBrowseChooserController::initialize(ZarvoGraphicsView* view, int columns) {
  fClientID = kChooserClientID;
  fAdaptor = new BRModelAdaptor();
  if (fSharedCaches) fAdaptor->setDiskCacheParams(fSharedCaches.get());
  fAdaptor->activate();
  fGrid = new BRGridController(this, 0, view, fAdaptor);
  fGrid->gridControllerSetup(false);
  fGrid->activate();
  fGrid->setNumColumns(columns);
  connect(fGrid, &ZarvoBrowserController::itemDoubleClicked, this, &HMBrowseChooserController::onDoubleClick);
  view->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

QVExploreKey HMBrowseChooserController::mostSelectedKey() const {
  return fGrid ? fGrid->mostSelectedKey() : QVExploreKey();
}

// A copy is kept because open replaces the adaptor's sort for extras and puts this one back
// afterwards. The second argument is ignored: nothing is stored from here.
void HMBrowseChooserController::setSortParams(const QVExploreSortParams& params, bool) {
  fUserSort = QVRef<QVExploreSortParams>(params.copy());
  if (fAdaptor) fAdaptor->setSortParams(params);
}

// inUser is written on each call that passes it, also with false, so the caller need not preset
// it.
bool HMBrowseChooserController::isExtrasPath(const QVQtPath& path, bool* inUser) {
  const bool user = HMUtils::isExtrasPath(path, true);
  if (inUser) *inUser = user;
  return user || HMUtils::isExtrasPath(path, false);
}

// Only missing folders are made, and a failure is logged without stopping the others. Without an
// asset manager or an extras path nothing happens.
void HMBrowseChooserController::checkForDefaultFolders() {
  HMAssetMgr* assets = HMAssetMgr::sharedInstance();
  const QString root = assets ? assets->extrasPath(true).path() : QString();
  if (root.isEmpty()) return;
  for (const char* name : {"Backgrounds", "Textures", "Borders"}) {
    const QString folder = root + '/' + QLatin1String(name);
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) QV_LOG_EVENT(1003);
  }
}

// The key becomes current before the grid opens, because createSearchParams builds its search from
// fCurrentKey. The breadcrumbs follow only after a successful open, so a failed one leaves the
// earlier crumbs.
int HMBrowseChooserController::open(const QVExploreKey& key, bool extras) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !fGrid) return 1063;
  fCurrentKey = key;
  QVQtPath path;
  int err = catalogue->pathFromKey(key, &path);
  // The virtual extras folder has no path of its own.
  if (err != 0 && !(extras && key == fExtrasRoot)) {
    ChooserLog(err);
    return err;
  }
  bool inUser = false;
  // With extras true the path test is skipped and inUser stays false, so the default folders are
  // checked only when a folder under the user's extras is opened by its key.
  fExtrasMode = extras || (!path.isEmpty() && isExtrasPath(path, &inUser));
  if (inUser) checkForDefaultFolders();
  if (fExtrasMode) {
    QVRef<QVExploreSortParams> kinds(new QVExploreSortParams());
    // The extras' order goes into the adaptor ahead of openContainer, so that the listing is
    // opened with it.
    kinds->setSortType(4);
    fAdaptor->setSortParams(*kinds.get());
  }
  ZarvoBrowserOpenParams_t request;
  request.containerKey = key;
  request.asynchronous = false;
  // A folder whose entries the catalogue has not read yet is read by the open first.
  bool catalogued = true;
  if (!path.isEmpty()) catalogue->isFolderCataloged(QVQtPath(path.path(), true), &catalogued);
  request.exploreFirst = !catalogued;
  err = fGrid->openContainer(request);
  if (err != 0) {
    ChooserLog(err);
    return err;
  }
  // Folders opened later use the user's sort again.
  if (fUserSort) fAdaptor->setSortParams(*fUserSort.get());
  updateBreadcrumbs();
  return 0;
}

// Resolves the path to a catalogue key and opens that. The folder's reference is held until the
// return, so its key stays valid during the open.
int HMBrowseChooserController::open(const QVQtPath& path) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  QVExploreBaseItem* folder = nullptr;
  int err = catalogue->discoverFolder(QVQtPath(path.path(), true), &folder);
  QVRef<QVExploreBaseItem> held(folder);
  if (err == 0 && !folder) err = 1002;
  if (err != 0) {
    if (err == 1002) QV_LOG_EVENT(err);
    // 1002 was logged just above, so 0 is passed to keep it from being logged twice.
    ChooserLog(err == 1002 ? 0 : err);
    return err;
  }
  return open(folder->key(), false);
}

void HMBrowseChooserController::updateBreadcrumbs() {
  fCrumbs.clear();
  if (fExtrasMode && fCurrentKey == fExtrasRoot) {
    fCrumbs << QCoreApplication::translate("HMBrowseChooserController", "Extras");
    return;
  }
  QVQtPath path;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->pathFromKey(fCurrentKey, &path);
  // Skipping empty parts drops the one before a leading slash: /Photos/Trips gives Photos and
  // Trips.
  for (const QString& part : path.path().split('/', Qt::SkipEmptyParts)) fCrumbs << part;
}

// Returns a new node whose reference passes to the caller.
QVExploreSearchNode* HMBrowseChooserController::createSearchParams() {
  auto* node = new QVExploreSearchNode();
  node->setParent(fCurrentKey);
  // A parent's listing holds its photos, versions and folders (the catalogue's kinds criterion
  // covers media only, so it is not set).
  if (fExtrasMode) {
    // The extras' small-preview and colour-table folders stay out of the grid.
    node->setOperation(QVExploreSearchNode::kOpAll);
    // The two name conditions hang under an operation that needs both to hold: an entry named
    // Small fails the left one, LUTs the right one, and Textures passes both.
    QVRef<QVExploreSearchNode> small(new QVExploreSearchNode());
    small->leftParams().setName(QStringLiteral("Small"), kSearchOpIsNot);
    QVRef<QVExploreSearchNode> luts(new QVExploreSearchNode());
    luts->leftParams().setName(QStringLiteral("LUTs"), kSearchOpIsNot);
    node->setLeftNode(small.get());
    node->setRightNode(luts.get());
  }
  return node;
}

// The caller gets a reference of its own to release, or null when no filter is set.
QVExploreSearchNode* HMBrowseChooserController::filterNodeAddRef() {
  if (fFilterNode) fFilterNode->AddRef();
  return fFilterNode;
}

QVExploreSearchNode* HMBrowseChooserController::searchNodeAddRef() {
  return fAdaptor ? fAdaptor->searchNodeAddRef() : nullptr;
}

IBRGridSearches* HMBrowseChooserController::gridSearches() const { return fGrid; }

// The new node is referenced before the old one is released, so setting the same node again cannot
// drop its last reference.
void HMBrowseChooserController::setFilterNode(QVExploreSearchNode* node) {
  if (node) node->AddRef();
  if (fFilterNode) fFilterNode->Release();
  fFilterNode = node;
}

// Counts the grid's entries that are not containers: three folders and five photos give 5.
int HMBrowseChooserController::viewPhotosCount() {
  if (!fGrid) return 0;
  int count = 0;
  for (const QVExploreKey& key : fGrid->keys())
    if (fAdaptor && !fAdaptor->isContainer(key)) ++count;
  return count;
}

// A failing code is only logged, and the caller still gets whatever locations the list holds.
QList<QVPhotoLocation*> HMBrowseChooserController::makeSelection() const {
  QList<QVPhotoLocation*> locations;
  if (!fGrid) return locations;
  ChooserLog(QVPhotoLocationFactory::initialize(fGrid->selectionKeys(), locations));
  return locations;
}

// A subfolder of the extras is opened with false too; open finds from its path that it belongs to
// them and turns extras mode on again.
void HMBrowseChooserController::onDoubleClick(const QVExploreKey& key) {
  if (fAdaptor && fAdaptor->isContainer(key))
    open(key, false);
  else
    emit close();
}
