// QVDictionary and CBaseRecord: defaults for missing keys, number conversion,
// read-only wrappers, the keys array's lifetime, and record field semantics.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>

#include "CBaseRecord.h"
#include "QVDictionary.h"
#include "QVUtilsDictionary.h"

// The values are chosen to expose narrowing: 1 << 50 does not fit 32 bits and 1e100 is beyond the
// range of a float. 0.25 is exact in binary, so it can be compared for equality.
TEST(QVDictionary, TypedValuesRoundTrip) {
  QVDictionary d;
  d.setBooleanValue(CFSTR("bool"), true);
  d.setCharValue(CFSTR("char"), -5);
  d.setShortValue(CFSTR("short"), -30000);
  d.setIntValue(CFSTR("int"), 123456);
  d.setLongValue(CFSTR("long"), int64_t(1) << 50);
  d.setFloatValue(CFSTR("float"), 0.25f);
  d.setDoubleValue(CFSTR("double"), 1e100);
  d.setStringValue(CFSTR("string"), CFSTR("text"));
  EXPECT_TRUE(d.getBooleanValue(CFSTR("bool"), false));
  // The setter must store a real CFBoolean and not a number, which getBooleanValue alone would not
  // reveal.
  EXPECT_EQ(CFBooleanGetTypeID(), CFGetTypeID(d.getValue(CFSTR("bool"))));
  EXPECT_EQ(-5, d.getCharValue(CFSTR("char"), 0));
  EXPECT_EQ(-30000, d.getShortValue(CFSTR("short"), 0));
  EXPECT_EQ(123456, d.getIntValue(CFSTR("int"), 0));
  EXPECT_EQ(int64_t(1) << 50, d.getLongValue(CFSTR("long"), 0));
  EXPECT_EQ(0.25f, d.getFloatValue(CFSTR("float"), 0));
  EXPECT_EQ(1e100, d.getDoubleValue(CFSTR("double"), 0));
  EXPECT_TRUE(CFEqual(CFSTR("text"), d.getStringValue(CFSTR("string"), nullptr)));
  EXPECT_TRUE(d.containsKey(CFSTR("int")));
  EXPECT_TRUE(d.containsValue(CFSTR("text")));
}

TEST(QVDictionary, MissingKeysGiveTheDefault) {
  QVDictionary d;
  CFStringRef k = CFSTR("absent");
  EXPECT_TRUE(d.getBooleanValue(k, true));
  EXPECT_EQ(7, d.getIntValue(k, 7));
  EXPECT_EQ(-2, d.getCharValue(k, -2));
  EXPECT_EQ(9, d.getShortValue(k, 9));
  EXPECT_EQ(-1, d.getLongValue(k, -1));
  EXPECT_EQ(2.5f, d.getFloatValue(k, 2.5f));
  EXPECT_EQ(3.5, d.getDoubleValue(k, 3.5));
  // This compares pointers, not text: the getter hands back the default it was given. It works
  // because equal CFSTR literals here are one constant object.
  EXPECT_EQ(CFSTR("dflt"), d.getStringValue(k, CFSTR("dflt")));
  EXPECT_EQ(nullptr, d.getNumberValue(k, nullptr));
  // The dictionary and array getters take no default, so null is their answer for a missing key.
  EXPECT_EQ(nullptr, d.getDictionaryValue(k));
  EXPECT_EQ(nullptr, d.getArrayValue(k));
  EXPECT_EQ(nullptr, d.getValue(k));
  EXPECT_FALSE(d.containsKey(k));
}

