// The browse controller's sort, filter and search parameters: the sort kept in the model, the
// settings and on the container; the filter bar, the search dialog and the sort box kept in step;
// subfolder contents; and the questions metadata edits ask (re-sort, new listing, filter match).
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

#include <optional>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRSearchDlg.h"
#include "BRSortCmd.h"
#include "BRViewLocation.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFilter.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"
#include "ZarvoBrowseFilter.h"
#include "ZarvoSortComboBox.h"

namespace {

// Logs a nonzero code under the caller's file and line. Code 1007 is left out of the log only:
// callers that return the code still hand 1007 back.
void BRSortLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The sort types as the View menu and "BrowseSortType" number them, the catalogue's sort type
// of each, and the code a container stores for it (0 is what the catalogue holds for a
// container never sorted: no order stored).
constexpr BRController::SortTypeRow kBRSortTypes[] = {
    {0, QVExploreSortParams::kSortLabel, 1},      {2, QVExploreSortParams::kSortModified, 3},
    {3, QVExploreSortParams::kSortCapture, 4},    {4, QVExploreSortParams::kSortName, 5},
    {5, QVExploreSortParams::kSortFileSize, 6},   {6, QVExploreSortParams::kSortFileType, 7},
    {7, QVExploreSortParams::kSortRating, 8},     {8, QVExploreSortParams::kSortCustom, 9},
    {11, QVExploreSortParams::kSortLikeFlag, 12},
};
// Must stay a browse type that has a row in the table: code here dereferences sortTypeRow() of
// this default without a null check.
constexpr int kBRSortDefaultType = 4;
// This and the next value are directions, not sort types. setSortType() tests for them before it
// looks in the table, so a table row numbered 9 or 10 could not be chosen through it.
constexpr int kBRSortAscendingOnly = 9;
constexpr int kBRSortDescendingOnly = 10;

// The browse sort type of a catalogue sort type (the default for one the table lacks).
int BRSortBrowseType(int32_t catalogueType) {
  for (const BRController::SortTypeRow& row : kBRSortTypes)
    if (row.catalogueType == catalogueType) return row.browseType;
  // The result is a browse type from the table whatever comes in, which is why callers can write
  // sortTypeRow(BRSortBrowseType(x))-> without a check.
  return kBRSortDefaultType;
}

// Containers that keep a sort order of their own: folders, albums and smart albums.
bool BRSortStoredOn(int32_t type) {
  return type == kExploreItemFolder || type == kExploreItemAlbum || type == kExploreItemSmartAlbum;
}

// The catalogue's item of a location, for its stored sort order: 0 with the item held, else the
// read's code (logged).
int BRSortReadItem(QVExploreService* service, const QVExploreKey& key, QVRef<QVExploreBaseItem>& held) {
  QVExploreBaseItem* item = nullptr;
  const int rc = service->readCopy(key, QVExploreService::kReadNoDisk, &item);
  if (rc != 0) {
    BRSortLog(rc, __FILE__, __LINE__);
    return rc;
  }
  // A read that succeeds but brings no item becomes error 1016, so a return of 0 means that held
  // is not null and callers may use it at once.
  if (!item) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  // The reference passes to held here; on the error paths above held keeps what it had.
  held = QVRef<QVExploreBaseItem>(item);
  return 0;
}

}  // namespace

// ---- the sort ----

const BRController::SortTypeRow* BRController::sortTypeRow(int browseType) {
  // The pointer returned points into the constant table, so nobody frees it. A type without a row,
  // such as 1, 9 or 10, gives null.
  for (const SortTypeRow& row : kBRSortTypes)
    if (row.browseType == browseType) return &row;
  return nullptr;
}

// Turns a stored code back into a browse type: 5 gives 4 and 12 gives 11. Code 0 has no row and
// gives -1, which loadSortOrder() takes to mean that no order is stored.
int BRController::browseTypeFromStoredCode(int32_t code) {
  for (const SortTypeRow& row : kBRSortTypes)
    if (row.storedCode == code) return row.browseType;
  return -1;
}

