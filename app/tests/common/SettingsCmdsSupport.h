// The settings commands' tests: settings archives made through the model (a develop vibrance, an
// effects curve's opacity, a crop), read back, the photos' stored records dumped whole, and a
// progress provider without a window that cancels where asked.
#pragma once

#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QMap>
#include <QStringList>

#include <atomic>
#include <ostream>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVProgress.h"
#include "IQVNDProgressProvider.h"
#include "QVQtCF.h"

// A crop record as a failed expectation shows it.
inline void PrintTo(const QVCoreStackCropInfo& crop, std::ostream* out) {
  *out << (crop.applied ? "applied" : "not applied") << " angle " << crop.angle << " rect " << crop.rect.x << ","
       << crop.rect.y << " " << crop.rect.width << "x" << crop.rect.height;
}

namespace settingscmdstest {

// What an archive holds of the three parts the tests edit.
struct Edits {
  float vibrance = 0;       // develop
  float curveOpacity = 0;  // effects: a curves bundle's opacity (0 without one)
  bool cropped = false;     // crop
};

inline int SetFloat(QVCoreStackItem* item, CFStringRef key, float value) {
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &value));
  return item ? item->setParamValue(key, number.get(), nullptr) : 1016;
}

inline float GetFloat(QVCoreStackItem* item, CFStringRef key) {
  if (!item) return 0;
  QVQtCF::Ref<CFTypeRef> value(item->createParamValue(key));
  float out = 0;
  if (value && CFGetTypeID(value.get()) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberFloatType, &out);
  return out;
}

inline QVCoreStackBundle* Curves(PCStackCtrlr* stack) {
  QVCoreStackGroup* effects = stack->effectsGroup();
  return effects ? effects->bundleWithClassID(PCModel::kBundleCurves) : nullptr;
}

// A photo's settings archive with the edits asked for, over a w x h frame.
inline QByteArray MakeSettings(const Edits& edits, int width = 64, int height = 48) {
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, float(width), float(height)}, {}, doc), 0);
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  EXPECT_EQ(SetFloat(stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer"),
                     CFSTR("ColorEnhancerVibrance"), edits.vibrance),
            0);
  if (edits.curveOpacity != 0) {
    QVCoreStackGroup* effects = nullptr;
    EXPECT_EQ(stack->makeEffectsGroup(effects), 0);
    QVRef<QVCoreStackBundle> curves(QVCoreStackBundle::createWithClassID(PCModel::kBundleCurves));
    EXPECT_EQ(stack->insertBundleAtIndex(effects, curves.get(), 0), 0);
    EXPECT_EQ(SetFloat(curves->stackItemWithClassID("blending_options"), CFSTR("BlendingOptionsOpacity"),
                       edits.curveOpacity),
              0);
  }
  if (edits.cropped) {
    QVCoreStackCropInfo crop;
    crop.applied = true;
    crop.rect = _QVRectF{4, 4, 30, 20};
    EXPECT_EQ(stack->setCropInfo(crop), 0);
  }
  QByteArray bytes;
  EXPECT_EQ(PCScratchDocBytes(doc.get(), bytes), 0);
  return bytes;
}

// The settings with the crop record of their first layer set to crop.
inline QByteArray WithCrop(const QByteArray& settings, const QVCoreStackCropInfo& crop) {
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, settings, doc), 0);
  if (!doc) return QByteArray();
  EXPECT_EQ(doc->localImageStackCtrlr(0)->setCropInfo(crop), 0);
  QByteArray bytes;
  EXPECT_EQ(PCScratchDocBytes(doc.get(), bytes), 0);
  return bytes;
}

// The crop record of the settings' first layer (the empty record for settings that do not read).
inline QVCoreStackCropInfo CropOf(const QByteArray& settings) {
  QVCoreStackCropInfo crop;
  QVRef<PCStackDocCtrlr> doc;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, settings, doc) == 0 && doc) doc->localImageStackCtrlr(0)->cropInfo(crop);
  return crop;
}

inline Edits ReadSettings(const QByteArray& data) {
  Edits edits;
  QVRef<PCStackDocCtrlr> doc;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, data, doc) != 0) {
    ADD_FAILURE() << "the settings do not read";
    return edits;
  }
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  edits.vibrance =
      GetFloat(stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer"), CFSTR("ColorEnhancerVibrance"));
  if (QVCoreStackBundle* curves = Curves(stack))
    edits.curveOpacity = GetFloat(curves->stackItemWithClassID("blending_options"), CFSTR("BlendingOptionsOpacity"));
  QVCoreStackCropInfo crop;
  edits.cropped = stack->cropInfo(crop) == 0 && crop.applied && !crop.isEmpty();
  return edits;
}

inline void StoreSettings(const QString& guid, const QByteArray& data, const QString& key = HMConstants::currentNDESettingsKey()) {
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, guid));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, key, record.get(), false, false, QString()), 0);
}

// The photo's current settings bytes (empty without a record).
inline QByteArray StoredSettings(const QString& guid, const QString& key = HMConstants::currentNDESettingsKey()) {
  QVNDPresetWrapper* record = nullptr;
  EXPECT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, key, false, record), 0);
  QVRef<QVNDPresetWrapper> held(record);
  return record ? record->data() : QByteArray();
}

// Every record of every photo, by photo and key: the whole of what a command may touch.
inline QMap<QString, QByteArray> DumpRecords(const QStringList& guids) {
  QMap<QString, QByteArray> dump;
  for (const QString& guid : guids) {
    QStringList keys;
    EXPECT_EQ(QVNDService::sharedInstance()->getSettingTypesForPhoto(guid, keys), 0);
    for (const QString& key : keys) dump.insert(guid + "/" + key, StoredSettings(guid, key));
  }
  return dump;
}

// A progress provider without a window: its object says "cancelled" once the stage reaches
// cancelAt (0: never); it counts the runs.
class CountingProvider : public IQVNDProgressProvider {
 public:
  explicit CountingProvider(int cancelAt) : fCancelAt(cancelAt) {
    fProgress = QVProgressCreate();
    QVProgressSetCB(fProgress, &CountingProvider::Callback, this);
  }
  QVProgressRef makeProgress(const QString& title, bool cancelEnabled) override {
    titles.append(title);
    cancelOffered.append(cancelEnabled);
    return fProgress;
  }
  void runProgress() override { ++runs; }
  void endProgress() override { ends.fetch_add(1); }
  QStringList titles;
  QList<bool> cancelOffered;
  int runs = 0;
  std::atomic<int> ends{0};

 protected:
  ~CountingProvider() override { QVProgressRelease(fProgress); }

 private:
  static int Callback(QVProgressRef progress, QVProgressCmdType) {
    auto* self = static_cast<CountingProvider*>(QVProgressGetContext(progress));
    return self->fCancelAt > 0 && QVProgressGetStageValue(progress) >= self->fCancelAt ? 1007 : 0;
  }
  QVProgressRef fProgress = nullptr;
  int fCancelAt;
};

inline QString GuidOf(const QVExploreKey& key) {
  QString guid;
  EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
  return guid;
}

}  // namespace settingscmdstest
