// The sync-devices overview: its container and breadcrumb; no device folders without an engine.
#include "BRTopDevivIzuvaraViewStrategy.h"

#include "BRController.h"
#include "BRViewLocation.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"

BRTopDevivIzuvaraViewStrategy::BRTopDevivIzuvaraViewStrategy(BRController* controller)
    : BROverviewViewStrategy(controller, QString::fromUtf8(QVDevivIzuvara::kMarketingName),
                             QStringLiteral("BRTopDevivIzuvaraViewStrategy")) {}

int BRTopDevivIzuvaraViewStrategy::open(BRViewLocation* where) {
  if (!QVExploreService::sharedInstance()) return 1063;
  const QVExploreKey key = viewKey();
  // The device folders come from the sync engine; signed out there is none to list.
  mContainer.setEntries({});
  if (where) where->setKey(key, BRViewLocation::kDevivIzuvaraDevices);
  return 0;
}

bool BRTopDevivIzuvaraViewStrategy::changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) {
  BRViewLocation* where = location();
  if (where && where->type() == BRViewLocation::kDevivIzuvaraDevices && mContainer.isKey(where->key()) &&
      !(mController && mController->isSearch(node))) {
    type = kBRViewStrategyTopDevivIzuvara;
    return true;
  }
  return BROverviewViewStrategy::changeViewTypes(node, type);
}

bool BRTopDevivIzuvaraViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, viewKey(), QString::fromUtf8(QVDevivIzuvara::kMarketingName));
}
