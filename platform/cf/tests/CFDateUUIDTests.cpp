// Tests of CFDate, Gregorian conversion with time zones, and CFUUID.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <set>

using namespace cftest;

// Absolute times are seconds counted from the start of 2001 in UTC.
TEST(CFDate, AbsoluteTimeAndDates) {
  // 11323 days of 86400 seconds lie between the starts of 1970 and 2001.
  EXPECT_EQ(kCFAbsoluteTimeIntervalSince1970, 978307200.0);
  double unixNow = static_cast<double>(time(nullptr));
  // time() drops the fraction and is read slightly earlier, so the two clocks can differ by a
  // second or so.
  EXPECT_NEAR(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970, unixNow, 2.0);
  Ref a(CFDateCreate(nullptr, 100.0)), b(CFDateCreate(nullptr, 160.5)), c(CFDateCreate(nullptr, 100.0));
  EXPECT_EQ(CFDateGetAbsoluteTime(as<CFDateRef>(b)), 160.5);
  EXPECT_EQ(CFDateGetTimeIntervalSinceDate(as<CFDateRef>(b), as<CFDateRef>(a)), 60.5);
  EXPECT_EQ(CFDateCompare(as<CFDateRef>(a), as<CFDateRef>(b), nullptr), kCFCompareLessThan);
  EXPECT_TRUE(CFEqual(a.get(), c.get()));
  // 100 seconds are 1 minute 40.
  EXPECT_EQ(Describe(a.get()), "2001-01-01 00:01:40 +0000");
}

// Each case is converted to calendar fields and back. The negative times matter most: -1.0 must
// round down into the previous day, to 23:59:59, not toward zero.
TEST(CFDate, GregorianConversionInUtcAndFixedZones) {
  struct Case {
    CFAbsoluteTime at;
    int year, month, day, hour, minute;
    double second;
  } cases[] = {
      {0.0, 2001, 1, 1, 0, 0, 0.0},
      {-1.0, 2000, 12, 31, 23, 59, 59.0},
      {-978307200.0, 1970, 1, 1, 0, 0, 0.0},
      {36.0 * 86400 + 12.25, 2001, 2, 6, 0, 0, 12.25},
      {1709164800.0 - 978307200.0, 2024, 2, 29, 0, 0, 0.0},  // leap day
      {4102444800.0 - 978307200.0 - 0.5, 2099, 12, 31, 23, 59, 59.5},
  };
  for (const Case& c : cases) {
    CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(c.at, nullptr);
    EXPECT_EQ(g.year, c.year) << c.at;
    EXPECT_EQ(g.month, c.month) << c.at;
    EXPECT_EQ(g.day, c.day) << c.at;
    EXPECT_EQ(g.hour, c.hour) << c.at;
    EXPECT_EQ(g.minute, c.minute) << c.at;
    EXPECT_DOUBLE_EQ(g.second, c.second) << c.at;
    EXPECT_DOUBLE_EQ(CFGregorianDateGetAbsoluteTime(g, nullptr), c.at);
  }
  Ref plus2(CFTimeZoneCreateWithTimeIntervalFromGMT(nullptr, 7200));
  EXPECT_EQ(Text(CFTimeZoneGetName(as<CFTimeZoneRef>(plus2))), "GMT+0200");
  // -3600 plus the zone's 7200 is 3600, so local time is 01:00 on the first day of 2001, already
  // in the next year.
  CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(-3600.0, as<CFTimeZoneRef>(plus2));  // 2000-12-31 23:00 UTC
  EXPECT_EQ(g.year, 2001);
  EXPECT_EQ(g.hour, 1);
  EXPECT_DOUBLE_EQ(CFGregorianDateGetAbsoluteTime(g, as<CFTimeZoneRef>(plus2)), -3600.0);
  EXPECT_EQ(CFAbsoluteTimeGetDayOfWeek(0.0, nullptr), 1);  // 2001-01-01 was a Monday
  // 31 days of January plus 29 make day 60; the count starts at 1.
  EXPECT_EQ(CFAbsoluteTimeGetDayOfYear(1709164800.0 - 978307200.0, nullptr), 60);
}

