// The print items' collection.
#include "QVPrintViewItems.h"

#include <algorithm>

#include "QVExploreResultView.h"
#include "QVPrintViewItem.h"

// Keeps the print items twice: by key for lookup, and in a vector sorted by selection order for
// walks. Both hold the same pointers, but there is one reference per item, taken in add() and
// given back in remove() or clear(), so the two must change together.
QVPrintViewItems::~QVPrintViewItems() { clear(); }

void QVPrintViewItems::add(QVPrintViewItem* item) {
  if (!item) return;
  // Taken before remove(), which would otherwise drop the last reference when this very item is
  // added again.
  item->AddRef();
  remove(item->key);
  fByKey[item->key] = item;
  // Finds the first held item whose order is not smaller: with orders 1, 3, 3 a new 3 goes in at
  // index 1. The order is read only here, so changing it later does not move the item.
  const auto at = std::lower_bound(fOrdered.begin(), fOrdered.end(), item->order,
                                   [](const QVPrintViewItem* held, int32_t order) { return held->order < order; });
  fOrdered.insert(at, item);
}

void QVPrintViewItems::remove(const QVExploreKey& key) {
  const auto found = fByKey.find(key);
  if (found == fByKey.end()) return;
  QVPrintViewItem* item = found->second;
  fByKey.erase(found);
  fOrdered.erase(std::remove(fOrdered.begin(), fOrdered.end(), item), fOrdered.end());
  item->Release();
}

void QVPrintViewItems::clear() {
  std::map<QVExploreKey, QVPrintViewItem*> held;
  // Both lists are emptied before the first Release(), so neither ever holds a freed item.
  held.swap(fByKey);
  fOrdered.clear();
  fMostSelectedKey = QVExploreKey();
  for (auto& [key, item] : held) item->Release();
}

QVPrintViewItem* QVPrintViewItems::find(const QVExploreKey& key) const {
  const auto found = fByKey.find(key);
  return found == fByKey.end() ? nullptr : found->second;
}

void QVPrintViewItems::setInUse(const QVExploreKey& key, bool inUse) {
  if (QVPrintViewItem* item = find(key)) item->inUse = inUse;
}

void QVPrintViewItems::markAllNotInUse() {
  for (QVPrintViewItem* item : fOrdered) {
    item->inUse = false;
    item->mostSelected = false;
  }
}

void QVPrintViewItems::setMostSelected(const QVExploreKey& key) {
  if (QVPrintViewItem* item = find(key)) {
    fMostSelectedKey = key;
    item->mostSelected = true;
  } else {
    fMostSelectedKey = QVExploreKey();
  }
}

QVPrintViewItem* QVPrintViewItems::mostSelectedItem() const { return find(fMostSelectedKey); }

void QVPrintViewItems::itemsForPrint(QList<QVPrintViewItem*>& list) const {
  // The list is appended to, not cleared, and its pointers carry no reference of their own.
  for (QVPrintViewItem* item : fOrdered) {
    item->pageNumber = -1;
    if (item->inUse) list.append(item);
  }
}

QList<QVExploreKey> QVPrintViewItems::keys() const {
  QList<QVExploreKey> keys;
  keys.reserve(qsizetype(fOrdered.size()));
  for (const QVPrintViewItem* item : fOrdered) keys.append(item->key);
  return keys;
}

void QVPrintViewItems::setSoftProof(bool on) {
  for (QVPrintViewItem* item : fOrdered) item->setSoftProof(on);
}

QVExploreResultView* QVPrintViewItems::createResultView() const {
  auto* view = new QVExploreResultView();
  for (const QVPrintViewItem* item : fOrdered) view->add(item->key);
  return view;
}
