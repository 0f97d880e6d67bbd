// Settings stored by the first sharpening and vignette read as today's: the unsharp mask switched on with the
// amount and threshold it kept (the high pass off), an item already stored under today's name
// left as it is, a form without a first-version item read untouched, and the bundle's settings
// written back under today's names only.
#include <gtest/gtest.h>

#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackItem.h"
#include "StackModelTestSupport.h"

using stackmodeltest::Key;

namespace {

// A sharpening bundle's settings form whose items are `items` (item -> key -> number).
CFDictionaryRef StoredSharpening(std::initializer_list<std::pair<const char*, std::pair<const char*, double>>> items) {
  CFMutableDictionaryRef byItem =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (const auto& [item, entry] : items) {
    CFMutableDictionaryRef params = nullptr;
    if (CFTypeRef known = CFDictionaryGetValue(byItem, Key(item)))
      params = static_cast<CFMutableDictionaryRef>(const_cast<void*>(known));
    else {
      params = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      CFDictionarySetValue(byItem, Key(item), params);
      CFRelease(params);
    }
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberDoubleType, &entry.second));
    CFDictionarySetValue(params, Key(entry.first), number.get());
  }
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(info, CFSTR("classID"), CFSTR("sharpening"));
  CFDictionarySetValue(info, CFSTR("items"), byItem);
  CFRelease(byItem);
  return info;
}

QVRef<QVCoreStackBundleSharpening> MadeSharpening() {
  return QVRef<QVCoreStackBundleSharpening>(
      dynamic_cast<QVCoreStackBundleSharpening*>(QVCoreStackBundle::createWithClassID(QStringLiteral("sharpening"))));
}

TEST(StackRenamedFilters, TheFirstSharpeningReadsAsAnUnsharpMask) {
  QVRef<QVCoreStackBundleSharpening> bundle = MadeSharpening();
  ASSERT_TRUE(bundle);
  QVQtCF::Ref<CFDictionaryRef> stored(
      StoredSharpening({{"QVCoreFilterEffectsSharpening", {"SharpeningAmount", 0.7}},
                        {"QVCoreFilterEffectsSharpening", {"SharpeningThreshold", 0.5}}}));
  ASSERT_EQ(bundle->reloadInfo(stored.get()), 0);
  EXPECT_EQ(bundle->sharpeningTypeIndex(), QVCoreStackBundleSharpening::kUnsharpMask);
  EXPECT_FALSE(bundle->isFilterEnabled(QVCoreStackBundleSharpening::kHighPass));
  const QVCoreStackItem* unsharp = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterUnsharpMask"));
  ASSERT_NE(unsharp, nullptr);
  EXPECT_FLOAT_EQ(unsharp->paramFloat(Key("UnsharpMaskStrength")), 0.7f);
  EXPECT_EQ(unsharp->paramInt(Key("UnsharpMaskThreshold")), 102);
  // Written back, the settings name today's items alone.
  QVQtCF::Ref<CFDictionaryRef> written(bundle->createInfo());
  auto* items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(written.get(), CFSTR("items")));
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(CFDictionaryContainsKey(items, CFSTR("QVCoreFilterEffectsSharpening")));
  EXPECT_TRUE(CFDictionaryContainsKey(items, CFSTR("QVCoreFilterUnsharpMask")));
}

TEST(StackRenamedFilters, TodaysItemWinsAndAFormWithoutTheFirstItemReadsAsItIs) {
  QVRef<QVCoreStackBundleSharpening> bundle = MadeSharpening();
  ASSERT_TRUE(bundle);
  QVQtCF::Ref<CFDictionaryRef> both(StoredSharpening({{"QVCoreFilterEffectsSharpening", {"SharpeningAmount", 0.7}},
                                                      {"QVCoreFilterUnsharpMask", {"UnsharpMaskStrength", 0.2}}}));
  ASSERT_EQ(bundle->reloadInfo(both.get()), 0);
  const QVCoreStackItem* unsharp = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterUnsharpMask"));
  ASSERT_NE(unsharp, nullptr);
  EXPECT_FLOAT_EQ(unsharp->paramFloat(Key("UnsharpMaskStrength")), 0.2f);
  EXPECT_EQ(bundle->sharpeningTypeIndex(), QVCoreStackBundleSharpening::kHighPass) << "no switch is moved";
  QVQtCF::Ref<CFDictionaryRef> today(
      StoredSharpening({{"QVCoreFilterSharpenHighPass", {"SharpenHighPassAmount", 0.9}}}));
  ASSERT_EQ(bundle->reloadInfo(today.get()), 0);
  EXPECT_FLOAT_EQ(bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSharpenHighPass"))
                      ->paramFloat(Key("SharpenHighPassAmount")),
                  0.9f);
  EXPECT_EQ(bundle->sharpeningTypeIndex(), QVCoreStackBundleSharpening::kHighPass);
}

}  // namespace

