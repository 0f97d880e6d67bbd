// The edit module's form of the stack controller: the makers and getters of the groups and
// bundles the edit module works on, the grey point of the white balance, and the set-up of a
// stack for editing.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <CoreFoundation/CoreFoundation.h>
#include <QPointF>

#include "PCStackSettings.h"
#include "QVCoreStackCtrlr.h"

class IQVHostConfig;
class QRecursiveMutex;
class QVAIQuickMask;
class QVCoreStackBundleColorTone;
class QVCoreStackBundleQuickMaskOverlay;
class QVCoreStackConfig;
class QVCoreStackGroupSky;

class PCStackCtrlr : public QVCoreStackCtrlr {
 public:
  PCStackCtrlr() = default;
  int createCopy(QVCoreStackCtrlr*& outCopy) const override;

  // The start-up's registration of the edit model: journalled as "PCStackCtrlr" (the result a test
  // forced for "PCStackCtrlr::registerModel", 0 when none), then the filter registry read, so the
  // first photo opened does not pay for it. The configuration may be null.
  static int registerModel(IQVHostConfig* config);
  // The kinds of settings an archive holds: its top dictionary's "develop" and "effects" entries.
  // 0; -1 (nothing set) for a null archive or one that is no property-list dictionary.
  static int availableSettings(CFDataRef archive, PCStackSettings& settings);

  // The develop group (made with its tone and colour bundle when missing); 0 or the maker's code.
  int makeDevelopGroup(QVCoreStackGroup*& outGroup);
  QVCoreStackGroup* developGroup() const;
  QVCoreStackBundleColorTone* colorToneBundle() const;
  QVCoreStackBundle* overallSettingsBundle() const;
  QVCoreStackGroup* transformGroup() const;
  int makeEffectsGroup(QVCoreStackGroup*& outGroup);
  QVCoreStackGroup* effectsGroup() const;
  // The retouch group (its fills and strokes), made when missing; 0 or the maker's code.
  int makeRetouchGroup(QVCoreStackGroup*& outGroup);
  // The sky group (made when missing); 0 or the maker's code.
  int makeSkyGroup(QVCoreStackGroupSky*& outGroup);
  QVCoreStackGroupSky* skyGroup() const;
  // The transform bundle (perspective, rotation) and the curves bundle of the effects, made when
  // missing.
  int makeTransformBundle(QVCoreStackBundle*& outBundle);
  int makeCurvesBundle(QVCoreStackBundle*& outBundle);
  // The effects' bundles of one kind each, made at the end of the effects group when missing (the
  // first of the kind when there are several): per-colour hue, saturation and brightness
  // ("color_adjustment"), tone by range ("tone_enhancer"), black and white
  // ("effects_black_and_white"), film grain, split tone and vignette. 0 or the maker's code.
  int makeColorAdjustmentBundle(QVCoreStackBundle*& outBundle);
  int makeToneEnhancerBundle(QVCoreStackBundle*& outBundle);
  int makeBlackAndWhiteEffectsBundle(QVCoreStackBundle*& outBundle);
  int makeFilmGrainBundle(QVCoreStackBundle*& outBundle);
  int makeSplitToneBundle(QVCoreStackBundle*& outBundle);
  int makeVignetteBundle(QVCoreStackBundle*& outBundle);
  // The overall-settings bundle (the master opacity and blending of the effects as a whole), made
  // with its group when missing; 0 or the maker's code.
  int makeOverallSettingsBundle(QVCoreStackBundle*& outBundle);
  // The local adjustments' group, made when missing; 0 or the maker's code.
  int makeAdjustmentGroup(QVCoreStackGroup*& outGroup);
  QVCoreStackGroup* adjustmentGroup() const;
  // The class id a new local adjustment layer gets: the current raw kind.
  QString newAdjustmentBundleID() const;

