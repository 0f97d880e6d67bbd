// Tests of CFNumber (stored types, lossless conversion flag, comparison, equality across
// types), CFBoolean, kCFNull and CFData (NoCopy ownership, mutable editing).
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace cftest;

namespace {

// Exercises numbers, booleans, the null constant and byte data through the public C calls, holding
// each created object in a Ref. Number passes the address of its own parameter to CFNumberCreate,
// which reads it through an untyped pointer, so T must have the size and kind that the
// CFNumberType names. The number tests build values that sit on a conversion or comparison
// boundary and then read the loss flag, the order or the hash. The data tests turn on who owns the
// buffer, and on edits whose later steps depend on the bytes left by the earlier ones.
template <class T>
Ref Number(CFNumberType type, T value) {
  return Ref(CFNumberCreate(nullptr, type, &value));
}

}  // namespace

TEST(CFNumber, StoredTypes) {
  struct Case {
    CFNumberType requested;
    // The stored type is one of the fixed-width ones: long, long long, CFIndex and NSInteger all
    // come back as SInt64, which holds where long has 64 bits.
    CFNumberType stored;
    bool isFloat;
  } cases[] = {
      {kCFNumberCharType, kCFNumberSInt8Type, false},       {kCFNumberShortType, kCFNumberSInt16Type, false},
      {kCFNumberIntType, kCFNumberSInt32Type, false},       {kCFNumberLongType, kCFNumberSInt64Type, false},
      {kCFNumberLongLongType, kCFNumberSInt64Type, false},  {kCFNumberCFIndexType, kCFNumberSInt64Type, false},
      {kCFNumberNSIntegerType, kCFNumberSInt64Type, false}, {kCFNumberFloatType, kCFNumberFloat32Type, true},
      {kCFNumberDoubleType, kCFNumberFloat64Type, true},    {kCFNumberCGFloatType, kCFNumberFloat64Type, true},
  };
  for (const Case& c : cases) {
    double storage[2] = {0, 0};  // large and aligned enough for every type; zero is valid in each
    Ref n(CFNumberCreate(nullptr, c.requested, storage));
    // A null number would make the getters below fail for the wrong reason, so the test ends here.
    ASSERT_TRUE(n);
    EXPECT_EQ(CFNumberGetType(as<CFNumberRef>(n)), c.stored) << c.requested;
    EXPECT_EQ(CFNumberIsFloatType(as<CFNumberRef>(n)), c.isFloat) << c.requested;
  }
  int v = 1;
  // 99 names no number type, so creation must give null.
  EXPECT_EQ(CFNumberCreate(nullptr, 99, &v), nullptr);
}