// A stored number converts to the type asked for, and 3.9 read as an int is cut to 3, not rounded.
// A string is not parsed: "12" read as an int gives the default 7.
TEST(QVDictionary, NumbersConvertAndOtherFamiliesGiveTheDefault) {
  QVDictionary d;
  d.setDoubleValue(CFSTR("d"), 3.9);
  d.setIntValue(CFSTR("i"), 2);
  d.setStringValue(CFSTR("s"), CFSTR("12"));
  EXPECT_EQ(3, d.getIntValue(CFSTR("d"), 7));
  EXPECT_EQ(2.0f, d.getFloatValue(CFSTR("i"), 0));
  EXPECT_EQ(7, d.getIntValue(CFSTR("s"), 7));
  EXPECT_EQ(nullptr, d.getDictionaryValue(CFSTR("s")));
  EXPECT_EQ(nullptr, d.getArrayValue(CFSTR("i")));
  CFNumberRef n = d.getNumberValue(CFSTR("d"), nullptr);
  ASSERT_NE(nullptr, n);
  EXPECT_TRUE(CFNumberIsFloatType(n)) << "returned unconverted";
  // Booleans stored as numbers (the QVUtils form) also read.
  QVUtilsCFDictionarySetValueBool(d.mutableDictionary(), CFSTR("flag"), true);
  EXPECT_TRUE(d.getBooleanValue(CFSTR("flag"), false));
}

TEST(QVDictionary, ReadOnlyWrapperReadsButDoesNotWrite) {
  CFMutableDictionaryRef m = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(m, CFSTR("x"), 4);
  // The copy is immutable, which is what makes the wrapper below read-only. The mutable original
  // can be released at once, since the copy retains its own entries.
  CFDictionaryRef frozen = CFDictionaryCreateCopy(nullptr, m);
  CFRelease(m);
  {
    QVDictionary d(frozen);
    EXPECT_EQ(nullptr, d.mutableDictionary());
    EXPECT_EQ(4, d.getIntValue(CFSTR("x"), 0));
    // The setter returns nothing, so a refused write goes unnoticed unless the caller reads the
    // value back or checks mutableDictionary for null.
    d.setIntValue(CFSTR("x"), 5);  // refused
    EXPECT_EQ(4, d.getIntValue(CFSTR("x"), 0));
    // The copy is mutable even though the wrapper is not. It belongs to the caller, and adding "y"
    // to it leaves the wrapped dictionary at one entry.
    CFMutableDictionaryRef copy = d.copyDictionary();
    QVUtilsCFDictionarySetValueInt(copy, CFSTR("y"), 1);
    EXPECT_EQ(2, CFDictionaryGetCount(copy));
    EXPECT_EQ(1, CFDictionaryGetCount(frozen));
    CFRelease(copy);
  }
  // The inner block ends the wrapper's life first, so a count of 1 shows that it gave back
  // whatever reference it took.
  EXPECT_EQ(1, CFGetRetainCount(frozen));
  CFRelease(frozen);
}

TEST(QVDictionary, WrapsAMutableDictionaryAndLeavesItsContents) {
  CFMutableDictionaryRef m = QVUtilsCFDictionaryCreateMutable2();
  {
    QVDictionary d(m);
    EXPECT_EQ(m, d.mutableDictionary());
    d.setIntValue(CFSTR("n"), 1);
  }
  EXPECT_EQ(1, QVUtilsCFDictionaryGetValueInt(m, CFSTR("n")));
  CFRelease(m);

  // A dictionary retained from an owning wrapper keeps its contents after the wrapper goes.
  CFMutableDictionaryRef kept;
  {
    QVDictionary owner;
    owner.setIntValue(CFSTR("k"), 3);
    // The extra retain lets the dictionary outlive its owner. The wrapper may drop its reference
    // when it goes but must not clear the entries, or "k" would be lost here.
    kept = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFRetain(owner.mutableDictionary())));
  }
  EXPECT_EQ(3, QVUtilsCFDictionaryGetValueInt(kept, CFSTR("k")));
  CFRelease(kept);
}

TEST(QVDictionary, KeysArrayIsRebuiltOnEveryCall) {
  QVDictionary d;
  // An empty dictionary gives null, not an array of length 0, so callers must check before
  // counting.
  EXPECT_EQ(nullptr, d.getKeys());
  EXPECT_EQ(nullptr, d.getValues());
  d.setIntValue(CFSTR("a"), 1);
  d.setIntValue(CFSTR("b"), 2);
  CFArrayRef first = d.getKeys();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(2, CFArrayGetCount(first));
  CFRetain(first);  // only to look at it after the next call
  CFArrayRef second = d.getKeys();
  // The retain above also keeps the first array's address from being used again, so different
  // pointers really mean different arrays. A caller must finish with one keys array before asking
  // for the next.
  EXPECT_NE(first, second);
  EXPECT_EQ(0, CFArrayGetCount(first)) << "the previous array is emptied";
  EXPECT_EQ(2, CFArrayGetCount(second));
  CFRelease(first);
  CFArrayRef values = d.getValues();
  ASSERT_NE(nullptr, values);
  EXPECT_EQ(2, CFArrayGetCount(values));
}

