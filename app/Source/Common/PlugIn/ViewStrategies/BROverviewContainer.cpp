// The overviews' virtual container: the item made and registered once, and its entry list.
#include "BROverviewContainer.h"

#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// The keys of the overviews' items registered in this run.
std::mutex sOverviewKeysLock;
QList<QVExploreKey> sOverviewKeys;  // guarded by sOverviewKeysLock

}  // namespace

bool BROverviewContainer::isAnyOverviewKey(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(sOverviewKeysLock);
  return key.isValid() && sOverviewKeys.contains(key);
}

BROverviewContainer::BROverviewContainer(const QString& name, const QString& context) : fContext(context) {
  // An album needs no path; removed-marked, it is listed nowhere and its key still opens the
  // overview (a folder of the catalogue is one of the disk).
  fItem = new QVExploreAlbum();
  fItem->setName(name);
  fItem->setRemoved(true);
}

BROverviewContainer::~BROverviewContainer() {
  if (fKey.isValid()) {
    std::lock_guard<std::mutex> lock(sOverviewKeysLock);
    sOverviewKeys.removeAll(fKey);
  }
  // The item is one run's: it goes with its strategy while the catalogue still runs.
  if (fKey.isValid() && QVExploreService::sRunning.load() && !QVExploreService::sAboutToShutdown.load())
    if (QVExploreService* service = QVExploreService::sharedInstance()) service->remove(fKey, fContext, false);
  fItem->Release();
}

int BROverviewContainer::ensureRegistered() {
  std::lock_guard<std::mutex> lock(fLock);
  if (fKey.isValid()) return 0;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  // Stored without a change message: the key is known only once the write returns, so an "added"
  // heard before it is counted below would reach the albums overview as an album of its own.
  const int rc = service->update(fItem, QVExploreService::kUpdateNoMessage, fContext);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  QVExploreItemLocker itemLock(fItem);
  fKey = fItem->key();
  if (!fKey.isValid()) return 1026;
  std::lock_guard<std::mutex> keysLock(sOverviewKeysLock);
  sOverviewKeys.append(fKey);
  return 0;
}

QVExploreKey BROverviewContainer::key() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fKey;
}

bool BROverviewContainer::isKey(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> lock(fLock);
  return fKey.isValid() && key == fKey;
}

void BROverviewContainer::setEntries(const QList<QVExploreKey>& keys) {
  std::lock_guard<std::mutex> lock(fLock);
  fEntries.clear();
  for (const QVExploreKey& key : keys)
    if (key.isValid() && !fEntries.contains(key)) fEntries.append(key);
}

bool BROverviewContainer::addEntry(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(fLock);
  if (!key.isValid() || fEntries.contains(key)) return false;
  fEntries.append(key);
  return true;
}

bool BROverviewContainer::removeEntry(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(fLock);
  return fEntries.removeAll(key) > 0;
}

bool BROverviewContainer::hasEntry(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> lock(fLock);
  return fEntries.contains(key);
}

QList<QVExploreKey> BROverviewContainer::entries() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fEntries;
}

QVExploreSearchNode* BROverviewContainer::createScope() const {
  auto* node = new QVExploreSearchNode();
  node->leftParams().setItems(entries());
  return node;
}
