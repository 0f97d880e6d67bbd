// Core objects: reference counts (also raced from several threads), containers that hold
// core objects through the core callbacks, the atomic counters and the intrusive list.
#include <gtest/gtest.h>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CBaseCore.h"
#include "CBaseList.h"
#include "QVBase.h"
#include "ZelkTestSupport.h"

namespace {

// A core object that counts its own deletion.
class Probe : public CBaseCore {
 public:
  explicit Probe(std::atomic<int>* deleted) : fDeleted(deleted) {}
  ~Probe() override { fDeleted->fetch_add(1); }

 private:
  std::atomic<int>* fDeleted;
};

}  // namespace

TEST(CoreObject, CountStartsAtOneAndTheLastReleaseDeletes) {
  std::atomic<int> deleted{0};
  auto* probe = new Probe(&deleted);
  EXPECT_EQ(probe->RefCount(), 1);
  EXPECT_EQ(probe->AddRef(), 2);
  EXPECT_EQ(probe->Release(), 1);
  EXPECT_EQ(deleted.load(), 0);
  EXPECT_EQ(probe->Release(), 0);
  EXPECT_EQ(deleted.load(), 1);
  EXPECT_EQ(CBaseCore::Initialize(5), 0);
}

TEST(CoreObject, RetainsAndReleasesFromManyThreadsDeleteExactlyOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::atomic<int> deleted{0};
    auto* probe = new Probe(&deleted);
    for (int t = 0; t < kThreads; ++t) probe->AddRef();  // one reference per thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([probe] {
        for (int i = 0; i < kRounds; ++i) {
          probe->AddRef();
          probe->Release();
        }
        probe->Release();
      });
    }
    for (auto& th : threads) th.join();
    ASSERT_EQ(deleted.load(), 0);
    EXPECT_EQ(probe->RefCount(), 1);
    probe->Release();
    ASSERT_EQ(deleted.load(), 1);
  }
}

TEST(CoreObject, ArrayWithCoreCallbacksHoldsOneReferenceAndMatchesByIdentity) {
  std::atomic<int> deleted{0};
  auto* a = new Probe(&deleted);
  auto* b = new Probe(&deleted);  // same contents, a different object
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks());
  CFArrayAppendValue(array, a);
  CFArrayAppendValue(array, b);
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_EQ(b->RefCount(), 2);
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(array, CFRangeMake(0, 2), b), 1);
  EXPECT_TRUE(CFArrayContainsValue(array, CFRangeMake(0, 1), a));
  EXPECT_FALSE(CFArrayContainsValue(array, CFRangeMake(0, 1), b));

  CFArrayRemoveValueAtIndex(array, 0);
  EXPECT_EQ(a->RefCount(), 1);
  a->Release();
  EXPECT_EQ(deleted.load(), 1);

  b->Release();  // the array's reference keeps it
  EXPECT_EQ(deleted.load(), 1);
  CFRelease(array);
  EXPECT_EQ(deleted.load(), 2);
}

TEST(CoreObject, DictionaryWithCoreValueCallbacksHoldsOneReferencePerValue) {
  std::atomic<int> deleted{0};
  auto* a = new Probe(&deleted);
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, QVUtilsGetDictionaryValueCallbacks());
  CFDictionarySetValue(dict, CFSTR("one"), a);
  CFDictionarySetValue(dict, CFSTR("two"), a);
  EXPECT_EQ(a->RefCount(), 3);
  CFDictionaryRemoveValue(dict, CFSTR("one"));
  EXPECT_EQ(a->RefCount(), 2);
  a->Release();
  CFRelease(dict);
  EXPECT_EQ(deleted.load(), 1);
}

TEST(CoreObject, AtomicCountersReturnTheNewValueUnderContention) {
  int32_t counter = 0;
  EXPECT_EQ(QVUtilsAtomicIncrement32(&counter), 1);
  EXPECT_EQ(QVUtilsAtomicDecrement32(&counter), 0);
  EXPECT_EQ(QVUtilsAtomicDecrement32(&counter), -1);
  counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < 10000; ++i) {
        QVUtilsAtomicIncrement32(&counter);
        if (i % 2 == 0) QVUtilsAtomicDecrement32(&counter);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(__atomic_load_n(&counter, __ATOMIC_SEQ_CST), 20000);
}

TEST(CoreObject, AtomicCounterWithoutACounterIsRefused) {
  zelktest::LogCapture log;
  EXPECT_EQ(QVUtilsAtomicIncrement32(nullptr), 0);
  EXPECT_EQ(QVUtilsAtomicDecrement32(nullptr), 0);
  EXPECT_EQ(log.Count("Event (1005)"), 2);
}

namespace {

std::vector<CBaseNode*> Walk(const CBaseList& list) {
  std::vector<CBaseNode*> nodes;
  for (CBaseNode* n = list.First(); n; n = n->fNext) nodes.push_back(n);
  return nodes;
}

}  // namespace

TEST(CoreList, EmptyListPopsNothing) {
  CBaseList list;
  EXPECT_EQ(list.PopFront(), nullptr);
  EXPECT_EQ(list.PopBack(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
}

TEST(CoreList, PushRemoveAndPopKeepLinksAndCount) {
  CBaseNode a, b, c;
  CBaseList list;
  list.PushBack(&b);
  list.PushFront(&a);
  list.PushBack(&c);
  EXPECT_EQ(Walk(list), (std::vector<CBaseNode*>{&a, &b, &c}));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Last(), &c);
  EXPECT_TRUE(a.fInList && b.fInList && c.fInList);
  EXPECT_EQ(c.fPrev, &b);

  list.Remove(&a);  // the first of three: the second becomes first
  EXPECT_EQ(list.First(), &b);
  EXPECT_EQ(b.fPrev, nullptr);
  EXPECT_FALSE(a.fInList);
  EXPECT_EQ(a.fNext, nullptr);
  EXPECT_EQ(list.Count(), 2);

  list.Remove(&c);  // the last: its previous node becomes last
  EXPECT_EQ(list.Last(), &b);
  EXPECT_EQ(b.fNext, nullptr);

  list.Remove(&b);  // the only node
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Count(), 0);

  list.PushBack(&a);
  list.PushBack(&b);
  list.PushBack(&c);
  list.Remove(&b);  // from the middle
  EXPECT_EQ(Walk(list), (std::vector<CBaseNode*>{&a, &c}));
  EXPECT_EQ(c.fPrev, &a);
  EXPECT_EQ(list.PopBack(), &c);
  EXPECT_EQ(list.PopFront(), &a);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(a.fInList || c.fInList);
}