  // Sets a custom white balance from the grey at a point (pixels of the picture at 100 %): the
  // tone and colour bundle's white becomes the one that makes the point's colour neutral, the
  // preset "Custom", the raw filter's pick flag set; announced. 0; 1026 without pixels or a tone
  // and colour bundle; 1005 for a point outside the picture.
  int setCustomWB(_QVPointF point);
  // Where a point of the stack's render at 100 % (the canvas, after crop and transform) was
  // recorded in the photo's full sensor frame, where retouch strokes are kept: through the same map
  // the render samples by, lens corrections included (a stroke lands where it is drawn on a
  // corrected photo). 0; 1026 without pixels; 1005 where the render shows no part of the photo.
  // Through the warp, the point is where the photo shown there lies after the liquify strokes
  // (heal and clone strokes go on what is seen); without it, before them (the liquify strokes' own
  // frame).
  int sensorPointOfCanvas(QPointF canvas, _QVPointF& out, bool throughWarp) const;
  // The other way: the canvas point (pixels of the render at 100 %) whose sensorPointOfCanvas is
  // the sensor point, found to a thousandth of a pixel. 0; 1026 without pixels; 1005 where no
  // canvas point shows it.
  int canvasPointOfSensor(_QVPointF sensor, QPointF& canvas, bool throughWarp) const;
  // The liquify stroke a bundle holds (made, not inserted) shown on the screen's previews as the
  // stroke under way; null, or a bundle of no liquify kind, takes it away.
  void showLiquifyStrokeUnderWay(const QVCoreStackBundle* bundle);
  // The full-frame pixels one canvas pixel at 100 % covers about a canvas point (the crop,
  // transform and lens corrections' scale there, and the warp's when asked).
  double sensorScaleOfCanvas(QPointF canvas, bool throughWarp) const;
  // The full-frame steps one canvas pixel across and one down make about a canvas point (the
  // map's derivative there: x and y of the step across, then of the step down), from one reading
  // of the geometry. 0; 1026 without pixels; 1005 where the render shows no part of the photo.
  int sensorStepsOfCanvas(QPointF canvas, bool throughWarp, double steps[4]) const;
  // Where the render at 100 % shows the photo as oriented (pixels at 100 %) at a canvas point,
  // where local adjustments' masks are kept, and that photo's pixels one canvas pixel covers there
  // (crop, transform and orientation as the render takes them). 0; 1026 without pixels; 1005
  // where the render shows no part of the photo.
  int photoPointOfCanvas(QPointF canvas, QPointF& oriented, double& scale) const;
  // A source for a blemish stroke (path and radius in the full frame): the offset from the
  // stroke to it (stackretouch::ChooseSource on the decoded photo). 0; 1026 without a decode.
  int pickRetouchSource(const std::vector<float>& path, float radius, _QVPointF& offset) const;
  // The part of the full frame a retouch stroke bundle reads or paints (stackretouch::Area);
  // empty for another kind or a stroke without a path.
  static _QVRectF retouchStrokeArea(const QVCoreStackBundle* bundle);
  // Makes the stack ready to edit at a scale: the edit module's configuration applied first (it
  // may be null; one without operations is applied too), then its base pixels decoded. 0, 1026
  // without pixels (nothing applied), the configuration's or the decode's code.
  int configureForEditing(QVCoreStackConfig* config, float scale);
  // The configurations configureForEditing applied, and the times an operation rebuilt the
  // layer's chroma data (the colour the noise reduction leaves) since the stack was made.
  int editConfigurationsApplied() const { return fEditConfigurations.load(); }
  int chromaRebuilds() const { return fChromaRebuilds.load(); }
  // A chroma-rebuild operation ran (on the configuration's thread).
  void noteChromaRebuilt() { fChromaRebuilds.fetch_add(1); }
  // Whether the photo's hot photosites can be mended (a raw's mosaic): the details pane offers
  // "Remove Hot Pixels" only then.
  bool hotPixelFlag() const { return isRaw(); }
  // "RAWDecodeRemoveHotPixelsKey" of the tone and colour bundle changed: the photo's decodes
  // follow it and the stack is announced changed (the configuration may be null). 0; 1026
  // without pixels.
  int hotPixelsChanged(QVCoreStackConfig* config);
  // Whether the photo's decodes mend its hot photosites now, and whether the tone and colour
  // bundle asks otherwise (an undo of the switch: hotPixelsChanged brings them together).
  bool removesHotPixels() const;
  bool hotPixelsOutOfStep() const;
  // Whether the healing brush's maps are made as its strokes need them (while the brush is the
  // current tool) rather than by a job after each change.
  void setCreateMapAndEdgeMapDynamically(bool dynamic) { fDynamicMaps = dynamic; }
  bool createsMapAndEdgeMapDynamically() const { return fDynamicMaps; }

