// Tests of CFArray, CFDictionary and CFSet: custom retaining callbacks, identity-only
// callbacks, NULL callbacks keyed by pointers, deep equality and descriptions.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace cftest;

namespace {

// A counted object of the kind the core keeps in collections: retain adds a reference,
// equal never matches (identity is the only match).
struct Counted {
  // Starts at 1 for the test's own hold, so a count of 1 means that no collection holds the
  // object.
  std::atomic<int> refs{1};
};

// The callback signature passes const pointers, so the const is cast away to reach the counter.
// The returned pointer is the one the collection stores.
const void* CountedRetain(CFAllocatorRef, const void* v) {
  static_cast<Counted*>(const_cast<void*>(v))->refs++;
  return v;
}
// Only counts down and frees nothing, because the objects live on the tests' stacks.
void CountedRelease(CFAllocatorRef, const void* v) { static_cast<Counted*>(const_cast<void*>(v))->refs--; }
Boolean NeverEqual(const void*, const void*) { return false; }

// The null entry is the description callback; the tests using these tables never describe the
// collection.
const CFArrayCallBacks kCountedArray = {0, CountedRetain, CountedRelease, nullptr, NeverEqual};
const CFDictionaryValueCallBacks kCountedValues = {0, CountedRetain, CountedRelease, nullptr, NeverEqual};

// Used as Int(v).get(), the number lives only until the end of that statement, so a collection has
// to retain it to keep it.
Ref Int(int v) { return Ref(CFNumberCreate(nullptr, kCFNumberIntType, &v)); }

CFComparisonResult CompareNumbers(const void* a, const void* b, void*) {
  return CFNumberCompare(static_cast<CFNumberRef>(a), static_cast<CFNumberRef>(b), nullptr);
}

}  // namespace

// Follows the counts of a and b through each kind of edit. An object's count is 1 plus the number
// of slots that hold it, over all live arrays.
TEST(CFArray, CustomCallbacksRetainAndReleaseValues) {
  Counted a, b;
  {
    Ref arr(CFArrayCreateMutable(nullptr, 0, &kCountedArray));
    auto m = (CFMutableArrayRef)arr.get();
    CFArrayAppendValue(m, &a);
    CFArrayAppendValue(m, &b);
    CFArrayInsertValueAtIndex(m, 0, &b);
    // The array is now [b a b], so a has 1 + 1 and b has 1 + 2.
    EXPECT_EQ(a.refs, 2);
    EXPECT_EQ(b.refs, 3);
    // Identity matches although the equal callback never does.
    EXPECT_TRUE(CFArrayContainsValue(m, CFRangeMake(0, 3), &a));
    EXPECT_EQ(CFArrayGetFirstIndexOfValue(m, CFRangeMake(0, 3), &b), 0);
    EXPECT_EQ(CFArrayGetLastIndexOfValue(m, CFRangeMake(0, 3), &b), 2);
    EXPECT_EQ(CFArrayGetCountOfValue(m, CFRangeMake(0, 3), &b), 2);
    // A distinct object cannot be found: its address differs and the equal callback refuses
    // everything.
    Counted other;
    EXPECT_FALSE(CFArrayContainsValue(m, CFRangeMake(0, 3), &other));

    // The array becomes [a a b]; the new value gains a reference and the displaced one loses its
    // own.
    CFArraySetValueAtIndex(m, 0, &a);  // b -> a
    EXPECT_EQ(a.refs, 3);
    EXPECT_EQ(b.refs, 2);
    {
      // The copy retains its elements too: a fills two slots in each array, so 1 + 2 + 2 = 5, and
      // 3 again once the copy is gone.
      Ref copy(CFArrayCreateCopy(nullptr, m));
      EXPECT_EQ(a.refs, 5);
    }
    EXPECT_EQ(a.refs, 3);
    // Leaves [a b].
    CFArrayRemoveValueAtIndex(m, 0);
    EXPECT_EQ(a.refs, 2);
    const void* replacement[] = {&b, &b, &b};
    // One slot is swapped for three, so the array grows from 2 to 4. The last a goes away, and b
    // has 1 + 4 = 5.
    CFArrayReplaceValues(m, CFRangeMake(0, 1), replacement, 3);  // [b b b b]
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 5);
    CFArrayRemoveAllValues(m);
    EXPECT_EQ(b.refs, 1);
    // Leaves one element inside, so that destroying the array has something to release.
    CFArrayAppendValue(m, &a);
  }
  EXPECT_EQ(a.refs, 1);  // released when the array died
}

