// QVColor: defaults of missing keys, unclamped channels and their float scaling,
// the preset-data form, assignment, comparison and copy independence.
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <gtest/gtest.h>

#include "QVColor.h"
#include "QVUtilsDictionary.h"

namespace {

// Checks colours through their getters, their equality operators and the dictionary that
// presetData() returns. That dictionary is borrowed from the colour, so no test releases it, while
// one made by this helper belongs to the caller and needs a CFRelease. Each test builds its own
// colours and shares no state with the others.
CFMutableDictionaryRef NewDict() { return QVUtilsCFDictionaryCreateMutable2(); }

}  // namespace

TEST(QVColor, DefaultIsOpaqueBlackWithNoStoredChannel) {
  QVColor c;
  EXPECT_TRUE(c.isValid());
  EXPECT_EQ(0, c.red());
  EXPECT_EQ(0, c.green());
  EXPECT_EQ(0, c.blue());
  EXPECT_EQ(255, c.alpha());
  EXPECT_EQ(1.0f, c.alphaF());
  CFMutableDictionaryRef d = c.presetData();
  ASSERT_NE(nullptr, d);
  // The getters above supplied 0, 0, 0 and 255 without adding keys, so the version is the only
  // entry.
  EXPECT_EQ(1, CFDictionaryGetCount(d));
  EXPECT_EQ(1, QVUtilsCFDictionaryGetValueInt(d, CFSTR("qColorVersion")));
}

TEST(QVColor, FloatChannelsAreTheNearestFloatOfTheDoubleQuotient) {
  struct Case {
    // Values outside 0 to 255 test the missing clamp: 300 / 255 gives about 1.176 and -1 gives
    // about -0.0039.
    int value;
    float expected;
  } cases[] = {{0, 0.0f}, {255, 1.0f}, {128, 0.501960814f}, {300, 1.17647064f}, {-1, -0.00392156886f}};
  for (const Case& k : cases) {
    QVColor c;
    c.setRed(k.value);
    c.setGreen(k.value);
    c.setBlue(k.value);
    c.setAlpha(k.value);
    EXPECT_EQ(k.value, c.red()) << k.value;  // stored unclamped
    EXPECT_EQ(k.expected, c.redF()) << k.value;
    // The quotient is taken in double and rounded to float once. EXPECT_EQ compares exactly, so
    // even a last-bit difference from another way of scaling fails.
    EXPECT_EQ(static_cast<float>(static_cast<double>(k.value) / 255.0), c.alphaF()) << k.value;
    const _QVVec3F v = c.rgbF();
    EXPECT_EQ(k.expected, v.x);
    EXPECT_EQ(k.expected, v.y);
    EXPECT_EQ(k.expected, v.z);
  }
  EXPECT_EQ(0.501960814f, QVColor(128, 0, 0, 255).redF());
}

TEST(QVColor, PresetDataRoundTripAndMissingKeys) {
  QVColor source(10, 20, 30, 40);
  CFMutableDictionaryRef stored = source.presetData();
  EXPECT_EQ(stored, source.presetData());  // the same borrowed dictionary each time
  EXPECT_EQ(5, CFDictionaryGetCount(stored));
  for (auto [key, value] : {std::pair{CFSTR("red"), 10},
                            {CFSTR("green"), 20},
                            {CFSTR("blue"), 30},
                            {CFSTR("alpha"), 40},
                            {CFSTR("qColorVersion"), 1}}) {
    CFNumberRef n = static_cast<CFNumberRef>(CFDictionaryGetValue(stored, key));
    ASSERT_NE(nullptr, n);
    EXPECT_EQ(4, CFNumberGetByteSize(n));  // 32-bit numbers
    EXPECT_EQ(value, QVUtilsCFDictionaryGetValueInt(stored, key));
  }
  QVColor loaded;
  loaded.initWithPresetData(stored);
  EXPECT_TRUE(loaded == source);

  // Only "green": the others take their defaults; the given dictionary is left as it was.
  CFMutableDictionaryRef partial = NewDict();
  QVUtilsCFDictionarySetValueInt(partial, CFSTR("green"), 10);
  // Starts with channels that differ from the defaults, so a stale value would show: red must go
  // from 1 to 0 and alpha from 4 to 255.
  QVColor c(1, 2, 3, 4);
  c.initWithPresetData(partial);
  EXPECT_EQ(0, c.red());
  EXPECT_EQ(10, c.green());
  EXPECT_EQ(0, c.blue());
  EXPECT_EQ(255, c.alpha());
  EXPECT_EQ(1, CFDictionaryGetCount(partial));
  CFRelease(partial);

  c.initWithPresetData(nullptr);  // nothing to read: unchanged
  // Green is still 10 from the partial load; a reset to defaults would have made it 0.
  EXPECT_EQ(10, c.green());
}

TEST(QVColor, AssignmentComparisonAndCopies) {
  QVColor a(1, 2, 3, 4);
  QVColor& self = a;
  a = self;  // self-assignment keeps the value
  EXPECT_EQ(1, a.red());
  EXPECT_EQ(4, a.alpha());

  QVColor b;
  b.presetData();  // "qColorVersion" in b's record survives assignment
  b = a;
  EXPECT_TRUE(b == a);
  EXPECT_FALSE(b != a);
  EXPECT_EQ(1, QVUtilsCFDictionaryGetValueInt(b.presetData(), CFSTR("qColorVersion")));

  QVColor copy(a);
  copy.setBlue(99);
  EXPECT_EQ(3, a.blue());
  EXPECT_TRUE(copy != a);
  // Each pass zeroes one channel of a fresh copy. The channels of a are 1, 2, 3 and 4, so every
  // pass makes a real difference, and a comparison that skipped a channel would fail with that
  // channel's number.
  for (int channel = 0; channel < 4; ++channel) {
    QVColor d(a);
    if (channel == 0) d.setRed(0);
    if (channel == 1) d.setGreen(0);
    if (channel == 2) d.setBlue(0);
    if (channel == 3) d.setAlpha(0);
    EXPECT_FALSE(d == a) << channel;
  }

  a.clear();
  // Clearing restores the opaque default, so alpha becomes 255 and not 0.
  EXPECT_TRUE(a == QVColor(0, 0, 0, 255));

  // Must come from new, because deletePreset() frees the object; the pointer is dangling after
  // that call.
  QVColor* heap = new QVColor(5, 6, 7, 8);
  heap->deletePreset();  // frees itself; the sanitizer would report a leak otherwise
}