TEST(CFNumber, GetValueReportsLoss) {
  // 3.5 is exact in both float and double, so only the integer read loses something.
  Ref threeAndHalf = Number(kCFNumberDoubleType, 3.5);
  SInt32 i32 = 0;
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(threeAndHalf), kCFNumberSInt32Type, &i32));
  EXPECT_EQ(i32, 3);  // the best conversion is still stored
  double d = 0;
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(threeAndHalf), kCFNumberDoubleType, &d));
  EXPECT_EQ(d, 3.5);
  float f = 0;
  // The flag is about the value, not the width: narrowing to float is lossless here because 3.5
  // survives it.
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(threeAndHalf), kCFNumberFloatType, &f));

  // 300 is above the SInt8 maximum of 127 but fits SInt16. The content of i8 after the failed read
  // is left unchecked.
  Ref big = Number(kCFNumberSInt32Type, int32_t(300));
  SInt8 i8 = 0;
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(big), kCFNumberSInt8Type, &i8));
  SInt16 i16 = 0;
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(big), kCFNumberSInt16Type, &i16));
  EXPECT_EQ(i16, 300);
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(big), kCFNumberDoubleType, &d));
  EXPECT_EQ(d, 300.0);

  Ref whole = Number(kCFNumberDoubleType, 42.0);
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(whole), kCFNumberSInt32Type, &i32));
  EXPECT_EQ(i32, 42);

  // 1e30 is far above the SInt64 maximum of about 9.22e18. The result must clamp to that maximum;
  // a plain C++ cast of such a value is undefined.
  Ref huge = Number(kCFNumberDoubleType, 1e30);
  SInt64 i64 = 0;
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(huge), kCFNumberSInt64Type, &i64));
  EXPECT_EQ(i64, std::numeric_limits<SInt64>::max());

  // 2^53 + 1 is the smallest positive integer a double cannot hold; it would round to 2^53, so the
  // read reports loss.
  Ref precise = Number(kCFNumberSInt64Type, int64_t((1LL << 53) + 1));
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(precise), kCFNumberDoubleType, &d));
  // The float nearest to 0.1 is a different value from the double nearest to 0.1, so even this
  // ordinary fraction reports loss.
  Ref tenth = Number(kCFNumberDoubleType, 0.1);
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(tenth), kCFNumberFloat32Type, &f));

  // The constant is shared, so it is retained first to give the Ref a reference of its own to
  // drop.
  Ref nan(CFRetain(kCFNumberNaN));
  // NaN has no integer counterpart, so the integer read reports loss while the double read keeps
  // it.
  EXPECT_FALSE(CFNumberGetValue(as<CFNumberRef>(nan), kCFNumberSInt32Type, &i32));
  EXPECT_TRUE(CFNumberGetValue(as<CFNumberRef>(nan), kCFNumberDoubleType, &d));
  EXPECT_TRUE(std::isnan(d));
}

TEST(CFNumber, CompareAndEqualityAcrossTypes) {
  Ref one = Number(kCFNumberSInt8Type, int8_t(1));
  Ref oneD = Number(kCFNumberDoubleType, 1.0);
  Ref onePointFive = Number(kCFNumberFloatType, 1.5f);
  Ref maxInt = Number(kCFNumberSInt64Type, std::numeric_limits<int64_t>::max());
  Ref twoTo63 = Number(kCFNumberDoubleType, 9223372036854775808.0);
  EXPECT_TRUE(CFEqual(one.get(), oneD.get()));
  // Equal objects must hash alike; otherwise a dictionary keyed by the integer 1 could miss a
  // lookup with 1.0.
  EXPECT_EQ(CFHash(one.get()), CFHash(oneD.get()));
  EXPECT_EQ(CFNumberCompare(as<CFNumberRef>(one), as<CFNumberRef>(onePointFive), nullptr), kCFCompareLessThan);
  EXPECT_EQ(CFNumberCompare(as<CFNumberRef>(onePointFive), as<CFNumberRef>(one), nullptr), kCFCompareGreaterThan);
  // 2^63 as a double is above INT64_MAX even though the integer rounds to it as a double.
  EXPECT_EQ(CFNumberCompare(as<CFNumberRef>(maxInt), as<CFNumberRef>(twoTo63), nullptr), kCFCompareLessThan);
  // Equality crosses number types but not object types: the number 1 is not the boolean true.
  EXPECT_FALSE(CFEqual(one.get(), kCFBooleanTrue));
  EXPECT_EQ(Describe(onePointFive.get()), "1.5");
  // The last digit shows that the text comes from the integer; by way of a double it would end in
  // 808.
  EXPECT_EQ(Describe(maxInt.get()), "9223372036854775807");
}

TEST(CFBooleanAndNull, Constants) {
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
  CFRelease(kCFBooleanTrue);  // constants ignore release
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_EQ(CFGetTypeID(kCFNull), CFNullGetTypeID());
  EXPECT_FALSE(CFEqual(kCFNull, kCFBooleanFalse));
}

