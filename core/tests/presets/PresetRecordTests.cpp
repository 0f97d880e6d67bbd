// Preset records: the common keys and their defaults, reading the nested and the flat
// form, keeping values the source lacks, property-list bytes, and the preset data wrapper.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QVPreset.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"
#include "QVUtilsString.h"

namespace {

std::string Text(const QVString& s) { return QVUtilsCFStringToStdString(s.toCFString()); }

// The smallest concrete preset kind; counts how often the virtual reader runs.
class TestPreset : public QVPreset {
 public:
  void deletePreset() override { delete this; }
  void initWithPresetData(CFMutableDictionaryRef dict) override {
    ++reads;
    QVPreset::initWithPresetData(dict);
  }
  int reads = 0;
};

CFMutableDictionaryRef Common(const char* name, bool factory, int sortOrder) {
  CFMutableDictionaryRef d = QVUtilsCFDictionaryCreateMutable2();
  CFStringRef s = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
  CFDictionarySetValue(d, CFSTR("presetName"), s);
  CFRelease(s);
  CFDictionarySetValue(d, CFSTR("isFactoryPreset"), factory ? kCFBooleanTrue : kCFBooleanFalse);
  QVUtilsCFDictionarySetValueInt(d, CFSTR("sortOrder"), sortOrder);
  return d;
}

}  // namespace

TEST(PresetRecord, CommonKeysAndDefaults) {
  TestPreset p;
  EXPECT_EQ("", Text(p.name()));
  EXPECT_EQ("", Text(p.author()));
  EXPECT_EQ("", Text(p.description()));
  EXPECT_FALSE(p.isFactoryPreset());
  EXPECT_EQ(0, p.customSortOrder());
  EXPECT_EQ(0, p.properties());
  EXPECT_EQ(0, CFDictionaryGetCount(p.presetData()));

  p.setName("Warm Tone");
  p.setAuthor("Ana");
  p.setDescription("Golden hour");
  p.setFactoryPreset(true);
  p.setCustomSortOrder(-3);
  p.setProperties(0x10);
  CFMutableDictionaryRef d = p.presetData();
  EXPECT_EQ("Warm Tone", QVUtilsCFStringToStdString(QVUtilsCFDictionaryGetValueCFStringRef(d, CFSTR("presetName"))));
  EXPECT_EQ("Ana", QVUtilsCFStringToStdString(QVUtilsCFDictionaryGetValueCFStringRef(d, CFSTR("author"))));
  EXPECT_EQ("Golden hour", QVUtilsCFStringToStdString(QVUtilsCFDictionaryGetValueCFStringRef(d, CFSTR("description"))));
  EXPECT_EQ(kCFBooleanTrue, CFDictionaryGetValue(d, CFSTR("isFactoryPreset")));
  EXPECT_EQ(-3, QVUtilsCFDictionaryGetValueInt(d, CFSTR("sortOrder")));
  EXPECT_EQ(0x10, QVUtilsCFDictionaryGetValueInt(d, CFSTR("properties")));
  EXPECT_EQ("Warm Tone", Text(p.name()));
  EXPECT_TRUE(p.isFactoryPreset());

  EXPECT_EQ(1025, p.applyToImage(nullptr, nullptr, 0, nullptr, nullptr, _QVRect{0, 0, 1, 1}, 0));
}