// With null callbacks addresses alone count: x, y and z all hold 0, yet y is not counted as x and
// z is not found.
TEST(CFArray, NullCallbacksHoldPlainPointers) {
  int x = 0, y = 0;
  const void* values[] = {&x, &y, &x};
  Ref arr(CFArrayCreate(nullptr, values, 3, nullptr));
  EXPECT_EQ(CFArrayGetCount(as<CFArrayRef>(arr)), 3);
  EXPECT_EQ(CFArrayGetCountOfValue(as<CFArrayRef>(arr), CFRangeMake(0, 3), &x), 2);
  EXPECT_EQ(CFArrayGetValueAtIndex(as<CFArrayRef>(arr), 1), &y);
  int z = 0;
  EXPECT_FALSE(CFArrayContainsValue(as<CFArrayRef>(arr), CFRangeMake(0, 3), &z));
}

// One array goes through all steps, so each expected index depends on the edits before it.
TEST(CFArray, EditingSortingAndSearching) {
  Ref arr(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  auto m = (CFMutableArrayRef)arr.get();
  for (int v : {5, 1, 4, 2, 3}) CFArrayAppendValue(m, Int(v).get());
  CFArraySortValues(m, CFRangeMake(0, 5), CompareNumbers, nullptr);
  std::vector<int> got;
  // A lambda without captures converts to the plain function pointer needed here; the result
  // vector travels through the context argument.
  CFArrayApplyFunction(
      m, CFRangeMake(0, 5),
      [](const void* v, void* ctx) {
        int i = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberIntType, &i);
        static_cast<std::vector<int>*>(ctx)->push_back(i);
      },
      &got);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5}));
  // Equal values match by CFEqual, not identity.
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(m, CFRangeMake(0, 5), Int(4).get()), 3);
  // Binary search needs the range sorted by the same comparator. In [1 2 3 4 5] the value 3 sits
  // at index 2.
  EXPECT_EQ(CFArrayBSearchValues(m, CFRangeMake(0, 5), Int(3).get(), CompareNumbers, nullptr), 2);
  // A value above all others yields the end of the range, the place where it could be inserted.
  EXPECT_EQ(CFArrayBSearchValues(m, CFRangeMake(0, 5), Int(9).get(), CompareNumbers, nullptr), 5);
  // Swapping the ends gives [5 2 3 4 1]; appending its own first two then gives [5 2 3 4 1 5 2].
  CFArrayExchangeValuesAtIndices(m, 0, 4);
  CFArrayAppendArray(m, m, CFRangeMake(0, 2));  // appending from itself
  ASSERT_EQ(CFArrayGetCount(m), 7);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(m, 5), Int(5).get()));
  const void* all[7];
  CFArrayGetValues(m, CFRangeMake(0, 7), all);
  // Compares pointers: the appended element is the very object at index 1, not a copy.
  EXPECT_EQ(all[6], CFArrayGetValueAtIndex(m, 1));
  // Out-of-range access is refused instead of reading past the end.
  EXPECT_EQ(CFArrayGetValueAtIndex(m, 7), nullptr);
  // A bad index must leave the array as it was.
  CFArrayRemoveValueAtIndex(m, 99);
  EXPECT_EQ(CFArrayGetCount(m), 7);
  // An immutable array refuses mutation.
  Ref frozen(CFArrayCreateCopy(nullptr, m));
  CFArrayAppendValue((CFMutableArrayRef)frozen.get(), Int(0).get());
  EXPECT_EQ(CFArrayGetCount(as<CFArrayRef>(frozen)), 7);
}

// Values use the counting callbacks while keys use the normal type callbacks, so "one" is matched
// by its text. Add, replace and set differ in what they do when the key is present or absent.
TEST(CFDictionary, CustomValueCallbacksCountReferences) {
  Counted v1, v2;
  {
    Ref dict(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCountedValues));
    auto m = (CFMutableDictionaryRef)dict.get();
    CFDictionarySetValue(m, CFSTR("one"), &v1);
    CFDictionaryAddValue(m, CFSTR("one"), &v2);  // key present: no change
    EXPECT_EQ(v1.refs, 2);
    EXPECT_EQ(v2.refs, 1);
    CFDictionaryReplaceValue(m, CFSTR("two"), &v2);  // key absent: no change
    EXPECT_FALSE(CFDictionaryContainsKey(m, CFSTR("two")));
    // Set overwrites whatever is there: v1 is released and v2 retained.
    CFDictionarySetValue(m, CFSTR("one"), &v2);
    EXPECT_EQ(v1.refs, 1);
    EXPECT_EQ(v2.refs, 2);
    // The equal callback never matches, so v2 is found by identity alone.
    EXPECT_TRUE(CFDictionaryContainsValue(m, &v2));
    EXPECT_FALSE(CFDictionaryContainsValue(m, &v1));
    CFDictionarySetValue(m, CFSTR("three"), &v1);
    EXPECT_EQ(v1.refs, 2);
    CFDictionaryRemoveValue(m, CFSTR("three"));
    EXPECT_EQ(v1.refs, 1);
    // At the end of the block "one" holds v2 and "four" holds v1, so destroying the dictionary
    // must release both.
    CFDictionarySetValue(m, CFSTR("four"), &v1);
  }
  EXPECT_EQ(v1.refs, 1);
  EXPECT_EQ(v2.refs, 1);
}