// The caller owns the reference returned and holds it in a QVRef. Without a model it gets a
// default object, so the callers here need no null check of their own.
QVExploreSortParams* BRController::sortParams() const {
  if (!mBrowseModel) return new QVExploreSortParams();
  return mBrowseModel->createSortParams(QVExploreKey());
}

// Carries the stored sort settings into the model and nowhere else: neither the container, the
// sort box nor the grid is touched. It starts from the model's present parameters so that fields
// not set here, such as customOrderKey, keep their values. A stored type without a table row falls
// back to type 4, the name sort.
void BRController::loadSortFromSettings() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!mBrowseModel || !settings) return;
  const SortTypeRow* row = sortTypeRow(settings->browseSortType());
  if (!row) row = sortTypeRow(kBRSortDefaultType);
  ZarvoBrowserSortParams kit = mBrowseModel->sortParams();
  kit.sortType = row->catalogueType;
  kit.ascending = settings->browseSortAscending();
  kit.foldersAfter = !settings->browseSortSubfolderAtTheTop();
  kit.changed = true;
  mBrowseModel->setSortParams(kit);
}

// Writes one sort to the places that remember it: the container's item when save is true, then the
// model, then the settings. It does not reorder the grid or update the sort box; callers do that
// afterwards with onSortChanged() and the box's setSortParams().
void BRController::setSortParams(const QVExploreSortParams& params, bool save) {
  if (save) saveSort(params);
  if (mBrowseModel) {
    ZarvoBrowserSortParams kit = mBrowseModel->sortParams();
    // Goes through the table so that the model and the settings below agree: a catalogue type
    // without a row becomes the name sort in both.
    kit.sortType = sortTypeRow(BRSortBrowseType(params.sortType()))->catalogueType;
    kit.ascending = params.ascending();
    kit.foldersAfter = params.foldersAfter();
    kit.changed = params.isSet();
    // Parameters that name no container leave the model's earlier custom order key in place.
    if (params.containerKey().isValid()) kit.customOrderKey = params.containerKey();
    mBrowseModel->setSortParams(kit);
  }
  HMSettings* settings = HMSettings::sharedInstance();
  // The setting has the opposite sense of the parameter: foldersAfter true is stored as subfolders
  // at the top false.
  settings->setBrowseSortSubfolderAtTheTop(!params.foldersAfter());
  settings->setBrowseSortType(BRSortBrowseType(params.sortType()));
  settings->setBrowseSortAscending(params.ascending());
}

// Stores the sort on the container now shown. A return of 0 does not prove that something was
// written: it also comes back when the location has no valid key or when its type keeps no sort of
// its own. Without a running service the answer is 1063.
int BRController::saveSort(const QVExploreSortParams& params) {
  if (!mExploreService || !QVExploreService::sRunning.load()) return 1063;
  if (!mLocation || !mLocation->key().isValid()) return 0;
  QVRef<QVExploreBaseItem> held;
  int rc = BRSortReadItem(mExploreService, mLocation->key(), held);
  if (rc != 0) return rc;
  QVExploreBaseItem* item = held.get();
  if (!BRSortStoredOn(item->type())) return 0;
  {
    // The lock covers the three setters as one change, and the closing brace releases it before
    // update() is given the item.
    QVExploreItemLocker lock(item);
    item->setSortType(sortTypeRow(BRSortBrowseType(params.sortType()))->storedCode);
    item->setSortAscending(params.ascending());
    item->setSortFoldersOnTop(!params.foldersAfter());
  }
  rc = mExploreService->update(item, 0, QStringLiteral("saveSort"));
  BRSortLog(rc, __FILE__, __LINE__);
  return rc;
}

