// The find-similar groups of one run: adding, merging overlaps, ordering and naming.
#include "BRFindSimilarResults.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <numeric>

// Holds the groups of a run as raw pointers with one counted reference each, all given back here.
// One lock guards the list and is taken before a group's own lock; keep that order in new code, as
// the group code takes no lock but its own. Counting and listing photos work on the copy that
// groups() returns, so the list lock is free meanwhile. consolidateGroups() shortens the list and
// sortGroups() names groups by their position, so the names are right only when sorting comes
// last.
BRFindSimilarResults::~BRFindSimilarResults() {
  for (BRFindSimilarResultsGroup* group : fGroups) group->Release();
}

void BRFindSimilarResults::addGroup(BRFindSimilarResultsGroup* group) {
  if (!group) return;
  std::lock_guard<std::mutex> hold(fLock);
  group->AddRef();
  fGroups.push_back(group);
}

int BRFindSimilarResults::groupCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fGroups.size());
}

int BRFindSimilarResults::photoCount() const {
  int count = 0;
  for (const auto& group : groups()) count += group->photoCount();
  return count;
}

QList<QVExploreKey> BRFindSimilarResults::photos() const {
  QList<QVExploreKey> all;
  QSet<QVExploreKey> seen;
  for (const auto& group : groups())
    for (const QVExploreKey& key : group->photos())
      if (!seen.contains(key)) {
        seen.insert(key);
        all.append(key);
      }
  return all;
}

// The vector is a snapshot but the groups in it are shared: a later addGroup() does not show in
// it, a photo added to a group does.
std::vector<QVRef<BRFindSimilarResultsGroup>> BRFindSimilarResults::groups() const {
  std::lock_guard<std::mutex> hold(fLock);
  std::vector<QVRef<BRFindSimilarResultsGroup>> copy;
  copy.reserve(fGroups.size());
  for (BRFindSimilarResultsGroup* group : fGroups) copy.push_back(QVRef<BRFindSimilarResultsGroup>::Retain(group));
  return copy;
}

// Searches from the back, so a photo in groups 0 and 2 gives group 2 while they are unmerged. The
// reference is taken under the lock, before another thread could merge the group away.
BRFindSimilarResultsGroup* BRFindSimilarResults::findGroupForPhotoCopy(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fLock);
  for (auto it = fGroups.rbegin(); it != fGroups.rend(); ++it)
    if ((*it)->contains(key)) {
      (*it)->AddRef();
      return *it;
    }
  return nullptr;
}

bool BRFindSimilarResults::consolidateGroups(const std::function<bool()>& cancelled, int* mergeCount) {
  std::lock_guard<std::mutex> hold(fLock);
  // Groups that share a photo are joined (union by the earliest index), so the absorbing group
  // is always the earliest of its set and keeps its name, marks and scores.
  const int count = int(fGroups.size());
  std::vector<int> parent(static_cast<size_t>(count));
  std::iota(parent.begin(), parent.end(), 0);
  // Finds the head of a set and shortens the chain on the way by pointing each visited entry at
  // its grandparent.
  const auto root = [&parent](int index) {
    while (parent[size_t(index)] != index) index = parent[size_t(index)] = parent[size_t(parent[size_t(index)])];
    return index;
  };
  QHash<QVExploreKey, int> owner;
  for (int index = 0; index < count; ++index) {
    // Asked at groups 0, 300, 600 and so on. Stopping ends the search for links, but those already
    // found are still merged below. The callback runs with the list lock held, so it must not call
    // back into these results.
    if (index % 300 == 0 && cancelled && cancelled()) break;
    for (const QVExploreKey& key : fGroups[size_t(index)]->photos()) {
      const auto found = owner.constFind(key);
      if (found == owner.constEnd()) {
        owner.insert(key, index);
        continue;
      }
      // Linking the larger index to the smaller keeps the earliest group as head. With 0 {A,B}, 1
      // {C} and 2 {B,C}, photo B links 2 to 0, then C links 1 to 0, and all three become one.
      const int a = root(found.value()), b = root(index);
      if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
    }
  }
  int merged = 0;
  std::vector<BRFindSimilarResultsGroup*> kept;
  for (int index = 0; index < count; ++index) {
    BRFindSimilarResultsGroup* group = fGroups[size_t(index)];
    const int top = root(index);
    if (top == index) {
      kept.push_back(group);
      continue;
    }
    // The head has a lower index, so it was kept earlier in this loop and is still referenced.
    // Only photos move over; the absorbed group's scores and marks go with it.
    fGroups[size_t(top)]->addPhotos(group->photos());
    group->Release();
    ++merged;
  }
  fGroups.swap(kept);
  if (mergeCount) *mergeCount = merged;
  return merged > 0;
}

void BRFindSimilarResults::sortGroups() {
  std::lock_guard<std::mutex> hold(fLock);
  // Groups with equal first photos keep their present order.
  std::stable_sort(fGroups.begin(), fGroups.end(), [](BRFindSimilarResultsGroup* a, BRFindSimilarResultsGroup* b) {
    return a->primaryKey() < b->primaryKey();
  });
  for (size_t index = 0; index < fGroups.size(); ++index)
    fGroups[index]->setName(QCoreApplication::translate("BRFindSimilarResults", "Group %1").arg(index + 1));
}
