// The stream-buffer adaptors: whole rows in and out of an image (and nothing for any other
// read size), and a core stream read, peeked, written and read again from its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "QVImage.h"
#include "QVStream.h"
#include "StreamBufQVImage.h"
#include "StreamBufQVStream.h"

namespace {

// Drives two stream-buffer adaptors through the standard calls (sputn, sgetn, peek, get, <<) and
// checks what arrives in the image or core stream behind them. The round-trip test writes rows
// through one adaptor and reads them through a second one, so the image is all that the two share.
// The stream tests open the core stream before wrapping it and release it last. The image helper
// records a failed creation as a test failure but still returns, and its callers release the
// image.
QVImageRef MakeImage(int32_t width, int32_t height, int32_t depth, int32_t channels) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams(_QVRect{0, 0, width, height}, depth, channels, &image), 0);
  return image;
}

TEST(StreamBufQVImage, RowsRoundTripThroughAChannelRange) {
  struct Case {
    int32_t depth, channels, first, last;
  } cases[] = {{8, 3, 0, 2}, {16, 4, 0, 2}, {8, 4, 1, -1}, {16, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits, channels " << c.first << ".." << c.last);
    const int32_t width = 5, height = 3;
    QVImageRef image = MakeImage(width, height, c.depth, c.channels);
    StreamBufQVImage writer(true, image, c.first, c.last, nullptr);
    // A negative last channel means up to the final one: {8, 4, 1, -1} covers 3 - 1 + 1 = 3
    // channels, so a row is 5 * 3 * 1 = 15 bytes.
    int32_t count = (c.last < 0 ? c.channels - 1 : c.last) - c.first + 1;
    ASSERT_EQ(writer.rowSize(), int64_t(width) * count * (c.depth / 8));
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
      std::string row(size_t(writer.rowSize()), '\0');
      // Rows start 50 apart and the longest is 5 * 3 * 2 = 30 bytes, so no byte value occurs in
      // two rows and swapped rows would show.
      for (size_t i = 0; i < row.size(); ++i) row[i] = char(y * 50 + i);
      EXPECT_EQ(writer.sputn(row.data(), std::streamsize(row.size())), std::streamsize(row.size()));
      rows.push_back(row);
    }
    // Past the last row nothing more is written.
    EXPECT_EQ(writer.sputn(rows[0].data(), std::streamsize(rows[0].size())), 0);

    StreamBufQVImage reader(false, image, c.first, c.last, nullptr);
    for (int32_t y = 0; y < height; ++y) {
      // The filler makes a read that reports success but copies nothing fail the comparison below.
      std::string row(size_t(reader.rowSize()), '\x7f');
      ASSERT_EQ(reader.sgetn(row.data(), std::streamsize(row.size())), std::streamsize(row.size()));
      EXPECT_EQ(row, rows[size_t(y)]) << "row " << y;
    }
    QVImageRelease(image);
  }
}

TEST(StreamBufQVImage, HalfARowReadsNothingAndSingleBytesAreEndOfFile) {
  QVImageRef image = MakeImage(4, 2, 8, 3);
  StreamBufQVImage reader(false, image, 0, 2, nullptr);
  // A row is 4 * 3 * 1 = 12 bytes, so this asks for 6.
  std::vector<char> half(size_t(reader.rowSize() / 2), '\x55');
  EXPECT_EQ(reader.sgetn(half.data(), std::streamsize(half.size())), 0);
  EXPECT_EQ(reader.total(), 0);
  EXPECT_TRUE(std::all_of(half.begin(), half.end(), [](char b) { return b == '\x55'; }));
  // End of file here does not mean the image is used up: both rows are still unread.
  EXPECT_EQ(reader.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(reader.sputc('a'), std::char_traits<char>::eof());
  // A whole row still reads after the refused request.
  std::vector<char> row(size_t(reader.rowSize()));
  EXPECT_EQ(reader.sgetn(row.data(), std::streamsize(row.size())), std::streamsize(row.size()));
  QVImageRelease(image);
}

TEST(StreamBufQVStream, ResetToStartReadsTheSameBytesAgain) {
  const std::string text = "header:payload bytes";
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  ASSERT_EQ(QVStreamSetPos(stream, 7), 0);  // the adaptor's start is where the stream stands

  StreamBufQVStream buf(false, stream, nullptr);
  std::istream in(&buf);
  // The text has 20 bytes and the stream stands at 7, which leaves 13.
  EXPECT_EQ(buf.in_avail(), std::streamsize(text.size() - 7));
  EXPECT_EQ(in.peek(), 'p');
  EXPECT_EQ(in.peek(), 'p');  // peeking does not advance
  EXPECT_EQ(in.get(), 'p');
  char rest[6] = {};
  in.read(rest, 5);
  EXPECT_EQ(std::string(rest, 5), "ayloa");
  // The position counts from the start of the core stream, not of the adaptor: 7 + 1 from get + 5
  // from read. The peeks add nothing.
  EXPECT_EQ(buf.position(), 13u);
  EXPECT_EQ(buf.in_avail(), std::streamsize(text.size() - 13));

  // Goes back to byte 7, not 0, so "header:" does not show up in the second read.
  ASSERT_EQ(buf.resetToStart(), 0);
  std::string again(text.size() - 7, '\0');
  // Asks for exactly the 13 bytes left, so the istream sets no end-of-file flag here and the get
  // below has to meet the end itself.
  in.read(again.data(), std::streamsize(again.size()));
  EXPECT_EQ(again, "payload bytes");
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());  // end of the stream
  QVStreamRelease(stream);
  CFRelease(data);
}

TEST(StreamBufQVStream, WritesCharactersAndBlocks) {
  CFMutableDataRef target = CFDataCreateMutable(nullptr, 0);
  QVStreamRef stream = QVStreamCreateForData(target);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  StreamBufQVStream buf(true, stream, nullptr);
  std::ostream out(&buf);
  // The number is formatted as two characters, so 1 + 3 + 2 = 6 bytes are written.
  out << 'A' << "BCD" << 42;
  out.flush();
  EXPECT_TRUE(out.good());
  EXPECT_EQ(buf.position(), 6u);
  // Writing left the stream behind the last byte, so it must be rewound before it is read
  // directly.
  ASSERT_EQ(QVStreamSetPos(stream, 0), 0);
  char back[7] = {};
  uint64_t got = 0;
  ASSERT_EQ(QVStreamRead(stream, back, 6, &got), 0);
  EXPECT_EQ(std::string(back, got), "ABCD42");
  QVStreamRelease(stream);
  CFRelease(target);
}

}  // namespace
