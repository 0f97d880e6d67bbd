// The product table and the exported names of the product family.
#include "BaseProductTable.h"

#include "QVProductNames.h"

extern "C" {

const CFStringRef kQVProductVersionNumber = CFSTR("2023");
const CFStringRef kQVPreviousProductVersionNumber = CFSTR("2022");

const CFStringRef kQVProductDovraLayers = CFSTR("Zelk Layers");
const CFStringRef kQVProductDovraPhotoPellora = CFSTR("Zelk Lumora");
const CFStringRef kQVProductDovraEffects = CFSTR("Zelk Effects");
const CFStringRef kQVProductHDR = CFSTR("Zelk HDR");
const CFStringRef kQVProductDovraPortrait = CFSTR("Zelk Portrait AI");
const CFStringRef kQVProductStelvo = CFSTR("Zelk Stelvo AI");
const CFStringRef kQVProductDovraResize = CFSTR("Zelk Resize");
const CFStringRef kQVProductResize = CFSTR("Zelk Resize AI");
const CFStringRef kQVProductZandrel = CFSTR("Zelk Corvane AI");
const CFStringRef kQVProductDevelop = CFSTR("Zelk Develop");
const CFStringRef kQVProductBrowse = CFSTR("Zelk Browse");
const CFStringRef kQVProductDovraWatermark = CFSTR("Dovra Watermark");
const CFStringRef kQVProductDovraEffectsFree = CFSTR("Zelk Effects Free");
const CFStringRef kQVProductLocalAdjustments = CFSTR("Zelk Local Adjustments");
const CFStringRef kQVProductFilterTest = CFSTR("Filter Test");
const CFStringRef kQVProductCapture = CFSTR("Zelk Capture");
const CFStringRef kQVProductSandbox = CFSTR("Zelk Sandbox");
const CFStringRef kQVProductAppManager = CFSTR("Zelk Application Manager");

const CFStringRef kQVKTZPluginIDDovraLayers = CFSTR("com.tesquali.ktz.dovralayersplugin");
const CFStringRef kQVKTZPluginIDDovraEffects = CFSTR("com.tesquali.ktz.dovraeffectsplugin");
const CFStringRef kQVKTZPluginIDHDR = CFSTR("com.tesquali.ktz.hdrplugin");
const CFStringRef kQVKTZPluginIDDovraPortrait = CFSTR("com.tesquali.ktz.dovraportraitplugin");
const CFStringRef kQVKTZPluginIDStelvo = CFSTR("com.tesquali.ktz.stelvoplugin");
const CFStringRef kQVKTZPluginIDDovraResize = CFSTR("com.tesquali.ktz.dovraresizeplugin");
const CFStringRef kQVKTZPluginIDResize = CFSTR("com.tesquali.ktz.resize");
const CFStringRef kQVKTZPluginIDZandrel = CFSTR("com.tesquali.ktz.zandrel");
const CFStringRef kQVKTZPluginIDDevelop = CFSTR("com.tesquali.ktz.developplugin");
const CFStringRef kQVKTZPluginIDBrowse = CFSTR("com.tesquali.ktz.browseplugin");
const CFStringRef kQVKTZPluginIDDovraWatermark = CFSTR("com.tesquali.ktz.dovrawatermarkplugin");
const CFStringRef kQVKTZPluginIDBrowseLight = CFSTR("com.tesquali.ktz.browselightplugin");
const CFStringRef kQVKTZPluginIDProcess = CFSTR("com.tesquali.ktz.processplugin");
const CFStringRef kQVKTZPluginIDLocalAdjustments = CFSTR("com.tesquali.ktz.localadjustments");
const CFStringRef kQVKTZPluginIDFilterTest = CFSTR("com.tesquali.filter_tester.ktzplugin");
const CFStringRef kQVKTZPluginIDEmpty = CFSTR("com.tesquali.ktz.emptyplugin");

const CFStringRef kQVPresetExtDovraEffects = CFSTR("QVEffects");
const CFStringRef kQVPresetExtHDR = CFSTR("QVHDR");
const CFStringRef kQVPresetExtDovraPortrait = CFSTR("QVPortrait");
const CFStringRef kQVPresetExtStelvo = CFSTR("QVStelvo");
const CFStringRef kQVPresetExtDovraResize = CFSTR("QVResize");
const CFStringRef kQVPresetExtResize = CFSTR("QVResize");
const CFStringRef kQVPresetExtCorvane = CFSTR("QVCorvane");
const CFStringRef kQVPresetExtEnhance = CFSTR("QVEnhance");
const CFStringRef kQVPresetExtDovraWatermark = CFSTR("QVWatermark");
const CFStringRef kQVPresetExtBrowse = CFSTR("QVBrowse");

const CFStringRef kQVModuleButtonNameLayers = CFSTR("Layers");
const CFStringRef kQVModuleButtonNameDevelop = CFSTR("Develop");
const CFStringRef kQVModuleButtonNameEffects = CFSTR("Effects");
const CFStringRef kQVModuleButtonNamePortrait = CFSTR("Portrait");
const CFStringRef kQVModuleButtonNameMask = CFSTR("Mask");
const CFStringRef kQVModuleButtonNameBW = CFSTR("B&W");
const CFStringRef kQVModuleButtonNameResize = CFSTR("Resize");
const CFStringRef kQVModuleButtonNameBrowse = CFSTR("Browse");
const CFStringRef kQVModuleButtonNameLocalAdjustments = CFSTR("Local");
const CFStringRef kQVModuleButtonNameHDR = CFSTR("HDR");
const CFStringRef kQVModuleButtonNameStelvo = CFSTR("Stelvo");
const CFStringRef kQVModuleButtonNameZandrel = CFSTR("Sky");

const CFStringRef kQVProductBackgrounds = CFSTR("Backgrounds");
const CFStringRef kQVProductBorders = CFSTR("Borders");
const CFStringRef kQVProductColorTables = CFSTR("LUTs");
const CFStringRef kQVProductCustomBrushes = CFSTR("Brushes");
const CFStringRef kQVProductWatermarks = CFSTR("Watermarks");
const CFStringRef kQVProductFilmGrains = CFSTR("FilmGrains");
const CFStringRef kQVProductTextures = CFSTR("Textures");
const CFStringRef kQVProductSunFlare = CFSTR("Sun Flares");
const CFStringRef kQVProductSky = CFSTR("Skies");
const CFStringRef kQVProductPresets = CFSTR("Presets");
const CFStringRef kQVProductPresetsDE = CFSTR("Presets.de");
const CFStringRef kQVProductFactoryPresets = CFSTR("FactoryPresets");
const CFStringRef kQVProductFactoryPresetsDE = CFSTR("FactoryPresets.de");
const CFStringRef kQVProductSmall = CFSTR("Small");
const CFStringRef kQVProductLarge = CFSTR("Large");
const CFStringRef kQVProductContent = CFSTR("Extras");
const CFStringRef kQVProductGlobal = CFSTR("global");
const CFStringRef kQVProductUser = CFSTR("user");
const CFStringRef kQVProductTonerPresets = CFSTR("TonerPresets");
const CFStringRef kQVProductTutorial = CFSTR("Tutorial");
const CFStringRef kQVProductDuotonePresets = CFSTR("DuotonePresets");
const CFStringRef kQVProductPhotoFilterPresets = CFSTR("PhotoFilterPresets");
const CFStringRef kQVProductLensBlurPresets = CFSTR("LensBlurPresets");
const CFStringRef kQVProductColorFillLayerPresets = CFSTR("ColorFillLayerPresets");
const CFStringRef kQVProductFavorites = CFSTR("Favorites");
const CFStringRef kQVProductFavoritesDE = CFSTR("Favorites.de");
const CFStringRef kQVProductFavoritesES = CFSTR("Favorites.es");
const CFStringRef kQVProductLensPresets = CFSTR("Lens Presets");
const CFStringRef kQVProductZarvoExtras = CFSTR("Zelk Extras");
const CFStringRef kQVProductUserExtras = CFSTR("My Extras");
const CFStringRef kQVProductCommon = CFSTR("Common");
const CFStringRef kQVProductRawPresets = CFSTR("Raw Presets");
const CFStringRef kQVProductGroupContainer = CFSTR("Q7ZELK4V2N.com.tesquali");

}  // extern "C"

