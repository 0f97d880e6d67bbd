// Process-wide values of the edit-stack model that the application sets or reads: the edition
// handed to the model, the effect filter lists, the group and bundle class ids, the
// graphics-preferences and compatibility flags and the default style of the noise-reduction
// bundle (the portrait bundle keeps its own).
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

class IQVHostConfig;

class PCModel {
 public:
  // The model takes the filter bundles the edition does not support from it.
  static void setUnsupportedBundles(IQVHostConfig* hostConfig);
  static IQVHostConfig* unsupportedBundlesSource();
  // The effect filters offered: the full list, and the shorter list of the HDR edition.
  static const QStringList kEffectsFilterList;
  static const QStringList kEffectsFilterListHDR;

  // The groups of an edit stack: which part of the editor owns an edit (its persona).
  enum Group : int {
    kGroupNone = 0,
    kGroupDevelop = 1,
    kGroupEffects = 2,
    kGroupPortrait = 3,
    kGroupAdjustment = 4,
    kGroupSky = 5,
    kGroupDenoise = 6,
    // Groups of the edit stack that belong to no persona of their own.
    kGroupRetouch = 7,
    kGroupOverallSettings = 8,
    kGroupTransform = 9,
    kGroupHealingBrush = 10,
    kGroupDenoiseAI = 11,
    kGroupLayer = 12
  };
  // A group's class id as archives and change messages write it ("develop", "effects" ...);
  // empty for kGroupNone or an unknown value.
  static QString groupClassID(int group);
  // The group of a class id; kGroupNone for one this model does not know.
  static int groupWithClassID(const QString& classID);

  // The bundle class ids of the kinds the model builds (archives write them).
  static const QString kBundleColorTone;        // the develop group's tone and colour
  static const QString kBundleOverallSettings;  // the master opacity of a stack
  static const QString kBundleCrop;             // the crop record
  static const QString kBundleTransform;        // perspective and rotation
  static const QString kBundleCurves;           // the tone curves of the effects
  static const QString kBundleQuickMaskOverlay;  // the quick mask's marks over previews
  static const QString kBundleDetails;          // the develop group's sharpening and noise
  static const QString kBundleLensCorrection;   // the develop group's lens corrections
  static const QString kBundleEmpty;            // the effects' empty placeholder
  static const QString kBundleAntique;          // the effects' aged look (the add-filter picker's default)
  static const QString kBundlePortrait;         // one face of the portrait group
  static const QString kBundleAdjustment;       // a local adjustment of tone and colour enhancers
  static const QString kBundleAdjustmentRaw;    // a local adjustment of raw develop settings
  static const QString kBundleAdjustmentNew;    // the current kind of that, which new layers get
  static const QString kBundleRetouchFill;      // the retouch group's fill of what a crop uncovers
  // The retouch group's strokes: heal (a source's detail in the surrounding tone), blemish (a
  // heal whose source was picked for it), clone (a source's pixels copied) and erase (earlier
  // strokes taken off where it paints).
  static const QString kBundleRetouchHeal;
  static const QString kBundleRetouchBlemish;
  static const QString kBundleRetouchClone;
  static const QString kBundleRetouchErase;
  // The retouch group's liquify strokes: push (drags the photo along the stroke), twirl (turns it
  // about the brush) and restore (takes the warp back where it paints).
  static const QString kBundleLiquifyPush;
  static const QString kBundleLiquifyTwirl;
  static const QString kBundleLiquifyRestore;
  static const QString kBundleLiquifyPinch;
  static const QString kBundleLiquifyBloat;
  static const QString kBundleSky;              // the sky group's sky replacement
  static const QString kBundleBlur;             // the effects' blur in five kinds
  static const QString kBundleSharpening;       // the effects' sharpening in three kinds
};

class QVCoreContext {
 public:
  // Whether the preferences show the graphics-processor settings; off here.
  static std::atomic<bool> sShowGpuPreferences;
  // Whether rendering keeps to the features every supported graphics driver has; the launch
  // turns it on.
  static std::atomic<bool> sGPUCompatibilityMode;
};

class QVCoreStackBundleDenoiseAI {
 public:
  static std::atomic<int> sDefaultStyle;
};
