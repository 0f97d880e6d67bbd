// Result views: the flat key vector and its lazily built index.
#include "QVExploreResultView.h"

#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"

namespace {

// Keeps a search's answer as a vector of catalogue ids behind a mutex and wraps them into keys on
// the way out. Positions are found through a hash index built at the first look-up; changes that
// move or replace ids mark it stale, while an append extends it. The mutex is not recursive, so
// keyAt, indexOf, contains and ids must not be called with it held. Reading items and ordering ids
// happen outside the lock, on a key or a copy of the vector.
QVExploreKey ViewKey(int64_t id) { return QVExploreKey(QVExploreService::kKeyOrigin, id); }

bool ViewOwnKey(const QVExploreKey& key) { return key.origin() == QVExploreService::kKeyOrigin && key.identifier() > 0; }

}  // namespace

int QVExploreResultView::count() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fIds.size());
}

QVExploreKey QVExploreResultView::keyAt(int index) const {
  std::lock_guard<std::mutex> hold(fLock);
  if (index < 0 || size_t(index) >= fIds.size()) return QVExploreKey();
  return ViewKey(fIds[size_t(index)]);
}

int QVExploreResultView::itemAtCopy(int index, int32_t flags, QVExploreBaseItem** outItem) const {
  if (!outItem) return 1005;
  *outItem = nullptr;
  // keyAt releases the lock before the service reads the item, and its invalid key stands for an
  // index out of range.
  const QVExploreKey key = keyAt(index);
  if (!key.isValid()) return 1005;
  return QVExploreService::sharedInstance()->readCopy(key, flags, outItem);
}

QList<QVExploreKey> QVExploreResultView::keys() const {
  std::lock_guard<std::mutex> hold(fLock);
  QList<QVExploreKey> out;
  out.reserve(qsizetype(fIds.size()));
  for (int64_t id : fIds) out.append(ViewKey(id));
  return out;
}

// The caller must hold fLock, since this const method rewrites the mutable index.
void QVExploreResultView::indexLocked() const {
  if (fIndexed) return;
  fIndex.clear();
  fIndex.reserve(fIds.size());
  // emplace keeps the first entry, so if an id came twice, as in 5, 9, 5, look-ups of 5 would give
  // position 0.
  for (size_t k = 0; k < fIds.size(); ++k) fIndex.emplace(fIds[k], int(k));
  fIndexed = true;
}

bool QVExploreResultView::contains(const QVExploreKey& key) const { return indexOf(key) >= 0; }

int QVExploreResultView::indexOf(const QVExploreKey& key) const {
  // Only the identifier is indexed, so a key of another origin with the same number has to be
  // turned away first.
  if (!ViewOwnKey(key)) return -1;
  std::lock_guard<std::mutex> hold(fLock);
  indexLocked();
  auto it = fIndex.find(key.identifier());
  return it == fIndex.end() ? -1 : it->second;
}

int QVExploreResultView::sort(const QVExploreSortParams* sort) {
  std::vector<int64_t> ids = this->ids();
  const int rc = QVExploreService::sharedInstance()->sortIds(sort, &ids);
  if (rc != 0) return rc;
  std::lock_guard<std::mutex> hold(fLock);
  fIds = std::move(ids);
  fIndexed = false;
  ++fRevision;
  return 0;
}

QVExploreResultView* QVExploreResultView::sortedCopy(const QVExploreSortParams* sort, int* outRc,
                                                     uint64_t* outRevision) const {
  std::vector<int64_t> ids;
  std::unordered_map<int64_t, int64_t> grouped;
  uint64_t revision = 0;
  {
    // Ids, pairs and revision are copied under one hold so that they describe the same state; the
    // caller can later compare the revision with the view's to see whether it has changed.
    std::lock_guard<std::mutex> hold(fLock);
    ids = fIds;
    grouped = fGroupedJpg;
    revision = fRevision;
  }
  if (outRevision) *outRevision = revision;
  QVExploreService* service = QVExploreService::sharedInstance();
  const int rc = service ? service->sortIds(sort, &ids) : 1063;
  if (outRc) *outRc = rc;
  if (rc != 0) return nullptr;
  auto* copy = new QVExploreResultView();
  // assign raises the new view's own counter from 0 to 1, so that counter has no relation to
  // outRevision.
  copy->assign(std::move(ids), std::move(grouped));
  return copy;
}

uint64_t QVExploreResultView::revision() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fRevision;
}

void QVExploreResultView::add(const QVExploreKey& key) {
  if (!ViewOwnKey(key) || contains(key)) return;
  std::lock_guard<std::mutex> hold(fLock);
  fIds.push_back(key.identifier());
  // An append moves no other id, so a built index stays right with one more entry: after three ids
  // the new one is at position 3.
  if (fIndexed) fIndex.emplace(key.identifier(), int(fIds.size() - 1));
  ++fRevision;
}

void QVExploreResultView::remove(const QVExploreKey& key) {
  const int at = indexOf(key);
  if (at < 0) return;
  std::lock_guard<std::mutex> hold(fLock);
  fIds.erase(fIds.begin() + at);
  fGroupedJpg.erase(key.identifier());
  // Ids behind the removed one move down: taking 7 out of 4, 7, 9 puts 9 at position 1, so the
  // index must be rebuilt.
  fIndexed = false;
  ++fRevision;
}

void QVExploreResultView::rekey(const QVExploreKey& from, const QVExploreKey& to) {
  const int at = indexOf(from);
  if (at < 0 || !ViewOwnKey(to)) return;
  std::lock_guard<std::mutex> hold(fLock);
  fIds[size_t(at)] = to.identifier();
  fIndexed = false;
  ++fRevision;
}

QVExploreKey QVExploreResultView::groupedJpgKeyForRawKey(const QVExploreKey& raw) const {
  if (!ViewOwnKey(raw)) return QVExploreKey();
  std::lock_guard<std::mutex> hold(fLock);
  auto it = fGroupedJpg.find(raw.identifier());
  return it == fGroupedJpg.end() ? QVExploreKey() : ViewKey(it->second);
}

int QVExploreResultView::offlineMatches() const {
  int offline = 0;
  // ids() returns a copy, so the view is not locked while the service counts.
  QVExploreService::sharedInstance()->countOffline(ids(), &offline);
  return offline;
}

void QVExploreResultView::assign(std::vector<int64_t>&& ids, std::unordered_map<int64_t, int64_t>&& groupedJpg) {
  std::lock_guard<std::mutex> hold(fLock);
  fIds = std::move(ids);
  fGroupedJpg = std::move(groupedJpg);
  fIndexed = false;
  ++fRevision;
}

std::vector<int64_t> QVExploreResultView::ids() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fIds;
}
