// The result of a catalogue search: keys in display order in one flat vector, items read only
// when asked. Counted; QVExploreResultSet is the same object under the name the grid uses.
#pragma once

#include <QList>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVExploreBaseItem;
class QVExploreSortParams;

class QVExploreResultView : public CBaseCore {
 public:
  QVExploreResultView() = default;

  int count() const;
  QVExploreKey keyAt(int index) const;
  // The item at index, read now with flags (QVExploreService::kRead*), one reference: 0, 1005
  // for an index outside the view, or the read's code.
  int itemAtCopy(int index, int32_t flags, QVExploreBaseItem** outItem) const;
  QList<QVExploreKey> keys() const;
  bool contains(const QVExploreKey& key) const;
  int indexOf(const QVExploreKey& key) const;
  // Orders the keys again: 0, or the catalogue's code (the view unchanged).
  int sort(const QVExploreSortParams* sort);
  // A new view (one reference) holding these keys in the order of sort, this view untouched: the
  // keys are copied under the view's lock and ordered outside it. outRevision is the revision
  // copied. Null with the catalogue's code in outRc when the order cannot be read.
  QVExploreResultView* sortedCopy(const QVExploreSortParams* sort, int* outRc, uint64_t* outRevision) const;
  // Counts every change of the keys (add, remove, rekey, assign, sort).
  uint64_t revision() const;
  // Appends a key (nothing when held), takes one out, gives one a new key in place.
  void add(const QVExploreKey& key);
  void remove(const QVExploreKey& key);
  void rekey(const QVExploreKey& from, const QVExploreKey& to);
  // The JPEG shown with a raw of a RAW+JPEG pair (invalid when the raw has none).
  QVExploreKey groupedJpgKeyForRawKey(const QVExploreKey& raw) const;
  bool photoHasGroupedJpg(const QVExploreKey& raw) const { return groupedJpgKeyForRawKey(raw).isValid(); }
  // How many of the keys lie on volumes that are not mounted now.
  int offlineMatches() const;

  // The search fills a view in one step (ids of this catalogue, in order).
  void assign(std::vector<int64_t>&& ids, std::unordered_map<int64_t, int64_t>&& groupedJpg);
  std::vector<int64_t> ids() const;

 protected:
  ~QVExploreResultView() override = default;

 private:
  void indexLocked() const;

  mutable std::mutex fLock;
  std::vector<int64_t> fIds;                              // guarded by fLock
  std::unordered_map<int64_t, int64_t> fGroupedJpg;       // guarded by fLock
  mutable std::unordered_map<int64_t, int> fIndex;        // guarded by fLock; built on first use
  mutable bool fIndexed = false;                          // guarded by fLock
  uint64_t fRevision = 0;                                 // guarded by fLock
};

using QVExploreResultSet = QVExploreResultView;
