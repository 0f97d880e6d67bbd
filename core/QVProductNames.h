/* Exported names of the product family: versions, product names, module identifiers, preset
   extensions, module button names and the folder names every deliverable builds paths with. */
#ifndef QVCORE_QVPRODUCTNAMES_H
#define QVCORE_QVPRODUCTNAMES_H

#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Versions: the current one ("2023", the default of every registry lookup) and the previous. */
QV_EXPORT extern const CFStringRef kQVProductVersionNumber;
QV_EXPORT extern const CFStringRef kQVPreviousProductVersionNumber;

/* Product names (the name column of the product table). */
QV_EXPORT extern const CFStringRef kQVProductDovraLayers;       /* Zelk Layers */
QV_EXPORT extern const CFStringRef kQVProductDovraPhotoPellora; /* Zelk Lumora */
QV_EXPORT extern const CFStringRef kQVProductDovraEffects;      /* Zelk Effects */
QV_EXPORT extern const CFStringRef kQVProductHDR;               /* Zelk HDR */
QV_EXPORT extern const CFStringRef kQVProductDovraPortrait;     /* Zelk Portrait AI */
QV_EXPORT extern const CFStringRef kQVProductStelvo;            /* Zelk Stelvo AI */
QV_EXPORT extern const CFStringRef kQVProductDovraResize;       /* Zelk Resize */
QV_EXPORT extern const CFStringRef kQVProductResize;            /* Zelk Resize AI */
QV_EXPORT extern const CFStringRef kQVProductZandrel;           /* Zelk Corvane AI */
QV_EXPORT extern const CFStringRef kQVProductDevelop;           /* Zelk Develop */
QV_EXPORT extern const CFStringRef kQVProductBrowse;            /* Zelk Browse */
QV_EXPORT extern const CFStringRef kQVProductDovraWatermark;    /* Dovra Watermark */
/* The free effects edition: a name only, the product table has no row for it. */
QV_EXPORT extern const CFStringRef kQVProductDovraEffectsFree; /* Zelk Effects Free */
/* The local adjustments persona of the edit module: a name only, no row either. */
QV_EXPORT extern const CFStringRef kQVProductLocalAdjustments; /* Zelk Local Adjustments */
QV_EXPORT extern const CFStringRef kQVProductFilterTest;       /* Filter Test */
QV_EXPORT extern const CFStringRef kQVProductCapture;          /* Zelk Capture */
QV_EXPORT extern const CFStringRef kQVProductSandbox;          /* Zelk Sandbox */
QV_EXPORT extern const CFStringRef kQVProductAppManager;       /* Zelk Application Manager */

/* Module identifiers ("com.tesquali.ktz." and a word). */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDovraLayers;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDovraEffects;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDHDR;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDovraPortrait;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDStelvo;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDovraResize;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDResize;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDZandrel;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDevelop;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDBrowse;
QV_EXPORT extern const CFStringRef kQVKTZPluginIDDovraWatermark;
/* Modules and personalities without a product of their own. */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDBrowseLight;      /* ...browselightplugin */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDProcess;          /* ...processplugin */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDLocalAdjustments; /* ...localadjustments */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDFilterTest;       /* com.tesquali.filter_tester.ktzplugin */
/* Names no module: photos opened "in" it are only loaded as documents. */
QV_EXPORT extern const CFStringRef kQVKTZPluginIDEmpty; /* com.tesquali.ktz.emptyplugin */

/* Preset file extensions, without the point. */
QV_EXPORT extern const CFStringRef kQVPresetExtDovraEffects;
QV_EXPORT extern const CFStringRef kQVPresetExtHDR;
QV_EXPORT extern const CFStringRef kQVPresetExtDovraPortrait;
QV_EXPORT extern const CFStringRef kQVPresetExtStelvo;
QV_EXPORT extern const CFStringRef kQVPresetExtDovraResize;
QV_EXPORT extern const CFStringRef kQVPresetExtResize;
QV_EXPORT extern const CFStringRef kQVPresetExtCorvane;
QV_EXPORT extern const CFStringRef kQVPresetExtEnhance;
QV_EXPORT extern const CFStringRef kQVPresetExtDovraWatermark;
QV_EXPORT extern const CFStringRef kQVPresetExtBrowse;

