/* Bundles of the CoreFoundation stand-in: the main bundle of the running executable
   (info compiled in or set at start-up) and loadable bundles (folder + shared object). */
#ifndef ZELKCF_CFBUNDLE_H
#define ZELKCF_CFBUNDLE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

CF_EXTERN_C_BEGIN

/* Info dictionary keys. */
CF_EXPORT const CFStringRef kCFBundleInfoDictionaryVersionKey;
CF_EXPORT const CFStringRef kCFBundleExecutableKey;
CF_EXPORT const CFStringRef kCFBundleIdentifierKey;
CF_EXPORT const CFStringRef kCFBundleVersionKey;
CF_EXPORT const CFStringRef kCFBundleDevelopmentRegionKey;
CF_EXPORT const CFStringRef kCFBundleNameKey;
CF_EXPORT const CFStringRef kCFBundleLocalizationsKey;

CF_EXPORT CFTypeID CFBundleGetTypeID(void);

/* The running executable. Its info holds CFBundleIdentifier, CFBundleShortVersionString,
   CFBundleVersion, NSHumanReadableCopyright, CFBundleName, CFBundleExecutable and
   CFBundleInfoDictionaryVersion from the build, unless replaced by CFBundleSetMainBundleInfo. */
CF_EXPORT CFBundleRef CFBundleGetMainBundle(void);
/* Replaces the main bundle's info dictionary (copied); keys missing from info keep their
   built-in values. NULL restores the built-in info. Call it early, before other threads
   read the info. */
CF_EXPORT void CFBundleSetMainBundleInfo(CFDictionaryRef info);
/* The main bundle or a bundle created before with this identifier. */
CF_EXPORT CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID);

/* A bundle folder with Contents/Info.plist (or Info.plist) and a shared object in
   Contents/MacOS/, Contents/Linux/ or the folder itself, named by CFBundleExecutable
   (default: the folder name without extension, as <name>.so or lib<name>.so). NULL when
   the folder does not exist. Bundles are unique per folder and live until the process
   ends (retain and release on them do nothing); a missing or unreadable Info.plist gives
   an empty info dictionary. */
CF_EXPORT CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);

CF_EXPORT CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CF_EXPORT CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
CF_EXPORT CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CF_EXPORT CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                           CFStringRef subDirName);
CF_EXPORT CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CF_EXPORT CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
CF_EXPORT CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
CF_EXPORT CFDictionaryRef CFBundleGetLocalInfoDictionary(CFBundleRef bundle);
/* CFBundleVersion "M.m.b" in the classic packed form: major as two BCD digits, minor and
   bug-fix as one digit each, then the release stage 0x80: "1.2.3" gives 0x01238000.
   Components after the third are ignored; 0 when absent or out of range. */
CF_EXPORT UInt32 CFBundleGetVersionNumber(CFBundleRef bundle);
CF_EXPORT CFStringRef CFBundleGetDevelopmentRegion(CFBundleRef bundle);

/* Localised strings: no string tables yet, so value (or key when value is NULL or empty). */
CF_EXPORT CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value,
                                                  CFStringRef tableName);
#define CFCopyLocalizedString(key, comment) CFBundleCopyLocalizedString(CFBundleGetMainBundle(), (key), (key), NULL)

CF_EXPORT Boolean CFBundleLoadExecutable(CFBundleRef bundle);
CF_EXPORT Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
CF_EXPORT void CFBundleUnloadExecutable(CFBundleRef bundle);
/* Loads the executable when needed. */
CF_EXPORT void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);
CF_EXPORT void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName);

CF_EXTERN_C_END

#endif
