// Typed dictionary access: stored forms, missing keys, values of another type,
// geometry records as bytes, and the number, array and dictionary helpers.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>

#include <cstring>

#include "QVUtilsDictionary.h"

namespace {

// Exercises the typed accessors against one mutable CFDictionary that is created before each test
// and released after it, so no key carries over from one test to the next. Values go in through a
// typed setter and come out either through a typed getter or through plain CoreFoundation calls,
// which show the object really stored. The getters lend what they return, while objects made by
// the create and copy helpers belong to the test and are released there. Later tests use the same
// dictionary for the number, array, key list and equality helpers.
class DictionaryUtils : public ::testing::Test {
 protected:
  void SetUp() override { dict = QVUtilsCFDictionaryCreateMutable2(); }
  void TearDown() override { CFRelease(dict); }

  // Reads the raw stored object, because the typed getters convert between number types and so
  // cannot reveal the stored width. The dictionary keeps ownership of the value. A missing key
  // fails the expectation and returns -1, so null never reaches CFNumberGetType.
  CFNumberType StoredType(CFStringRef key) {
    CFTypeRef v = CFDictionaryGetValue(dict, key);
    EXPECT_TRUE(v && CFGetTypeID(v) == CFNumberGetTypeID());
    return v ? CFNumberGetType(static_cast<CFNumberRef>(v)) : -1;
  }

  CFMutableDictionaryRef dict = nullptr;
};

}  // namespace

TEST_F(DictionaryUtils, NumbersRoundTripInTheirStoredTypes) {
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("i"), -7);
  QVUtilsCFDictionarySetValueBool(dict, CFSTR("b"), true);
  // 1 << 40 does not fit in 32 bits; if the value were narrowed on the way, its low 32 bits would
  // read back as 0.
  QVUtilsCFDictionarySetValueLongLong(dict, CFSTR("l"), int64_t(1) << 40);
  QVUtilsCFDictionarySetValueFloat(dict, CFSTR("f"), 1.5f);
  // 0.1 has no exact binary form and its float and double roundings differ, so the exact
  // comparison below fails if the value ever passes through a float.
  QVUtilsCFDictionarySetValueDouble(dict, CFSTR("d"), 0.1);
  EXPECT_EQ(-7, QVUtilsCFDictionaryGetValueInt(dict, CFSTR("i")));
  EXPECT_TRUE(QVUtilsCFDictionaryGetValueBool(dict, CFSTR("b")));
  EXPECT_EQ(int64_t(1) << 40, QVUtilsCFDictionaryGetValueLongLong(dict, CFSTR("l")));
  EXPECT_EQ(1.5f, QVUtilsCFDictionaryGetValueFloat(dict, CFSTR("f")));
  EXPECT_EQ(0.1, QVUtilsCFDictionaryGetValueDouble(dict, CFSTR("d")));

  // A boolean is a 32-bit number 1, not a CFBoolean.
  EXPECT_EQ(kCFNumberSInt32Type, StoredType(CFSTR("b")));
  // The stored number is visible to the other getters too: true reads as 1 through the int getter,
  // and below a stored 5 reads as true because nonzero counts as true.
  EXPECT_EQ(1, QVUtilsCFDictionaryGetValueInt(dict, CFSTR("b")));
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("b"), 5);
  EXPECT_TRUE(QVUtilsCFDictionaryGetValueBool(dict, CFSTR("b")));
  QVUtilsCFDictionarySetValueBool(dict, CFSTR("b"), false);
  EXPECT_FALSE(QVUtilsCFDictionaryGetValueBool(dict, CFSTR("b")));

  // Setting again replaces the value.
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("i"), 9);
  EXPECT_EQ(9, QVUtilsCFDictionaryGetValueInt(dict, CFSTR("i")));
  // The keys are i, b, l, f and d. Both i and b were set more than once, so a count above five
  // would mean that a setter added an entry instead of replacing one.
  EXPECT_EQ(5, CFDictionaryGetCount(dict));
}

