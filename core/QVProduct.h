/* Products of the family: the registry of the product table, each product's names and
   folders, its application bundle and log file, and how to find its running local server and
   the port of its launcher helper. Handles belong to the registry and are never released. */
#ifndef QVCORE_QVPRODUCT_H
#define QVCORE_QVPRODUCT_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVProduct* QVProductRef;
typedef uint32_t QVProductIDType;

/* Where GetIPCPort looks: the usual route (the port file; service discovery in a sandboxed
   process), the port file, or service discovery. */
typedef int32_t QVProductIPCPortSrcType;
enum { kQVProductIPCPortUsual = 1, kQVProductIPCPortFile = 2, kQVProductIPCPortNetService = 3 };

/* Folder kinds of QVProductGetSupportURLCopy. "data" is the product's data folder of the scope
   ("<name> <version>" in the family folder), "content" the shared content folder ("Extras
   <version>" in the family folder), "family" the family folder ("Zelk"). The kinds marked
   "+ sub" append the caller's sub path. 0, 17, 19 and values above 26 give no folder. */
typedef int32_t QVProductSupportType;
enum {
  kQVProductSupportNone = 0,
  kQVProductSupportData = 1,                /* data */
  kQVProductSupportContent = 2,             /* content */
  kQVProductSupportPresets = 3,             /* data/Presets (shared scope, German: Presets.de) + sub */
  kQVProductSupportFilmGrains = 4,          /* data/FilmGrains */
  kQVProductSupportBordersSmall = 5,        /* content/Borders, small variant */
  kQVProductSupportBordersLarge = 6,        /* content/Borders, large variant */
  kQVProductSupportTexturesSmall = 7,       /* content/Textures, small variant */
  kQVProductSupportTexturesLarge = 8,       /* content/Textures, large variant */
  kQVProductSupportBackgrounds = 9,         /* content/Backgrounds + sub */
  kQVProductSupportFactoryPresets = 10,     /* data/FactoryPresets (German: .de) + sub */
  kQVProductSupportTonerPresets = 11,       /* data/TonerPresets */
  kQVProductSupportTutorial = 12,           /* data/Tutorial */
  kQVProductSupportDuotonePresets = 13,     /* data/DuotonePresets */
  kQVProductSupportPhotoFilterPresets = 14, /* data/PhotoFilterPresets */
  kQVProductSupportFavorites = 15,          /* data/<sub>, or data/Favorites (German: .de) */
  kQVProductSupportLensPresets = 16,        /* data/Lens Presets */
  kQVProductSupportCommon = 18,             /* family/Common <version> */
  kQVProductSupportColorTables = 20,        /* content/LUTs + sub */
  kQVProductSupportCustomBrushes = 21,      /* content/Brushes + sub */
  kQVProductSupportWatermarks = 22,         /* content/Watermarks + sub */
  kQVProductSupportSunFlaresSmall = 23,     /* content/Sun Flares, small variant */
  kQVProductSupportSunFlaresLarge = 24,     /* content/Sun Flares, large variant */
  kQVProductSupportSkiesSmall = 25,         /* content/Skies, small variant */
  kQVProductSupportSkiesLarge = 26          /* content/Skies, large variant */
};

/* ---- registry (version NULL means kQVProductVersionNumber, "2023") ---- */
/* The product filed under name + version, or NULL. */
QV_EXPORT QVProductRef QVProductGetProduct(CFStringRef name, CFStringRef version);
/* The product filed under name with the current version, else the first product in table order
   whose table key is name (a product of its own version, as "Vintrel" is); NULL for another. */
QV_EXPORT QVProductRef QVProductGetProductNamed(CFStringRef name);
/* The first product in table order with that id and version (compared ignoring case). */
QV_EXPORT QVProductRef QVProductGetProductByID(QVProductIDType productID, CFStringRef version);
/* The first product in table order with that module identifier (case-sensitive). */
QV_EXPORT QVProductRef QVProductGetProductWithKTZPluginID(CFStringRef pluginID);
/* New arrays of product handles in table order (the core-object array callbacks): all of
   them, or those whose shared data folder exists. */