const _ProductDef* GetProductDefs() {
  // Literals rather than the exported constants, so the table never depends on the order
  // in which the constants above are initialised.
  static const CFStringRef kLayers = CFSTR("com.tesquali.ktz.dovralayersplugin");
  static const CFStringRef kEffects = CFSTR("com.tesquali.ktz.dovraeffectsplugin");
  static const CFStringRef kHDR = CFSTR("com.tesquali.ktz.hdrplugin");
  static const CFStringRef kPortrait = CFSTR("com.tesquali.ktz.dovraportraitplugin");
  static const CFStringRef kStelvo = CFSTR("com.tesquali.ktz.stelvoplugin");
  static const CFStringRef kDovraResize = CFSTR("com.tesquali.ktz.dovraresizeplugin");
  static const CFStringRef kResize = CFSTR("com.tesquali.ktz.resize");
  static const CFStringRef kZandrel = CFSTR("com.tesquali.ktz.zandrel");
  static const CFStringRef k2023 = CFSTR("2023");
  static const CFStringRef k2022 = CFSTR("2022");
  // id, key, split, borders, textures, colorTables, customBrushes, backgrounds, filmGrains,
  // sunFlares, skies, watermarks, name, plug-in, version, preset extension, versioned
  static const _ProductDef kRows[] = {
      {2, CFSTR("Zelk Layers"), 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, CFSTR("Zelk Layers"), kLayers, k2023, nullptr, true},
      {1, CFSTR("Zelk Lumora"), 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, CFSTR("Zelk Lumora"), kLayers, k2023, nullptr, true},
      {3, CFSTR("Zelk Effects"), 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, CFSTR("Zelk Effects"), kEffects, k2023,
       CFSTR("QVEffects"), true},
      {16, CFSTR("Zelk HDR"), 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, CFSTR("Zelk HDR"), kHDR, k2023, CFSTR("QVHDR"), true},
      {4, CFSTR("Zelk Portrait AI"), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, CFSTR("Zelk Portrait AI"), kPortrait, k2023,
       CFSTR("QVPortrait"), true},
      {18, CFSTR("Zelk Stelvo AI"), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, CFSTR("Zelk Stelvo AI"), kStelvo, k2023,
       CFSTR("QVStelvo"), true},
      {7, CFSTR("Zelk Resize"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, CFSTR("Zelk Resize"), kDovraResize, k2023,
       CFSTR("QVResize"), true},
      {20, CFSTR("Zelk Resize AI"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, CFSTR("Zelk Resize AI"), kResize, k2023,
       CFSTR("QVResize"), true},
      {19, CFSTR("Zelk Corvane AI"), 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, CFSTR("Zelk Corvane AI"), kZandrel, k2023,
       CFSTR("QVCorvane"), true},
      {13, CFSTR("Zelk Develop"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Develop"),
       CFSTR("com.tesquali.ktz.developplugin"), k2023, CFSTR("QVEnhance"), true},
      {9, CFSTR("Zelk Browse"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Browse"),
       CFSTR("com.tesquali.ktz.browseplugin"), k2023, nullptr, true},
      {10, CFSTR("Dovra Watermark"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, CFSTR("Dovra Watermark"),
       CFSTR("com.tesquali.ktz.dovrawatermarkplugin"), k2023, CFSTR("QVWatermark"), true},
      {1, CFSTR("Zelk Lumora"), 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, CFSTR("Zelk Lumora"), kLayers, k2022, nullptr, true},
      {3, CFSTR("Zelk Effects"), 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Effects"), kEffects, k2022,
       CFSTR("QVEffects"), true},
      {2, CFSTR("Zelk Layers"), 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, CFSTR("Zelk Layers"), kLayers, k2022, nullptr, true},
      {7, CFSTR("Zelk Resize"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Resize"), kDovraResize, k2022,
       CFSTR("QVResize"), true},
      {20, CFSTR("Zelk Resize AI"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, CFSTR("Zelk Resize AI"), kResize, k2022,
       CFSTR("QVResize"), true},
      {16, CFSTR("Zelk HDR"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk HDR"), kHDR, k2022, CFSTR("QVHDR"), true},
      {4, CFSTR("Zelk Portrait AI"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Portrait AI"), kPortrait, k2022,
       CFSTR("QVPortrait"), true},
      {18, CFSTR("Zelk Stelvo AI"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Stelvo AI"), kStelvo, k2022,
       CFSTR("QVStelvo"), true},
      {19, CFSTR("Zelk Corvane AI"), 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, CFSTR("Zelk Corvane AI"), kZandrel, k2022,
       CFSTR("QVCorvane"), true},
      {1, CFSTR("Vintrel"), 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, CFSTR("Zelk Lumora"), kLayers, CFSTR("10"), nullptr, true},
      {12, CFSTR("Filter Test"), 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, CFSTR("Filter Test"), nullptr, k2023, nullptr, true},
      {14, CFSTR("Zelk Capture"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Capture"), nullptr, k2023, nullptr, true},
      {15, CFSTR("Zelk Sandbox"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Sandbox"), nullptr, k2023, nullptr, true},
      {21, CFSTR("Zelk Application Manager"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CFSTR("Zelk Application Manager"), nullptr,
       k2023, nullptr, false},
      {0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, false},
  };
  return kRows;
}