// Reads a container's own sort. The return value and found answer different questions: nonzero
// means the read failed, while 0 with found false means the container has no usable order. params
// is changed only when found becomes true.
int BRController::loadSortOrder(const QVExploreKey& key, QVExploreSortParams& params, bool& found) {
  found = false;
  if (!mExploreService || !QVExploreService::sRunning.load()) return 1063;
  QVRef<QVExploreBaseItem> held;
  const int rc = BRSortReadItem(mExploreService, key, held);
  if (rc != 0) return rc;
  QVExploreBaseItem* item = held.get();
  if (!BRSortStoredOn(item->type())) return 0;
  // Declared after held, so it is destroyed first: the item is unlocked before its reference is
  // released.
  QVExploreItemLocker lock(item);
  const int type = browseTypeFromStoredCode(item->sortType());
  if (type < 0) return 0;
  params.setSortType(sortTypeRow(type)->catalogueType);
  params.setAscending(item->sortAscending());
  params.setFoldersAfter(!item->sortFoldersOnTop());
  params.setSet(true);
  found = true;
  return 0;
}

// Takes over the order stored on a container, if there is one, in the model, the settings and the
// sort box. It does not sort the grid itself. A container without a stored order leaves the
// current one in force.
void BRController::applyStoredSort(const QVExploreKey& key) {
  if (!key.isValid()) return;
  QVRef<QVExploreSortParams> params(new QVExploreSortParams());
  bool found = false;
  // A failure is logged where it is found, and the view opens in the current order.
  loadSortOrder(key, *params.get(), found);
  if (!found) return;
  // Passes false for save because this order has just been read from the container and need not be
  // written back.
  setSortParams(*params.get(), false);
  if (ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr) box->setSortParams(*params.get());
}

// Changes either the direction or the type, never both. With a name sort ascending, type 10 makes
// it a name sort descending, and type 7 then makes it a rating sort still descending. Choosing
// what is already in force returns before anything is written or sorted.
void BRController::setSortType(int type) {
  QVRef<QVExploreSortParams> params(sortParams());
  if (type == kBRSortAscendingOnly || type == kBRSortDescendingOnly) {
    const bool ascending = type == kBRSortAscendingOnly;
    if (params->ascending() == ascending) return;
    params->setAscending(ascending);
  } else {
    const SortTypeRow* row = sortTypeRow(type);
    if (!row) {
      QVLogEvent(1005, __FILE__, __LINE__);
      return;
    }
    if (BRSortBrowseType(params->sortType()) == type) return;
    params->setSortType(row->catalogueType);
  }
  // setSortParams() copies this flag into the model's changed field, marking the sort as a chosen
  // one.
  params->setSet(true);
  setSortParams(*params.get(), true);
  if (ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr) box->setSortParams(*params.get());
  onSortChanged(true);
}

void BRController::setSortSubfoldersAtTheTop(bool atTop) {
  QVRef<QVExploreSortParams> params(sortParams());
  // The argument and the stored field are opposites, so "at the top" already holds when
  // foldersAfter is false; nothing is saved or sorted in that case.
  if (atTop == !params->foldersAfter()) return;
  params->setFoldersAfter(!atTop);
  params->setSet(true);
  setSortParams(*params.get(), true);
  onSortChanged(true);
}

// Only the direction and type are taken from the sort box; the folder placement stays as the
// current sort has it, since the changes are made on the parameters from sortParams().
void BRController::sortOptionsClicked(const QVExploreSortParams& chosen) {
  Q_ASSERT(QThread::currentThread() == thread());
  QVRef<QVExploreSortParams> params(sortParams());
  if (params->ascending() == chosen.ascending() && params->sortType() == chosen.sortType()) return;
  params->setAscending(chosen.ascending());
  params->setSortType(chosen.sortType());
  params->setSet(true);
  setSortParams(*params.get(), true);
  // Must follow setSortParams(): onSortChanged() takes no parameters from here but reads them from
  // the model again.
  onSortChanged(true);
  if (mGridController) {
    // The index is looked up after the sort because the photo may have moved; the grid then
    // scrolls to its new place.
    const QVExploreKey key = mGridController->mostSelectedKey();
    if (key.isValid()) mGridController->scrollToIndex(mGridController->indexOfKey(key));
  }
}