QV_EXPORT CFArrayRef QVProductGetProductsCopy(void);
QV_EXPORT CFArrayRef QVProductGetActiveProductsCopy(void);

/* ---- names (borrowed; a null product is logged as 1005 and answers 0 or NULL) ---- */
QV_EXPORT QVProductIDType QVProductGetID(QVProductRef product);
QV_EXPORT CFStringRef QVProductGetName(QVProductRef product);
/* "<name> <version>", or the name of an unversioned product. */
QV_EXPORT CFStringRef QVProductGetDisplayName(QVProductRef product);
QV_EXPORT CFStringRef QVProductGetVersion(QVProductRef product);
/* The version read as a number times 100, truncated: "2023" gives 202300. */
QV_EXPORT int32_t QVProductGetVersionBCD(QVProductRef product);
QV_EXPORT CFStringRef QVProductGetPresetExt(QVProductRef product);
QV_EXPORT CFStringRef QVProductGetKTZPluginID(QVProductRef product);
/* The display name without spaces ("ZelkLayers2023"). */
QV_EXPORT CFStringRef QVProductGetPrefName(QVProductRef product);
/* "Zelk/<data folder name>". */
QV_EXPORT CFStringRef QVProductGetPrefFolder(QVProductRef product);

/* ---- content flags (non-zero: the product uses that kind of shared content) ---- */
QV_EXPORT uint32_t QVProductGetBorders(QVProductRef product);
QV_EXPORT uint32_t QVProductGetTextures(QVProductRef product);
QV_EXPORT uint32_t QVProductGetColorTables(QVProductRef product);
QV_EXPORT uint32_t QVProductGetCustomBrushes(QVProductRef product);
QV_EXPORT uint32_t QVProductGetSunFlares(QVProductRef product);
QV_EXPORT uint32_t QVProductGetSkies(QVProductRef product);
QV_EXPORT uint32_t QVProductGetWatermarks(QVProductRef product);
QV_EXPORT uint32_t QVProductGetFilmGrains(QVProductRef product);
QV_EXPORT uint32_t QVProductGetBackgrounds(QVProductRef product);
/* Always 0. */
QV_EXPORT uint32_t QVProductGetBordersTexturesFlat(QVProductRef product);
/* The identifier of the running process's main bundle (borrowed); the product is not used. */
QV_EXPORT CFStringRef QVProductGetBundleID(QVProductRef product);

/* ---- application ---- */
/* The application bundle "<name> <version>/<name> <version>.app" in the applications folder
   (borrowed). *outURL is null first. */
QV_EXPORT int QVProductGetLaunchURL(QVProductRef product, CFURLRef* outURL);
/* The same, retained for the caller. */
QV_EXPORT int QVProductGetBundleURLCopy(QVProductRef product, CFURLRef* outURL);
/* Launches the bundle (QVProcessLaunchApplication2). */
QV_EXPORT int QVProductLaunch(QVProductRef product, CFArrayRef arguments, uint32_t flags, int32_t* outPID);

/* ---- folders (new references; folders are made 0700 when create is set) ---- */
/* A sub path holding a ".." component is refused with 1005. Out is untouched on failure. */
QV_EXPORT int QVProductGetSupportURLCopy(QVProductRef product, bool userScope, QVProductSupportType type,
                                         CFStringRef subPath, bool create, CFURLRef* outURL);
/* The folder above with fileName appended; fileName must be one legal name (no "/", not "."
   or ".."), else 1005. *outURL is null first; null (result 0) for kinds without a folder. */
QV_EXPORT int QVProductGetSupportFileUrlCopy(QVProductRef product, bool userScope, QVProductSupportType type,
                                             CFStringRef subPath, CFStringRef fileName, bool create, CFURLRef* outURL);
/* "<presetName>.<preset extension>" in the user presets folder, or with factory set in the
   shared factory presets folder; nothing is created. A name that does not make one legal file
   name, or a product without preset extension, is refused with 1005. */