TEST_F(DictionaryUtils, MissingKeysAndOtherTypesGiveNeutralValues) {
  // The text looks like a number on purpose: a result of 0 shows that the typed getters do not
  // parse strings, unlike QVUtilsCFValueGetInt.
  CFDictionarySetValue(dict, CFSTR("s"), CFSTR("12"));
  for (CFStringRef key : {CFSTR("absent"), CFSTR("s")}) {
    EXPECT_EQ(0, QVUtilsCFDictionaryGetValueInt(dict, key));
    EXPECT_FALSE(QVUtilsCFDictionaryGetValueBool(dict, key));
    EXPECT_EQ(0, QVUtilsCFDictionaryGetValueLongLong(dict, key));
    EXPECT_EQ(0.0f, QVUtilsCFDictionaryGetValueFloat(dict, key));
    EXPECT_EQ(0.0, QVUtilsCFDictionaryGetValueDouble(dict, key));
    EXPECT_EQ(nullptr, QVUtilsCFDictionaryGetValuePointer(dict, key));
    EXPECT_EQ(nullptr, QVUtilsCFDictionaryGetCFDictionary(dict, key));
  }
  // The string getter stays out of the loop because "s" holds a real string; the number stored
  // under "n" is its wrong-type case.
  EXPECT_EQ(nullptr, QVUtilsCFDictionaryGetValueCFStringRef(dict, CFSTR("absent")));
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("n"), 3);
  EXPECT_EQ(nullptr, QVUtilsCFDictionaryGetValueCFStringRef(dict, CFSTR("n")));
  // A null dictionary is accepted and reads like a missing key, giving 0 although "n" holds 3 in
  // the real one.
  EXPECT_EQ(0, QVUtilsCFDictionaryGetValueInt(nullptr, CFSTR("n")));
}

TEST_F(DictionaryUtils, NumbersOfAnotherTypeConvert) {
  QVUtilsCFDictionarySetValueDouble(dict, CFSTR("d"), 3.9);
  // Conversion to int drops the fraction, so 3.9 gives 3 and not 4.
  EXPECT_EQ(3, QVUtilsCFDictionaryGetValueInt(dict, CFSTR("d")));
  EXPECT_TRUE(QVUtilsCFDictionaryGetValueBool(dict, CFSTR("d")));
  // As an int 0.5 would become 0, so the boolean getter has to test the number before any
  // truncation.
  QVUtilsCFDictionarySetValueDouble(dict, CFSTR("half"), 0.5);
  EXPECT_TRUE(QVUtilsCFDictionaryGetValueBool(dict, CFSTR("half")));
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("i"), 2);
  EXPECT_EQ(2.0f, QVUtilsCFDictionaryGetValueFloat(dict, CFSTR("i")));
}

TEST_F(DictionaryUtils, PointersAndObjects) {
  int target = 0;
  // The address itself is stored as a 64-bit number. The dictionary holds no reference to the
  // target, so whoever stores a pointer must keep its target alive for as long as it may be used.
  QVUtilsCFDictionarySetValuePointer(dict, CFSTR("p"), &target);
  EXPECT_EQ(kCFNumberSInt64Type, StoredType(CFSTR("p")));
  EXPECT_EQ(&target, QVUtilsCFDictionaryGetValuePointer(dict, CFSTR("p")));

  CFMutableDictionaryRef inner = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetCFDictionary(dict, CFSTR("dict"), inner);
  QVUtilsCFDictionarySetValueCFStringRef(dict, CFSTR("str"), CFSTR("hello"));
  EXPECT_EQ(inner, QVUtilsCFDictionaryGetCFDictionary(dict, CFSTR("dict")));
  // The count is 2: one reference from the create call and one taken by the dictionary. A getter
  // that retained its result would make it 3 and leak on each call.
  EXPECT_EQ(2, CFGetRetainCount(inner)) << "the getter lends; the dictionary holds one reference";
  EXPECT_TRUE(CFEqual(CFSTR("hello"), QVUtilsCFDictionaryGetValueCFStringRef(dict, CFSTR("str"))));
  // Gives up only the test's own reference; the dictionary's reference keeps inner alive until
  // TearDown.
  CFRelease(inner);

  QVUtilsCFDictionarySetValueCFStringRef(dict, CFSTR("str"), nullptr);  // ignored
  EXPECT_TRUE(CFEqual(CFSTR("hello"), QVUtilsCFDictionaryGetValueCFStringRef(dict, CFSTR("str"))));
}

