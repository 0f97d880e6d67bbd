// The overviews' common part: the container's key and a listing of its entries as they are now.
#include "BROverviewViewStrategy.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "CBaseCore.h"
#include "IBRController.h"
#include "QVExploreSearchNode.h"

QVExploreKey BROverviewViewStrategy::viewKey() {
  mContainer.ensureRegistered();
  return mContainer.key();
}

void BROverviewViewStrategy::relistEntries(int ms) {
  IBRController* controller = mController;
  // The browse controller is a QObject: the listing is queued to it.
  QObject* owner = dynamic_cast<QObject*>(controller);
  if (!controller || !owner) return;
  // On the controller's thread (the catalogue's messages come on its bus thread), and only while
  // this overview is the one shown: another view keeps its own listing.
  const auto relist = [this, controller, ms] {
    if (controller->getCurrentViewStrategy() != this) return;
    QVRef<QVExploreSearchNode> scope(mContainer.createScope());
    QVRef<QVExploreSearchNode> filter(new QVExploreSearchNode());
    performSearchAdvancedWithDelay(scope.get(), filter.get(), ms);
  };
  if (QThread::currentThread() == owner->thread())
    relist();
  else
    QMetaObject::invokeMethod(owner, relist, Qt::QueuedConnection);
}