// The first vignette's amount is read as today's brightness, its midpoint kept.
TEST(StackRenamedFilters, TheFirstVignettesAmountReadsAsItsBrightness) {
  QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(QStringLiteral("vignette")));
  ASSERT_TRUE(bundle);
  QVQtCF::Ref<CFDictionaryRef> stored(StoredSharpening({{"QVCoreFilterEffectsVignette", {"VignetteAmount", -0.8}},
                                                        {"QVCoreFilterEffectsVignette", {"VignetteMidpoint", 0.3}}}));
  CFMutableDictionaryRef info = CFDictionaryCreateMutableCopy(nullptr, 0, stored.get());
  CFDictionarySetValue(info, CFSTR("classID"), CFSTR("vignette"));
  QVQtCF::Ref<CFDictionaryRef> vignette(info);
  ASSERT_EQ(bundle->reloadInfo(vignette.get()), 0);
  const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("VignetteBrightness")), -0.8f);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("VignetteMidpoint")), 0.3f);
}

// A split tone stored with hues only (from before its colours) is read with its hues' colours at
// full saturation and brightness; one that holds a colour keeps its colours as stored.
TEST(StackRenamedFilters, ASplitToneStoredWithHuesOnlyTakesTheirColours) {
  QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(QStringLiteral("split_tone")));
  ASSERT_TRUE(bundle);
  const auto read = [&](std::initializer_list<std::pair<const char*, std::pair<const char*, double>>> items) {
    QVQtCF::Ref<CFDictionaryRef> stored(StoredSharpening(items));
    CFMutableDictionaryRef info = CFDictionaryCreateMutableCopy(nullptr, 0, stored.get());
    CFDictionarySetValue(info, CFSTR("classID"), CFSTR("split_tone"));
    QVQtCF::Ref<CFDictionaryRef> tone(info);
    EXPECT_EQ(bundle->reloadInfo(tone.get()), 0);
    return bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSplitTone"));
  };
  const QVCoreStackItem* item =
      read({{"QVCoreFilterSplitTone", {"SplitToneHiliteHue", 120}}, {"QVCoreFilterSplitTone", {"SplitToneShadowHue", 300}}});
  ASSERT_NE(item, nullptr);
  const struct {
    const char* key;
    int level;
  } hues[] = {{"SplitToneHiliteRed", 0},   {"SplitToneHiliteGreen", 255}, {"SplitToneHiliteBlue", 0},
              {"SplitToneShadowRed", 255}, {"SplitToneShadowGreen", 0},   {"SplitToneShadowBlue", 255}};
  for (const auto& h : hues) EXPECT_EQ(item->paramInt(Key(h.key)), h.level) << h.key;
  item = read({{"QVCoreFilterSplitTone", {"SplitToneHiliteHue", 120}}, {"QVCoreFilterSplitTone", {"SplitToneHiliteRed", 9}}});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->paramInt(Key("SplitToneHiliteRed")), 9);
  EXPECT_EQ(item->paramInt(Key("SplitToneHiliteGreen")), 170) << "a colour stored: the colours are not made again";
}

// The first noise reduction's two amounts are read as today's luminance and colour amounts, its
// detail at the default, and written back under today's filter alone.
TEST(StackRenamedFilters, TheFirstNoiseReductionReadsAsTodays) {
  QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(QStringLiteral("noise_reduction")));
  ASSERT_TRUE(bundle);
  QVQtCF::Ref<CFDictionaryRef> stored(
      StoredSharpening({{"QVCoreFilterEffectsNoiseReduction", {"NoiseReductionLuminance", 0.8}},
                        {"QVCoreFilterEffectsNoiseReduction", {"NoiseReductionColor", 0.1}}}));
  CFMutableDictionaryRef info = CFDictionaryCreateMutableCopy(nullptr, 0, stored.get());
  CFDictionarySetValue(info, CFSTR("classID"), CFSTR("noise_reduction"));
  QVQtCF::Ref<CFDictionaryRef> noise(info);
  ASSERT_EQ(bundle->reloadInfo(noise.get()), 0);
  const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterNoiseReduction"));
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("NoiseReductionLumaAmount")), 0.8f);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("NoiseReductionColorAmount")), 0.1f);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("NoiseReductionDetailAmount")), 0.5f);
  QVQtCF::Ref<CFDictionaryRef> written(bundle->createInfo());
  auto* items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(written.get(), CFSTR("items")));
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(CFDictionaryContainsKey(items, CFSTR("QVCoreFilterEffectsNoiseReduction")));
  EXPECT_TRUE(CFDictionaryContainsKey(items, CFSTR("QVCoreFilterNoiseReduction")));
}
