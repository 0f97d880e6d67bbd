// Date handles (validity, Unix time, text form), the stream date record, the mail-style
// date text and the locale service.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QVDate.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVStream.h"
#include "ZelkTestSupport.h"

namespace {

using zelktest::LogCapture;
using zelktest::Text;

QVDateComponents Make(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, int16_t extra = 0,
                      uint8_t flag = 0) {
  QVDateComponents c{};
  c.year = y;
  c.month = mo;
  c.day = d;
  c.hour = h;
  c.minute = mi;
  c.second = s;
  c.extraValue = extra;
  c.extraValueSet = flag;
  return c;
}

TEST(Date, ValidityRanges) {
  struct Case {
    QVDateComponents c;
    int result;
  } cases[] = {
      {Make(0, 0, 0, 0, 0, 0), 0},        // nothing given
      {Make(1700, 1, 1, 0, 0, 0), 1029},  // first refused year
      {Make(1701, 1, 1, 0, 0, 0), 0},
      {Make(2200, 12, 31, 0, 0, 0), 0},
      {Make(2201, 1, 1, 0, 0, 0), 1029},
      {Make(-2000, 1, 1, 0, 0, 0), 1029},
      {Make(2024, 2, 31, 24, 60, 60), 0},  // the day is not checked against the month
      {Make(2024, 13, 1, 0, 0, 0), 1029},
      {Make(2024, 1, 32, 0, 0, 0), 1029},
      {Make(2024, 1, 1, 25, 0, 0), 1029},
      {Make(2024, 1, 1, 0, 61, 0), 1029},
      {Make(2024, 1, 1, 0, 0, 61), 1029},
      {Make(2024, -1, 1, 0, 0, 0), 1029},
      // With its flag the extra value is a time zone in minutes east of UTC, -14:00..+14:00.
      {Make(2024, 1, 1, 0, 0, 0, 0, 1), 0},     // UTC, as made from a Unix time
      {Make(2024, 1, 1, 0, 0, 0, -300, 1), 0},  // west of UTC
      {Make(2024, 1, 1, 0, 0, 0, 840, 1), 0},
      {Make(2024, 1, 1, 0, 0, 0, -840, 1), 0},
      {Make(2024, 1, 1, 0, 0, 0, 841, 1), 1029},
      {Make(2024, 1, 1, 0, 0, 0, -841, 1), 1029},
      {Make(2024, 1, 1, 0, 0, 0, 5000, 0), 0},  // the extra value counts only with its flag
  };
  for (const Case& c : cases) {
    LogCapture log;
    QVDateRef date = reinterpret_cast<QVDateRef>(1);
    EXPECT_EQ(QVDateCreate(&c.c, &date), c.result)
        << c.c.year << "-" << c.c.month << "-" << c.c.day << " " << c.c.hour << ":" << c.c.minute << ":" << c.c.second;
    EXPECT_EQ(log.Lines().size(), 0u);  // 1029 is an answer, not logged
    if (c.result == 0) {
      ASSERT_NE(date, nullptr);
      QVDateComponents back;
      EXPECT_EQ(QVDateGetComponents(date, &back), 0);
      EXPECT_EQ(back.year, c.c.year);
      EXPECT_EQ(back.extraValue, c.c.extraValue);
      QVDateRelease(date);
    } else {
      EXPECT_EQ(date, nullptr);
    }
  }
}

TEST(Date, NullArgumentsAreLoggedAndRefused) {
  LogCapture log;
  QVDateComponents c = Make(2024, 1, 1, 0, 0, 0);
  EXPECT_EQ(QVDateCreate(&c, nullptr), 1005);
  QVDateRef date = reinterpret_cast<QVDateRef>(1);
  EXPECT_EQ(QVDateCreate(nullptr, &date), 1005);
  EXPECT_EQ(QVDateCreateWithUnixTime(0, nullptr), 1005);
  EXPECT_EQ(QVDateGetComponents(nullptr, &c), 1005);
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(QVDateShow(nullptr), nullptr);
  QVDateRetain(nullptr);  // ignored
  QVDateRelease(nullptr);
}

TEST(Date, UnixTimeInUTCAndTextForm) {
  struct Case {
    int64_t seconds;
    const char* shown;
  } cases[] = {
      {0, "1970:1:1 0:0:0"},
      {1709629623, "2024:3:5 9:7:3"},
      {946684799, "1999:12:31 23:59:59"},
      {-1, "1969:12:31 23:59:59"},
  };
  for (const Case& c : cases) {
    QVDateRef date = nullptr;
    ASSERT_EQ(QVDateCreateWithUnixTime(c.seconds, &date), 0);
    CFStringRef shown = QVDateShow(date);
    EXPECT_EQ(Text(shown), c.shown);
    CFRelease(shown);
    QVDateComponents parts;
    QVDateGetComponents(date, &parts);
    EXPECT_EQ(parts.extraValueSet, 1);
    EXPECT_EQ(parts.extraValue, 0);
    EXPECT_EQ(parts.carried, 0);
    QVDateRelease(date);
  }
  LogCapture log;
  QVDateRef date = reinterpret_cast<QVDateRef>(1);
  EXPECT_EQ(QVDateCreateWithUnixTime(INT64_MAX, &date), 1003);  // no calendar year holds it
  EXPECT_EQ(date, nullptr);
  EXPECT_GE(log.Lines().size(), 1u);  // where detected, and again by the handle function
}

TEST(Date, StreamRecordRoundTripsIn36Bytes) {
  for (QVStreamByteOrder order : {kQVStreamByteOrderHost, kQVStreamByteOrderBigEndian}) {
    QVDateComponents c = Make(2023, 11, 30, 23, 59, 60, 720, 1);
    c.carried = -7;
    QVDateRef date = nullptr;
    ASSERT_EQ(QVDateCreate(&c, &date), 0);
    QVStreamRef stream = QVStreamCreateForData(nullptr);
    ASSERT_EQ(QVStreamOpen(stream), 0);
    QVStreamSetByteOrder(stream, order);
    EXPECT_EQ(QVStreamWriteDate(stream, date), 0);
    uint64_t length = 0;
    QVStreamGetLength(stream, &length);
    EXPECT_EQ(length, 36u);
    const UInt8* bytes = CFDataGetBytePtr(QVStreamGetData(stream));
    EXPECT_EQ(order == kQVStreamByteOrderBigEndian ? bytes[3] : bytes[0], 1);  // the format number
    ASSERT_EQ(QVStreamSetPos(stream, 0), 0);
    QVDateRef back = nullptr;
    ASSERT_EQ(QVStreamReadDateCopy(stream, &back), 0);
    QVDateComponents parts;
    QVDateGetComponents(back, &parts);
    EXPECT_EQ(memcmp(&parts, &c, sizeof c), 0);
    QVDateRelease(back);
    QVDateRelease(date);
    QVStreamRelease(stream);
  }
}

TEST(Date, UnixTimeDatesAreMadeAgainFromComponentsAndFromTheirRecord) {
  for (int64_t seconds : {int64_t{0}, int64_t{1709629623}}) {
    QVDateRef date = nullptr;
    ASSERT_EQ(QVDateCreateWithUnixTime(seconds, &date), 0);
    QVDateComponents parts;
    ASSERT_EQ(QVDateGetComponents(date, &parts), 0);
    QVDateRef again = nullptr;
    ASSERT_EQ(QVDateCreate(&parts, &again), 0);
    QVDateRelease(again);

    QVStreamRef stream = QVStreamCreateForData(nullptr);
    ASSERT_EQ(QVStreamOpen(stream), 0);
    ASSERT_EQ(QVStreamWriteDate(stream, date), 0);
    ASSERT_EQ(QVStreamSetPos(stream, 0), 0);
    QVDateRef back = nullptr;
    ASSERT_EQ(QVStreamReadDateCopy(stream, &back), 0);
    QVDateComponents read;
    QVDateGetComponents(back, &read);
    EXPECT_EQ(memcmp(&read, &parts, sizeof parts), 0);
    QVDateRelease(back);
    QVStreamRelease(stream);
    QVDateRelease(date);
  }
}

TEST(Date, StreamRecordsCutShortOrOutOfRangeAreRefused) {
  QVDateRef date = nullptr;
  QVDateComponents c = Make(2024, 1, 2, 3, 4, 5);
  ASSERT_EQ(QVDateCreate(&c, &date), 0);
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  ASSERT_EQ(QVStreamOpen(stream), 0);
  ASSERT_EQ(QVStreamWriteDate(stream, date), 0);
  // 35 of the 36 bytes: refused before anything is read, not read as zeros.
  CFMutableDataRef cut = nullptr;
  ASSERT_EQ(QVStreamCreateCFData(stream, 0, 35, &cut), 0);
  QVStreamRef shortStream = QVStreamCreateForData(cut);
  ASSERT_EQ(QVStreamOpen(shortStream), 0);
  QVDateRef back = reinterpret_cast<QVDateRef>(1);
  EXPECT_EQ(QVStreamReadDateCopy(shortStream, &back), 1006);
  EXPECT_EQ(back, nullptr);
  // A whole record with a year out of range gives the create's answer.
  CFDataSetLength(cut, 36);
  UInt8* bytes = CFDataGetMutableBytePtr(cut);
  int32_t year = 1600;
  memcpy(bytes + 4, &year, 4);
  ASSERT_EQ(QVStreamSetPos(shortStream, 0), 0);
  EXPECT_EQ(QVStreamReadDateCopy(shortStream, &back), 1029);
  EXPECT_EQ(back, nullptr);
  QVStreamRelease(shortStream);
  CFRelease(cut);
  QVStreamRelease(stream);
  QVDateRelease(date);
}

TEST(DateUtils, RFC822TextInGMTWithSecondsCut) {
  struct Case {
    double unixTime;
    const char* text;
  } cases[] = {
      {1709629623.9, "Tue, 5 Mar 2024 9:7:3 GMT"},
      {946684799.5, "Fri, 31 Dec 1999 23:59:59 GMT"},  // before the reference date
      {0, "Thu, 1 Jan 1970 0:0:0 GMT"},
      {7289568000, "Wed, 31 Dec 2200 0:0:0 GMT"},
  };
  for (const Case& c : cases) {
    CFDateRef date = CFDateCreate(nullptr, c.unixTime - 978307200.0);
    CFStringRef text = QVUtilsCreateRFC822Date(date);
    EXPECT_EQ(Text(text), c.text);
    CFRelease(text);
    CFRelease(date);
  }
  CFStringRef now = QVUtilsCreateRFC822Date(nullptr);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(Text(now).substr(Text(now).size() - 4), " GMT");
  CFRelease(now);
}

TEST(DateUtils, UnixTimeToCFDate) {
  CFDateRef epoch = QVUtilsCreateDateFromUnixTime(0);
  EXPECT_DOUBLE_EQ(CFDateGetAbsoluteTime(epoch), -978307200.0);
  CFRelease(epoch);
  CFDateRef reference = QVUtilsCreateDateFromUnixTime(978307200);
  EXPECT_DOUBLE_EQ(CFDateGetAbsoluteTime(reference), 0.0);
  CFRelease(reference);
}

// Sets environment variables for the life of the object, restoring them afterwards.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    fSaved.push_back({name, old ? old : "", old != nullptr});
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvScope() {
    for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it)
      it->had ? setenv(it->name.c_str(), it->value.c_str(), 1) : unsetenv(it->name.c_str());
  }

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> fSaved;
};

