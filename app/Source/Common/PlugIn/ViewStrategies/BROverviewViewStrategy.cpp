// The overviews' common part: the container's key and a listing of its entries as they are now.
#include "BROverviewViewStrategy.h"

#include "QVExploreSearchNode.h"
#include "CBaseCore.h"

QVExploreKey BROverviewViewStrategy::viewKey() {
  mContainer.ensureRegistered();
  return mContainer.key();
}

void BROverviewViewStrategy::relistEntries(int ms) {
  QVRef<QVExploreSearchNode> scope(mContainer.createScope());
  QVRef<QVExploreSearchNode> filter(new QVExploreSearchNode());
  performSearchAdvancedWithDelay(scope.get(), filter.get(), ms);
}
