// The edition of this build: which product it is, which module starts, which settings store
// and photo-settings keys belong to it, and the capability questions every subsystem asks
// before it offers a feature.
#pragma once

#include <CoreFoundation/CFString.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include "IQVHostConfig.h"
#include "QVProduct.h"

// The descriptor ":/DovraLayers/HostConfig" is "<fence>,<product id>,<edition type>,<mode>,<fence>"
// (mode 0 normal, 1 store build, 2 beta). Test binaries (only they call allowTestDescriptor) take
// it from ZELK_TEST_HOSTCONFIG when that is set; the program never does. One process-wide instance, configured once by
// initialize() on the main thread and only read afterwards, so the queries may be asked from any thread.
class HMHostConfig : public IQVHostConfig {
 public:
  static HMHostConfig* sharedInstance();
  // From now on initialize() takes the descriptor from ZELK_TEST_HOSTCONFIG when it is set.
  // Called by test binaries only, before main (app/tests/common/TestDescriptorHook.cpp).
  static void allowTestDescriptor();

  HMHostConfig();
  ~HMHostConfig() override;
  HMHostConfig(const HMHostConfig&) = delete;
  HMHostConfig& operator=(const HMHostConfig&) = delete;

  // Reads the descriptor and configures the object: 0, the resource reader's code, or -1.
  int initialize();
  // Configures the object from descriptor text (the steps of initialize after the read).
  int initializeWithDescriptor(CFStringRef descriptor);
  int readHostConfig(CFStringRef& outText);
  // "HostConfigDev.txt" in the bundle's resources folder: 0 and no text when it is missing.
  int readHostConfigDev(CFStringRef& outText);
  void initializeGroupContainer();
  void initializeNDService();

  // ---- the edition ----
  CFStringRef productKey() const override;
  bool isProduct(CFStringRef key) const;
  void setProductKey(CFStringRef key);
  void setProduct(QVProductRef product);
  QString productName() const override;
  QString productVersion() const;
  bool pellora() const override;
  bool effectsStandalone() const override;
  bool hdrStandalone() const override;
  bool portraitStandalone() const override;
  bool stelvoStandalone() const override;
  bool corvaneStandalone() const override;
  bool resizeStandalone() const override;
  bool pelloraBasic() const;
  // The host application the program was started from (0 standalone; the values of
  // HMApplication::launchedFromHost, which answers it once the launch is linked in).
  int launchedFromHost() const;
  using LaunchedFromHostQuery = int (*)();
  static void setLaunchedFromHostQuery(LaunchedFromHostQuery query);
  QString defaultHostPluginID() const;
  // The plug-in identifier of the running edition's product module.
  QString productPluginID() const { return mProductPluginID; }
  // Whether the edition includes the browse module (the full edition and the browse product).
  bool browseModuleIncluded() const { return mBrowseModuleIncluded; }
  CFStringRef settingsKey() const;
  bool needsNetworkServer() const;
  QString samplePhotoFileName() const;
  QString samplePhotoPath() const;
  QHash<QString, QStringList> photoSettingsPresetTypes() const;
  QStringList effectsFilterList() const;
  bool supportsGPUConfig() const;
  int editionType() const { return mEditionType; }
  int mode() const { return mMode; }
  bool beta() const { return mBeta; }

  // ---- capability queries (HMHostConfigCapabilities.cpp) ----
  bool supportsAutoUpdate() const;
  bool supportsJpegSandbox() const;
  bool supportsExport() const;
  // The edition offers Export, Export with Preset and Export with Previous in the browse menus.
  bool exportInBrowseMenus() const { return mExportInBrowseMenus; }
  bool supportsManageExtras() const;
  bool supportsPreferencesFilesTab() const;
  bool supportsPreferencesPluginsTab() const;
  bool supportsLightroomPlugins() const;
  bool supportsEditButton() const;
  bool supportsNonDestructiveEditing() const;
  bool supportsWritingNonDestructiveSidecar() const;
  bool supportsPhotoshopPlugins() const;
  bool defaultToSingleEditMode() const;
  bool supportsFullScreenPreview() const;
  bool supportsSmartPhotoPSD() const;
  bool supportsApplePhotosPlugins() const;
  bool needsApplePhotosHelper() const;
  bool supportsPresetFadeSlider() const;
  bool supportsRecentFilmstrip() const;
  bool supportsPreferencesServicesTab() const;
  bool supportsFilmstrip() const;
  bool supportsSyncButton() const;
  bool supportsResetButton() const;
  bool supportsStandaloneFilmstrip() const;
  bool supportsBatchProcess() const;
  bool supportsBackgroundExport() const;
  bool supportsLuminosityMask() const;
  bool supportsMetadataShortcutsInEdit() const;
  bool supportsSmugMug() const;
  bool supportsLiquifyMenu() const;
  bool supportsPortraitMenu() const;
  bool supportsClassicDenoise() const;
  bool supportsDevelopMenu() const;
  bool supportsTextMenu() const;
  bool supportsBrowseCache() const;
  bool supportsBrowseSettingsMenu() const;
  bool supportsChangingMetadataFromInfoPane() const;
  bool supportsLightroomMigration() const;
  bool supportsOpenInEdit() const;
  bool supportsPerCameraDefaults() const;
  bool supportsPreferencesDevivIzuvaraTab() const;
  bool supportsRawPlusJpeg() const;
  bool supportsThirdPartyPlugins() const;
  bool showQueryImproveProductsDialogAtStartup() const;

