// Memory streams: byte orders, overwrite and append, positions and reads beyond the end (given
// data never grows), typed reads short of bytes,
// CR LF lines, blocks, UTF-16 strings, sub-streams and lengths refused before allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QVStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

CFMutableDataRef MakeData(const Bytes& bytes) {
  CFMutableDataRef data = CFDataCreateMutable(nullptr, 0);
  if (!bytes.empty()) CFDataAppendBytes(data, bytes.data(), static_cast<CFIndex>(bytes.size()));
  return data;
}

Bytes BytesOf(CFDataRef data) {
  if (!data) return {};
  const UInt8* p = CFDataGetBytePtr(data);
  return Bytes(p, p + CFDataGetLength(data));
}

// A memory stream over its own mutable buffer, released at scope end.
class MemStream {
 public:
  explicit MemStream(const Bytes& bytes = {}) : fData(MakeData(bytes)), fStream(QVStreamCreateForData(fData)) {
    QVStreamOpen(fStream);
  }
  ~MemStream() {
    QVStreamRelease(fStream);
    CFRelease(fData);
  }
  operator QVStreamRef() const { return fStream; }
  CFMutableDataRef data() const { return fData; }
  Bytes bytes() const { return BytesOf(fData); }
  uint64_t pos() const {
    uint64_t p = 0;
    QVStreamGetPos(fStream, &p);
    return p;
  }

 private:
  CFMutableDataRef fData;
  QVStreamRef fStream;
};

}  // namespace

TEST(MemoryStream, IntegersFollowTheByteOrderAndFloatsStayInHostOrder) {
  struct Case {
    QVStreamByteOrder order;
    Bytes u32;
  } cases[] = {
      {kQVStreamByteOrderHost, {4, 3, 2, 1}},
      {kQVStreamByteOrderBigEndian, {1, 2, 3, 4}},
      {kQVStreamByteOrderLittleEndian, {4, 3, 2, 1}},
  };
  const float f = 1.5f;
  Bytes floatBytes(4);
  std::memcpy(floatBytes.data(), &f, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    MemStream s;
    QVStreamSetByteOrder(s, c.order);
    ASSERT_EQ(QVStreamWriteUInt32(s, 0x01020304u), 0);
    ASSERT_EQ(QVStreamWriteFloat32(s, f), 0);
    ASSERT_EQ(QVStreamWriteInt16(s, -2), 0);
    ASSERT_EQ(QVStreamWriteUInt64(s, 0x0102030405060708ull), 0);
    Bytes all = s.bytes();
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 4), c.u32);
    EXPECT_EQ(Bytes(all.begin() + 4, all.begin() + 8), floatBytes);

    // Read back in the same order.
    ASSERT_EQ(QVStreamSetPos(s, 0), 0);
    uint32_t u = 0;
    float g = 0;
    int16_t i = 0;
    uint64_t u64 = 0;
    EXPECT_EQ(QVStreamReadUInt32(s, &u), 0);
    EXPECT_EQ(QVStreamReadFloat32(s, &g), 0);
    EXPECT_EQ(QVStreamReadInt16(s, &i), 0);
    EXPECT_EQ(QVStreamReadUInt64(s, &u64), 0);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(g, f);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u64, 0x0102030405060708ull);

    // Signed 32- and 64-bit values keep their sign through the swap.
    ASSERT_EQ(QVStreamWriteInt32(s, -3), 0);
    ASSERT_EQ(QVStreamWriteInt64(s, -4), 0);
    ASSERT_EQ(QVStreamSetPos(s, 18), 0);
    int32_t i32 = 0;
    int64_t i64 = 0;
    EXPECT_EQ(QVStreamReadInt32(s, &i32), 0);
    EXPECT_EQ(QVStreamReadInt64(s, &i64), 0);
    EXPECT_EQ(i32, -3);
    EXPECT_EQ(i64, -4);
  }
}

