// A layer's user snapshots.
#include "PCStackUserSnapshotMgr.h"

#include "PCStackUserSnapshot.h"
#include "QVQtCF.h"

// An index outside 0 to count() - 1 gives null, so callers need no range check of their own.
PCStackUserSnapshot* PCStackUserSnapshotMgr::snapshotAtIndex(int index) const {
  return index >= 0 && index < count() ? fSnapshots[size_t(index)].get() : nullptr;
}

PCStackUserSnapshot* PCStackUserSnapshotMgr::snapshotWithName(const QString& name) const {
  // The match is exact, including case and spaces at the ends.
  for (const auto& snapshot : fSnapshots)
    if (snapshot->name() == name) return snapshot.get();
  return nullptr;
}

// Looks for the object itself, not for an equal name or equal data. Null gives -1, as the list
// holds no null.
int PCStackUserSnapshotMgr::indexOfSnapshot(const PCStackUserSnapshot* snapshot) const {
  for (int i = 0; i < count(); ++i)
    if (fSnapshots[size_t(i)].get() == snapshot) return i;
  return -1;
}

// The list takes its own reference and the caller keeps its own. Names are not compared here;
// makeUserSnapshot does that before it adds.
int PCStackUserSnapshotMgr::addSnapshot(PCStackUserSnapshot* snapshot) {
  if (!snapshot) return -1;
  fSnapshots.push_back(QVRef<PCStackUserSnapshot>::Retain(snapshot));
  return count() - 1;
}

void PCStackUserSnapshotMgr::insertFirst(PCStackUserSnapshot* snapshot) {
  // The snapshots already in the list move up by one, so indexes taken before this call are out of
  // date.
  if (snapshot) fSnapshots.insert(fSnapshots.begin(), QVRef<PCStackUserSnapshot>::Retain(snapshot));
}

// Returns the place the snapshot had, or -1 when it is not in the list. Erasing drops the list's
// reference, so a caller that still needs the object must hold one, as deleteUserSnapshot does.
int PCStackUserSnapshotMgr::removeSnapshot(PCStackUserSnapshot* snapshot) {
  const int index = indexOfSnapshot(snapshot);
  if (index >= 0) fSnapshots.erase(fSnapshots.begin() + index);
  return index;
}

void PCStackUserSnapshotMgr::copyFrom(const PCStackUserSnapshotMgr& other) {
  // Without this test the clear below would empty the source as well.
  if (&other == this) return;
  fSnapshots.clear();
  // Each record is copied, so a rename in one list does not show in the other.
  for (const auto& snapshot : other.fSnapshots) fSnapshots.emplace_back(snapshot->createCopy());
}

CFArrayRef PCStackUserSnapshotMgr::createInfo() const {
  // An empty list is told by null, not by an empty array; a caller that needs an array supplies
  // one, as the document's createArchive does.
  if (fSnapshots.empty()) return nullptr;
  CFMutableArrayRef records = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const auto& snapshot : fSnapshots) {
    QVQtCF::Ref<CFDictionaryRef> record(snapshot->createInfo());
    CFArrayAppendValue(records, record.get());
  }
  return records;
}

int PCStackUserSnapshotMgr::loadInfo(CFArrayRef records) {
  // Records gather here and replace the list at the very end, so a refusal anywhere leaves the old
  // snapshots. Null records are no error: they empty the list.
  std::vector<QVRef<PCStackUserSnapshot>> read;
  if (records && CFGetTypeID(records) != CFArrayGetTypeID()) return 1005;
  for (CFIndex i = 0; records && i < CFArrayGetCount(records); ++i) {
    CFTypeRef record = CFArrayGetValueAtIndex(records, i);
    if (!record || CFGetTypeID(record) != CFDictionaryGetTypeID()) return 1005;
    QVRef<PCStackUserSnapshot> snapshot(PCStackUserSnapshot::createFromInfo(static_cast<CFDictionaryRef>(record)));
    if (!snapshot) return 1005;
    // Names must be unique within a layer: records named A, B, A are refused at the third.
    for (const auto& other : read)
      if (other->name() == snapshot->name()) return 1005;
    read.push_back(snapshot);
  }
  fSnapshots = std::move(read);
  return 0;
}
