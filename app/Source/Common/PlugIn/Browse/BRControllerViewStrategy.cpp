// What the browse controller asks of its current view strategy for the sort, the search node,
// subfolder contents, breadcrumbs and path queries; without a strategy, the answers of no view.
#include "BRController.h"
#include "IBRViewStrategy.h"
#include "QVExploreSearchNode.h"

// 0: no view; 1 album, 2 folder, 3 search, 4 smart album, and the overviews' types.
int BRController::currentStrategyType() const { return int(mCurrentViewStrategyType); }

bool BRController::canShowSubFolders() const {
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  return strategy && strategy->canShowSubFolders();
}

QVExploreSearchNode* BRController::createViewSearchParams() {
  if (IBRViewStrategy* strategy = getCurrentViewStrategy()) return strategy->createSearchParams();
  return new QVExploreSearchNode();
}

bool BRController::isPathVisible(const QVQtPath& path) const {
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  return strategy && strategy->isPathVisible(path);
}

bool BRController::strategyBuildsBreadcrumbs(BRBreadcrumbMgr* manager) {
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  return strategy && strategy->buildBreadcrumbs(manager);
}
