// The device folders' roots, under one lock.
#include "BRDevivIzuvaraDeviceFolders.h"

#include <algorithm>

// Keeps one table for the whole process of the roots each device folder holds. Each access takes
// the same lock, and readers get a copied list or a yes or no, so no reference into the table
// leaves it.
BRDevivIzuvaraDeviceFolders& BRDevivIzuvaraDeviceFolders::shared() {
  static BRDevivIzuvaraDeviceFolders folders;
  return folders;
}

QList<QVExploreKey> BRDevivIzuvaraDeviceFolders::children(const QVExploreKey& device) const {
  std::lock_guard<std::mutex> lock(fLock);
  // An unknown device gives an empty list and adds no entry.
  return fChildren.value(device);
}

bool BRDevivIzuvaraDeviceFolders::addChild(const QVExploreKey& device, const QVExploreKey& root) {
  if (!device.isValid() || !root.isValid()) return false;
  std::lock_guard<std::mutex> lock(fLock);
  // Indexing creates the device's entry on first use, which is why invalid keys are turned away
  // before it.
  QList<QVExploreKey>& roots = fChildren[device];
  if (roots.contains(root)) return false;
  roots.append(root);
  return true;
}

void BRDevivIzuvaraDeviceFolders::keepOnly(const QVExploreKey& device, const QList<QVExploreKey>& keep) {
  std::lock_guard<std::mutex> lock(fLock);
  const auto it = fChildren.find(device);
  if (it == fChildren.end()) return;
  // The order is kept: roots A, B, C with keep C, A become A, C. An empty keep empties the list
  // but leaves the device's entry.
  it->erase(std::remove_if(it->begin(), it->end(), [&keep](const QVExploreKey& key) { return !keep.contains(key); }),
            it->end());
}

void BRDevivIzuvaraDeviceFolders::clear(const QVExploreKey& device) {
  std::lock_guard<std::mutex> lock(fLock);
  fChildren.remove(device);
}

void BRDevivIzuvaraDeviceFolders::clearAll() {
  std::lock_guard<std::mutex> lock(fLock);
  fChildren.clear();
}

bool BRDevivIzuvaraDeviceFolders::holds(const QVExploreKey& device, const QVExploreKey& key) const {
  std::lock_guard<std::mutex> lock(fLock);
  return fChildren.value(device).contains(key);
}
