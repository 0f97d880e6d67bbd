// The brackets of one HDR merge.
#include "BRHDRItems.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "BRHDRItem.h"
#include "QVLog.h"
#include "QVOpenCVModule.h"
#include "QVRawFileSet.h"
#include "QVRawMergeHDR.h"

// Keeps the brackets in two views of the same objects: a list sorted by exposure, which holds the
// references, and a map by key, which only points at them. Loading fills both through add and
// picks a key frame; callers may then move the key frame or the base mark. merge reads those
// choices, prepares the enabled brackets' pixels in parallel, places them in a raw file set kept
// between calls and copies the merger's output into members. It has to follow loading, as it needs
// an enabled bracket and a key frame.
BRHDRItems::BRHDRItems() = default;

BRHDRItems::~BRHDRItems() {
  // The set was filled from pointers into the brackets' pixels, so it goes before the brackets are
  // released.
  fRawFileSet.reset();
  for (BRHDRItem* item : fItems) item->Release();
  fItems.clear();
  fItemsByKey.clear();
}

void BRHDRItems::add(BRHDRItem* item) {
  if (!item) return;
  item->AddRef();
  // The list must stay sorted: loadFromKeys takes the front as the darkest and calcKeyFrame takes
  // the middle by position. With -2, 0 and 2 in the list, another 0 goes in at index 1, ahead of
  // the older 0.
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
    // The front is the darkest bracket so far, not the first loaded, so the bracket compared
    // against changes when a darker one arrives. The first valid bracket goes in unchecked.
    if (fItems.empty() || fItems.front()->canUseItem(item.get())) add(item.get());
  }
  // With nothing loaded this sets the empty key and marks nothing, and the answer is still 0, so
  // callers have to check the count themselves.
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
  // Three brackets give (3 + 1) / 2 - 1 = 1, the middle one; four give 5 / 2 - 1 = 1 in whole
  // numbers, the darker of the middle two. Zero would give -1, hence the early return above.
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
  // The marks go before the lookup, so a key without a bracket leaves no base exposure at all and
  // baseExposureItem then answers null.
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

void BRHDRItems::cancelCB(QVProgressRef, void* context, bool cancelled) {
  // The flag is merge's local variable, polled by its workers while this may run on another
  // thread, so it is written atomically. Relaxed order is enough because no other data is handed
  // over with it.
  if (context) __atomic_store_n(static_cast<bool*>(context), cancelled, __ATOMIC_RELAXED);
}

void BRHDRItems::clearRawImages() {
  for (BRHDRItem* item : fItems) item->clearRawImage();
}

