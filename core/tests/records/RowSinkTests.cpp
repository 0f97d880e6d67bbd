// The row sink: rows handed on as soon as every sample of them is written, in order, holding no
// more than the tallest band written; the same samples a memory image of the same writes holds;
// rows handed on can be neither written nor read again; the consumer's answer stops the writer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QVImage.h"
#include "RecordTestSupport.h"

namespace {

// What the consumer saw: the bands' bounds in order and their rows, packed.
struct Taken {
  std::vector<_QVRect> bands;
  std::vector<uint8_t> rows;
  int answer = 0;  // handed back to the writer
  _QVRect sinkBounds{};
};

int TakeRows(QVImageRef sink, QVImageRef band, void* refCon) {
  auto* taken = static_cast<Taken*>(refCon);
  taken->sinkBounds = QVImageGetBounds(sink);
  const _QVRect b = QVImageGetBounds(band);
  taken->bands.push_back(b);
  const size_t bytes = size_t(b.width) * b.height * QVImageGetColBytes(band);
  const size_t at = taken->rows.size();
  taken->rows.resize(at + bytes);
  EXPECT_EQ(QVImageRead(band, b, 0, -1, taken->rows.data() + at, 0), 0);
  return taken->answer;
}

struct Images {
  QVImageRef sink = nullptr, memory = nullptr;
  ~Images() {
    if (sink) QVImageRelease(sink);
    if (memory) QVImageRelease(memory);
  }
};

// A sink and a memory image of the same format, for writes made to both.
void MakeBoth(Images& images, Taken& taken, _QVRect bounds, int32_t depth, int32_t planes, QVColorSpaceType space,
              int32_t transparency) {
  ASSERT_EQ(QVImageCreateRowSink(bounds, depth, planes, space, transparency, &TakeRows, &taken, &images.sink), 0);
  ASSERT_EQ(QVImageCreateWithParams2(bounds, depth, planes, space, transparency, kQVImageDataSourceMemory,
                                     &images.memory),
            0);
}

std::vector<uint8_t> WholeOf(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint8_t> out(size_t(b.width) * b.height * QVImageGetColBytes(image));
  EXPECT_EQ(QVImageRead(image, b, 0, -1, out.data(), 0), 0);
  return out;
}

TEST(RowSink, BandsOfRowsGoOnAsTheyAreWritten) {
  Taken taken;
  Images images;
  const _QVRect bounds{0, 0, 37, 45};
  MakeBoth(images, taken, bounds, 8, 3, kQVColorSpaceRGB, 0);
  // A JPEG reader's bands of 16 rows, the last one short.
  for (int32_t y = 0; y < bounds.height; y += 16) {
    const _QVRect band{0, y, bounds.width, std::min(16, bounds.height - y)};
    const auto samples = Pattern<uint8_t>(size_t(band.width) * band.height * 3, uint32_t(y + 1));
    ASSERT_EQ(QVImageWrite2(images.sink, band, 0, -1, samples.data(), 0, 0), 0);
    ASSERT_EQ(QVImageWrite2(images.memory, band, 0, -1, samples.data(), 0, 0), 0);
    ASSERT_EQ(taken.bands.size(), size_t(y / 16 + 1));  // handed on at once
  }
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);
  ASSERT_EQ(taken.bands.size(), 3u);
  EXPECT_EQ(taken.bands[2].y, 32);
  EXPECT_EQ(taken.bands[2].height, 13);
  EXPECT_EQ(taken.sinkBounds.height, 45);
  EXPECT_EQ(taken.rows, WholeOf(images.memory));
  EXPECT_EQ(QVImageGetDataSourceType(images.sink), kQVImageDataSourceRowSink);
}

TEST(RowSink, TileBandsWaitUntilEveryTileOfTheirRowsCame) {
  Taken taken;
  Images images;
  const _QVRect bounds{0, 0, 50, 20};
  MakeBoth(images, taken, bounds, 16, 4, kQVColorSpaceRGB, 1);
  // Tiles of 16 x 8, written left to right: the band's rows are done with its last tile.
  for (int32_t ty = 0; ty < bounds.height; ty += 8)
    for (int32_t tx = 0; tx < bounds.width; tx += 16) {
      const _QVRect tile{tx, ty, std::min(16, bounds.width - tx), std::min(8, bounds.height - ty)};
      const auto samples = Pattern<uint16_t>(size_t(tile.width) * tile.height * 4, uint32_t(tx * 7 + ty + 1));
      const size_t before = taken.bands.size();
      ASSERT_EQ(QVImageWrite2(images.sink, tile, 0, -1, samples.data(), 0, 0), 0);
      ASSERT_EQ(QVImageWrite2(images.memory, tile, 0, -1, samples.data(), 0, 0), 0);
      const bool last = tx + 16 >= bounds.width;
      EXPECT_EQ(taken.bands.size(), before + (last ? 1 : 0)) << tx << "," << ty;
    }
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);
  EXPECT_EQ(taken.rows, WholeOf(images.memory));
}

