// The core's property-list functions: the XML text form without DOCTYPE, serialising in
// both platform formats, parsing any format, and the result codes and logging of failures.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <vector>

#include "QVLog.h"
#include "QVUtilsPlist.h"
#include "ZelkTestSupport.h"

namespace {

// The length is passed explicitly, so zero bytes in binary data do not cut the string short.
std::string BytesOf(CFDataRef data) {
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
}

// The caller owns the result and releases it.
CFDataRef DataOf(const std::string& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}

// A dictionary with nested values of several kinds.
CFDictionaryRef Sample() {
  // The caller releases the dictionary. Its standard callbacks retain what is put in, which is why
  // the number and the array can be released right after they are added.
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  int32_t port = 54321;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &port);
  CFDictionarySetValue(d, CFSTR("listen_port"), number);
  CFRelease(number);
  // The characters <, & and > have to be escaped in XML, so a round trip also proves escaping and
  // unescaping.
  const void* args[] = {CFSTR("--open"), CFSTR("/photos/a <&> b.dng")};
  CFArrayRef array = CFArrayCreate(nullptr, args, 2, &kCFTypeArrayCallBacks);
  CFDictionarySetValue(d, CFSTR("args"), array);
  CFRelease(array);
  CFDictionarySetValue(d, CFSTR("flag"), kCFBooleanTrue);
  return d;
}

using zelktest::LogCapture;

TEST(PlistUtils, EmptyDictionaryTextIsFiveLines) {
  CFDictionaryRef empty = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                             &kCFTypeDictionaryValueCallBacks);
  CFDataRef xml = QVUtilsCreateXMLData(nullptr, empty);
  // Stops here on null, because BytesOf would otherwise read through a null reference.
  ASSERT_TRUE(xml);
  EXPECT_EQ(BytesOf(xml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "\n"
            "<plist version=\"1.0\">\n"
            "<dict/>\n"
            "</plist>\n");
  // With their line ends the five lines take 39 + 1 + 22 + 8 + 9 = 79 bytes, so no terminating
  // zero is counted.
  EXPECT_EQ(CFDataGetLength(xml), 79);
  CFRelease(xml);
  CFRelease(empty);
}

TEST(PlistUtils, TextFormReadsBackThroughEveryReader) {
  CFDictionaryRef sample = Sample();
  CFDataRef xml = QVUtilsCreateXMLData(nullptr, sample);
  ASSERT_TRUE(xml);
  const std::string text = BytesOf(xml);
  EXPECT_EQ(text.find("DOCTYPE"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "starts with". The same idiom is used for the format prefixes further down.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<plist version=\"1.0\">\n", 0), 0u);

  CFPropertyListRef list = nullptr;
  EXPECT_EQ(QVUtilsCreatePropertyListFromData(xml, kCFPropertyListImmutable, &list), 0);
  ASSERT_TRUE(list);
  // CFEqual compares by content through all levels, so the number, the nested array and the
  // boolean must all survive.
  EXPECT_TRUE(CFEqual(list, sample));
  CFRelease(list);

  // The error argument may be null when the caller does not want the text.
  CFDictionaryRef dict = QVUtilsCreateDictionaryFromXMLData(nullptr, xml, kCFPropertyListImmutable, nullptr);
  ASSERT_TRUE(dict);
  EXPECT_TRUE(CFEqual(dict, sample));
  CFRelease(dict);
  CFRelease(xml);
  CFRelease(sample);
}

