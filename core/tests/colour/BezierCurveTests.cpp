// QVBezierCurve: the reset identity, the plotted segments through active slots, the
// nearest-slot search, and the preset form, including stored data that does not fit.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "QVBezierCurve.h"
#include "QVUtilsDictionary.h"

namespace {

constexpr int kSamples = 210;
constexpr int kSlots = 11;

std::vector<float> Samples(const QVBezierCurve& c) {
  std::vector<float> s;
  c.getSamples(s);
  return s;
}

void SetSlots(QVBezierCurve& c, std::vector<_QVPointF> active) {
  std::vector<_QVPointF> slots(kSlots, _QVPointF{-1.0f, -1.0f});
  for (size_t i = 0; i < active.size(); ++i) slots[i] = active[i];
  c.setControlPoints(slots);
}

CFMutableDictionaryRef PointDict(CFTypeRef x, CFTypeRef y) {
  CFMutableDictionaryRef d = QVUtilsCFDictionaryCreateMutable2();
  if (x) CFDictionarySetValue(d, CFSTR("controlPointX"), x);
  if (y) CFDictionarySetValue(d, CFSTR("controlPointY"), y);
  return d;
}

CFNumberRef Float(float v) { return CFNumberCreate(nullptr, kCFNumberFloat32Type, &v); }

}  // namespace

TEST(BezierCurve, ResetIsTheIdentityWithTwoActiveSlots) {
  QVBezierCurve c(2, kSamples, kSlots);
  EXPECT_EQ(2, c.id());
  EXPECT_EQ(kSamples, c.sampleCount());
  EXPECT_EQ(kSamples, c.curvePointCount());
  EXPECT_EQ(kSlots, c.controlPointCount());
  EXPECT_EQ(0, c.selectedControlPoint());
  const std::vector<float> s = Samples(c);
  ASSERT_EQ(210u, s.size());
  for (int i = 0; i < kSamples; ++i) EXPECT_EQ(static_cast<float>(209 - i) / 209.0f, s[i]) << i;
  EXPECT_EQ(1.0f, s.front());
  EXPECT_EQ(0.0f, s.back());
  for (int i = 0; i < kSlots; ++i) {
    const _QVPointF p = c.pointAt(i);
    const _QVPointF expected = i == 0 ? _QVPointF{0, 1} : i == 10 ? _QVPointF{1, 0} : _QVPointF{-1, -1};
    EXPECT_EQ(expected.x, p.x) << i;
    EXPECT_EQ(expected.y, p.y) << i;
  }
  std::vector<_QVPoint> active{{7, 7}};
  c.getActiveControlPoints(active);
  ASSERT_EQ(2u, active.size());
  EXPECT_EQ(0, active[0].x);
  EXPECT_EQ(209, active[0].y);
  EXPECT_EQ(209, active[1].x);
  EXPECT_EQ(0, active[1].y);
  EXPECT_EQ(0, c.minControlPointX());
  EXPECT_EQ(209, c.maxControlPointX());
  std::vector<uint8_t> bytes;
  c.getSamplePoints(bytes);
  EXPECT_EQ(209, bytes.front());
  EXPECT_EQ(0, bytes.back());

  // The straight line survives recomputation; the end samples are exact.
  c.calculateCurve();
  const std::vector<float> line = Samples(c);
  for (int i = 0; i < kSamples; ++i) EXPECT_NEAR(s[i], line[i], 1e-6f) << i;
  EXPECT_EQ(1.0f, line.front());
  EXPECT_EQ(0.0f, line.back());
}

TEST(BezierCurve, SingleAndThreePointCurves) {
  QVBezierCurve one(0, kSamples, kSlots);
  SetSlots(one, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {0.5f, 0.25f}});
  one.calculateCurve();
  for (float v : Samples(one)) EXPECT_EQ(0.25f, v);

  QVBezierCurve three(0, kSamples, kSlots);
  SetSlots(three, {{0, 1}, {0.5f, 0.2f}, {1, 0}});
  three.calculateCurve();
  const std::vector<float> s = Samples(three);
  EXPECT_EQ(105, three.curveIndex(0.5f));  // nearest(104.5) rounds the half up
  EXPECT_EQ(0.2f, s[105]);
  EXPECT_EQ(0.2f, three.curveAt(0.5f));
  EXPECT_EQ(1.0f, s[0]);
  EXPECT_EQ(0.0f, s[209]);
  for (int i = 0; i < kSamples; ++i) {
    EXPECT_GE(s[i], 0.0f) << i;
    EXPECT_LE(s[i], 1.0f) << i;
    if (i > 0) {
      EXPECT_LE(s[i], s[i - 1]) << i;  // falls through the middle point
    }
  }
  // The first half bends below the chord towards the middle point's lower value.
  EXPECT_LT(s[52], 0.6f);

  // Slots out of x order plot no segment between them: only the flat ends and the
  // points' own samples are set.
  QVBezierCurve backwards(0, kSamples, kSlots);
  SetSlots(backwards, {{0.8f, 0.3f}, {0.2f, 0.7f}});
  backwards.calculateCurve();
  const std::vector<float> b = Samples(backwards);
  for (int i = 0; i < kSamples; ++i) {
    const float expected = i < 42 || i == 167 ? 0.3f : 0.7f;  // nearest(0.2 * 209) = 42, nearest(0.8 * 209) = 167
    EXPECT_EQ(expected, b[i]) << i;
  }
}

