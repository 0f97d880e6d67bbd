// The edit module's form of the stack controller: the makers and getters of the groups and
// bundles the edit module works on, the grey point of the white balance, and the set-up of a
// stack for editing.
#pragma once

#include "QVCoreStackCtrlr.h"

class QVCoreStackBundleColorTone;
class QVCoreStackConfig;

class PCStackCtrlr : public QVCoreStackCtrlr {
 public:
  PCStackCtrlr() = default;
  int createCopy(QVCoreStackCtrlr*& outCopy) const override;

  // The develop group (made with its tone and colour bundle when missing); 0 or the maker's code.
  int makeDevelopGroup(QVCoreStackGroup*& outGroup);
  QVCoreStackGroup* developGroup() const;
  QVCoreStackBundleColorTone* colorToneBundle() const;
  QVCoreStackBundle* overallSettingsBundle() const;
  QVCoreStackGroup* transformGroup() const;
  int makeEffectsGroup(QVCoreStackGroup*& outGroup);
  QVCoreStackGroup* effectsGroup() const;
  // The transform bundle (perspective, rotation) and the curves bundle of the effects, made when
  // missing.
  int makeTransformBundle(QVCoreStackBundle*& outBundle);
  int makeCurvesBundle(QVCoreStackBundle*& outBundle);
  // The overall-settings bundle (the master opacity and blending of the effects as a whole), made
  // with its group when missing; 0 or the maker's code.
  int makeOverallSettingsBundle(QVCoreStackBundle*& outBundle);

  // Sets a custom white balance from the grey at a point (pixels of the picture at 100 %): the
  // tone and colour bundle's white becomes the one that makes the point's colour neutral, the
  // preset "Custom", the raw filter's pick flag set; announced. 0; 1026 without pixels or a tone
  // and colour bundle; 1005 for a point outside the picture.
  int setCustomWB(_QVPointF point);
  // Makes the stack ready to edit at a scale (its base pixels decoded); the configuration of the
  // edit module may be null. 0 or the decode's code.
  int configureForEditing(QVCoreStackConfig* config, float scale);
  // Whether the photo's hot photosites can be mended (a raw's mosaic): the details pane offers
  // "Remove Hot Pixels" only then.
  bool hotPixelFlag() const { return isRaw(); }
  // "RAWDecodeRemoveHotPixelsKey" of the tone and colour bundle changed: the photo's decodes
  // follow it and the stack is announced changed (the configuration may be null). 0; 1026
  // without pixels.
  int hotPixelsChanged(QVCoreStackConfig* config);
  // Whether the photo's decodes mend its hot photosites now.
  bool removesHotPixels() const;

 private:
  // The decoded source takes the tone and colour bundle's hot-pixel setting.
  void syncHotPixels();

 protected:
  PCStackCtrlr(const PCStackCtrlr& other) = default;
  ~PCStackCtrlr() override;
};
