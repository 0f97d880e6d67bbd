// The edition's capability questions as the outside edit-stack model, menu texts, shortcut
// manager and document builder ask them. The application's edition configuration answers.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QString>
#include <string>

// Declares pure virtual, const queries and holds no data, so an answer comes entirely from the
// implementing class. No query has a default: a query added here leaves an implementer abstract,
// and so impossible to create, until it overrides that query too. The answers are independent as
// far as this interface goes, since nothing here derives one from another or checks that they
// agree. A caller that needs two capabilities together therefore has to ask for both. Adding,
// removing or reordering queries changes the virtual table, so implementers and callers have to be
// rebuilt together.
class IQVHostConfig {
 public:
  // Virtual so that deleting an implementer through a pointer to this interface runs the
  // implementer's own destructor.
  virtual ~IQVHostConfig() = default;

  // The bare CFStringRef carries no ownership in its type. By Core Foundation naming, a getter
  // without Create or Copy in its name lends its reference, so a caller that wants to keep the key
  // retains it.
  virtual CFStringRef productKey() const = 0;
  // Returned by value, unlike the key above, so the caller has a string of its own with nothing to
  // release.
  virtual QString productName() const = 0;
  virtual bool pellora() const = 0;
  // The standalone queries are separate booleans rather than one enumeration, so the type does not
  // rule out two being true at once. Code that tests them in a chain depends on the order of its
  // tests.
  virtual bool resizeStandalone() const = 0;
  virtual bool effectsStandalone() const = 0;
  virtual bool hdrStandalone() const = 0;
  virtual bool portraitStandalone() const = 0;
  virtual bool stelvoStandalone() const = 0;
  virtual bool corvaneStandalone() const = 0;
  virtual bool supportsBrowse() const = 0;
  virtual bool supportsDevelop() const = 0;
  virtual bool supportsLocalAdjustments() const = 0;
  virtual bool supportsPortrait() const = 0;
  virtual bool supportsEffects() const = 0;
  virtual bool supportsResize() const = 0;
  virtual bool supportsLayers() const = 0;
  virtual bool supportsDenoise() const = 0;
  virtual bool supportsZandrel() const = 0;
  // Nothing here ties this to supportsLayers: an implementer that answers false there still has to
  // answer this one and the layer queries after it itself.
  virtual bool supportsAddLayers() const = 0;
  virtual bool supportsMergeLayers() const = 0;
  virtual bool supportsAlignVisibleLayers() const = 0;
  virtual bool supportsColorFillLayers() const = 0;
  virtual bool supportsLayerMenu() const = 0;
  virtual bool supportsMaskMenu() const = 0;
  virtual bool supportsPresetBrowserMenu() const = 0;
  virtual bool supportsDeleteMenuItems() const = 0;
  virtual bool supportsCropTool() const = 0;
  virtual bool supportsMoveTool() const = 0;
  virtual bool supportsTextTool() const = 0;
  virtual bool supportsAdjustmentTools() const = 0;
  virtual bool supportsPortraitTools() const = 0;
  virtual bool supportsMaskTools() const = 0;
  virtual bool supportsRefineMaskTool() const = 0;
  virtual bool supportsRetouchTools() const = 0;
  virtual bool supportsHealingBrushTool() const = 0;
  virtual bool supportsLiquifyTool() const = 0;
  virtual bool supportsSuperSelectTool() const = 0;
  virtual bool supportsDevelopSliders() const = 0;
  virtual bool supportsPrinting() const = 0;
  virtual bool supportsSharing() const = 0;
  virtual bool supportsLeftPanel() const = 0;
  virtual bool supportsAutoAdvance() const = 0;
  virtual bool supportsSecondaryWindow() const = 0;
  virtual bool supportsCanvasChanges() const = 0;
  virtual bool supportsImportFromDevice() const = 0;
  virtual bool supportsFindSimilar() const = 0;
  // The spelling is part of the contract: an override spelled differently declares another
  // function and leaves this one pure.
  virtual bool supportsTetheredCamara() const = 0;
  virtual bool supportsCreatePanorama() const = 0;
  virtual bool supportsCreateHDR() const = 0;
  virtual bool supportsCreateFocusStack() const = 0;
  virtual bool supportsTimelapse() const = 0;
  virtual bool supportsEditSinglePhoto() const = 0;
  virtual bool supportsSoftProofing() const = 0;
  virtual bool supportsNeedToApplyLensCorrectionData() const = 0;
  virtual bool supportsTextSettings() const = 0;
  virtual bool supportsPortraitSettings() const = 0;
  virtual bool supportsDevelopSettings() const = 0;
  virtual bool supportsSyncSettings() const = 0;
  virtual bool supportsRetouchSettings() const = 0;
  virtual bool supportsLocalAdjustmentsSettings() const = 0;
  virtual bool supportsLiquifySettings() const = 0;
  virtual bool supportsSkySettings() const = 0;
  virtual bool supportsCopyPasteSettings() const = 0;
  virtual bool supportsVersions() const = 0;
  virtual bool supportsResetDevelopSettings() const = 0;
  virtual bool supportsResetEffectsSettings() const = 0;
  virtual bool supportsPresets() const = 0;
  // From here each preset category has a query of its own, fixed at compile time, so a further
  // category asked for this way means a new pure virtual and a change in the implementers.
  virtual bool supportsPresetAntique() const = 0;
  virtual bool supportsPresetBlackAndWhite() const = 0;
  virtual bool supportsPresetBleachBypass() const = 0;
  virtual bool supportsPresetBlur() const = 0;
  virtual bool supportsPresetBorders() const = 0;
  virtual bool supportsPresetChannelMixer() const = 0;
  virtual bool supportsPresetColorAdjustment() const = 0;
  virtual bool supportsPresetColorBalance() const = 0;
  virtual bool supportsPresetColorEnhancer() const = 0;
  virtual bool supportsPresetColorTable() const = 0;
  virtual bool supportsPresetCrossProcess() const = 0;
  virtual bool supportsPresetCurves() const = 0;
  virtual bool supportsPresetDynamicContrast() const = 0;
  virtual bool supportsPresetFilmGrain() const = 0;
  virtual bool supportsPresetGlow() const = 0;
  virtual bool supportsPresetGrunge() const = 0;
  virtual bool supportsPresetHDRLook() const = 0;
  virtual bool supportsPresetLensBlur() const = 0;
  virtual bool supportsPresetLensFlare() const = 0;
  virtual bool supportsPresetNoiseReduction() const = 0;
  virtual bool supportsPresetPhotoFilter() const = 0;
  virtual bool supportsPresetReplaceColor() const = 0;
  virtual bool supportsPresetSharpening() const = 0;
  virtual bool supportsPresetSkinRetouching() const = 0;
  virtual bool supportsPresetSplitTone() const = 0;
  virtual bool supportsPresetSunFlare() const = 0;
  virtual bool supportsPresetSunshine() const = 0;
  virtual bool supportsPresetTextures() const = 0;
  virtual bool supportsPresetToneEnhancer() const = 0;
  virtual bool supportsPresetVignette() const = 0;
  virtual bool supportsPresetVintage() const = 0;
  virtual bool supportsPresetWeather() const = 0;
  // Takes the category at run time instead. The boolean leaves no room for "unknown identifier",
  // so an implementer has to settle on true or false for one it does not recognise.
  virtual bool supportsPreset(const std::string& identifier) const = 0;
  virtual bool supportsSaveSettings() const = 0;
  virtual bool supportsUserSnapshot() const = 0;
  virtual bool supportsCommonPresets() const = 0;
};
