// The capability queries of the edition: each the OR of the editions that offer it, with
// its modifier (false in the store build, macOS only, or the launching host).
#include "HMHostConfig.h"

#include <algorithm>
#include <cctype>

#include "QVQtSysInfo.h"

namespace {
enum : unsigned {
  kFull = 1u << 0,
  kEffects = 1u << 1,
  kHDR = 1u << 2,
  kPortrait = 1u << 3,
  kNoise = 1u << 4,
  kSky = 1u << 5,
  kResize = 1u << 6,
  kOther = 1u << 7,
  kAll = 0xffu,
};
// Editions whose answer needs macOS where the query is marked so.
constexpr unsigned kMacOnly = kEffects | kHDR | kPortrait | kSky | kResize;
}  // namespace

unsigned HMHostConfig::Edition() const {
  if (pellora()) return kFull;
  if (effectsStandalone()) return kEffects;
  if (hdrStandalone()) return kHDR;
  if (portraitStandalone()) return kPortrait;
  if (stelvoStandalone()) return kNoise;
  if (corvaneStandalone()) return kSky;
  if (resizeStandalone()) return kResize;
  return kOther;
}

bool HMHostConfig::supportsAutoUpdate() const { return !mStoreBuild && In(kAll); }

bool HMHostConfig::supportsJpegSandbox() const { return !mStoreBuild && In(kAll); }

bool HMHostConfig::supportsExport() const {
  int host = launchedFromHost();
  return host == 0 || host == 2;
}

