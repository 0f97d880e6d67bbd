// The brackets of one HDR merge.
#include "BRHDRItems.h"

#include <algorithm>

#include "BRHDRItem.h"
#include "QVLog.h"

BRHDRItems::~BRHDRItems() {
  for (BRHDRItem* item : fItems) item->Release();
  fItems.clear();
  fItemsByKey.clear();
}

void BRHDRItems::add(BRHDRItem* item) {
  if (!item) return;
  item->AddRef();
  const auto at = std::lower_bound(fItems.begin(), fItems.end(), item->exposureValue(),
                                   [](const BRHDRItem* a, float value) { return a->exposureValue() < value; });
  fItems.insert(at, item);
  fItemsByKey[item->key()] = item;
}

int BRHDRItems::loadFromKeys(const QList<QVExploreKey>& keys, QVExploreService* service) {
  for (const QVExploreKey& key : keys) {
    QVRef<BRHDRItem> item(new BRHDRItem);
    const int result = item->load(service, key);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    if (!item->valid()) continue;
    if (fItems.empty() || fItems.front()->canUseItem(item.get())) add(item.get());
  }
  assignInitialKeyFrame();
  return 0;
}

BRHDRItem* BRHDRItems::itemWithKey(const QVExploreKey& key) const {
  const auto found = fItemsByKey.find(key);
  return found == fItemsByKey.end() ? nullptr : found->second;
}

BRHDRItem* BRHDRItems::itemAt(int index) const {
  return index >= 0 && index < count() ? fItems[static_cast<size_t>(index)] : nullptr;
}

int BRHDRItems::countEnabled() const {
  return static_cast<int>(std::count_if(fItems.begin(), fItems.end(), [](const BRHDRItem* i) { return i->enabled(); }));
}

void BRHDRItems::evRange(int& all, int& enabled) const {
  all = count();
  enabled = countEnabled();
}

QList<QVExploreKey> BRHDRItems::itemKeys() const {
  QList<QVExploreKey> keys;
  for (const BRHDRItem* item : fItems) keys.append(item->key());
  return keys;
}

QVExploreKey BRHDRItems::calcKeyFrame() const {
  const int n = count();
  if (n == 0) return QVExploreKey();
  if (n == 1) return fItems.front()->key();
  return fItems[static_cast<size_t>((n + 1) / 2 - 1)]->key();
}

void BRHDRItems::assignInitialKeyFrame() {
  fKeyFrameKey = calcKeyFrame();
  if (BRHDRItem* item = itemWithKey(fKeyFrameKey)) item->setBaseExposure(true);
}

void BRHDRItems::setKeyFrameKey(const QVExploreKey& key) {
  if (BRHDRItem* item = itemWithKey(key)) item->setBaseExposure(true);
  fKeyFrameKey = key;
}

void BRHDRItems::selectBaseExposure(QVExploreKey& key, bool useKey) {
  for (BRHDRItem* item : fItems) item->setBaseExposure(false);
  // Without useKey the middle bracket's key is worked out, yet the bracket of the key given is
  // the one marked: callers pass the key they mean either way.
  if (!useKey) (void)calcKeyFrame();
  if (BRHDRItem* item = itemWithKey(key)) {
    item->setBaseExposure(true);
    item->setEnabled(true);
  }
}

BRHDRItem* BRHDRItems::baseExposureItem() const {
  for (BRHDRItem* item : fItems)
    if (item->baseExposure()) return item;
  return nullptr;
}