TEST(CFData, NoCopyWithNullDeallocatorIsNeverFreed) {
  // A stack buffer: freeing it would be reported by the address sanitizer.
  UInt8 stack[4] = {1, 2, 3, 4};
  {
    // The inner scope destroys the data object before the array is read again below.
    Ref d(CFDataCreateWithBytesNoCopy(nullptr, stack, 4, kCFAllocatorNull));
    EXPECT_EQ(CFDataGetBytePtr(as<CFDataRef>(d)), stack);  // borrowed, not copied
    EXPECT_EQ(CFDataGetLength(as<CFDataRef>(d)), 4);
  }
  EXPECT_EQ(stack[3], 4);
  // With the default or malloc deallocator the buffer is freed (a leak would be reported).
  for (CFAllocatorRef deallocator : {kCFAllocatorDefault, kCFAllocatorMalloc}) {
    // Each pass needs a new malloc block, because the data object takes it over and frees it.
    // Freeing it here as well would be a double free.
    auto* heap = static_cast<UInt8*>(std::malloc(8));
    std::memset(heap, 7, 8);
    Ref d(CFDataCreateWithBytesNoCopy(nullptr, heap, 8, deallocator));
    EXPECT_EQ(CFDataGetBytePtr(as<CFDataRef>(d))[7], 7);
  }
}

TEST(CFData, MutableEditing) {
  const UInt8 bytes[] = {'a', 'b', 'c', 'd', 'e'};
  // A capacity of 0 sets no limit on growth.
  Ref d(CFDataCreateMutable(nullptr, 0));
  auto md = (CFMutableDataRef)d.get();
  CFDataAppendBytes(md, bytes, 5);
  // The range covers "bc", so three bytes take the place of two and the length goes from 5 to 6.
  CFDataReplaceBytes(md, CFRangeMake(1, 2), reinterpret_cast<const UInt8*>("XYZ"), 3);  // aXYZde
  CFDataDeleteBytes(md, CFRangeMake(0, 1));                                             // XYZde
  CFDataSetLength(md, 7);                                                               // XYZde\0\0
  // This call takes an amount to add, whereas CFDataSetLength takes the new total: 7 + 1 = 8.
  CFDataIncreaseLength(md, 1);
  // The next check reads eight bytes through the raw pointer, so a shorter buffer must stop the
  // test.
  ASSERT_EQ(CFDataGetLength(md), 8);
  // Both strings are built with an explicit length, since the zero bytes would otherwise end them
  // early.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(md)), 8), std::string("XYZde\0\0\0", 8));
  // Replacing with bytes taken from the data itself.
  CFDataReplaceBytes(md, CFRangeMake(0, 0), CFDataGetBytePtr(md), 3);
  UInt8 out[6];
  CFDataGetBytes(md, CFRangeMake(0, 6), out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), 6), "XYZXYZ");
  // Out-of-range edits are refused and change nothing.
  CFDataDeleteBytes(md, CFRangeMake(5, 100));
  // The length is 8 + 3 inserted bytes = 11. The range 5 to 105 runs past it, and the delete is
  // not clipped to the end.
  EXPECT_EQ(CFDataGetLength(md), 11);

  Ref copy(CFDataCreateCopy(nullptr, md));
  Ref again(CFDataCreate(nullptr, CFDataGetBytePtr(md), CFDataGetLength(md)));
  EXPECT_TRUE(CFEqual(copy.get(), again.get()));
  EXPECT_EQ(CFHash(copy.get()), CFHash(again.get()));
  // Emptying the original after the copy was made shows that the copy has its own bytes.
  CFDataSetLength(md, 0);
  EXPECT_FALSE(CFEqual(copy.get(), md));
  EXPECT_NE(CFDataGetBytePtr(md), nullptr);  // empty data still gives a pointer

  Ref sample(CFDataCreate(nullptr, bytes, 5));
  // The needle is "cd", found at offset 2 of "abcde"; its description is the same two bytes in
  // hex, 63 and 64.
  Ref needle(CFDataCreate(nullptr, bytes + 2, 2));
  CFRange found = CFDataFind(as<CFDataRef>(sample), as<CFDataRef>(needle), CFRangeMake(0, 5), 0);
  EXPECT_EQ(found.location, 2);
  EXPECT_EQ(Describe(needle.get()), "<6364>");
}
