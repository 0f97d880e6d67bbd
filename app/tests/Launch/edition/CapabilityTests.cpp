// The capability queries of every edition against the edition table: one ctest entry per
// product, the store build and a launch from an image editor.
#include <gtest/gtest.h>

#include <string>

#include "HMApplication.h"
#include "HMHostConfig.h"
#include "QVQtCF.h"
#include "QVQtSysInfo.h"

namespace {

// One row of expected answers. The test starts from the letter in editions at the edition's
// column, then applies the modifiers: M and S can only turn a yes into a no, while H and Q replace
// the answer outright. A capability changed in HMHostConfig needs its row changed here, and a new
// edition column needs one more letter in every row.
struct Query {
  // Only used in the failure message, since a member pointer cannot be printed as its function's
  // name; keep it equal to the query beside it.
  const char* name;
  // One pointer type for all rows lets a single loop ask them of the same config. A query that
  // takes an argument, such as supportsPreset, does not fit and is checked after the loop.
  bool (HMHostConfig::*query)() const;
  // One column per edition: full, effects, HDR, portrait, noise, sky, resize, other.
  const char* editions;
  // S false in the store build, M needs macOS outside the full edition, H depends on the
  // launching host, Q true exactly in the store build.
  const char* modifiers;
};

// Row order has no effect, as each row is worked out alone. Every editions string needs eight
// letters, because column 7 reads the last one. Example: supportsPrinting has YYYY-YY-, so product
// 18 in column 4 expects false and product 19 in column 5 expects true.
const Query kQueries[] = {
    {"supportsAutoUpdate", &HMHostConfig::supportsAutoUpdate, "YYYYYYYY", "S"},
    {"supportsJpegSandbox", &HMHostConfig::supportsJpegSandbox, "YYYYYYYY", "S"},
    {"supportsExport", &HMHostConfig::supportsExport, "YYYYYYYY", "H"},
    {"supportsCropTool", &HMHostConfig::supportsCropTool, "YYYYYYY-", ""},
    {"supportsNeedToApplyLensCorrectionData", &HMHostConfig::supportsNeedToApplyLensCorrectionData, "YYYYYYY-", ""},
    {"supportsManageExtras", &HMHostConfig::supportsManageExtras, "YYYYYYY-", ""},
    {"supportsPreferencesFilesTab", &HMHostConfig::supportsPreferencesFilesTab, "YYYYYYY-", ""},
    {"supportsPreferencesPluginsTab", &HMHostConfig::supportsPreferencesPluginsTab, "YYYYYYY-", "S"},
    {"supportsLightroomPlugins", &HMHostConfig::supportsLightroomPlugins, "-YYYYYY-", "S"},
    {"supportsPrinting", &HMHostConfig::supportsPrinting, "YYYY-YY-", ""},
    {"supportsSharing", &HMHostConfig::supportsSharing, "YYYY-YY-", "M"},
    {"supportsSoftProofing", &HMHostConfig::supportsSoftProofing, "YYYY-YY-", ""},
    {"supportsEditButton", &HMHostConfig::supportsEditButton, "YYYY-YY-", ""},
    {"supportsRetouchTools", &HMHostConfig::supportsRetouchTools, "YYYYYY--", ""},
    {"supportsRetouchSettings", &HMHostConfig::supportsRetouchSettings, "YYYYYY--", ""},
    {"supportsNonDestructiveEditing", &HMHostConfig::supportsNonDestructiveEditing, "YYYYYY--", ""},
    {"supportsWritingNonDestructiveSidecar", &HMHostConfig::supportsWritingNonDestructiveSidecar, "YYYYYY--", "S"},
    {"supportsPhotoshopPlugins", &HMHostConfig::supportsPhotoshopPlugins, "-Y-YYYY-", "S"},
    {"defaultToSingleEditMode", &HMHostConfig::defaultToSingleEditMode, "Y-YY-YY-", ""},
    {"supportsSaveSettings", &HMHostConfig::supportsSaveSettings, "YY-YYY--", ""},
    {"supportsMaskMenu", &HMHostConfig::supportsMaskMenu, "YYY-YY--", ""},
    {"supportsMaskTools", &HMHostConfig::supportsMaskTools, "YYY-YY--", ""},
    {"supportsRefineMaskTool", &HMHostConfig::supportsRefineMaskTool, "YYY-YY--", ""},
    {"supportsLeftPanel", &HMHostConfig::supportsLeftPanel, "YYYY--Y-", ""},
    {"supportsPresets", &HMHostConfig::supportsPresets, "YYYY--Y-", ""},
    {"supportsFullScreenPreview", &HMHostConfig::supportsFullScreenPreview, "YYYY--Y-", ""},
    {"supportsLocalAdjustments", &HMHostConfig::supportsLocalAdjustments, "YYYY-Y--", ""},
    {"supportsAdjustmentTools", &HMHostConfig::supportsAdjustmentTools, "YYYY-Y--", ""},
    {"supportsHealingBrushTool", &HMHostConfig::supportsHealingBrushTool, "YYYY-Y--", ""},
    {"supportsLocalAdjustmentsSettings", &HMHostConfig::supportsLocalAdjustmentsSettings, "YYYY-Y--", ""},
    {"supportsSmartPhotoPSD", &HMHostConfig::supportsSmartPhotoPSD, "YYYY-Y--", ""},
    {"supportsApplePhotosPlugins", &HMHostConfig::supportsApplePhotosPlugins, "-Y-YYY--", "M"},
    {"needsApplePhotosHelper", &HMHostConfig::needsApplePhotosHelper, "-Y-YYY--", "MS"},
    {"supportsPresetFadeSlider", &HMHostConfig::supportsPresetFadeSlider, "YYY---Y-", ""},
    {"supportsLayers", &HMHostConfig::supportsLayers, "YYY-Y---", ""},
    {"supportsMergeLayers", &HMHostConfig::supportsMergeLayers, "YYY-Y---", ""},
    {"supportsAlignVisibleLayers", &HMHostConfig::supportsAlignVisibleLayers, "YYY-Y---", ""},
    {"supportsLayerMenu", &HMHostConfig::supportsLayerMenu, "YYY-Y---", ""},
    {"supportsPresetBrowserMenu", &HMHostConfig::supportsPresetBrowserMenu, "YYYY----", ""},
    {"supportsRecentFilmstrip", &HMHostConfig::supportsRecentFilmstrip, "-YYY----", ""},
    {"supportsPreferencesServicesTab", &HMHostConfig::supportsPreferencesServicesTab, "Y----Y-Y", ""},
    {"supportsSyncSettings", &HMHostConfig::supportsSyncSettings, "Y---Y-Y-", ""},
    {"supportsFilmstrip", &HMHostConfig::supportsFilmstrip, "Y---Y-Y-", ""},
    {"supportsSyncButton", &HMHostConfig::supportsSyncButton, "Y---Y-Y-", ""},
    {"supportsCopyPasteSettings", &HMHostConfig::supportsCopyPasteSettings, "Y--Y--Y-", ""},
    {"supportsResetButton", &HMHostConfig::supportsResetButton, "Y-Y---Y-", ""},
    {"supportsResetDevelopSettings", &HMHostConfig::supportsResetDevelopSettings, "Y-Y-Y---", ""},
    {"supportsEffects", &HMHostConfig::supportsEffects, "YYY-----", ""},
    {"supportsAddLayers", &HMHostConfig::supportsAddLayers, "YYY-----", ""},
    {"supportsColorFillLayers", &HMHostConfig::supportsColorFillLayers, "YYY-----", ""},
    {"supportsDeleteMenuItems", &HMHostConfig::supportsDeleteMenuItems, "YYY-----", ""},
    {"supportsMoveTool", &HMHostConfig::supportsMoveTool, "YYY-----", ""},
    {"supportsSuperSelectTool", &HMHostConfig::supportsSuperSelectTool, "YYY-----", ""},
    {"supportsResetEffectsSettings", &HMHostConfig::supportsResetEffectsSettings, "YYY-----", ""},
    {"supportsStandaloneFilmstrip", &HMHostConfig::supportsStandaloneFilmstrip, "----Y-Y-", ""},
    {"supportsBatchProcess", &HMHostConfig::supportsBatchProcess, "--YY----", ""},
    {"supportsResize", &HMHostConfig::supportsResize, "Y-----Y-", ""},
    {"supportsEditSinglePhoto", &HMHostConfig::supportsEditSinglePhoto, "Y-----Y-", ""},
    {"supportsBackgroundExport", &HMHostConfig::supportsBackgroundExport, "Y-----Y-", ""},
    {"supportsLuminosityMask", &HMHostConfig::supportsLuminosityMask, "Y-----Y-", ""},
    {"supportsMetadataShortcutsInEdit", &HMHostConfig::supportsMetadataShortcutsInEdit, "Y-----Y-", ""},
    {"supportsSmugMug", &HMHostConfig::supportsSmugMug, "Y-----Y-", ""},
    {"supportsZandrel", &HMHostConfig::supportsZandrel, "Y----Y--", ""},
    {"supportsSkySettings", &HMHostConfig::supportsSkySettings, "Y----Y--", ""},
    {"supportsDenoise", &HMHostConfig::supportsDenoise, "Y---Y---", ""},
    {"supportsPortrait", &HMHostConfig::supportsPortrait, "Y--Y----", ""},
    {"supportsPortraitTools", &HMHostConfig::supportsPortraitTools, "Y--Y----", ""},
    {"supportsLiquifyTool", &HMHostConfig::supportsLiquifyTool, "Y--Y----", ""},
    {"supportsPortraitSettings", &HMHostConfig::supportsPortraitSettings, "Y--Y----", ""},
    {"supportsLiquifySettings", &HMHostConfig::supportsLiquifySettings, "Y--Y----", ""},
    {"supportsLiquifyMenu", &HMHostConfig::supportsLiquifyMenu, "Y--Y----", ""},
    {"supportsPortraitMenu", &HMHostConfig::supportsPortraitMenu, "Y--Y----", ""},
    {"supportsDevelop", &HMHostConfig::supportsDevelop, "Y-Y-----", ""},
    {"supportsDevelopSliders", &HMHostConfig::supportsDevelopSliders, "Y-Y-----", ""},
    {"supportsDevelopSettings", &HMHostConfig::supportsDevelopSettings, "Y-Y-----", ""},
    {"supportsClassicDenoise", &HMHostConfig::supportsClassicDenoise, "Y-Y-----", ""},
    {"supportsDevelopMenu", &HMHostConfig::supportsDevelopMenu, "Y-Y-----", ""},
    {"supportsTextMenu", &HMHostConfig::supportsTextMenu, "Y-Y-----", ""},
    {"supportsCommonPresets", &HMHostConfig::supportsCommonPresets, "YY------", ""},
    {"showQueryImproveProductsDialogAtStartup", &HMHostConfig::showQueryImproveProductsDialogAtStartup, "--------",
     "Q"},
    {"supportsBrowse", &HMHostConfig::supportsBrowse, "Y-------", ""},
    {"supportsTextTool", &HMHostConfig::supportsTextTool, "Y-------", ""},
    {"supportsAutoAdvance", &HMHostConfig::supportsAutoAdvance, "Y-------", ""},
    {"supportsSecondaryWindow", &HMHostConfig::supportsSecondaryWindow, "Y-------", ""},
    {"supportsCanvasChanges", &HMHostConfig::supportsCanvasChanges, "Y-------", ""},
    {"supportsImportFromDevice", &HMHostConfig::supportsImportFromDevice, "Y-------", ""},
    {"supportsFindSimilar", &HMHostConfig::supportsFindSimilar, "Y-------", ""},
    {"supportsTetheredCamara", &HMHostConfig::supportsTetheredCamara, "Y-------", ""},
    {"supportsCreatePanorama", &HMHostConfig::supportsCreatePanorama, "Y-------", ""},
    {"supportsCreateHDR", &HMHostConfig::supportsCreateHDR, "Y-------", ""},
    {"supportsCreateFocusStack", &HMHostConfig::supportsCreateFocusStack, "Y-------", ""},
    {"supportsTimelapse", &HMHostConfig::supportsTimelapse, "Y-------", ""},
    {"supportsTextSettings", &HMHostConfig::supportsTextSettings, "Y-------", ""},
    {"supportsVersions", &HMHostConfig::supportsVersions, "Y-------", ""},
    {"supportsUserSnapshot", &HMHostConfig::supportsUserSnapshot, "Y-------", ""},
    {"supportsBrowseCache", &HMHostConfig::supportsBrowseCache, "Y-------", ""},
    {"supportsBrowseSettingsMenu", &HMHostConfig::supportsBrowseSettingsMenu, "Y-------", ""},
    {"supportsChangingMetadataFromInfoPane", &HMHostConfig::supportsChangingMetadataFromInfoPane, "Y-------", ""},
    {"supportsLightroomMigration", &HMHostConfig::supportsLightroomMigration, "Y-------", ""},
    {"supportsOpenInEdit", &HMHostConfig::supportsOpenInEdit, "Y-------", ""},
    {"supportsPerCameraDefaults", &HMHostConfig::supportsPerCameraDefaults, "Y-------", ""},
    {"supportsPreferencesDevivIzuvaraTab", &HMHostConfig::supportsPreferencesDevivIzuvaraTab, "Y-------", ""},
    {"supportsRawPlusJpeg", &HMHostConfig::supportsRawPlusJpeg, "Y-------", ""},
    {"supportsThirdPartyPlugins", &HMHostConfig::supportsThirdPartyPlugins, "Y-------", ""},
    {"supportsPresetAntique", &HMHostConfig::supportsPresetAntique, "YY------", ""},
    {"supportsPresetBlackAndWhite", &HMHostConfig::supportsPresetBlackAndWhite, "YYY-----", ""},
    {"supportsPresetBleachBypass", &HMHostConfig::supportsPresetBleachBypass, "YY------", ""},
    {"supportsPresetBlur", &HMHostConfig::supportsPresetBlur, "YY------", ""},
    {"supportsPresetBorders", &HMHostConfig::supportsPresetBorders, "YY------", ""},
    {"supportsPresetChannelMixer", &HMHostConfig::supportsPresetChannelMixer, "YY------", ""},
    {"supportsPresetColorAdjustment", &HMHostConfig::supportsPresetColorAdjustment, "YY------", ""},
    {"supportsPresetColorBalance", &HMHostConfig::supportsPresetColorBalance, "YY------", ""},
    {"supportsPresetColorEnhancer", &HMHostConfig::supportsPresetColorEnhancer, "YY------", ""},
    {"supportsPresetColorTable", &HMHostConfig::supportsPresetColorTable, "YYY-----", ""},
    {"supportsPresetCrossProcess", &HMHostConfig::supportsPresetCrossProcess, "YY------", ""},
    {"supportsPresetCurves", &HMHostConfig::supportsPresetCurves, "YYY-----", ""},
    {"supportsPresetDynamicContrast", &HMHostConfig::supportsPresetDynamicContrast, "YYY-----", ""},
    {"supportsPresetFilmGrain", &HMHostConfig::supportsPresetFilmGrain, "YY------", ""},
    {"supportsPresetGlow", &HMHostConfig::supportsPresetGlow, "YYY-----", ""},
    {"supportsPresetGrunge", &HMHostConfig::supportsPresetGrunge, "YY------", ""},
    {"supportsPresetHDRLook", &HMHostConfig::supportsPresetHDRLook, "YYY-----", ""},
    {"supportsPresetLensBlur", &HMHostConfig::supportsPresetLensBlur, "YY------", ""},
    {"supportsPresetLensFlare", &HMHostConfig::supportsPresetLensFlare, "YY------", ""},
    {"supportsPresetNoiseReduction", &HMHostConfig::supportsPresetNoiseReduction, "YY------", ""},
    {"supportsPresetPhotoFilter", &HMHostConfig::supportsPresetPhotoFilter, "YY------", ""},
    {"supportsPresetReplaceColor", &HMHostConfig::supportsPresetReplaceColor, "YY------", ""},
    {"supportsPresetSharpening", &HMHostConfig::supportsPresetSharpening, "YYY-----", ""},
    {"supportsPresetSkinRetouching", &HMHostConfig::supportsPresetSkinRetouching, "YY------", ""},
    {"supportsPresetSplitTone", &HMHostConfig::supportsPresetSplitTone, "YY------", ""},
    {"supportsPresetSunFlare", &HMHostConfig::supportsPresetSunFlare, "YY------", ""},
    {"supportsPresetSunshine", &HMHostConfig::supportsPresetSunshine, "YY------", ""},
    {"supportsPresetTextures", &HMHostConfig::supportsPresetTextures, "YY------", ""},
    {"supportsPresetToneEnhancer", &HMHostConfig::supportsPresetToneEnhancer, "YY------", ""},
    {"supportsPresetVignette", &HMHostConfig::supportsPresetVignette, "YYY-----", ""},
    {"supportsPresetVintage", &HMHostConfig::supportsPresetVintage, "YY------", ""},
    {"supportsPresetWeather", &HMHostConfig::supportsPresetWeather, "YY------", ""},
};

// One case of the parameterised test: what the program is configured with and which column of
// kQueries then applies. The column is written by hand beside the descriptor, so the expectation
// does not depend on the product lookup being tested.
struct Edition {
  // The three numbers in the middle are product, edition type and mode: 1,3,0 is product 1, type
  // 3, mode 0. Only the pointer is kept, so use a string literal or other text that lives until
  // the tests run.
  const char* descriptor;
  // From 0 to 7, in the order given at Query::editions. Column 0, the full edition, is also the
  // one the M rule exempts.
  int column;
  // Goes to setLaunchedFromHost. The H row expects true for 0 and 2 and false for 1.
  int host;
  // The platform answer is forced both ways, so a case expects the same result whichever system
  // runs it.
  bool mac;
};

// GoogleTest finds this function by its argument's type, so it must stay in the namespace of
// Edition. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Edition& edition, std::ostream* os) { *os << edition.descriptor; }

// The launching host and the forced platform are set through static calls and outlive the test's
// local config, which is why a fixture has to put them back.
class Capabilities : public ::testing::TestWithParam<Edition> {
 protected:
  // GoogleTest runs this after a failed ASSERT too, so a case that stops early does not pass its
  // host or platform on to the next test in the process.
  void TearDown() override {
    HMApplication::setLaunchedFromHost(0);
    QVQtSysInfo::forceMacPlatform(-1);
  }
};

// Modifiers may be combined, as in MS, so each letter is looked for by itself wherever it stands;
// a row without modifiers matches none.
bool Has(const char* text, char c) { return std::string(text).find(c) != std::string::npos; }

// Configures one edition and compares every query with its row. Example: needsApplePhotosHelper
// carries MS and has Y in column 5, so product_19 expects false because M clears it off macOS,
// while mac_sky keeps the yes.
TEST_P(Capabilities, EveryQueryFollowsTheTable) {
  const Edition& edition = GetParam();
  // Host and platform are set before the config exists, so the answers agree whether they are read
  // during the set-up or at each query.
  HMApplication::setLaunchedFromHost(edition.host);
  QVQtSysInfo::forceMacPlatform(edition.mac ? 1 : 0);
  // A local object instead of the shared instance, so its members start fresh for each descriptor.
  HMHostConfig config;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(edition.descriptor));
  // An ASSERT, because after a failed set-up the mismatches of the rows below would only bury the
  // cause.
  ASSERT_EQ(config.initializeWithDescriptor(text.get()), 0);
  // Taken from the config, since Edition has no field for it; the store cases are the descriptors
  // ending in 1,1. ModesAndStoreBuild in the edition tests checks the flag itself.
  bool store = config.mStoreBuild;
  for (const Query& q : kQueries) {
    bool expected = q.editions[edition.column] == 'Y';
    // supportsSharing shows both sides: the full edition expects true even off macOS, while the
    // HDR edition expects false as product_16 and true as mac_hdr.
    if (Has(q.modifiers, 'M') && edition.column != 0 && !edition.mac) expected = false;
    // supportsLightroomPlugins has Y in column 5, so product_19 expects true but store_sky false.
    if (Has(q.modifiers, 'S') && store) expected = false;
    // This assigns instead of restricting, so it discards what the column and the rules above gave
    // and has to stay below them.
    if (Has(q.modifiers, 'H')) expected = edition.host == 0 || edition.host == 2;
    // Also an assignment: the row marked Q has only dashes, yet expects true as soon as the store
    // flag is set.
    if (Has(q.modifiers, 'Q')) expected = store;
    // The parentheses around config.*q.query are required, because a call binds tighter than the
    // member pointer operator. EXPECT lets the loop go on, so one run names every query that is
    // wrong.
    EXPECT_EQ((config.*q.query)(), expected) << q.name << " in " << edition.descriptor;
  }
  // Only the HDR edition refuses the preset id below; the others accept it.
  bool hdr = edition.column == 2;
  EXPECT_EQ(config.supportsPreset("275A0B56-36BB-47B9-A9C8-05DB1601EFCD"), !hdr);
  // The same id in lower case must get the same answer, so the comparison may not depend on letter
  // case.
  EXPECT_EQ(config.supportsPreset("275a0b56-36bb-47b9-a9c8-05db1601efcd"), !hdr);
  // Differs from the refused id in the last digit only, e for d. It is expected to pass in the HDR
  // edition too, so matching just the start of an id would fail here.
  EXPECT_TRUE(config.supportsPreset("275a0b56-36bb-47b9-a9c8-05db1601efce"));
  EXPECT_TRUE(config.supportsPreset(""));
}

