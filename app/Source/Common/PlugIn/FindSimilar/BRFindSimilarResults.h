// The outcome of a find-similar run: its groups in display order, merged so that no photo sits
// in two groups, sorted and named for the results window.
#pragma once

#include <QList>

#include <functional>
#include <mutex>
#include <vector>

#include "BRFindSimilarResultsGroup.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRFindSimilarResults : public CBaseCore {
 public:
  BRFindSimilarResults() = default;

  // Appends the group with a reference of the results' own; the caller keeps its reference.
  void addGroup(BRFindSimilarResultsGroup* group);
  int groupCount() const;
  // Photos over all groups (one in two groups counts twice).
  int photoCount() const;
  // Every photo once, groups in order and photos in group order.
  QList<QVExploreKey> photos() const;
  // The groups in order, each with a reference of the caller's.
  std::vector<QVRef<BRFindSimilarResultsGroup>> groups() const;
  // The last group holding the photo, with one reference for the caller; null when none does.
  BRFindSimilarResultsGroup* findGroupForPhotoCopy(const QVExploreKey& key) const;
  // Merges groups that share a photo into the earlier one until every group is disjoint; stops
  // early when cancelled() answers true. True when a merge happened; the number of groups
  // absorbed goes to mergeCount when given.
  bool consolidateGroups(const std::function<bool()>& cancelled = {}, int* mergeCount = nullptr);
  // Orders the group list by each group's first photo, then names the groups "Group 1" ....
  void sortGroups();

 private:
  ~BRFindSimilarResults() override;

  mutable std::mutex fLock;
  std::vector<BRFindSimilarResultsGroup*> fGroups;  // one reference each
};