void BRController::onSortChanged(bool resort) {
  onSortChanged(mGridController, resort);
  // The detail view's iterator follows the new order once the detail view exists.
}

// Sorts the given grid by the model's current parameters, so a new order has to be in the model
// before this is called. The shown location becomes the container key of the parameters, which are
// then saved and handed to the sort command.
void BRController::onSortChanged(BRGridController* grid, bool resort) {
  if (!grid) return;
  QVRef<QVExploreSortParams> params(sortParams());
  if (mLocation && mLocation->key().isValid()) {
    params->setContainerKey(mLocation->key());
    params->setSet(true);
  }
  saveSort(*params.get());
  BRSortCmd command(grid);
  BRSortLog(command.sort(*params.get(), resort), __FILE__, __LINE__);
  // The count is checked because the trace line reads the first cell with keyAt(0).
  if (HMUtils::startupTraceEnabled() && mBrowseModel && grid->count() > 0) {
    trace(QStringLiteral("browse: sorted %1 %2, first %3")
              .arg(BRSortBrowseType(params->sortType()))
              .arg(params->ascending() ? QStringLiteral("ascending") : QStringLiteral("descending"))
              .arg(mBrowseModel->getObjectPathByID(grid->keyAt(0)).path()));
    // The cells took new places: their lines follow the order's.
    if (grid == mGridController) traceVisibleCells("browse", *grid);
  }
}

// One answer governs both the custom sort choice in the box and reordering in the grid: user
// criteria in either the search dialog or the filter bar switch both off. It has to run again
// whenever those criteria change, as the filter handlers below do.
void BRController::updateSortComboBox() {
  bool allowed = true;
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) {
    QVRef<QVExploreSearchNode> criteria(new QVExploreSearchNode());
    dialog->getAdvancedCriteria(criteria.get());
    if (!criteria->userCriteriaEmpty()) allowed = false;
  }
  if (mBrowseFilter) {
    QVExploreSearchParams params;
    mBrowseFilter->getParams(params);
    if (!params.userCriteriaEmpty()) allowed = false;
  }
  if (ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr) box->enableCustomSort(allowed);
  if (mGridController) mGridController->setReorderEnabled(allowed);
}

void BRController::startupFilterAndSort() {
  // The filter bar in the host's filter place (shown while the module is active).
  QWidget* place = mHost ? mHost->filterWidget() : nullptr;
  mBrowseFilter = new ZarvoBrowseFilter(place);
  mBrowseFilter->hide();
  connect(mBrowseFilter.data(), &ZarvoBrowseFilter::criteriaChanged, this, &BRController::onFilterChanged);
  if (place) {
    // A widget can hold only one layout, so a column is made only when the host's place has none
    // yet.
    if (!place->layout()) {
      auto* column = new QVBoxLayout(place);
      column->setContentsMargins(0, 0, 0, 0);
    }
    place->layout()->addWidget(mBrowseFilter);
  }
  // Comes after the filter bar is made, because connecting the box also runs updateSortComboBox(),
  // which reads the bar's criteria.
  connectSortComboBox();
  BRSearchDlg::initialize(mHost ? mHost->hostWindow() : nullptr, this);
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance())
    connect(dialog, &BRSearchDlg::criteriaChanged, this, &BRController::onSearchDlgChanged, Qt::UniqueConnection);
}