TEST(PresetRecord, NestedCommonDataWinsAndUnsetValuesKeepTheirs) {
  // Only the nested dictionary is read when there is one.
  CFMutableDictionaryRef outer = Common("Top", true, 9);
  CFMutableDictionaryRef nested = Common("Nested", false, 0);
  QVUtilsCFDictionarySetValueInt(nested, CFSTR("properties"), 4);
  CFDictionarySetValue(outer, CFSTR("presetCommonData"), nested);
  TestPreset p;
  p.initWithPresetData(outer);
  EXPECT_EQ("Nested", Text(p.name()));
  EXPECT_FALSE(p.isFactoryPreset());
  EXPECT_EQ(0, p.customSortOrder());
  EXPECT_EQ(4, p.properties());

  // A false flag and a zero order do not overwrite; the later source wins where it sets.
  CFMutableDictionaryRef first = Common("First", true, 5);
  CFMutableDictionaryRef second = Common("Second", false, 0);
  TestPreset q;
  q.initWithPresetData(first);
  q.initWithPresetData(second);
  EXPECT_EQ("Second", Text(q.name()));
  EXPECT_TRUE(q.isFactoryPreset());
  EXPECT_EQ(5, q.customSortOrder());

  // The module form: a kind's own dictionary with the common record nested in it.
  CFMutableDictionaryRef module = QVUtilsCFDictionaryCreateMutable2();
  q.addModuleData(module);
  EXPECT_EQ(q.presetData(), CFDictionaryGetValue(module, CFSTR("presetCommonData")));
  TestPreset r;
  r.initWithPresetData(module);
  EXPECT_EQ("Second", Text(r.name()));
  EXPECT_EQ(5, r.customSortOrder());

  for (CFMutableDictionaryRef d : {outer, nested, first, second, module}) CFRelease(d);
}

TEST(PresetRecord, PropertyListBytes) {
  CFMutableDictionaryRef source = Common("From Disk", true, 2);
  CFDataRef xml = QVUtilsCreateXMLData(nullptr, source);
  ASSERT_NE(nullptr, xml);
  TestPreset p;
  EXPECT_EQ(0, p.initWithPresetRawData(xml));
  EXPECT_EQ(1, p.reads);  // through the virtual reader
  EXPECT_EQ("From Disk", Text(p.name()));
  EXPECT_EQ(2, p.customSortOrder());
  CFRelease(xml);
  CFRelease(source);

  struct Case {
    const char* bytes;
    int expected;
  } cases[] = {
      {"not a property list", 1002},
      {"<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>", 1002},
      {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>other</key><integer>1</integer></dict></plist>", 0},
  };
  for (const Case& c : cases) {
    CFDataRef data =
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(c.bytes), static_cast<CFIndex>(strlen(c.bytes)));
    EXPECT_EQ(c.expected, p.initWithPresetRawData(data)) << c.bytes;
    EXPECT_EQ("From Disk", Text(p.name()));  // unchanged either way
    CFRelease(data);
  }
  EXPECT_EQ(1005, p.initWithPresetRawData(nullptr));
}

TEST(PresetRecord, PresetDataWrapper) {
  QVPresetData own;
  own.setQVStringValue(CFSTR("k"), QVString("v"));
  EXPECT_EQ("v", Text(own.getQVStringValue(CFSTR("k"), QVString("d"))));
  EXPECT_EQ("d", Text(own.getQVStringValue(CFSTR("missing"), QVString("d"))));
  own.setIntValue(CFSTR("n"), 3);
  EXPECT_EQ("d", Text(own.getQVStringValue(CFSTR("n"), QVString("d"))));  // another type reads as missing

  CFMutableDictionaryRef copy = own.copyPresetData();
  CFDictionarySetValue(copy, CFSTR("extra"), kCFBooleanTrue);
  EXPECT_FALSE(CFDictionaryContainsKey(own.getPresetData(), CFSTR("extra")));

  // Wrappers work on the given dictionary itself, read-only ones lend no writable form.
  QVPresetData over(copy);
  over.setIntValue(CFSTR("n"), 4);
  EXPECT_EQ(4, QVUtilsCFDictionaryGetValueInt(copy, CFSTR("n")));
  QVPresetData reader(static_cast<CFDictionaryRef>(copy));
  EXPECT_EQ(nullptr, reader.getPresetData());
  EXPECT_EQ(4, reader.getIntValue(CFSTR("n"), 0));
  CFRelease(copy);
}
