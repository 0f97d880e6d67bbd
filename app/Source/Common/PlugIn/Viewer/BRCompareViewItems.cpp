// The compare set's map of items, its most-selected key, the index order and the deep copy.
#include "BRCompareViewItems.h"

#include <algorithm>

#include "QVLog.h"

// Holds one counted reference for each stored item and gives it up on removal, replacement or
// clearing. Lookups return borrowed pointers, valid only while some reference remains. The
// most-selected photo is kept as a key and looked up when asked for, so removing its item yields
// null instead of a stale pointer.
BRCompareViewItems::~BRCompareViewItems() { clear(); }

int BRCompareViewItems::add(BRCompareViewItem* item) {
  if (!item) return 1005;
  item->AddRef();
  auto [it, inserted] = fItems.emplace(item->key, item);
  if (!inserted) {
    // The key was taken: the old item gives way. The AddRef above comes first, so adding the same
    // item again leaves its count unchanged.
    it->second->Release();
    it->second = item;
  }
  return 0;
}

void BRCompareViewItems::remove(const QVExploreKey& key) {
  auto it = fItems.find(key);
  if (it == fItems.end()) return;
  BRCompareViewItem* item = it->second;
  fItems.erase(it);
  item->Release();
}

BRCompareViewItem* BRCompareViewItems::find(const QVExploreKey& key) const {
  auto it = fItems.find(key);
  return it == fItems.end() ? nullptr : it->second;
}

BRCompareViewItem* BRCompareViewItems::findByGlobalID(const QString& guid) const {
  for (const auto& [key, item] : fItems)
    if (item->guid == guid) return item;
  return nullptr;
}

bool BRCompareViewItems::contains(const BRCompareViewItem* item) const {
  // Compares addresses without reading through the argument, so even a pointer to an item already
  // gone can be tested.
  for (const auto& [key, stored] : fItems)
    if (stored == item) return true;
  return false;
}

void BRCompareViewItems::markAllNotInUse() {
  for (auto& [key, item] : fItems) item->inUse = false;
}

void BRCompareViewItems::setMostSelected(const QVExploreKey& key) {
  BRCompareViewItem* item = find(key);
  if (!item) {
    fMostSelected = QVExploreKey();
    return;
  }
  fMostSelected = key;
  item->mostSelected = true;
}

BRCompareViewItem* BRCompareViewItems::mostSelectedItem() const { return fMostSelected.isValid() ? find(fMostSelected) : nullptr; }

void BRCompareViewItems::itemsSortedByIndex(std::vector<BRCompareViewItem*>& out) const {
  for (const auto& [key, item] : fItems) {
    // Expects out to be empty or already sorted. Indices 2, 0, 1 build 2, then 0 2, then 0 1 2; of
    // equal indices, the later one lands in front.
    auto at = std::lower_bound(out.begin(), out.end(), item,
                               [](const BRCompareViewItem* a, const BRCompareViewItem* b) { return a->index < b->index; });
    out.insert(at, item);
  }
}

void BRCompareViewItems::clear() {
  for (auto& [key, item] : fItems) item->Release();
  fItems.clear();
  fMostSelected = QVExploreKey();
}

int BRCompareViewItems::createCopy(BRCompareViewItems*& out) const {
  out = new BRCompareViewItems();
  for (const auto& [key, item] : fItems) {
    BRCompareViewItem* copy = nullptr;
    if (int rc = item->createCopy(copy)) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    out->add(copy);
    // The copy starts with one reference and add takes a second; dropping the first leaves the map
    // as sole owner.
    copy->Release();
  }
  out->fMostSelected = fMostSelected;
  return 0;
}