void BRController::shutdownFilterAndSort() {
  if (ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr)
    disconnect(box, &ZarvoSortComboBox::clicked, this, &BRController::sortOptionsClicked);
  if (BRSearchDlg* dialog = BRSearchDlg::existingInstance()) {
    // A null signal drops every connection from the dialog to this controller, whichever signal it
    // was made for.
    disconnect(dialog, nullptr, this, nullptr);
    dialog->forgetController(this);
  }
  // A bar without a host place is the controller's own.
  if (mBrowseFilter && !mBrowseFilter->parent()) delete mBrowseFilter.data();
}

// Fills the box before connecting it, so that on the first call nothing it emits while being
// filled reaches sortOptionsClicked(). The unique connection keeps repeated calls from delivering
// one click twice.
void BRController::connectSortComboBox() {
  ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr;
  if (!box) return;
  QVRef<QVExploreSortParams> params(sortParams());
  box->setSortParams(*params.get());
  updateSortComboBox();
  connect(box, &ZarvoSortComboBox::clicked, this, &BRController::sortOptionsClicked, Qt::UniqueConnection);
}

// ---- subfolder contents ----

void BRController::setShowSubFolders(bool show, bool refresh) {
  ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr;
  // An unchanged value ends here, so even a requested refresh is not made.
  if (show == mShowSubFolders) return;
  mShowSubFolders = show;
  if (mGridController) mGridController->setReorderEnabled(!show);
  // Custom order is not offered while subfolder contents show, so a custom sort is replaced by the
  // name sort. The new parameters start from their defaults and not from the current sort, and
  // switching subfolder contents off again does not bring the custom order back.
  if (show && mBrowseModel && mBrowseModel->sortParams().sortType == QVExploreSortParams::kSortCustom) {
    QVRef<QVExploreSortParams> params(new QVExploreSortParams());
    params->setSortType(QVExploreSortParams::kSortName);
    params->setSet(true);
    setSortParams(*params.get(), true);
    if (box) box->setSortParams(*params.get());
    HMSettings::sharedInstance()->setBrowseSortType(kBRSortDefaultType);
  }
  if (box) box->enableCustomSort(!show);
  if (refresh) refreshView();
}

// Only clears the two flags; unlike setShowSubFolders() it leaves the sort, the box and the grid
// alone and refreshes nothing.
void BRController::hideShowShowfoldersContents() {
  mShowSubFolders = false;
  mSubFolderControlApplicable = false;
}

bool BRController::showSubFolders() const { return mShowSubFolders && canShowSubFolders(); }

void BRController::shouldSubFolderViewBeActive(const QVExploreKey& key, bool force, bool& applicable, bool& active,
                                               QString& label) {
  // The results are cleared first, so each early return below means not applicable, not active and
  // no label.
  applicable = false;
  active = false;
  label.clear();
  // force skips this test on the current view's strategy, so the question can be asked about a key
  // whatever view is shown.
  if (!force && currentStrategyType() > 2) return;
  if (!mExploreService) return;
  QVExploreBaseItem* item = nullptr;
  const int rc = mExploreService->readCopy(key, 0, &item);
  if (rc != 0) {
    BRSortLog(rc, __FILE__, __LINE__);
    return;
  }
  if (!item) return;
  QVRef<QVExploreBaseItem> held(item);
  int32_t type = 0;
  QString path;
  {
    // Type and path are copied out under the lock, so the service calls below run without it.
    QVExploreItemLocker lock(item);
    type = item->type();
    path = item->path().path();
  }
  if (type == kExploreItemAlbum) {
    applicable = true;
    label = QCoreApplication::translate("BRController", "Show Sub-Album Contents");
  } else if (type == kExploreItemFolder) {
    // Only below a folder the user catalogued.
    QList<QVExploreKey> roots;
    if (mExploreService->getRootCatalogedFolders(&roots) == 0) {
      for (const QVExploreKey& root : roots) {
        QVQtPath rootPath;
        // A root whose path cannot be read is passed over, and the remaining roots still get their
        // turn.
        if (mExploreService->pathFromKey(root, &rootPath) != 0 || rootPath.isEmpty()) continue;
        const QString base = rootPath.path();
        // The slash keeps a sibling with the same beginning out: the root /Photos covers
        // /Photos/Trip but not /Photos2. A root that already ends in a slash, such as / itself,
        // gets no second one.
        if (path == base || path.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'))) {
          applicable = true;
          break;
        }
      }
    }
    if (applicable) label = QCoreApplication::translate("BRController", "Show Sub-Folder Contents");
  }
  if (applicable) active = mShowSubFolders && canShowSubFolders();
}

