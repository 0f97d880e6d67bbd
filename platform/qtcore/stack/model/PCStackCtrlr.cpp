// The edit module's stack controller: makers and getters of groups and bundles.
#include "PCStackCtrlr.h"

#include "QVCoreFilterMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

// Builds the groups and bundles of an edit stack on demand and looks them up again. The makers go
// through makeGroup, and those for a single bundle share MakeBundleIn, which returns the bundle
// already in the group or creates and inserts one. The getters only look: they give null while a
// group or bundle is absent, so code that needs one to exist calls the maker first. Bundles handed
// out by the makers here are borrowed and must not be released by the caller. The two overlays
// differ: the controller holds a reference of its own to each, which the destructor gives back.
PCStackCtrlr::~PCStackCtrlr() {
  if (fAIOverlay) fAIOverlay->Release();
  if (fStrokeOverlay) fStrokeOverlay->Release();
}

int PCStackCtrlr::registerModel(IQVHostConfig*) {
  if (int err =
          QVStandInJournal::started(QStringLiteral("PCStackCtrlr"), QStringLiteral("PCStackCtrlr::registerModel")))
    return err;
  // The returned instance is not used; the call is made for its effect, and only once the journal
  // has reported no error.
  QVCoreFilterMgr::sharedInstance();
  return 0;
}

// Tells which settings an archived property list holds, without applying them. The result is reset
// first, so after any failure (-1 for a null archive, data that does not parse or a root that is
// not a dictionary) both flags are at their defaults and not left from an earlier call.
int PCStackCtrlr::availableSettings(CFDataRef archive, PCStackSettings& settings) {
  settings = PCStackSettings();
  if (!archive) return -1;
  CFPropertyListRef list =
      CFPropertyListCreateWithData(kCFAllocatorDefault, archive, kCFPropertyListImmutable, nullptr, nullptr);
  if (!list) return -1;
  int result = -1;
  if (CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    auto dict = static_cast<CFDictionaryRef>(list);
    // Only the presence of the key counts: a "develop" entry with an empty or false value still
    // sets the flag.
    settings.develop = CFDictionaryContainsKey(dict, CFSTR("develop"));
    settings.effects = CFDictionaryContainsKey(dict, CFSTR("effects"));
    result = 0;
  }
  // The list came from a Create function, so it is owned here and released for a root of the wrong
  // type too.
  CFRelease(list);
  return result;
}

int PCStackCtrlr::createCopy(QVCoreStackCtrlr*& outCopy) const {
  outCopy = new PCStackCtrlr(*this);
  return 0;
}

// A develop group always needs its colour tone bundle, so it is added when missing; a repeated
// call finds it and changes nothing. The group is assigned before the bundle is made, so outGroup
// can be set even when an error is returned: go by the code.
int PCStackCtrlr::makeDevelopGroup(QVCoreStackGroup*& outGroup) {
  if (int err = makeGroup(PCModel::groupClassID(PCModel::kGroupDevelop), outGroup)) return err;
  if (!outGroup->bundleWithClassID(PCModel::kBundleColorTone)) {
    QVCoreStackBundle* bundle = nullptr;
    if (int err = createBundleInstance(PCModel::kBundleColorTone, bundle)) return err;
    const int err = insertBundleAtIndex(outGroup, bundle, 0);
    // The creation's reference is dropped before the error is looked at, so a failed insert does
    // not leak the bundle.
    bundle->Release();
    if (err) return err;
  }
  return 0;
}

QVCoreStackGroup* PCStackCtrlr::developGroup() const { return groupWithClassID(int(PCModel::kGroupDevelop)); }

// Null in three cases: no develop group, no such bundle in it, or a bundle of another class under
// that ID.
QVCoreStackBundleColorTone* PCStackCtrlr::colorToneBundle() const {
  QVCoreStackGroup* group = developGroup();
  return group ? dynamic_cast<QVCoreStackBundleColorTone*>(group->bundleWithClassID(PCModel::kBundleColorTone))
               : nullptr;
}