bool HMHostConfig::supportsCropTool() const {
  return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::supportsNeedToApplyLensCorrectionData() const {
  return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::supportsManageExtras() const {
  return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::supportsPreferencesFilesTab() const {
  return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::supportsLightroomPlugins() const {
  return !mStoreBuild && In(kEffects | kHDR | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::supportsPrinting() const { return In(kFull | kEffects | kHDR | kPortrait | kSky | kResize); }

bool HMHostConfig::supportsSharing() const { return In(kFull) || (In(kMacOnly) && QVQtSysInfo::isMacPlatform()); }

bool HMHostConfig::supportsSoftProofing() const { return In(kFull | kEffects | kHDR | kPortrait | kSky | kResize); }

bool HMHostConfig::supportsEditButton() const { return In(kFull | kEffects | kHDR | kPortrait | kSky | kResize); }

bool HMHostConfig::supportsRetouchTools() const { return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky); }

bool HMHostConfig::supportsRetouchSettings() const { return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky); }

bool HMHostConfig::supportsNonDestructiveEditing() const {
  return In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky);
}

bool HMHostConfig::supportsWritingNonDestructiveSidecar() const {
  return !mStoreBuild && In(kFull | kEffects | kHDR | kPortrait | kNoise | kSky);
}

bool HMHostConfig::supportsPhotoshopPlugins() const {
  return !mStoreBuild && In(kEffects | kPortrait | kNoise | kSky | kResize);
}

bool HMHostConfig::defaultToSingleEditMode() const { return In(kFull | kHDR | kPortrait | kSky | kResize); }

bool HMHostConfig::supportsSaveSettings() const { return In(kFull | kEffects | kPortrait | kNoise | kSky); }

bool HMHostConfig::supportsMaskTools() const { return In(kFull | kEffects | kHDR | kNoise | kSky); }

bool HMHostConfig::supportsRefineMaskTool() const { return In(kFull | kEffects | kHDR | kNoise | kSky); }

bool HMHostConfig::supportsLeftPanel() const { return In(kFull | kEffects | kHDR | kPortrait | kResize); }

bool HMHostConfig::supportsPresets() const { return In(kFull | kEffects | kHDR | kPortrait | kResize); }

bool HMHostConfig::supportsFullScreenPreview() const { return In(kFull | kEffects | kHDR | kPortrait | kResize); }

bool HMHostConfig::supportsLocalAdjustments() const { return In(kFull | kEffects | kHDR | kPortrait | kSky); }

bool HMHostConfig::supportsHealingBrushTool() const { return In(kFull | kEffects | kHDR | kPortrait | kSky); }

bool HMHostConfig::supportsLocalAdjustmentsSettings() const { return In(kFull | kEffects | kHDR | kPortrait | kSky); }

bool HMHostConfig::supportsSmartPhotoPSD() const { return In(kFull | kEffects | kHDR | kPortrait | kSky); }

bool HMHostConfig::supportsApplePhotosPlugins() const {
  return QVQtSysInfo::isMacPlatform() && In(kEffects | kPortrait | kNoise | kSky);
}

bool HMHostConfig::supportsPresetFadeSlider() const { return In(kFull | kEffects | kHDR | kResize); }

bool HMHostConfig::supportsLayers() const { return In(kFull | kEffects | kHDR | kNoise); }

bool HMHostConfig::supportsPresetBrowserMenu() const { return In(kFull | kEffects | kHDR | kPortrait); }

bool HMHostConfig::supportsRecentFilmstrip() const { return In(kEffects | kHDR | kPortrait); }

bool HMHostConfig::supportsPreferencesServicesTab() const { return In(kFull | kSky | kOther); }

bool HMHostConfig::supportsSyncSettings() const { return In(kFull | kNoise | kResize); }

bool HMHostConfig::supportsFilmstrip() const { return In(kFull | kNoise | kResize); }

bool HMHostConfig::supportsSyncButton() const { return In(kFull | kNoise | kResize); }

bool HMHostConfig::supportsCopyPasteSettings() const { return In(kFull | kPortrait | kResize); }

bool HMHostConfig::supportsResetButton() const { return In(kFull | kHDR | kResize); }

bool HMHostConfig::supportsResetDevelopSettings() const { return In(kFull | kHDR | kNoise); }

bool HMHostConfig::supportsEffects() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsAddLayers() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsColorFillLayers() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsDeleteMenuItems() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsMoveTool() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsSuperSelectTool() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsResetEffectsSettings() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsStandaloneFilmstrip() const { return In(kNoise | kResize); }

bool HMHostConfig::supportsBatchProcess() const { return In(kHDR | kPortrait); }

bool HMHostConfig::supportsResize() const { return In(kFull | kResize); }

bool HMHostConfig::supportsEditSinglePhoto() const { return In(kFull | kResize); }

bool HMHostConfig::supportsBackgroundExport() const { return In(kFull | kResize); }

bool HMHostConfig::supportsLuminosityMask() const { return In(kFull | kResize); }

bool HMHostConfig::supportsMetadataShortcutsInEdit() const { return In(kFull | kResize); }

bool HMHostConfig::supportsSmugMug() const { return In(kFull | kResize); }

bool HMHostConfig::supportsZandrel() const { return In(kFull | kSky); }

bool HMHostConfig::supportsSkySettings() const { return In(kFull | kSky); }

bool HMHostConfig::supportsDenoise() const { return In(kFull | kNoise); }

bool HMHostConfig::supportsPortrait() const { return In(kFull | kPortrait); }

bool HMHostConfig::supportsLiquifyTool() const { return In(kFull | kPortrait); }

bool HMHostConfig::supportsPortraitSettings() const { return In(kFull | kPortrait); }

bool HMHostConfig::supportsDevelop() const { return In(kFull | kHDR); }

bool HMHostConfig::supportsDevelopSliders() const { return In(kFull | kHDR); }

bool HMHostConfig::supportsDevelopSettings() const { return In(kFull | kHDR); }

bool HMHostConfig::supportsClassicDenoise() const { return In(kFull | kHDR); }

bool HMHostConfig::supportsTextMenu() const { return In(kFull | kHDR); }

bool HMHostConfig::supportsCommonPresets() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsMergeLayers() const { return supportsLayers(); }

bool HMHostConfig::supportsAlignVisibleLayers() const { return supportsLayers(); }

bool HMHostConfig::supportsLayerMenu() const { return supportsLayers(); }

bool HMHostConfig::supportsDevelopMenu() const { return supportsDevelop(); }

bool HMHostConfig::supportsPortraitMenu() const { return supportsPortrait(); }

bool HMHostConfig::supportsPortraitTools() const { return supportsPortrait(); }

bool HMHostConfig::supportsMaskMenu() const { return supportsMaskTools(); }

bool HMHostConfig::supportsLiquifyMenu() const { return supportsLiquifyTool(); }

bool HMHostConfig::supportsLiquifySettings() const { return supportsLiquifyTool(); }

bool HMHostConfig::supportsAdjustmentTools() const { return supportsLocalAdjustments(); }

bool HMHostConfig::supportsBrowse() const { return pellora(); }

bool HMHostConfig::supportsTextTool() const { return pellora(); }

bool HMHostConfig::supportsAutoAdvance() const { return pellora(); }

bool HMHostConfig::supportsSecondaryWindow() const { return pellora(); }

bool HMHostConfig::supportsCanvasChanges() const { return pellora(); }

bool HMHostConfig::supportsImportFromDevice() const { return pellora(); }

bool HMHostConfig::supportsFindSimilar() const { return pellora(); }

bool HMHostConfig::supportsTetheredCamara() const { return pellora(); }

bool HMHostConfig::supportsCreatePanorama() const { return pellora(); }

bool HMHostConfig::supportsCreateHDR() const { return pellora(); }

bool HMHostConfig::supportsCreateFocusStack() const { return pellora(); }

bool HMHostConfig::supportsTimelapse() const { return pellora(); }

bool HMHostConfig::supportsTextSettings() const { return pellora(); }

bool HMHostConfig::supportsVersions() const { return pellora(); }

bool HMHostConfig::supportsUserSnapshot() const { return pellora(); }

bool HMHostConfig::supportsBrowseCache() const { return pellora(); }

bool HMHostConfig::supportsChangingMetadataFromInfoPane() const { return pellora(); }

bool HMHostConfig::supportsLightroomMigration() const { return pellora(); }

bool HMHostConfig::supportsOpenInEdit() const { return pellora(); }

bool HMHostConfig::supportsPerCameraDefaults() const { return pellora(); }

bool HMHostConfig::supportsPreferencesDevivIzuvaraTab() const { return pellora(); }

bool HMHostConfig::supportsRawPlusJpeg() const { return pellora(); }

bool HMHostConfig::supportsThirdPartyPlugins() const { return pellora(); }

bool HMHostConfig::supportsBrowseSettingsMenu() const { return pellora() && supportsBrowse(); }

bool HMHostConfig::supportsPreferencesPluginsTab() const {
  if (mStoreBuild) return false;
  return supportsLightroomPlugins() || supportsPhotoshopPlugins() || pellora() || supportsApplePhotosPlugins();
}
bool HMHostConfig::needsApplePhotosHelper() const { return supportsApplePhotosPlugins() && !mStoreBuild; }
bool HMHostConfig::showQueryImproveProductsDialogAtStartup() const { return mStoreBuild; }

bool HMHostConfig::supportsPresetAntique() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetBlackAndWhite() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetBleachBypass() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetBlur() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetBorders() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetChannelMixer() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetColorAdjustment() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetColorBalance() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetColorEnhancer() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetColorTable() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetCrossProcess() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetCurves() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetDynamicContrast() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetFilmGrain() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetGlow() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetGrunge() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetHDRLook() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetLensBlur() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetLensFlare() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetNoiseReduction() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetPhotoFilter() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetReplaceColor() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetSharpening() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetSkinRetouching() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetSplitTone() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetSunFlare() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetSunshine() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetTextures() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetToneEnhancer() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetVignette() const { return In(kFull | kEffects | kHDR); }

bool HMHostConfig::supportsPresetVintage() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPresetWeather() const { return In(kFull | kEffects); }

bool HMHostConfig::supportsPreset(const std::string& identifier) const {
  if (!hdrStandalone()) return true;
  std::string lower = identifier;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower != "275a0b56-36bb-47b9-a9c8-05db1601efcd";
}
