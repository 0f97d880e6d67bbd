// The catalogued-folders overview: open lists the roots, a search with criteria runs once over
// everything below them and later filters what it found.
#include "BRTopCatalogsViewStrategy.h"

#include <QCoreApplication>

#include "BRViewLocation.h"
#include "CBaseCore.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

BRTopCatalogsViewStrategy::BRTopCatalogsViewStrategy(IBRController* controller)
    : BROverviewViewStrategy(controller, QCoreApplication::translate("BRTopCatalogsViewStrategy", "Favorites"),
                             QStringLiteral("BRTopCatalogsViewStrategy")) {}

int BRTopCatalogsViewStrategy::open(BRViewLocation* where) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  const QVExploreKey key = viewKey();
  QList<QVExploreKey> roots;
  const int rc = service->getRootCatalogedFolders(&roots);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  mContainer.setEntries(roots);
  if (where) where->setKey(key, BRViewLocation::kCatalogs);
  return 0;
}

bool BRTopCatalogsViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, QVExploreKey(), QCoreApplication::translate("BRTopCatalogsViewStrategy", "Cataloged Folders"));
}

void BRTopCatalogsViewStrategy::searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) {
  if (!node || node->userCriteriaEmpty()) {
    reinitGrid();
  } else if (mode != kBRSearchModeSearch && mResultsLoaded) {
    if (mode == kBRSearchModeFilter) performFilterAdvanced(node);
  } else {
    // Everything below the roots once; the criteria then filter what was found.
    QVRef<QVExploreSearchNode> scope(new QVExploreSearchNode());
    scope->leftParams().setCatalog(true);
    QVRef<QVExploreSearchNode> empty(new QVExploreSearchNode());
    performSearchAdvanced(scope.get(), empty.get());
    mResultsLoaded = true;
  }
  rebuildBreadcrumbs();
}
