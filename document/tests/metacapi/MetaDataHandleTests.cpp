// The metadata interface over an object: the missing-argument rule, cleared out-parameters,
// new versus borrowed references, time offsets, GPS stamps and their removal, raw blocks and
// colour labels.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "DocTestLog.h"
#include "QVMetaData.h"

namespace {

// A missing string becomes a visible marker, so a failed comparison prints something readable and
// no null reaches CFStringGetCString.
std::string Text(CFStringRef text) {
  if (!text) return "<none>";
  char buf[256] = {};
  CFStringGetCString(text, buf, sizeof buf, kCFStringEncodingUTF8);
  return buf;
}

// For results of the Copy functions, which the caller owns. Passing a borrowed string would
// release a reference the test does not hold.
std::string Take(CFStringRef text) {
  std::string result = Text(text);
  if (text) CFRelease(text);
  return result;
}

// CFDataCreate copies the bytes, so a temporary string may be passed. The caller releases the
// result.
CFDataRef Bytes(const std::string& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
}

// Each test gets an empty object of its own, so no field set in one test is seen by another.
class MetaDataHandle : public ::testing::Test {
 protected:
  void SetUp() override { meta = QVMetaDataCreate(); }
  void TearDown() override { QVMetaDataRelease(meta); }
  QVMetaDataRef meta = nullptr;
};

// Runs each call without its handle or argument and compares two things: the default it answers
// and the number of 1005 events it logs. Functions returning nothing have their lambda answer
// true, so for them the event count and the plain return are what is tested.
TEST(MetaDataMissing, EveryFamilyLogsAndAnswersItsDefault) {
  struct Case {
    const char* what;
    std::function<bool()> answersDefault;
    int logged;  // how many 1005 events
  };
  QVMetaDataRef none = nullptr;
  QVMetaDataRef some = QVMetaDataCreate();
  // The sevens are stale values: a getter that fails without clearing its out-parameter leaves
  // them behind and the case fails.
  QVRational r{7, 7};
  int32_t i = 7;
  // The lambdas capture by reference, so they must run before this function ends, and some must
  // outlive the loop.
  const std::vector<Case> table = {
      {"Retain",
       [&] {
         QVMetaDataRetain(none);
         return true;
       },
       1},
      {"CreateCopy",
       [&] {
         QVMetaDataRef c = none;
         return QVMetaDataCreateCopy(none, &c) == 1005 && !c;
       },
       1},
      {"Merge", [&] { return QVMetaDataMerge(none, none) == 1005; }, 1},
      {"ShowCopy", [&] { return QVMetaDataShowCopy(none, 2) == nullptr; }, 1},
      {"HasValue", [&] { return !QVMetaDataHasValue(none, 1, kQVMetaDataMake); }, 1},
      {"GetRawXMP", [&] { return QVMetaDataGetRawXMP(none) == nullptr; }, 1},
      {"GetMakeCopy", [&] { return QVMetaDataGetMakeCopy(none) == nullptr; }, 1},
      {"SetMake",
       [&] {
         QVMetaDataSetMake(none, CFSTR("x"));
         return true;
       },
       1},
      {"SetLensID", [&] { return QVMetaDataSetLensID(none, CFSTR("x")) == 1005; }, 1},
      {"GetShutterSpeed", [&] { return !QVMetaDataGetShutterSpeed(none, &r) && r.numerator == 0; }, 1},
      {"GetRating", [&] { return !QVMetaDataGetRating(none, &i) && i == 0; }, 1},
      {"SetRating", [&] { return QVMetaDataSetRating(none, 3) == 1005; }, 1},
      {"SetDuration answers 0", [&] { return QVMetaDataSetDuration(none, 10) == 0; }, 1},
      {"SetFocusDistance answers 0", [&] { return QVMetaDataSetFocusDistance(none, 1.5f) == 0; }, 1},
      {"SetDescription",
       [&] {
         QVMetaDataSetDescription(none, CFSTR("x"));
         return true;
       },
       1},
      {"SetZelkRef",
       [&] {
         QVMetaDataSetZelkRef(none, CFSTR("x"));
         return true;
       },
       1},
      {"GetKeywordsCopy", [&] { return QVMetaDataGetKeywordsCopy(none) == nullptr; }, 1},
      {"GetGPSTimeStamp",
       [&] {
         // Left unset on purpose, so the getter has to write null even though it has no object to
         // read.
         QVDateRef d;
         return !QVMetaDataGetGPSTimeStamp(none, &d) && !d;
       },
       1},
      {"GetXMP out", [&] { return QVMetaDataGetXMP(some, nullptr, 0) == 1005; }, 1},
      {"CompareIptcDigest", [&] { return !QVMetaDataCompareIptcDigest(nullptr, nullptr); }, 1},
      {"GetColorFromString", [&] { return !QVMetaDataGetColorFromString(nullptr, nullptr); }, 1},
      // Refusals of values are not logged.
      {"SetResolutionUnits 3", [&] { return QVMetaDataSetResolutionUnits(some, 3) == 1005; }, 0},
      {"SetGPSAltitudeRef 2", [&] { return QVMetaDataSetGPSAltitudeRef(some, 2) == 1005; }, 0},
      {"IsSelected needs no handle", [&] { return QVMetaDataIsSelected(none, 4) && QVMetaDataIsRejected(none, 6); }, 0},
      {"StringFromColor needs no handle", [&] { return QVMetaDataGetStringFromColorCopy(nullptr) == nullptr; }, 0},
  };
  for (const Case& c : table) {
    // A capture for each case keeps the events of one call from counting towards the next.
    DocLogCapture log;
    EXPECT_TRUE(c.answersDefault()) << c.what;
    EXPECT_EQ(log.Events(1005), c.logged) << c.what;
  }
  QVMetaDataRelease(some);
}

TEST_F(MetaDataHandle, GettersClearTheirOutParametersFirst) {
  // An empty object: every getter answers false with its out-parameters cleared.
  int32_t i = 9;
  // The seeds are non-zero or true, so a cleared value can be told from one that was never
  // written.
  uint16_t u = 9;
  float f = 9;
  bool b = true;
  QVRational r{9, 9}, r2{9, 9};
  _QVGPSCoordinate g{{9, 9}, {9, 9}, {9, 9}};
  _QVSize size{9, 9};
  QVMetaDataOrientation o = 9;
  QVMetaDataColor color{9, 9, 9, 9};
  QVMetaDataPanoramaData pano{9, 9, 9, 9, 9, 9, 9};
  QVDateRef date = reinterpret_cast<QVDateRef>(&i);  // a stale pointer never dereferenced
  EXPECT_FALSE(QVMetaDataGetOrientation(meta, &o));
  EXPECT_EQ(o, 0);
  EXPECT_FALSE(QVMetaDataGetRating(meta, &i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(QVMetaDataGetFlash(meta, &u));
  EXPECT_EQ(u, 0);
  EXPECT_FALSE(QVMetaDataGetFocusDistance(meta, &f));
  EXPECT_EQ(f, 0);
  EXPECT_FALSE(QVMetaDataGetRightsMarked(meta, &b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(QVMetaDataGetGPSAltitude(meta, &r));
  EXPECT_EQ(r.denominator, 0);
  EXPECT_FALSE(QVMetaDataGetGPSLatitude(meta, &g));
  EXPECT_EQ(g.seconds.numerator, 0);
  EXPECT_FALSE(QVMetaDataGetDimensions(meta, &size));
  EXPECT_EQ(size.width, 0);
  EXPECT_FALSE(QVMetaDataGetPanoramaData(meta, &pano));
  EXPECT_EQ(pano.cropHeight, 0);
  EXPECT_FALSE(QVMetaDataGetColor(meta, &color));
  EXPECT_FALSE(QVMetaDataGetGPSTimeStamp(meta, &date));
  EXPECT_EQ(date, nullptr);
  // The call above nulled date, so it is made stale again before the next getter.
  date = reinterpret_cast<QVDateRef>(&i);
  EXPECT_FALSE(QVMetaDataGetGPSDateStamp(meta, &date));
  EXPECT_EQ(date, nullptr);
  EXPECT_FALSE(QVMetaDataGetResolution(meta, &r, &r2));
  EXPECT_EQ(r2.numerator, 0);
  // Both were cleared by earlier calls and need new seeds to prove anything here.
  f = 9;
  i = 9;
  float y = 9;
  EXPECT_FALSE(QVMetaDataGetFocalPlaneResolution(meta, &f, &y, &i));
  EXPECT_EQ(f, 0);
  EXPECT_EQ(y, 0);
  // This out-parameter is reset to 1 and not to 0, so a caller must go by the returned bool to
  // tell whether a unit was stored.
  EXPECT_EQ(i, 1) << "the unit starts at 1";
  i = 9;
  EXPECT_FALSE(QVMetaDataCalc35mmScaleFactor(meta, &i));
  EXPECT_EQ(i, 0);
  i = 9;
  EXPECT_FALSE(QVMetaDataGetDateTimeOriginalOffset(meta, &i));
  EXPECT_EQ(i, 0);
  i = 9;
  EXPECT_FALSE(QVMetaDataGetDateTimeOffset(meta, &i));
  // The exception to the clearing rule: the 9 survives. A caller has to set its own default before
  // asking for this offset, unlike for the original one above.
  EXPECT_EQ(i, 9) << "this one leaves its out-parameter alone without a text";
}

TEST_F(MetaDataHandle, CopiesAreNewAndGettersLend) {
  QVMetaDataSetMake(meta, CFSTR("Zelk"));
  CFDataRef packet = Bytes("<x:xmpmeta/>");
  EXPECT_EQ(QVMetaDataSetRawXMP(meta, packet, 0), 0);
  CFRelease(packet);  // the object keeps its own reference
  ASSERT_NE(QVMetaDataGetRawXMP(meta), nullptr);
  // The 12 is the length of the packet text, read after the test gave up its own reference.
  EXPECT_EQ(CFDataGetLength(QVMetaDataGetRawXMP(meta)), 12);
  // Flags of 0 store the packet as the raw one and leave the slot for saving empty.
  EXPECT_EQ(QVMetaDataGetXMPForSave(meta), nullptr);

  // A stale, non-null start shows that the copy is written over whatever the variable held.
  QVMetaDataRef copy = reinterpret_cast<QVMetaDataRef>(&packet);
  ASSERT_EQ(QVMetaDataCreateCopy(meta, &copy), 0);
  ASSERT_NE(copy, meta);
  EXPECT_EQ(Take(QVMetaDataGetMakeCopy(copy)), "Zelk");
  // Changing the copy and then reading the original would expose fields shared between the two.
  QVMetaDataSetMake(copy, CFSTR("Other"));
  EXPECT_EQ(Take(QVMetaDataGetMakeCopy(meta)), "Zelk") << "the copy's fields are its own";
  QVMetaDataRelease(copy);

  QVMetaDataSetZelkRef(meta, CFSTR("guid-1"));
  CFStringRef lent = QVMetaDataGetZelkRef(meta);
  EXPECT_EQ(Text(lent), "guid-1");  // borrowed: not released here
  // Compares pointers, not texts: both getters lend the same stored string, so neither result may
  // be released.
  EXPECT_EQ(QVMetaDataGetStringValue(meta, kQVMetaDataNameSpaceZarvo, kQVMetaDataZelkRef), lent);
}

// Follows one packet through the two slots of the object, raw and for saving. Setting one slot
// must not fill or clear the other.
TEST_F(MetaDataHandle, RawXMPFlagsChooseWhereThePacketGoes) {
  CFDataRef packet = Bytes("<x:xmpmeta/>");
  EXPECT_EQ(QVMetaDataSetRawXMP(meta, packet, kQVMetaDataXMPForSave), 0);
  // Pointer equality shows that the object holds the very data it was given, not a copy of the
  // bytes.
  EXPECT_EQ(QVMetaDataGetXMPForSave(meta), packet);
  EXPECT_EQ(QVMetaDataGetRawXMP(meta), nullptr);
  EXPECT_EQ(QVMetaDataSetRawXMP(meta, packet, 0), 0);
  EXPECT_EQ(QVMetaDataGetRawXMP(meta), packet);
  // With the flag given, the null clears the slot for saving.
  EXPECT_EQ(QVMetaDataSetRawXMP(meta, nullptr, kQVMetaDataXMPForSave), 0);
  EXPECT_EQ(QVMetaDataGetXMPForSave(meta), nullptr) << "no packet clears";
  // Starts non-null so that the refused call can be seen to clear it.
  CFDataRef out = packet;
  {
    DocLogCapture log;
    EXPECT_EQ(QVMetaDataGetXMP(meta, &out, 1), 1005);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(QVMetaDataLoadData(meta, packet, kQVMetaDataNameSpaceTIFF, false), 1005) << "only EXIF blocks";
    // Both refusals are logged, unlike the refused values in other tests here.
    EXPECT_EQ(log.Events(1005), 2);
  }
  // Released last, since the pointer is compared and passed on up to this point.
  CFRelease(packet);
}

TEST_F(MetaDataHandle, TimeOffsetsInTheExifForm) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // 19800 seconds are 5 * 3600 + 30 * 60, hence +05:30. The last case has seconds below a minute,
  // which the text cannot hold.
  const Case cases[] = {{19800, "+05:30"}, {-16200, "-04:30"}, {0, "+00:00"}, {-3600, "-01:00"}, {45, "+00:00"}};
  for (const Case& c : cases) {
    QVMetaDataSetDateTimeOffset(meta, c.seconds);
    EXPECT_EQ(Text(QVMetaDataGetStringValue(meta, kQVMetaDataNameSpaceEXIF, kQVMetaDataOffsetTime)), c.text);
    // Seeded with 1 so that an offset of 0 has to be written, not just left in place.
    int32_t back = 1;
    EXPECT_TRUE(QVMetaDataGetDateTimeOffset(meta, &back));
    // Integer division drops the part below a minute: 45 / 60 * 60 is 0, while -16200 comes back
    // whole.
    EXPECT_EQ(back, c.seconds / 60 * 60) << c.text;
  }
  // The magnitude 2147483648 does not fit an int32_t, so negating the value in that type would
  // overflow. It makes 35791394 whole minutes, which are 596523 hours and 14 minutes; the hours
  // are not cut to two digits.
  QVMetaDataSetDateTimeOriginalOffset(meta, INT32_MIN);  // no overflow of the magnitude
  EXPECT_EQ(Text(QVMetaDataGetStringValue(meta, kQVMetaDataNameSpaceEXIF, kQVMetaDataOffsetTimeOriginal)),
            "-596523:14");
}

// One date feeds both stamps, and each keeps just its own half of it: the day in one, the time of
// day in the other.
TEST_F(MetaDataHandle, GPSStamps) {
  QVDateComponents parts = {2024, 2, 9, 17, 5, 59, 0, 0, 0};
  QVDateRef date = nullptr;
  ASSERT_EQ(QVDateCreate(&parts, &date), 0);
  QVMetaDataSetGPSDateStamp(meta, date);
  QVMetaDataSetGPSTimeStamp(meta, date);
  // Released before the stamps are read, so they cannot lean on the caller's reference.
  QVDateRelease(date);
  // Month and day are padded with zeros and joined by colons, as EXIF writes dates.
  EXPECT_EQ(Text(QVMetaDataGetStringValue(meta, kQVMetaDataNameSpaceGPS, kQVMetaDataGPSDateStamp)), "2024:02:09");
  QVDateRef day = nullptr, time = nullptr;
  ASSERT_TRUE(QVMetaDataGetGPSDateStamp(meta, &day));
  ASSERT_TRUE(QVMetaDataGetGPSTimeStamp(meta, &time));
  QVDateComponents got;
  QVDateGetComponents(day, &got);
  // Folds three fields into one number: 2024 * 10000 + 2 * 100 + 9 = 20240209. The time below
  // folds to 170559 in the same way.
  EXPECT_EQ(got.year * 10000 + got.month * 100 + got.day, 20240209);
  QVDateGetComponents(time, &got);
  // The time stamp brings no day with it, so its year reads 0.
  EXPECT_EQ(got.year, 0);
  EXPECT_EQ(got.hour * 10000 + got.minute * 100 + got.second, 170559);
  QVDateRelease(day);
  QVDateRelease(time);

  DocLogCapture log;
  QVMetaDataSetGPSTimeStamp(meta, nullptr);
  QVMetaDataSetGPSDateStamp(meta, nullptr);
  EXPECT_EQ(log.Events(1005), 2) << "a missing date is logged";
  // Nulled first, so the pointer released below can come from this getter alone.
  time = nullptr;
  EXPECT_TRUE(QVMetaDataGetGPSTimeStamp(meta, &time)) << "and nothing was stored over the stamp";
  QVDateRelease(time);
}

// A digest is taken at a length of exactly 16 bytes. A wrong length is refused with the same 1005
// as a missing argument, but without the log event.
TEST_F(MetaDataHandle, IptcDigestIsSixteenBytes) {
  CFDataRef fifteen = Bytes(std::string(15, 'a'));
  CFDataRef sixteen = Bytes(std::string(16, 'a'));
  CFDataRef other = Bytes(std::string(16, 'b'));
  {
    DocLogCapture log;
    EXPECT_EQ(QVMetaDataSetIptcDigest(meta, fifteen), 1005);
    EXPECT_EQ(log.Events(1005), 0) << "a wrong length is refused without logging";
  }
  // The refused digest must not have been stored, not even in part.
  EXPECT_EQ(QVMetaDataGetIptcDigest(meta), nullptr);
  EXPECT_EQ(QVMetaDataSetIptcDigest(meta, sixteen), 0);
  EXPECT_TRUE(QVMetaDataCompareIptcDigest(QVMetaDataGetIptcDigest(meta), sixteen));
  EXPECT_FALSE(QVMetaDataCompareIptcDigest(QVMetaDataGetIptcDigest(meta), other));
  // Digests of unequal length count as different, even where the bytes they share are equal.
  EXPECT_FALSE(QVMetaDataCompareIptcDigest(fifteen, sixteen));
  CFRelease(fifteen);
  CFRelease(sixteen);
  CFRelease(other);
}

TEST_F(MetaDataHandle, ColourLabels) {
  // An alpha of 0 does not stop the match below, while the lookup by name returns the same red,
  // green and blue with an alpha of 255.
  const QVMetaDataColor blue{80, 140, 240, 0};
  EXPECT_EQ(Take(QVMetaDataGetStringFromColorCopy(&blue)), "Blue");
  QVMetaDataColor found{};
  // More than one spelling leads to the same colour: the label is written as Blue, but bleu is
  // understood as well.
  EXPECT_TRUE(QVMetaDataGetColorFromString(CFSTR("bleu"), &found));
  EXPECT_EQ(found.red, 80);
  EXPECT_EQ(found.green, 140);
  EXPECT_EQ(found.blue, 240);
  EXPECT_EQ(found.alpha, 255);
  EXPECT_FALSE(QVMetaDataGetColorFromString(CFSTR("Teal"), &found));
  // The failed lookup must leave an alpha of 255 in the structure too.
  EXPECT_EQ(found.alpha, 255);

  EXPECT_EQ(QVMetaDataSetColor(meta, &blue), 0);
  // The colour is kept as its label text, so setting blue makes the label read Blue.
  EXPECT_EQ(Take(QVMetaDataGetLabelCopy(meta)), "Blue");
  // A colour without a label name cannot be stored. It is refused as a bad value, which does not
  // log.
  const QVMetaDataColor teal{0, 128, 128, 255};
  {
    DocLogCapture log;
    EXPECT_EQ(QVMetaDataSetColor(meta, &teal), 1005);
    EXPECT_EQ(log.Events(1005), 0);
  }
  EXPECT_EQ(Take(QVMetaDataGetLabelCopy(meta)), "Blue") << "a refused colour changes nothing";
  // Null is a valid argument here and means no colour, so it answers 0 and not 1005.
  EXPECT_EQ(QVMetaDataSetColor(meta, nullptr), 0);
  CFStringRef cleared = QVMetaDataGetLabelCopy(meta);
  // Cleared may show as no string or as an empty one; both count, and a string that did come back
  // still has to be released.
  EXPECT_TRUE(cleared == nullptr || CFStringGetLength(cleared) == 0);
  if (cleared) CFRelease(cleared);
  EXPECT_FALSE(QVMetaDataGetColor(meta, &found));
}

TEST_F(MetaDataHandle, ValueRangesOfTheInterface) {
  int32_t value = 0;
  EXPECT_EQ(QVMetaDataSetResolutionUnits(meta, 2), 0);
  EXPECT_TRUE(QVMetaDataGetResolutionUnits(meta, &value));
  EXPECT_EQ(value, 2);
  // Refused like the 3 in the table above, where the same call is also shown not to log.
  EXPECT_EQ(QVMetaDataSetResolutionUnits(meta, -1), 1005);
  EXPECT_EQ(QVMetaDataSetGPSAltitudeRef(meta, 1), 0);
  EXPECT_TRUE(QVMetaDataGetGPSAltitudeRef(meta, &value));
  EXPECT_EQ(value, 1);
  // The EXIF codes keep their low 16 bits.
  EXPECT_EQ(QVMetaDataSetFlash(meta, 0x10019), 0);
  uint16_t flash = 0;
  EXPECT_TRUE(QVMetaDataGetFlash(meta, &flash));
  // 0x10019 loses its bit 16 on the way in, which leaves 0x19.
  EXPECT_EQ(flash, 0x19);
  // Both resolutions or none.
  QVRational x, y;
  EXPECT_EQ(QVMetaDataSetResolution(meta, {300, 1}, {240, 1}), 0);
  EXPECT_TRUE(QVMetaDataGetResolution(meta, &x, &y));
  // The two resolutions differ, 300 and 240, so a getter that returned the first one twice would
  // be caught.
  EXPECT_EQ(y.numerator, 240);
  {
    DocLogCapture log;
    EXPECT_EQ(QVMetaDataGetGPSCopy(meta, 2), nullptr);
    EXPECT_EQ(log.Events(1005), 0) << "an unknown GPS text mode is not logged";
  }
  // Mode 0 has no text even for a valid object.
  EXPECT_EQ(QVMetaDataShowCopy(meta, 0), nullptr);
}

}  // namespace

namespace {

TEST_F(MetaDataHandle, MergeXMPWritesTheFieldsIntoACopyOfThePacket) {
  const std::string packet =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
      "xmlns:ext=\"http://example.com/ext/\" xmp:Rating=\"1\" ext:Kept=\"yes\"/></rdf:RDF></x:xmpmeta>";
  CFDataRef given = Bytes(packet);
  // The packet says 1 and the field says 4, so the result shows which of them wins.
  ASSERT_EQ(QVMetaDataSetRating(meta, 4), 0);
  CFDataRef merged = nullptr;
  ASSERT_EQ(QVMetaDataMergeXMP(given, meta, &merged), 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(given)), size_t(CFDataGetLength(given))), packet)
      << "the given packet is not changed";

  QVMetaDataRef back = QVMetaDataCreate();
  // The merged packet is checked by parsing it into a second, empty object, whose rating can then
  // come from nowhere but the packet.
  ASSERT_EQ(QVMetaDataSetRawXMP(back, merged, kQVMetaDataXMPParse), 0);
  QVMetaDataReconcile(back);
  int32_t rating = 0;
  EXPECT_TRUE(QVMetaDataGetRating(back, &rating));
  EXPECT_EQ(rating, 4);
  const std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(merged)), size_t(CFDataGetLength(merged)));
  // No getter is used for this property, so the check looks for its name in the raw text.
  EXPECT_NE(text.find("Kept"), std::string::npos) << "properties the fields do not map stay";
  QVMetaDataRelease(back);
  CFRelease(merged);
  CFRelease(given);