int BRHDRItems::merge(QVProgressRef progress, bool fullSize) {
  // Starts from the progress's present state, so a cancel already asked for counts too.
  bool cancel = progress && QVProgressGetCancel(progress);
  if (progress) QVProgressAddCancelCB(progress, cancelCB, &cancel);
  // Takes the callback off on every return path. It is declared after cancel and therefore
  // destroyed first, so the callback is gone before the flag it writes to.
  struct CancelRemover {
    QVProgressRef progress;
    bool* flag;
    ~CancelRemover() {
      if (progress) QVProgressRemoveCancelCB(progress, BRHDRItems::cancelCB, flag);
    }
  } remover{progress, &cancel};

  std::vector<BRHDRItem*> enabled;
  for (BRHDRItem* item : fItems)
    if (item->enabled()) enabled.push_back(item);
  if (enabled.empty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  BRHDRItem* keyFrame = keyFrameItem();
  if (!keyFrame) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  // Pixels of the other size go first; each bracket's are made on a thread of its own.
  for (BRHDRItem* item : enabled)
    if (item->hasRawImage() && fRawFileSet && fRawFileSetFullSize != fullSize) item->clearRawImage();
  // Sized before the threads start and never resized while they run: each worker writes only its
  // own slot, so no lock is needed.
  std::vector<int> codes(enabled.size(), 0);
  {
    std::vector<std::thread> workers;
    for (size_t i = 0; i < enabled.size(); ++i)
      workers.emplace_back([&, i] { codes[i] = enabled[i]->prepareForMerge(fullSize, &cancel); });
    // All workers are joined before any result is looked at, since they use codes, enabled and
    // cancel by reference and an earlier return would destroy these under them.
    for (std::thread& worker : workers) worker.join();
  }
  // Cancel is tested ahead of the codes, so a bracket that stopped because of it is answered as
  // 1007 and not logged as a failure.
  if (__atomic_load_n(&cancel, __ATOMIC_RELAXED)) return 1007;
  for (int code : codes)
    if (code != 0) {
      QV_LOG_EVENT(code);
      return code;
    }

  // The same brackets as the last merge keep its set (and the shifts found for it).
  const bool sameBrackets = fRawFileSet && fSetItems == enabled;
  if (!sameBrackets) {
    fRawFileSet = std::make_unique<QVRawFileSet>();
    fSetItems = enabled;
  }
  int32_t keyIndex = -1;
  for (size_t i = 0; i < enabled.size(); ++i) {
    BRHDRItem* item = enabled[i];
    const int32_t position = static_cast<int32_t>(i);
    // A kept set only gets new pixels and sizes at each position; a new one is built up in
    // exposure order with the exposure values. Positions in the set therefore equal indexes in
    // enabled, which keyIndex and the base index rely on.
    const bool placed = sameBrackets ? fRawFileSet->setImageData(position, item->rawImagePixels().data(),
                                                                 item->proxyWidth(), item->proxyHeight())
                                     : fRawFileSet->add(item->rawImagePixels().data(), item->proxyWidth(),
                                                        item->proxyHeight(), item->exposureValue());
    if (!placed) {
      QV_LOG_EVENT(1005);
      // A partly filled set must not stay: fSetItems already equals enabled, so the next merge
      // would take it for a complete one.
      fRawFileSet.reset();
      fSetItems.clear();
      return 1005;
    }
    if (item->baseExposure() && fRawFileSet->baseIndex() < 0) fRawFileSet->setBaseIndex(position);
    if (item == keyFrame) keyIndex = position;
  }
  if (sameBrackets) {
    // A kept set still has the last merge's base index, and the marks may have moved since, so it
    // is cleared and worked out again; the first marked bracket wins, as in the loop above.
    fRawFileSet->setBaseIndex(-1);
    for (size_t i = 0; i < enabled.size(); ++i)
      if (enabled[i]->baseExposure()) {
        fRawFileSet->setBaseIndex(static_cast<int32_t>(i));
        break;
      }
  }
  fRawFileSetFullSize = fullSize;

  QVRawMergeHDR merger;
  merger.setGhostLevel(fDeghostingLevel);
  merger.setAlign(fAlign);
  merger.setKeyFrameIndex(keyIndex);
  merger.setCancelPtr(&cancel);
  // For a shorter side of 1000, log2(62.5) is 5.96, so 5 bits and shifts of up to 31 pixels; 4000
  // gives 7 and is held to 6. Without the OpenCV calls the answer is false.
  merger.setAligner([](int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width, int32_t height,
                       std::vector<std::array<int32_t, 2>>& shifts) {
    // Pyramid levels down to planes of about 16 pixels a side (shifts of up to 2^bits - 1 pixels).
    const int32_t bits = std::clamp(static_cast<int32_t>(std::floor(std::log2(std::min(width, height) / 16.0))), 1, 6);
    const QVOpenCVCalls* calls = QVOpenCVModule::calls();
    return calls && calls->alignExposures(count, reference, planes, width, height, bits, shifts);
  });
  uint16_t* merged = merger.mergeSet(*fRawFileSet, !fullSize);
  if (!merged) {
    const int code = merger.lastCode() != 0 ? merger.lastCode() : 1002;
    QV_LOG_EVENT(code);
    return code;
  }
  const int32_t width = fRawFileSet->entry(0).width;
  const int32_t height = fRawFileSet->entry(0).height;
  // The members change only from here on, so a failed merge leaves the previous result whole. The
  // product is taken in size_t because 30000 x 30000 x 3 samples would not fit 32 signed bits.
  fMerged.assign(merged, merged + static_cast<size_t>(width) * height * 3);
  QVRawMergeHDR::freePixels(merged);
  fMergedWidth = width;
  fMergedHeight = height;
  // Stored on the bracket because its createFullSizeDoc needs this exposure to scale the merged
  // samples back to the base's white.
  keyFrame->setMergeExposure(merger.mergeExposure());
  fGhostShare = merger.ghostShare();
  if (!fullSize) fGhost = merger.ghostBuffer();
  return 0;
}
