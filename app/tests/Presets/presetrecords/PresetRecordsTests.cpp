// The fill-layer and mask-bug preset records: stored round trips, the version rule, colours cut
// to eight bits with alpha never stored, the defaults' author and description, and a bug model
// kept, replaced and missing.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include "HMMaskBugPreset.h"
#include "HMNewFillLayerPreset.h"
#include "HMNewFillLayerPresetFactory.h"
#include "QVDictionary.h"
#include "QVQtCF.h"

namespace {

// Builds the stored form by hand. Version 0 leaves the key out altogether, so that case stands for
// a dictionary without a version. The colour parts go in uncut, and the caller releases the
// returned copy.
CFMutableDictionaryRef FillDict(int version, int r, int g, int b) {
  QVDictionary dict;
  if (version) dict.setIntValue(CFSTR("version"), version);
  dict.setStringValue(CFSTR("displayName"), CFSTR("Sepia"));
  dict.setIntValue(CFSTR("r"), r);
  dict.setIntValue(CFSTR("g"), g);
  dict.setIntValue(CFSTR("b"), b);
  dict.setIntValue(CFSTR("blendingMode"), 7);
  dict.setIntValue(CFSTR("opacity"), 60);
  dict.setBooleanValue(CFSTR("separatorAfter"), true);
  return dict.copyDictionary();
}

TEST(FillLayerPreset, OnlyVersionOneLoadsAndColoursAreCutToEightBitsWithAlphaNeverStored) {
  const struct {
    int version;
    bool read;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const auto& c : cases) {
    // Every value here differs from the one in FillDict, so a refused load shows as a record left
    // wholly unchanged, not half filled.
    HMNewFillLayerPreset record(CFSTR("Before"), 0xFF010203u, 1, 100, false);
    // Red 300 is 0x12C and keeps its low eight bits, 0x2C. With green 20 (0x14) and blue 10 (0x0A)
    // the loaded colour is 0xFF2C140A, its alpha set to FF by the load.
    CFMutableDictionaryRef dict = FillDict(c.version, 300, 20, 10);
    record.initWithPresetData(dict);
    // Released before the checks, so the record must not depend on the dictionary after loading.
    CFRelease(dict);
    EXPECT_EQ(record.displayName(), c.read ? "Sepia" : "Before") << c.version;
    EXPECT_EQ(record.rgb(), c.read ? 0xFF2C140Au : 0xFF010203u) << c.version;
    EXPECT_EQ(record.blendMode(), c.read ? 7 : 1) << c.version;
    EXPECT_EQ(record.opacity(), c.read ? 60 : 100) << c.version;
    // The record starts with false and the dictionary holds true, so the flag equals the case's
    // own read value.
    EXPECT_EQ(record.separatorAfter(), c.read) << c.version;
  }
  // Saved, it gives back version 1 and the same values, without alpha; loaded again, the same.
  HMNewFillLayerPreset* made =
      HMNewFillLayerPresetFactory::create(CFSTR("Warm Fill"), CFSTR("Warm"), 0x80FF8040u, 3, 75, true, 4);
  CFMutableDictionaryRef stored = made->presetData();
  QVDictionary saved(static_cast<CFDictionaryRef>(stored));
  EXPECT_EQ(saved.getIntValue(CFSTR("version"), 0), 1);
  // The fallback of -1 cannot be a colour part, so a missing key would not pass for a stored one.
  // 0x80FF8040 splits into red 255, green 128 and blue 64.
  EXPECT_EQ(saved.getIntValue(CFSTR("r"), -1), 255);
  EXPECT_EQ(saved.getIntValue(CFSTR("g"), -1), 128);
  EXPECT_EQ(saved.getIntValue(CFSTR("b"), -1), 64);
  EXPECT_FALSE(saved.containsKey(CFSTR("a")));
  EXPECT_TRUE(saved.getBooleanValue(CFSTR("separatorAfter"), false));
  // Author and description sit in a nested dictionary, apart from the fill's own keys. The factory
  // supplies both texts, as its create call is given neither.
  CFDictionaryRef common = saved.getDictionaryValue(CFSTR("presetCommonData"));
  ASSERT_NE(common, nullptr);
  QVDictionary commonData(common);
  EXPECT_EQ(QVQtCF::toQString(commonData.getStringValue(CFSTR("author"), CFSTR(""))), "Zelk");
  EXPECT_EQ(QVQtCF::toQString(commonData.getStringValue(CFSTR("description"), CFSTR(""))),
            "Default Color Fill Layer Preset");
  HMNewFillLayerPreset back;
  back.initWithPresetData(stored);
  // The alpha of 0x80 given at creation is lost in the stored form, so the colour comes back
  // opaque: 0x80FF8040 becomes 0xFFFF8040.
  EXPECT_EQ(back.rgb(), 0xFFFF8040u);
  EXPECT_EQ(back.displayName(), "Warm");
  EXPECT_EQ(back.name(), QVString("Warm Fill"));
  EXPECT_EQ(back.customSortOrder(), 4);
  CFRelease(stored);
  delete made;
}

TEST(MaskBugPreset, TheBugModelIsKeptReplacedSavedBesideTheCommonEntriesAndMayBeMissing) {
  HMMaskBugPreset record;
  record.setName(QVString("Soft top"));
  QVDictionary first;
  first.setDoubleValue(CFSTR("feather"), 0.5);
  record.setBugModelDict(first.mutableDictionary());
  QVDictionary second;
  second.setDoubleValue(CFSTR("feather"), 0.9);
  // The second model takes the place of the first instead of being merged or ignored, so 0.9 and
  // not 0.5 is expected in the stored form.
  record.setBugModelDict(second.mutableDictionary());
  QVDictionary stored(static_cast<CFDictionaryRef>(record.presetData()));
  CFDictionaryRef model = stored.getDictionaryValue(CFSTR("BugModel"));
  ASSERT_NE(model, nullptr);
  // The fallback 0 matches neither model, so a lost feather entry fails the check.
  EXPECT_DOUBLE_EQ(QVDictionary(model).getDoubleValue(CFSTR("feather"), 0), 0.9);
  EXPECT_TRUE(stored.containsKey(CFSTR("presetName")));

  // This round trip goes through bytes, here a binary property list, and so covers the raw-data
  // loader as well as the dictionary one.
  CFDataRef bytes =
      CFPropertyListCreateData(nullptr, record.presetData(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr);
  HMMaskBugPreset loaded;
  ASSERT_EQ(loaded.initWithPresetRawData(bytes), 0);
  // The bytes go before the model is read, so the loaded record has to keep its model alive by
  // itself.
  CFRelease(bytes);
  ASSERT_NE(loaded.bugModelDict(), nullptr);
  EXPECT_DOUBLE_EQ(QVDictionary(loaded.bugModelDict()).getDoubleValue(CFSTR("feather"), 0), 0.9);
  EXPECT_EQ(loaded.name(), QVString("Soft top"));

  HMMaskBugPreset bare;
  // A dictionary with no entries at all. Loading it leaves the model null, not an empty
  // dictionary, so callers of bugModelDict have to check for null.
  CFMutableDictionaryRef none =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  bare.initWithPresetData(none);
  CFRelease(none);
  EXPECT_EQ(bare.bugModelDict(), nullptr);
}

}  // namespace