/* Short module names shown by the other deliverables. */
QV_EXPORT extern const CFStringRef kQVModuleButtonNameLayers;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameDevelop;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameEffects;
QV_EXPORT extern const CFStringRef kQVModuleButtonNamePortrait;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameMask;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameBW;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameResize;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameBrowse;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameLocalAdjustments;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameHDR;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameStelvo;
QV_EXPORT extern const CFStringRef kQVModuleButtonNameZandrel;

/* Folder and path names (the support types of QVProductGetSupportURLCopy in brackets). */
QV_EXPORT extern const CFStringRef kQVProductBackgrounds;           /* "Backgrounds" (9) */
QV_EXPORT extern const CFStringRef kQVProductBorders;               /* "Borders" (5, 6) */
QV_EXPORT extern const CFStringRef kQVProductColorTables;           /* "LUTs" (20) */
QV_EXPORT extern const CFStringRef kQVProductCustomBrushes;         /* "Brushes" (21) */
QV_EXPORT extern const CFStringRef kQVProductWatermarks;            /* "Watermarks" (22) */
QV_EXPORT extern const CFStringRef kQVProductFilmGrains;            /* "FilmGrains" (4) */
QV_EXPORT extern const CFStringRef kQVProductTextures;              /* "Textures" (7, 8) */
QV_EXPORT extern const CFStringRef kQVProductSunFlare;              /* "Sun Flares" (23, 24) */
QV_EXPORT extern const CFStringRef kQVProductSky;                   /* "Skies" (25, 26) */
QV_EXPORT extern const CFStringRef kQVProductPresets;               /* "Presets" (3) */
QV_EXPORT extern const CFStringRef kQVProductPresetsDE;             /* "Presets.de" (3) */
QV_EXPORT extern const CFStringRef kQVProductFactoryPresets;        /* "FactoryPresets" (10) */
QV_EXPORT extern const CFStringRef kQVProductFactoryPresetsDE;      /* "FactoryPresets.de" (10) */
QV_EXPORT extern const CFStringRef kQVProductSmall;                 /* "Small" */
QV_EXPORT extern const CFStringRef kQVProductLarge;                 /* "Large" */
QV_EXPORT extern const CFStringRef kQVProductContent;               /* "Extras" */
QV_EXPORT extern const CFStringRef kQVProductGlobal;                /* "global" */
QV_EXPORT extern const CFStringRef kQVProductUser;                  /* "user" */
QV_EXPORT extern const CFStringRef kQVProductTonerPresets;          /* "TonerPresets" (11) */
QV_EXPORT extern const CFStringRef kQVProductTutorial;              /* "Tutorial" (12) */
QV_EXPORT extern const CFStringRef kQVProductDuotonePresets;        /* "DuotonePresets" (13) */
QV_EXPORT extern const CFStringRef kQVProductPhotoFilterPresets;    /* "PhotoFilterPresets" (14) */
QV_EXPORT extern const CFStringRef kQVProductLensBlurPresets;       /* "LensBlurPresets" */
QV_EXPORT extern const CFStringRef kQVProductColorFillLayerPresets; /* "ColorFillLayerPresets" */
QV_EXPORT extern const CFStringRef kQVProductFavorites;             /* "Favorites" (15) */
QV_EXPORT extern const CFStringRef kQVProductFavoritesDE;           /* "Favorites.de" (15) */
QV_EXPORT extern const CFStringRef kQVProductFavoritesES;           /* "Favorites.es" */
QV_EXPORT extern const CFStringRef kQVProductLensPresets;           /* "Lens Presets" (16) */
QV_EXPORT extern const CFStringRef kQVProductZarvoExtras;           /* "Zelk Extras" */
QV_EXPORT extern const CFStringRef kQVProductUserExtras;            /* "My Extras" */
QV_EXPORT extern const CFStringRef kQVProductCommon;                /* "Common" (18, with the version) */
QV_EXPORT extern const CFStringRef kQVProductRawPresets;            /* "Raw Presets" */
/* The application group identifier: a developer team identifier, a point and "com.tesquali". */
QV_EXPORT extern const CFStringRef kQVProductGroupContainer;

QV_EXTERN_C_END

#endif
