// Property lists through streams: round trips in memory (parsed in place) and in files,
// and blocks that are empty, too long or do not parse.
#include <gtest/gtest.h>

#include <vector>

#include "QVStream.h"
#include "ZelkTestSupport.h"

namespace {

CFDictionaryRef MakeDictionary() {
  const void* keys[] = {CFSTR("listen_port"), CFSTR("name")};
  int port = 54321;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberIntType, &port);
  const void* values[] = {number, CFSTR("caf\xC3\xA9")};
  CFDictionaryRef dict =
      CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFRelease(number);
  return dict;
}

QVStreamRef OpenMemory(const std::vector<uint8_t>& bytes) {
  CFMutableDataRef data = CFDataCreateMutable(nullptr, 0);
  if (!bytes.empty()) CFDataAppendBytes(data, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  return s;
}

}  // namespace

TEST(PropertyListStream, RoundTripsInMemoryAndInFiles) {
  CFDictionaryRef dict = MakeDictionary();
  for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
    SCOPED_TRACE(format);
    QVStreamRef mem = OpenMemory({});
    QVStreamSetByteOrder(mem, kQVStreamByteOrderBigEndian);
    ASSERT_EQ(QVStreamWritePropertyList(mem, dict, format), 0);
    ASSERT_EQ(QVStreamWriteUInt16(mem, 0xBEEF), 0);
    ASSERT_EQ(QVStreamSetPos(mem, 0), 0);
    CFPropertyListRef back = nullptr;
    ASSERT_EQ(QVStreamReadPropertyListCopy(mem, kCFPropertyListImmutable, &back), 0);
    EXPECT_TRUE(CFEqual(back, dict));
    CFRelease(back);
    uint16_t after = 0;
    ASSERT_EQ(QVStreamReadUInt16(mem, &after), 0);
    EXPECT_EQ(after, 0xBEEF) << "the position moved past the list";
    QVStreamRelease(mem);
  }

  zelktest::TempHome home;
  CFURLRef url = zelktest::FileURL(home.File("list.bin"));
  QVStreamRef out = QVStreamCreateForFile(url, CFSTR("w"));
  ASSERT_EQ(QVStreamOpen(out), 0);
  ASSERT_EQ(QVStreamWritePropertyList(out, dict, kCFPropertyListXMLFormat_v1_0), 0);
  QVStreamRelease(out);
  QVStreamRef in = QVStreamCreateForFile(url, CFSTR("r"));
  ASSERT_EQ(QVStreamOpen(in), 0);
  CFPropertyListRef back = nullptr;
  ASSERT_EQ(QVStreamReadPropertyListCopy(in, kCFPropertyListImmutable, &back), 0);
  EXPECT_TRUE(CFEqual(back, dict));
  CFRelease(back);
  QVStreamRelease(in);
  CFRelease(url);
  CFRelease(dict);
}

TEST(PropertyListStream, BadBlocksFailWithoutReadingOutside) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int rc;
  } cases[] = {
      {"empty block", {0, 0, 0, 0, 0, 0, 0, 0}, 1074},
      {"longer than the data", {200, 0, 0, 0, 0, 0, 0, 0, '<', 'p'}, 1006},
      {"not a property list", {3, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0x00}, 1074},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStreamRef mem = OpenMemory(c.bytes);
    CFPropertyListRef list = nullptr;
    EXPECT_EQ(QVStreamReadPropertyListCopy(mem, kCFPropertyListImmutable, &list), c.rc);
    EXPECT_EQ(list, nullptr);
    uint64_t pos = 0;
    QVStreamGetPos(mem, &pos);
    EXPECT_EQ(pos, 8u) << "only the length was consumed";
    QVStreamRelease(mem);
  }
}
