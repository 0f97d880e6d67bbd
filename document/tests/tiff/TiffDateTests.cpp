// EXIF date text: parsing with its range checks, the zone value in minutes east of UTC,
// formatting with "+HH:MM", and the time offsets that go with date tags.
#include <gtest/gtest.h>

#include "TiffMetaDataUtils.h"

namespace {

// Checks the conversions between EXIF date text, core dates and zone offsets. Text goes in through
// StringToDate together with an offset in seconds; the result is taken apart by
// QVDateGetComponents or turned back into text by DateToString. Offsets written as text are
// converted by ConvertTimeOffset, and GetTimeOffset chooses which offset tag of a directory goes
// with a date tag.
struct Components {
  int year, month, day, hour, minute, second;
};

}  // namespace

TEST(TiffDates, Parsing) {
  struct Case {
    const char* text;
    bool parses;
    Components c;
  } cases[] = {
      {"2021:03:04 05:06:07.89", true, {2021, 3, 4, 5, 6, 7}},
      {"2021/03/04 05:06:07", true, {2021, 3, 4, 5, 6, 7}},
      {"  2021:03:04 05:06:07  ", true, {2021, 3, 4, 5, 6, 7}},
      {"2021:03:04", true, {2021, 3, 4, 0, 0, 0}},
      {"2021:12:31 24:00:00", true, {2021, 12, 31, 24, 0, 0}},
      {"0000:00:00 00:00:00", false, {}},
      {"2021:13:01 00:00:00", false, {}},
      {"2021:03:04 25:00:00", false, {}},
      {"2021:03:00 00:00:00", false, {}},
      {"2021:03:04 05:06", false, {}},
      {"2021:03 05:06:07", false, {}},
      {"2021:03:04 05:06:07 x", false, {}},
      {"2216:01:01 00:00:00", false, {}},  // beyond the years the core holds
      {"    ", false, {}},
      {"", false, {}},
      {"2021:03:04 05:06:nan", false, {}},
  };
  for (const auto& c : cases) {
    QVDateRef d = TiffMetaDataUtils::StringToDate(c.text, 0);
    ASSERT_EQ(d != nullptr, c.parses) << c.text;
    // Refused text gives null, so there is nothing to take apart or release.
    if (!d) continue;
    QVDateComponents got{};
    ASSERT_EQ(QVDateGetComponents(d, &got), 0);
    // The parts come back as written: ".89" is dropped and leaves second 7, a date without a time
    // is midnight, and hour 24 stays 24 on the same day instead of rolling over to the next.
    EXPECT_EQ(got.year, c.c.year) << c.text;
    EXPECT_EQ(got.month, c.c.month) << c.text;
    EXPECT_EQ(got.day, c.c.day) << c.text;
    EXPECT_EQ(got.hour, c.c.hour) << c.text;
    EXPECT_EQ(got.minute, c.c.minute) << c.text;
    EXPECT_EQ(got.second, c.c.second) << c.text;
    EXPECT_EQ(got.extraValue, 0);
    QVDateRelease(d);
  }
  EXPECT_EQ(TiffMetaDataUtils::StringToDate(nullptr, 0), nullptr);
}

TEST(TiffDates, ZoneInMinutesSurvivesTextAndBack) {
  struct Case {
    int32_t offsetSeconds;
    int16_t zone;
    const char* text;
  } cases[] = {
      {19800, 330, "2021:03:04 05:06:07+05:30"},
      {-19800, -330, "2021:03:04 05:06:07-05:30"},
      {3600, 60, "2021:03:04 05:06:07+01:00"},
      {-36000, -600, "2021:03:04 05:06:07-10:00"},
      {0, 0, "2021:03:04 05:06:07"},
  };
  for (const auto& c : cases) {
    QVDateRef d = TiffMetaDataUtils::StringToDate("2021:03:04 05:06:07", c.offsetSeconds);
    ASSERT_NE(d, nullptr);
    QVDateComponents got{};
    QVDateGetComponents(d, &got);
    // The offset goes in as seconds and is kept as minutes with its sign: 19800 / 60 = 330, and
    // -36000 / 60 = -600.
    EXPECT_EQ(got.extraValue, c.zone);
    EXPECT_EQ(got.extraValueSet, 0);
    // 330 minutes are 5 * 60 + 30 and print as "+05:30". A zone of 0 adds no suffix at all.
    EXPECT_EQ(TiffMetaDataUtils::DateToString(d), c.text);
    QVDateRelease(d);
  }
  EXPECT_EQ(TiffMetaDataUtils::DateToString(nullptr), "");
}

TEST(TiffDates, TimeOffsets) {
  struct Case {
    const char* text;
    int32_t seconds;
  } cases[] = {
      {"+05:30", 19800}, {"-05:30", -19800}, {"+25:00", 0}, {"-25:00", 0},
      {"+24:00", 86400}, {"-00:30", -1800},  {"+00:00", 0}, {"garbage", 0},
  };
  // The sign covers the minutes too, so "-00:30" is -1800. 24 hours is still accepted, 25 is not.
  // Zero stands for out of range and unreadable text as well as "+00:00", so a caller cannot tell
  // them apart.
  for (const auto& c : cases) EXPECT_EQ(TiffMetaDataUtils::ConvertTimeOffset(c.text), c.seconds) << c.text;
  EXPECT_EQ(TiffMetaDataUtils::ConvertTimeOffset(nullptr), 0);
}

TEST(TiffDates, DateTagsTakeTheirOwnOffset) {
  QVRef<TiffIFD> ifd(new TiffIFD());
  ifd->SetString("OffsetTime", "+02:00");
  EXPECT_EQ(TiffMetaDataUtils::GetTimeOffset(36867, ifd.get()), 7200);  // falls back to OffsetTime
  // Once the tag's own offset is present it wins over OffsetTime: 5 * 3600 + 30 * 60 = 19800.
  ifd->SetString("OffsetTimeOriginal", "+05:30");
  EXPECT_EQ(TiffMetaDataUtils::GetTimeOffset(36867, ifd.get()), 19800);
  EXPECT_EQ(TiffMetaDataUtils::GetTimeOffset(306, ifd.get()), 7200);
  // Not every date tag falls back: 36868 answers 0 although OffsetTime is set.
  EXPECT_EQ(TiffMetaDataUtils::GetTimeOffset(36868, ifd.get()), 0);
  EXPECT_EQ(TiffMetaDataUtils::GetTimeOffset(36867, nullptr), 0);
}
