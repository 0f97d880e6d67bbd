// The single-photo view's document cache: stores, look-ups, eviction by store order against the
// limit, and the clear of purgeable entries one interval after the views were left.
#include "BRDetailViewCache.h"

#include <mutex>

#include <algorithm>

#include "PCStackDocCtrlr.h"
#include "QVImage.h"

// Keeps loaded photo documents and their controllers under one reader-writer lock, each entry
// owning a reference to both objects. A store stamps the entry with a rising sequence number and
// then calls reduce, which drops the lowest numbers until the estimated weight fits the limit.
// Look-ups take the shared lock and hand out fresh references, so an entry may be evicted while a
// caller still uses its document. A single-shot timer clears the purgeable entries after the views
// are left, unless it is cancelled first.
BRDetailViewCache::BRDetailViewCache() {
  fClearTimer.setObjectName(QStringLiteral("mClearTimer"));
  fClearTimer.setSingleShot(true);
  connect(&fClearTimer, &QTimer::timeout, this, [this] {
    // A cancel from another thread stops the timer only through a queued signal. A timeout that
    // comes before that signal is held back by this flag.
    if (fClearAllowed.load()) clear();
  });
  connect(this, &BRDetailViewCache::scheduleReduce, this, &BRDetailViewCache::onScheduleReduce, Qt::QueuedConnection);
  connect(this, &BRDetailViewCache::cancelClearTimerSignal, this, &BRDetailViewCache::onCancelClearTimer,
          Qt::QueuedConnection);
}

// Releases the entries' references; documents and controllers that callers still hold live on.
BRDetailViewCache::~BRDetailViewCache() {
  std::unique_lock<std::shared_mutex> hold(fLock);
  for (Entry& entry : fMap) releaseEntry(entry);
  fMap.clear();
}

BRDetailViewCache* BRDetailViewCache::sharedInstance() {
  // Lives until the process ends: holders keep references, and no exit order frees it under them.
  static BRDetailViewCache* cache = new BRDetailViewCache();
  return cache;
}

// 1,610,612,736 bytes give 1536 MB, and less than one whole megabyte gives 0. Lowering the limit
// evicts nothing by itself; the next reduce applies it. At 0, the starting value, a reduce keeps
// just the spared key.
void BRDetailViewCache::setLimit(int64_t bytes) {
  const int64_t mb = bytes / 1048576;  // truncates toward zero
  fLimitMB.store(int(std::clamp<int64_t>(mb, 0, INT32_MAX)));
}

void BRDetailViewCache::releaseEntry(Entry& entry) {
  if (entry.doc) QVDocRelease(entry.doc);
  if (entry.docCtrlr) entry.docCtrlr->Release();
  entry.doc = nullptr;
  entry.docCtrlr = nullptr;
}

int BRDetailViewCache::weightOf(QVDocRef doc, bool fullSize) {
  const int fixed = fullSize ? kFullWeightMB : kWeightMB;
  // A document larger than the estimate weighs what its pixels take, so that big photos cannot
  // hold several times the budget.
  QVImageRef best = doc ? QVDocGetBestPreview(doc) : nullptr;
  if (!best) return fixed;
  // Widened to 64 bits before multiplying. A row of 64,000 bytes times 6000 rows is 384,000,000
  // bytes, rounded up to 367 MB: more than the 300 of a normal entry, but a full-size one still
  // weighs its fixed 500.
  const int64_t bytes = int64_t(QVImageGetRowBytes(best)) * int64_t(QVImageGetHeight(best));
  const int64_t mb = (bytes + 1048575) / 1048576;
  return int(std::max<int64_t>(fixed, std::min<int64_t>(mb, INT32_MAX / 4)));
}