// Without callbacks the dictionary neither compares contents nor retains. k1 and k2 both hold 0
// and still count as different keys.
TEST(CFDictionary, NullCallbacksKeyByPointer) {
  int k1 = 0, k2 = 0;
  const char* value = "value";
  Ref dict(CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr));
  auto m = (CFMutableDictionaryRef)dict.get();
  CFDictionarySetValue(m, &k1, value);
  EXPECT_EQ(CFDictionaryGetValue(m, &k1), value);
  EXPECT_EQ(CFDictionaryGetValue(m, &k2), nullptr);
  // Two equal strings at different addresses are different keys.
  Ref a = Str("same"), b = Str("same");
  CFDictionarySetValue(m, a.get(), &k1);
  CFDictionarySetValue(m, b.get(), &k2);
  // The three keys are the address of k1 and the two string objects.
  EXPECT_EQ(CFDictionaryGetCount(m), 3);
  EXPECT_EQ(CFGetRetainCount(a.get()), 1);  // not retained
  const void* found = nullptr;
  // Returns whether the key exists and hands the value out separately, so a stored null could be
  // told from a missing key.
  EXPECT_TRUE(CFDictionaryGetValueIfPresent(m, b.get(), &found));
  EXPECT_EQ(found, &k2);
}

// The key callbacks compare with CFEqual and copy string keys as they go in.
TEST(CFDictionary, TypeCallbacksMatchEqualKeysAndCopyStringKeys) {
  Ref dict(
      CFDictionaryCreateMutable(nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  auto m = (CFMutableDictionaryRef)dict.get();
  Ref key = Mutable("name");
  CFDictionarySetValue(m, key.get(), CFSTR("first"));
  // The key was copied: changing the caller's mutable string does not move the entry.
  CFStringAppend((CFMutableStringRef)key.get(), CFSTR("-changed"));
  EXPECT_EQ(Text(CFDictionaryGetValue(m, CFSTR("name"))), "first");
  // The caller's string now reads "name-changed", and no entry has that key.
  EXPECT_EQ(CFDictionaryGetValue(m, key.get()), nullptr);
  // Numbers as keys: 1 and 1.0 are the same key.
  int one = 1;
  double oneD = 1.0;
  Ref i(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  Ref d(CFNumberCreate(nullptr, kCFNumberDoubleType, &oneD));
  CFDictionarySetValue(m, i.get(), CFSTR("int"));
  // Overwrites the entry made with the integer, so the count is 2 with "name" and the later value
  // wins.
  CFDictionarySetValue(m, d.get(), CFSTR("double"));
  EXPECT_EQ(CFDictionaryGetCount(m), 2);
  EXPECT_EQ(Text(CFDictionaryGetValue(m, i.get())), "double");

  const void* keys[2];
  const void* values[2];
  // The order of entries is not assumed; the loop only requires that keys[n] and values[n] belong
  // together.
  CFDictionaryGetKeysAndValues(m, keys, values);
  for (int n = 0; n < 2; ++n) EXPECT_EQ(CFDictionaryGetValue(m, keys[n]), values[n]);
  CFDictionaryRemoveAllValues(m);
  EXPECT_EQ(CFDictionaryGetCount(m), 0);
}

TEST(CFCollections, DeepEqualityAndDescription) {
  // The array and dictionary retain their members, so the local Refs may go when the lambda
  // returns. Each call builds separate objects, which makes the later equality checks compare
  // contents.
  auto build = [](const char* innerText) {
    Ref inner = Str(innerText);
    Ref n = Int(7);
    const void* items[] = {inner.get(), n.get()};
    Ref arr(CFArrayCreate(nullptr, items, 2, &kCFTypeArrayCallBacks));
    const void* keys[] = {CFSTR("list"), CFSTR("flag")};
    const void* values[] = {arr.get(), kCFBooleanTrue};
    return Ref(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  };
  Ref a = build("x y"), b = build("x y"), c = build("x z");
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(CFEqual(a.get(), b.get()));
  // Equal objects must hash alike, or they could not be found as keys.
  EXPECT_EQ(CFHash(a.get()), CFHash(b.get()));
  EXPECT_FALSE(CFEqual(a.get(), c.get()));
  // Mutability plays no part in equality. Changing the copy afterwards must not reach a.
  Ref mutableCopy(CFDictionaryCreateMutableCopy(nullptr, 0, as<CFDictionaryRef>(a)));
  EXPECT_TRUE(CFEqual(a.get(), mutableCopy.get()));
  CFDictionarySetValue((CFMutableDictionaryRef)mutableCopy.get(), CFSTR("flag"), kCFBooleanFalse);
  EXPECT_FALSE(CFEqual(a.get(), mutableCopy.get()));
  // "flag" is printed before "list" although it was added second. The text containing a space is
  // quoted, and nested lines are indented by four more spaces.
  EXPECT_EQ(Describe(a.get()), "{\n    flag = true;\n    list = (\n        \"x y\",\n        7\n    );\n}");
}

// The two "a" strings are equal but separate objects, so pointer checks can tell which of them the
// set holds.
TEST(CFSet, ValuesAreDistinctUnderCallbacks) {
  Ref set(CFSetCreateMutable(nullptr, 0, &kCFTypeSetCallBacks));
  auto m = (CFMutableSetRef)set.get();
  Ref a1 = Str("a"), a2 = Str("a"), b = Str("b");
  CFSetAddValue(m, a1.get());
  CFSetAddValue(m, a2.get());  // equal: not added
  CFSetAddValue(m, b.get());
  EXPECT_EQ(CFSetGetCount(m), 2);
  // The lookup returns the stored member a1, not the a2 used to ask.
  EXPECT_EQ(CFSetGetValue(m, a2.get()), a1.get());
  CFSetSetValue(m, a2.get());  // replaces the stored member
  EXPECT_EQ(CFSetGetValue(m, a1.get()), a2.get());
  // a1 is back to its Ref alone; a2 has its Ref and the set.
  EXPECT_EQ(CFGetRetainCount(a1.get()), 1);
  EXPECT_EQ(CFGetRetainCount(a2.get()), 2);
  // Any equal string removes the member, here a constant that was never added.
  CFSetRemoveValue(m, CFSTR("a"));
  EXPECT_FALSE(CFSetContainsValue(m, a1.get()));
  EXPECT_EQ(CFGetRetainCount(a2.get()), 1);

  const void* values[] = {b.get()};
  // Only b is left in m by now, so an immutable set with b alone equals it.
  Ref other(CFSetCreate(nullptr, values, 1, &kCFTypeSetCallBacks));
  EXPECT_TRUE(CFEqual(other.get(), m));

  int x = 0;
  Ref plain(CFSetCreateMutable(nullptr, 0, nullptr));
  CFSetAddValue((CFMutableSetRef)plain.get(), &x);
  // The same address twice is one member.
  CFSetAddValue((CFMutableSetRef)plain.get(), &x);
  EXPECT_EQ(CFSetGetCount(as<CFSetRef>(plain)), 1);
}

// Four threads copy, retain and release the same objects without a lock, so a count that was not
// atomic would likely end up wrong.
TEST(CFCollections, ImmutableObjectsAreSharedAcrossThreads) {
  Ref value = Str("shared");
  const void* items[] = {value.get()};
  Ref arr(CFArrayCreate(nullptr, items, 1, &kCFTypeArrayCallBacks));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Capturing by reference works because the threads are joined before arr leaves scope.
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        Ref copy(CFArrayCreateCopy(nullptr, as<CFArrayRef>(arr)));
        CFRetain(CFArrayGetValueAtIndex(as<CFArrayRef>(copy), 0));
        CFRelease(CFArrayGetValueAtIndex(as<CFArrayRef>(copy), 0));
      }
    });
  }
  for (auto& t : threads) t.join();
  // Read only after the joins, when the copies are gone: the array has its Ref, and value has its
  // Ref plus the slot in arr.
  EXPECT_EQ(CFGetRetainCount(arr.get()), 1);
  EXPECT_EQ(CFGetRetainCount(value.get()), 2);
}
