// The overviews' common part: the container's key and a listing of its entries as they are now.
#include "BROverviewViewStrategy.h"

#include <QMetaObject>
#include <QThread>

#include "BRController.h"
#include "CBaseCore.h"
#include "QVExploreSearchNode.h"

QVExploreKey BROverviewViewStrategy::viewKey() {
  mContainer.ensureRegistered();
  return mContainer.key();
}

void BROverviewViewStrategy::relistEntries(int ms) {
  BRController* controller = mController;
  if (!controller) return;
  // On the controller's thread (the catalogue's messages come on its bus thread), and only while
  // this overview is the one shown: another view keeps its own listing.
  const auto relist = [this, controller, ms] {
    if (controller->getCurrentViewStrategy() != this) return;
    QVRef<QVExploreSearchNode> scope(mContainer.createScope());
    QVRef<QVExploreSearchNode> filter(new QVExploreSearchNode());
    performSearchAdvancedWithDelay(scope.get(), filter.get(), ms);
  };
  if (QThread::currentThread() == controller->thread())
    relist();
  else
    QMetaObject::invokeMethod(controller, relist, Qt::QueuedConnection);
}