TEST(Locale, LanguageCodesFromTheEnvironment) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* preferred;
    const char* current;
  } cases[] = {
      {"de_DE:en_US", nullptr, "fr_FR.UTF-8", "de", "fr"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr", "fr"},
      {"::es", "C", "fr_FR", "es", "en"},
      {nullptr, "POSIX", nullptr, "en", "en"},
      {nullptr, nullptr, nullptr, "en", "en"},
      {"deu", nullptr, "it_IT@euro", "de", "it"},
  };
  for (const Case& c : cases) {
    EnvScope env;
    env.Set("LANGUAGE", c.language);
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", c.lang);
    CFStringRef preferred = QVLocaleCopyPreferredLanguageCode();
    CFStringRef current = QVLocaleCopyCurrentLanguageCode();
    EXPECT_EQ(Text(preferred), c.preferred) << (c.language ? c.language : "-");
    EXPECT_EQ(Text(current), c.current) << (c.lang ? c.lang : "-");
    CFRelease(preferred);
    CFRelease(current);
  }
}

TEST(Locale, TranslationsBelongToTheFirstLanguage) {
  QVLocaleSetDefaultLanguageCode(CFSTR("en"));
  EXPECT_EQ(Text(QVLocaleGetDefaultLanguageCode()), "en");
  CFStringRef unknown = CFSTR("Never registered");
  EXPECT_EQ(QVLocaleGetString(unknown), unknown);  // the same object
  QVLocaleSetString(CFSTR("Open"), CFSTR("Open…"));
  EXPECT_EQ(Text(QVLocaleGetString(CFSTR("Open"))), "Open…");

  QVLocaleSetDefaultLanguageCode(CFSTR("de"));
  EXPECT_EQ(Text(QVLocaleGetDefaultLanguageCode()), "de");
  QVLocaleSetString(CFSTR("Close"), CFSTR("Schließen"));  // no table for "de": not stored
  CFStringRef close = CFSTR("Close");
  EXPECT_EQ(QVLocaleGetString(close), close);
  CFStringRef open = CFSTR("Open");
  EXPECT_EQ(QVLocaleGetString(open), open);

  QVLocaleSetDefaultLanguageCode(CFSTR("en"));
  EXPECT_EQ(Text(QVLocaleGetString(CFSTR("Open"))), "Open…");
  QVLocaleSetDefaultLanguageCode(nullptr);
  EXPECT_NE(QVLocaleGetDefaultLanguageCode(), nullptr);  // the preferred code
}

}  // namespace
