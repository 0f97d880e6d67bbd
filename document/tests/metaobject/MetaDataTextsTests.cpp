// Display texts of the metadata object (exposure, aperture, ISO, focal length, GPS), the
// colour label table and the orientation composition table.
#include <gtest/gtest.h>

#include "MetaDataTestSupport.h"

namespace {

// Covers times shown as fractions, times shown in seconds, and times with no text at all.
TEST(MetaDataTexts, ShutterSpeed) {
  // 10/1250 is reduced to 1/125, and 3/1000 becomes 1/333 because 1000 / 3 is rounded. One half is
  // still a fraction, while 2/3 is shown in seconds as 0.7 and 6/8 = 0.75 as 0.8. A zero numerator
  // or denominator gives no text.
  const struct {
    QVRational time;
    const char* text;
  } cases[] = {
      {{1, 250}, "1/250"}, {{10, 1250}, "1/125"}, {{3, 1000}, "1/333"}, {{1, 2}, "1/2"},
      {{2, 3}, "0.7 s"},   {{30, 1}, "30.0 s"},   {{1, 0}, "<none>"},   {{0, 0}, "<none>"},
      {{0, 1}, "<none>"},  {{6, 8}, "0.8 s"},     {{4, 10}, "2/5"},
  };
  for (const auto& c : cases) {
    Meta m;
    m->SetShutterSpeed(c.time);
    EXPECT_EQ(Owned(m->GetShutterSpeedCopy()), c.text) << c.time.numerator << "/" << c.time.denominator;
  }
  // No shutter speed was ever set here, which gives the same answer as an unusable one.
  EXPECT_EQ(Owned(Meta()->GetShutterSpeedCopy()), "<none>");
}

TEST(MetaDataTexts, ExposureBiasApertureIsoAndFocalLength) {
  // Whole results lose their decimals, so -6/3 is "EV -2", while -2/3 is rounded to two places. A
  // zero denominator reads as 0 and still gives a text, unlike the aperture below.
  const struct {
    QVRational bias;
    const char* text;
  } biases[] = {{{-2, 3}, "EV -0.67"}, {{0, 3}, "EV 0"}, {{1, 0}, "EV 0"}, {{-6, 3}, "EV -2"}, {{1, 3}, "EV 0.33"}};
  for (const auto& c : biases) {
    Meta m;
    m->SetExposureBias(c.bias);
    EXPECT_EQ(Owned(m->GetExposureBiasCopy()), c.text) << c.bias.numerator << "/" << c.bias.denominator;
  }

  // INT32_MIN / -1 is 2147483648, one more than a 32-bit int can hold, so the division must not be
  // done in that type.
  const struct {
    QVRational fNumber;
    const char* text;
  } apertures[] = {
      {{28, 10}, "f/2.8"}, {{4, 1}, "f/4"}, {{56, 10}, "f/5.6"}, {{8, 0}, "<none>"}, {{INT32_MIN, -1}, "f/2147483648"}};
  for (const auto& c : apertures) {
    Meta m;
    m->SetAperture(c.fNumber);
    EXPECT_EQ(Owned(m->GetApertureCopy()), c.text) << c.fNumber.numerator << "/" << c.fNumber.denominator;
  }
  Meta m;
  // Stored through the model, with no f-number set on this object. The value is shown as it
  // stands, 35/10 as f/3.5.
  m.model()->SetValueRational(kGlobal, CFSTR("ApertureValue"), QVRational{35, 10});
  EXPECT_EQ(Owned(m->GetApertureCopy()), "f/3.5") << "the aperture value stands in for the f-number";

  EXPECT_EQ(Owned(m->GetISOCopy()), "<none>");
  // A stored ISO of 0 gives no text, just like an absent one.
  m->SetISO(0);
  EXPECT_EQ(Owned(m->GetISOCopy()), "<none>");
  m->SetISO(400);
  EXPECT_EQ(Owned(m->GetISOCopy()), "ISO 400");

  m->SetFocalLength(QVRational{567, 10});
  // 56.7 is rounded to the nearest whole millimetre.
  EXPECT_EQ(Owned(m->GetFocalLengthCopy()), "57 mm");
}

// Checks the decimal and the degree-minute-second texts, damaged values and the sign rule of the
// references.
TEST(MetaDataTexts, GpsPosition) {
  Meta m;
  m->SetGPSLatitude(_QVGPSCoordinate{{33, 1}, {51, 1}, {3540, 100}});
  m->SetGPSLongitude(_QVGPSCoordinate{{151, 1}, {12, 1}, {3600, 100}});
  m->SetGPSLatitudeRef(CFSTR("s"));
  EXPECT_EQ(Owned(m->GetGPSDegreesCopy()), "<none>") << "the longitude reference is missing";
  m->SetGPSLongitudeRef(CFSTR("E"));
  // 33 + 51/60 + 35.4/3600 = 33.859833 and 151 + 12/60 + 36/3600 = 151.21. The lower-case "s"
  // makes the latitude negative here, while the text below prints it exactly as stored.
  EXPECT_EQ(Owned(m->GetGPSDegreesCopy()), "-33.859833,151.210000");
  EXPECT_EQ(Owned(m->GetGPSDMSCopy()), "33\u00B051'35.400000\" s 151\u00B012'36.000000\" E");
  // Both coordinates and both references are present, yet the answer is no. It turns to yes
  // further down, once GPSDestLatitudeRef is stored.
  EXPECT_FALSE(m->HasGPS()) << "only a destination reference counts";

  Meta odd;  // values straight from a file
  // The degrees exceed a 32-bit int once divided, and minutes and seconds with a zero denominator
  // are shown as 0.
  odd->SetGPSLatitude(_QVGPSCoordinate{{INT32_MIN, -1}, {7, 0}, {1, 0}});
  odd->SetGPSLongitude(_QVGPSCoordinate{{0, 1}, {0, 1}, {0, 1}});
  odd->SetGPSLatitudeRef(CFSTR("N"));
  odd->SetGPSLongitudeRef(CFSTR("E"));
  EXPECT_EQ(Owned(odd->GetGPSDMSCopy()), "2147483648\u00B00'0.000000\" N 0\u00B00'0.000000\" E");
  m.model()->SetValueString(kGPS, CFSTR("GPSDestLatitudeRef"), CFSTR("N"));
  EXPECT_TRUE(m->HasGPS());

  // Seconds of 0/0 add nothing, so 10 + 30/60 = 10.5. "w" turns the sign, and a null reference
  // leaves it positive.
  EXPECT_DOUBLE_EQ(MetaData::NormalizeGPSCoordinate(_QVGPSCoordinate{{10, 1}, {30, 1}, {0, 0}}, CFSTR("w")), -10.5);
  EXPECT_DOUBLE_EQ(MetaData::NormalizeGPSCoordinate(_QVGPSCoordinate{{10, 1}, {30, 1}, {0, 0}}, nullptr), 10.5);
}

// Tests the label table in both directions. Several names can share a colour, so name to colour to
// name may end at a different name.
TEST(MetaDataColors, NamesAndColours) {
  QVMetaDataColor c;
  EXPECT_TRUE(MetaData::GetColorFromString(CFSTR("bleu"), &c));
  EXPECT_EQ(c.red, 80);
  EXPECT_EQ(c.green, 140);
  EXPECT_EQ(c.blue, 240);
  EXPECT_EQ(c.alpha, 255);
  // An unknown name does not leave the earlier blue in place: red goes back to 0 and alpha to 255.
  EXPECT_FALSE(MetaData::GetColorFromString(CFSTR("Magenta"), &c));
  EXPECT_EQ(c.red, 0);
  EXPECT_EQ(c.alpha, 255);

  EXPECT_EQ(Owned(MetaData::GetStringFromColorCopy(QVMetaDataColor{80, 140, 240, 0})), "Blue") << "alpha ignored";
  EXPECT_EQ(Owned(MetaData::GetStringFromColorCopy(QVMetaDataColor{255, 90, 90, 255})), "Red") << "the first row";
  EXPECT_EQ(Owned(MetaData::GetStringFromColorCopy(QVMetaDataColor{1, 2, 3, 255})), "<none>");
  EXPECT_EQ(Owned(MetaData::GetStringFromColorCopy(QVMetaDataColor{90, 190, 95, 255})), "Green");

  // Every name finds its own row's colour, whose name is the first row of that colour.
  for (const MetaData::ColorRow& row : MetaData::kColorLookupTable) {
    CFStringRef name = MakeString(row.name);
    EXPECT_TRUE(MetaData::GetColorFromString(name, &c)) << row.name;
    EXPECT_TRUE(MetaData::MatchColor(c, row.color)) << row.name;
    CFRelease(name);
  }

  Meta m;
  EXPECT_FALSE(m->GetColor(&c));
  // The colour is derived from the label, so there is none until a label is set.
  m->SetLabel(CFSTR("to do"));
  EXPECT_TRUE(m->GetColor(&c));
  EXPECT_EQ(c.red, 217);
}

// Each code as the map it applies to pixel coordinates (x right, y down): the turn or
// mirror that shows the stored image upright.
struct Map {
  // Rows of a 2 x 2 matrix: new x = xx * x + xy * y, new y = yx * x + yy * y.
  int xx, xy, yx, yy;
};
// Code 8 is the default branch, so a number outside 1 to 8 would also be taken for 8.
Map MapOf(int code) {
  switch (code) {
    case 1:
      return {1, 0, 0, 1};
    case 2:
      return {-1, 0, 0, 1};
    case 3:
      return {-1, 0, 0, -1};
    case 4:
      return {1, 0, 0, -1};
    case 5:
      return {0, 1, 1, 0};
    case 6:
      return {0, -1, 1, 0};
    case 7:
      return {0, -1, -1, 0};
    default:
      return {0, 1, -1, 0};
  }
}
// The matrix product with second on the left. The order matters, since a mirror and a quarter turn
// give different results when swapped.
Map Then(Map first, Map second) {  // second ∘ first
  return {second.xx * first.xx + second.xy * first.yx, second.xx * first.xy + second.xy * first.yy,
          second.yx * first.xx + second.yy * first.yx, second.yx * first.xy + second.yy * first.yy};
}
bool Same(Map a, Map b) { return a.xx == b.xx && a.xy == b.xy && a.yx == b.yx && a.yy == b.yy; }

TEST(MetaDataOrientation, AdjustComposesTheAppliedOrientationWithTheInverseOfTheCurrent) {
  // Expected results written out by hand, independent of the matrices above. For 6 and 8 the
  // result is 3: a quarter turn followed by a half turn is the same as code 8.
  const struct {
    int current, applied, result;
  } checks[] = {{5, 5, 1}, {6, 5, 2}, {2, 6, 7}, {5, 6, 2}, {1, 6, 6}, {6, 6, 1}, {6, 8, 3},
                {8, 6, 3}, {3, 6, 8}, {6, 1, 8}, {8, 1, 6}, {3, 3, 1}, {1, 1, 1}, {8, 3, 8}};
  for (const auto& c : checks)
    EXPECT_EQ(MetaData::AdjustOrientation90(c.current, c.applied), c.result) << c.current << ", " << c.applied;

  // Every pair: result ∘ current = applied.
  for (int current = 1; current <= 8; ++current)
    for (int applied = 1; applied <= 8; ++applied) {
      // Checks all 64 pairs against the matrices, so one wrong cell in the table is reported with
      // its own pair.
      int result = MetaData::AdjustOrientation90(current, applied);
      EXPECT_TRUE(Same(Then(MapOf(current), MapOf(result)), MapOf(applied))) << current << ", " << applied;
    }

  EXPECT_EQ(MetaData::AdjustOrientation90(0, 6), 0) << "outside 1 to 8 the current one stays";
  EXPECT_EQ(MetaData::AdjustOrientation90(6, 9), 6);
}

}  // namespace
