// What the browse controller asks of its current view strategy for the sort, the search node,
// subfolder contents, breadcrumbs and path queries. No strategy is current yet (the views of
// folders, albums and searches come with their strategies): the answers are those of no view.
#include "BRController.h"
#include "QVExploreSearchNode.h"

// 0: no view; 1 album, 2 folder, 3 search, 4 smart album once the strategies exist.
int BRController::currentStrategyType() const { return 0; }

// The current strategy's canShowSubFolders(); false without a strategy.
bool BRController::canShowSubFolders() const { return false; }

// The current strategy's createSearchParams(), or a new empty node without one.
QVExploreSearchNode* BRController::createViewSearchParams() { return new QVExploreSearchNode(); }

// The current strategy's isPathVisible(path); false without a strategy.
bool BRController::isPathVisible(const QVQtPath&) const { return false; }

// The current strategy's buildBreadcrumbs(manager): true when it filled the row itself.
bool BRController::strategyBuildsBreadcrumbs(BRBreadcrumbMgr*) { return false; }