QV_EXPORT int QVProductCreatePresetPath(QVProductRef product, CFStringRef subPath, CFStringRef presetName, bool factory,
                                        CFURLRef* outURL);
/* "<name> Log.txt" in the user-scope data folder, which is created. */
QV_EXPORT int QVProductGetLogFilePathCopy(QVProductRef product, CFURLRef* outURL);
/* The family folder of the scope ("Zelk" in the user's or the shared application-support
   folder), created when missing. The flag is not used. */
QV_EXPORT int QVProductGetZarvoUrlCopy(bool userScope, bool unused, CFURLRef* outURL);

/* ---- the product's running local server ---- */
/* Route 2 reads the port file "ServerData.plist" in the user-scope data folder (see
   QVUtilsServerData.h); route 3 browses the services of this machine (domain "local", type
   "_zarvo._tcp.") for one named with the display name and resolves it; route 1 is the port file,
   or discovery in a sandboxed process (never here). QVProductGetIPCPort takes route 2.
   No server found: the port file is missing (the read's error), discovery answers -1 (nothing
   answered within 100 ms) or 0 with port 0 (no service of that name answered). A stale port
   file gives its port as it stands. A source other than 1, 2, 3 gives -1 with the port
   untouched. The pid is 0 first and comes only from a port file. */
QV_EXPORT int QVProductGetIPCPort(QVProductRef product, uint32_t* outPID, uint16_t* outPort);
QV_EXPORT int QVProductGetIPCPort2(QVProductRef product, QVProductIPCPortSrcType source, uint32_t* outPID,
                                   uint16_t* outPort);
/* The same, with the server's per-launch token (a new string, or NULL when the port file or
   registry entry holds none, as those of other makers' servers do). */
QV_EXPORT int QVProductGetIPCPort3(QVProductRef product, QVProductIPCPortSrcType source, uint32_t* outPID,
                                   uint16_t* outPort, CFStringRef* outToken);

/* ---- the launcher helper ---- */
/* "com.tesquali.<display name, spaces as _>.helper" and "<display name> Helper" (borrowed). */
QV_EXPORT CFStringRef QVProductGetHelperServiceName(QVProductRef product);
QV_EXPORT CFStringRef QVProductGetHelperServiceDisplayName(QVProductRef product);
/* Only source 1 in a sandboxed process looks the helper up (service discovery); every other
   case answers 1025 with port 0: read the helper's port file instead. */
QV_EXPORT int QVProductGetHelperIPCPort(QVProductRef product, QVProductIPCPortSrcType source, uint16_t* outPort);
/* The same, with the helper's per-launch token from its registry entry (a new string or NULL). */
QV_EXPORT int QVProductGetHelperIPCPort2(QVProductRef product, QVProductIPCPortSrcType source, uint16_t* outPort,
                                         CFStringRef* outToken);
/* "HelperServerData.plist" in the user-scope data folder: "listen_port", "pid", and "version"
   and "token" when given. Written whole, 0600. */
QV_EXPORT int QVProductWriteHelperServerData(QVProductRef product, uint16_t port);
QV_EXPORT int QVProductWriteHelperServerData2(QVProductRef product, uint16_t port, CFStringRef version);
QV_EXPORT int QVProductWriteHelperServerData3(QVProductRef product, uint16_t port, CFStringRef version,
                                              CFStringRef token);
/* Outputs cleared first; a missing file gives the read's error, one that does not parse 0. */
QV_EXPORT int QVProductReadHelperServerData(QVProductRef product, uint16_t* outPort, int32_t* outPID);
QV_EXPORT int QVProductReadHelperServerDataCopy2(QVProductRef product, uint16_t* outPort, int32_t* outPID,
                                                 CFStringRef* outVersion);
QV_EXPORT int QVProductReadHelperServerDataCopy3(QVProductRef product, uint16_t* outPort, int32_t* outPID,
                                                 CFStringRef* outVersion, CFStringRef* outToken);
/* Deletes the helper's port file; the result is that of the folder look-up only. */
QV_EXPORT int QVProductDeleteHelperServerData(QVProductRef product);

QV_EXTERN_C_END

#endif