TEST(CBaseRecord, FieldsAndDefaults) {
  CBaseRecord* r = new CBaseRecord;
  r->SetField(CFSTR("i"), -4);
  // The unsigned value is stored as a signed 32-bit number with the same bits, so 0xFFFFFFFE reads
  // back as -2.
  r->SetField(CFSTR("u"), 0xFFFFFFFEu);
  r->SetField(CFSTR("d"), 2.5);
  r->SetField(CFSTR("s"), CFSTR("v"));
  EXPECT_EQ(4, r->GetFieldCount());
  EXPECT_EQ(-4, r->GetFieldInt(CFSTR("i")));
  EXPECT_EQ(-2, r->GetFieldInt(CFSTR("u")));
  EXPECT_EQ(kCFNumberSInt32Type, CFNumberGetType(static_cast<CFNumberRef>(r->GetField(CFSTR("u")))));
  EXPECT_EQ(2.5, r->GetFieldDouble(CFSTR("d")));
  // An absent field reads as 0, just like a stored 0; GetField tells the two apart by returning
  // null.
  EXPECT_EQ(0, r->GetFieldInt(CFSTR("absent")));
  EXPECT_EQ(0.0, r->GetFieldDouble(CFSTR("absent")));
  EXPECT_EQ(nullptr, r->GetField(CFSTR("absent")));
  // The cast selects the overload for CF objects. A null value does not remove the field: "s"
  // keeps "v".
  r->SetField(CFSTR("s"), CFTypeRef(nullptr));  // ignored
  EXPECT_TRUE(CFEqual(CFSTR("v"), r->GetField(CFSTR("s"))));
  r->Release();
}

// The incoming value wins for "b", which both sides have; "a" is added and "c" stays, giving three
// fields. The input is released before the checks, so the record must hold the values itself.
TEST(CBaseRecord, SetFieldsMerges) {
  CBaseRecord r;
  r.SetField(CFSTR("b"), 1);
  r.SetField(CFSTR("c"), 1);
  CFMutableDictionaryRef in = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(in, CFSTR("a"), 2);
  QVUtilsCFDictionarySetValueInt(in, CFSTR("b"), 2);
  r.SetFields(in);
  CFRelease(in);
  EXPECT_EQ(3, r.GetFieldCount());
  EXPECT_EQ(2, r.GetFieldInt(CFSTR("a")));
  EXPECT_EQ(2, r.GetFieldInt(CFSTR("b")));
  EXPECT_EQ(1, r.GetFieldInt(CFSTR("c")));
}

TEST(CBaseRecord, SharedAndEditableDictionaries) {
  CFMutableDictionaryRef source = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(source, CFSTR("x"), 1);

  CBaseRecord shared(source, false);
  CBaseRecord copied(source, true);
  // The source changes after both records were made, so the shared one sees 2 while the copy keeps
  // 1.
  QVUtilsCFDictionarySetValueInt(source, CFSTR("x"), 2);
  EXPECT_EQ(2, shared.GetFieldInt(CFSTR("x"))) << "a non-editable record shares the caller's dictionary";
  EXPECT_EQ(1, copied.GetFieldInt(CFSTR("x")));

  shared.MakeEditable();
  shared.SetField(CFSTR("x"), 3);
  EXPECT_EQ(3, shared.GetFieldInt(CFSTR("x")));
  EXPECT_EQ(2, QVUtilsCFDictionaryGetValueInt(source, CFSTR("x"))) << "after MakeEditable the record has its own copy";
  CFRelease(source);

  // Without a source dictionary the record starts out empty and accepts fields, even though it was
  // not asked to be editable.
  CBaseRecord empty(nullptr, false);
  EXPECT_EQ(0, empty.GetFieldCount());
  empty.SetField(CFSTR("n"), 5);
  EXPECT_EQ(5, empty.GetFieldInt(CFSTR("n")));
}
