// Image-resource framing: the block writer byte for byte, the run reader's padding, names and
// realignment, runs cut short or lying about their sizes, and the entry points in memory.
#include <gtest/gtest.h>

#include <utility>

#include "BigEndianBytes.h"
#include "DocTestLog.h"
#include "ImageResources.h"
#include "QVDoc.h"
#include "QVImageFormatResources.h"

namespace {

// A read-only big-endian stream over a copy of the bytes.
QVStreamRef StreamOver(const BEBytes& bytes) {
  CFDataRef data = bytes.CopyData();
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  return s;
}

// Each block the reader handed over: id and the bytes of its data.
using Seen = std::vector<std::pair<uint16_t, std::vector<uint8_t>>>;

int ReadRun(const BEBytes& bytes, uint64_t length, Seen* seen, int failOn = -1) {
  QVStreamRef s = StreamOver(bytes);
  int err = ReadPSDResources(s, length, [&](uint16_t id, QVStreamRef block, uint32_t size) {
    CFMutableDataRef data = nullptr;
    if (size) {
      EXPECT_EQ(QVStreamReadDataCopy(block, size, &data), 0);
    }
    seen->emplace_back(id, BytesOf(data));
    if (data) CFRelease(data);
    return id == failOn ? 1003 : 0;
  });
  QVStreamRelease(s);
  return err;
}

TEST(ImageResourceBlock, WriterFramesAnOddBlockWithEmptyNameSizeAndPad) {
  QVStreamRef s = QVStreamCreateForData(nullptr);
  QVStreamOpen(s);
  QVStreamSetByteOrder(s, kQVStreamByteOrderBigEndian);
  PSDResourceBlock block;
  ASSERT_EQ(block.Begin(s, 1061), 0);
  ASSERT_EQ(QVStreamWrite(s, "abcde", 5), 0);
  ASSERT_EQ(block.End(), 0);
  BEBytes expected;
  expected.text("8BIM").u16(1061).u16(0).u32(5).text("abcde").u8(0);
  EXPECT_EQ(BytesOf(QVStreamGetData(s)), expected.b);
  EXPECT_EQ(block.End(), 0);  // a second End has no stream and does nothing
  EXPECT_EQ(BytesOf(QVStreamGetData(s)).size(), expected.b.size());
  QVStreamRelease(s);
}

TEST(ImageResourceBlock, ReaderSkipsNamesAndPadsAndRealignsAfterEachHandler) {
  BEBytes run;
  run.resource(1028, {1, 2, 3, 4, 5}, "ab").resource(1060, {9, 8}).resource(7000, {}, "x");
  Seen seen;
  ASSERT_EQ(ReadRun(run, run.b.size(), &seen), 0);
  Seen expected{{1028, {1, 2, 3, 4, 5}}, {1060, {9, 8}}, {7000, {}}};
  EXPECT_EQ(seen, expected);
  // "ab" takes the length byte, the text and one zero byte: the data starts right after the size.
  EXPECT_EQ(run.b[6], 2);
  EXPECT_EQ(run.b[9], 0);
}

TEST(ImageResourceBlock, RunsCutShortOrLyingEndQuietlyAfterTheLastWholeBlock) {
  BEBytes good;
  good.resource(1061, std::vector<uint8_t>(16, 7));
  struct Case {
    const char* what;
    BEBytes tail;
    uint64_t extraLength;
  } cases[] = {
      {"size beyond the bytes", BEBytes().text("8BIM").u16(1060).u16(0).u32(0xFFFFFFFF).text("abc"), 0},
      {"header cut in the name", BEBytes().text("8BIM").u16(1060).u8(200).text("abc"), 0},
      {"a few stray bytes", BEBytes().text("8BI"), 0},
      {"declared run longer than the stream", BEBytes(), 1000},
  };
  for (auto& c : cases) {
    BEBytes run = good;
    run.bytes(c.tail.b);
    Seen seen;
    EXPECT_EQ(ReadRun(run, run.b.size() + c.extraLength, &seen), 0) << c.what;
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].first, 1061) << c.what;
  }
  // A run shorter than its blocks stops where the length ends.
  BEBytes two = good;
  two.resource(1060, {1});
  Seen seen;
  EXPECT_EQ(ReadRun(two, good.b.size() + 5, &seen), 0);
  EXPECT_EQ(seen.size(), 1u);
}

TEST(ImageResourceBlock, AHandlerFailureEndsTheRunWithItsCode) {
  BEBytes run;
  run.resource(1, {1}).resource(2, {2}).resource(3, {3});
  Seen seen;
  EXPECT_EQ(ReadRun(run, run.b.size(), &seen, 2), 1003);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ImageResourceEntryPoints, EmptyAndMissingArguments) {
  DocLogCapture log;
  QVDocRef doc = reinterpret_cast<QVDocRef>(1);
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource2("x", 0, false, &doc), 0);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource(nullptr, 4, &doc), 1005);
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource("x", 1, nullptr), 1005);
  CFDataRef data = reinterpret_cast<CFDataRef>(1);  // emptied first, never released
  EXPECT_EQ(QVImageFormatCreatePSDResource(nullptr, 16, &data), 1005);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(log.Events(1005), 3);
}

TEST(ImageResourceEntryPoints, UnknownResourcesGiveAnEmptyDocumentAndAShortDigestIsRefused) {
  BEBytes run;
  run.resource(1005, std::vector<uint8_t>(16, 0)).resource(4000, {1, 2, 3});
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromPSDResource(run.b.data(), run.b.size(), &doc), 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QVDocGetLayerCount(doc), 0);
  EXPECT_EQ(QVDocGetThumbnail(doc), nullptr);
  QVDocRelease(doc);

  DocLogCapture log;
  BEBytes bad;
  bad.resource(1061, std::vector<uint8_t>(15, 1));
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource(bad.b.data(), bad.b.size(), &doc), 1006);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(log.Events(1006), 1);
}

TEST(ImageResourceEntryPoints, AThumbnailLongerThanItsBlockIsRefused) {
  BEBytes thumb;
  thumb.u32(1).u32(2).u32(2).u32(8).u32(12).u32(500).u16(24).u16(1).text("xx");
  BEBytes run;
  run.resource(1036, thumb.b);
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource(run.b.data(), run.b.size(), &doc), 1006);
  // Not asked for: not read at all.
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource2(run.b.data(), run.b.size(), false, &doc), 0);
  QVDocRelease(doc);
}

}  // namespace