// Every typed read with one byte too few: fails, leaves the value and the position.
TEST(MemoryStream, TypedReadsShortOfBytesFailAndLeaveTheValue) {
  struct Case {
    const char* what;
    size_t size;
    int (*read)(QVStreamRef);
  } cases[] = {
      {"Int16", 2,
       [](QVStreamRef s) {
         int16_t v = 77;
         int rc = QVStreamReadInt16(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"UInt16", 2,
       [](QVStreamRef s) {
         uint16_t v = 77;
         int rc = QVStreamReadUInt16(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"Int32", 4,
       [](QVStreamRef s) {
         int32_t v = 77;
         int rc = QVStreamReadInt32(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"UInt32", 4,
       [](QVStreamRef s) {
         uint32_t v = 77;
         int rc = QVStreamReadUInt32(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"Int64", 8,
       [](QVStreamRef s) {
         int64_t v = 77;
         int rc = QVStreamReadInt64(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"UInt64", 8,
       [](QVStreamRef s) {
         uint64_t v = 77;
         int rc = QVStreamReadUInt64(s, &v);
         return v == 77 ? rc : 0;
       }},
      {"Float32", 4,
       [](QVStreamRef s) {
         float v = 77;
         int rc = QVStreamReadFloat32(s, &v);
         return v == 77 ? rc : 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One byte of padding first, then one byte too few: the position must stay at 1.
    MemStream s(Bytes(c.size, 0xAB));
    ASSERT_EQ(QVStreamSetPos(s, 1), 0);
    EXPECT_EQ(c.read(s), -1) << "a failed read that changed the value reads as 0";
    EXPECT_EQ(s.pos(), 1u);
    // At the very end, and with the position left beyond an end that shrank under it.
    ASSERT_EQ(QVStreamSetPos(s, c.size), 0);
    EXPECT_EQ(c.read(s), -1);
    CFDataSetLength(s.data(), 1);
    EXPECT_EQ(c.read(s), -1);
  }
}

TEST(MemoryStream, WritesOverwriteThenAppend) {
  struct Case {
    uint64_t pos;
    Bytes write;
    Bytes expect;
    uint64_t endPos;
  } cases[] = {
      {8, {0xA, 0xB, 0xC, 0xD, 0xE}, {0, 1, 2, 3, 4, 5, 6, 7, 0xA, 0xB, 0xC, 0xD, 0xE}, 13},  // straddles the end
      {2, {0xA, 0xB}, {0, 1, 0xA, 0xB, 4, 5, 6, 7, 8, 9}, 4},                                 // in place
      {10, {0xA}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA}, 11},                                   // at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    MemStream s({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(QVStreamSetPos(s, c.pos), 0);
    ASSERT_EQ(QVStreamWrite(s, c.write.data(), c.write.size()), 0);
    EXPECT_EQ(s.bytes(), c.expect);
    EXPECT_EQ(s.pos(), c.endPos);
  }
}

TEST(MemoryStream, PaddingWritesZerosAtThePosition) {
  MemStream s({1, 2, 3, 4});
  ASSERT_EQ(QVStreamSetPos(s, 2), 0);
  ASSERT_EQ(QVStreamWritePad(s, 4), 0);
  EXPECT_EQ(s.bytes(), (Bytes{1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(s.pos(), 6u);
  EXPECT_EQ(QVStreamWritePad(s, 0), 0);
  EXPECT_EQ(s.bytes().size(), 6u);
}

TEST(MemoryStream, SkipsMoveLikeSetPosAndBothFormsAgree) {
  MemStream s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_EQ(QVStreamSkip(s, 3), 0);
  ASSERT_EQ(QVStreamSkip2(s, 2), 0);
  uint64_t pos = 0;
  ASSERT_EQ(QVStreamGetPos2(s, &pos), 0);
  EXPECT_EQ(pos, 5u);
  ASSERT_EQ(QVStreamSetPos2(s, 8), 0);
  ASSERT_EQ(QVStreamSkip(s, 2), 0);  // to the end exactly
  EXPECT_EQ(s.pos(), 10u);
  // Buffering and caching are file matters.
  EXPECT_EQ(QVStreamSetBuffer(s, nullptr), -1);
  EXPECT_EQ(QVStreamSetCaching(s, false), -1);
  EXPECT_EQ(QVStreamSetReadPattern(s, kQVStreamReadSequential), -1);
}

// Data given to a stream never grows by positioning (an offset read from a file would commit
// memory); only a buffer the stream made itself does, and not while read-only.
TEST(MemoryStream, OnlyTheStreamsOwnBufferGrowsWhenPositionedBeyondItsEnd) {
  enum Move { kSetPos, kSetPos2, kSkip, kSkip2 };
  for (Move move : {kSetPos, kSetPos2, kSkip, kSkip2}) {
    SCOPED_TRACE(move);
    auto go = [move](QVStreamRef s, uint64_t to) {
      switch (move) {
        case kSetPos:
          return QVStreamSetPos(s, to);
        case kSetPos2:
          return QVStreamSetPos2(s, to);
        case kSkip:
          return QVStreamSkip(s, to - 2);
        default:
          return QVStreamSkip2(s, to - 2);
      }
    };
    MemStream given({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(QVStreamSetPos(given, 2), 0);
    EXPECT_EQ(go(given, 100000000), -1);
    EXPECT_EQ(go(given, 15), -1);
    EXPECT_EQ(given.bytes().size(), 10u);
    EXPECT_EQ(given.pos(), 2u);

    QVStreamRef own = QVStreamCreateForData(nullptr);
    ASSERT_EQ(QVStreamOpen(own), 0);
    ASSERT_EQ(QVStreamWrite(own, "\1\2", 2), 0);
    ASSERT_EQ(QVStreamSetPos(own, 2), 0);
    QVStreamSetReadOnly(own, true);
    EXPECT_EQ(go(own, 6), -1);
    EXPECT_EQ(CFDataGetLength(QVStreamGetData(own)), 2);
    QVStreamSetReadOnly(own, false);
    ASSERT_EQ(go(own, 6), 0);
    EXPECT_EQ(BytesOf(QVStreamGetData(own)), (Bytes{1, 2, 0, 0, 0, 0}));
    QVStreamRef copy = nullptr;  // a copy shares the buffer, and may grow it too
    ASSERT_EQ(QVStreamCreateCopy(own, &copy), 0);
    EXPECT_EQ(QVStreamSetPos(copy, 8), 0);
    EXPECT_EQ(CFDataGetLength(QVStreamGetData(own)), 8);
    QVStreamRelease(copy);
    QVStreamRelease(own);
  }
}

TEST(MemoryStream, ReadsAtAndBeyondTheEnd) {
  MemStream s({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  uint8_t buf[4] = {};
  uint64_t got = 99;

  ASSERT_EQ(QVStreamSetPos(s, 10), 0);
  EXPECT_EQ(QVStreamRead(s, buf, 4, &got), 0);
  EXPECT_EQ(got, 0u);

  // Put the position two bytes past the end: shrink the buffer under it.
  ASSERT_EQ(QVStreamSetPos(s, 10), 0);
  CFDataSetLength(s.data(), 8);
  got = 99;
  EXPECT_EQ(QVStreamRead(s, buf, 4, &got), -1);
  EXPECT_EQ(got, 99u) << "the count is handed out only on success";

  ASSERT_EQ(QVStreamSetPos(s, 6), 0);
  EXPECT_EQ(QVStreamRead(s, buf, 4, &got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(buf[0], 7);
  EXPECT_EQ(buf[1], 8);
}

TEST(MemoryStream, ReadLineEndsOnlyAtCRLF) {
  struct Case {
    std::string input;
    int rc;
    std::string line;
  } cases[] = {
      {"abc\r\nrest", 0, "abc"}, {"a\nb\r\n", 0, "a\nb"}, {"a\r\r\n", 0, "a\r"},
      {"a\rb\r\n", 0, "a\rb"},   {"\r\n", 0, ""},         {"no end", -1, ""},  // the data ends before CR LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    MemStream s(Bytes(c.input.begin(), c.input.end()));
    size_t capacity = 4;
    char* buffer = static_cast<char*>(std::malloc(capacity));
    int rc = QVStreamReadLine(s, &buffer, &capacity);
    EXPECT_EQ(rc, c.rc);
    if (rc == 0) {
      EXPECT_EQ(std::string(buffer), c.line);
    }
    std::free(buffer);
  }
}

TEST(MemoryStream, ReadLineDoublesTheBufferAndReadsNothingWithCapacityZero) {
  std::string input = "0123456789\r\nnext\r\n";
  MemStream s(Bytes(input.begin(), input.end()));

  size_t capacity = 0;
  char* buffer = static_cast<char*>(std::malloc(4));
  EXPECT_EQ(QVStreamReadLine(s, &buffer, &capacity), 0);
  EXPECT_EQ(s.pos(), 0u);

  capacity = 4;
  ASSERT_EQ(QVStreamReadLine(s, &buffer, &capacity), 0);
  EXPECT_EQ(std::string(buffer), "0123456789");
  EXPECT_EQ(capacity, 16u);  // 4 -> 8 -> 16
  ASSERT_EQ(QVStreamReadLine(s, &buffer, &capacity), 0);
  EXPECT_EQ(std::string(buffer), "next");
  std::free(buffer);
}

TEST(MemoryStream, BlocksRoundTripInEitherByteOrder) {
  for (QVStreamByteOrder order : {kQVStreamByteOrderHost, kQVStreamByteOrderBigEndian}) {
    MemStream s;
    QVStreamSetByteOrder(s, order);
    CFMutableDataRef payload = MakeData({9, 8, 7});
    ASSERT_EQ(QVStreamWriteBlock(s, payload), 0);
    ASSERT_EQ(QVStreamWriteBlock(s, nullptr), 0);
    EXPECT_EQ(s.bytes().size(), 8u + 3u + 8u);
    if (order == kQVStreamByteOrderBigEndian) {
      EXPECT_EQ(s.bytes()[7], 3);
    }

    ASSERT_EQ(QVStreamSetPos(s, 0), 0);
    CFMutableDataRef back = nullptr;
    ASSERT_EQ(QVStreamReadBlockCopy(s, &back), 0);
    EXPECT_EQ(BytesOf(back), (Bytes{9, 8, 7}));
    CFRelease(back);
    back = reinterpret_cast<CFMutableDataRef>(1);
    EXPECT_EQ(QVStreamReadBlockCopy(s, &back), 0);
    EXPECT_EQ(back, nullptr) << "an empty block hands out no data";
    CFRelease(payload);
  }
}

// Lengths taken from the stream's own bytes, and a caller's count, may not reach past
// what the stream holds.
TEST(MemoryStream, LengthsBeyondTheBytesLeftAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"block of 9 with 8 left", {9, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"block of 2^63", {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"block of 2^64-1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemStream s(c.bytes);
    CFMutableDataRef out = nullptr;
    EXPECT_EQ(QVStreamReadBlockCopy(s, &out), 1006);
    EXPECT_EQ(out, nullptr);
  }

  MemStream strings({5, 0, 0, 0, 'a', 0, 'b', 0});  // 5 units announced, 2 present
  CFStringRef str = nullptr;
  EXPECT_EQ(QVStreamReadUnicodeStringWithLenCopy(strings, &str), 1006);
  EXPECT_EQ(str, nullptr);

  MemStream data({1, 2, 3, 4});
  CFMutableDataRef out = nullptr;
  ASSERT_EQ(QVStreamSetPos(data, 1), 0);
  EXPECT_EQ(QVStreamReadDataCopy(data, 4, &out), 1006);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(QVStreamReadDataCopy(data, 3, &out), 0);
  EXPECT_EQ(BytesOf(out), (Bytes{2, 3, 4}));
  CFRelease(out);
}

TEST(MemoryStream, UnicodeStringsRoundTrip) {
  const UniChar units[] = {'A', 0x00E9, 0xD83D, 0xDE00};  // "A", e-acute, an emoji as a surrogate pair
  CFStringRef text = CFStringCreateWithCharacters(nullptr, units, 4);
  MemStream s;
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  ASSERT_EQ(QVStreamWriteUnicodeStringWithLen(s, text), 0);
  ASSERT_EQ(QVStreamWriteUnicodeStringWithLen(s, CFSTR("")), 0);
  EXPECT_EQ(s.bytes(), (Bytes{0, 0, 0, 4, 0, 'A', 0, 0xE9, 0xD8, 0x3D, 0xDE, 0x00, 0, 0, 0, 0}));

  ASSERT_EQ(QVStreamSetPos(s, 0), 0);
  CFStringRef back = nullptr;
  ASSERT_EQ(QVStreamReadUnicodeStringWithLenCopy(s, &back), 0);
  EXPECT_TRUE(CFEqual(back, text));
  CFRelease(back);
  ASSERT_EQ(QVStreamReadUnicodeStringWithLenCopy(s, &back), 0);
  EXPECT_EQ(CFStringGetLength(back), 0);
  CFRelease(back);
  CFRelease(text);
}

TEST(MemoryStream, StringsAreWrittenAsUTF8WithoutTerminator) {
  MemStream s;
  ASSERT_EQ(QVStreamWriteString(s, CFSTR("h\xC3\xA9")), 0);
  ASSERT_EQ(QVStreamWriteStringParams(s, CFSTR("%d-%@"), 42, CFSTR("x")), 0);
  Bytes b = s.bytes();
  EXPECT_EQ(std::string(b.begin(), b.end()),
            "h\xC3\xA9"
            "42-x");
}

TEST(MemoryStream, SubStreamsCopyBytesAndKeepTheSourcePosition) {
  MemStream s({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(QVStreamSetPos(s, 7), 0);

  QVStreamRef sub = nullptr;
  ASSERT_EQ(QVStreamCreateSubStream(s, 2, 3, &sub), 0);
  EXPECT_EQ(s.pos(), 7u);
  EXPECT_EQ(BytesOf(QVStreamGetData(sub)), (Bytes{2, 3, 4}));
  uint8_t b = 0;
  uint64_t got = 0;
  ASSERT_EQ(QVStreamRead(sub, &b, 1, &got), 0) << "ready without Open";
  EXPECT_EQ(b, 2);
  QVStreamRelease(sub);

  // Past the end: the bytes that exist, and the source does not grow.
  CFMutableDataRef data = nullptr;
  ASSERT_EQ(QVStreamCreateCFData(s, 8, 5, &data), 0);
  EXPECT_EQ(BytesOf(data), (Bytes{8, 9}));
  CFRelease(data);
  ASSERT_EQ(QVStreamCreateCFData(s, 20, 5, &data), 0);
  EXPECT_EQ(CFDataGetLength(data), 0);
  CFRelease(data);
  EXPECT_EQ(s.bytes().size(), 10u);
  EXPECT_EQ(s.pos(), 7u);

  EXPECT_EQ(QVStreamCreateSubStream(s, 0, 0, &sub), 1005);
  EXPECT_EQ(sub, nullptr);
}

TEST(MemoryStream, CopySharesTheBufferAtTheSamePosition) {
  MemStream s({1, 2, 3, 4});
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  ASSERT_EQ(QVStreamSetPos(s, 2), 0);
  QVStreamRef copy = nullptr;
  ASSERT_EQ(QVStreamCreateCopy(s, &copy), 0);
  EXPECT_EQ(QVStreamGetData(copy), QVStreamGetData(s));
  EXPECT_EQ(QVStreamGetByteOrder(copy), kQVStreamByteOrderBigEndian);
  uint16_t v = 0;
  ASSERT_EQ(QVStreamReadUInt16(copy, &v), 0);
  EXPECT_EQ(v, 0x0304);
  QVStreamRelease(copy);
}

TEST(MemoryStream, OpenMakesABufferAndCloseDropsIt) {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  EXPECT_EQ(QVStreamGetData(s), nullptr);
  ASSERT_EQ(QVStreamOpen(s), 0);
  ASSERT_NE(QVStreamGetData(s), nullptr);
  ASSERT_EQ(QVStreamWriteUInt16(s, 7), 0);
  uint64_t length = 0;
  EXPECT_EQ(QVStreamGetLength(s, &length), 0);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(QVStreamClose(s), 0);
  EXPECT_EQ(QVStreamGetData(s), nullptr);
  QVStreamRelease(s);
}

TEST(MemoryStream, ImmutableBufferRefusesWrites) {
  const UInt8 bytes[] = {1, 2, 3};
  CFDataRef fixed = CFDataCreate(nullptr, bytes, 3);
  QVStreamRef s = QVStreamCreateForData(fixed);
  ASSERT_EQ(QVStreamOpen(s), 0);
  EXPECT_EQ(QVStreamWriteUInt16(s, 7), 1025);
  EXPECT_EQ(BytesOf(fixed), (Bytes{1, 2, 3}));
  uint8_t b = 0;
  uint64_t got = 0;
  EXPECT_EQ(QVStreamRead(s, &b, 1, &got), 0);
  EXPECT_EQ(b, 1);
  QVStreamRelease(s);
  CFRelease(fixed);
}

TEST(MemoryStream, NullArgumentsAnswer1005) {
  uint32_t v = 0;
  EXPECT_EQ(QVStreamReadUInt32(nullptr, &v), 1005);
  EXPECT_EQ(QVStreamReadUInt32(reinterpret_cast<QVStreamRef>(0), nullptr), 1005);
  EXPECT_EQ(QVStreamWrite(nullptr, "x", 1), 1005);
  EXPECT_EQ(QVStreamCreateForFile(nullptr, CFSTR("r")), nullptr);
  EXPECT_EQ(QVStreamGetData(nullptr), nullptr);
}