TEST(RowSink, WritesConvertAsAnImagesDo) {
  // 8-bit samples into a 16-bit image, and the opaque alpha a write of the colour planes sets:
  // the alpha counts as written.
  Taken taken;
  Images images;
  const _QVRect bounds{0, 0, 9, 6};
  MakeBoth(images, taken, bounds, 16, 4, kQVColorSpaceRGB, 1);
  const auto samples = Pattern<uint8_t>(size_t(bounds.width) * 3 * 3, 3);
  for (int32_t y = 0; y < bounds.height; y += 3) {
    const _QVRect rows{0, y, bounds.width, 3};
    const QVImageIOFlags flags = kQVImageIOWrite8Bit | kQVImageIOSetAlphaOpaque;
    ASSERT_EQ(QVImageWrite2(images.sink, rows, 0, 2, samples.data(), 0, flags), 0);
    ASSERT_EQ(QVImageWrite2(images.memory, rows, 0, 2, samples.data(), 0, flags), 0);
  }
  EXPECT_EQ(taken.bands.size(), 2u);  // finished by the writes alone
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);
  EXPECT_EQ(taken.rows, WholeOf(images.memory));
}

TEST(RowSink, FinishHandsOnWhatWasNeverWrittenAsZero) {
  // A decode that stopped early: the rows read are kept and the rest read as a new image's.
  Taken taken;
  Images images;
  const _QVRect bounds{0, 0, 8, 10};
  MakeBoth(images, taken, bounds, 8, 1, kQVColorSpaceGray, 0);
  const auto samples = Pattern<uint8_t>(8 * 4, 11);
  ASSERT_EQ(QVImageWrite2(images.sink, {0, 0, 8, 3}, 0, -1, samples.data(), 0, 0), 0);
  ASSERT_EQ(QVImageWrite2(images.memory, {0, 0, 8, 3}, 0, -1, samples.data(), 0, 0), 0);
  // Half of row 3 only.
  ASSERT_EQ(QVImageWrite2(images.sink, {0, 3, 4, 1}, 0, -1, samples.data(), 0, 0), 0);
  ASSERT_EQ(QVImageWrite2(images.memory, {0, 3, 4, 1}, 0, -1, samples.data(), 0, 0), 0);
  EXPECT_EQ(taken.rows.size(), 3u * 8);
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);
  EXPECT_EQ(taken.rows, WholeOf(images.memory));
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);  // once only
  EXPECT_EQ(taken.rows.size(), 10u * 8);
}

TEST(RowSink, RowsHandedOnAreGone) {
  Taken taken;
  Images images;
  const _QVRect bounds{0, 0, 8, 8};
  MakeBoth(images, taken, bounds, 8, 1, kQVColorSpaceGray, 0);
  const auto samples = Pattern<uint8_t>(64, 2);
  ASSERT_EQ(QVImageWrite2(images.sink, {0, 0, 8, 4}, 0, -1, samples.data(), 0, 0), 0);
  std::vector<uint8_t> back(64);
  EXPECT_EQ(QVImageWrite2(images.sink, {0, 2, 8, 1}, 0, -1, samples.data(), 0, 0), kQVResultUnsupported);
  EXPECT_EQ(QVImageRead(images.sink, {0, 0, 8, 1}, 0, -1, back.data(), 0), kQVResultUnsupported);
  // A row still waiting reads as written so far.
  ASSERT_EQ(QVImageWrite2(images.sink, {0, 4, 3, 1}, 0, -1, samples.data(), 0, 0), 0);
  ASSERT_EQ(QVImageRead(images.sink, {0, 4, 3, 1}, 0, -1, back.data(), 0), 0);
  EXPECT_EQ(0, std::memcmp(back.data(), samples.data(), 3));
  EXPECT_EQ(QVImageLockBuffer(images.sink), nullptr);
  QVImageRef copy = nullptr;
  EXPECT_NE(QVImageCreateCopy(images.sink, &copy), 0);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(QVImageFinishRows(images.sink), 0);
  EXPECT_EQ(QVImageWrite2(images.sink, {0, 7, 8, 1}, 0, -1, samples.data(), 0, 0), kQVResultUnsupported);
  EXPECT_EQ(QVImageFinishRows(images.memory), 0);  // other images: nothing to do
}

TEST(RowSink, TheConsumersAnswerStopsTheWriter) {
  Taken taken;
  taken.answer = kQVResultCancelled;
  QVImageRef sink = nullptr;
  ASSERT_EQ(QVImageCreateRowSink({0, 0, 4, 4}, 8, 1, kQVColorSpaceGray, 0, &TakeRows, &taken, &sink), 0);
  const auto samples = Pattern<uint8_t>(16, 4);
  EXPECT_EQ(QVImageWrite2(sink, {0, 0, 4, 2}, 0, -1, samples.data(), 0, 0), kQVResultCancelled);
  QVImageRelease(sink);
}

TEST(RowSink, MadeOnlyWithAConsumer) {
  QVImageRef sink = nullptr;
  EXPECT_EQ(QVImageCreateRowSink({0, 0, 4, 4}, 8, 1, kQVColorSpaceGray, 0, nullptr, nullptr, &sink), kQVResultBadParam);
  EXPECT_EQ(sink, nullptr);
  Taken taken;
  EXPECT_EQ(QVImageCreateRowSink({0, 0, 0, 4}, 8, 1, kQVColorSpaceGray, 0, &TakeRows, &taken, &sink), kQVResultBadParam);
  EXPECT_EQ(QVImageCreateRowSink({0, 0, 4, 4}, 12, 1, kQVColorSpaceGray, 0, &TakeRows, &taken, &sink),
            kQVResultBadParam);
  // A kind of its own: the other creators refuse it.
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, 4, 4}, 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceRowSink, &sink),
            kQVResultBadParam);
}

}  // namespace
