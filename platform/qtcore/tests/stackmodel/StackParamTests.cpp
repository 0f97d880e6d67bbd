// Stack items over the filter registry: ranges and defaults in model units as the panes read
// them, clamping with the "changed" answer, refused values, and the settings dictionary's
// comparison after an undo snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QVCoreFilterMgr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "StackModelTestSupport.h"
#include "model/QVCoreFilterDesc.h"

using namespace stackmodeltest;

namespace {

double Number(CFDictionaryRef info, CFStringRef key) {
  double value = std::numeric_limits<double>::quiet_NaN();
  CFTypeRef number = info ? CFDictionaryGetValue(info, key) : nullptr;
  if (number) CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberDoubleType, &value);
  return value;
}

TEST(StackParams, RegistryRangesAndDefaultsAreInModelUnits) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackBundleColorTone* tone = doc->targetStackCtrlr()->colorToneBundle();
  ASSERT_NE(tone, nullptr);
  struct Case {
    const char* filter;
    const char* key;
    double minimum, maximum, value;  // the value a new photo starts with
  } cases[] = {
      {"QVCoreFilterRAWDecodeStage2", "ToneEnhancerExposure", -5, 5, 0},
      {"QVCoreFilterRAWDecodeStage2", "ToneEnhancerContrast", -1, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "ToneEnhancerShadows", -1, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "ToneEnhancerClarity", -1, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeDehaze", -1, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "ColorEnhancerTemp", -4, 4, 0},
      {"QVCoreFilterRAWDecodeStage2", "ColorEnhancerTint", -4, 4, 0},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeTempKelvinKey", QVCoreFilterRAWDecodeStage2::kTempKelvinMin,
       QVCoreFilterRAWDecodeStage2::kTempKelvinMax, 5500},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeTintKelvinKey", -150, 150, 0},
      {"QVCoreFilterRAWDecodeStage2", "ColorEnhancerSaturation", -1, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeSharpnessKey", 0, 1, 0},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeDenoiseLumaRadiusKey", 0, 1, 0.5},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeDenoiseChromaRadiusKey", 0, 1, 0.5},
      {"QVCoreFilterRAWDecodeStage2", "RAWDecodeDistortionKey", -1, 1, 0},
      {"QVCoreFilterColorEnhancer", "ColorEnhancerVibrance", -1, 1, 0},
      {"QVCoreFilterColorEnhancer", "ColorEnhancerHilites", -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QVCoreStackItem* item = tone->stackItemWithClassID(QString::fromLatin1(c.filter));
    ASSERT_NE(item, nullptr);
    CFDictionaryRef info = item->paramInfoWithKey(Key(c.key));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Number(info, CFSTR("FilterParameterMinimum")), c.minimum);
    EXPECT_EQ(Number(info, CFSTR("FilterParameterMaximum")), c.maximum);
    EXPECT_FLOAT_EQ(item->paramFloat(Key(c.key)), float(c.value));
    // The filter's description lists the parameter under "FilterParams" by its name.
    CFArrayRef params = static_cast<CFArrayRef>(CFDictionaryGetValue(item->filterInfo(), CFSTR("FilterParams")));
    bool listed = false;
    for (CFIndex i = 0; params && i < CFArrayGetCount(params); ++i)
      listed |= CFEqual(CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(params, i)),
                                             CFSTR("FilterParameterName")),
                        Key(c.key));
    EXPECT_TRUE(listed);
  }
  // The presets with a pair of their own are Kelvin and tint pairs inside the ranges.
  for (int preset = 2; preset <= 7; ++preset) {
    const QVCoreWhiteBalancePreset* entry = QVCoreFilterMgr::sharedInstance()->whiteBalancePreset(preset);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->fixed);
    EXPECT_GE(entry->kelvin, QVCoreFilterRAWDecodeStage2::kTempKelvinMin);
    EXPECT_LE(entry->kelvin, QVCoreFilterRAWDecodeStage2::kTempKelvinMax);
  }
  EXPECT_EQ(QVCoreFilterMgr::sharedInstance()->whiteBalancePreset(8)->name, QStringLiteral("Custom"));
}