  DocLogCapture log;
  // The packet is already released; its old address serves as a stale value that the refused call
  // has to null, and it is never followed.
  merged = given;
  EXPECT_EQ(QVMetaDataMergeXMP(nullptr, meta, &merged), 1005);
  EXPECT_EQ(merged, nullptr);
  EXPECT_EQ(log.Events(1005), 1);
}

}  // namespace

namespace {

// Each case first parses a packet with rating 2, then sets one with rating 5 under its own flags.
// Two things are read afterwards: which slot holds the second packet and which rating won.
TEST_F(MetaDataHandle, RawXMPFlagsParseWithOrWithoutOverwrite) {
  const std::string packet =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"5\"/>"
      "</rdf:RDF></x:xmpmeta>";
  struct Case {
    uint32_t flags;
    bool forSave;
    int32_t rating;  // the XMP rating after a parse over an XMP rating of 2
  };
  const Case cases[] = {{kQVMetaDataXMPParse | kQVMetaDataXMPForSave, true, 5},
                        {kQVMetaDataXMPParse, false, 5},
                        {kQVMetaDataXMPParse | kQVMetaDataXMPNoOverwrite, false, 2},
                        {0, false, 2}};
  for (const Case& c : cases) {
    // A new object for each case, so neither slot carries a packet over from the case before.
    QVMetaDataRef m = QVMetaDataCreate();
    CFDataRef seed = Bytes(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"2\"/></rdf:RDF></x:xmpmeta>");
    ASSERT_EQ(QVMetaDataSetRawXMP(m, seed, kQVMetaDataXMPParse), 0);
    CFRelease(seed);
    CFDataRef data = Bytes(packet);
    EXPECT_EQ(QVMetaDataSetRawXMP(m, data, c.flags), 0) << c.flags;
    EXPECT_EQ(QVMetaDataGetXMPForSave(m) == data, c.forSave) << c.flags;
    // With the flag for saving, the raw slot still holds the seed packet, so the comparison is
    // false although the slot is not empty.
    EXPECT_EQ(QVMetaDataGetRawXMP(m) == data, !c.forSave) << c.flags;
    CFRelease(data);
    QVMetaDataReconcile(m);
    int32_t rating = 0;
    EXPECT_TRUE(QVMetaDataGetRating(m, &rating));
    // Flags of 0 store the packet without parsing it, so the 2 stays just as it does when
    // overwriting is turned off.
    EXPECT_EQ(rating, c.rating) << c.flags;
    QVMetaDataRelease(m);
  }
}

TEST_F(MetaDataHandle, RemovingTheGPSOrAFieldTakesThemAndNothingElse) {
  _QVGPSCoordinate latitude{}, longitude{};
  ASSERT_EQ(QVUtilsCreateQVGPSCoordinateFromDegrees(&latitude, 48.85), 0);
  ASSERT_EQ(QVUtilsCreateQVGPSCoordinateFromDegrees(&longitude, 2.35), 0);
  QVMetaDataSetGPSVersion(meta, CFSTR("2.3.0.0"));
  QVMetaDataSetGPSLatitude(meta, latitude);
  QVMetaDataSetGPSLatitudeRef(meta, CFSTR("N"));
  QVMetaDataSetGPSLongitude(meta, longitude);
  QVMetaDataSetGPSLongitudeRef(meta, CFSTR("E"));
  EXPECT_EQ(QVMetaDataSetGPSAltitudeRef(meta, 1), 0);
  QVMetaDataSetMake(meta, CFSTR("Zelk"));
  _QVGPSCoordinate found{};
  // Proves the latitude was readable before the removal; otherwise the failing getters below would
  // show nothing.
  ASSERT_TRUE(QVMetaDataGetGPSLatitude(meta, &found));
  QVMetaDataRemoveGPS(meta);
  EXPECT_FALSE(QVMetaDataGetGPSLatitude(meta, &found));
  EXPECT_FALSE(QVMetaDataGetGPSLongitude(meta, &found));
  int32_t ref = 0;
  EXPECT_FALSE(QVMetaDataGetGPSAltitudeRef(meta, &ref));
  EXPECT_EQ(QVMetaDataGetGPSCopy(meta, 0), nullptr);
  // The make is no GPS field and has to survive.
  EXPECT_EQ(Take(QVMetaDataGetMakeCopy(meta)), "Zelk");
  // One field by its name: the make goes, nothing else.
  QVMetaDataSetModel(meta, CFSTR("Z1"));
  QVMetaDataRemoveField(meta, kQVMetaDataMake);
  // No field name means nothing to remove; the model read below must still be there.
  QVMetaDataRemoveField(meta, nullptr);
  EXPECT_EQ(QVMetaDataGetMakeCopy(meta), nullptr);
  EXPECT_EQ(Take(QVMetaDataGetModelCopy(meta)), "Z1");
  DocLogCapture log;
  QVMetaDataRemoveGPS(nullptr);
  QVMetaDataRemoveField(nullptr, kQVMetaDataMake);
  // One event for each call without a handle.
  EXPECT_EQ(log.Events(1005), 2);
}

// The raw packet loses the removed field's properties and keeps the rest, those no field maps
// included; a packet that cannot be read for it is dropped rather than written on with the field.
TEST_F(MetaDataHandle, RemovingAFieldTakesItOutOfTheRawPacketToo) {
  CFDataRef packet =
      Bytes(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
            R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/")"
            R"( xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" xmlns:exif="http://ns.adobe.com/exif/1.0/")"
            R"( xmlns:my="http://example.org/my/1.0/" photoshop:City="Paris" my:Note="kept note")"
            R"( exif:GPSLatitude="48,51.0N" exif:GPSLongitude="2,21.0E">)"
            R"(<dc:subject><rdf:Bag><rdf:li>beach</rdf:li></rdf:Bag></dc:subject>)"
            R"(</rdf:Description></rdf:RDF></x:xmpmeta>)");
  ASSERT_EQ(QVMetaDataSetRawXMP(meta, packet, 0), 0);
  // The same packet goes into both slots, and the removal has to edit the two of them.
  ASSERT_EQ(QVMetaDataSetRawXMP(meta, packet, kQVMetaDataXMPForSave), 0);
  CFRelease(packet);
  QVMetaDataRemoveField(meta, kQVMetaDataKeywords);
  ASSERT_NE(QVMetaDataGetXMPForSave(meta), nullptr);
  const std::string forSave(reinterpret_cast<const char*>(CFDataGetBytePtr(QVMetaDataGetXMPForSave(meta))),
                            size_t(CFDataGetLength(QVMetaDataGetXMPForSave(meta))));
  EXPECT_EQ(forSave.find("beach"), std::string::npos) << "the packet kept for saving, which writers prefer";
  EXPECT_NE(forSave.find("Paris"), std::string::npos);
  // Emptied so that the packet written below is built from the raw one, which is the slot still to
  // be checked.
  ASSERT_EQ(QVMetaDataSetRawXMP(meta, nullptr, kQVMetaDataXMPForSave), 0);
  QVMetaDataRemoveGPS(meta);
  // Set after the removals, so the written packet must combine a new field with the edited raw
  // packet.
  QVMetaDataSetMake(meta, CFSTR("Zelk"));
  CFDataRef written = nullptr;
  ASSERT_EQ(QVMetaDataGetXMP(meta, &written, 0), 0);
  ASSERT_NE(written, nullptr);
  // Copies the bytes out, because the data is released on the next line.
  const std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(written)), size_t(CFDataGetLength(written)));
  CFRelease(written);
  // The keyword was removed while both slots were filled, so its absence here shows that the raw
  // packet was edited as well.
  for (const char* gone : {"beach", "GPSLatitude", "GPSLongitude"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  for (const char* kept : {"Paris", "kept note", "Zelk"}) EXPECT_NE(text.find(kept), std::string::npos) << kept;

  CFDataRef broken = Bytes("<x:xmpmeta><rdf:RDF");
  // Stored unparsed with flags of 0, so the broken packet is accepted here and first found
  // unreadable when the field is removed.
  ASSERT_EQ(QVMetaDataSetRawXMP(meta, broken, 0), 0);
  CFRelease(broken);
  QVMetaDataRemoveField(meta, kQVMetaDataCity);
  EXPECT_EQ(QVMetaDataGetRawXMP(meta), nullptr);
}

}  // namespace