void BRDetailViewCache::store(const QVExploreKey& key, QVDocRef doc, bool settingsBurned, ImageType type, int stamp,
                              PCStackDocCtrlr* docCtrlr, bool fullSize, bool displayProfileApplied) {
  // One of the two objects is enough for an entry. With neither, the map is left as it is and only
  // the reduce below runs.
  if (doc || docCtrlr) {
    // Worked out before the lock is taken, so that other threads are not held up meanwhile.
    const int weight = weightOf(doc, fullSize);
    std::unique_lock<std::shared_mutex> hold(fLock);
    // References first: storing the same objects again never frees them.
    if (doc) QVDocRetain(doc);
    if (docCtrlr) docCtrlr->AddRef();
    auto it = fMap.find(key);
    if (it != fMap.end())
      releaseEntry(*it);
    else
      it = fMap.insert(key, Entry());
    // Replacing an entry also makes it the newest, while its purgeable flag, which is not set
    // here, carries over from the old one.
    it->sequence = fStoreCounter.fetch_add(1) + 1;
    it->stamp = stamp;
    it->doc = doc;
    it->settingsBurned = settingsBurned;
    it->docCtrlr = docCtrlr;
    it->imageType = type;
    it->fullSize = fullSize;
    it->displayProfileApplied = displayProfileApplied;
    it->weightMB = weight;
  }
  // Outside the block above because reduce takes the same lock, and a shared_mutex must not be
  // locked twice by one thread.
  reduce(key);
}

void BRDetailViewCache::store(const QVExploreKey& key, QVDocRef doc, bool settingsBurned, int stamp,
                              PCStackDocCtrlr* docCtrlr, bool fullSize) {
  store(key, doc, settingsBurned, fullSize ? kFullSize : kNone, stamp, docCtrlr, fullSize, false);
}

// An entry made here has no document and sequence 0, below any stored one, so a reduce evicts it
// first. Until then it counts as 300 MB.
void BRDetailViewCache::storePurgeable(const QVExploreKey& key, bool purgeable) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.find(key);
  if (it == fMap.end()) it = fMap.insert(key, Entry());
  it->purgeable = purgeable;
}

// The outputs are overwritten without a release, so the caller passes pointers that own nothing,
// and sets them to null beforehand to tell an absent key.
void BRDetailViewCache::get(const QVExploreKey& key, QVDocRef& doc, bool& settingsBurned, int& stamp,
                            PCStackDocCtrlr*& docCtrlr, ImageType& type, bool& displayProfileApplied) {
  settingsBurned = false;
  std::shared_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.constFind(key);
  if (it == fMap.constEnd()) return;
  // The reference is taken while the lock is held; otherwise a remove on another thread could free
  // the document first.
  doc = it->doc ? QVDocRetain(it->doc) : nullptr;
  docCtrlr = it->docCtrlr;
  if (docCtrlr) docCtrlr->AddRef();
  settingsBurned = it->settingsBurned;
  stamp = it->stamp;
  type = it->imageType;
  displayProfileApplied = it->displayProfileApplied;
}

void BRDetailViewCache::get(const QVExploreKey& key, QVDocRef& doc, bool& settingsBurned, int& stamp,
                            PCStackDocCtrlr*& docCtrlr, bool& fullSize) {
  // Stays kNone for an absent key, which makes fullSize false.
  ImageType type = kNone;
  bool applied = false;
  get(key, doc, settingsBurned, stamp, docCtrlr, type, applied);
  fullSize = type == kFullSize;
}

// Releases the document by hand; the controller is left to its QVRef member.
BRDetailViewCache::EntryCopy::~EntryCopy() {
  if (doc) QVDocRelease(doc);
}

void BRDetailViewCache::get(const QVExploreKey& key, EntryCopy& out) {
  PCStackDocCtrlr* ctrlr = nullptr;
  get(key, out.doc, out.settingsBurned, out.stamp, ctrlr, out.type, out.displayProfileApplied);
  out.docCtrlr = QVRef<PCStackDocCtrlr>(ctrlr);
}