QVCoreStackBundle* PCStackCtrlr::overallSettingsBundle() const {
  QVCoreStackGroup* group = groupWithClassID(int(PCModel::kGroupOverallSettings));
  return group ? group->bundleWithClassID(PCModel::kBundleOverallSettings) : nullptr;
}

QVCoreStackGroup* PCStackCtrlr::transformGroup() const { return groupWithClassID(int(PCModel::kGroupTransform)); }

int PCStackCtrlr::makeEffectsGroup(QVCoreStackGroup*& outGroup) {
  return makeGroup(PCModel::groupClassID(PCModel::kGroupEffects), outGroup);
}

QVCoreStackGroup* PCStackCtrlr::effectsGroup() const { return groupWithClassID(int(PCModel::kGroupEffects)); }

int PCStackCtrlr::makeAdjustmentGroup(QVCoreStackGroup*& outGroup) {
  return makeGroup(PCModel::groupClassID(PCModel::kGroupAdjustment), outGroup);
}

QVCoreStackGroup* PCStackCtrlr::adjustmentGroup() const { return groupWithClassID(int(PCModel::kGroupAdjustment)); }

QString PCStackCtrlr::newAdjustmentBundleID() const { return PCModel::kBundleAdjustmentNew; }

int PCStackCtrlr::makeRetouchGroup(QVCoreStackGroup*& outGroup) {
  return makeGroup(PCModel::groupClassID(PCModel::kGroupRetouch), outGroup);
}

// A group that is not a QVCoreStackGroupSky counts as a failure (1026), so success guarantees a
// pointer that is not null.
int PCStackCtrlr::makeSkyGroup(QVCoreStackGroupSky*& outGroup) {
  outGroup = nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = makeGroup(PCModel::groupClassID(PCModel::kGroupSky), group)) return err;
  outGroup = dynamic_cast<QVCoreStackGroupSky*>(group);
  return outGroup ? 0 : 1026;
}

QVCoreStackGroupSky* PCStackCtrlr::skyGroup() const {
  return dynamic_cast<QVCoreStackGroupSky*>(groupWithClassID(int(PCModel::kGroupSky)));
}

namespace {
// Shared by the makers below. Calling it twice with the same IDs gives the same bundle, with its
// settings as they were.
int MakeBundleIn(PCStackCtrlr* ctrlr, int groupID, const QString& classID, QVCoreStackBundle*& outBundle) {
  outBundle = nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = ctrlr->makeGroup(PCModel::groupClassID(groupID), group)) return err;
  if ((outBundle = group->bundleWithClassID(classID))) return 0;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = ctrlr->createBundleInstance(classID, bundle)) return err;
  const int err = ctrlr->insertBundleAtIndex(group, bundle, -1);
  // Set only after a successful insert, because the release on the next line gives up the
  // creation's reference and the pointer then relies on the stack's own hold.
  if (err == 0) outBundle = bundle;
  bundle->Release();
  return err;
}
}  // namespace

int PCStackCtrlr::makeTransformBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupTransform, PCModel::kBundleTransform, outBundle);
}

int PCStackCtrlr::makeCurvesBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, PCModel::kBundleCurves, outBundle);
}

int PCStackCtrlr::makeColorAdjustmentBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("color_adjustment"), outBundle);
}

int PCStackCtrlr::makeToneEnhancerBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("tone_enhancer"), outBundle);
}

int PCStackCtrlr::makeBlackAndWhiteEffectsBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("effects_black_and_white"), outBundle);
}

int PCStackCtrlr::makeFilmGrainBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("film_grain"), outBundle);
}

int PCStackCtrlr::makeSplitToneBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("split_tone"), outBundle);
}

int PCStackCtrlr::makeVignetteBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupEffects, QStringLiteral("vignette"), outBundle);
}

int PCStackCtrlr::makeOverallSettingsBundle(QVCoreStackBundle*& outBundle) {
  return MakeBundleIn(this, PCModel::kGroupOverallSettings, PCModel::kBundleOverallSettings, outBundle);
}