TEST(StackParams, WritesClampAndAnswerWhetherTheStoredValueChanged) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackItem* raw = RawFilter(doc->targetStackCtrlr());
  ASSERT_NE(raw, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* key;
    float value;
    bool changed;
    float stored;
  } cases[] = {
      {"ToneEnhancerContrast", 0.2f, true, 0.2f},
      {"ToneEnhancerContrast", 0.2f, false, 0.2f},  // the same value again
      {"ToneEnhancerContrast", 3.0f, true, 1.0f},   // clamped to the maximum
      {"ToneEnhancerContrast", 7.0f, false, 1.0f},  // clamped to what is stored already
      {"ToneEnhancerExposure", -9.0f, true, -5.0f},
      {"ColorEnhancerTemp", 2.0f, true, 2.0f},
      {"ColorEnhancerTemp", 400.0f, true, 4.0f},  // a slider position is no model value
      {"RAWDecodeTempKelvinKey", 100.0f, true, 2000.0f},
      {"RAWDecodeSharpnessKey", 1.5f, true, 1.0f},
      {"ToneEnhancerShadows", nan, false, 0.0f},  // refused
      {"ToneEnhancerShadows", inf, false, 0.0f},
      {"NoSuchKey", 1.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    EXPECT_EQ(raw->setParamFloat(Key(c.key), c.value), c.changed);
    EXPECT_FLOAT_EQ(raw->paramFloat(Key(c.key)), c.stored);
  }
  // A bool written to a float, a string, an unknown key: refused with codes, nothing changed.
  bool changed = true;
  EXPECT_EQ(raw->setParamValue(Key("ToneEnhancerContrast"), kCFBooleanTrue, &changed), 1005);
  EXPECT_FALSE(changed);
  EXPECT_EQ(raw->setParamValue(Key("ToneEnhancerContrast"), CFSTR("0.5"), &changed), 1005);
  double notFinite = std::numeric_limits<double>::quiet_NaN();
  QVQtCF::Ref<CFNumberRef> nanNumber(CFNumberCreate(nullptr, kCFNumberDoubleType, &notFinite));
  EXPECT_EQ(raw->setParamValue(Key("ToneEnhancerContrast"), nanNumber.get(), &changed), 1005);
  EXPECT_EQ(raw->setParamValue(Key("NoSuchKey"), nanNumber.get(), &changed), 1016);
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerContrast")), 1.0f);
  // Resetting a key brings its default back once.
  EXPECT_TRUE(raw->resetKey(Key("ToneEnhancerContrast")));
  EXPECT_FALSE(raw->resetKey(Key("ToneEnhancerContrast")));
}

TEST(StackParams, UndoSnapshotComparesUntilTheBundleChangesAndReloadsBack) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  CFDictionaryRef before = nullptr;
  ASSERT_EQ(tone->createInfoUndo(before), 0);
  QVQtCF::Ref<CFDictionaryRef> keep(before);
  QVCoreStackItem* raw = tone->stackItemAtIndex(0);
  QVQtCF::Ref<CFDictionaryRef> itemBefore(raw->createInfo());
  EXPECT_TRUE(tone->compareInfo(before));
  EXPECT_TRUE(raw->compareInfo(itemBefore.get()));

  raw->setParamFloat(Key("ToneEnhancerShadows"), 0.4f);
  tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceDaylight);
  EXPECT_FALSE(tone->compareInfo(before));
  EXPECT_FALSE(raw->compareInfo(itemBefore.get()));
  ASSERT_EQ(stack->reloadBundle(tone, before), 0);
  EXPECT_TRUE(tone->compareInfo(before));
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerShadows")), 0.0f);
  EXPECT_EQ(tone->whiteBalance(), 0);
}

TEST(StackParams, WhiteBalancePresetsKelvinModeAndCustom) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  stack->setPhotoWhite(true, 5120.0f, 7.0f);
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  // The Kelvin pair starts as shot, so Kelvin mode shows what relative mode shows.
  EXPECT_FLOAT_EQ(tone->temperature(true), 5120.0f);
  EXPECT_FLOAT_EQ(tone->tint(true), 7.0f);
  // A preset writes its pair and clears the relative move; "Custom" keeps its white.
  tone->setTemperature(false, 1.5f);
  EXPECT_TRUE(tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceTungsten));
  EXPECT_FLOAT_EQ(tone->temperature(true), 2850.0f);
  EXPECT_FLOAT_EQ(tone->temperature(false), 0.0f);
  tone->setTint(false, 1.0f);
  tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  EXPECT_EQ(tone->whiteBalance(), 8);
  EXPECT_EQ(tone->whiteBalanceBase(), QVCoreStackBundleColorTone::kWhiteBalanceTungsten);
  EXPECT_FLOAT_EQ(tone->tint(false), 1.0f);
  // "As Shot" brings the as-shot pair back.
  tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceAsShot);
  EXPECT_FLOAT_EQ(tone->temperature(true), 5120.0f);
  // Kelvin mode only where the photo allows it; the stored flag stays either way.
  tone->setUseKelvin(true);
  EXPECT_TRUE(tone->useKelvin());
  tone->setSupportsKelvin(false);
  EXPECT_FALSE(tone->useKelvin());
  EXPECT_TRUE(tone->storedUseKelvin());
  // A grey point: "Custom", the pick flag and point, the relative keys at 0.
  tone->setTemperature(false, 2.0f);
  tone->setGreyPoint(_QVPointF{120, 80}, nullptr);
  EXPECT_EQ(tone->whiteBalance(), 8);
  EXPECT_TRUE(tone->rawFilter()->paramBool(Key("RAWDecodePickKey")));
  EXPECT_FLOAT_EQ(tone->rawFilter()->paramQVPointF(Key("RAWDecodePickPointKey")).x, 120.0f);
  EXPECT_FLOAT_EQ(tone->temperature(false), 0.0f);
  EXPECT_TRUE(tone->customWB());
}

}  // namespace