// Reports the fullSize flag given to store, whereas contains compares the image type with
// kFullSize. The longer store takes the two separately, so they can differ. No reference is taken.
bool BRDetailViewCache::getMetadata(const QVExploreKey& key, bool& settingsBurned, bool& fullSize) {
  settingsBurned = fullSize = false;
  std::shared_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.constFind(key);
  if (it == fMap.constEnd()) return false;
  settingsBurned = it->settingsBurned;
  fullSize = it->fullSize;
  return true;
}

bool BRDetailViewCache::contains(const QVExploreKey& key) {
  std::shared_lock<std::shared_mutex> hold(fLock);
  return fMap.contains(key);
}

bool BRDetailViewCache::contains(const QVExploreKey& key, ImageType& type) {
  type = kNone;
  std::shared_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.constFind(key);
  if (it == fMap.constEnd()) return false;
  type = it->imageType;
  return true;
}

bool BRDetailViewCache::contains(const QVExploreKey& key, bool& fullSize) {
  ImageType type = kNone;
  const bool present = contains(key, type);
  fullSize = present && type == kFullSize;
  return present;
}

void BRDetailViewCache::remove(const QVExploreKey& key) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.find(key);
  if (it == fMap.end()) return;
  releaseEntry(*it);
  fMap.erase(it);
}

// The document stays cached without its controller, and the entry keeps its place in the store
// order.
void BRDetailViewCache::clearDocCtrlr(const QVExploreKey& key) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  auto it = fMap.find(key);
  if (it == fMap.end() || !it->docCtrlr) return;
  it->docCtrlr->Release();
  it->docCtrlr = nullptr;
}

void BRDetailViewCache::clear() {
  std::unique_lock<std::shared_mutex> hold(fLock);
  for (auto it = fMap.begin(); it != fMap.end();) {
    if (it->purgeable) {
      releaseEntry(*it);
      // erase returns the next entry, so the loop must not advance the iterator as well.
      it = fMap.erase(it);
    } else {
      ++it;
    }
  }
}

// Example: with a limit of 1000, A of 300, B of 500 and C of 300 MB stored in that order and C
// spared, the total is 1100; evicting A brings it to 800 and B stays.
void BRDetailViewCache::reduce(const QVExploreKey& spared) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  if (fMap.isEmpty()) return;
  struct Candidate {
    QVExploreKey key;
    int sequence;
    int weight;
  };
  QList<Candidate> order;
  int64_t total = 0;
  for (auto it = fMap.cbegin(); it != fMap.cend(); ++it) {
    order.append({it.key(), it->sequence, it->doc ? it->weightMB : kWeightMB});
    total += order.back().weight;
  }
  std::sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) { return a.sequence > b.sequence; });
  const int64_t limit = fLimitMB.load();
  while (total > limit && !order.isEmpty()) {
    const Candidate oldest = order.takeLast();
    // The spared entry's weight stays in the total, so one document heavier than the limit pushes
    // out the others and remains alone.
    if (oldest.key == spared) continue;
    auto it = fMap.find(oldest.key);
    if (it == fMap.end()) continue;
    releaseEntry(*it);
    fMap.erase(it);
    total -= oldest.weight;
  }
}

// Call this on the cache's own thread, as a QTimer can be started only there. A second call
// restarts the interval.
void BRDetailViewCache::startClearTimer() {
  fClearAllowed.store(true);
  fClearTimer.start(fClearInterval);
}

void BRDetailViewCache::cancelClearTimer() {
  // The flag takes effect at once on the calling thread; the signal then stops the timer on the
  // cache's thread.
  fClearAllowed.store(false);
  emit cancelClearTimerSignal();
}

int BRDetailViewCache::count() const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  return int(fMap.size());
}

int BRDetailViewCache::totalWeightMB() const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  int total = 0;
  // The same rule as in reduce: an entry without a document counts 300 MB whatever weight was
  // stored with it.
  for (const Entry& entry : fMap) total += entry.doc ? entry.weightMB : kWeightMB;
  return total;
}

QList<QVExploreKey> BRDetailViewCache::keys() const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  return fMap.keys();
}