// Overwrites the user's choice with what is active at this location. If subfolder contents were on
// and the new location does not support them, mShowSubFolders becomes false and stays so on the
// way back, until it is switched on again. An invalid key clears both flags.
void BRController::updateShowSubfoldersUIControls(const QVExploreKey& key) {
  bool applicable = false, active = false;
  QString label;
  if (key.isValid()) shouldSubFolderViewBeActive(key, false, applicable, active, label);
  mSubFolderControlApplicable = applicable;
  mShowSubFolders = active;
}

// ---- search and filter nodes ----

QVExploreSearchNode* BRController::createSearchParams() {
  // The caller receives this node and must release it, as requiresReinit() does through a QVRef.
  QVExploreSearchNode* node = createViewSearchParams();
  node->leftParams().setGroupRawPlusJpg(groupRawPlusJpg());
  // A device of the sync service lists its published roots, which lie elsewhere in the catalogue.
  if (currentStrategyType() != 3 && currentStrategyType() != kBRViewStrategyDevivIzuvaraClient && !node->catalog() &&
      !node->isDevivIzuvaraStateSynced() && mLocation && mLocation->key().isValid() && mBrowseModel) {
    ExploreItemType type = kExploreItemNone;
    const int rc = mBrowseModel->typeFromKey(mLocation->key(), type);
    BRSortLog(rc, __FILE__, __LINE__);
    if (type == kExploreItemAlbum) {
      // Album and folder exclude each other in the node: an album clears the parents, and a folder
      // clears the album. For other types the node stays as the view made it.
      node->clearParents();
      node->setAlbum(mLocation->key());
    } else if (type == kExploreItemFolder) {
      node->setParent(mLocation->key());
      node->setAlbum(QVExploreKey());
    }
  }
  return node;
}

// Joins the dialog's criteria with those of the bar. The node starts as the dialog's, and its left
// parameters are replaced only when the bar has criteria, so an empty bar leaves the dialog's own
// in place. The caller owns the node.
QVExploreSearchNode* BRController::createFilterParams() {
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  QVExploreSearchNode* node = dialog ? dialog->createFilterParams() : new QVExploreSearchNode();
  QVExploreSearchParams params;
  params.setGroupRawPlusJpg(groupRawPlusJpg());
  if (mBrowseFilter) mBrowseFilter->getParams(params);
  if (!params.criteria().isEmpty()) node->setLeftParams(params);
  return node;
}

void BRController::setFilter(QVExploreSearchNode* node, bool notify) {
  {
    std::optional<QSignalBlocker> quiet;
    // With notify false the bar is silent while it is refilled; otherwise its criteriaChanged
    // signal would run onFilterChanged() on a half-filled bar and list the photos again. The
    // blocker ends with the enclosing braces.
    if (!notify && mBrowseFilter) quiet.emplace(mBrowseFilter.data());
    if (mBrowseFilter) {
      mBrowseFilter->reset(false);
      if (node) {
        const QVExploreSearchParams& params = node->leftParams();
        for (int flag : params.userFlags()) mBrowseFilter->addFlag(flag);
        if (!params.ratingEmpty()) {
          // An operator of 0 is not passed on, so the bar keeps the one it has after the reset.
          if (params.ratingOperator() != 0) mBrowseFilter->setRatingOperator(params.ratingOperator());
          mBrowseFilter->setRating(params.rating().first.toInt());
        }
        for (const QString& label : params.labels()) mBrowseFilter->addLabel(label);
        if (!params.everythingEmpty()) mBrowseFilter->setFilterText(params.everything());
      }
    }
  }
  setFilterNode(node);
  updateFilterBarState();
  updateSortComboBox();
}