// Four points make a first, an inner and a last segment. The expected samples were worked out
// by hand from the tangent rules: an inner point's tangent parallel to the chord between its
// neighbours, the curve's end tangents halfway to the straight line. Control values
// (y0, c1, c2, y1): (1, 0.78333, 0.56667, 0.5), (0.5, 0.36667, 0.51111, 0.4), (0.4, 0.34444,
// 0.17222, 0).
TEST(BezierCurve, FourPointCurveFollowsTheTangentRules) {
  QVBezierCurve c(0, kSamples, kSlots);
  SetSlots(c, {{0, 1}, {0.25f, 0.5f}, {0.75f, 0.4f}, {1, 0}});
  c.calculateCurve();
  const std::vector<float> s = Samples(c);
  const struct {
    int index;
    float value;
  } expected[] = {{0, 1.0f},       {10, 0.87665f},   {30, 0.655186f},  {51, 0.50504f},   {52, 0.5f},
                  {53, 0.496248f}, {80, 0.442391f},  {104, 0.441587f}, {130, 0.443925f}, {156, 0.401577f},
                  {157, 0.4f},     {158, 0.396683f}, {190, 0.184517f}, {209, 0.0f}};
  for (const auto& e : expected) EXPECT_NEAR(e.value, s[e.index], 1e-4f) << "sample " << e.index;
  // The points' own samples are exact.
  EXPECT_EQ(0.5f, s[52]);
  EXPECT_EQ(0.4f, s[157]);
}

TEST(BezierCurve, ClosestControlPoint) {
  QVBezierCurve c(0, kSamples, kSlots);
  EXPECT_EQ(0, c.getClosestControlPoint(3.0f));
  EXPECT_EQ(10, c.getClosestControlPoint(205.0f));
  // Far from both active slots: the slot the position would naturally use, inactive or not.
  EXPECT_EQ(5, c.getClosestControlPoint(104.5f));
  EXPECT_EQ(3, c.getClosestControlPoint(0.3f * 209.0f));
  EXPECT_EQ(3, c.pointIndex(0.3f));
  EXPECT_EQ(-1.0f, c.pointAt(0.3f).x);
  const _QVPointF p = c.convertPixelsToPercent({209, 0});
  EXPECT_EQ(1.0f, p.x);
  const _QVPoint q = c.convertPercentToPixels({1.0f, 0.5f});
  EXPECT_EQ(209, q.x);
  EXPECT_EQ(104, q.y);

  c.setControlPoint(4, {84, 42});
  EXPECT_EQ(4, c.selectedControlPoint());
  EXPECT_EQ(84.0f / 209.0f, c.pointAt(4).x);
  EXPECT_EQ(4, c.getClosestControlPoint(85.0f));
  c.clearControlPoint(4);
  EXPECT_FALSE(QVBezierCurve::isValidControlPoint(c.pointAt(4)));
}