TEST_F(DictionaryUtils, GeometryRecordsAreLittleEndianBytes) {
  QVUtilsCFDictionarySetValueQVRect(dict, CFSTR("r"), _QVRect{1, -2, 300, 4});
  CFDataRef data = static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("r")));
  // This must stop the test on a mismatch, since the lines below use the value as CFData.
  ASSERT_EQ(CFDataGetTypeID(), CFGetTypeID(data));
  // The fields follow each other as x, y, width, height, four bytes each with the low byte first:
  // -2 is FE FF FF FF, and 300 is 0x12C, stored as 2C 01 00 00.
  const uint8_t bytes[16] = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 4, 0, 0, 0};
  ASSERT_EQ(16, CFDataGetLength(data));
  EXPECT_EQ(0, std::memcmp(bytes, CFDataGetBytePtr(data), 16));
  const _QVRect r = QVUtilsCFDictionaryGetValueQVRect(dict, CFSTR("r"));
  EXPECT_EQ(1, r.x);
  EXPECT_EQ(-2, r.y);
  EXPECT_EQ(300, r.width);
  EXPECT_EQ(4, r.height);

  QVUtilsCFDictionarySetValueQVPointF(dict, CFSTR("pf"), _QVPointF{1.0f, -0.5f});
  // Two 4-byte floats with no header or padding make 8 bytes; the three-float record below takes
  // 12.
  EXPECT_EQ(8, CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("pf")))));
  // A point is read back with the vector getter. Both records are two floats, x then y, so one can
  // be read as the other; changing one layout alone would break this.
  EXPECT_EQ(-0.5f, QVUtilsCFDictionaryGetValueQVVec2F(dict, CFSTR("pf")).y);
  QVUtilsCFDictionarySetValueQVVec3F(dict, CFSTR("v3"), _QVVec3F{0.25f, 2.0f, 3.5f});
  EXPECT_EQ(12, CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("v3")))));
  EXPECT_EQ(3.5f, QVUtilsCFDictionaryGetValueQVVec3F(dict, CFSTR("v3")).z);
  QVUtilsCFDictionarySetValueQVVec4(dict, CFSTR("v4"), _QVVec4{5, 6, 7, 8});
  EXPECT_EQ(8, QVUtilsCFDictionaryGetValueQVVec4(dict, CFSTR("v4")).w);
}

TEST_F(DictionaryUtils, GeometryGettersRefuseMissingOrShortData) {
  // Data of another length (for example a point read as a rectangle) is never read past its end.
  QVUtilsCFDictionarySetValueQVPoint(dict, CFSTR("p"), _QVPoint{7, 8});
  const _QVRect fromPoint = QVUtilsCFDictionaryGetValueQVRect(dict, CFSTR("p"));
  // A point has 8 bytes where a rectangle needs 16. x is 0 and not the stored 7, so the record is
  // refused as a whole instead of being filled from the bytes that are there.
  EXPECT_EQ(0, fromPoint.x);
  EXPECT_EQ(0, fromPoint.height);
  const _QVRect missing = QVUtilsCFDictionaryGetValueQVRect(dict, CFSTR("absent"));
  EXPECT_EQ(0, missing.width);
  // This entry is a number and not a data object, so the getter has to check the type before it
  // looks at a length.
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("i"), 1);
  EXPECT_EQ(0, QVUtilsCFDictionaryGetValueQVPoint(dict, CFSTR("i")).x);
}