// Test names may hold only letters, digits and underscores, so the descriptor cannot serve as it
// stands. They must also be unique, which holds because Products lists each product number once.
std::string ProductName(const ::testing::TestParamInfo<Edition>& info) {
  std::string d = info.param.descriptor;
  // The product number starts at index 8, after the bracket, six dashes and a comma. With product
  // 16 the next comma is at index 10, so two characters are taken and the name is product_16. A
  // prefix of another length would break this.
  return "product_" + d.substr(8, d.find(',', 8) - 8);
}

// Variants repeats products 1 and 19, so ProductName would give the same name several times; here
// the position in the list decides.
std::string VariantName(const ::testing::TestParamInfo<Edition>& info) {
  // Keep in step with the Values of Variants, seven names for seven editions. Add or move an entry
  // in both places at once, or cases run under the wrong name and an index can pass the end of the
  // array.
  const char* names[] = {"store_sky", "store_full", "host_photoshop_full", "host_photoshop_sky", "host_lightroom_full",
                         "mac_hdr",   "mac_sky"};
  // The index counts from 0 within the instantiation, so the sixth edition, the first with macOS
  // forced, has index 5 and becomes mac_hdr.
  return names[info.index];
}

// Each product by itself: type 3, mode 0, host 0, macOS forced off. Products 2, 7, 9, 10 and 13
// share the last column, so they must agree on every query.
INSTANTIATE_TEST_SUITE_P(
    Products, Capabilities,
    ::testing::Values(Edition{"<------,1,3,0,------>", 0, 0, false}, Edition{"<------,2,3,0,------>", 7, 0, false},
                      Edition{"<------,3,3,0,------>", 1, 0, false}, Edition{"<------,4,3,0,------>", 3, 0, false},
                      Edition{"<------,9,3,0,------>", 7, 0, false}, Edition{"<------,16,3,0,------>", 2, 0, false},
                      Edition{"<------,18,3,0,------>", 4, 0, false}, Edition{"<------,19,3,0,------>", 5, 0, false},
                      Edition{"<------,20,3,0,------>", 6, 0, false}, Edition{"<------,7,3,0,------>", 7, 0, false},
                      Edition{"<------,10,3,0,------>", 7, 0, false}, Edition{"<------,13,3,0,------>", 7, 0, false}),
    ProductName);

// Editions from above under other conditions: two store builds, two launches from host 1, one from
// host 2 and two with macOS forced on. VariantName depends on this order.
INSTANTIATE_TEST_SUITE_P(
    Variants, Capabilities,
    ::testing::Values(Edition{"<------,19,1,1,------>", 5, 0, false}, Edition{"<------,1,1,1,------>", 0, 0, false},
                      Edition{"<------,1,3,0,------>", 0, 1, false}, Edition{"<------,19,3,0,------>", 5, 1, false},
                      Edition{"<------,1,3,0,------>", 0, 2, false}, Edition{"<------,16,3,0,------>", 2, 0, true},
                      Edition{"<------,19,3,0,------>", 5, 0, true}),
    VariantName);

}  // namespace