TEST(BezierCurve, PresetRoundTrip) {
  QVBezierCurve c(3, kSamples, kSlots);
  SetSlots(c, {{0, 0.9f}, {0.25f, 0.6f}, {-1, -1}, {0.7f, 0.35f}, {1, 0.05f}});
  c.setSelectedControlPoint(3);
  c.setName("Contrast");
  c.calculateCurve();
  CFMutableDictionaryRef d = c.presetData();
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(2, QVUtilsCFDictionaryGetValueInt(d, CFSTR("curveVersion")));
  EXPECT_EQ(3, QVUtilsCFDictionaryGetValueInt(d, CFSTR("id")));
  EXPECT_EQ(3, QVUtilsCFDictionaryGetValueInt(d, CFSTR("selectedControlPoint")));
  EXPECT_EQ(11, QVUtilsCFDictionaryGetValueInt(d, CFSTR("controlPointCount")));
  EXPECT_TRUE(CFDictionaryContainsKey(d, CFSTR("presetName")));
  CFArrayRef points = static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("controlPoints")));
  ASSERT_NE(nullptr, points);
  ASSERT_EQ(11, CFArrayGetCount(points));
  CFDictionaryRef second = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(points, 1));
  CFNumberRef x = static_cast<CFNumberRef>(CFDictionaryGetValue(second, CFSTR("controlPointX")));
  EXPECT_EQ(kCFNumberFloat32Type, CFNumberGetType(x));
  EXPECT_EQ(0.25f, QVUtilsCFDictionaryGetValueFloat(second, CFSTR("controlPointX")));
  CFDictionaryRef inactive = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(points, 2));
  EXPECT_EQ(-1.0f, QVUtilsCFDictionaryGetValueFloat(inactive, CFSTR("controlPointY")));

  QVBezierCurve loaded(0, kSamples, kSlots);
  loaded.initWithPresetData(d);
  EXPECT_TRUE(loaded == c);  // id, slot, points and the recomputed samples
  EXPECT_EQ(c.name(), loaded.name());

  // The copy carries the curve but not the preset record.
  QVBezierCurve copy(c);
  EXPECT_TRUE(copy == c);
  EXPECT_TRUE(copy.name().isEmpty());
  std::vector<float> s = Samples(copy);
  s[7] = std::numeric_limits<float>::quiet_NaN();
  copy.setSamples(s);
  EXPECT_TRUE(copy != c);
  const QVBezierCurve& same = copy;
  EXPECT_TRUE(copy == same);  // the same object, even with a sample that is not a number

  QVBezierCurve* heap = new QVBezierCurve(c);
  heap->deletePreset();
}

TEST(BezierCurve, StoredPointsBeyondTheCountAndHostileValues) {
  CFMutableDictionaryRef d = QVUtilsCFDictionaryCreateMutable2();
  QVUtilsCFDictionarySetValueInt(d, CFSTR("controlPointCount"), 3);
  CFMutableArrayRef points = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  const float xs[] = {0.0f, 0.5f, 1.0f, 0.75f};
  const float ys[] = {1.0f, 0.5f, 0.0f, 0.1f};
  for (int i = 0; i < 4; ++i) {
    CFNumberRef nx = Float(xs[i]), ny = Float(ys[i]);
    CFMutableDictionaryRef p = PointDict(nx, ny);
    CFArrayAppendValue(points, p);
    CFRelease(p);
    CFRelease(nx);
    CFRelease(ny);
  }
  CFDictionarySetValue(d, CFSTR("controlPoints"), points);
  QVBezierCurve c(0, kSamples, kSlots);
  c.initWithPresetData(d);
  EXPECT_EQ(3, c.controlPointCount());
  std::vector<_QVPointF> slots;
  c.getControlPoints(slots);
  ASSERT_EQ(3u, slots.size());  // the fourth element is ignored
  EXPECT_EQ(1.0f, slots[2].x);

  // Counts that cannot size a slot list are refused; the curve keeps its slots.
  for (int count : {0, -5, 100000}) {
    QVUtilsCFDictionarySetValueInt(d, CFSTR("controlPointCount"), count);
    QVBezierCurve k(0, kSamples, kSlots);
    k.initWithPresetData(d);
    EXPECT_EQ(kSlots, k.controlPointCount()) << count;
  }

  // Coordinates outside the square, huge, missing or not numbers never index outside the table.
  QVUtilsCFDictionarySetValueInt(d, CFSTR("controlPointCount"), 5);
  CFArrayRemoveAllValues(points);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float hostile[][2] = {{50.0f, 1e30f}, {nan, 0.5f}, {0.3f, nan}, {3e38f, -3e38f}};
  for (const auto& h : hostile) {
    CFNumberRef nx = Float(h[0]), ny = Float(h[1]);
    CFMutableDictionaryRef p = PointDict(nx, ny);
    CFArrayAppendValue(points, p);
    CFRelease(p);
    CFRelease(nx);
    CFRelease(ny);
  }
  CFMutableDictionaryRef missing = PointDict(nullptr, nullptr);
  CFArrayAppendValue(points, missing);
  CFRelease(missing);
  QVBezierCurve h(0, kSamples, kSlots);
  h.initWithPresetData(d);
  EXPECT_EQ(210u, Samples(h).size());
  std::vector<uint8_t> bytes;
  h.getSamplePoints(bytes);
  std::vector<_QVPoint> active;
  h.getActiveControlPoints(active);
  EXPECT_EQ(-1.0f, h.pointAt(4).x);  // the element without keys reads as inactive
  CFRelease(points);
  CFRelease(d);
}