void BRController::updateFilterBarState() {
  if (!mBrowseFilter) return;
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  // Each argument is true when the dialog does not hold that kind of criterion, or when there is
  // no dialog.
  mBrowseFilter->updateState(!dialog || !dialog->hasRatingCriteria(), !dialog || !dialog->hasLabelCriteria(),
                             !dialog || !dialog->hasLikeCriteria(), !dialog || !dialog->hasEverythingCriteria());
}

// Like the other setters below, this changes only the bar. The model's filter and the listing
// follow through the bar's criteriaChanged signal, which startupFilterAndSort() connects to
// onFilterChanged().
void BRController::setFilterUserFlag(bool add, int flag) {
  if (!mBrowseFilter) return;
  if (add)
    mBrowseFilter->addFlag(flag);
  else
    mBrowseFilter->removeFlag(flag);
}

void BRController::setFilterRating(int rating) {
  if (mBrowseFilter) mBrowseFilter->setRating(rating);
}

void BRController::setFilterRatingOperator(int op) {
  if (mBrowseFilter) mBrowseFilter->setRatingOperator(op);
}

void BRController::setFilterLabel(bool add, const QString& label) {
  if (!mBrowseFilter) return;
  if (add)
    mBrowseFilter->addLabel(label);
  else
    mBrowseFilter->removeLabel(label);
}

void BRController::onFilterTextSlot() {
  if (mBrowseFilter) mBrowseFilter->focusFilterText();
}

void BRController::onResetFilter() {
  if (mBrowseFilter) mBrowseFilter->reset(true);
}

void BRController::toggleAdvancedSearch() {
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->toggleSearchWindow();
}

void BRController::onFilterChanged() {
  Q_ASSERT(QThread::currentThread() == thread());
  QVExploreSearchParams params;
  if (mBrowseFilter) mBrowseFilter->getParams(params);
  // The dialog gets the bar's criteria first because createFilterParams() below starts from the
  // dialog's node.
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->setFilterParams(params, false);
  // The model's filter is the bar's (with the dialog's): the listing and the questions of
  // searchOrFilterActive read it from there.
  QVRef<QVExploreSearchNode> filter(createFilterParams());
  setFilterNode(filter.get());
  updateSortComboBox();
  // The overlay over the grid says that a filter is on (or no longer).
  updateResultsOverlay();
  refreshView();
}

void BRController::onSearchDlgChanged() {
  Q_ASSERT(QThread::currentThread() == thread());
  // The window's rules over the current photos are part of the model's filter: made again from
  // the window (and the bar) before the listing, which reads the model's copy.
  QVRef<QVExploreSearchNode> filter(createFilterParams());
  setFilterNode(filter.get());
  updateFilterBarState();
  updateSortComboBox();
  updateResultsOverlay();
  refreshView();
}

// ---- questions of the metadata edits ----

