// The mask bug selector stand-in.
#include "QVImagingBugModelSelector.h"

#include <atomic>

#include "QVStandInResults.h"

// Keeps one copied CFDictionary behind a counted handle. Create starts it with one reference and
// no dictionary, Init swaps a copy in, and the last Release frees both. Two process-wide counters
// follow the live handles and the successful fills.
struct __QVImagingBugModelSelector {
  std::atomic<int32_t> references{1};
  std::atomic<CFDictionaryRef> dict{nullptr};
};

namespace {

std::atomic<int32_t> gBugSelectorsLive{0};
std::atomic<int32_t> gBugSelectorsFilled{0};

}  // namespace

QVImagingBugModelSelectorRef QVImagingBugModelSelectorCreate(void) {
  if (QVStandInResults::forced(QStringLiteral("QVImagingBugModelSelectorCreate")) != 0) return nullptr;
  ++gBugSelectorsLive;
  return new __QVImagingBugModelSelector();
}

void QVImagingBugModelSelectorRetain(QVImagingBugModelSelectorRef selector) {
  if (selector) ++selector->references;
}

void QVImagingBugModelSelectorRelease(QVImagingBugModelSelectorRef selector) {
  // Only the call that takes the count to zero goes on: after Create and one Retain the count is
  // 2, so the first Release leaves 1 and returns.
  if (!selector || --selector->references != 0) return;
  if (CFDictionaryRef dict = selector->dict.exchange(nullptr)) CFRelease(dict);
  delete selector;
  --gBugSelectorsLive;
}

int QVImagingBugModelSelectorInitWithDictionary(QVImagingBugModelSelectorRef selector, CFDictionaryRef dict) {
  if (!selector || !dict) return 1005;
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVImagingBugModelSelectorInitWithDictionary")))
    return forced;
  // Copying before the swap means a failed copy returns 1002 with the old dictionary still held.
  CFDictionaryRef copy = CFDictionaryCreateCopy(kCFAllocatorDefault, dict);
  if (!copy) return 1002;
  if (CFDictionaryRef old = selector->dict.exchange(copy)) CFRelease(old);
  // A refill of the same selector counts again, and a release never lowers this.
  ++gBugSelectorsFilled;
  return 0;
}

CFDictionaryRef QVImagingBugModelSelectorGetDictionary(QVImagingBugModelSelectorRef selector) {
  return selector ? selector->dict.load() : nullptr;
}

int32_t QVImagingBugModelSelectorLiveCountForTesting(void) { return gBugSelectorsLive.load(); }

int32_t QVImagingBugModelSelectorInitCountForTesting(void) { return gBugSelectorsFilled.load(); }