// The offset of a named zone depends on the moment asked about, so the same zone is checked in
// winter and in summer.
TEST(CFDate, NamedAndDefaultZones) {
  Ref berlin(CFTimeZoneCreateWithName(nullptr, CFSTR("Europe/Berlin"), true));
  ASSERT_TRUE(berlin);
  // 2024-01-15 and 2024-07-15 at noon UTC: winter and summer time.
  EXPECT_EQ(CFTimeZoneGetSecondsFromGMT(as<CFTimeZoneRef>(berlin), 1705320000.0 - 978307200.0), 3600.0);
  EXPECT_EQ(CFTimeZoneGetSecondsFromGMT(as<CFTimeZoneRef>(berlin), 1721044800.0 - 978307200.0), 7200.0);
  EXPECT_EQ(CFTimeZoneCreateWithName(nullptr, CFSTR("Not/AZone"), true), nullptr);
  Ref def(CFTimeZoneCopyDefault());
  ASSERT_TRUE(def);
  // The default zone belongs to the whole process; the null at the end drops this choice so that
  // it does not leak into other tests.
  CFTimeZoneSetDefault(as<CFTimeZoneRef>(berlin));
  Ref now(CFTimeZoneCopyDefault());
  EXPECT_TRUE(CFEqual(now.get(), berlin.get()));
  CFTimeZoneSetDefault(nullptr);
}

TEST(CFDate, GregorianValidity) {
  struct Case {
    CFGregorianDate date;
    bool valid;
  } cases[] = {
      {{2024, 2, 29, 12, 0, 0.0}, true}, {{2023, 2, 29, 12, 0, 0.0}, false}, {{2023, 4, 31, 0, 0, 0.0}, false},
      {{2023, 13, 1, 0, 0, 0.0}, false}, {{2023, 1, 1, 24, 0, 0.0}, false},  {{2023, 1, 1, 0, 60, 0.0}, false},
      {{2023, 1, 1, 0, 0, 60.0}, false}, {{2023, 1, 1, 23, 59, 59.9}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFGregorianDateIsValid(c.date, kCFGregorianAllUnits), c.valid)
        << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
}

// Checks the fixed parts of each identifier by position, and randomness by collecting the texts in
// a set, where a repeat would leave fewer than 50.
TEST(CFUUID, RandomVersion4InUpperCaseText) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    Ref u(CFUUIDCreate(nullptr));
    Ref text(CFUUIDCreateString(nullptr, as<CFUUIDRef>(u)));
    std::string s = Text(text);
    ASSERT_EQ(s.size(), 36u);
    for (size_t k = 0; k < s.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(s[k], '-');
      } else {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s[k])) || (s[k] >= 'A' && s[k] <= 'F')) << s;
      }
    }
    // Position 14 is the first digit of byte 6: twelve digits and two hyphens come before it.
    // Position 19 is likewise the first digit of byte 8.
    EXPECT_EQ(s[14], '4');
    EXPECT_NE(std::string("89AB").find(s[19]), std::string::npos);
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(CFUUID, TextAndBytesRoundTrip) {
  // Braces and mixed case are accepted on input; the text made from the result has neither.
  Ref u(CFUUIDCreateFromString(nullptr, CFSTR("{0123abcd-4567-89ef-0123-456789ABCDEF}")));
  ASSERT_TRUE(u);
  Ref text(CFUUIDCreateString(nullptr, as<CFUUIDRef>(u)));
  EXPECT_EQ(Text(text), "0123ABCD-4567-89EF-0123-456789ABCDEF");
  CFUUIDBytes bytes = CFUUIDGetUUIDBytes(as<CFUUIDRef>(u));
  // The first and last bytes pin the order: text runs from byte0 to byte15.
  EXPECT_EQ(bytes.byte0, 0x01);
  EXPECT_EQ(bytes.byte15, 0xEF);
  Ref back(CFUUIDCreateFromUUIDBytes(nullptr, bytes));
  EXPECT_TRUE(CFEqual(back.get(), u.get()));
  Ref made(CFUUIDCreateWithBytes(nullptr, 0x01, 0x23, 0xAB, 0xCD, 0x45, 0x67, 0x89, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89,
                                 0xAB, 0xCD, 0xEF));
  EXPECT_TRUE(CFEqual(made.get(), u.get()));
  // Compares pointers, as equal bytes must give one shared constant object. It is borrowed, so no
  // Ref releases it.
  EXPECT_EQ(CFUUIDGetConstantUUIDWithBytes(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
            CFUUIDGetConstantUUIDWithBytes(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
  // In turn: one digit short, a plus sign where a hyphen belongs, a last character that is no hex
  // digit, and empty text.
  for (const char* bad : {"0123ABCD-4567-89EF-0123-456789ABCDE", "0123ABCD+4567-89EF-0123-456789ABCDEF",
                          "0123ABCD-4567-89EF-0123-456789ABCDEG", ""}) {
    Ref s = Str(bad);
    EXPECT_EQ(CFUUIDCreateFromString(nullptr, S(s)), nullptr) << bad;
  }
}