TEST_F(DictionaryUtils, IntKeysNumbersAndValues) {
  QVUtilsCFDictionarySetKeyInt(dict, 42, CFSTR("answer"));
  // The test builds its own key, so finding the entry shows that int keys are stored as numbers
  // that match by value. The create helper passes ownership to the caller, hence the release
  // below.
  CFNumberRef key = QVUtilsCFNumberCreateSInt32(42);
  EXPECT_TRUE(CFEqual(CFSTR("answer"), CFDictionaryGetValue(dict, key)));
  EXPECT_EQ(42, QVUtilsGetIntValue(key));
  EXPECT_EQ(42.0, QVUtilsGetDoubleValue(key));
  EXPECT_EQ(42, QVUtilsCFValueGetInt(key));
  CFRelease(key);
  EXPECT_EQ(0, QVUtilsGetIntValue(nullptr));
  // Numbers and numeric text both convert, sign included. Other text, a CFBoolean and null all
  // give 0, so callers cannot tell a failed conversion from a real zero.
  EXPECT_EQ(-17, QVUtilsCFValueGetInt(CFSTR("-17")));
  EXPECT_EQ(0, QVUtilsCFValueGetInt(CFSTR("x")));
  EXPECT_EQ(0, QVUtilsCFValueGetInt(kCFBooleanTrue));
  EXPECT_EQ(0, QVUtilsCFValueGetInt(nullptr));
}

TEST_F(DictionaryUtils, ArraysKeysAndEquality) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  // The unsigned value is kept in a signed 32-bit number with the same bits, so anything above
  // 2147483647 reads back negative; 0xFFFFFFFF becomes -1.
  QVUtilsCFArrayAppendValueUInt32(array, 0xFFFFFFFFu);
  CFNumberRef n = static_cast<CFNumberRef>(CFArrayGetValueAtIndex(array, 0));
  EXPECT_EQ(kCFNumberSInt32Type, CFNumberGetType(n));
  EXPECT_EQ(-1, QVUtilsGetIntValue(n));
  CFNumberRef same = QVUtilsCFNumberCreateSInt32(-1);
  EXPECT_EQ(-1, QVUtilsCFArrayRemoveValue(array, same)) << "only the identical object is removed";
  // n is only borrowed from the array, whose reference may be the last one, so it must not be used
  // after this removal.
  EXPECT_EQ(0, QVUtilsCFArrayRemoveValue(array, n));
  EXPECT_EQ(0, CFArrayGetCount(array));
  CFRelease(same);
  CFRelease(array);

  QVUtilsCFDictionarySetValueInt(dict, CFSTR("a"), 1);
  QVUtilsCFDictionarySetValueInt(dict, CFSTR("b"), 2);
  // The key array is a new object the caller must release. Dictionaries promise no key order, so
  // the test looks for a key anywhere in the array instead of at an index.
  CFMutableArrayRef keys = QVUtilsCFDictionaryGetKeysCopy(dict);
  ASSERT_NE(nullptr, keys);
  EXPECT_EQ(2, CFArrayGetCount(keys));
  EXPECT_TRUE(CFArrayContainsValue(keys, CFRangeMake(0, 2), CFSTR("a")));
  CFRelease(keys);

  // The second dictionary goes through four states: a key short, same keys with one value
  // different, equal, and one key extra. The last matters because comparing only the first
  // dictionary's keys would call the two equal. The keys go in as b then a, so insertion order
  // must not count.
  CFMutableDictionaryRef other = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(other, CFSTR("b"), 2);
  EXPECT_FALSE(QVUtilsCFDictionaryEqual(dict, other));
  QVUtilsCFDictionarySetValueInt(other, CFSTR("a"), 3);
  EXPECT_FALSE(QVUtilsCFDictionaryEqual(dict, other));
  QVUtilsCFDictionarySetValueInt(other, CFSTR("a"), 1);
  EXPECT_TRUE(QVUtilsCFDictionaryEqual(dict, other));
  QVUtilsCFDictionarySetValueInt(other, CFSTR("c"), 1);
  EXPECT_FALSE(QVUtilsCFDictionaryEqual(dict, other));
  CFRelease(other);
}
