// What a crop option bar asks of its crop tool: the presets, the size and its units, the angle,
// straightening, the quarter turns, content-aware fill, the lock, the guides, and Reset, Apply and
// Cancel.
#pragma once

#include "KTZCropOverlayType.h"
#include "KTZCropPresetIndex.h"

class KTZCropToolCtrlr {
 public:
  virtual ~KTZCropToolCtrlr() = default;

  // A preset chosen from the bar's list (one step); whether an entry of the list is the one that
  // manages the custom sizes rather than a preset; their dialog closed (the list filled again when
  // it changed them); the bar shown again from the tool; whether the tool serves the document-size
  // mode.
  virtual void SetPreset(const KTZCropPresetIndex& preset) = 0;
  virtual bool IsManageSizePreset(const KTZCropPresetIndex& preset) const = 0;
  virtual void CustomSizesDone(bool changed) = 0;
  virtual void RefreshTOB() = 0;
  // The bar shown (again): it shows the tool as it is now.
  virtual void ShowEvent() { RefreshTOB(); }
  virtual bool GetLoadDocumentSizePresets() const = 0;

  // A side typed in the dimension units, the two sides exchanged, the units and the resolution.
  virtual void SetWidth(float value) = 0;
  virtual void SetHeight(float value) = 0;
  virtual void ToggleWidthHeight() = 0;
  virtual void SetDimensionUnits(int units) = 0;
  virtual void SetResolution(float value) = 0;
  virtual void SetResolutionUnits(int units) = 0;

  // Straightening by a drawn line on or off; the angle typed (degrees); a quarter turn of the
  // photo (90 clockwise, -90 counter-clockwise); content-aware fill; the guides.
  virtual void SetLevelState(bool on) = 0;
  virtual void SetAngle(float degrees) = 0;
  // The angle while it is being typed: shown at once, one step when SetAngle commits it.
  virtual void AngleChanging(float degrees) = 0;
  virtual void RotateDocument(int degrees) = 0;
  virtual void SetContentAware(bool on) = 0;
  virtual void SetOverlayType(KTZCropOverlayType type) = 0;
  virtual void SetOverlayAutoHide(bool on) = 0;
  virtual void SetOverlayFlipVertical(bool on) = 0;
  virtual void SetOverlayFlipHorizontal(bool on) = 0;
  // The crop's proportions kept by its drags, or let go.
  virtual void ToggleLockCrop() = 0;

  // The whole photo again, upright and freeform (one step of the edit).
  virtual void Reset() = 0;
  virtual void Apply() = 0;
  virtual void Cancel() = 0;
};