TEST(PlistUtils, PlatformFormatsRoundTrip) {
  CFDictionaryRef sample = Sample();
  struct Case {
    CFPropertyListFormat format;
    const char* prefix;
  };
  // Unlike QVUtilsCreateXMLData, the platform's XML format carries a DOCTYPE, and the prefix
  // checks for it.
  for (const Case c :
       {Case{kCFPropertyListXMLFormat_v1_0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist"},
        Case{kCFPropertyListBinaryFormat_v1_0, "bplist00"}}) {
    CFDataRef data = nullptr;
    ASSERT_EQ(QVUtilsCreatePropertyListData(sample, c.format, &data), 0);
    ASSERT_TRUE(data);
    EXPECT_EQ(BytesOf(data).rfind(c.prefix, 0), 0u) << c.prefix;
    CFPropertyListRef list = nullptr;
    // The reader is not told the format; it has to recognise XML and binary from the bytes.
    // Mutable containers still compare equal to the sample, since CFEqual looks at content.
    EXPECT_EQ(QVUtilsCreatePropertyList(CFDataGetBytePtr(data), CFDataGetLength(data), kCFPropertyListMutableContainers,
                                        &list),
              0);
    ASSERT_TRUE(list);
    EXPECT_TRUE(CFEqual(list, sample));
    CFRelease(list);
    CFRelease(data);
  }
  CFRelease(sample);
}

TEST(PlistUtils, FailureCodes) {
  CFDictionaryRef sample = Sample();
  // A CFNull is no property-list type, so an array holding one is a valid CF object that cannot be
  // serialised.
  const void* withNull[] = {kCFNull};
  CFArrayRef notAList = CFArrayCreate(nullptr, withNull, 1, &kCFTypeArrayCallBacks);
  const std::string garbage = "not a property list {";
  CFDataRef garbageData = DataOf(garbage);
  CFDataRef emptyData = DataOf("");
  CFDataRef data = reinterpret_cast<CFDataRef>(1);  // must be cleared
  // The value 1 is a marker that is only compared, never followed or released. A call that left
  // the result alone would leave the marker visible.
  CFPropertyListRef list = reinterpret_cast<CFPropertyListRef>(1);

  // Bad arguments give 1005, a list that cannot be written 1073, and bytes that cannot be parsed
  // 1074.
  EXPECT_EQ(QVUtilsCreatePropertyListData(sample, kCFPropertyListXMLFormat_v1_0, nullptr), 1005);
  EXPECT_EQ(QVUtilsCreatePropertyListData(nullptr, kCFPropertyListXMLFormat_v1_0, &data), 1005);
  EXPECT_EQ(data, nullptr);
  // The call before has cleared the pointer, so the marker is set again; otherwise the next null
  // check would prove nothing.
  data = reinterpret_cast<CFDataRef>(1);
  EXPECT_EQ(QVUtilsCreatePropertyListData(notAList, kCFPropertyListBinaryFormat_v1_0, &data), 1073);
  EXPECT_EQ(data, nullptr);
  // CoreFoundation can read the old OpenStep format but does not write it.
  EXPECT_EQ(QVUtilsCreatePropertyListData(sample, kCFPropertyListOpenStepFormat, &data), 1073);
  // This function has no result code, so null is the only sign of failure.
  EXPECT_EQ(QVUtilsCreateXMLData(nullptr, notAList), nullptr);

  EXPECT_EQ(QVUtilsCreatePropertyList(nullptr, 4, 0, &list), 1005);
  EXPECT_EQ(list, nullptr);
  // The pointer is good here, so the negative length alone is refused.
  EXPECT_EQ(QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>("x"), -1, 0, &list), 1005);
  EXPECT_EQ(QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(garbage.data()),
                                      static_cast<CFIndex>(garbage.size()), 0, nullptr),
            1005);
  list = reinterpret_cast<CFPropertyListRef>(1);
  EXPECT_EQ(QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(garbage.data()),
                                      static_cast<CFIndex>(garbage.size()), 0, &list),
            1074);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(QVUtilsCreatePropertyListFromData(nullptr, 0, &list), 1005);
  EXPECT_EQ(QVUtilsCreatePropertyListFromData(emptyData, 0, &list), 1074);
  EXPECT_EQ(QVUtilsCreatePropertyListFromData(garbageData, 0, &list), 1074);
  EXPECT_EQ(list, nullptr);

  CFRelease(emptyData);
  CFRelease(garbageData);
  CFRelease(notAList);
  CFRelease(sample);
}

TEST(PlistUtils, ParseFailureIsLoggedWhereDetectedAndAgainByTheDataVariant) {
  // The text breaks off inside an open dictionary.
  CFDataRef garbage = DataOf("<plist><dict>");
  CFPropertyListRef list = nullptr;
  {
    // Each call gets a capture in a block of its own, so the second count starts from nothing.
    LogCapture log;
    EXPECT_EQ(QVUtilsCreatePropertyList(CFDataGetBytePtr(garbage), CFDataGetLength(garbage), 0, &list), 1074);
    EXPECT_EQ(log.Count("Event (1074)"), 1);
  }
  {
    LogCapture log;
    EXPECT_EQ(QVUtilsCreatePropertyListFromData(garbage, 0, &list), 1074);
    // One line comes from the parsing function underneath and one from the data variant itself.
    EXPECT_EQ(log.Count("Event (1074)"), 2);
  }
  CFRelease(garbage);
}

TEST(PlistUtils, XMLDataReadersGiveErrorTextAndFilterDictionaries) {
  // The markup is well formed, but x is no integer, so the failure lies in the value.
  CFDataRef broken = DataOf("<?xml version=\"1.0\"?><plist><integer>x</integer></plist>");
  CFStringRef error = nullptr;
  EXPECT_EQ(QVUtilsCreatePropertyListFromXMLData(nullptr, broken, 0, &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_GT(CFStringGetLength(error), 0);
  // The error text belongs to the caller.
  CFRelease(error);
  // The marker must be replaced by a real string, because the value is released below.
  error = reinterpret_cast<CFStringRef>(1);
  EXPECT_EQ(QVUtilsCreateDictionaryFromXMLData(nullptr, broken, 0, &error), nullptr);
  ASSERT_TRUE(error);
  CFRelease(error);

  // A well-formed list that is not a dictionary: the generic reader gives it, the
  // dictionary reader gives null without an error.
  CFDataRef array = DataOf("<plist><array><string>a</string></array></plist>");
  CFPropertyListRef list = QVUtilsCreatePropertyListFromXMLData(nullptr, array, 0, nullptr);
  ASSERT_TRUE(list);
  EXPECT_EQ(CFGetTypeID(list), CFArrayGetTypeID());
  CFRelease(list);
  // The variable still points to the string released above, so it is cleared before it is used to
  // show that no error was reported.
  error = nullptr;
  EXPECT_EQ(QVUtilsCreateDictionaryFromXMLData(nullptr, array, 0, &error), nullptr);
  EXPECT_EQ(error, nullptr);

  // Missing data gives null, likewise without an error text.
  EXPECT_EQ(QVUtilsCreatePropertyListFromXMLData(nullptr, nullptr, 0, &error), nullptr);
  EXPECT_EQ(error, nullptr);
  CFRelease(array);
  CFRelease(broken);
}

}  // namespace