int BRController::keyMatchesFilter(const QVExploreKey& key, bool& matches) {
  // The answer starts as a match, so a photo that cannot be checked counts as matching; a nonzero
  // return tells the caller that a read failed.
  matches = true;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  QVRef<QVExploreService> heldService(service);
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(key, 0, &item);
  if (rc != 0) {
    BRSortLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!item) return 0;
  QVRef<QVExploreBaseItem> heldItem(item);
  QVRef<QVExploreFilterTools> tools(service->createToolsForFilter());
  const int type = currentStrategyType();
  // The node to test against depends on the view: the model's search node for strategy 3, the
  // smart album's own rules for strategy 4, and the model's filter for the others.
  if (type == 3) {
    QVRef<QVExploreSearchNode> search(mBrowseModel ? mBrowseModel->searchNodeAddRef() : nullptr);
    matches = QVExploreFilter::matchAdvanced(search.get(), item, true, true, tools.get());
  } else if (type == 4) {
    if (mLocation && mLocation->key().isValid()) {
      QVExploreBaseItem* album = nullptr;
      rc = service->readSmartAlbumCopy(mLocation->key(), &album);
      if (rc != 0) {
        BRSortLog(rc, __FILE__, __LINE__);
        return rc;
      }
      QVRef<QVExploreBaseItem> heldAlbum(album);
      // The cast gives null for a missing item or one of another class, and matches then stays
      // true.
      if (auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(album))
        matches = QVExploreFilter::matchAdvanced(smart->searchNode(), item, true, true, tools.get());
    }
  } else {
    QVRef<QVExploreSearchNode> filter(mBrowseModel ? mBrowseModel->filterNodeAddRef() : nullptr);
    matches = QVExploreFilter::matchAdvanced(filter.get(), item, true, true, tools.get());
  }
  return 0;
}

// Tells whether an edit can move photos in the current order, which is so only when the edited
// property is the sort key. A new rating matters under sort 7 but not under the name sort, 4.
bool BRController::requiresResort(BREditMetaDataType type) const {
  if (!mBrowseModel) return false;
  const int sort = BRSortBrowseType(mBrowseModel->sortParams().sortType);
  switch (type) {
    case kBREditMetaDataRating:
      return sort == 7;
    case kBREditMetaDataColorLabel:
      return sort == 0;
    case kBREditMetaDataUserFlag:
      return sort == 11;
    case kBREditMetaDataCaptureDate:
      return sort == 3;
    default:
      return false;
  }
}

bool BRController::requiresResort(const BItemMetadataParams& change, const QVExploreSortParams& params) const {
  const int sort = BRSortBrowseType(params.sortType());
  // A rating of -1 and a null label stand for "not changed". An empty label that is not null still
  // counts as a change, so the test must stay isNull() and not isEmpty().
  return (change.rating != -1 && sort == 7) || (!change.label.isNull() && sort == 0);
}

// Tells whether an edit can add photos to the listing or drop them from it: that needs a node with
// a criterion on the edited property. A null node has none. Capture date edits fall under the
// default and answer false.
bool BRController::requiresReinit(BREditMetaDataType type, QVExploreSearchNode* node) const {
  if (!node) return false;
  switch (type) {
    case kBREditMetaDataRating:
      return !node->ratingEmpty();
    case kBREditMetaDataColorLabel:
      return !node->labelsEmpty();
    case kBREditMetaDataUserFlag:
      return !node->userFlagsEmpty();
    default:
      return false;
  }
}

// Asks the same of both nodes that shape the listing, first a freshly made search node and then
// the current filter.
bool BRController::requiresReinit(BREditMetaDataType type) {
  QVRef<QVExploreSearchNode> search(createSearchParams());
  if (requiresReinit(type, search.get())) return true;
  QVRef<QVExploreSearchNode> filter(filterNodeAddRef());
  return requiresReinit(type, filter.get());
}

bool BRController::searchOrFilterActive() {
  if (BRSearchDlg::sharedInstance()->hasAdvancedCriteria()) return true;
  if (!mBrowseModel) return false;
  QVRef<QVExploreSearchNode> search(mBrowseModel->searchNodeAddRef());
  if (isSearch(search.get())) return true;
  QVRef<QVExploreSearchNode> filter(mBrowseModel->filterNodeAddRef());
  // The model may have no filter node, which counts as no filter. Only labels, rating, text and
  // flags are looked at, so a node that carries nothing but other options does not count as
  // active.
  return filter &&
         (!filter->labelsEmpty() || !filter->ratingEmpty() || !filter->everythingEmpty() || !filter->userFlagsEmpty());
}