  bool supportsBrowse() const override;
  bool supportsDevelop() const override;
  bool supportsLocalAdjustments() const override;
  bool supportsPortrait() const override;
  bool supportsEffects() const override;
  bool supportsResize() const override;
  bool supportsLayers() const override;
  bool supportsDenoise() const override;
  bool supportsZandrel() const override;
  bool supportsAddLayers() const override;
  bool supportsMergeLayers() const override;
  bool supportsAlignVisibleLayers() const override;
  bool supportsColorFillLayers() const override;
  bool supportsLayerMenu() const override;
  bool supportsMaskMenu() const override;
  bool supportsPresetBrowserMenu() const override;
  bool supportsDeleteMenuItems() const override;
  bool supportsCropTool() const override;
  bool supportsMoveTool() const override;
  bool supportsTextTool() const override;
  bool supportsAdjustmentTools() const override;
  bool supportsPortraitTools() const override;
  bool supportsMaskTools() const override;
  bool supportsRefineMaskTool() const override;
  bool supportsRetouchTools() const override;
  bool supportsHealingBrushTool() const override;
  bool supportsLiquifyTool() const override;
  bool supportsSuperSelectTool() const override;
  bool supportsDevelopSliders() const override;
  bool supportsPrinting() const override;
  bool supportsSharing() const override;
  bool supportsLeftPanel() const override;
  bool supportsAutoAdvance() const override;
  bool supportsSecondaryWindow() const override;
  bool supportsCanvasChanges() const override;
  bool supportsImportFromDevice() const override;
  bool supportsFindSimilar() const override;
  bool supportsTetheredCamara() const override;
  bool supportsCreatePanorama() const override;
  bool supportsCreateHDR() const override;
  bool supportsCreateFocusStack() const override;
  bool supportsTimelapse() const override;
  bool supportsEditSinglePhoto() const override;
  bool supportsSoftProofing() const override;
  bool supportsNeedToApplyLensCorrectionData() const override;
  bool supportsTextSettings() const override;
  bool supportsPortraitSettings() const override;
  bool supportsDevelopSettings() const override;
  bool supportsSyncSettings() const override;
  bool supportsRetouchSettings() const override;
  bool supportsLocalAdjustmentsSettings() const override;
  bool supportsLiquifySettings() const override;
  bool supportsSkySettings() const override;
  bool supportsCopyPasteSettings() const override;
  bool supportsVersions() const override;
  bool supportsResetDevelopSettings() const override;
  bool supportsResetEffectsSettings() const override;
  bool supportsPresets() const override;
  bool supportsPresetAntique() const override;
  bool supportsPresetBlackAndWhite() const override;
  bool supportsPresetBleachBypass() const override;
  bool supportsPresetBlur() const override;
  bool supportsPresetBorders() const override;
  bool supportsPresetChannelMixer() const override;
  bool supportsPresetColorAdjustment() const override;
  bool supportsPresetColorBalance() const override;
  bool supportsPresetColorEnhancer() const override;
  bool supportsPresetColorTable() const override;
  bool supportsPresetCrossProcess() const override;
  bool supportsPresetCurves() const override;
  bool supportsPresetDynamicContrast() const override;
  bool supportsPresetFilmGrain() const override;
  bool supportsPresetGlow() const override;
  bool supportsPresetGrunge() const override;
  bool supportsPresetHDRLook() const override;
  bool supportsPresetLensBlur() const override;
  bool supportsPresetLensFlare() const override;
  bool supportsPresetNoiseReduction() const override;
  bool supportsPresetPhotoFilter() const override;
  bool supportsPresetReplaceColor() const override;
  bool supportsPresetSharpening() const override;
  bool supportsPresetSkinRetouching() const override;
  bool supportsPresetSplitTone() const override;
  bool supportsPresetSunFlare() const override;
  bool supportsPresetSunshine() const override;
  bool supportsPresetTextures() const override;
  bool supportsPresetToneEnhancer() const override;
  bool supportsPresetVignette() const override;
  bool supportsPresetVintage() const override;
  bool supportsPresetWeather() const override;
  bool supportsPreset(const std::string& identifier) const override;
  bool supportsSaveSettings() const override;
  bool supportsUserSnapshot() const override;
  bool supportsCommonPresets() const override;

  // ---- members other subsystems read directly; fixed by initialize() ----
  QVProductRef mProduct = nullptr;
  QString mProductPluginID;
  bool mFreeEdition = false;
  bool mStoreBuild = false;
  bool mBrowseModuleIncluded = false;
  bool mExportInBrowseMenus = false;
  // German, Spanish, French, Italian, Japanese, Korean, Dutch, Russian, Portuguese, Chinese.
  bool mLanguagePermissions[10] = {};
  bool mConduitFormatChoice = true;
  bool mLeaveOpenPreference = true;

 private:
  // The edition as one bit of the capability tables (Edition in the .cpp).
  unsigned Edition() const;
  bool In(unsigned editions) const { return (Edition() & editions) != 0; }

  CFStringRef mProductKey = nullptr;
  int mEditionType = 0;
  int mMode = 0;
  bool mBeta = false;
  QString mStartModule;
  QHash<QString, QStringList> mPhotoSettingsKeys;
};

// The log source of the application's lines: the product key once the edition is known.
extern CFStringRef kDovraLayersStr;