  // --- The AI quick mask (PCStackCtrlrQuickMask.cpp) ---
  // The layer's segmentation once built (null before); each one made lives as long as the stack
  // (a rebuild's replaces it as the current one). Any thread.
  std::shared_ptr<const QVAIQuickMask> aiQuickMask() const;
  // The picture the segmentation works on: the stack's render (its crop's frame), at most
  // QVAIQuickMask::kOptimalSide on the long side, as linear RGB. 0; 1026 without pixels; the
  // render's code.
  int createAIQuickMaskOptimalImage(std::vector<float>& rgb, int32_t& width, int32_t& height);
  // Builds the segmentation of a picture made by createAIQuickMaskOptimalImage, holding mutex
  // (may be null) while it reads and replaces the stack's: 0 and the new one; 1005 for a picture
  // it cannot segment; 1007 when cancel is set. Any thread.
  int makeAIQuickMaskThreadSafe(const std::atomic<bool>* cancel, const std::vector<float>& rgb, int32_t width,
                                int32_t height, QRecursiveMutex* mutex, std::shared_ptr<const QVAIQuickMask>& out);
  // The overlay of chosen categories over on-screen previews (the quick mask's overlay bundle in
  // the overall group): made with no categories marked; removed. 0; 1026 without a segmentation
  // (make) or without an overlay (remove); the stack's code. Main thread.
  int makeAIQuickMaskOverlay();
  int removeAIQuickMaskOverlay();
  bool hasAIQuickMaskOverlay() const { return fAIOverlay != nullptr; }
  // The categories the overlay marks: selected ones tinted red, highlighted ones blue; true when
  // the marks changed (the stack is announced changed).
  bool setAIQuickMaskOverlaySelection(uint64_t selected, uint64_t highlighted);
  // The overlay's edge softness, in pixels of the photo at 100 %.
  void setAIQuickMaskOverlayBlurRadius(float radius);
  float aiQuickMaskOverlayBlurRadius() const { return fAIOverlayBlur; }

  // The quick mask's strokes over on-screen previews (a second overlay bundle in the overall
  // group): made, removed (0; 1026 when there is none to remove; the stack's code); its marks a
  // picture of the render's frame (as createAIQuickMaskOptimalImage gives, any size): keep
  // tinted green, drop red, at the opacity (the keep samples' share wins where both are marked).
  // Made again while it is there, it takes the new opacity and the preview redraws. False when
  // there is no overlay or the sizes do not hold. Main thread.
  int makeQuickMaskStrokeOverlay(float opacity);
  int removeQuickMaskStrokeOverlay();
  bool hasQuickMaskStrokeOverlay() const { return fStrokeOverlay != nullptr; }
  const QVCoreStackBundleQuickMaskOverlay* quickMaskStrokeOverlay() const { return fStrokeOverlay; }
  bool setQuickMaskStrokeMarks(const std::vector<uint8_t>& keep, const std::vector<uint8_t>& drop, int32_t width,
                               int32_t height);

 private:
  // The overlay's marks over the sensor frame for the current selections.
  void updateAIQuickMaskOverlayMarks();
  // An overlay's marks over the sensor frame from two grey pictures of the render's frame (the
  // first tinted as kept, the second as dropped); false when the stack has no size yet.
  bool setOverlayMarksOfRender(QVCoreStackBundleQuickMaskOverlay* overlay, const std::vector<uint8_t>& selected,
                               const std::vector<uint8_t>& highlighted, int32_t width, int32_t height);
  // A new overlay bundle at the end of the overall group (the creation's reference for the caller).
  int makeOverlayBundle(QVCoreStackBundleQuickMaskOverlay*& out);
  QVCoreStackBundleQuickMaskOverlay* fStrokeOverlay = nullptr;  // one reference while shown
  mutable std::mutex fAIQuickMaskLock;
  std::shared_ptr<const QVAIQuickMask> fAIQuickMask;  // guarded by fAIQuickMaskLock
  // Those a rebuild replaced: pickers may still hold them (borrowed), so they live with the stack.
  std::vector<std::shared_ptr<const QVAIQuickMask>> fAIQuickMaskReplaced;  // guarded by fAIQuickMaskLock
  QVCoreStackBundleQuickMaskOverlay* fAIOverlay = nullptr;                 // one reference while shown
  uint64_t fAISelected = 0, fAIHighlighted = 0;
  float fAIOverlayBlur = 0.0f;

 private:
  // The decoded source takes the tone and colour bundle's hot-pixel setting.
  void syncHotPixels();
  // Whether the tone and colour bundle's switch asks to mend hot photosites.
  bool hotPixelsAsked() const;
  bool fDynamicMaps = false;

 protected:
  // A copy starts its counts afresh.
  PCStackCtrlr(const PCStackCtrlr& other) : QVCoreStackCtrlr(other) {}
  ~PCStackCtrlr() override;

 private:
  std::atomic<int> fEditConfigurations{0};
  std::atomic<int> fChromaRebuilds{0};
};
